#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kxr {

// Hexadecimal texts as files, settings and the identity fields hold them: digits only, any
// letter case, no sign, no prefix, no blanks.

// The value of one digit, or nothing.
std::optional<std::uint8_t> hexDigitValue(char c);
// The whole text as one number: at least one digit, any count of leading zeros, the value
// within 32 bits; nothing otherwise.
std::optional<std::uint32_t> parseHexDigits(std::string_view text);
// Exactly two digits.
std::optional<std::uint8_t> parseHexByte(std::string_view text);

// "3344": four upper-case digits.
std::string formatHex4(std::uint16_t value);
// "0A": two upper-case digits.
std::string formatHex2(std::uint8_t value);

} // namespace kxr
