/*
 * Holds the settings for the grips, throttles, pedals and panels that have their own key, and
 * joins them into one list. Four private tables, one per family, are filled during static
 * initialisation; the public accessor copies them into a single vector on its first call. In the
 * same step it derives a second entry for each slave-capable board from its USB entry, so those
 * settings are written down only once. Later calls return the finished vector unchanged. The
 * button and axis texts are passed on as they stand, so a slip in one is not caught here.
 */
#include "core/files/profile_presets.h"

#include <string_view>
#include <utility>

// clang-format off
// the tables name only the fields a preset sets
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
namespace kxr::presets {

namespace {

// Each input number is claimed once, by a hat, the POV or a button; encoder inputs are the
// exception, listed in encoders and again in buttons as "Encoder". In the first entry the hats
// take 1 to 15, encoder 16 and 17, plain buttons 18 to 24. Set pov1 exactly where the button text
// has POV1 parts, and curve where an axis text names a curve set. Only centred Z axes carry the
// extra true. Axis numbers start at 2, above the 0 and 1 used by the bases. An entry sets either
// gripLed with hasGripLed, or the external LED fields, or no LEDs.
const std::vector<KeyPreset> kFlightGrips {
    { .key = "[FLIGHT GRIP] KXR Meridian VESK",
        .chains = { { 1, 3, 9 } },
        .hats = { { 1, 1, 1, 2, 3, 4, 5 }, { 2, 1, 6, 7, 8, 9, 10 }, { 3, 1, 11, 12, 13, 14, 15 } },
        .encoders = { { 1, 16, 17 } },
        .buttons = "Button 1=016=Encoder=0=False;Button 2=017=Encoder=0=False;Button 3=018=Normal=0=False;Button 4=019=Normal=0=False;Button 5=020=Normal=0=False;Button 6=021=Normal=0=False;Button 7=022=Normal=0=False;Button 8=023=Normal=0=False;Button 9=024=Normal=0=False;",
        .axes = {
            { 2, "Name=rY;Source=KXR_Stick;Port=1;Sub.Port=1;Inversion=False;Offset=False;Smooth=x4;Calibration=With center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
            { 3, "Name=rX;Source=KXR_Stick;Port=1;Sub.Port=2;Inversion=False;Offset=False;Smooth=x4;Calibration=With center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
            { 4, "Name=Z;Source=KXR_Stick;Port=1;Sub.Port=3;Inversion=False;Offset=False;Smooth=x4;Calibration=With center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;", true },
        },
        .gripLed = kNavy,
        .hasGripLed = true,
    },
    { .key = "[FLIGHT GRIP] KXR Sarvik-20 (Standard, LH, BE, R)",
        .pov1 = 1,
        .chains = { { 1, 2, 4 } },
        .buttons = "POV1 U=12=Normal=0=0;POV1 R=11=Normal=0=0;POV1 D=10=Normal=0=0;POV1 L=9=Normal=0=0;Button 1=8=Normal=0=0;Button 2=1=Normal=0=0;Button 3=5=Normal=0=0;Button 4=20=Normal=0=0;Button 5=18=Normal=0=0;Button 6=19=Normal=0=0;Button 7=17=Normal=0=0;Button 8=2=Normal=0=0;Button 9=16=Normal=0=0;Button 10=15=Normal=0=0;Button 11=14=Normal=0=0;Button 12=13=Normal=0=0;Button 13=24=Normal=0=0;Button 14=23=Normal=0=0;Button 15=22=Normal=0=0;Button 16=21=Normal=0=0;Button 17=7=Normal=0=0;Button 18=4=Normal=0=0;Button 19=3=Normal=0=0;",
        .axes = {
            { 2, "Name=Z;Source=KXR_Stick;Port=1;Sub.Port=1;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=5%;DZ LOW=0;DZ END=5%;DZ DYN=50;" },
        },
    },
    { .key = "[FLIGHT GRIP] KXR Sarvik-20 (LH ALPS)",
        .pov1 = 2,
        .chains = { { 1, 8, 6 } },
        .hats = { { 1, 1, 0, 5, 6, 7, 8 }, { 2, 1, 0, 9, 10, 11, 12 }, { 3, 1, 0, 13, 14, 15, 16 }, { 4, 1, 0, 17, 18, 19, 20 }, { 5, 1, 0, 21, 22, 23, 24 } },
        .buttons = "POV1 U=001=Normal=0=False;POV1 R=002=Normal=0=False;POV1 D=003=Normal=0=False;POV1 L=004=Normal=0=False;Button 1=025=Normal=0=False;Button 2=026=Normal=0=False;Button 3=027=Normal=0=False;Button 4=028=Normal=0=False;Button 5=029=Normal=0=False;Button 6=030=Normal=0=False;Button 7=031=Normal=0=False;Button 8=032=Normal=0=False;",
        .axes = {
            { 2, "Name=Z;Source=KXR_Stick;Port=1;Sub.Port=1;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
        },
    },
    { .key = "[FLIGHT GRIP] KXR Sarvik-20R2",
        .pov1 = 2,
        .chains = { { 1, 8, 6 } },
        .hats = { { 1, 1, 0, 5, 6, 7, 8 }, { 2, 1, 0, 9, 10, 11, 12 }, { 3, 1, 0, 13, 14, 15, 16 }, { 4, 1, 0, 17, 18, 19, 20 }, { 5, 1, 0, 21, 22, 23, 24 } },
        .buttons = "POV1 U=001=Normal=0=False;POV1 R=002=Normal=0=False;POV1 D=003=Normal=0=False;POV1 L=004=Normal=0=False;Button 1=025=Normal=0=False;Button 2=026=Normal=0=False;Button 3=027=Normal=0=False;Button 4=028=Normal=0=False;Button 5=029=Normal=0=False;Button 6=030=Normal=0=False;Button 7=031=Normal=0=False;Button 8=032=Normal=0=False;",
        .axes = {
            { 2, "Name=Z;Source=KXR_Stick;Port=1;Sub.Port=1;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
        },
    },
    { .key = "[FLIGHT GRIP] KXR Brannok Grip",
        .chains = { { 1, 7, 5 } },
        .hats = { { 1, 1, 1, 2, 3, 4, 5 } },
        .buttons = "Button 1=006=Normal=0=False;Button 2=007=Normal=0=False;Button 3=008=Normal=0=False;Button 4=009=Normal=0=False;Button 5=010=Normal=0=False;Button 6=011=Normal=0=False;Button 7=012=Normal=0=False;Button 8=013=Normal=0=False;Button 9=014=Normal=0=False;Button 10=015=Normal=0=False;Button 11=016=Normal=0=False;Button 12=017=Normal=0=False;Button 13=018=Normal=0=False;Button 14=019=Normal=0=False;Button 15=020=Normal=0=False;Button 16=021=Normal=0=False;Button 17=022=Normal=0=False;Button 18=023=Normal=0=False;Button 19=024=Normal=0=False;",
        .axes = {
            { 2, "Name=Z;Source=KXR_Stick;Port=1;Sub.Port=1;Inversion=False;Offset=False;Smooth=x4;Calibration=With center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;", true },
        },
        .gripLed = kGreen,
        .hasGripLed = true,
    },
    { .key = "[FLIGHT GRIP] KXR K.R.Z Q9",
        .pov1 = 2,
        .chains = { { 1, 11, 9 } },
        .buttons = "POV1 U=001=Normal=0=False;POV1 R=002=Normal=0=False;POV1 D=003=Normal=0=False;POV1 L=004=Normal=0=False;Button 1=005=Normal=0=False;Button 2=006=Normal=0=False;Button 3=007=Normal=0=False;Button 4=008=Normal=0=False;Button 5=009=Normal=0=False;Button 6=010=Normal=0=False;Button 7=011=Normal=0=False;Button 8=012=Normal=0=False;Button 9=013=Normal=0=False;Button 10=014=Normal=0=False;Button 11=015=Normal=0=False;Button 12=016=Normal=0=False;Button 13=017=Normal=0=False;Button 14=018=Normal=0=False;Button 15=019=Normal=0=False;Button 16=020=Normal=0=False;Button 17=021=Normal=0=False;Button 18=022=Normal=0=False;Button 19=023=Normal=0=False;Button 20=024=Normal=0=False;",
        .axes = {
            { 2, "Name=Slider;Source=KXR_Stick;Port=1;Sub.Port=1;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
            { 3, "Name=Dial;Source=KXR_Stick;Port=1;Sub.Port=2;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
            { 4, "Name=Z;Source=KXR_Stick;Port=1;Sub.Port=3;Inversion=False;Offset=False;Smooth=x4;Calibration=With center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;", true },
        },
        .gripLed = kMaroon,
        .hasGripLed = true,
    },
    { .key = "[FLIGHT GRIP] TM Warthog/FA-18",
        .pov1 = 2,
        .chains = { { 1, 1, 3 } },
        .buttons = "POV1 U=001=Normal=0=False;POV1 R=002=Normal=0=False;POV1 D=003=Normal=0=False;POV1 L=004=Normal=0=False;Button 1=005=Normal=0=False;Button 2=006=Normal=0=False;Button 3=007=Normal=0=False;Button 4=008=Normal=0=False;Button 5=009=Normal=0=False;Button 6=010=Normal=0=False;Button 7=011=Normal=0=False;Button 8=012=Normal=0=False;Button 9=013=Normal=0=False;Button 10=014=Normal=0=False;Button 11=015=Normal=0=False;Button 12=016=Normal=0=False;Button 13=017=Normal=0=False;Button 14=018=Normal=0=False;Button 15=019=Normal=0=False;Button 16=020=Normal=0=False;Button 17=021=Normal=0=False;Button 18=022=Normal=0=False;Button 19=023=Normal=0=False;",
    },
    { .key = "[FLIGHT GRIP] TM Cougar",
        .pov1 = 2,
        .chains = { { 1, 1, 3 } },
        .buttons = "POV1 U=001=Normal=0=False;POV1 R=002=Normal=0=False;POV1 D=003=Normal=0=False;POV1 L=004=Normal=0=False;Button 1=005=Normal=0=False;Button 2=006=Normal=0=False;Button 3=007=Normal=0=False;Button 4=008=Normal=0=False;Button 5=009=Normal=0=False;Button 6=010=Normal=0=False;Button 7=011=Normal=0=False;Button 8=012=Normal=0=False;Button 9=013=Normal=0=False;Button 10=014=Normal=0=False;Button 11=015=Normal=0=False;Button 12=016=Normal=0=False;Button 13=017=Normal=0=False;Button 14=018=Normal=0=False;Button 15=019=Normal=0=False;Button 16=020=Normal=0=False;",
    },
    { .key = "[FLIGHT GRIP] KXR Meridian ORIN",
        .chains = { { 1, 13, 9 } },
        .hats = { { 1, 1, 1, 2, 3, 4, 5 }, { 2, 1, 6, 7, 8, 9, 10 }, { 3, 1, 11, 12, 13, 14, 15 }, { 4, 1, 16, 17, 18, 19, 20 } },
        .encoders = { { 1, 21, 22 } },
        .buttons = "Button 1=021=Encoder=0=False;Button 2=022=Encoder=0=False;Button 3=023=Normal=0=False;Button 4=024=Normal=0=False;Button 5=025=Normal=0=False;Button 6=026=Normal=0=False;Button 7=027=Normal=0=False;Button 8=028=Normal=0=False;Button 9=029=Normal=0=False;Button 10=030=Normal=0=False;Button 11=031=Normal=0=False;Button 12=032=Normal=0=False;",
        .axes = {
            { 2, "Name=rY;Source=KXR_Stick;Port=1;Sub.Port=1;Inversion=False;Offset=False;Smooth=x4;Calibration=With center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
            { 3, "Name=rX;Source=KXR_Stick;Port=1;Sub.Port=2;Inversion=False;Offset=False;Smooth=x4;Calibration=With center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;Curve type=Curve set #1;" },
            { 4, "Name=Slider;Source=KXR_Stick;Port=1;Sub.Port=3;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
            { 5, "Name=Z;Source=KXR_Stick;Port=1;Sub.Port=4;Inversion=False;Offset=False;Smooth=x4;Calibration=With center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;", true },
        },
        .curve = true,
        .gripLed = kTeal,
        .hasGripLed = true,
    },
    { .key = "[FLIGHT GRIP] KXR Meridian ORIN Vantor L",
        .chains = { { 1, 20, 9 } },
        .hats = { { 1, 1, 1, 2, 3, 4, 5 }, { 2, 1, 6, 7, 8, 9, 10 }, { 3, 1, 11, 12, 13, 14, 15 }, { 4, 1, 16, 17, 18, 19, 20 } },
        .encoders = { { 1, 21, 22 } },
        .buttons = "Button 1=021=Encoder=0=False;Button 2=022=Encoder=0=False;Button 3=023=Normal=0=False;Button 4=024=Normal=0=False;Button 5=025=Normal=0=False;Button 6=026=Normal=0=False;Button 7=027=Normal=0=False;Button 8=028=Normal=0=False;Button 9=029=Normal=0=False;Button 10=030=Normal=0=False;Button 11=031=Normal=0=False;Button 12=032=Normal=0=False;",
        .axes = {
            { 2, "Name=rY;Source=KXR_Stick;Port=1;Sub.Port=1;Inversion=False;Offset=False;Smooth=x4;Calibration=With center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
            { 3, "Name=rX;Source=KXR_Stick;Port=1;Sub.Port=2;Inversion=False;Offset=False;Smooth=x4;Calibration=With center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;Curve type=Curve set #1;" },
            { 4, "Name=Slider;Source=KXR_Stick;Port=1;Sub.Port=3;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
            { 5, "Name=Z;Source=KXR_Stick;Port=1;Sub.Port=4;Inversion=False;Offset=False;Smooth=x4;Calibration=With center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;", true },
        },
        .curve = true,
        .externalLeds = 4,
        .externalColour = kPurple,
    },
    { .key = "[FLIGHT GRIP] KXR Meridian ORIN Vantor R",
        .chains = { { 1, 21, 9 } },
        .hats = { { 1, 1, 1, 2, 3, 4, 5 }, { 2, 1, 6, 7, 8, 9, 10 }, { 3, 1, 11, 12, 13, 14, 15 }, { 4, 1, 16, 17, 18, 19, 20 } },
        .encoders = { { 1, 21, 22 } },
        .buttons = "Button 1=021=Encoder=0=False;Button 2=022=Encoder=0=False;Button 3=023=Normal=0=False;Button 4=024=Normal=0=False;Button 5=025=Normal=0=False;Button 6=026=Normal=0=False;Button 7=027=Normal=0=False;Button 8=028=Normal=0=False;Button 9=029=Normal=0=False;Button 10=030=Normal=0=False;Button 11=031=Normal=0=False;Button 12=032=Normal=0=False;",
        .axes = {
            { 2, "Name=rY;Source=KXR_Stick;Port=1;Sub.Port=1;Inversion=False;Offset=False;Smooth=x4;Calibration=With center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
            { 3, "Name=rX;Source=KXR_Stick;Port=1;Sub.Port=2;Inversion=False;Offset=False;Smooth=x4;Calibration=With center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;Curve type=Curve set #1;" },
            { 4, "Name=Slider;Source=KXR_Stick;Port=1;Sub.Port=3;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
            { 5, "Name=Z;Source=KXR_Stick;Port=1;Sub.Port=4;Inversion=False;Offset=False;Smooth=x4;Calibration=With center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;", true },
        },
        .curve = true,
        .externalLeds = 4,
        .externalColour = kTeal,
    },
    { .key = "[COLLECTIVE GRIP] KXR Toska-30",
        .chains = { { 1, 17, 3 } },
        .hats = { { 1, 1, 1, 2, 3, 4, 5 }, { 2, 1, 6, 7, 8, 9, 10 } },
        .buttons = "Button 1=011=Normal=0=False;Button 2=012=Normal=0=False;Button 3=013=Normal=0=False;Button 4=014=Normal=0=False;Button 5=015=Normal=0=False;Button 6=016=Normal=0=False;Button 7=017=Normal=0=False;Button 8=018=Normal=0=False;Button 9=019=Normal=0=False;Button 10=020=Normal=0=False;Button 11=021=Normal=0=False;Button 12=022=Normal=0=False;Button 13=023=Normal=0=False;Button 14=024=Normal=0=False;",
    },
    { .key = "[COLLECTIVE GRIP] KXR Vireo-40",
        .chains = { { 1, 18, 4 } },
        .hats = { { 1, 1, 1, 2, 3, 4, 5 }, { 2, 1, 6, 7, 8, 9, 10 }, { 3, 1, 11, 12, 13, 14, 15 } },
        .buttons = "Button 1=016=Normal=0=False;Button 2=017=Normal=0=False;Button 3=018=Normal=0=False;Button 4=019=Normal=0=False;Button 5=020=Normal=0=False;Button 6=021=Normal=0=False;Button 7=022=Normal=0=False;Button 8=023=Normal=0=False;Button 9=024=Normal=0=False;Button 10=025=Normal=0=False;Button 11=026=Normal=0=False;Button 12=027=Normal=0=False;Button 13=028=Normal=0=False;Button 14=029=Normal=0=False;Button 15=030=Normal=0=False;Button 16=031=Normal=0=False;Button 17=032=Normal=0=False;",
    },
    { .key = "[COLLECTIVE GRIP] KXR Corvus-70 (No Mode Modifier)",
        .chains = { { 1, 22, 12 } },
        .hats = { { 1, 1, 1, 2, 3, 4, 5 }, { 2, 1, 6, 7, 8, 9, 10 }, { 3, 1, 11, 12, 13, 14, 15 }, { 4, 1, 16, 17, 18, 19, 20 }, { 5, 1, 21, 22, 23, 24, 25 }, { 6, 1, 26, 27, 28, 29, 30 }, { 7, 1, 31, 32, 33, 34, 35 }, { 8, 1, 36, 37, 38, 39, 40 } },
        .buttons = "Button 1=041=Normal=0=False;Button 2=042=Normal=0=False;Button 3=043=Normal=0=False;Button 4=044=Normal=0=False;Button 5=045=Normal=0=False;Button 6=046=Normal=0=False;Button 7=047=Normal=0=False;Button 8=048=Normal=0=False;",
        .axes = {
            { 2, "Name=rY;Source=KXR_Stick;Port=1;Sub.Port=1;Inversion=False;Offset=False;Smooth=x4;Calibration=With center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;Curve type=Curve set #1;" },
            { 3, "Name=rX;Source=KXR_Stick;Port=1;Sub.Port=2;Inversion=False;Offset=False;Smooth=x4;Calibration=With center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;Curve type=Curve set #1;" },
        },
        .curve = true,
        .externalLeds = 4,
        .externalColour = kGreen,
    },
    { .key = "[COLLECTIVE GRIP] KXR Corvus-70 (Hold Modifiers)",
        .chains = { { 1, 22, 12 } },
        .hats = { { 1, 1, 1, 2, 3, 4, 5 }, { 2, 1, 6, 7, 8, 9, 10 }, { 3, 1, 11, 12, 13, 14, 15 }, { 4, 1, 16, 17, 18, 19, 20 }, { 5, 1, 21, 22, 23, 24, 25 }, { 6, 1, 26, 27, 28, 29, 30 }, { 7, 1, 31, 32, 33, 34, 35 }, { 8, 1, 36, 37, 38, 39, 40 } },
        .switches = { { 1, 41, 1 }, { 2, 42, 1 } },
        .buttons = "Button 1=043=Normal=0=False;Button 2=044=Normal=0=False;Button 3=045=Normal=0=False;Button 4=046=Normal=0=False;Button 5=047=Normal=0=False;Button 6=048=Normal=0=False;",
        .axes = {
            { 2, "Name=rY;Source=KXR_Stick;Port=1;Sub.Port=1;Inversion=False;Offset=False;Smooth=x4;Calibration=With center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;Curve type=Curve set #1;" },
            { 3, "Name=rX;Source=KXR_Stick;Port=1;Sub.Port=2;Inversion=False;Offset=False;Smooth=x4;Calibration=With center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;Curve type=Curve set #1;" },
        },
        .curve = true,
        .externalLeds = 4,
        .externalColour = kGreen,
    },
};

// Most models come twice, with and without the mode modifier, and the pair differs in switches and
// buttons. Inputs listed in switches must stay out of the button text: the first entry gives 28 to
// 32 to switches, so its text jumps from Button 22=027 to Button 23=033 and ends at 25 buttons,
// against 30 in its twin. Both also leave out inputs 4 to 8, which the matching base entry gives
// to its hat; the other models start at 11 because their bases use 1 to 10 for two hats. Axes
// start at 3. The last two models hold equal values under different keys.
const std::vector<KeyPreset> kThrottles {
    { .key = "[THROTTLE] KXR Sarvik-20 (5-Way Mode Modifier)",
        .chains = { { 1, 6, 4 }, { 2, 9, 1, 4 }, { 3, 5, 7, 3 } },
        .encoders = { { 1, 9, 10 } },
        .switches = { { 1, 28, 1 }, { 2, 29, 1 }, { 3, 30, 1 }, { 4, 31, 1 }, { 5, 32, 0 } },
        .buttons = "Button 1=009=Encoder=0=False;Button 2=010=Encoder=0=False;Button 3=001=Normal=0=False;Button 4=002=Normal=0=False;Button 5=003=Normal=0=False;Button 6=011=Normal=0=False;Button 7=012=Normal=0=False;Button 8=013=Normal=0=False;Button 9=014=Normal=0=False;Button 10=015=Normal=0=False;Button 11=016=Normal=0=False;Button 12=017=Normal=0=False;Button 13=018=Normal=0=False;Button 14=019=Normal=0=False;Button 15=020=Normal=0=False;Button 16=021=Normal=0=False;Button 17=022=Normal=0=False;Button 18=023=Normal=0=False;Button 19=024=Normal=0=False;Button 20=025=Normal=0=False;Button 21=026=Normal=0=False;Button 22=027=Normal=0=False;Button 23=033=Normal=0=False;Button 24=034=Normal=0=False;Button 25=035=Normal=0=False;",
        .axes = {
            { 3, "Name=Z;Source=KXR_Stick;Port=1;Sub.Port=1;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
            { 4, "Name=Slider;Source=KXR_Stick;Port=3;Sub.Port=1;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
            { 5, "Name=Dial;Source=KXR_Stick;Port=3;Sub.Port=2;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
        },
        .controllerLeds = 2,
        .controllerColour = kTeal,
    },
    { .key = "[THROTTLE] KXR Sarvik-20 (No Mode Modifier)",
        .chains = { { 1, 6, 4 }, { 2, 9, 1, 4 }, { 3, 5, 7, 3 } },
        .encoders = { { 1, 9, 10 } },
        .buttons = "Button 1=009=Encoder=0=False;Button 2=010=Encoder=0=False;Button 3=001=Normal=0=False;Button 4=002=Normal=0=False;Button 5=003=Normal=0=False;Button 6=011=Normal=0=False;Button 7=012=Normal=0=False;Button 8=013=Normal=0=False;Button 9=014=Normal=0=False;Button 10=015=Normal=0=False;Button 11=016=Normal=0=False;Button 12=017=Normal=0=False;Button 13=018=Normal=0=False;Button 14=019=Normal=0=False;Button 15=020=Normal=0=False;Button 16=021=Normal=0=False;Button 17=022=Normal=0=False;Button 18=023=Normal=0=False;Button 19=024=Normal=0=False;Button 20=025=Normal=0=False;Button 21=026=Normal=0=False;Button 22=027=Normal=0=False;Button 23=028=Normal=0=False;Button 24=029=Normal=0=False;Button 25=030=Normal=0=False;Button 26=031=Normal=0=False;Button 27=032=Normal=0=False;Button 28=033=Normal=0=False;Button 29=034=Normal=0=False;Button 30=035=Normal=0=False;",
        .axes = {
            { 3, "Name=Z;Source=KXR_Stick;Port=1;Sub.Port=1;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
            { 4, "Name=Slider;Source=KXR_Stick;Port=3;Sub.Port=1;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
            { 5, "Name=Dial;Source=KXR_Stick;Port=3;Sub.Port=2;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
        },
        .controllerLeds = 2,
        .controllerColour = kTeal,
    },
    { .key = "[THROTTLE] KXR Sarvik-20R (5-Way Mode Modifier)",
        .chains = { { 1, 10, 9 }, { 2, 9, 1, 4 }, { 3, 12, 4, 3 } },
        .encoders = { { 1, 11, 12 }, { 1, 13, 14 } },
        .switches = { { 1, 33, 1 }, { 2, 34, 1 }, { 3, 35, 1 }, { 4, 36, 1 }, { 5, 37, 0 } },
        .buttons = "Button 1=011=Encoder=0=False;Button 2=012=Encoder=0=False;Button 3=013=Encoder=0=False;Button 4=014=Encoder=0=False;Button 5=015=Normal=0=False;Button 6=016=Normal=0=False;Button 7=017=Normal=0=False;Button 8=018=Normal=0=False;Button 9=019=Normal=0=False;Button 10=020=Normal=0=False;Button 11=021=Normal=0=False;Button 12=022=Normal=0=False;Button 13=023=Normal=0=False;Button 14=024=Normal=0=False;Button 15=025=Normal=0=False;Button 16=026=Normal=0=False;Button 17=027=Normal=0=False;Button 18=028=Normal=0=False;Button 19=029=Normal=0=False;Button 20=030=Normal=0=False;Button 21=031=Normal=0=False;Button 22=032=Normal=0=False;Button 23=038=Normal=0=False;Button 24=039=Normal=0=False;Button 25=040=Normal=0=False;Button 26=041=Normal=0=False;Button 27=042=Normal=0=False;Button 28=043=Normal=0=False;Button 29=044=Normal=0=False;Button 30=045=Normal=0=False;Button 31=046=Normal=0=False;Button 32=047=Normal=0=False;Button 33=048=Normal=0=False;Button 34=049=Normal=0=False;Button 35=050=Normal=0=False;Button 36=051=Normal=0=False;Button 37=052=Normal=0=False;Button 38=053=Normal=0=False;Button 39=054=Normal=0=False;Button 40=055=Normal=0=False;Button 41=056=Normal=0=False;Button 42=057=Normal=0=False;Button 43=058=Normal=0=False;Button 44=059=Normal=0=False;Button 45=060=Normal=0=False;Button 46=061=Normal=0=False;Button 47=062=Normal=0=False;Button 48=063=Normal=0=False;Button 49=064=Normal=0=False;Button 50=065=Normal=0=False;Button 51=066=Normal=0=False;Button 52=067=Normal=0=False;Button 53=068=Normal=0=False;Button 54=069=Normal=0=False;Button 55=070=Normal=0=False;Button 56=071=Normal=0=False;Button 57=072=Normal=0=False;",
        .axes = {
            { 3, "Name=Z;Source=KXR_Stick;Port=1;Sub.Port=1;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
            { 4, "Name=Slider;Source=KXR_Stick;Port=1;Sub.Port=2;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
            { 5, "Name=Dial;Source=KXR_Stick;Port=1;Sub.Port=3;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
        },
        .controllerLeds = 4,
        .controllerColour = kTeal,
        .slavePortLeds = 4,
        .slavePortColour = kTeal,
    },
    { .key = "[THROTTLE] KXR Sarvik-20R (No Mode Modifier)",
        .chains = { { 1, 10, 9 }, { 2, 9, 1, 4 }, { 3, 12, 4, 3 } },
        .encoders = { { 1, 11, 12 }, { 1, 13, 14 } },
        .buttons = "Button 1=011=Encoder=0=False;Button 2=012=Encoder=0=False;Button 3=013=Encoder=0=False;Button 4=014=Encoder=0=False;Button 5=015=Normal=0=False;Button 6=016=Normal=0=False;Button 7=017=Normal=0=False;Button 8=018=Normal=0=False;Button 9=019=Normal=0=False;Button 10=020=Normal=0=False;Button 11=021=Normal=0=False;Button 12=022=Normal=0=False;Button 13=023=Normal=0=False;Button 14=024=Normal=0=False;Button 15=025=Normal=0=False;Button 16=026=Normal=0=False;Button 17=027=Normal=0=False;Button 18=028=Normal=0=False;Button 19=029=Normal=0=False;Button 20=030=Normal=0=False;Button 21=031=Normal=0=False;Button 22=032=Normal=0=False;Button 23=033=Normal=0=False;Button 24=034=Normal=0=False;Button 25=035=Normal=0=False;Button 26=036=Normal=0=False;Button 27=037=Normal=0=False;Button 28=038=Normal=0=False;Button 29=039=Normal=0=False;Button 30=040=Normal=0=False;Button 31=041=Normal=0=False;Button 32=042=Normal=0=False;Button 33=043=Normal=0=False;Button 34=044=Normal=0=False;Button 35=045=Normal=0=False;Button 36=046=Normal=0=False;Button 37=047=Normal=0=False;Button 38=048=Normal=0=False;Button 39=049=Normal=0=False;Button 40=050=Normal=0=False;Button 41=051=Normal=0=False;Button 42=052=Normal=0=False;Button 43=053=Normal=0=False;Button 44=054=Normal=0=False;Button 45=055=Normal=0=False;Button 46=056=Normal=0=False;Button 47=057=Normal=0=False;Button 48=058=Normal=0=False;Button 49=059=Normal=0=False;Button 50=060=Normal=0=False;Button 51=061=Normal=0=False;Button 52=062=Normal=0=False;Button 53=063=Normal=0=False;Button 54=064=Normal=0=False;Button 55=065=Normal=0=False;Button 56=066=Normal=0=False;Button 57=067=Normal=0=False;Button 58=068=Normal=0=False;Button 59=069=Normal=0=False;Button 60=070=Normal=0=False;Button 61=071=Normal=0=False;Button 62=072=Normal=0=False;",
        .axes = {
            { 3, "Name=Z;Source=KXR_Stick;Port=1;Sub.Port=1;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
            { 4, "Name=Slider;Source=KXR_Stick;Port=1;Sub.Port=2;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
            { 5, "Name=Dial;Source=KXR_Stick;Port=1;Sub.Port=3;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
        },
        .controllerLeds = 4,
        .controllerColour = kTeal,
        .slavePortLeds = 4,
        .slavePortColour = kTeal,
    },
    { .key = "[THROTTLE] KXR Sarvik-20R2 (5-Way Mode Modifier)",
        .chains = { { 1, 26, 9 }, { 2, 25, 6, 4 }, { 3, 27, 4, 3 } },
        .encoders = { { 1, 11, 12 }, { 1, 13, 14 } },
        .switches = { { 1, 25, 1 }, { 2, 26, 1 }, { 3, 27, 1 }, { 4, 28, 1 }, { 5, 29, 0 } },
        .buttons = "Button 1=011=Encoder=0=False;Button 2=012=Encoder=0=False;Button 3=013=Encoder=0=False;Button 4=014=Encoder=0=False;Button 5=015=Normal=0=False;Button 6=016=Normal=0=False;Button 7=017=Normal=0=False;Button 8=018=Normal=0=False;Button 9=019=Normal=0=False;Button 10=020=Normal=0=False;Button 11=021=Normal=0=False;Button 12=022=Normal=0=False;Button 13=023=Normal=0=False;Button 14=024=Normal=0=False;Button 15=030=Normal=0=False;Button 16=031=Normal=0=False;Button 17=032=Normal=0=False;Button 18=033=Normal=0=False;Button 19=034=Normal=0=False;Button 20=035=Normal=0=False;Button 21=036=Normal=0=False;Button 22=037=Normal=0=False;Button 23=038=Normal=0=False;Button 24=039=Normal=0=False;Button 25=040=Normal=0=False;Button 26=041=Normal=0=False;Button 27=042=Normal=0=False;Button 28=043=Normal=0=False;Button 29=044=Normal=0=False;Button 30=045=Normal=0=False;Button 31=046=Normal=0=False;Button 32=047=Normal=0=False;Button 33=048=Normal=0=False;Button 34=049=Normal=0=False;Button 35=050=Normal=0=False;Button 36=051=Normal=0=False;Button 37=052=Normal=0=False;Button 38=053=Normal=0=False;Button 39=054=Normal=0=False;Button 40=055=Normal=0=False;Button 41=056=Normal=0=False;Button 42=057=Normal=0=False;Button 43=058=Normal=0=False;Button 44=059=Normal=0=False;Button 45=060=Normal=0=False;Button 46=061=Normal=0=False;Button 47=062=Normal=0=False;Button 48=063=Normal=0=False;Button 49=064=Normal=0=False;",
        .axes = {
            { 3, "Name=Z;Source=KXR_Stick;Port=1;Sub.Port=1;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
            { 4, "Name=Slider;Source=KXR_Stick;Port=1;Sub.Port=2;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
            { 5, "Name=Dial;Source=KXR_Stick;Port=1;Sub.Port=3;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
        },
        .controllerLeds = 4,
        .controllerColour = kTeal,
    },
    { .key = "[THROTTLE] KXR Sarvik-20R2 (No Mode Modifier)",
        .chains = { { 1, 26, 9 }, { 2, 25, 6, 4 }, { 3, 27, 4, 3 } },
        .encoders = { { 1, 11, 12 }, { 1, 13, 14 } },
        .buttons = "Button 1=011=Encoder=0=False;Button 2=012=Encoder=0=False;Button 3=013=Encoder=0=False;Button 4=014=Encoder=0=False;Button 5=015=Normal=0=False;Button 6=016=Normal=0=False;Button 7=017=Normal=0=False;Button 8=018=Normal=0=False;Button 9=019=Normal=0=False;Button 10=020=Normal=0=False;Button 11=021=Normal=0=False;Button 12=022=Normal=0=False;Button 13=023=Normal=0=False;Button 14=024=Normal=0=False;Button 15=025=Normal=0=False;Button 16=026=Normal=0=False;Button 17=027=Normal=0=False;Button 18=028=Normal=0=False;Button 19=029=Normal=0=False;Button 20=030=Normal=0=False;Button 21=031=Normal=0=False;Button 22=032=Normal=0=False;Button 23=033=Normal=0=False;Button 24=034=Normal=0=False;Button 25=035=Normal=0=False;Button 26=036=Normal=0=False;Button 27=037=Normal=0=False;Button 28=038=Normal=0=False;Button 29=039=Normal=0=False;Button 30=040=Normal=0=False;Button 31=041=Normal=0=False;Button 32=042=Normal=0=False;Button 33=043=Normal=0=False;Button 34=044=Normal=0=False;Button 35=045=Normal=0=False;Button 36=046=Normal=0=False;Button 37=047=Normal=0=False;Button 38=048=Normal=0=False;Button 39=049=Normal=0=False;Button 40=050=Normal=0=False;Button 41=051=Normal=0=False;Button 42=052=Normal=0=False;Button 43=053=Normal=0=False;Button 44=054=Normal=0=False;Button 45=055=Normal=0=False;Button 46=056=Normal=0=False;Button 47=057=Normal=0=False;Button 48=058=Normal=0=False;Button 49=059=Normal=0=False;Button 50=060=Normal=0=False;Button 51=061=Normal=0=False;Button 52=062=Normal=0=False;Button 53=063=Normal=0=False;Button 54=064=Normal=0=False;",
        .axes = {
            { 3, "Name=Z;Source=KXR_Stick;Port=1;Sub.Port=1;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
            { 4, "Name=Slider;Source=KXR_Stick;Port=1;Sub.Port=2;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
            { 5, "Name=Dial;Source=KXR_Stick;Port=1;Sub.Port=3;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
        },
        .controllerLeds = 4,
        .controllerColour = kTeal,
    },
    { .key = "[THROTTLE] KXR Sarvik-20R3 (5-Way Mode Modifier)",
        .chains = { { 1, 26, 9 }, { 2, 25, 6, 4 }, { 3, 27, 4, 3 } },
        .encoders = { { 1, 11, 12 }, { 1, 13, 14 } },
        .switches = { { 1, 25, 1 }, { 2, 26, 1 }, { 3, 27, 1 }, { 4, 28, 1 }, { 5, 29, 0 } },
        .buttons = "Button 1=011=Encoder=0=False;Button 2=012=Encoder=0=False;Button 3=013=Encoder=0=False;Button 4=014=Encoder=0=False;Button 5=015=Normal=0=False;Button 6=016=Normal=0=False;Button 7=017=Normal=0=False;Button 8=018=Normal=0=False;Button 9=019=Normal=0=False;Button 10=020=Normal=0=False;Button 11=021=Normal=0=False;Button 12=022=Normal=0=False;Button 13=023=Normal=0=False;Button 14=024=Normal=0=False;Button 15=030=Normal=0=False;Button 16=031=Normal=0=False;Button 17=032=Normal=0=False;Button 18=033=Normal=0=False;Button 19=034=Normal=0=False;Button 20=035=Normal=0=False;Button 21=036=Normal=0=False;Button 22=037=Normal=0=False;Button 23=038=Normal=0=False;Button 24=039=Normal=0=False;Button 25=040=Normal=0=False;Button 26=041=Normal=0=False;Button 27=042=Normal=0=False;Button 28=043=Normal=0=False;Button 29=044=Normal=0=False;Button 30=045=Normal=0=False;Button 31=046=Normal=0=False;Button 32=047=Normal=0=False;Button 33=048=Normal=0=False;Button 34=049=Normal=0=False;Button 35=050=Normal=0=False;Button 36=051=Normal=0=False;Button 37=052=Normal=0=False;Button 38=053=Normal=0=False;Button 39=054=Normal=0=False;Button 40=055=Normal=0=False;Button 41=056=Normal=0=False;Button 42=057=Normal=0=False;Button 43=058=Normal=0=False;Button 44=059=Normal=0=False;Button 45=060=Normal=0=False;Button 46=061=Normal=0=False;Button 47=062=Normal=0=False;Button 48=063=Normal=0=False;Button 49=064=Normal=0=False;",
        .axes = {
            { 3, "Name=Z;Source=KXR_Stick;Port=1;Sub.Port=1;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
            { 4, "Name=Slider;Source=KXR_Stick;Port=1;Sub.Port=2;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
            { 5, "Name=Dial;Source=KXR_Stick;Port=1;Sub.Port=3;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
        },
        .controllerLeds = 4,
        .controllerColour = kTeal,
    },
    { .key = "[THROTTLE] KXR Sarvik-20R3 (No Mode Modifier)",
        .chains = { { 1, 26, 9 }, { 2, 25, 6, 4 }, { 3, 27, 4, 3 } },
        .encoders = { { 1, 11, 12 }, { 1, 13, 14 } },
        .buttons = "Button 1=011=Encoder=0=False;Button 2=012=Encoder=0=False;Button 3=013=Encoder=0=False;Button 4=014=Encoder=0=False;Button 5=015=Normal=0=False;Button 6=016=Normal=0=False;Button 7=017=Normal=0=False;Button 8=018=Normal=0=False;Button 9=019=Normal=0=False;Button 10=020=Normal=0=False;Button 11=021=Normal=0=False;Button 12=022=Normal=0=False;Button 13=023=Normal=0=False;Button 14=024=Normal=0=False;Button 15=025=Normal=0=False;Button 16=026=Normal=0=False;Button 17=027=Normal=0=False;Button 18=028=Normal=0=False;Button 19=029=Normal=0=False;Button 20=030=Normal=0=False;Button 21=031=Normal=0=False;Button 22=032=Normal=0=False;Button 23=033=Normal=0=False;Button 24=034=Normal=0=False;Button 25=035=Normal=0=False;Button 26=036=Normal=0=False;Button 27=037=Normal=0=False;Button 28=038=Normal=0=False;Button 29=039=Normal=0=False;Button 30=040=Normal=0=False;Button 31=041=Normal=0=False;Button 32=042=Normal=0=False;Button 33=043=Normal=0=False;Button 34=044=Normal=0=False;Button 35=045=Normal=0=False;Button 36=046=Normal=0=False;Button 37=047=Normal=0=False;Button 38=048=Normal=0=False;Button 39=049=Normal=0=False;Button 40=050=Normal=0=False;Button 41=051=Normal=0=False;Button 42=052=Normal=0=False;Button 43=053=Normal=0=False;Button 44=054=Normal=0=False;Button 45=055=Normal=0=False;Button 46=056=Normal=0=False;Button 47=057=Normal=0=False;Button 48=058=Normal=0=False;Button 49=059=Normal=0=False;Button 50=060=Normal=0=False;Button 51=061=Normal=0=False;Button 52=062=Normal=0=False;Button 53=063=Normal=0=False;Button 54=064=Normal=0=False;",
        .axes = {
            { 3, "Name=Z;Source=KXR_Stick;Port=1;Sub.Port=1;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
            { 4, "Name=Slider;Source=KXR_Stick;Port=1;Sub.Port=2;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
            { 5, "Name=Dial;Source=KXR_Stick;Port=1;Sub.Port=3;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
        },
        .controllerLeds = 4,
        .controllerColour = kTeal,
    },
};

// These entries set axes only, numbered from 0, because the pedal bases define no axes of their
// own. Z is centred, while Slider and Dial, present in the three-axis entries, are not, and so
// have DZ LOW=0. The first two entries use another sensor source than the last two: their text
// also carries Value, Raw Value and Link error parts, and their three calibration points are all
// 0, where the last two give 0, 30000 and 60000. Do not copy an axis line from one pair to the
// other without its source and calibration.
const std::vector<KeyPreset> kRudders {
    { .key = "[RUDDER] KXR-FNL Rudder Pedals (1 axis)",
        .axes = {
            { 0, "Name=Z;Value=2048;Value(%)=50%;Source=TLE5011;Port=1;Sub.Port=0;Inversion=False;Offset=False;Smooth=x3;Raw Value=20304;Link error=0;Calibration=With center;Cal.BEG=0;Cal.LOW=0;Cal.END=0;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
        },
    },
    { .key = "[RUDDER] KXR-FNL Rudder Pedals (3 axes)",
        .axes = {
            { 0, "Name=Z;Value=2048;Value(%)=50%;Source=TLE5011;Port=1;Sub.Port=0;Inversion=False;Offset=False;Smooth=x3;Raw Value=20304;Link error=0;Calibration=With center;Cal.BEG=0;Cal.LOW=0;Cal.END=0;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
            { 1, "Name=Slider;Value=0;Value(%)=0%;Source=TLE5011;Port=2;Sub.Port=0;Inversion=False;Offset=False;Smooth=x3;Raw Value=8852;Link error=0;Calibration=No center;Cal.BEG=0;Cal.LOW=0;Cal.END=0;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
            { 2, "Name=Dial;Value=0;Value(%)=0%;Source=TLE5011;Port=3;Sub.Port=0;Inversion=False;Offset=False;Smooth=x3;Raw Value=31218;Link error=0;Calibration=No center;Cal.BEG=0;Cal.LOW=0;Cal.END=0;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
        },
    },
    { .key = "[RUDDER] KXR Rudder Pedals Brannok (1 axis)",
        .axes = {
            { 0, "Name=Z;Source=KXR_Sens;Port=1;Sub.Port=0;Inversion=False;Offset=False;Smooth=x3;Calibration=With center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
        },
    },
    { .key = "[RUDDER] KXR Rudder Pedals Dunmar (3 axes)",
        .axes = {
            { 0, "Name=Z;Source=KXR_Sens;Port=1;Sub.Port=0;Inversion=False;Offset=False;Smooth=x3;Calibration=With center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
            { 1, "Name=Slider;Source=KXR_Sens;Port=2;Sub.Port=0;Inversion=False;Offset=False;Smooth=x3;Calibration=No center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
            { 2, "Name=Dial;Source=KXR_Sens;Port=3;Sub.Port=0;Inversion=False;Offset=False;Smooth=x3;Calibration=No center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
        },
    },
};

// These are the boards that get a second, slave-mode entry, which is why a pedal set stands here
// and not in kRudders: the slave step searches this table alone, so an entry moved elsewhere would
// lose its slave twin without any error. The key text must match the right-hand side of kSlaveOf
// letter for letter. Each entry describes both roles at once, with axes numbered from 0 and
// slaveAxes from 6, the latter all on port 4. controllerLeds and slaveLeds are equal within an
// entry, for example 6 and 6 in the last one. Button numbers equal input numbers here.
const std::vector<KeyPreset> kPanels {
    { .key = "[RUDDER] KXR Dunmar-TX Rudder Pedals (USB Joystick mode)",
        .chains = { { 1, 1, 1 } },
        .buttons = "Button 1=001=Normal=0=False;Button 2=002=Normal=0=False;Button 3=003=Normal=0=False;Button 4=004=Normal=0=False;",
        .axes = {
            { 0, "Name=Z;Source=KXR_Sens;Port=1;Sub.Port=0;Inversion=False;Offset=False;Smooth=x3;Calibration=With center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
            { 1, "Name=Slider;Source=KXR_Sens;Port=2;Sub.Port=0;Inversion=False;Offset=False;Smooth=x3;Calibration=No center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
            { 2, "Name=Dial;Source=KXR_Sens;Port=3;Sub.Port=0;Inversion=False;Offset=False;Smooth=x3;Calibration=No center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
        },
        .slaveAxes = {
            { 6, "Name=rZ;Source=KXR_Stick;Port=4;Sub.Port=1;Inversion=False;Offset=False;Smooth=x4;Calibration=With center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
            { 7, "Name=Slider;Source=KXR_Stick;Port=4;Sub.Port=2;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
            { 8, "Name=Dial;Source=KXR_Stick;Port=4;Sub.Port=3;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
        },
        .controllerLeds = 2,
        .controllerColour = kOlive,
        .slaveLeds = 2,
    },
    { .key = "[PANEL] KXR Control Panel 1 (USB Joystick mode)",
        .chains = { { 1, 15, 11 } },
        .encoders = { { 1, 1, 2 }, { 1, 3, 4 } },
        .buttons = "Button 1=001=Encoder=0=False;Button 2=002=Encoder=0=False;Button 3=003=Encoder=0=False;Button 4=004=Encoder=0=False;Button 5=005=Normal=0=False;Button 6=006=Normal=0=False;Button 7=007=Normal=0=False;Button 8=008=Normal=0=False;Button 9=009=Normal=0=False;Button 10=010=Normal=0=False;Button 11=011=Normal=0=False;Button 12=012=Normal=0=False;Button 13=013=Normal=0=False;Button 14=014=Normal=0=False;Button 15=015=Normal=0=False;Button 16=016=Normal=0=False;Button 17=017=Normal=0=False;Button 18=018=Normal=0=False;Button 19=019=Normal=0=False;Button 20=020=Normal=0=False;Button 21=021=Normal=0=False;Button 22=022=Normal=0=False;Button 23=023=Normal=0=False;Button 24=024=Normal=0=False;Button 25=025=Normal=0=False;Button 26=026=Normal=0=False;Button 27=027=Normal=0=False;Button 28=028=Normal=0=False;Button 29=029=Normal=0=False;Button 30=030=Normal=0=False;Button 31=031=Normal=0=False;Button 32=032=Normal=0=False;Button 33=033=Normal=0=False;Button 34=034=Normal=0=False;Button 35=035=Normal=0=False;Button 36=036=Normal=0=False;",
        .axes = {
            { 0, "Name=X;Source=KXR_Stick;Port=1;Sub.Port=1;Inversion=False;Offset=False;Smooth=x4;Calibration=With center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
            { 1, "Name=Y;Source=KXR_Stick;Port=1;Sub.Port=2;Inversion=False;Offset=False;Smooth=x4;Calibration=With center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
        },
        .slaveAxes = {
            { 6, "Name=Slider;Source=KXR_Stick;Port=4;Sub.Port=1;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
            { 7, "Name=Dial;Source=KXR_Stick;Port=4;Sub.Port=2;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
        },
        .controllerLeds = 8,
        .controllerColour = kTeal,
        .slaveLeds = 8,
    },
    { .key = "[PANEL] KXR Control Panel 2 (USB Joystick mode)",
        .chains = { { 1, 16, 6 } },
        .buttons = "Button 1=001=Normal=0=False;Button 2=002=Normal=0=False;Button 3=003=Normal=0=False;Button 4=004=Normal=0=False;Button 5=005=Normal=0=False;Button 6=006=Normal=0=False;Button 7=007=Normal=0=False;Button 8=008=Normal=0=False;Button 9=009=Normal=0=False;Button 10=010=Normal=0=False;Button 11=011=Normal=0=False;Button 12=012=Normal=0=False;Button 13=013=Normal=0=False;Button 14=014=Normal=0=False;Button 15=015=Normal=0=False;Button 16=016=Normal=0=False;Button 17=017=Normal=0=False;Button 18=018=Normal=0=False;Button 19=019=Normal=0=False;Button 20=020=Normal=0=False;Button 21=021=Normal=0=False;Button 22=022=Normal=0=False;Button 23=023=Normal=0=False;Button 24=024=Normal=0=False;Button 25=025=Normal=0=False;Button 26=026=Normal=0=False;Button 27=027=Normal=0=False;Button 28=028=Normal=0=False;Button 29=029=Normal=0=False;Button 30=030=Normal=0=False;Button 31=031=Normal=0=False;Button 32=032=Normal=0=False;Button 33=033=Normal=0=False;Button 34=034=Normal=0=False;Button 35=035=Normal=0=False;Button 36=036=Normal=0=False;Button 37=037=Normal=0=False;Button 38=038=Normal=0=False;Button 39=039=Normal=0=False;Button 40=040=Normal=0=False;",
        .axes = {
            { 0, "Name=X;Source=Analog;Port=1;Sub.Port=0;Inversion=False;Offset=False;Smooth=x3;Calibration=With center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
            { 1, "Name=Y;Source=Analog;Port=2;Sub.Port=0;Inversion=False;Offset=False;Smooth=x3;Calibration=With center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
        },
        .slaveAxes = {
            { 6, "Name=rX;Source=KXR_Stick;Port=4;Sub.Port=1;Inversion=False;Offset=False;Smooth=x4;Calibration=With center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
            { 7, "Name=rY;Source=KXR_Stick;Port=4;Sub.Port=2;Inversion=False;Offset=False;Smooth=x4;Calibration=With center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
        },
        .controllerLeds = 8,
        .controllerColour = kTeal,
        .slaveLeds = 8,
    },
    { .key = "[PANEL] KXR Toska-30 Panel (USB Joystick mode)",
        .chains = { { 1, 19, 13 } },
        .encoders = { { 1, 1, 2 }, { 1, 3, 4 } },
        .buttons = "Button 1=001=Encoder=0=False;Button 2=002=Encoder=0=False;Button 3=003=Encoder=0=False;Button 4=004=Encoder=0=False;Button 5=005=Normal=0=False;Button 6=006=Normal=0=False;Button 7=007=Normal=0=False;Button 8=008=Normal=0=False;Button 9=009=Normal=0=False;Button 10=010=Normal=0=False;Button 11=011=Normal=0=False;Button 12=012=Normal=0=False;Button 13=013=Normal=0=False;Button 14=014=Normal=0=False;Button 15=015=Normal=0=False;Button 16=016=Normal=0=False;Button 17=017=Normal=0=False;Button 18=018=Normal=0=False;Button 19=019=Normal=0=False;Button 20=020=Normal=0=False;Button 21=021=Normal=0=False;Button 22=022=Normal=0=False;Button 23=023=Normal=0=False;Button 24=024=Normal=0=False;Button 25=025=Normal=0=False;Button 26=026=Normal=0=False;Button 27=027=Normal=0=False;Button 28=028=Normal=0=False;Button 29=029=Normal=0=False;Button 30=030=Normal=0=False;Button 31=031=Normal=0=False;Button 32=032=Normal=0=False;Button 33=033=Normal=0=False;Button 34=034=Normal=0=False;",
        .axes = {
            { 0, "Name=X;Source=Analog;Port=1;Sub.Port=0;Inversion=False;Offset=False;Smooth=x3;Calibration=With center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
            { 1, "Name=Y;Source=Analog;Port=2;Sub.Port=0;Inversion=False;Offset=False;Smooth=x3;Calibration=With center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
            { 2, "Name=Z;Source=Analog;Port=3;Sub.Port=0;Inversion=False;Offset=False;Smooth=x3;Calibration=No center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
            { 3, "Name=Slider;Source=Analog;Port=4;Sub.Port=0;Inversion=False;Offset=False;Smooth=x3;Calibration=No center;Cal.BEG=0;Cal.LOW=30000;Cal.END=60000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
        },
        .slaveAxes = {
            { 6, "Name=rX;Source=KXR_Stick;Port=4;Sub.Port=1;Inversion=False;Offset=False;Smooth=x4;Calibration=With center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
            { 7, "Name=rY;Source=KXR_Stick;Port=4;Sub.Port=2;Inversion=False;Offset=False;Smooth=x4;Calibration=With center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=2%;DZ END=2%;DZ DYN=0;" },
            { 8, "Name=Slider;Source=KXR_Stick;Port=4;Sub.Port=3;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
            { 9, "Name=Dial;Source=KXR_Stick;Port=4;Sub.Port=4;Inversion=False;Offset=False;Smooth=x4;Calibration=No center;Cal.BEG=0;Cal.LOW=8000;Cal.END=16000;DZ BEG=2%;DZ LOW=0;DZ END=2%;DZ DYN=0;" },
        },
        .controllerLeds = 6,
        .controllerColour = kTeal,
        .slaveLeds = 6,
    },
};

} // namespace

// Gives callers the joined list; the four tables above have internal linkage, so this is the only
// way to reach them. The first call must come after this file's own static objects are built,
// because it reads those tables: a call from another file's static initialiser could run before
// they are filled, and the result of that first call is kept for good. The function does not
// search and does not check for repeated keys, so callers match on key themselves.
const std::vector<KeyPreset> &keyPresets()
{
    // The lambda is called on the spot, which lets the list be put together in several steps and
    // still end up const. The language runs this initialiser once even if several threads arrive
    // together; the others wait until it is done. Should an allocation throw, the static counts as
    // not initialised and the next call starts again from an empty list.
    static const std::vector<KeyPreset> all = [] {
        // Starts empty and ends with 35 entries: 31 copied from the tables and 4 derived ones. It
        // may reallocate as it grows, which does no harm because nothing keeps a pointer or
        // iterator into it during the build. Keep it so: a reference taken to an entry here would
        // dangle after a later insert or push_back.
        std::vector<KeyPreset> keys;
        // Walks pointers to the tables, since a braced list of the vectors themselves would copy
        // each one before its entries are copied again. The order of this list fixes the order of
        // the result: 15 grips, then 8 throttles for 23, 4 pedal entries for 27 and 4 panels for
        // 31. A new family table has to be added here too, or its presets never reach a caller.
        // The entries are copied, so the source tables stay intact for the slave step that
        // follows.
        for (const auto *family : { &kFlightGrips, &kThrottles, &kRudders, &kPanels })
            keys.insert(keys.end(), family->begin(), family->end());
        // a board in slave mode carries the same inputs as on its own USB; only the key differs
        static constexpr std::pair<std::string_view, std::string_view> kSlaveOf[] {
            { "[RUDDER] KXR Dunmar-TX Rudder Pedals (OUT Slave mode)", "[RUDDER] KXR Dunmar-TX Rudder Pedals (USB Joystick mode)" },
            { "[PANEL] KXR Control Panel 1 (OUT Slave mode)", "[PANEL] KXR Control Panel 1 (USB Joystick mode)" },
            { "[PANEL] KXR Control Panel 2 (OUT Slave mode)", "[PANEL] KXR Control Panel 2 (USB Joystick mode)" },
            { "[PANEL] KXR Toska-30 Panel (OUT Slave mode)", "[PANEL] KXR Toska-30 Panel (USB Joystick mode)" },
        };
        // For each pair, the slave key on the left is built from the USB entry on the right. The
        // search runs over kPanels and not over keys, so the push_back inside the loop cannot
        // invalidate what is being iterated. An own key that matches no panel adds nothing and
        // raises no error, so renaming a panel means changing its text in both places. There is no
        // break after a match: two panels sharing a key would each yield a slave entry. The slave
        // entries follow all the others, in the order of the pairs.
        for (const auto &[slaveKey, ownKey] : kSlaveOf)
            for (const KeyPreset &own : kPanels)
                if (own.key == ownKey) {
                    // Takes a full copy because the table entry is const and must keep its USB
                    // key. Everything but the key is carried over, both axes and slaveAxes and all
                    // LED counts included, so an edit to the USB entry reaches the slave entry by
                    // itself. The copy is then moved into the list, which spares a second copy of
                    // its vectors; slave must not be read after that.
                    KeyPreset slave = own;
                    slave.key = slaveKey;
                    keys.push_back(std::move(slave));
                }
        // The local list is moved, or built in place, into the static, so the 35 entries are not
        // copied again here. From this point on the list is const, and anything that adds or
        // changes an entry has to happen above.
        return keys;
    }();
    // Every call returns the same object, so pointers to entries stay good until static objects
    // are destroyed at exit. A caller that wants to change a preset has to copy it first, as the
    // slave step does.
    return all;
}

} // namespace kxr::presets
// clang-format on
