#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kxr {

// Length of the longest feature report in a HID report descriptor, including the report-id
// byte, as the HID stack reports it to applications (0 when there are no feature reports).
// A descriptor without report ids still counts the leading byte.
std::size_t featureReportLength(std::span<const std::uint8_t> descriptor);

} // namespace kxr
