#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kxr {

// How the editors name a stored control, for the lists that name changes (the history view, the
// restore preview, kxr_profile history): the title of its group and its own caption as the pages
// write them, in English and under the page's translation context, and the row where the
// control is one of a numbered series ("#3", "S2").
struct ControlCaption {
    std::string_view context; // "TFormAXS"
    std::string_view group; // "Axes ZOOM"
    std::string_view caption; // "Action button"; empty where the row alone names it
    std::string row; // "#3", "S2", "[G1]"; empty for a control of its own
};

// Nothing for a name the editors do not show (a control kept only for the image conversions).
std::optional<ControlCaption> controlCaption(std::string_view name);

// "Axes ZOOM: Action button", "Delay timers: Click delay timer", "On-board RGB LED #03"; the
// name itself when the editors do not show it
std::string controlCaptionText(std::string_view name);

} // namespace kxr
