#pragma once

#include "core/axes/axis_editor.h"

#include <string>
#include <vector>

namespace kxr {

// What the axis editor's preview shows, worked out from the editor's values for an area of
// width x height pixels: spans are x ranges in pixels, texts anchor at their top-left corner.
struct AxisPreviewScene {
    struct Span {
        int left = 0;
        int right = 0;
        friend bool operator==(const Span &, const Span &) = default;
    };
    int width = 0;
    int height = 0;
    int scale = 0; // a: the x of 100 %
    int centre = 0; // cx
    int middle = 0; // mid: the line between the two bands

    std::vector<Span> output; // the logical segments, upper band
    int outputMarker = 0; // bar centre
    std::string outputText; // "30000 / 50%"
    int outputTextX = 0;
    int outputTextY = 0;

    bool input = false; // the lower band is drawn (a calibrated axis)
    std::vector<Span> deadZones; // red, lower band
    int inputMarker = 0; // bar centre; beyond the band on the right when the raw value is past the end
    bool inputInDeadZone = false; // the marker and its text are red
    std::string inputText;
    int inputTextX = 0;
    int inputTextY = 0;
};

// AXIS_GFXPaint's arithmetic; `output` is the live logical value 0..60000, `raw` the sensor's
AxisPreviewScene axisPreviewScene(const AxisEditorValues &values, long output, long raw, int width, int height);

} // namespace kxr
