/*
 * Converts between numbers and hexadecimal text. Both parsers share one digit test and reject the
 * whole text on a single bad character, while formatting pads with zeros to a fixed width.
 */
#include "core/image/hex_text.h"

namespace kxr {

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

} // namespace

std::optional<std::uint8_t> hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<std::uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<std::uint8_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<std::uint8_t>(c - 'a' + 10);
    return std::nullopt;
}

std::optional<std::uint32_t> parseHexDigits(std::string_view text)
{
    // Without this check an empty text would pass as 0.
    if (text.empty())
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        const auto digit = hexDigitValue(c);
        // Above 0x0FFFFFFF the shift by four would push out set bits. FFFFFFFF still passes, as
        // the value is exactly 0x0FFFFFFF before its last digit.
        if (!digit || value > (UINT32_MAX >> 4))
            return std::nullopt;
        value = value << 4 | *digit;
    }
    return value;
}

std::optional<std::uint8_t> parseHexByte(std::string_view text)
{
    if (text.size() != 2)
        return std::nullopt;
    const auto high = hexDigitValue(text[0]);
    const auto low = hexDigitValue(text[1]);
    if (!high || !low)
        return std::nullopt;
    return static_cast<std::uint8_t>(*high << 4 | *low);
}

std::string formatHex4(std::uint16_t value)
{
    return { kDigits[value >> 12 & 0xF], kDigits[value >> 8 & 0xF], kDigits[value >> 4 & 0xF], kDigits[value & 0xF] };
}

std::string formatHex2(std::uint8_t value)
{
    return { kDigits[value >> 4 & 0xF], kDigits[value & 0xF] };
}

} // namespace kxr
