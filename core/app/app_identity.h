#pragma once

#include <string_view>

namespace kxr {

// The firmware generation this tool is built for; it also names the tool's own mutex and
// is part of every caption, so that AUTOKILL can find running copies.
inline constexpr std::string_view kFirmwareDate = "20240124";
inline constexpr std::string_view kRequiredFirmware = "KXR-JOY-20240124"; // connect_sft_str
inline constexpr std::string_view kApplicationTitle = "KXR Configuration Tool";

inline constexpr std::string_view kToolMutex = "KXR-JOY-20240124";
inline constexpr std::string_view kShiftMutex = "KXR_SHIFT";
inline constexpr std::string_view kLinkMutex = "KXR_LINK";

} // namespace kxr
