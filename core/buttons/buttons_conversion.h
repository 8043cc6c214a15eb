#pragma once

#include "core/image/config_image.h"
#include "core/profile/profile_document.h"

#include <cstdint>
#include <string_view>

namespace kxr {

// Everything of the setup region but the axes: the buttons table and its decoding panels, the
// hardware inputs and chains, the mode buttons and their indication, the LEDs, the identity and
// power options, and the fields derived for the controller's USB descriptor.

// Document to record, on a record the caller has zero-filled and on which the axes are already
// written: the descriptor fields are derived from the axis names the record holds.
void buttonsToRecord(const ProfileDocument &doc, ConfigRecord &record);

// Record to document. Leaves the refreshes (table checks) to the caller.
void buttonsFromRecord(const ConfigRecord &record, ProfileDocument &doc);

// dev_vid / dev_pid: four hexadecimal digits, any letter case; nothing when not a number.
std::optional<std::uint16_t> parseHexWord(std::string_view text);
// "3344": four upper-case digits.
std::string hexWord(std::uint16_t value);

// Fallbacks for identity texts that are not hexadecimal numbers.
inline constexpr std::uint16_t kFallbackVendorId = 0x3344;
inline constexpr std::uint16_t kFallbackProductId = 0;

} // namespace kxr
