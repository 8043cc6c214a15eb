/*
 * Feeds recorded or synthetic raw sensor readings through a calibration measurement, then checks
 * the bar, the suggested offset and the cells that a save writes. A measurement is restarted from
 * a profile document, ticked once per reading, and writes its result back when it is saved.
 * Further tests pin the helpers under it: the extreme sets, the rounding, the turn histogram and
 * the rules by source, board and sub-port. The last group covers the simplified view, whose
 * selectors and digit boxes are filled from the axes table and write back one row at a time.
 */
#include "core/axes/calibration.h"
#include "core/axes/lite_view.h"
#include "core/files/profile_wizard.h"
#include "core/profile/profile_schema.h"

#include "tests/core/axes/axes_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace kxr;
using kxr::test::axisCell;
using kxr::test::fillSensorRow;
using kxr::test::setAxisCells;

namespace {

// raw values from `from` to `to` in steps of `step`; a raw above 59999 wraps through the sensor's zero
struct Ramp {
    long from, to, step;
};

// Both ends of a ramp are included when the step lands on them, so { 5000, 1000, 10 } finishes on
// exactly 1000. Ramps are joined as they stand, without dropping a repeated value at the seam. A
// turn of 0 switches the wrapping off.
std::vector<std::uint16_t> travel(std::initializer_list<Ramp> ramps, long turn = 60000)
{
    std::vector<std::uint16_t> out;
    for (const Ramp &r : ramps) {
        // Equal ends count as rising, so { 1000, 1000, 1 } yields one sample. The cases use three
        // of these after a ramp to make the last four readings equal.
        const long dir = r.to >= r.from ? 1 : -1;
        // The direction comes from the ends, so the step must be positive; a step of 0 would never
        // leave the loop.
        for (long v = r.from;; v += dir * r.step) {
            if ((dir > 0 && v > r.to) || (dir < 0 && v < r.to))
                break;
            // The wrap is taken while the value is still a long: 65000 becomes 5000 and 60000
            // becomes 0, and the result is then narrowed to 16 bits.
            out.push_back(static_cast<std::uint16_t>(turn && v >= turn ? v - turn : v));
        }
    }
    return out;
}

// Rows count from 1 while the raw array counts from 0, so row must be at least 1. The other rows
// read 0 on these ticks.
void feed(CalibrationMeasurement &m, std::size_t row, const std::vector<std::uint16_t> &values, bool developer = false)
{
    for (std::uint16_t v : values) {
        std::array<std::uint16_t, kCalibrationRows> raw {};
        raw[row - 1] = v;
        m.tick(raw, developer);
    }
}

// The four calibration cells hold values that no travel here produces, so a row left alone by a
// save can be told from one that was rewritten.
ProfileDocument oneAxis(std::string source, std::string calibration = "No center", std::string offset = "---")
{
    ProfileDocument doc;
    fillSensorRow(doc, 1, "X");
    setAxisCells(doc, 1,
        { { "Source", std::move(source) }, { "Calibration", std::move(calibration) }, { "Offset", std::move(offset) },
            { "Cal.BEG", "111" }, { "Cal.LOW", "222" }, { "Cal.HGH", "333" }, { "Cal.END", "444" } });
    return doc;
}

// Lowest and highest position seen, after the suggested shift. These are plain extremes, not means
// of four: the first case expects a bar of 12000 to 48000 but saved ends of 12015 and 47985.
struct Bar {
    long long min, max;
};

struct MeasurementCase {
    const char *what;
    std::string source;
    std::vector<std::uint16_t> values;
    // The row is unticked between restart and the first reading, so that it gathers nothing and
    // its bar stays at 0 to 0.
    bool untick = false;
    // expected cells after saving; nothing for an untouched row
    std::optional<CalibrationPoints> saved;
    // Quarter turns to shift by, 15000 raw units each for KXR_Sens, wrapped at 60000. The travel
    // 50000 to 57000 gets 3: its lowest four readings average 50015, and 50015 + 45000 - 60000
    // gives the saved 35015.
    int suggestion = 0;
    std::optional<Bar> bar; // the bar after the last tick
};

class CalibrationCases : public testing::TestWithParam<MeasurementCase> { };

// Runs one travel from restart to save. The bar and the suggestion are read before the save, the
// cells after it. With no detent, the low and high points both take the resting position, the mean
// of the last four readings.
TEST_P(CalibrationCases, SavesWhatTheTravelShows)
{
    const MeasurementCase &c = GetParam();
    ProfileDocument doc = oneAxis(c.source);
    // The copy is taken before anything runs; it supplies the old offset of an untouched row and
    // the base for the comparison of the whole document at the end.
    const ProfileDocument before = doc;
    CalibrationMeasurement m;
    m.restart(doc);
    ASSERT_EQ(m.activeRows(), 1);
    if (c.untick)
        m.setEnabled(1, false);
    feed(m, 1, c.values);

    if (c.bar) {
        EXPECT_EQ(m.row(1).barMin, c.bar->min);
        EXPECT_EQ(m.row(1).barMax, c.bar->max);
        EXPECT_EQ(m.row(1).range, c.bar->max - c.bar->min);
    }
    EXPECT_EQ(m.row(1).suggestion, c.suggestion);

    m.save(doc);
    // A case without saved points expects the placeholder cells from oneAxis and the old offset.
    // That offset is three dashes, while a save without a shift writes four.
    const CalibrationPoints expected
        = c.saved.value_or(CalibrationPoints { 111, 222, 333, 444, axisCell(before, 1, "Offset") });
    EXPECT_EQ(axisCell(doc, 1, "Cal.BEG"), std::to_string(expected.begin));
    EXPECT_EQ(axisCell(doc, 1, "Cal.LOW"), std::to_string(expected.low));
    EXPECT_EQ(axisCell(doc, 1, "Cal.HGH"), std::to_string(expected.high));
    EXPECT_EQ(axisCell(doc, 1, "Cal.END"), std::to_string(expected.end));
    EXPECT_EQ(axisCell(doc, 1, "Offset"), expected.offset);
    // the five points of the row are all a save writes
    ProfileDocument only = before;
    // The expected cells are set on the untouched copy and the documents compared whole, so a
    // stray write to another column, row or control fails the test as well.
    setAxisCells(only, 1,
        { { "Cal.BEG", std::to_string(expected.begin) }, { "Cal.LOW", std::to_string(expected.low) },
            { "Cal.HGH", std::to_string(expected.high) }, { "Cal.END", std::to_string(expected.end) },
            { "Offset", expected.offset } });
    EXPECT_EQ(doc, only);
}

// The extreme sets keep four values, so the saved ends sit 15 raw units inside a travel sampled
// every 10 units.
INSTANTIATE_TEST_SUITE_P(Travel, CalibrationCases,
    testing::Values(MeasurementCase { "sens travel 12000..48000 at rest on 30010", "KXR_Sens",
                        travel({ { 30010, 12000, 10 }, { 12000, 48000, 10 }, { 48000, 30010, 10 }, { 30010, 30010, 1 },
                            { 30010, 30010, 1 }, { 30010, 30010, 1 } }),
                        false, CalibrationPoints { 12015, 30010, 30010, 47985, "----" }, 0, Bar { 12000, 48000 } },
        // 55000 round through 0 to 5000: C/MAX 55000 and MIN/C 5000 shift by half a turn to 25000 and 35000
        MeasurementCase { "sens travel through zero", "KXR_Sens",
            travel(
                { { 55000, 65000, 10 }, { 5000, 1000, 10 }, { 1000, 1000, 1 }, { 1000, 1000, 1 }, { 1000, 1000, 1 } }),
            false, CalibrationPoints { 25015, 31000, 31000, 34985, "180°" }, 2, Bar { 25000, 35000 } },
        MeasurementCase { "sens travel touching the last sixteenth only", "KXR_Sens", travel({ { 50000, 57000, 10 } }),
            false, CalibrationPoints { 35015, 41985, 41985, 41985, "270°" }, 3, std::nullopt },
        MeasurementCase { "sens travel touching the first sixteenth only", "KXR_Sens",
            travel({ { 8000, 0, 10 }, { 0, 0, 1 }, { 0, 0, 1 }, { 0, 0, 1 } }), false,
            CalibrationPoints { 15015, 15000, 15000, 22985, "90°" }, 1, std::nullopt },
        // a one-sample spike is averaged with the three largest real readings
        MeasurementCase { "analog spike", "Analog",
            [] {
                // With steps of 1 the four smallest readings are 8000 to 8003. Their mean of
                // 8001.5 is a tie and goes to the even 8002; the last four readings, 8003 down to
                // 8000, give the same value for the resting point.
                auto v = travel({ { 8000, 12000, 1 } });
                // The four largest become 15000, 12000, 11999 and 11998, with a mean of 12749.25,
                // so the saved end is 12749.
                v.insert(v.begin() + 100, 15000);
                auto back = travel({ { 11000, 8000, 1 } });
                v.insert(v.end(), back.begin(), back.end());
                return v;
            }(),
            false, CalibrationPoints { 8002, 8002, 8002, 12749, "----" }, 0, std::nullopt },
        MeasurementCase {
            "unticked row", "KXR_Sens", travel({ { 12000, 48000, 10 } }), true, std::nullopt, 0, Bar { 0, 0 } },
        MeasurementCase { "not moved", "KXR_Sens", travel({ { 30000, 30000, 1 } }), false,
            CalibrationPoints { 30000, 30000, 30000, 30000, "----" }, 0, Bar { 30000, 30000 } },
        MeasurementCase {
            "no raw value received", "Analog", {}, false, CalibrationPoints { 0, 0, 0, 0, "----" }, 0, std::nullopt }),
    [](const testing::TestParamInfo<MeasurementCase> &info) {
        // GoogleTest accepts letters, digits and underscores in a parameter name and needs the
        // names to be unique, so two descriptions must differ in more than punctuation.
        // "12000..48000" turns into "12000__48000".
        std::string name;
        for (char ch : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST(Calibration, NothingIsWrittenWithoutSaving)
{
    // cancelling is leaving the measurement behind: a full travel changes no cell
    ProfileDocument doc = oneAxis("KXR_Sens");
    const ProfileDocument before = doc;
    CalibrationMeasurement m;
    m.restart(doc);
    feed(m, 1, travel({ { 55000, 65000, 10 }, { 5000, 0, 10 } }));
    // The document was handed to restart, so this also shows that restarting writes nothing to it.
    EXPECT_EQ(doc, before);
}

// The first number of a rule is the raw size of a quarter turn, with 0 for no shift; the second is
// the asymmetry limit in percent, with 0 for no check.
TEST(Calibration, QuarterAndAsymmetryRulesBySourceBoardAndSubPort)
{
    struct Case {
        std::string_view source;
        std::size_t board;
        long long subPort;
        CalibrationRule rule;
    };
    // TLE5011 and TLE5011_F differ, so the source name must match in full. For KXR_Stick the
    // sub-port matters as much as the board: on board 13, sub-port 1 has a quarter, 3 has a limit
    // and 2 has neither.
    const Case cases[] = {
        { "KXR_Sens", 0, 0, { 15000, 0 } },
        { "TLE5011", 7, 1, { 15000, 0 } },
        { "TLE5011_F", 0, 0, { 0, 0 } },
        { "Analog", 13, 1, { 0, 0 } },
        { "KXR_Stick", 3, 1, { 4000, 0 } },
        { "KXR_Stick", 7, 1, { 4000, 0 } },
        { "KXR_Stick", 11, 1, { 4000, 0 } },
        { "KXR_Stick", 13, 1, { 4000, 0 } },
        { "KXR_Stick", 20, 1, { 4000, 0 } },
        { "KXR_Stick", 21, 1, { 4000, 0 } },
        { "KXR_Stick", 23, 1, { 4000, 0 } },
        { "KXR_Stick", 3, 2, { 0, 0 } },
        { "KXR_Stick", 14, 0, { 0, 0 } }, // the slave link's sub-ports 1 to 4
        { "KXR_Stick", 14, 1, { 4000, 0 } },
        { "KXR_Stick", 14, 4, { 4000, 0 } },
        { "KXR_Stick", 14, 5, { 0, 0 } },
        { "KXR_Stick", 13, 3, { 0, 45 } },
        { "KXR_Stick", 21, 4, { 0, 45 } },
        { "KXR_Stick", 13, 2, { 0, 0 } },
        { "KXR_Stick", 23, 2, { 0, 45 } },
        { "KXR_Stick", 23, 3, { 0, 45 } },
        { "KXR_Stick", 23, 4, { 0, 0 } },
        { "KXR_Stick", 9, 1, { 0, 0 } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(calibrationRule(c.source, c.board, c.subPort), c.rule)
            << c.source << " board " << c.board << " sub-port " << c.subPort;
}

// Zero quarters and values outside 0 to 3 share the four dashes, so the text alone does not tell
// "no shift needed" from "no valid suggestion".
TEST(Calibration, OffsetSuggestionsForZeroToThreeQuartersOnly)
{
    EXPECT_EQ(offsetSuggestionText(-1), "----");
    EXPECT_EQ(offsetSuggestionText(0), "----");
    EXPECT_EQ(offsetSuggestionText(1), "90°");
    EXPECT_EQ(offsetSuggestionText(3), "270°");
    EXPECT_EQ(offsetSuggestionText(4), "----");
}

TEST(Calibration, ExtremeSetsKeepFourDistinctValuesAndReplaceTheWeakest)
{
    // Slots fill from the back: 5, 9, 7 and 3 give { 3, 7, 9, 5 }, the second 9 being dropped as a
    // duplicate. Then 8 takes the slot of the weakest value, 3, and 1 is too small to enter. The
    // order is slot order, not sorted.
    ExtremeSet largest(true);
    for (std::uint16_t v : { 5, 9, 9, 7, 3, 8, 1 })
        largest.offer(v);
    EXPECT_EQ(largest.entries(), (std::array<std::uint16_t, 4> { 8, 7, 9, 5 }));
    EXPECT_EQ(largest.mean(), 7); // 29 / 4 = 7.25

    // Mirror image of the above: 40, 10, 30 and 20 fill the set, 50 is refused, and 5 replaces 40,
    // the largest of the four.
    ExtremeSet smallest(false);
    for (std::uint16_t v : { 40, 10, 30, 10, 20, 50, 5 })
        smallest.offer(v);
    EXPECT_EQ(smallest.entries(), (std::array<std::uint16_t, 4> { 20, 30, 10, 5 }));

    // two empty entries tie: the later one is filled first
    ExtremeSet ties(true);
    ties.offer(3);
    EXPECT_EQ(ties.entries(), (std::array<std::uint16_t, 4> { 0, 0, 0, 3 }));
    // Empty entries are left out of the mean, otherwise 3 would be averaged with three zeros. A
    // set with no readings at all gives 0, even for the smallest set, whose empty entries are
    // 65535.
    EXPECT_EQ(ties.mean(), 3);
    EXPECT_EQ(ExtremeSet(false).mean(), 0);
}

// The saved points are rounded means, so this rule decides their last digit: a tie goes to the
// even neighbour, not upward.
TEST(Calibration, MeansRoundHalfToEven)
{
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
    EXPECT_EQ(roundHalfEven(12749.25), 12749);
    EXPECT_EQ(roundHalfEven(-0.5), 0);
}

TEST(Calibration, TurnHistogramFoldsTheTopIntoTheLastBin)
{
    ProfileDocument doc = oneAxis("KXR_Sens");
    CalibrationMeasurement m;
    m.restart(doc);
    // 60000 and 65535 lie past the end of a turn; they must land in the last of the 16 bins
    // instead of running off the array.
    feed(m, 1, { 59000, 60000, 65535 }); // bins 16, 16 and 17 by rounding
    EXPECT_EQ(m.row(1).bins[15], 3);
    EXPECT_EQ(m.row(1).mag, "---------------+");
    EXPECT_EQ(m.row(1).suggestion, 3);
    // Twenty readings in one bin show that its count stops at the limit. The last bin keeps its
    // mark, so the histogram builds up over the whole measurement.
    feed(m, 1, std::vector<std::uint16_t>(20, 1000));
    EXPECT_EQ(m.row(1).bins[0], kTurnBinLimit);
    EXPECT_EQ(m.row(1).mag, "+--------------+");
}

// The last reading is judged by where it lies within the travel seen so far. 42000 lies at 30000
// of 36000, or 833 per mille, too far above the middle just as 333 is too far below it.
TEST(Calibration, OneDetentBarTurnsRedAwayFromTheMiddle)
{
    struct Case {
        std::string_view type;
        std::vector<std::uint16_t> values;
        Rgb colour;
    };
    const Case cases[] = {
        { "One detent", { 12000, 48000, 30000 }, kCalibrationBarNormal },
        { "One detent", { 12000, 48000, 25000 }, kCalibrationBarNormal }, // 361 per mille
        { "One detent", { 12000, 48000, 24000 }, kCalibrationBarAlarm }, // 333
        { "One detent", { 12000, 48000, 42000 }, kCalibrationBarAlarm },
        { "No center", { 12000, 48000, 13000 }, kCalibrationBarNormal },
        { "One detent", { 20000 }, kCalibrationBarNormal }, // no travel: nothing to judge
    };
    for (const Case &c : cases) {
        ProfileDocument doc = oneAxis("Analog", std::string(c.type));
        CalibrationMeasurement m;
        m.restart(doc);
        // The first two readings set the ends and the third is the position under test. A single
        // reading leaves a range of zero, which must not be used as a divisor.
        feed(m, 1, c.values);
        EXPECT_EQ(m.row(1).colour, c.colour) << c.type << " at " << c.values.back();
    }
}

TEST(Calibration, AsymmetryNeedsTheDeveloperOptionAndReportsItsNumbers)
{
    ProfileDocument doc;
    fillSensorRow(doc, 1, "rX");
    // Port 1 leads to the board chosen in sr_01_typ, and board and sub-port together give the
    // rule. The board must therefore be selected before restart reads the document.
    setAxisCells(doc, 1, { { "Source", "KXR_Stick" }, { "Port", "1" }, { "Sub.Port", "3" } });
    doc.select(selectControl("sr_01_typ"), static_cast<int>(board::kOrin));
    CalibrationMeasurement m;
    m.restart(doc);
    ASSERT_EQ(m.row(1).rule, (CalibrationRule { 0, 45 }));
    ASSERT_EQ(m.row(1).board, board::kOrin);

    // These ticks set the ends at 1000 and 3000 even with the developer option off; the later
    // readings are measured against them.
    feed(m, 1, { 1000, 3000, 2000 }, false);
    EXPECT_EQ(m.row(1).colour, kCalibrationBarNormal);
    EXPECT_EQ(m.debugText(), "");

    // The difference is taken relative to the smaller side: (1200 - 800) / 800 is 50 %, above the
    // limit of 45. The text gives the limit first, then the measured figure.
    feed(m, 1, { 1800 }, true); // 800 below, 1200 above: 50 % asymmetric
    EXPECT_EQ(m.debugText(), "rX [045|050] ");
    EXPECT_EQ(m.row(1).colour, kCalibrationBarAlarm);
    feed(m, 1, { 2000 }, true);
    EXPECT_EQ(m.debugText(), "rX [045|000] ");
    EXPECT_EQ(m.row(1).colour, kCalibrationBarNormal);
    // With nothing on one side there is no ratio to form, and the bar raises the alarm all the
    // same.
    feed(m, 1, { 3000 }, true); // at an end: one side is empty
    EXPECT_EQ(m.row(1).colour, kCalibrationBarAlarm);
}

TEST(Calibration, RestartShowsSourcedRowsAndLeavesVirtualOnesUnticked)
{
    ProfileDocument doc;
    fillSensorRow(doc, 1, "X");
    setAxisCells(doc, 1, { { "Offset", "180°" } });
    fillSensorRow(doc, 2, "Y");
    setAxisCells(doc, 2, { { "Source", "Virtual" } });
    fillSensorRow(doc, 4, "Z");
    setAxisCells(doc, 4, { { "Source", "KXR_Stick" }, { "Port", "2" }, { "Sub.Port", "2" }, { "Offset", "90°" } });
    doc.select(selectControl("sr_02_typ"), static_cast<int>(board::kOrinVantorR));
    CalibrationMeasurement m;
    m.restart(doc);
    // Rows 1, 2 and 4 count as active: a virtual source is shown and counted although it starts
    // unticked, and row 3 has no source.
    EXPECT_EQ(m.activeRows(), 3);
    EXPECT_TRUE(m.row(1).enabled);
    EXPECT_TRUE(m.row(2).shown);
    EXPECT_FALSE(m.row(2).enabled);
    EXPECT_FALSE(m.row(3).shown);
    EXPECT_EQ(m.row(4).sensorText(), "KXR_Stick 90°");
    EXPECT_EQ(m.row(4).offsetPosition, 1);
    EXPECT_EQ(m.triggerRow(), std::optional<std::size_t>(4));

    // an offset already set is taken off before measuring
    std::array<std::uint16_t, kCalibrationRows> raw {};
    // The raw array counts from 0, so these two readings go to rows 1 and 4.
    raw[0] = 20000;
    raw[3] = 1000;
    m.tick(raw, false);
    EXPECT_EQ(m.row(4).barPosition, 1000); // quarter 0 for sub-port 2: no shift
    EXPECT_EQ(m.row(1).history[0], 50000); // 20000 less half a turn, round the zero
}

TEST(Calibration, SaveTracesEachWrittenRow)
{
    ProfileDocument doc = oneAxis("Analog");
    CalibrationMeasurement m;
    m.restart(doc);
    // Two readings leave half of each set empty. R lists the newest first and marks gaps as none;
    // L shows gaps as 65535 and H as 0, and both still average 150 because gaps are not counted.
    feed(m, 1, { 100, 200 });
    const auto trace = m.save(doc);
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0],
        "AXIS CALIBRATION [1] R[150][200 100 none none] L[150][65535 65535 200 100] H[150][0 0 200 100] "
        "LC[0][0 0 0 0] HC[150][65535 65535 200 100]");
}

// ---- simplified view

TEST(LiteView, ShowsNamedRowsOnly)
{
    ProfileDocument doc;
    EXPECT_FALSE(liteLayout(doc).anyNamed);
    fillSensorRow(doc, 1, "X");
    fillSensorRow(doc, 3, "Z");
    const LiteLayout layout = liteLayout(doc);
    EXPECT_TRUE(layout.anyNamed);
    EXPECT_EQ(layout.rowShown, (std::array<bool, 8> { true, false, true, false, false, false, false, false }));
    // The layout arrays count from 0, so index 2 is row 3.
    EXPECT_EQ(layout.sources[2], "KXR_Sens");
}

TEST(LiteView, OnlyNamesAndSourcesMoveTheLayout)
{
    // a load writes every cell; the page lays itself out again only for these two
    ProfileDocument doc;
    // The lookup is dereferenced unchecked, so a caption used below has to exist in the axes
    // table.
    const auto column = [&](std::string_view caption) { return *doc.columnIndexByCaption(TableId::Axes, caption); };
    struct Case {
        std::size_t row;
        std::string_view caption;
        bool selectors, layout;
    };
    // The simplified view has rows 1 to 8, so rows 0 and 9 have no effect even for a name. The two
    // effects are separate: a name or source moves the layout, an inversion or dead zone refreshes
    // the selectors.
    for (const Case &c :
        { Case { 1, "Name", false, true }, Case { 8, "Source", false, true }, Case { 2, "Inversion", true, false },
            Case { 3, "DZ BEG", true, false }, Case { 3, "DZ END", true, false }, Case { 4, "DZ DYN", true, false },
            Case { 5, "Cal.LOW", false, false }, Case { 5, "Raw Value", false, false },
            Case { 9, "Name", false, false }, Case { 0, "Name", false, false } }) {
        const LiteCellEffect effect = liteCellEffect(doc, c.row, column(c.caption));
        EXPECT_EQ(effect.selectors, c.selectors) << c.row << " " << c.caption;
        EXPECT_EQ(effect.layout, c.layout) << c.row << " " << c.caption;
    }
}

// Selectors of different rows can be out of step with the table, so applying an edit must read and
// write just the row it is given.
TEST(LiteView, AnEditWritesOnlyItsOwnRow)
{
    ProfileDocument doc;
    fillSensorRow(doc, 1, "X");
    fillSensorRow(doc, 2, "Y");
    setAxisCells(doc, 1,
        { { "DZ BEG", "5%" }, { "DZ LOW", "2%" }, { "Cal.BEG", "1000" }, { "Cal.END", "59000" }, { "DZ DYN", "200" } });
    // the selectors of row 1 still hold their defaults: an edit of row 2 must not bring them in
    doc.select(selectControl("osi_lite_dzl_02"), 3);
    applyLiteDeadZones(doc, 2);
    EXPECT_EQ(axisCell(doc, 2, "DZ LOW"), "3%");
    EXPECT_EQ(axisCell(doc, 1, "DZ BEG"), "5%");
    EXPECT_EQ(axisCell(doc, 1, "DZ LOW"), "2%");

    doc.select(selectControl("osi_lite_inv_01"), 1);
    applyLiteInversion(doc, 1);
    EXPECT_EQ(axisCell(doc, 1, "Inversion"), "True");
    EXPECT_EQ(axisCell(doc, 2, "Inversion"), "False");
    EXPECT_EQ(axisCell(doc, 1, "Cal.BEG"), "1000"); // not mirrored

    // the band box goes to 1.5 %, the cell to 200 hundredths: row 1's 2.0 stays
    doc.setDigit(digitControl("osi_lite_ddz_02"), 0.7);
    applyLiteDynamicDeadBand(doc, 2);
    EXPECT_EQ(axisCell(doc, 2, "DZ DYN"), "70");
    EXPECT_EQ(axisCell(doc, 1, "DZ DYN"), "200");

    // a row without an axis takes nothing
    doc.select(selectControl("osi_lite_dzl_03"), 4);
    doc.select(selectControl("osi_lite_inv_03"), 1);
    doc.setDigit(digitControl("osi_lite_ddz_03"), 1.0);
    applyLiteDeadZones(doc, 3);
    applyLiteInversion(doc, 3);
    applyLiteDynamicDeadBand(doc, 3);
    for (const char *caption : { "DZ LOW", "Inversion", "DZ DYN" })
        EXPECT_EQ(axisCell(doc, 3, caption), "---") << caption;
}

TEST(LiteView, ShowsWhatTheTableHoldsAfterTheWizard)
{
    // the wizard writes cells only; the view takes them from the table
    ProfileDocument doc;
    // The rest of the test reads cells that the wizard fills in, so a failed build ends it here.
    ASSERT_TRUE(buildPresetProfile(
        doc, { "KXR.CNT.V08", "[FLIGHT BASE] KXR Sarvik-20", "[FLIGHT GRIP] KXR Sarvik-20 (Standard, LH, BE, R)", "" })
                    .built);
    // The cells are changed before the view is filled. 200 hundredths is more than the box offers
    // for editing, and the view must still show 2.0 rather than cut it down.
    setAxisCells(doc, 1, { { "Inversion", "True" }, { "DZ DYN", "200" } });
    showTableInLite(doc);
    struct Row {
        std::size_t row;
        std::string_view inversion, begin, centre, end;
        double band;
    };
    for (const Row &r : { Row { 1, "inversion", "2%", "2%", "2%", 2.0 }, Row { 2, "normal", "2%", "2%", "2%", 0 },
             Row { 3, "normal", "5%", "OFF", "5%", 0.5 }, Row { 4, "normal", "OFF", "OFF", "OFF", 0 } }) {
        SCOPED_TRACE(r.row);
        // Control names end in the row number padded to two digits, such as osi_lite_inv_01.
        const auto name = [&](const char *prefix) { return numberedName(prefix, static_cast<int>(r.row), 2); };
        EXPECT_EQ(doc.selectedText(selectControl(name("osi_lite_inv_"))), r.inversion);
        EXPECT_EQ(doc.selectedText(selectControl(name("osi_lite_dzb_"))), r.begin);
        EXPECT_EQ(doc.selectedText(selectControl(name("osi_lite_dzl_"))), r.centre);
        EXPECT_EQ(doc.selectedText(selectControl(name("osi_lite_dze_"))), r.end);
        EXPECT_DOUBLE_EQ(doc.digit(digitControl(name("osi_lite_ddz_"))), r.band);
    }

    // Y's centre zone to 3 %: X keeps its 2 % zones
    doc.select(selectControl("osi_lite_dzl_02"), 3);
    applyLiteDeadZones(doc, 2);
    EXPECT_EQ(axisCell(doc, 2, "DZ LOW"), "3%");
    for (const char *caption : { "DZ BEG", "DZ LOW", "DZ END" })
        EXPECT_EQ(axisCell(doc, 1, caption), "2%") << caption;
}

} // namespace
