#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace kxr {

// A controller firmware file (.hexc): one bootloader page per line, each line holding the
// markers "BGN" and "END" around the page record's hexadecimal digit pairs.
inline constexpr std::string_view kPageBegin = "BGN";
inline constexpr std::string_view kPageEnd = "END";
// a controller's application area holds far fewer pages; more means a wrong file
inline constexpr std::size_t kMaxFirmwarePages = 1024;

// The page record of one line, as the bootloader gets it: both markers removed wherever they
// stand (any case), then hexadecimal pairs; a pair that is not hexadecimal reads 0 and an odd
// trailing digit stands alone. Nothing when a marker is missing or the record does not fit
// a page report.
std::optional<std::vector<std::uint8_t>> pageRecord(std::string_view line);

// The file's lines (a trailing carriage return dropped); the error is the system's text.
Result<std::vector<std::string>> readPageFile(const std::filesystem::path &file);

// The check before flashing: every line a well-formed page (both markers, whole hexadecimal
// pairs only, a record that fits) and a page count a controller can hold. A file that fails
// is refused before the controller leaves run mode, so a half-written firmware cannot come
// from a damaged file.
struct PageFileCheck {
    std::size_t pages = 0;
    std::size_t badLine = 0; // 1-based; 0 when the lines are fine
    std::string problem; // empty when the file may be flashed
    bool ok() const { return problem.empty(); }
};
PageFileCheck checkPageFile(const std::vector<std::string> &lines);

} // namespace kxr
