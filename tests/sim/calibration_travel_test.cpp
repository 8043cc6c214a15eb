/*
 * Checks how a simulated controller moves its axes along scripted points, how a scenario file
 * describes such a travel, and what a grip board records. In most tests a scenario is filled in
 * first and handed to a Rig, whose virtual clock then decides which raw value a read brings, so no
 * real time passes. Axis indices count from 0 in the code but from 1 in a scenario file.
 */
#include "device/protocol/grip_calibration.h"
#include "sim/scenario_json.h"

#include "tests/sim/sim_fixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kxr;
using namespace kxr::sim;
using kxr::sim::test::Rig;

namespace {

TEST(CalibrationTravel, RampsRestWrapAndSpikeOnce)
{
    ControllerScenario s;
    s.travels[0].points = { { 1000, 12000 }, { 2000, 48000 }, { 3000, 30010 } };
    // This axis passes through zero: 60000 is one full turn, so the climb from 55000 to 65000
    // stands at 61000 after 600 ms and reads 1000.
    s.travels[1] = { { { 0, 55000 }, { 1000, 65000 } }, 60000, false, {} };
    s.travels[2].points = { { 0, 12000 } };
    s.travels[2].spikes = { { 500, 15000 } };
    Rig rig(s);

    struct Sample {
        std::uint32_t atMs;
        std::uint16_t axis1, axis2, axis3;
    };
    const Sample samples[] = {
        { 0, 12000, 55000, 12000 }, // before the first point: its value
        { 500, 12000, 0, 15000 }, // 60000 is the zero of the turn; the spike's one read
        { 600, 12000, 1000, 12000 }, { 1500, 30000, 5000, 12000 }, // halfway up; 65000 held and wrapped
        { 4000, 30010, 5000, 12000 }, // at rest
    };
    for (const Sample &sample : samples) {
        const auto now = rig.controller.uptimeMs();
        // The times in the table must not fall, because the difference below is unsigned and would
        // wrap to a huge advance.
        ASSERT_LE(now, sample.atMs);
        rig.clock.advance(Clock::Duration(sample.atMs - now));
        StatusReport r;
        ASSERT_TRUE(rig.transport->readStatus(r));
        EXPECT_EQ(r.axisRaw(0), sample.axis1) << sample.atMs;
        EXPECT_EQ(r.axisRaw(1), sample.axis2) << sample.atMs;
        EXPECT_EQ(r.axisRaw(2), sample.axis3) << sample.atMs;
    }
}

TEST(CalibrationTravel, RepeatingTravelStartsOver)
{
    ControllerScenario s;
    s.travels[0] = { { { 0, 1000 }, { 1000, 2000 } }, 0, true, {} };
    VirtualClock clock;
    VirtualController c(s, clock);
    EXPECT_EQ(c.axisRaw(0, 500), 1500);
    // The pass lasts until the last point, 1000 ms, so 1500 is 500 ms into the second pass. At
    // 2000 the first point wins over the last, giving 1000 and not 2000.
    EXPECT_EQ(c.axisRaw(0, 1500), 1500);
    EXPECT_EQ(c.axisRaw(0, 2000), 1000);
}

TEST(CalibrationTravel, ScenarioFileScriptsTravel)
{
    const auto s = parseScenario(R"({ "controllers": [ { "travel": [
        { "axis": 2, "points": [[1000, 48000], [0, 12000]], "turn": 60000, "repeat": true,
          "spikes": [[700, 15000]] } ] } ] })");
    ASSERT_TRUE(s.ok()) << s.error();
    // Axis 2 of the file lands at index 1. Axis 13 is refused below, and so is a point with a time
    // but no raw value.
    const AxisTravel &t = s->controllers[0].travels[1];
    ASSERT_EQ(t.points.size(), 2u);
    EXPECT_EQ(t.points[0].raw, 12000); // sorted by time
    EXPECT_EQ(t.turn, 60000u);
    EXPECT_TRUE(t.repeat);
    ASSERT_EQ(t.spikes.size(), 1u);
    EXPECT_EQ(t.spikes[0].atMs, 700u);
    EXPECT_FALSE(parseScenario(R"({ "controllers": [ { "travel": [ { "axis": 13 } ] } ] })").ok());
    EXPECT_FALSE(parseScenario(R"({ "controllers": [ { "travel": [ { "axis": 1, "points": [[1]] } ] } ] })").ok());
}

TEST(CalibrationTravel, GripBoardRecordsThePassThroughReports)
{
    ControllerScenario s;
    s.grips.push_back({});
    s.grips.back().port = 5;
    Rig rig(s);
    const auto reports = grip::reportsFor(grip::Button::HallEnd, 80, 40);
    const auto before = rig.clock.now();
    ASSERT_TRUE(grip::sendReports(*rig.transport, 5, reports));
    // half a second before each report, half a second between two, the flash delay after each
    EXPECT_EQ(rig.clock.now() - before, Clock::Duration(3 * 500 + 2 * 500 + 3 * 20));

    const GripBoard *board = rig.controller.grip(5);
    ASSERT_NE(board, nullptr);
    // The two values fill the first eight bytes of one report each, and a third report with zeros
    // there ends the sequence.
    const std::vector<std::vector<std::uint8_t>> expected = {
        { 80, 80, 80, 80, 80, 80, 80, 80, 0xC1, 0xC1, 0xC1, 0 },
        { 40, 40, 40, 40, 40, 40, 40, 40, 0xC2, 0xC2, 0xC2, 0 },
        { 0, 0, 0, 0, 0, 0, 0, 0, 0xC5, 0xC5, 0xC5, 0 },
    };
    EXPECT_EQ(board->received(), expected);
}

TEST(CalibrationTravel, SampledRawFollowsTheTravel)
{
    ControllerScenario s;
    s.travels[5].points = { { 0, 1000 }, { 2000, 3000 } };
    Rig rig(s);
    const auto samples = grip::sampleRaw(*rig.transport, grip::kHallMeasureTime, Clock::Duration(50));
    ASSERT_GE(samples.size(), 15u);
    // The ramp rises by 1 raw unit per millisecond, so a later sample reads higher.
    EXPECT_LT(samples.front()[5], samples.back()[5]);
}

} // namespace
