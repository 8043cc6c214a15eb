/*
 * Holds the fixed settings for the base devices, one table entry per device, found by the text in
 * its key. The single accessor builds the table the first time it is called and afterwards hands
 * out the same read-only vector, so there is no other state and no setup call. The base entries
 * that name axes use only axis numbers 0 and 1, which leaves the higher numbers free for the grip
 * and throttle presets. The pedal and panel bases carry a key and nothing else. Axis and button
 * settings are kept as text in "name=value;" form, and nothing here parses or checks that text.
 */
#include "core/files/profile_presets.h"

// clang-format off
// the tables name only the fields a preset sets
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
namespace kxr::presets {

// Returns the whole table and does no lookup of its own, so a caller that wants one device has to
// search by key. Entries come in the order written below, which is therefore the order a caller
// sees when it walks the vector. The keys are distinct, but nothing enforces that; a new entry
// with a repeated key would simply sit beside the old one.
const std::vector<BasePreset> &basePresets()
{
    // Being a function-local static, the table is built on the first call, under the language's
    // own lock, so a call made during another file's static initialisation still gets a full
    // table. Designated initialisers must follow the order in which the struct declares its
    // fields, and a field left out takes its default. In the axis text, "With center" goes with DZ
    // LOW=2% and "No center" with DZ LOW=0. Flight and rotor bases read X from port 2 and Y from
    // port 1; the throttles use ports 1 and 2 the other way round.
    static const std::vector<BasePreset> table {
    { .key = "[FLIGHT BASE] KXR Sarvik-20",
        .axes = {
            { 0, "Name=X;Source=KXR_Sens;Port=2;Sub.Port=0;Inversion=False;Offset=False;Smooth=x2;Calibration=With center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
            { 1, "Name=Y;Source=KXR_Sens;Port=1;Sub.Port=0;Inversion=False;Offset=False;Smooth=x2;Calibration=With center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
        },
    },
    { .key = "[FLIGHT BASE] KXR Brannok",
        .axes = {
            { 0, "Name=X;Source=KXR_Sens;Port=2;Sub.Port=0;Inversion=False;Offset=False;Smooth=x2;Calibration=With center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
            { 1, "Name=Y;Source=KXR_Sens;Port=1;Sub.Port=0;Inversion=False;Offset=False;Smooth=x2;Calibration=With center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
        },
    },
    { .key = "[FLIGHT BASE] KXR Sarvik-20R2",
        .axes = {
            { 0, "Name=X;Source=KXR_Sens;Port=2;Sub.Port=0;Inversion=False;Offset=False;Smooth=x2;Calibration=With center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
            { 1, "Name=Y;Source=KXR_Sens;Port=1;Sub.Port=0;Inversion=False;Offset=False;Smooth=x2;Calibration=With center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
        },
    },
    { .key = "[FLIGHT BASE] KXR Sarvik-20R3",
        .axes = {
            { 0, "Name=X;Source=KXR_Sens;Port=2;Sub.Port=0;Inversion=False;Offset=False;Smooth=x2;Calibration=With center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
            { 1, "Name=Y;Source=KXR_Sens;Port=1;Sub.Port=0;Inversion=False;Offset=False;Smooth=x2;Calibration=With center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
        },
    },
    { .key = "[FLIGHT BASE] KXR Brannok-D",
        .axes = {
            { 0, "Name=X;Source=KXR_Sens;Port=2;Sub.Port=0;Inversion=False;Offset=False;Smooth=x2;Calibration=With center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
            { 1, "Name=Y;Source=KXR_Sens;Port=1;Sub.Port=0;Inversion=False;Offset=False;Smooth=x2;Calibration=With center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
        },
    },
    { .key = "[ROTOR BASE] KXR Rotor HLD Base",
        .axes = {
            { 0, "Name=X;Source=KXR_Sens;Port=2;Sub.Port=0;Inversion=False;Offset=False;Smooth=x2;Calibration=With center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
            { 1, "Name=Y;Source=KXR_Sens;Port=1;Sub.Port=0;Inversion=False;Offset=False;Smooth=x2;Calibration=With center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
        },
    },
    { .key = "[ROTOR BASE] KXR Rotor Plus HLD Base",
        .axes = {
            { 0, "Name=X;Source=KXR_Sens;Port=2;Sub.Port=0;Inversion=False;Offset=False;Smooth=x2;Calibration=With center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
            { 1, "Name=Y;Source=KXR_Sens;Port=1;Sub.Port=0;Inversion=False;Offset=False;Smooth=x2;Calibration=With center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
        },
        .directPins = { { "", { 47 } } },
        .buttons = "Button 1=001=Normal=0=False;",
    },
    { .key = "[THROTTLE] KXR Sarvik-20",
        .axes = {
            { 0, "Name=X;Source=KXR_Sens;Port=1;Sub.Port=0;Inversion=False;Offset=False;Smooth=x3;Calibration=No center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
            { 1, "Name=Y;Source=KXR_Sens;Port=2;Sub.Port=0;Inversion=False;Offset=False;Smooth=x3;Calibration=No center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
        },
        .directPins = { { "KXR.CNT.V06", { 13, 35, 39 } }, { "KXR.CNT.V07", { 13, 15, 16 } }, { "KXR.CNT.V08", { 13, 15, 16 } } },
        .hats = { { 1, 1, 4, 5, 6, 7, 8 } },
        .throttleLock = true,
    },
    { .key = "[THROTTLE] KXR Sarvik-20R",
        .axes = {
            { 0, "Name=X;Source=KXR_Sens;Port=1;Sub.Port=0;Inversion=False;Offset=False;Smooth=x3;Calibration=No center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
            { 1, "Name=Y;Source=KXR_Sens;Port=2;Sub.Port=0;Inversion=False;Offset=False;Smooth=x3;Calibration=No center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
        },
        .hats = { { 1, 1, 1, 2, 3, 4, 5 }, { 2, 1, 6, 7, 8, 9, 10 } },
        .throttleLock = true,
    },
    { .key = "[THROTTLE] KXR Sarvik-20R2",
        .axes = {
            { 0, "Name=X;Source=KXR_Sens;Port=1;Sub.Port=0;Inversion=False;Offset=False;Smooth=x3;Calibration=No center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
            { 1, "Name=Y;Source=KXR_Sens;Port=2;Sub.Port=0;Inversion=False;Offset=False;Smooth=x3;Calibration=No center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
        },
        .hats = { { 1, 1, 1, 2, 3, 4, 5 }, { 2, 1, 6, 7, 8, 9, 10 } },
        .throttleLock = true,
    },
    { .key = "[THROTTLE] KXR Sarvik-20R3",
        .axes = {
            { 0, "Name=X;Source=KXR_Sens;Port=1;Sub.Port=0;Inversion=False;Offset=False;Smooth=x3;Calibration=No center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
            { 1, "Name=Y;Source=KXR_Sens;Port=2;Sub.Port=0;Inversion=False;Offset=False;Smooth=x3;Calibration=No center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
        },
        .hats = { { 1, 1, 1, 2, 3, 4, 5 }, { 2, 1, 6, 7, 8, 9, 10 } },
        .throttleLock = true,
    },
    { .key = "[RUDDER] KXR-FNL Rudder Pedals",
    },
    { .key = "[RUDDER] KXR Rudder Pedals Base",
    },
    { .key = "[PANEL] KXR Panel Base",
    },
    };
    // The reference stays valid until static objects are destroyed at exit, and since the vector
    // is const and never resized, pointers to its entries last as long.
    return table;
}

} // namespace kxr::presets
// clang-format on
