#include "core/axes/linearity.h"

#include "core/axes/curves.h"
#include "core/profile/profile_document.h"

#include "tests/core/axes/axes_fixture.h"

#include <gtest/gtest.h>

using namespace kxr;
using kxr::test::axisCell;
using kxr::test::fillSensorRow;
using kxr::test::setAxisCells;

namespace {

// two throttles calibrated over 10000..20000, the procedure started and ticked on
struct Throttles {
    ProfileDocument doc;
    LinearityProcedure p;

    Throttles()
    {
        fillSensorRow(doc, 1, "Throttle");
        fillSensorRow(doc, 2, "Throttle_2");
        for (std::size_t row : { 1, 2 })
            setAxisCells(
                doc, row, { { "Cal.BEG", "10000" }, { "Cal.END", "20000" }, { "Curve type", "Curve set #2" } });
        p.start(doc);
        p.enabled = true;
    }

    // both axes at per mille positions of their travel
    void at(int source, int corrected)
    {
        p.setRaw(1, 10000 + source * 10);
        p.setRaw(2, 10000 + corrected * 10);
        p.tick();
    }

    // one pass through every zone with the corrected axis `lag` per mille behind
    void sweep(int lag = 0)
    {
        for (int d : { 1, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000 })
            at(d + lag, d);
    }
};

} // namespace

TEST(Linearity, ZoneWindows)
{
    struct Case {
        int d;
        int zone;
    };
    const Case cases[]
        = { { 0, 0 }, { 1, 1 }, { 3, 1 }, { 4, 0 }, { 98, 0 }, { 99, 2 }, { 101, 2 }, { 102, 0 }, { 499, 6 },
              { 501, 6 }, { 502, 0 }, { 599, 7 }, { 901, 10 }, { 996, 0 }, { 997, 11 }, { 1000, 11 }, { 1001, 0 } };
    for (const Case &c : cases)
        EXPECT_EQ(linearityZone(c.d), c.zone) << c.d;
}

TEST(Linearity, PositionsSkipAxesWithoutCalibration)
{
    EXPECT_EQ(linearityPosition(15000, 10000, 20000), 500);
    EXPECT_EQ(linearityPosition(10005, 10000, 20000), 0); // 0.5 rounds to even
    EXPECT_EQ(linearityPosition(10015, 10000, 20000), 2); // 1.5 too
    EXPECT_EQ(linearityPosition(5000, 10000, 20000), 0);
    EXPECT_EQ(linearityPosition(25000, 10000, 20000), 1000);
    EXPECT_EQ(linearityPosition(15000, 20000, 10000), 500); // an inverted axis
    EXPECT_EQ(linearityPosition(15000, 10000, 10000), -1);
    EXPECT_EQ(linearityPosition(0, 10000, 20000), -1);
    EXPECT_EQ(linearityPosition(15000, 0, 20000), -1);
}

TEST(Linearity, MatchedThrottlesRecordOneHundredInEveryZone)
{
    Throttles t;
    EXPECT_FALSE(t.p.complete());
    t.sweep();
    ASSERT_TRUE(t.p.complete());
    for (int z = 1; z <= 11; ++z)
        EXPECT_EQ(t.p.offset(z), 100) << z;
    t.p.apply(t.doc);
    const CurveSet set4 = curveSet(t.doc, 4);
    EXPECT_EQ(set4.type, CurveSetType::Normal);
    for (int point : set4.points)
        EXPECT_EQ(point, 100);
    EXPECT_EQ(axisCell(t.doc, 2, "Curve type"), "Linearity set");
    EXPECT_EQ(axisCell(t.doc, 1, "Curve type"), "Curve set #2");
}

TEST(Linearity, ALagAtMidTravelIsRecordedInZoneSix)
{
    Throttles t;
    t.at(530, 500);
    EXPECT_EQ(t.p.sourceBar(), 530);
    EXPECT_EQ(t.p.correctedBar(), 500);
    EXPECT_TRUE(t.p.zoneReached(6));
    EXPECT_EQ(t.p.offset(6), 130);
    EXPECT_FALSE(t.p.zoneReached(5));
    // the last tick inside the window wins
    t.at(510, 501);
    EXPECT_EQ(t.p.offset(6), 109);
}

TEST(Linearity, ApplyLimitsOffsetsToThePointRange)
{
    Throttles t;
    t.sweep(150); // the source runs ahead: 250 at every zone it reaches
    t.at(600, 997); // zone 11 with the corrected axis far ahead: -297
    EXPECT_EQ(t.p.offset(6), 250);
    EXPECT_EQ(t.p.offset(11), -297);
    t.p.apply(t.doc);
    const CurveSet set4 = curveSet(t.doc, 4);
    EXPECT_EQ(set4.points[5], 200);
    EXPECT_EQ(set4.points[10], 0);
}

TEST(Linearity, StartingDisablesTheCorrectedAxisCurveUntilApply)
{
    Throttles t; // started in the fixture
    EXPECT_EQ(axisCell(t.doc, 2, "Curve type"), "Disabled");
    EXPECT_EQ(axisCell(t.doc, 1, "Curve type"), "Curve set #2");
    EXPECT_TRUE(t.p.running());
    EXPECT_EQ(t.p.calibrationBegin(1), 10000);
    EXPECT_EQ(t.p.calibrationEnd(2), 20000);
    const CurveSet set4 = curveSet(t.doc, 4);
    for (int point : set4.points)
        EXPECT_EQ(point, 0);
    EXPECT_EQ(t.p.sourceName(t.doc), "Throttle");
    EXPECT_EQ(t.p.correctedName(t.doc), "Throttle_2");
}

TEST(Linearity, NothingIsRecordedUnlessEnabledOrWithoutCalibration)
{
    Throttles t;
    t.p.enabled = false;
    t.at(500, 500);
    EXPECT_EQ(t.p.correctedBar(), 0);
    EXPECT_FALSE(t.p.zoneReached(6));

    // equal calibration ends: the corrected axis has no position and its bar stays put
    setAxisCells(t.doc, 2, { { "Cal.END", "10000" } });
    t.p.start(t.doc);
    t.p.enabled = true;
    t.at(500, 500);
    EXPECT_EQ(t.p.sourceBar(), 500);
    EXPECT_EQ(t.p.correctedBar(), 0);
    EXPECT_FALSE(t.p.zoneReached(6));
    EXPECT_FALSE(t.p.zoneReached(1));

    // axis 0 is no axis: no zone, no cell written
    Throttles none;
    none.p.corrected = 0;
    none.p.start(none.doc);
    none.at(500, 500);
    EXPECT_FALSE(none.p.zoneReached(6));
    EXPECT_EQ(axisCell(none.doc, 2, "Curve type"), "Disabled"); // from the fixture's own start
}

TEST(Linearity, ResetClearsTheRecordedZones)
{
    Throttles t;
    t.sweep();
    t.p.reset(t.doc);
    EXPECT_EQ(t.p.sourceBar(), 0);
    for (int z = 1; z <= 11; ++z) {
        EXPECT_FALSE(t.p.zoneReached(z));
        EXPECT_EQ(t.p.offset(z), 0);
    }
}
