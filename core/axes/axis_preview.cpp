/*
 * Turns the axis editor's values and one live reading into pixel spans, marker positions and
 * texts; it draws nothing itself. The upper band scales percents and the logical output over
 * 0..width - 1. The lower band maps the raw value between the calibration ends, and stays empty
 * when those ends are unset or equal.
 */
#include "core/axes/axis_preview.h"

#include "core/axes/round_even.h"

#include <string>

namespace kxr {

namespace {

constexpr int kNoCentre = 0;
constexpr int kBothDetents = 3;
constexpr double kFullOutput = 60000.0;
constexpr int kTextLimit = 801; // past this the text goes left of its marker

} // namespace

AxisPreviewScene axisPreviewScene(const AxisEditorValues &v, long output, long raw, int width, int height)
{
    AxisPreviewScene s;
    s.width = width;
    s.height = height;
    const int a = width - 1;
    s.scale = a;
    s.centre = roundEven(width / 2.0);
    s.middle = roundEven(height / 2.0);

    auto logX = [a](long percent) { return roundEven(double(percent) * a / 100.0); };
    using Span = AxisPreviewScene::Span;
    switch (v.calibration) {
    case kNoCentre:
        s.output = { Span { logX(v.logBeg), logX(v.logEnd) } };
        break;
    case kBothDetents:
        s.output.push_back(Span { logX(v.logBeg), logX(v.logLow) });
        // With both detents on one raw value the middle segment has no sensor travel behind it, so
        // only the outer two are listed.
        if (v.calLow != v.calHgh)
            s.output.push_back(Span { logX(v.logLow), logX(v.logHgh) });
        s.output.push_back(Span { logX(v.logHgh), logX(v.logEnd) });
        break;
    default: // "With center", "One detent"
        s.output = { Span { logX(v.logBeg), logX(v.logLow) }, Span { logX(v.logLow), logX(v.logEnd) } };
        break;
    }

    s.outputMarker = roundEven(double(output) * a / kFullOutput);
    s.outputText
        = std::to_string(output) + " / " + std::to_string(roundEven(double(output) * 100.0 / kFullOutput)) + "%";
    s.outputTextX = s.outputMarker < kTextLimit ? s.outputMarker + 10 : s.outputMarker - 100;
    s.outputTextY = s.middle - 20;

    const long beg = v.calBeg;
    const long end = v.calEnd;
    if (beg <= 0 || end <= 0 || beg == end)
        return s;
    s.input = true;
    const double span = double(end - beg);
    // A begin above the end makes the span negative too, so a mirrored calibration still runs left
    // to right: 60000 to 10000 with raw 35000 lands at half of a. Only the left side is clamped.
    int pos = roundEven(double(raw - beg) * a / span);
    if (pos < 0)
        pos = 0;
    bool red = false;
    if (v.dzBeg > 0) {
        const int right = roundEven(a * v.dzBeg / 100.0);
        s.deadZones.push_back(Span { 0, right });
        red = red || pos <= right;
    }
    auto around = [&](long point, int n) {
        const double c = double(point - beg) * a / span;
        // The zone is n percent of the whole width, half on each side: a = 800, n = 10 and c = 400
        // give 360..440.
        const Span zone { roundEven(c - a * n / 200.0), roundEven(c + a * n / 200.0) };
        s.deadZones.push_back(zone);
        red = red || (pos >= zone.left && pos <= zone.right);
    };
    if (v.dzLow > 0)
        around(v.calLow, v.dzLow);
    if (v.dzHgh > 0)
        around(v.calHgh, v.dzHgh);
    if (v.dzEnd > 0) {
        const int left = roundEven(a * (100 - v.dzEnd) / 100.0);
        s.deadZones.push_back(Span { left, a });
        red = red || pos >= left;
    }
    s.inputMarker = pos;
    s.inputInDeadZone = red;
    s.inputText = std::to_string(raw);
    s.inputTextX = pos < kTextLimit ? pos + 10 : pos - 60;
    s.inputTextY = height - 21;
    return s;
}

} // namespace kxr
