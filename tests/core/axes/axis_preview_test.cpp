/*
 * Checks the numbers axisPreviewScene computes for the preview: spans, marker positions, text
 * positions and dead zones, all in pixels. Each test takes the values from calibrated, changes the
 * few it is about, and passes them with an output value, a raw input and the area size. Output
 * positions scale the value over 0..60000, while input positions scale the raw over
 * calBeg..calEnd, so the same number can land on different pixels.
 */
#include "core/axes/axis_preview.h"

#include <gtest/gtest.h>

using namespace kxr;
using Span = AxisPreviewScene::Span;

namespace {

constexpr int kW = 1023;
constexpr int kH = 239;

// The band is 40000 raw units wide, so on a 1022 pixel scale raw 30000 gives 20000 / 40000 * 1022
// = 511. The log values are percentages of the output scale.
AxisEditorValues calibrated(int calibration)
{
    AxisEditorValues v;
    v.calibration = calibration;
    v.calBeg = 10000;
    v.calLow = 30000;
    v.calHgh = 40000;
    v.calEnd = 50000;
    v.logBeg = 0;
    v.logLow = 40;
    v.logHgh = 60;
    v.logEnd = 100;
    return v;
}

} // namespace

TEST(AxisPreview, StandardGeometry)
{
    const AxisPreviewScene s = axisPreviewScene(calibrated(0), 30000, 30000, kW, kH);
    EXPECT_EQ(s.scale, 1022);
    EXPECT_EQ(s.centre, 512); // 511.5 rounds to even
    EXPECT_EQ(s.middle, 120); // 119.5 too
    EXPECT_EQ(s.outputMarker, 511);
    EXPECT_EQ(s.outputText, "30000 / 50%");
    EXPECT_EQ(s.outputTextX, 521);
    EXPECT_EQ(s.outputTextY, 100);
    EXPECT_EQ(s.inputMarker, 511);
    EXPECT_EQ(s.inputTextY, kH - 21);
}

TEST(AxisPreview, OutputSegmentsFollowTheCalibrationType)
{
    struct Case {
        int calibration;
        bool detentsApart;
        std::vector<Span> spans;
    };
    const Case cases[] = {
        { 0, true, { { 0, 1022 } } },
        { 1, true, { { 0, 409 }, { 409, 1022 } } },
        { 2, true, { { 0, 409 }, { 409, 1022 } } },
        { 3, true, { { 0, 409 }, { 409, 613 }, { 613, 1022 } } },
        { 3, false, { { 0, 409 }, { 613, 1022 } } },
    };
    for (const Case &c : cases) {
        AxisEditorValues v = calibrated(c.calibration);
        // Equal detents drop the middle span, but its neighbours still end at 40 % and 60 % (408.8
        // and 613.2 pixels), which leaves a gap from 409 to 613.
        if (!c.detentsApart)
            v.calHgh = v.calLow;
        EXPECT_EQ(axisPreviewScene(v, 0, 0, kW, kH).output, c.spans) << c.calibration;
    }
}

TEST(AxisPreview, ANewAxisHasNoInputBand)
{
    AxisEditorValues v = calibrated(0);
    // A zero at either end or two equal ends mean there is no band to scale the input over. Naming
    // std::pair once fixes the list's element type for the other braces.
    for (auto [beg, end] : { std::pair { 0L, 60000L }, { 20000L, 0L }, { 20000L, 20000L } }) {
        v.calBeg = beg;
        v.calEnd = end;
        const AxisPreviewScene s = axisPreviewScene(v, 100, 100, kW, kH);
        EXPECT_FALSE(s.input) << beg << " " << end;
        EXPECT_TRUE(s.deadZones.empty());
        EXPECT_FALSE(s.output.empty());
    }
}

TEST(AxisPreview, InputMarkerClampsOnlyOnTheLeft)
{
    const AxisEditorValues v = calibrated(0);
    // 5000 lies below calBeg and would give -127.75, which is held at 0.
    EXPECT_EQ(axisPreviewScene(v, 0, 5000, kW, kH).inputMarker, 0);
    const AxisPreviewScene past = axisPreviewScene(v, 0, 60000, kW, kH);
    EXPECT_EQ(past.inputMarker, 1278); // 50000 / 40000 of the band
    EXPECT_EQ(past.inputTextX, 1218);
}

TEST(AxisPreview, DeadZonesAndTheRedMarker)
{
    AxisEditorValues v = calibrated(1);
    v.dzEnd = 5;
    AxisPreviewScene s = axisPreviewScene(v, 0, 30000, kW, kH);
    ASSERT_EQ(s.deadZones.size(), 1u);
    EXPECT_EQ(s.deadZones[0], (Span { 971, 1022 }));
    EXPECT_FALSE(s.inputInDeadZone);
    EXPECT_TRUE(axisPreviewScene(v, 0, 48200, kW, kH).inputInDeadZone); // x 975

    // Starting again from calibrated drops dzEnd, so the three zones come only from the fields set
    // here.
    v = calibrated(3);
    v.dzBeg = 2;
    v.dzLow = 4;
    v.dzHgh = 10;
    s = axisPreviewScene(v, 0, 30000, kW, kH);
    ASSERT_EQ(s.deadZones.size(), 3u);
    EXPECT_EQ(s.deadZones[0], (Span { 0, 20 }));
    // centre at 511 of 1022: 20.44 each side
    EXPECT_EQ(s.deadZones[1], (Span { 491, 531 }));
    EXPECT_EQ(s.deadZones[2], (Span { 715, 818 })); // 766.5 +- 51.1
    EXPECT_TRUE(s.inputInDeadZone);
    EXPECT_TRUE(axisPreviewScene(v, 0, 10100, kW, kH).inputInDeadZone);
    EXPECT_FALSE(axisPreviewScene(v, 0, 20000, kW, kH).inputInDeadZone);
}

TEST(AxisPreview, TextsMoveLeftNearTheEnd)
{
    // Left of its marker the output text starts 100 pixels back and the input text 60; on the
    // right the output text starts 10 pixels on.
    const AxisPreviewScene s = axisPreviewScene(calibrated(0), 60000, 50000, kW, kH);
    EXPECT_EQ(s.outputMarker, 1022);
    EXPECT_EQ(s.outputText, "60000 / 100%");
    EXPECT_EQ(s.outputTextX, 922);
    EXPECT_EQ(s.inputTextX, 962);
    // x 800 keeps the text on the right, 801 moves it
    EXPECT_EQ(axisPreviewScene(calibrated(0), 46967, 0, kW, kH).outputMarker, 800);
    EXPECT_EQ(axisPreviewScene(calibrated(0), 46967, 0, kW, kH).outputTextX, 810);
    EXPECT_EQ(axisPreviewScene(calibrated(0), 47026, 0, kW, kH).outputTextX, 701);
}
