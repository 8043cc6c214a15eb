/*
 * Checks the conversions between an editable profile document and the byte record a device holds,
 * GUI_TO_CNF and CNF_TO_GUI. Most tests set a few controls, build a record through a shared helper
 * that runs the table check first, and compare bytes at fixed offsets or named fields. Several
 * then load the record into a second document and read the controls back. The two property tests
 * at the end have no expected values: they compare whole setup regions made from random documents
 * and random device images.
 */
#include "core/buttons/buttons_conversion.h"

#include "tests/core/buttons/buttons_fixture.h"
#include "tests/fixtures/random_profile.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <sstream>

using namespace kxr;
using namespace kxr::test;

namespace {

// One row of the descriptor table: edit changes a new document, and expected lists just the bytes
// the case is about.
struct DerivedCase {
    const char *name;
    std::function<void(ProfileDocument &)> edit;
    std::map<std::size_t, int> expected; // record offset -> byte
};

// The document is not const because the table check rewrites it before the conversion: a chain
// without a type loses its port and count, for example, so a test that wants those in the record
// must set the type too.
ConfigRecord convert(ProfileDocument &doc)
{
    checkButtonsTable(doc);
    ConfigRecord record;
    GUI_TO_CNF(doc, record, axisNamesOnly());
    return record;
}

TEST(ButtonsConversion, DerivedDescriptorFields)
{
    // Byte 2 is built from bits and byte 827 repeats it. With the split and 40 buttons, 0x13 is
    // 0x10 for the split plus 0x01 and 0x02 for two reports; 100 buttons need four reports, which
    // gives 0x1F. Byte 870 counts the assigned buttons.
    const std::vector<DerivedCase> cases {
        { "four assigned buttons", [](ProfileDocument &d) { bindFirstRows(d, 4); },
            { { 2, 0x01 }, { 827, 0x01 }, { 870, 4 }, { 871, 0 }, { 339, 0 } } },
        { "40 assigned, not split", [](ProfileDocument &d) { bindFirstRows(d, 40); }, { { 2, 0x01 }, { 870, 40 } } },
        { "split, 40 assigned",
            [](ProfileDocument &d) {
                d.setChecked(checkControl("dev_split"), true);
                bindFirstRows(d, 40);
            },
            { { 2, 0x13 }, { 827, 0x13 }, { 870, 40 } } },
        { "split, 100 assigned",
            [](ProfileDocument &d) {
                d.setChecked(checkControl("dev_split"), true);
                bindFirstRows(d, 100);
            },
            { { 2, 0x1F }, { 870, 100 } } },
        { "OUT Slave clears the usage bits",
            [](ProfileDocument &d) {
                // This mode adds 0x20 and drops the four report bits, so 0x1F turns into 0x30 with
                // the split bit kept. The count at 870 stays 100.
                d.select(selectControl("dev_mode"), 1);
                d.setChecked(checkControl("dev_split"), true);
                bindFirstRows(d, 100);
                // Axis n has its byte at 857 + n, so axis 1 writes 858 here, and further down axis
                // 2 writes 859 and axis 10 writes 867.
                setAxisCell(d, 1, "Name", "X");
            },
            { { 2, 0x30 }, { 827, 0x30 }, { 857, 0x04 }, { 858, 48 }, { 870, 100 } } },
        { "axis 2 named Y", [](ProfileDocument &d) { setAxisCell(d, 2, "Name", "Y"); },
            { { 2, 0x01 }, { 858, 0 }, { 859, 49 }, { 870, 0 } } },
        { "axis 10 named Slider", [](ProfileDocument &d) { setAxisCell(d, 10, "Name", "Slider"); },
            { { 2, 0x02 }, { 867, 54 }, { 866, 0 } } },
        { "two POV axes and pov_1 4B4W",
            [](ProfileDocument &d) {
                // The two POV names leave the axis bytes 860 and 861 at 0 and add 32 to the POV
                // value: with entry 1 of pov_1 that makes 33.
                setAxisCell(d, 3, "Name", "POV-X");
                setAxisCell(d, 4, "Name", "POV-Y");
                d.select(selectControl("pov_1"), 1);
            },
            { { 339, 33 }, { 871, 33 }, { 2, 0x01 }, { 860, 0 }, { 861, 0 } } },
        { "POV rows are not counted as buttons",
            [](ProfileDocument &d) {
                // Entry 3 of pov_1 takes the first eight rows, so ten bound rows leave 10 - 8 = 2
                // buttons.
                d.select(selectControl("pov_1"), 3);
                bindFirstRows(d, 10);
            },
            { { 870, 2 }, { 339, 3 } } },
        { "boot delay and side",
            [](ProfileDocument &d) {
                // The delay fills the two top bits of byte 2: 3 << 6 = 0xC0. Nothing is bound, so
                // the low bits stay 0.
                d.select(selectControl("dev_delay"), 3);
                d.select(selectControl("dev_side"), 2);
                d.setChecked(checkControl("dev_notwist"), true);
            },
            { { 2, 0xC0 }, { 827, 0xC0 }, { 857, 0x0A } } },
    };
    for (const DerivedCase &c : cases) {
        SCOPED_TRACE(c.name);
        ProfileDocument doc;
        c.edit(doc);
        const ConfigRecord record = convert(doc);
        for (const auto &[offset, value] : c.expected)
            EXPECT_EQ(record.bytes()[offset], value) << "byte " << offset;
    }
}

// A split descriptor takes one more report from the 33rd, 65th and 97th assigned button on.
TEST(ButtonsConversion, SplitReportsBeginAfterEachThirtyTwoButtons)
{
    // The pairs sit on both sides of each limit. 65 split buttons give 0x10 for the split and 0x01
    // + 0x02 + 0x04 for three reports, together 0x17. Without the split the byte stays 0x01 even
    // at 128 buttons.
    struct Case {
        int assigned;
        bool split;
        int composition; // byte 2, and its copy at 827
    };
    const Case cases[] = {
        { 32, true, 0x11 },
        { 33, true, 0x13 },
        { 64, true, 0x13 },
        { 65, true, 0x17 },
        { 96, true, 0x17 },
        { 97, true, 0x1F },
        { 128, true, 0x1F },
        { 33, false, 0x01 },
        { 128, false, 0x01 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.assigned) + (c.split ? " split" : " not split"));
        ProfileDocument doc;
        doc.setChecked(checkControl("dev_split"), c.split);
        bindFirstRows(doc, c.assigned);
        const ConfigRecord record = convert(doc);
        EXPECT_EQ(record.bytes()[2], c.composition);
        EXPECT_EQ(record.bytes()[827], c.composition);
        EXPECT_EQ(record.bytes()[870], c.assigned);
    }
}

TEST(ButtonsConversion, IdentityTextsFallBackWhenNotHexadecimal)
{
    struct Case {
        const char *vid;
        const char *pid;
        std::uint16_t storedVid;
        std::uint16_t storedPid;
    };
    // A text counts only if all of it is hexadecimal, in either letter case; a 0x prefix, a
    // trailing space or an empty text is enough to reject it. The vendor then falls back to 0x3344
    // and the product to 0. The 1234 case is needed because 3344 equals the fallback.
    for (const Case &c : { Case { "3344", "0A1b", 0x3344, 0x0A1B }, Case { "XYZ", "G1", 0x3344, 0 },
             Case { "", "", 0x3344, 0 }, Case { "0x12", "12 ", 0x3344, 0 }, Case { "1234", "FFFF", 0x1234, 0xFFFF } }) {
        SCOPED_TRACE(c.vid);
        ProfileDocument doc;
        doc.setText(textControl("dev_vid"), c.vid);
        doc.setText(textControl("dev_pid"), c.pid);
        const ConfigRecord record = convert(doc);
        EXPECT_EQ(record.get(setup::kVendorId), c.storedVid);
        EXPECT_EQ(record.get(setup::kProductId), c.storedPid);
    }

    // Loading writes upper-case texts padded to four digits, so 0x000A reads 000A.
    ConfigRecord record;
    record.set(setup::kVendorId, 0xBEEF);
    record.set(setup::kProductId, 0x000A);
    ProfileDocument doc;
    CNF_TO_GUI(record, doc, axisNamesOnly());
    EXPECT_EQ(doc.text(textControl("dev_vid")), "BEEF");
    EXPECT_EQ(doc.text(textControl("dev_pid")), "000A");
}

TEST(ButtonsConversion, ChainDataLineIsOneHot)
{
    for (int line : { 0, 1, 3, 7 }) {
        SCOPED_TRACE(line);
        ProfileDocument doc;
        // The chain needs a type, or the table check in convert would zero the port and count set
        // next.
        doc.select(selectControl("sr_01_typ"), 1);
        doc.setDigit(digitControl("sr_01_dat"), line);
        doc.setDigit(digitControl("sr_01_kol"), 2);
        // The box is cleared so that byte 480 holds the bare count; a ticked one would put it
        // above 15.
        doc.setChecked(checkControl("sr_01_chk"), false);
        const ConfigRecord record = convert(doc);
        EXPECT_EQ(record.bytes()[478], line ? 1 << line : 0);
        EXPECT_EQ(record.bytes()[480], 2);

        ProfileDocument back;
        CNF_TO_GUI(record, back, axisNamesOnly());
        EXPECT_EQ(back.digit(digitControl("sr_01_dat")), line);
        EXPECT_FALSE(back.checked(checkControl("sr_01_chk")));
    }
    // the highest line wins when a device holds more than one bit; bit 0 alone reads as none
    for (auto [bits, line] : { std::pair { 0x0A, 3 }, std::pair { 0x01, 0 }, std::pair { 0x81, 7 } }) {
        ConfigRecord record;
        record.set(setup::kChain.at(2, setup::chain::kDataLine), static_cast<std::uint16_t>(bits));
        record.set(setup::kChain.at(2, setup::chain::kType), 1);
        ProfileDocument doc;
        buttonsFromRecord(record, doc);
        EXPECT_EQ(doc.digit(digitControl("sr_02_dat")), line) << bits;
    }
}

TEST(ButtonsConversion, TableRowsBothWays)
{
    ProfileDocument doc;
    // The behaviour packs mode, shift and delay: mode 9 for Long click, shift code 4 for S3 in the
    // next bits, and 128 for the delay, 201 in all.
    bindRow(doc, 1, 7, "Long click", "S3", true);
    bindRow(doc, 2, 128, "Normal", "OFF", false);
    bindRow(doc, 3, 9, "No such mode", "S9", false);
    const ConfigRecord record = convert(doc);
    EXPECT_EQ(record.get(setup::kButtonPhysical[1]), 7);
    EXPECT_EQ(record.get(setup::kButtonBehaviour[1]), 9 + 4 * 16 + 128);
    EXPECT_EQ(record.get(setup::kButtonPhysical[2]), 128);
    EXPECT_EQ(record.get(setup::kButtonBehaviour[2]), 0);
    // texts outside the lists store 0, as does an unassigned row
    EXPECT_EQ(record.get(setup::kButtonBehaviour[3]), 0);
    EXPECT_EQ(record.get(setup::kButtonPhysical[4]), 0);

    ConfigRecord device;
    device.set(setup::kButtonPhysical[1], 5);
    // 0x80 is the delay, 0x60 is shift code 6 for S5, and 7 is the mode Encoder(Buffer).
    device.set(setup::kButtonBehaviour[1], 0x80 | 0x60 | 7);
    device.set(setup::kButtonPhysical[2], 6);
    // The empty shift text ends up as --- in the table, while the empty mode stays empty.
    device.set(setup::kButtonBehaviour[2], 0x70 | 12); // reserved codes: empty texts
    device.set(setup::kButtonBehaviour[3], 3); // unassigned: the check blanks the row
    ProfileDocument back;
    CNF_TO_GUI(device, back, axisNamesOnly());
    auto row = [&](std::size_t r) {
        std::string s;
        for (std::size_t c = 1; c < 5; ++c)
            s += back.cell(TableId::Buttons, r, c) + "|";
        return s;
    };
    EXPECT_EQ(row(1), "005|Encoder(Buffer)|S5|True|");
    EXPECT_EQ(row(2), "006||---|False|");
    EXPECT_EQ(row(3), "---|---|---|---|");
}

TEST(ButtonsConversion, ColoursNamesAndModeIndication)
{
    ProfileDocument doc;
    // A colour keeps two bits for each part, red lowest, then green and blue, with the LED type in
    // the top two bits. Here 64 is level 1 and 255 level 3, so byte 7 is 4 + 48 + 128 = 180.
    doc.setColour(colorControl("cnt_led_rgb_1"), Rgb { 200, 64, 255 });
    doc.select(selectControl("cnt_led_typ_1"), 2);
    doc.setText(textControl("dev_name"), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
    // Shift 2 needs a button number: the table check resets the colour and tag of a shift without
    // one, and those of rgb_mode_0 when no shift has one.
    doc.setDigit(digitControl("btn_mode_2"), 17);
    doc.select(selectControl("typ_mode_2"), 3);
    doc.setColour(colorControl("rgb_mode_2"), Rgb { 0, 255, 128 });
    doc.setTag(colorControl("rgb_mode_2"), 42);
    doc.setDigit(digitControl("sf_trim_btn"), 11);
    doc.setTag(colorControl("rgb_mode_0"), 7);
    doc.setColour(colorControl("rgb_mode_0"), Rgb { 255, 255, 255 });
    const ConfigRecord record = convert(doc);
    // red 200 keeps only its low bits: level 0
    EXPECT_EQ(record.bytes()[7], 0 | 1 << 2 | 3 << 4 | 2 << 6);
    EXPECT_EQ(record.deviceName(), U"ABCDEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_EQ(record.bytes()[341], 17);
    // Type 3 gives 192, green 255 gives 12 and blue 128, level 2, gives 32: 236 in all. The parts
    // 0, 128 and 255 each have a level of their own, so this colour comes back unchanged.
    EXPECT_EQ(record.bytes()[357], 3 << 6 | 3 << 2 | 2 << 4);
    EXPECT_EQ(record.bytes()[373], 42);
    EXPECT_EQ(record.bytes()[347], 11);
    EXPECT_EQ(record.bytes()[388], 7);
    EXPECT_EQ(record.bytes()[389], 0x3F);

    ProfileDocument back;
    CNF_TO_GUI(record, back, axisNamesOnly());
    EXPECT_TRUE(back.checked(checkControl("sft_act")));
    EXPECT_EQ(back.text(textControl("dev_name")), "ABCDEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_EQ(back.tag(colorControl("rgb_mode_2")), 42);
    EXPECT_EQ(back.colour(colorControl("rgb_mode_2")), (Rgb { 0, 255, 128 }));
}

TEST(ButtonsConversion, NameCharactersKeepTheirLowEightBits)
{
    ProfileDocument doc;
    // The literal is split because a hex escape takes in every hex digit after it, and the e would
    // be swallowed. The name starts at byte 832 with one byte per character, so the third, U+00FC,
    // lands on 834.
    doc.setText(textControl("dev_name"),
        "Gr\xC3\xBC\xC3\x9F"
        "e \xC4\x80x"); // "Grüße Āx"
    const ConfigRecord record = convert(doc);
    EXPECT_EQ(record.bytes()[834], 0xFC);
    EXPECT_EQ(record.bytes()[835], 0xDF);
    EXPECT_EQ(record.bytes()[838], 0x00); // U+0100 keeps 0 and ends the name on reading
    ProfileDocument back;
    CNF_TO_GUI(record, back, axisNamesOnly());
    EXPECT_EQ(back.text(textControl("dev_name")),
        "Gr\xC3\xBC\xC3\x9F"
        "e ");
}

TEST(ButtonsConversion, SleepPowerAndShiftFlag)
{
    ProfileDocument doc;
    // Time and flags share one field: 14400 stays below the top bit and dev_vcc_control adds
    // 0x8000, which makes 47168.
    doc.setDigit(digitControl("sleep_time"), 14400);
    doc.setChecked(checkControl("dev_vcc_control"), true);
    doc.setChecked(checkControl("dev_usb_suspend"), false);
    const ConfigRecord record = convert(doc);
    EXPECT_EQ(record.get(setup::kSleepPower), 14400 + 0x8000);

    ProfileDocument back;
    // Ticked beforehand, so a load that left the box alone would fail the test.
    back.setChecked(checkControl("sft_act"), true);
    CNF_TO_GUI(record, back, axisNamesOnly());
    EXPECT_EQ(back.digit(digitControl("sleep_time")), 14400);
    EXPECT_TRUE(back.checked(checkControl("dev_vcc_control")));
    EXPECT_FALSE(back.checked(checkControl("dev_usb_suspend")));
    // no shift button has a number: the flag is cleared on every load
    EXPECT_FALSE(back.checked(checkControl("sft_act")));
}

// Slots 1-5 are the shift buttons; 6 on (zoom, trim, the simple indications) are not, so a
// number there alone leaves the indicators dark.
TEST(ButtonsConversion, ShiftIndicatorsLightFromTheFirstFiveModeSlotsOnly)
{
    struct Case {
        std::size_t slot;
        bool shiftButton;
    };
    for (const Case &c : { Case { 1, true }, Case { 5, true }, Case { 6, false }, Case { 9, false } }) {
        SCOPED_TRACE("mode slot " + std::to_string(c.slot));
        ConfigRecord record;
        record.set(setup::kModeButton[c.slot], 12);
        ProfileDocument doc;
        CNF_TO_GUI(record, doc, axisNamesOnly());
        EXPECT_EQ(doc.checked(checkControl("sft_act")), c.shiftButton);
        // shift 5 held: S5 lit, S0 and S4 dark; nothing held: S0 lit
        EXPECT_EQ(shiftIndicatorLit(doc, 5, 0x10), c.shiftButton);
        // Bit s - 1 of the mask stands for shift s, so 0x10 is shift 5 and 0x01 is shift 1. S0
        // stands for no shift held.
        EXPECT_FALSE(shiftIndicatorLit(doc, 4, 0x10));
        EXPECT_FALSE(shiftIndicatorLit(doc, 0, 0x10));
        EXPECT_EQ(shiftIndicatorLit(doc, 0, 0x00), c.shiftButton);
        EXPECT_EQ(shiftIndicatorLit(doc, 1, 0x01), c.shiftButton);
    }
}

// A chain's count byte above 15 is its check box: 15 is a count alone, 16 has the box.
TEST(ButtonsConversion, ChainCheckBoxFromACountAboveFifteen)
{
    for (const int count : { 15, 16 }) {
        ConfigRecord record;
        record.set(setup::kChain.at(1, setup::chain::kCount), static_cast<std::uint16_t>(count));
        ProfileDocument doc;
        CNF_TO_GUI(record, doc, axisNamesOnly());
        EXPECT_EQ(doc.checked(checkControl("sr_01_chk")), count > 15) << count;
    }
}

// Only the offered modes and shifts are stored; a text past them (an empty cell matches the
// reserved codes' empty names) stores code 0.
TEST(ButtonsConversion, ModesAndShiftsPastTheOfferedOnesStoreZero)
{
    ProfileDocument doc;
    bindRow(doc, 1, 1, std::string(vocab::kButtonModes.offered().back()),
        std::string(vocab::kButtonShifts.offered().back()));
    bindRow(doc, 2, 2, "", "");
    const ConfigRecord record = convert(doc);
    const unsigned last = record.get(setup::kButtonBehaviour[1]);
    // Codes are positions in the offered list counted from 0, so the last text stores size - 1.
    EXPECT_EQ(setup::behaviour::kMode.get(last), vocab::kButtonModes.offered().size() - 1);
    EXPECT_EQ(setup::behaviour::kShift.get(last), vocab::kButtonShifts.offered().size() - 1);
    EXPECT_EQ(record.get(setup::kButtonBehaviour[2]), 0);
}

TEST(ButtonsConversion, ZeroFillsTheSetupRegionFirst)
{
    ConfigRecord record;
    std::fill(record.bytes().begin(), record.bytes().end(), std::uint8_t { 0xAA });
    ProfileDocument doc;
    // The empty AxesConversion writes no axes, so byte 490 shows the zero fill itself. The
    // calibration lies outside the setup region and must keep its 0xAA.
    GUI_TO_CNF(doc, record, AxesConversion {});
    EXPECT_EQ(record.bytes()[490], 0); // nothing writes the axes here
    EXPECT_EQ(record.bytes()[0], 0); // the CRCs are sealed by the writer, not here
    EXPECT_EQ(record.bytes()[record::kCalibrationBegin], 0xAA);
}

// ---- property: random valid documents survive record -> document -> record byte for byte

std::string firstDifference(const ConfigRecord &a, const ConfigRecord &b)
{
    // Lists the differing setup bytes for a failure message, not just the first one, and stops
    // once the text is longer than 300 characters. Equal setup regions give an empty text.
    std::ostringstream out;
    for (std::size_t i = 0; i < device::kSetupSize; ++i) {
        if (a.bytes()[i] != b.bytes()[i]) {
            // Without int() a std::uint8_t would be streamed as a character.
            out << "byte " << i << ": " << int(a.bytes()[i]) << " then " << int(b.bytes()[i]) << "; ";
            if (out.tellp() > 300)
                break;
        }
    }
    return out.str();
}

TEST(ButtonsConversionProperty, RecordsBuiltFromDocumentsSurviveTheRoundTrip)
{
    // The seed is fixed, but one generator feeds all runs, so a failing run depends on the draws
    // of the runs before it.
    std::mt19937 rng(20240611);
    const AxesConversion axes = axisNamesOnly();
    for (int run = 0; run < 300; ++run) {
        ProfileDocument doc = randomDocument(rng);
        // Called by hand for this document only; CNF_TO_GUI applies the check to the table it
        // loads.
        checkButtonsTable(doc);
        ConfigRecord first;
        GUI_TO_CNF(doc, first, axes);

        ProfileDocument back;
        CNF_TO_GUI(first, back, axes);
        ConfigRecord second;
        GUI_TO_CNF(back, second, axes);
        ASSERT_TRUE(std::equal(first.setup().begin(), first.setup().end(), second.setup().begin()))
            << "run " << run << ": " << firstDifference(first, second);
    }
}

TEST(ButtonsConversionProperty, AnyDeviceImageSettlesAfterOneRoundTrip)
{
    // what a device holds need not come from this tool; once through the editors it must be stable
    std::mt19937 rng(77);
    const AxesConversion axes = axisNamesOnly();
    for (int run = 0; run < 100; ++run) {
        ConfigRecord device;
        // The distribution draws int and casts, because the standard does not allow
        // std::uniform_int_distribution on an 8-bit type.
        for (std::uint8_t &b : device.bytes())
            b = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 255)(rng));
        ProfileDocument doc;
        CNF_TO_GUI(device, doc, axes);
        ConfigRecord once;
        GUI_TO_CNF(doc, once, axes);
        ProfileDocument again;
        CNF_TO_GUI(once, again, axes);
        ConfigRecord twice;
        GUI_TO_CNF(again, twice, axes);
        ASSERT_TRUE(std::equal(once.setup().begin(), once.setup().end(), twice.setup().begin()))
            << "run " << run << ": " << firstDifference(once, twice);
    }
}

} // namespace
