/*
 * Builds a complete device image for a sample joystick without any hardware. The axes, button
 * matrix and identity texts are first entered in a profile document, the axes through the axis
 * editor so that its rules apply. GUI_TO_CNF then turns the document into a record, whose blocks
 * are laid into the image together with the option bytes before it is sealed.
 */
#include "sim/demo_profile.h"

#include <algorithm>

#include "core/axes/axis_editor.h"
#include "core/buttons/buttons_table.h"
#include "core/profile/profile_conversion.h"
#include "core/profile/profile_document.h"
#include "core/profile/vocabulary.h"

namespace kxr::sim {

namespace {

struct DemoAxis {
    const char *name;
    const char *source;
    long port;
    int calibration; // item of the calibration types
    long beg, low, high, end;
};

// Looks items up by their text, so the axis table does not depend on the order of the lists.
int itemOf(const Vocabulary &list, std::string_view text)
{
    return static_cast<int>(list.indexOf(text));
}

} // namespace

Image demoProfileImage()
{
    ProfileDocument doc;
    const DemoAxis axes[] = {
        { "X", "KXR_Sens", 1, 1, 5000, 29500, 30500, 55000 },
        { "Y", "KXR_Sens", 2, 1, 5000, 29500, 30500, 55000 },
        { "Z", "Analog", 8, 1, 1000, 7800, 8200, 15000 },
        { "Slider", "Analog", 7, 0, 500, 0, 0, 15500 },
    };
    std::size_t row = 1;
    for (const auto &a : axes) {
        AxisEditor editor;
        editor.open(doc, row);
        auto &v = editor.values();
        v.name = itemOf(vocab::kAxisNames, a.name);
        v.source = itemOf(vocab::kSources, a.source);
        // Needs the source set first; the port follows, so the table's value is the one that
        // stays.
        editor.applySourceRules();
        v.port = a.port;
        v.calibration = a.calibration;
        // Called between choosing the calibration type and writing the four points, so the points
        // from the table have the last word.
        editor.applyCalibrationLayout();
        v.calBeg = a.beg;
        v.calLow = a.low;
        v.calHgh = a.high;
        v.calEnd = a.end;
        editor.store(doc);
        ++row;
    }

    // a 4 x 4 matrix on the grip, buttons 1..16 in order
    for (int i = 1; i <= 4; ++i) {
        doc.select(selectControl(numberedName("hw_br_", i)), i);
        // Rows take 1 to 4 and columns 5 to 8; column 3, for example, selects 7.
        doc.select(selectControl(numberedName("hw_bc_", i)), 4 + i);
    }
    for (std::size_t b = 1; b <= 16; ++b) {
        doc.setCell(TableId::Buttons, b, buttons::kPhysical, std::to_string(b));
        doc.setCell(TableId::Buttons, b, buttons::kMode, "Normal");
        doc.setCell(TableId::Buttons, b, buttons::kShift, "OFF");
        doc.setCell(TableId::Buttons, b, buttons::kDelay, std::string(kFalse));
    }
    doc.setText(textControl("dev_name"), "KXR Virtual Joystick");
    doc.setText(textControl("dev_vid"), "3344");
    doc.setText(textControl("dev_pid"), "0101");

    ConfigRecord record;
    GUI_TO_CNF(doc, record);
    Image image;
    // Bytes that no later step writes stay 0xFF.
    image.fill(0xFF);
    std::copy(record.setup().begin(), record.setup().end(), image.begin());
    // Kept in a local so that both iterators below come from the same object.
    const auto calibration = record.calibrationBlock();
    std::copy(calibration.begin(), calibration.end(), image.begin() + device::kCalibrationBegin);
    // option bytes: panel 0, flags 0, grip 0, -, base 0, -, PCB 9 ("KXR.CNT.V08")
    constexpr std::array<std::uint8_t, kOptionBytesCount> options { 0, 0, 0, 0xFF, 0, 0xFF, 9 };
    std::ranges::copy(options, image.begin() + kOptionBytesAt);
    // Comes after every copy, so that it works on the final bytes.
    sealImage(image);
    return image;
}

} // namespace kxr::sim
