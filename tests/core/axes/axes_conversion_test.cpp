/*
 * Checks the conversion between the axes pages of a profile document and the bytes of a
 * configuration record, in both directions. Most tests fill a few cells or controls, convert them
 * into a blank record, compare single bytes or fields, and convert back. Fixed tables cover port
 * codes, packed bits, truncation and the cells whose meaning depends on the source. Random valid
 * records then make the full round trip, and a last test marks which bytes the conversion may
 * touch. Axes, curve sets and axis buttons are counted from 1.
 */
#include "core/axes/axes_conversion.h"

#include "core/axes/axes_table.h"
#include "tests/core/axes/axes_fixture.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace kxr;
using kxr::test::axisCell;
using kxr::test::setAxisCells;

namespace {

// Gives the place in the record of one byte of an axis, counted from 0 within that axis, by asking
// the axis table for a field at that offset.
std::size_t axisByte(std::size_t axis, std::size_t byte)
{
    return setup::kAxis.at(axis, Field { byte }).offset;
}

// Starts from a blank record, so any non-zero byte was put there by the conversion. The document
// is not const because the conversion also resets its live columns.
ConfigRecord written(ProfileDocument &doc)
{
    ConfigRecord rec;
    axesDocumentToRecord(doc, rec);
    return rec;
}

// Reads into a new document, so a cell does not keep text from an earlier one.
ProfileDocument read(const ConfigRecord &rec)
{
    ProfileDocument doc;
    axesRecordToDocument(rec, doc);
    return doc;
}

} // namespace

// Converts a shown port to its code, then that code back. The two ports differ where the source
// has no such port: Analog 9 is stored as 0 and reads back as 0.
TEST(AxesPortCodes, EachSourceMapsItsShownPortsToTheirCodesAndBack)
{
    struct Case {
        const char *source;
        long long port;
        std::uint8_t code;
        int shownBack; // the port the code reads back as
    };
    // Analog uses a list of codes with no order to it, the two KXR_Sens sources use one bit for
    // each port (4 is 16, 6 is 1), and for the other sources here the number is its own code.
    const Case cases[] = {
        { "Analog", 1, 8, 1 },
        { "Analog", 2, 7, 2 },
        { "Analog", 3, 6, 3 },
        { "Analog", 4, 5, 4 },
        { "Analog", 5, 2, 5 },
        { "Analog", 6, 1, 6 },
        { "Analog", 7, 12, 7 },
        { "Analog", 8, 14, 8 },
        { "Analog", 9, 0, 0 },
        { "Analog", 0, 0, 0 },
        { "KXR_Sens", 1, 128, 1 },
        { "KXR_Sens", 4, 16, 4 },
        { "KXR_Sens", 6, 1, 6 },
        { "KXR_Sens", 7, 0, 0 },
        { "KXR_Sens2", 4, 16, 4 },
        { "KXR_Sens2", 2, 64, 2 },
        { "TLE5011", 3, 3, 3 },
        { "KXR_Stick", 8, 8, 8 },
        { "Virtual", 0, 0, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.source) + " port " + std::to_string(c.port));
        EXPECT_EQ(portCode(c.source, c.port), c.code);
        EXPECT_EQ(shownPort(c.source, c.code), c.shownBack);
    }
    // codes no port has
    EXPECT_EQ(shownPort("Analog", 3), 0);
    // The KXR_Sens codes step from 16 to 2, so 8 belongs to no port although it is a single bit.
    EXPECT_EQ(shownPort("KXR_Sens", 8), 0);
}

// The same port 4 under two sensor sources gives the same code, which shows that the code is
// chosen by the source's text in the cell.
TEST(AxesConversion, PortsGoThroughTheRecordAsCodes)
{
    ProfileDocument doc;
    setAxisCells(doc, 1, { { "Name", "X" }, { "Source", "Analog" }, { "Port", "8" } });
    setAxisCells(doc, 2, { { "Name", "Y" }, { "Source", "KXR_Sens" }, { "Port", "4" } });
    setAxisCells(doc, 3, { { "Name", "Z" }, { "Source", "KXR_Sens2" }, { "Port", "4" } });
    ConfigRecord rec = written(doc);
    EXPECT_EQ(rec.bytes()[axisByte(1, 2)], 14);
    EXPECT_EQ(rec.bytes()[axisByte(2, 2)], 16);
    EXPECT_EQ(rec.bytes()[axisByte(3, 2)], 16);
    // "KXR_Sens2" is not in the source list: stored as item 0
    EXPECT_EQ(rec.bytes()[axisByte(3, 1)], 0);

    // The first axis comes back with the port it was given, because its source was stored beside
    // the code and decides how 14 is read.
    EXPECT_EQ(axisCell(read(rec), 1, "Port"), "8");
    // Writes a code straight into the record, since no cell text could produce it; it is shown as
    // port 0.
    rec.bytes()[axisByte(1, 2)] = 3; // no Analog port has code 3
    EXPECT_EQ(axisCell(read(rec), 1, "Port"), "0");
}

// One cell against the bits it owns, in both directions: the document with only that cell set
// writes exactly that byte value, and a record with only that byte reads back the cell.
TEST(AxesConversion, EachCellOwnsItsBits)
{
    // The value is the whole byte expected, so it also fixes the position of a field inside a
    // shared byte.
    struct Case {
        const char *caption;
        const char *text;
        std::size_t byte;
        std::uint8_t value;
    };
    // In a shared byte an item number is shifted to its place: 270° is item 3 from bit 3, so 3 x 8
    // = 0x18, and S5 is item 6 from bit 5, so 6 x 32 = 0xC0. The two dead zones of a byte take
    // four bits each: 15% in the upper half is 0xF0.
    const Case cases[] = {
        { "Name", "rX", 0, 4 },
        { "Name", "[service]", 0, 11 },
        { "Source", "KXR_Stick", 1, 6 },
        { "Sub.Port", "5", 3, 5 },
        { "Relative", "Relative (slow)", 3, 0x30 },
        { "Smooth", "x8", 4, 7 },
        { "Offset", "270°", 4, 0x18 },
        { "Inversion", "True", 4, 0x20 },
        { "Calibration", "Both detents", 4, 0xC0 },
        { "Curve type", "Linearity set", 5, 4 },
        { "Zoom", "True", 5, 0x08 },
        { "Trim", "True", 5, 0x10 },
        { "Shift", "S5", 5, 0xC0 },
        { "Vrt.Inc.", "7", 6, 7 },
        { "Vrt.Mid.", "128", 7, 128 },
        { "Vrt.Dec.", "9", 8, 9 },
        { "DZ BEG", "3%", 9, 0x03 },
        { "DZ LOW", "15%", 9, 0xF0 },
        { "DZ END", "2%", 10, 0x02 },
        { "DZ HGH", "1%", 10, 0x10 },
        { "DZ DYN", "150", 11, 150 },
        { "Log.BEG", "5", 12, 5 },
        { "Log.LOW", "50", 13, 50 },
        { "Log.HGH", "70", 14, 70 },
        { "Log.END", "100", 15, 100 },
        { "Mix.Axis", "5", 16, 5 },
        { "Mix.Mode", "Subtraction", 16, 0x30 },
        { "Mix.Prop", "77", 17, 77 },
        { "AB1", "True", 18, 0x01 },
        { "AB3", "True", 18, 0x04 },
        { "AB8", "True", 18, 0x80 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " = " + c.text);
        ProfileDocument doc;
        setAxisCells(doc, 4, { { c.caption, c.text } });
        const ConfigRecord rec = written(doc);
        // Goes over all 19 bytes of the axis and not just the one named, so a field that spills
        // into a neighbour fails.
        for (std::size_t b = 0; b < 19; ++b)
            EXPECT_EQ(rec.bytes()[axisByte(4, b)], b == c.byte ? c.value : 0) << "byte " << b;

        // The way back starts from that single byte, with the rest of the record zero, and does
        // not use the record written above.
        ConfigRecord only;
        only.bytes()[axisByte(4, c.byte)] = c.value;
        EXPECT_EQ(axisCell(read(only), 4, c.caption), c.text);
    }
}

TEST(AxesConversion, NumbersFromCellsAreDecimalZeroWhenNotANumberAndTruncatedToTheField)
{
    struct Case {
        const char *caption;
        const char *text;
        std::size_t byte;
        std::uint8_t value;
    };
    // Truncation keeps the low byte: 300 - 256 = 44, and -1 becomes 255. Spaces around a number
    // are allowed, while a fraction or a 0x prefix makes the whole text count as 0.
    const Case cases[] = {
        { "Log.BEG", "300", 12, 44 }, { "Log.BEG", "abc", 12, 0 }, { "Log.BEG", "---", 12, 0 },
        { "Log.BEG", "12.5", 12, 0 }, { "Log.BEG", " 42 ", 12, 42 }, { "Mix.Prop", "-1", 17, 255 },
        { "Vrt.Inc.", "0x10", 6, 0 }, { "DZ LOW", "16%", 9, 0 }, // not in the list: item 0
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " = " + c.text);
        ProfileDocument doc;
        setAxisCells(doc, 1, { { c.caption, c.text } });
        EXPECT_EQ(written(doc).bytes()[axisByte(1, c.byte)], c.value);
    }
    ProfileDocument doc;
    // Calibration slots are 16 bits wide, so 70000 wraps to 4464 and 65535 is the largest value
    // kept as it is.
    setAxisCells(doc, 2, { { "Source", "Analog" }, { "Cal.BEG", "70000" }, { "Cal.END", "65535" } });
    const ConfigRecord rec = written(doc);
    EXPECT_EQ(rec.calibration(2, calibration::Slot::Begin), 70000 - 65536);
    EXPECT_EQ(rec.calibration(2, calibration::Slot::End), 65535);
}

// The sub-port is added to the relative mode without being cut to four bits. 17 plus mode 1 x 16
// is 33, or 0x21, which reads back as sub-port 1 and mode 2.
TEST(AxesConversion, ASubPortAboveFifteenSpillsIntoTheRelativeBits)
{
    ProfileDocument doc;
    setAxisCells(doc, 1, { { "Name", "X" }, { "Sub.Port", "17" }, { "Relative", "Relative (fast)" } });
    const ConfigRecord rec = written(doc);
    // 17 is the sub-port and 16 the item "Relative (fast)" in its place.
    EXPECT_EQ(rec.bytes()[axisByte(1, 3)], 17 + 16);
    const ProfileDocument back = read(rec);
    EXPECT_EQ(axisCell(back, 1, "Sub.Port"), "1");
    EXPECT_EQ(axisCell(back, 1, "Relative"), "Relative (normal)");
}

TEST(AxesConversion, AVirtualAxisKeepsStepMixBeginAndResetInCalibrationSlots)
{
    using calibration::Slot;
    ProfileDocument doc;
    // Step and Cal.BEG compete for the same slot, as do the other virtual cells with theirs. For a
    // Virtual source the virtual cells win, so 1234 is not stored.
    setAxisCells(doc, 6,
        { { "Name", "Slider" }, { "Source", "Virtual" }, { "Vrt.Step", "500" }, { "Mix.Begin", "100" },
            { "Vrt.Reset", "30000" }, { "Cal.BEG", "1234" }, { "Cal.END", "4321" }, { "Log.END", "100" } });
    // a sensor axis does not store them
    setAxisCells(doc, 7, { { "Name", "Dial" }, { "Source", "Analog" }, { "Vrt.Step", "500" }, { "Cal.BEG", "7" } });
    const ConfigRecord rec = written(doc);
    EXPECT_EQ(rec.calibration(6, Slot::Begin), 500);
    EXPECT_EQ(rec.calibration(6, Slot::Low), 100);
    EXPECT_EQ(rec.calibration(6, Slot::High), 30000);
    // The fourth slot has no virtual cell and still takes Cal.END.
    EXPECT_EQ(rec.calibration(6, Slot::End), 4321);
    EXPECT_EQ(rec.calibration(7, Slot::Begin), 7);

    ProfileDocument back;
    // Text is put in before reading, so that a cell left alone can be told from one that is
    // cleared.
    setAxisCells(back, 7, { { "Vrt.Step", "keep" } });
    axesRecordToDocument(rec, back);
    EXPECT_EQ(axisCell(back, 6, "Vrt.Step"), "500");
    EXPECT_EQ(axisCell(back, 6, "Mix.Begin"), "100");
    EXPECT_EQ(axisCell(back, 6, "Vrt.Reset"), "30000");
    // For a Virtual axis the calibration cells read "0" even where the record holds something: End
    // contains 4321 and is still shown as "0".
    for (const char *caption :
        { "Cal.BEG", "Cal.LOW", "Cal.HGH", "Cal.END", "Log.BEG", "Log.LOW", "Log.HGH", "Log.END" })
        EXPECT_EQ(axisCell(back, 6, caption), "0") << caption;
    // other sources leave those three cells as the table held them
    EXPECT_EQ(axisCell(back, 7, "Vrt.Step"), "keep");
    // The sensor axis shows the slot under Cal.BEG, since there it is a true calibration value.
    EXPECT_EQ(axisCell(back, 7, "Cal.BEG"), "7");
}

// One axis button is left as a percentage and one is made raw, so both encodings stand in the same
// record.
TEST(AxesConversion, AxisButtonsStorePercentTimesTwoAndRawAsIs)
{
    ProfileDocument doc;
    doc.setDigit(digitControl("ab_axs_1"), 3);
    doc.setDigit(digitControl("ab_beg_1"), 37.5);
    doc.setDigit(digitControl("ab_end_1"), 100);
    doc.select(selectControl("ab_typ_2"), 1);
    // Has to run after the type is selected and before the numbers are entered: a percent control
    // ends at 100 and a raw one at 65535, so 40000 fits the raw range alone.
    applyAxisButtonTypes(doc);
    doc.setDigit(digitControl("ab_axs_2"), 8);
    doc.setDigit(digitControl("ab_beg_2"), 40000);
    doc.setDigit(digitControl("ab_end_2"), 65535);
    const ConfigRecord rec = written(doc);
    using namespace setup;
    // Bit k - 1 is the type of button k. Button 2 is raw, so the value is binary 10.
    EXPECT_EQ(rec.get(kAxisButtonTypes), 0b10);
    EXPECT_EQ(rec.get(kAxisButton.at(1, axis_button::kAxis)), 3);
    // Doubling keeps half percents in a whole number: 37.5 is stored as 75 and 100 as 200.
    EXPECT_EQ(rec.get(kAxisButton.at(1, axis_button::kBegin)), 75);
    EXPECT_EQ(rec.get(kAxisButton.at(1, axis_button::kEnd)), 200);
    EXPECT_EQ(rec.get(kAxisButton.at(2, axis_button::kAxis)), 8);
    EXPECT_EQ(rec.get(kAxisButton.at(2, axis_button::kBegin)), 40000);
    EXPECT_EQ(rec.get(kAxisButton.at(2, axis_button::kEnd)), 65535);

    const ProfileDocument back = read(rec);
    // Halved again on reading, while the raw value below is taken as it is; the type bits decide
    // which.
    EXPECT_EQ(back.digit(digitControl("ab_beg_1")), 37.5);
    EXPECT_EQ(back.digit(digitControl("ab_beg_2")), 40000);
    // Reading must also set the limits of each control by its type, or a raw value could not be
    // edited over its full range.
    EXPECT_EQ(back.state(digitControl("ab_beg_2").index).maximum, 65535);
    EXPECT_EQ(back.state(digitControl("ab_beg_1").index).maximum, 100);
}

TEST(AxesConversion, SpecialFunctionsAndCurveSets)
{
    using namespace setup;
    ProfileDocument doc;
    doc.setDigit(digitControl("sf_thr_bnom"), 17);
    doc.select(selectControl("sf_thr_bmod"), 2);
    doc.setDigit(digitControl("sf_thr_dz"), 9);
    doc.setDigit(digitControl("sf_thr_asrc"), 3);
    doc.setDigit(digitControl("sf_thr_adsc"), 4);
    doc.select(selectControl("sf_zon_prm_mod"), 1);
    doc.setDigit(digitControl("sf_zon_prm_sw_low"), 1000);
    doc.setDigit(digitControl("sf_zon_prm_sw_hgh"), 59000);
    // a detent set without a mode is not stored
    doc.select(selectControl("sf_zon_sec_mod"), 0);
    doc.setDigit(digitControl("sf_zon_sec_sw_low"), 500);
    doc.setDigit(digitControl("sf_zon_sec_sw_hgh"), 600);
    doc.setDigit(digitControl("osi_zm_del"), 7);
    doc.select(selectControl("crv_typ_b"), 1);
    doc.setDigit(digitControl("crv_eq_b_03"), 150);

    ConfigRecord rec;
    // Without this value the zero expected below would prove nothing, as a blank record holds zero
    // already.
    rec.set(kDetentSecondaryLow, 0xBEEF); // the conversion owns these bytes even when it stores nothing
    axesDocumentToRecord(doc, rec);
    EXPECT_EQ(rec.get(kThrottleButton), 17);
    // Mode and dead zone share a byte: 2 + 9 x 16 = 146.
    EXPECT_EQ(rec.get(kThrottleModeDeadZone), 2 + 9 * 16);
    EXPECT_EQ(rec.get(kThrottlePrimary), 3);
    EXPECT_EQ(rec.get(kThrottleSecondary), 4);
    EXPECT_EQ(rec.get(kDetentPrimaryMode), 1);
    EXPECT_EQ(rec.get(kDetentPrimaryLow), 1000);
    EXPECT_EQ(rec.get(kDetentPrimaryHigh), 59000);
    EXPECT_EQ(rec.get(kDetentSecondaryMode), 0);
    // 500 and 600 were entered but the mode is 0, so both limits are written as zero over the old
    // bytes.
    EXPECT_EQ(rec.get(kDetentSecondaryLow), 0);
    EXPECT_EQ(rec.get(kDetentSecondaryHigh), 0);
    EXPECT_EQ(rec.get(kZoomDivider), 7);
    // The curve sets are lettered in the controls and numbered in the record, so set b is number
    // 2.
    EXPECT_EQ(rec.get(kCurveSet.at(2, curve::kType)), 1);
    EXPECT_EQ(rec.get(kCurveSet.at(2, curve::kPoint[3])), 150);
    EXPECT_EQ(rec.get(kCurveSet.at(1, curve::kPoint[1])), 100); // an empty profile's points

    const ProfileDocument back = read(rec);
    EXPECT_EQ(back.selected(selectControl("sf_thr_bmod")), 2);
    EXPECT_EQ(back.digit(digitControl("sf_thr_dz")), 9);
    EXPECT_EQ(back.digit(digitControl("sf_zon_prm_sw_hgh")), 59000);
    EXPECT_EQ(back.selected(selectControl("crv_typ_b")), 1);
    EXPECT_EQ(back.digit(digitControl("crv_eq_b_03")), 150);
}

// -1 is an empty selector. It has to be taken as item 0 before it is packed, because -1 added to
// the dead zone's 16 would give 0x0F and damage both fields. The exact 0x10 shows that it is.
TEST(AxesConversion, ASelectorWithNothingChosenStoresItsFirstItem)
{
    ProfileDocument doc;
    doc.select(selectControl("sf_thr_bmod"), -1);
    doc.setDigit(digitControl("sf_thr_dz"), 1);
    EXPECT_EQ(written(doc).get(setup::kThrottleModeDeadZone), 0x10);
}

TEST(AxesConversion, ReadingFillsTheSimplifiedViewRowsAndGreysTheStatusBoxes)
{
    using namespace setup;
    ConfigRecord rec;
    // The low four bits are the begin and the high four the centre, so 0x53 shows as 3% and 5%.
    rec.set(kAxis.at(2, axis::kDeadZoneBegLow), 0x53); // begin 3%, centre 5%
    rec.set(kAxis.at(2, axis::kDeadZoneEndHgh), 0x27); // end 7%, second detent 2%
    // The bit for inversion in a byte it shares with smoothing, offset and calibration.
    rec.set(kAxis.at(2, axis::kSmoothOffsetInvCal), 0x20);
    // Shown in hundredths: 120 appears as 1.2.
    rec.set(kAxis.at(2, axis::kDeadZoneDynamic), 120);
    rec.set(kAxis.at(8, axis::kDeadZoneBegLow), 0x64); // the last axis with a row there
    // 0x11 would appear as 1% if it reached a row, a value no other axis here has, so the loop
    // below can look for it.
    rec.set(kAxis.at(9, axis::kDeadZoneBegLow), 0x11); // the first without

    ProfileDocument doc;
    const AxesReadReport report = axesRecordToDocument(rec, doc);
    EXPECT_EQ(doc.selectedText(selectControl("osi_lite_dzb_02")), "3%");
    EXPECT_EQ(doc.selectedText(selectControl("osi_lite_dzl_02")), "5%");
    EXPECT_EQ(doc.selectedText(selectControl("osi_lite_dze_02")), "7%");
    EXPECT_EQ(doc.selectedText(selectControl("osi_lite_inv_02")), "inversion");
    EXPECT_DOUBLE_EQ(doc.digit(digitControl("osi_lite_ddz_02")), 1.2);
    EXPECT_EQ(doc.selectedText(selectControl("osi_lite_inv_01")), "normal");
    EXPECT_EQ(doc.selectedText(selectControl("osi_lite_dzb_08")), "4%");
    EXPECT_EQ(doc.selectedText(selectControl("osi_lite_dzl_08")), "6%");
    for (int row = 1; row <= 8; ++row)
        EXPECT_NE(doc.selectedText(selectControl(numberedName("osi_lite_dzb_", row, 2))), "1%") << "axis 9 has no row";
    // The colours come back in the report and not in the document, so the caller has to apply
    // them.
    for (const Rgb &c : report.axisStatusColours)
        EXPECT_EQ(c, kAxisStatusIdle);
}

TEST(AxesConversion, BothWaysResetTheLiveColumns)
{
    ProfileDocument doc;
    setAxisCells(doc, 1, { { "Name", "X" }, { "Value", "30000" }, { "Raw Value", "1234" } });
    ConfigRecord rec;
    // Writing a record changes the document too: the live values belong to the device state before
    // it.
    axesDocumentToRecord(doc, rec);
    EXPECT_EQ(axisCell(doc, 1, "Value"), "---");
    EXPECT_EQ(axisCell(doc, 1, "Raw Value"), "---");
    // Filled again because the first conversion has already reset them; otherwise the second check
    // would pass whatever reading did.
    setAxisCells(doc, 1, { { "Value", "30000" }, { "Raw Value", "1234" } });
    axesRecordToDocument(rec, doc);
    EXPECT_EQ(axisCell(doc, 1, "Value"), "---");
    EXPECT_EQ(axisCell(doc, 1, "Raw Value"), "---");
}

namespace {

// A record the editors can show: every code within its list, every number within its control.
ConfigRecord randomValidRecord(std::mt19937 &rng)
{
    using namespace setup;
    using calibration::Slot;
    // Gives 0 to below - 1. The generator's sequence is fixed by the standard, while the library's
    // distributions may differ between implementations, so the remainder keeps the records the
    // same everywhere.
    auto pick = [&](unsigned below) { return static_cast<unsigned>(rng() % below); };
    // The codes that have a port, for the two source numbers that translate them. Any other code
    // is shown as port 0 and would be written back as 0, which breaks the round trip.
    const std::uint8_t analog[] = { 8, 7, 6, 5, 2, 1, 12, 14 };
    const std::uint8_t sensor[] = { 128, 64, 32, 16, 2, 1 };
    ConfigRecord rec;
    for (std::size_t n = 1; n <= 12; ++n) {
        const unsigned source = pick(7);
        rec.set(kAxis.at(n, axis::kName), static_cast<std::uint8_t>(pick(12)));
        rec.set(kAxis.at(n, axis::kSource), static_cast<std::uint8_t>(source));
        std::uint8_t port = static_cast<std::uint8_t>(pick(256));
        if (source == 2)
            port = analog[pick(8)];
        else if (source == 5)
            port = sensor[pick(6)];
        rec.set(kAxis.at(n, axis::kPort), port);
        // Two bits of mode above four bits of sub-port, at most 15 + 3 x 16 = 63. The top two bits
        // stay clear because no cell would show them.
        rec.set(kAxis.at(n, axis::kSubPortRelative), static_cast<std::uint8_t>(pick(16) + pick(4) * 16));
        // Any byte is allowed, since its four fields use all eight bits and each bit pattern has
        // an item.
        rec.set(kAxis.at(n, axis::kSmoothOffsetInvCal), static_cast<std::uint8_t>(pick(256)));
        // Five curve types, two flag bits and seven shifts, at most 4 + 3 x 8 + 6 x 32 = 220. A
        // larger item number would have no text in its list.
        rec.set(
            kAxis.at(n, axis::kCurveZoomTrimShift), static_cast<std::uint8_t>(pick(5) + pick(4) * 8 + pick(7) * 32));
        for (Field f : { axis::kVrtInc, axis::kVrtMid, axis::kVrtDec, axis::kDeadZoneBegLow, axis::kDeadZoneEndHgh,
                 axis::kDeadZoneDynamic, axis::kMixProp, axis::kAxisToButton })
            rec.set(kAxis.at(n, f), static_cast<std::uint8_t>(pick(256)));
        rec.set(kAxis.at(n, axis::kMix), static_cast<std::uint8_t>(pick(16) + pick(4) * 16));
        // A Virtual axis reads its four Log cells as "0", so a non-zero byte there could not come
        // back.
        const bool isVirtual = source == 1;
        for (Field f : { axis::kLogBeg, axis::kLogLow, axis::kLogHgh, axis::kLogEnd })
            rec.set(kAxis.at(n, f), static_cast<std::uint8_t>(isVirtual ? 0 : pick(256)));
        // These three survive for each source: a sensor shows them as calibration, a Virtual axis
        // as step, mix begin and reset.
        for (Slot s : { Slot::Begin, Slot::Low, Slot::High })
            rec.setCalibration(n, s, static_cast<std::uint16_t>(pick(65536)));
        // a Virtual axis shows "0" for its fourth slot
        rec.setCalibration(n, Slot::End, static_cast<std::uint16_t>(isVirtual ? 0 : pick(65536)));
    }
    for (std::size_t s = 1; s <= 4; ++s) {
        rec.set(kCurveSet.at(s, curve::kType), static_cast<std::uint8_t>(pick(2)));
        // The points run from 1 to 11, with values from 0 to 200.
        for (std::size_t p = 1; p <= 11; ++p)
            rec.set(kCurveSet.at(s, curve::kPoint[p]), static_cast<std::uint8_t>(pick(201)));
    }
    const unsigned types = pick(256);
    rec.set(kAxisButtonTypes, static_cast<std::uint8_t>(types));
    for (std::size_t k = 1; k <= 8; ++k) {
        // Bit k - 1 picks the range of button k: a raw one may hold up to 65535, a percent one up
        // to 200 because it is stored doubled.
        const unsigned top = (types >> (k - 1)) & 1u ? 65536 : 201;
        rec.set(kAxisButton.at(k, axis_button::kAxis), static_cast<std::uint8_t>(pick(9)));
        rec.set(kAxisButton.at(k, axis_button::kBegin), static_cast<std::uint16_t>(pick(top)));
        rec.set(kAxisButton.at(k, axis_button::kEnd), static_cast<std::uint16_t>(pick(top)));
    }
    rec.set(kThrottleButton, static_cast<std::uint8_t>(pick(129)));
    rec.set(kThrottleModeDeadZone, static_cast<std::uint8_t>(pick(3) + pick(16) * 16));
    rec.set(kThrottlePrimary, static_cast<std::uint8_t>(pick(9)));
    rec.set(kThrottleSecondary, static_cast<std::uint8_t>(pick(9)));
    // Both detent sets follow the same rule, so one loop handles their three fields each.
    for (auto [mode, low, high] : { std::tuple { kDetentPrimaryMode, kDetentPrimaryLow, kDetentPrimaryHigh },
             std::tuple { kDetentSecondaryMode, kDetentSecondaryLow, kDetentSecondaryHigh } }) {
        // With mode 0 the conversion writes zero limits, so the record has to hold zeros as well;
        // otherwise they go up to 60000.
        const unsigned m = pick(3);
        rec.set(mode, static_cast<std::uint8_t>(m));
        rec.set(low, static_cast<std::uint16_t>(m ? pick(60001) : 0));
        rec.set(high, static_cast<std::uint16_t>(m ? pick(60001) : 0));
    }
    rec.set(kZoomDivider, static_cast<std::uint8_t>(pick(11)));
    return rec;
}

} // namespace

TEST(AxesConversion, RecordToDocumentToRecordIsTheIdentityForEveryByteItOwns)
{
    // A fixed seed, so the round number in a failure message leads to the same record on the next
    // run.
    std::mt19937 rng(20240124);
    for (int round = 0; round < 200; ++round) {
        const ConfigRecord original = randomValidRecord(rng);
        ProfileDocument doc;
        axesRecordToDocument(original, doc);
        // A blank record, as the original was before it was filled. Bytes outside the conversion
        // are zero in both, so comparing the whole records is fair.
        ConfigRecord back;
        axesDocumentToRecord(doc, back);
        ASSERT_EQ(back, original) << "round " << round;
    }
}

TEST(AxesConversion, TheConversionOwnsTheAxisBytesAndNothingElse)
{
    ConfigRecord rec;
    // A pattern that is not zero, so a byte left alone can be told from one written as zero.
    for (auto &b : rec.bytes())
        b = 0xA5;
    const ConfigRecord before = rec;
    ProfileDocument doc;
    axesDocumentToRecord(doc, rec);
    for (std::size_t i = 0; i < record::kSize; ++i) {
        // Two stretches belong to the conversion: 490 to 821 with both ends included, and the
        // calibration up to, but not including, the start of the options. A new field outside them
        // has to be added here. The twelve axis records of 19 bytes end before 490 + 228 = 718;
        // the bytes from there to 821 are not checked for zero, because an empty profile has curve
        // points of 100.
        const bool owned = (i >= 490 && i <= 821) || (i >= record::kCalibrationBegin && i < record::kOptionsBegin);
        if (!owned) {
            EXPECT_EQ(rec.bytes()[i], before.bytes()[i]) << "byte " << i;
        } else if (i < 718 || i >= record::kCalibrationBegin) {
            // axis records and calibration: an empty profile is zeros
            EXPECT_EQ(rec.bytes()[i], 0) << "byte " << i;
        }
    }
}
