/*
 * Checks the rules of the twelve-row axes table: the editor that works on one row, the functions
 * that check or rearrange the whole table, and the conversion to and from a binary record. A
 * typical test fills rows of a ProfileDocument through the fixture helpers, opens an AxisEditor on
 * one, changes its values by reference, calls a rule method and reads the outcome from the values
 * or, after store, from the cells. Rows count from 1, as row 0 is no axis, while name flags count
 * from 0, so row r has flag r - 1. No test shares a document with another.
 */
#include "core/axes/axes_conversion.h"
#include "core/axes/axes_table.h"
#include "core/axes/axis_editor.h"

#include "tests/core/axes/axes_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kxr;
using kxr::test::axisCell;
using kxr::test::fillSensorRow;
using kxr::test::setAxisCells;

namespace {

// Collects one table row as text, column 0 included, so that two rows can be compared in a single
// expectation.
std::vector<std::string> row(const ProfileDocument &doc, std::size_t r)
{
    std::vector<std::string> cells;
    for (std::size_t c = 0; c < doc.table(TableId::Axes).columns; ++c)
        cells.push_back(doc.cell(TableId::Axes, r, c));
    return cells;
}

// every cell "---" but the button map's "Axis to Button", which the table check leaves to it
bool rowIsEmpty(const ProfileDocument &doc, std::size_t r)
{
    const auto axisToButton = doc.columnIndexByCaption(TableId::Axes, "Axis to Button");
    // Starts at column 1 because column 0 holds the row label ("P3", "S2"), which an empty row
    // keeps.
    for (std::size_t c = 1; c < doc.table(TableId::Axes).columns; ++c)
        if (c != axisToButton && doc.cell(TableId::Axes, r, c) != "---")
            return false;
    return true;
}

// An editor open on a fresh row with the given source and calibration type.
AxisEditor editorOn(ProfileDocument &doc, int source, int calibration)
{
    // The values are written straight into the editor, so the source rules have to be called
    // afterwards to bring the scale defaults in line. Nothing is stored: the document keeps its
    // fresh row 1.
    AxisEditor e;
    e.open(doc, 1);
    e.values().calibration = calibration;
    e.values().source = source;
    e.applySourceRules();
    return e;
}

} // namespace

TEST(AxisEditorRules, InversionMirrorsTheCalibrationPointsAndUntickingBringsThemBack)
{
    struct Case {
        int source;
        int calibration;
        std::array<long, 4> before; // BEG LOW HGH END
        std::array<long, 4> after;
    };
    // Mirroring subtracts each point from the full scale and swaps the ends of the pair. In the
    // first case the scale is 60000: BEG = 60000 - 57000 = 3000, LOW = 60000 - 38000 = 22000, HGH
    // = 60000 - 25000 = 35000 and END = 60000 - 2000 = 58000. Types 1 and 2 use only LOW, which
    // mirrors onto itself, as in 60000 - 30500 = 29500. Points that the type doesn't use stay 0
    // instead of becoming the full scale.
    const Case cases[] = {
        // KXR_Sens, both detents: the worked example
        { 5, 3, { 2000, 25000, 38000, 57000 }, { 3000, 22000, 35000, 58000 } },
        // Analog mirrors against 16000
        { 2, 3, { 500, 6000, 9000, 15000 }, { 1000, 7000, 10000, 15500 } },
        { 2, 0, { 500, 0, 0, 15000 }, { 1000, 0, 0, 15500 } },
        { 5, 1, { 1000, 30500, 0, 59000 }, { 1000, 29500, 0, 59000 } },
        { 6, 2, { 100, 4000, 0, 15900 }, { 100, 12000, 0, 15900 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("source " + std::to_string(c.source) + " calibration " + std::to_string(c.calibration));
        ProfileDocument doc;
        AxisEditor e = editorOn(doc, c.source, c.calibration);
        auto &v = e.values();
        // Overwrites all four points after the source rules have run, so the defaults they filled
        // in don't reach the expectations. v is a reference into the editor, so the later checks
        // see what setInversion changed.
        std::tie(v.calBeg, v.calLow, v.calHgh, v.calEnd)
            = std::tuple(c.before[0], c.before[1], c.before[2], c.before[3]);
        e.setInversion(true);
        EXPECT_EQ((std::array { v.calBeg, v.calLow, v.calHgh, v.calEnd }), c.after);
        EXPECT_TRUE(v.inversion);
        // Mirroring twice gives the starting points back, because scale - (scale - x) = x as long
        // as no point was limited to the range on the way.
        e.setInversion(false);
        EXPECT_EQ((std::array { v.calBeg, v.calLow, v.calHgh, v.calEnd }), c.before);
    }
}

TEST(AxisEditorRules, MirroringAPointBeyondTheFullScaleKeepsTheFieldInRange)
{
    ProfileDocument doc;
    AxisEditor e = editorOn(doc, 2, 0);
    e.values().calBeg = 0;
    // The new BEG would be 16000 - 60000 = -44000 and is held at 0, while the new END is 16000 - 0
    // = 16000. A limited point has lost its old value, so this test doesn't untick the inversion
    // again.
    e.values().calEnd = 60000; // a sensor's scale left on an Analog axis
    e.setInversion(true);
    EXPECT_EQ(e.values().calBeg, 0);
    EXPECT_EQ(e.values().calEnd, 16000);
}

TEST(AxisEditorRules, SourceRulesSetScaleDefaultsAndLeaveOwnValuesAlone)
{
    ProfileDocument doc;
    AxisEditor e;
    e.open(doc, 3);
    auto &v = e.values();
    EXPECT_EQ(v.logEnd, 100); // opening runs the rules
    // Source 5 has a full scale of 60000 and source 2 one of 16000. A calEnd that still holds the
    // default of the former source follows the change.
    v.source = 5;
    e.applySourceRules();
    EXPECT_EQ(v.calEnd, 60000);
    v.source = 2;
    e.applySourceRules();
    EXPECT_EQ(v.calEnd, 16000);

    // Type 1 adds a centre point, which defaults to half of the full scale: 30000 for source 5,
    // then 8000 once source 6 is chosen. logLow defaults to 50, the middle of 0 to 100.
    v.calibration = 1;
    v.source = 5;
    e.applyCalibrationLayout();
    EXPECT_EQ(v.calLow, 30000);
    EXPECT_EQ(v.logLow, 50);
    v.source = 6;
    e.applySourceRules();
    EXPECT_EQ(v.calLow, 8000);
    EXPECT_EQ(v.calEnd, 16000);

    // None of these three numbers is a default of either scale, so they count as the user's own
    // and a change of source must not touch them.
    v.calEnd = 12345;
    v.calLow = 7000;
    v.logLow = 40;
    v.source = 5;
    e.applySourceRules();
    EXPECT_EQ(v.calEnd, 12345);
    EXPECT_EQ(v.calLow, 7000);
    EXPECT_EQ(v.logLow, 40);
    EXPECT_FALSE(e.buttonToAxisEnabled());
    // No rule method is called after this assignment: both enabled queries answer from the current
    // source.
    v.source = 1;
    EXPECT_TRUE(e.buttonToAxisEnabled());
    EXPECT_FALSE(e.calibrationEnabled());
}

TEST(AxisEditorRules, CalibrationLayoutShowsTheRowsOfEachType)
{
    struct Case {
        int type;
        bool high;
        bool low;
        const char *lowLabel;
    };
    for (const Case &c : { Case { 0, false, false, "Center" }, Case { 1, false, true, "Center" },
             Case { 2, false, true, "Detent #1" }, Case { 3, true, true, "Detent #1" } }) {
        // The layout depends on the type alone, so it is asked for without an open editor.
        const CalibrationLayout l = AxisEditor::calibrationLayout(c.type);
        EXPECT_EQ(l.showHigh, c.high) << c.type;
        EXPECT_EQ(l.showLow, c.low) << c.type;
        // The label is compared only where the low row is shown; for type 0 the "Center" in the
        // case list is never looked at.
        if (c.low) {
            EXPECT_EQ(l.lowLabel, c.lowLabel) << c.type;
        }
    }
}

TEST(AxisEditorRules, TrimIsTickedForASensorAxisDrivenByButtons)
{
    struct Case {
        int source;
        long up, reset, down;
        bool trim;
    };
    // Any one of the three buttons is enough for sources 5, 2 and 6. Sources 1 and 0 don't get the
    // tick even with buttons set, and a sensor source without a button doesn't either.
    for (const Case &c : { Case { 5, 3, 0, 0, true }, Case { 2, 0, 4, 0, true }, Case { 6, 0, 0, 9, true },
             Case { 1, 3, 4, 5, false }, Case { 0, 3, 0, 0, false }, Case { 5, 0, 0, 0, false } }) {
        ProfileDocument doc;
        AxisEditor e = editorOn(doc, c.source, 0);
        e.values().vrtUp = c.up;
        e.values().vrtReset = c.reset;
        e.values().vrtDown = c.down;
        e.applyTrimRule();
        EXPECT_EQ(e.values().trim, c.trim) << c.source << " " << c.up << c.reset << c.down;
    }
}

TEST(AxisEditorNames, AClashNamesTheLastClashingRowOfTheSameGroup)
{
    ProfileDocument doc;
    // Rows 2, 3 and 5 lie in the group of rows 1 to 8, and row 9 is the first of the other group.
    // The same name there must neither raise a flag nor show up in a message.
    fillSensorRow(doc, 2, "X");
    fillSensorRow(doc, 3, "X");
    fillSensorRow(doc, 5, "X");
    fillSensorRow(doc, 9, "X");
    const AxisNameFlags flags = checkAxesTable(doc);
    EXPECT_TRUE(flags[1] && flags[2] && flags[4]);
    EXPECT_FALSE(flags[8]); // other group
    EXPECT_FALSE(flags[0]);

    AxisEditor e;
    // The search skips the opened row itself and the last match wins. From row 5 the others are 2
    // and 3, giving P3; from row 2 they are 3 and 5, giving P5.
    e.open(doc, 5);
    EXPECT_EQ(e.nameError(), "Name \"X\" is allready used for axis P3");
    e.open(doc, 2);
    EXPECT_EQ(e.nameError(), "Name \"X\" is allready used for axis P5");
    e.open(doc, 9);
    EXPECT_EQ(e.nameError(), "");
    e.values().name = 2; // "Y" clashes with no one
    // Compares the name now chosen in the editor, not the one in the cell, with the rows of the
    // document. It has to be called after the value is changed.
    e.checkName(doc);
    EXPECT_EQ(e.nameError(), "");
}

// The groups meet between rows 8 and 9: a name on both sides of that line is no clash, one at
// both ends of a group is, in the table's flags as in the axis editor.
TEST(AxisEditorNames, TheGroupsEndAtRowEightAndRowTwelve)
{
    struct Case {
        std::size_t first, second;
        bool clash;
        const char *openedAt12OrSecond; // the editor's message on the second row
    };
    // Rows 8 and 9 are neighbours on either side of the border. The pairs 1 and 8, and 9 and 12,
    // are the outermost rows of each group, so a border that is off by one fails at least one
    // case. Row 9 is labelled S1, as the second group counts anew.
    const Case cases[] = {
        { 8, 9, false, "" },
        { 1, 8, true, "Name \"X\" is allready used for axis P1" },
        { 9, 12, true, "Name \"X\" is allready used for axis S1" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " and " + std::to_string(c.second));
        ProfileDocument doc;
        fillSensorRow(doc, c.first, "X");
        fillSensorRow(doc, c.second, "X");
        const AxisNameFlags flags = checkAxesTable(doc);
        // A clash flags both rows of the pair, not just the later one, and leaves the other ten
        // alone.
        for (std::size_t r = 1; r <= 12; ++r)
            EXPECT_EQ(flags[r - 1], c.clash && (r == c.first || r == c.second)) << "row " << r;
        AxisEditor e;
        ASSERT_TRUE(e.open(doc, c.second));
        EXPECT_EQ(e.nameError(), c.openedAt12OrSecond);
    }
    // the editor opens on the twelve rows only
    ProfileDocument doc;
    AxisEditor e;
    for (const std::size_t row : { 0, 13 })
        EXPECT_FALSE(e.open(doc, row)) << row;
    for (const std::size_t row : { 1, 12 })
        EXPECT_TRUE(e.open(doc, row)) << row;
}

TEST(AxisEditorNames, ServiceAndEmptyNamesNeverClash)
{
    ProfileDocument doc;
    // Repeats the name within both groups, while the remaining rows keep their empty name. Neither
    // repetition counts as a clash, so no flag may be set and there is nothing to warn about on
    // saving.
    for (std::size_t r : { 1, 2, 3, 10, 11 })
        fillSensorRow(doc, r, "[service]");
    const AxisNameFlags flags = checkAxesTable(doc);
    for (bool f : flags)
        EXPECT_FALSE(f);
    AxisEditor e;
    e.open(doc, 2);
    EXPECT_EQ(e.nameError(), "");
    EXPECT_EQ(e.saveWarning(), "");
}

TEST(AxisEditorSave, TheWarningCarriesTheClashAndACyrillicEs)
{
    ProfileDocument doc;
    fillSensorRow(doc, 1, "Z");
    fillSensorRow(doc, 4, "Z");
    checkAxesTable(doc);
    AxisEditor e;
    e.open(doc, 4);
    EXPECT_EQ(e.saveWarning(),
        "Warning, logical setup error Name \"Z\" is allready used for axis P1\r\n"
        "Windows DirectX cannot normally detect multiple axes with the same name.\r\n"
        "press \"OK\" if you shure, \"\u0421ANCEL\" to return to the setup");
    // The Cyrillic letter looks like a Latin C, so the search for the all-Latin word has to come
    // back empty.
    EXPECT_EQ(e.saveWarning().find("\"CANCEL\""), std::string::npos);
}

TEST(AxisEditorSave, StoreWritesEveryControlAndTheSimplifiedRow)
{
    ProfileDocument doc;
    AxisEditor e;
    e.open(doc, 2);
    auto &v = e.values();
    // List values are positions, not texts: name 2 is "Y", shift 3 is "S2" because "S1" is 2, and
    // ab[2] is the column "AB3".
    v.name = 2;
    v.source = 5;
    v.port = 3;
    v.calibration = 1;
    // Fills in the defaults that go with source 5 and a centre. The cells 30000, 60000 and 50
    // checked below were never assigned by the test.
    e.applyCalibrationLayout();
    v.dzBeg = 2;
    v.dzLow = 4;
    v.dzEnd = 6;
    // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 percent are true ties: the first goes
    // down to 12, the second up to 38. Rounding halves upwards would give 13 and fail.
    v.dzDyn = 0.125; // ties go to even
    v.inversion = true;
    v.vrtUp = 12;
    v.ab[2] = true;
    v.shift = 3;
    // Also works out the trim cell: the test neither sets trim nor calls applyTrimRule, yet "True"
    // is expected for source 5 with vrtUp 12.
    e.store(doc);
    EXPECT_EQ(axisCell(doc, 2, "Num"), "P2");
    EXPECT_EQ(axisCell(doc, 2, "Name"), "Y");
    EXPECT_EQ(axisCell(doc, 2, "Source"), "KXR_Sens");
    EXPECT_EQ(axisCell(doc, 2, "Port"), "3");
    EXPECT_EQ(axisCell(doc, 2, "Calibration"), "With center");
    EXPECT_EQ(axisCell(doc, 2, "Cal.LOW"), "30000");
    EXPECT_EQ(axisCell(doc, 2, "Cal.END"), "60000");
    EXPECT_EQ(axisCell(doc, 2, "Log.LOW"), "50");
    EXPECT_EQ(axisCell(doc, 2, "DZ DYN"), "12");
    EXPECT_EQ(axisCell(doc, 2, "Inversion"), "True");
    EXPECT_EQ(axisCell(doc, 2, "Trim"), "True"); // sensor moved by a button
    EXPECT_EQ(axisCell(doc, 2, "AB3"), "True");
    EXPECT_EQ(axisCell(doc, 2, "AB4"), "False");
    EXPECT_EQ(axisCell(doc, 2, "Shift"), "S2");
    EXPECT_EQ(axisCell(doc, 2, "Value"), "---"); // live columns are not written
    // The simplified row is a second set of controls for the same axis, numbered 02 here. Its
    // dynamic dead zone keeps the unrounded 0.125, while the table cell holds the rounded
    // percentage.
    EXPECT_EQ(doc.selectedText(selectControl("osi_lite_inv_02")), "inversion");
    EXPECT_EQ(doc.selectedText(selectControl("osi_lite_dzb_02")), "2%");
    EXPECT_EQ(doc.selectedText(selectControl("osi_lite_dzl_02")), "4%");
    EXPECT_EQ(doc.selectedText(selectControl("osi_lite_dze_02")), "6%");
    EXPECT_DOUBLE_EQ(doc.digit(digitControl("osi_lite_ddz_02")), 0.125);

    v.dzDyn = 0.375;
    e.store(doc);
    EXPECT_EQ(axisCell(doc, 2, "DZ DYN"), "38");
}

TEST(AxisEditorSave, AnEmptySlotOpensClearedAndSavesBackEmpty)
{
    ProfileDocument doc;
    fillSensorRow(doc, 7, "Dial");
    // Name and source are both "---", which makes the slot empty even though other cells from
    // fillSensorRow are still filled.
    setAxisCells(doc, 7, { { "Name", "---" }, { "Source", "---" }, { "Shift", "S1" }, { "Mix.Prop", "40" } });
    AxisEditor e;
    ASSERT_TRUE(e.open(doc, 7));
    const auto &v = e.values();
    EXPECT_EQ(v.name, 0);
    EXPECT_EQ(v.source, 0);
    EXPECT_EQ(v.calEnd, 0);
    EXPECT_EQ(v.port, 0);
    EXPECT_EQ(v.logEnd, 100); // the source rules run after the clear
    EXPECT_EQ(v.shift, 2); // "S1": the clear keeps shift and mixer
    EXPECT_EQ(v.mixProp, 40);
    // The editor still holds shift 2 and mixer 40, but an axis without name and source is written
    // as an empty row, so these two cells become "---" as well.
    e.store(doc);
    EXPECT_TRUE(rowIsEmpty(doc, 7));
}

TEST(AxisEditorSave, ClearKeepsShiftMixerAndAxisButtons)
{
    ProfileDocument doc;
    fillSensorRow(doc, 1, "X");
    setAxisCells(doc, 1,
        { { "Shift", "S3" }, { "Mix.Mode", "Addition" }, { "Mix.Prop", "25" }, { "AB2", "True" },
            { "Inversion", "True" }, { "Cal.BEG", "1000" }, { "Zoom", "True" } });
    AxisEditor e;
    e.open(doc, 1);
    // Changes only the values held by the editor, as nothing is stored here. "S3" is position 4,
    // "Addition" position 2 and "AB2" is ab[1]; all three outlive the clear.
    e.clear();
    const auto &v = e.values();
    EXPECT_EQ(v.name, 0);
    EXPECT_EQ(v.calBeg, 0);
    EXPECT_FALSE(v.inversion);
    EXPECT_FALSE(v.zoom);
    EXPECT_EQ(v.shift, 4);
    EXPECT_EQ(v.mixMode, 2);
    EXPECT_EQ(v.mixProp, 25);
    EXPECT_TRUE(v.ab[1]);
}

TEST(AxisEditorSave, CellsNotInTheirListLeaveNothingSelectedAndSaveEmptyText)
{
    ProfileDocument doc;
    fillSensorRow(doc, 1, "X");
    setAxisCells(doc, 1, { { "Smooth", "x9" }, { "DZ DYN", "abc" }, { "Cal.BEG", "---" } });
    AxisEditor e;
    e.open(doc, 1);
    // -1 means that no entry is selected, which differs from position 0, the "---" entry. Number
    // fields have no such state: text that can't be read as a number becomes 0.
    EXPECT_EQ(e.values().smooth, -1);
    EXPECT_EQ(e.values().dzDyn, 0);
    EXPECT_EQ(e.values().calBeg, 0);
    // With nothing selected there is no text to write, so the cell ends up as an empty string,
    // neither "---" nor the former "x9".
    e.store(doc);
    EXPECT_EQ(axisCell(doc, 1, "Smooth"), "");
}

TEST(AxisEditorSave, SaveAndNextWrapsFromTheLastRowToTheFirst)
{
    EXPECT_EQ(AxisEditor::nextRow(1), 2u);
    EXPECT_EQ(AxisEditor::nextRow(11), 12u);
    EXPECT_EQ(AxisEditor::nextRow(12), 1u);
    AxisEditor e;
    ProfileDocument doc;
    // A failed open leaves the editor closed, which is why isOpen is still false after both
    // attempts. nextRow wraps from 12 to 1 and so doesn't produce the refused rows 0 and 13.
    EXPECT_FALSE(e.open(doc, 0));
    EXPECT_FALSE(e.open(doc, 13));
    EXPECT_FALSE(e.isOpen());
}

TEST(AxesTableCheck, LabelsEmptiesAndFillsCalibrationDefaults)
{
    ProfileDocument doc;
    fillSensorRow(doc, 1, "X");
    // With a centre, "---" and empty cells both count as unset: Log.BEG becomes 0 and Log.LOW 50,
    // while the 90 stays. The HGH cells are set to 0 because this type has no high point.
    setAxisCells(doc, 1,
        { { "Calibration", "With center" }, { "Log.BEG", "---" }, { "Log.LOW", "" }, { "Log.END", "90" },
            { "Log.HGH", "33" }, { "Cal.HGH", "999" } });
    fillSensorRow(doc, 2, "Y");
    // Without a centre the LOW cells go to 0 too, even though they held 20 and 8000, and the unset
    // Log.END becomes 100.
    setAxisCells(doc, 2,
        { { "Calibration", "No center" }, { "Log.END", "---" }, { "Log.LOW", "20" }, { "Cal.LOW", "8000" },
            { "Log.HGH", "33" }, { "Cal.HGH", "999" } });
    fillSensorRow(doc, 3, "Z");
    // Only this type has a high point, so the same 33 and 999 that are zeroed in rows 1 and 2 have
    // to survive here.
    setAxisCells(doc, 3, { { "Calibration", "Both detents" }, { "Log.HGH", "33" }, { "Cal.HGH", "999" } });
    // A missing name alone is enough for the check to empty the row, although source and port are
    // set.
    setAxisCells(doc, 4, { { "Name", "---" }, { "Source", "Analog" }, { "Port", "3" } });
    // Column 0 is rewritten from the row's position whatever it held, so row 10 gets its "S2"
    // back.
    doc.setCell(TableId::Axes, 10, 0, "junk");
    checkAxesTable(doc);

    EXPECT_EQ(axisCell(doc, 10, "Num"), "S2");
    EXPECT_EQ(axisCell(doc, 8, "Num"), "P8");
    const std::vector<std::pair<const char *, const char *>> centred { { "Log.BEG", "0" }, { "Log.LOW", "50" },
        { "Log.END", "90" }, { "Log.HGH", "0" }, { "Cal.HGH", "0" } };
    for (auto [caption, text] : centred)
        EXPECT_EQ(axisCell(doc, 1, caption), text) << caption;
    const std::vector<std::pair<const char *, const char *>> uncentred { { "Log.END", "100" }, { "Log.LOW", "0" },
        { "Cal.LOW", "0" }, { "Log.HGH", "0" }, { "Cal.HGH", "0" } };
    for (auto [caption, text] : uncentred)
        EXPECT_EQ(axisCell(doc, 2, caption), text) << caption;
    EXPECT_EQ(axisCell(doc, 3, "Log.HGH"), "33");
    EXPECT_EQ(axisCell(doc, 3, "Cal.HGH"), "999");
    EXPECT_TRUE(rowIsEmpty(doc, 4));
}

TEST(AxesTableCheck, ControllerWideFunctionsAreMadeConsistent)
{
    // The three stages run on one document and build on each other. The second relies on the first
    // check having set sf_thr_asrc back to 0, and the third enters again what the second check
    // removed.
    ProfileDocument doc;
    // no lock button, no detent button, no sticky zone: the throttle axes go
    doc.select(selectControl("sf_thr_bmod"), 1);
    doc.setDigit(digitControl("sf_thr_asrc"), 2);
    doc.setDigit(digitControl("sf_thr_adsc"), 3);
    // With the mode at 0 a switch point has no meaning, so the 100 below is expected to be
    // cleared. In the last stage the primary mode is 1 and its 20000 stays.
    doc.select(selectControl("sf_zon_sec_mod"), 0);
    doc.setDigit(digitControl("sf_zon_sec_sw_low"), 100);
    checkAxesTable(doc);
    EXPECT_EQ(doc.selected(selectControl("sf_thr_bmod")), 0);
    EXPECT_EQ(doc.digit(digitControl("sf_thr_asrc")), 0);
    EXPECT_EQ(doc.digit(digitControl("sf_zon_sec_sw_low")), 0);

    // no throttle axes: the lock and the detent button go
    doc.setDigit(digitControl("sf_thr_bnom"), 5);
    doc.setDigit(digitControl("sf_zon_prm_btn"), 6);
    doc.setDigit(digitControl("sf_thr_dz"), 4);
    checkAxesTable(doc);
    EXPECT_EQ(doc.digit(digitControl("sf_thr_bnom")), 0);
    EXPECT_EQ(doc.digit(digitControl("sf_zon_prm_btn")), 0);
    EXPECT_EQ(doc.digit(digitControl("sf_thr_dz")), 0);

    // a complete set stays
    doc.setDigit(digitControl("sf_thr_bnom"), 5);
    doc.select(selectControl("sf_thr_bmod"), 2);
    doc.setDigit(digitControl("sf_thr_asrc"), 2);
    doc.select(selectControl("sf_zon_prm_mod"), 1);
    doc.setDigit(digitControl("sf_zon_prm_sw_low"), 20000);
    checkAxesTable(doc);
    EXPECT_EQ(doc.digit(digitControl("sf_thr_bnom")), 5);
    EXPECT_EQ(doc.selected(selectControl("sf_thr_bmod")), 2);
    EXPECT_EQ(doc.digit(digitControl("sf_thr_asrc")), 2);
    EXPECT_EQ(doc.digit(digitControl("sf_zon_prm_sw_low")), 20000);
}

TEST(AxesRowOperations, EachKeepsTwelveRowsAndItsSelection)
{
    const auto filled = [] {
        ProfileDocument doc;
        // The names are unique within rows 1 to 8 and within rows 9 to 12, so the start has no
        // clash. X, Y, Z and rX repeat across the border, so moving a row over it can create one.
        const char *names[] = { "X", "Y", "Z", "rX", "rY", "rZ", "Slider", "Dial", "X", "Y", "Z", "rX" };
        for (std::size_t r = 1; r <= 12; ++r)
            fillSensorRow(doc, r, names[r - 1]);
        checkAxesTable(doc);
        return doc;
    };
    const auto names = [](const ProfileDocument &doc) {
        std::string out;
        for (std::size_t r = 1; r <= 12; ++r)
            out += axisCell(doc, r, "Name") + ",";
        return out;
    };
    struct Case {
        const char *operation;
        AxisNameFlags (*run)(ProfileDocument &, std::size_t);
        std::size_t row;
        const char *after;
        std::vector<std::size_t> flagged; // rows whose name another row of their group repeats
    };
    // Inserting and copying push the later rows down and drop the last one; deleting pulls them up
    // and leaves row 12 empty. "up 9" swaps rows 8 and 9, which brings the second X into the first
    // group, where it clashes with row 1. Moves past either end and row 0 change nothing but still
    // return the flags.
    const Case cases[] = {
        { "insert 3", insertAxisRow, 3, "X,Y,---,Z,rX,rY,rZ,Slider,Dial,X,Y,Z,", {} },
        { "insert 12", insertAxisRow, 12, "X,Y,Z,rX,rY,rZ,Slider,Dial,X,Y,Z,---,", {} },
        { "copy 2", copyAxisRow, 2, "X,Y,Y,Z,rX,rY,rZ,Slider,Dial,X,Y,Z,", { 2, 3 } },
        { "copy 8", copyAxisRow, 8, "X,Y,Z,rX,rY,rZ,Slider,Dial,Dial,X,Y,Z,", {} }, // the copy is in the other group
        { "delete 1", deleteAxisRow, 1, "Y,Z,rX,rY,rZ,Slider,Dial,X,Y,Z,rX,---,", {} },
        { "delete 12", deleteAxisRow, 12, "X,Y,Z,rX,rY,rZ,Slider,Dial,X,Y,Z,---,", {} },
        { "up 1", moveAxisRowUp, 1, "X,Y,Z,rX,rY,rZ,Slider,Dial,X,Y,Z,rX,", {} },
        { "up 9", moveAxisRowUp, 9, "X,Y,Z,rX,rY,rZ,Slider,X,Dial,Y,Z,rX,", { 1, 8 } },
        { "down 12", moveAxisRowDown, 12, "X,Y,Z,rX,rY,rZ,Slider,Dial,X,Y,Z,rX,", {} },
        { "down 1", moveAxisRowDown, 1, "Y,X,Z,rX,rY,rZ,Slider,Dial,X,Y,Z,rX,", {} },
        { "no row", insertAxisRow, 0, "X,Y,Z,rX,rY,rZ,Slider,Dial,X,Y,Z,rX,", {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.operation);
        ProfileDocument doc = filled();
        const AxisNameFlags flags = c.run(doc, c.row);
        EXPECT_EQ(names(doc), c.after);
        // Labels belong to the position and not to the moved content, so they must read the same
        // after every operation.
        for (std::size_t r = 1; r <= 12; ++r)
            EXPECT_EQ(axisCell(doc, r, "Num"), rowLabel(r));
        for (std::size_t r = 1; r <= 12; ++r)
            EXPECT_EQ(flags[r - 1], std::find(c.flagged.begin(), c.flagged.end(), r) != c.flagged.end()) << "row " << r;
    }
    // an inserted row is empty in every column but "Num"
    ProfileDocument doc = filled();
    insertAxisRow(doc, 12);
    EXPECT_TRUE(rowIsEmpty(doc, 12));
    // a copy is a copy in every column
    doc = filled();
    setAxisCells(doc, 4, { { "Port", "5" }, { "DZ LOW", "3%" } });
    copyAxisRow(doc, 4);
    auto copied = row(doc, 5);
    auto source = row(doc, 4);
    // The labels of the two rows differ by design, P4 and P5, so they are made equal before the
    // whole rows are compared.
    copied[0] = source[0];
    EXPECT_EQ(copied, source);
}

TEST(AxesTable, ResetEmptiesRowsAndControllerWideControls)
{
    ProfileDocument doc;
    fillSensorRow(doc, 3, "Z");
    doc.select(selectControl("ab_typ_4"), 1);
    // Choosing a type changes the range only through this call. It comes before the 50000 because
    // type 0 allows at most 100.
    applyAxisButtonTypes(doc);
    doc.setDigit(digitControl("ab_end_4"), 50000);
    doc.setColour(colorControl("sf_zoom_rgb"), Rgb { 255, 0, 0 });
    doc.setTag(colorControl("sf_zoom_rgb"), 12);
    doc.setDigit(digitControl("osi_zm_del"), 4);
    doc.select(selectControl("sf_trim_typ"), 2);
    resetAxes(doc);
    EXPECT_TRUE(rowIsEmpty(doc, 3));
    EXPECT_EQ(axisCell(doc, 3, "Num"), "P3");
    EXPECT_EQ(doc.selected(selectControl("ab_typ_4")), 0);
    EXPECT_EQ(doc.digit(digitControl("ab_end_4")), 0);
    // The range must go back together with the type, otherwise the control would keep the wide
    // limits of type 1 at a value of 0.
    EXPECT_EQ(doc.state(digitControl("ab_end_4").index).maximum, 100);
    EXPECT_EQ(doc.colour(colorControl("sf_zoom_rgb")), Rgb {});
    EXPECT_EQ(doc.tag(colorControl("sf_zoom_rgb")), 0);
    EXPECT_EQ(doc.digit(digitControl("osi_zm_del")), 0);
    EXPECT_EQ(doc.selected(selectControl("sf_trim_typ")), 0);
    // The separate checks above give readable failures; this one covers the rest of the document,
    // which must equal a newly built one.
    EXPECT_EQ(doc, ProfileDocument());
}

TEST(AxesTable, AxisButtonTypesSetRangesAndSteps)
{
    ProfileDocument doc;
    doc.select(selectControl("ab_typ_5"), 1);
    applyAxisButtonTypes(doc);
    EXPECT_EQ(doc.state(digitControl("ab_beg_5").index).maximum, 65535);
    EXPECT_EQ(axisButtonStep(doc, 5), 1.0);
    doc.setDigit(digitControl("ab_beg_5"), 40000);
    doc.select(selectControl("ab_typ_5"), 0);
    applyAxisButtonTypes(doc);
    EXPECT_EQ(doc.state(digitControl("ab_end_5").index).maximum, 100);
    // Narrowing the range pulls the value along: 40000 is above the new maximum of 100 and is
    // lowered to it. The step changes with the type as well, from 1.0 to 0.5.
    EXPECT_EQ(doc.digit(digitControl("ab_beg_5")), 100);
    EXPECT_EQ(axisButtonStep(doc, 5), 0.5);
}

TEST(AxesTable, ChoosingNoDetentModeClearsTheSet)
{
    ProfileDocument doc;
    doc.setDigit(digitControl("sf_zon_prm_btn"), 9);
    doc.select(selectControl("sf_zon_prm_typ"), 2);
    doc.setTag(colorControl("sf_zon_prm_rgb"), 7);
    doc.setColour(colorControl("sf_zon_prm_rgb"), Rgb { 0, 255, 0 });
    doc.setDigit(digitControl("sf_zon_prm_sw_low"), 100);
    // The secondary mode is never selected in this test, so it is still 0 and
    // applySecondaryDetentMode has to clear this value.
    doc.setDigit(digitControl("sf_zon_sec_sw_hgh"), 200);
    doc.select(selectControl("sf_zon_prm_mod"), 1);
    applyPrimaryDetentMode(doc);
    EXPECT_EQ(doc.digit(digitControl("sf_zon_prm_btn")), 9); // a mode keeps the set
    doc.select(selectControl("sf_zon_prm_mod"), 0);
    applyPrimaryDetentMode(doc);
    applySecondaryDetentMode(doc);
    // Equality with a new document shows that button, type, tag, colour and switch points are all
    // back at their defaults.
    EXPECT_EQ(doc, ProfileDocument());
}

TEST(AxesTable, HighlightingMarksLinkErrorsAndNameClashes)
{
    ProfileDocument doc;
    fillSensorRow(doc, 1, "X");
    fillSensorRow(doc, 2, "X");
    setAxisCells(doc, 1, { { "Link error", "5" } });
    setAxisCells(doc, 2, { { "Link error", "0" } });
    const AxisNameFlags names = checkAxesTable(doc);
    // The link flags come from the caller, here set for rows 1 and 2. A flag alone isn't enough:
    // row 2 holds "0" in its link error cell and so stays unmarked.
    AxisNameFlags links {};
    links[0] = links[1] = true;
    const AxesColumns cols = AxesColumns::of(doc);
    EXPECT_TRUE(axisCellHighlighted(doc, cols, 1, cols.linkError, names, links));
    EXPECT_FALSE(axisCellHighlighted(doc, cols, 2, cols.linkError, names, links)); // "0"
    EXPECT_TRUE(axisCellHighlighted(doc, cols, 2, cols.name, names, links));
    EXPECT_FALSE(axisCellHighlighted(doc, cols, 3, cols.name, names, links));
    // Row 1 has both a name clash and a link error, but each marks only its own column.
    EXPECT_FALSE(axisCellHighlighted(doc, cols, 1, cols.source, names, links));
    // Row 0 has no flag of its own, since r - 1 would lie before the first one, so it has to be
    // refused before the flags are read.
    EXPECT_FALSE(axisCellHighlighted(doc, cols, 0, cols.name, names, links));
    // the last row is a row like the others; the one after it is none
    fillSensorRow(doc, 11, "Y");
    fillSensorRow(doc, 12, "Y");
    const AxisNameFlags again = checkAxesTable(doc);
    EXPECT_TRUE(axisCellHighlighted(doc, cols, 12, cols.name, again, links));
    EXPECT_FALSE(axisCellHighlighted(doc, cols, 13, cols.name, again, links));
}

TEST(AxesTable, PresetStringRunsFromNameToRelative)
{
    ProfileDocument doc;
    fillSensorRow(doc, 1, "X");
    const std::string preset = axisPresetString(doc, 1);
    // A search that may start only at position 0 is a test for the prefix. The string begins with
    // "Name", so the row label isn't part of it.
    EXPECT_EQ(preset.rfind("Name=X;Value=---;Value(%)=0;Source=KXR_Sens;", 0), 0u) << preset;
    EXPECT_TRUE(preset.ends_with("Shift=OFF;Relative=Absolute;")) << preset;
    // Each pair ends with a semicolon, the last one included, so the count is the number of pairs.
    EXPECT_EQ(std::count(preset.begin(), preset.end(), ';'), 48);
}

// An edit through the editor, converted back, changes the edited axis's bytes and no others.
TEST(AxesEditing, EditingOneAxisChangesOnlyItsBytes)
{
    ProfileDocument start;
    // Eight different names for the first group and a name that never clashes for the second, so
    // the table check finds nothing to flag.
    for (std::size_t r = 1; r <= 12; ++r)
        fillSensorRow(start, r, r <= 8 ? std::string(vocab::kAxisNames.text(r)) : "[service]");
    ConfigRecord original;
    axesDocumentToRecord(start, original);

    ProfileDocument doc;
    // The document is rebuilt from the record, not taken from start, so that the edit begins with
    // exactly what the record can hold.
    axesRecordToDocument(original, doc);
    checkAxesTable(doc);
    AxisEditor e;
    ASSERT_TRUE(e.open(doc, 3));
    e.values().source = 2; // Analog
    // Moves the scale to that of the new source before the inversion, which mirrors the points
    // against it.
    e.applySourceRules();
    e.values().port = 8;
    e.setInversion(true);
    e.store(doc);
    ConfigRecord edited;
    axesDocumentToRecord(doc, edited);

    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < record::kSize; ++i)
        if (edited.bytes()[i] != original.bytes()[i])
            changed.push_back(i);
    // Without this the loop below would pass with no work done if the edit never reached the
    // record.
    ASSERT_FALSE(changed.empty());
    for (std::size_t i : changed) {
        // A changed byte must lie in the 19 bytes of axis 3's own record or in the 8 bytes of its
        // calibration. Both ranges exclude their end, so the first byte of a neighbour counts as a
        // failure.
        const bool axisRecord = i >= setup::kAxis[3].offset && i < setup::kAxis[3].offset + 19;
        const bool axisCalibration = i >= calibration::recordOffset(3, calibration::Slot::Begin)
            && i < calibration::recordOffset(3, calibration::Slot::Begin) + 8;
        EXPECT_TRUE(axisRecord || axisCalibration) << "byte " << i;
    }
    // The record doesn't hold the list position: port 8 in the editor is stored as 14.
    EXPECT_EQ(edited.get(setup::kAxis.at(3, setup::axis::kPort)), 14);
}

// The poll looks up only the live columns; they are the ones the whole lookup finds, with the
// canonical caption row and with a translated one.
TEST(AxesTableRules, LiveColumnsAreTheColumnsTheWholeLookupFinds)
{
    ProfileDocument doc;
    CaptionTranslation translated(kAxesCaptions);
    translated.setShown("Raw Value", "Rohwert");
    translated.setShown("Value(%)", "Wert(%)");
    translated.setShown("Link error", "Verbindungsfehler");
    // The first pass sees the canonical captions. The translation is applied at the end of it, so
    // the second pass has to find the same columns under the translated ones.
    for (int pass = 0; pass < 2; ++pass) {
        const AxesColumns all = AxesColumns::of(doc);
        const LiveAxesColumns live = LiveAxesColumns::of(doc);
        EXPECT_EQ(live.rawValue, all.rawValue) << "pass " << pass;
        EXPECT_EQ(live.value, all.value) << "pass " << pass;
        EXPECT_EQ(live.valuePercent, all.valuePercent) << "pass " << pass;
        EXPECT_EQ(live.linkError, all.linkError) << "pass " << pass;
        // The equalities above would also hold if both lookups mistook "Raw Value" for "Value", so
        // the two columns must differ as well.
        EXPECT_NE(live.value, live.rawValue);
        doc.applyCaptions(TableId::Axes, translated);
    }
}
