#pragma once

#include <string_view>

namespace kxr {

// The texts both tables use as marks, in cells and in the files that carry them.
inline constexpr std::string_view kEmptyCell = "---"; // unassigned, nothing chosen
inline constexpr std::string_view kTrue = "True";
inline constexpr std::string_view kFalse = "False";

inline constexpr std::string_view boolCell(bool on)
{
    return on ? kTrue : kFalse;
}

} // namespace kxr
