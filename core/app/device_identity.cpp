/*
 * Holds the typing rules of the identity fields and the arithmetic that keeps the chosen side
 * inside the product id. The functions are stateless, so the caller must remember the current side
 * and pass it to pidForSide as the one to take off.
 */
#include "core/app/device_identity.h"

#include <charconv>
#include <cstdio>

namespace kxr::identity {

namespace {

constexpr char32_t kBackspace = 8;

bool latinLetterOrDigit(char32_t key)
{
    return (key >= U'0' && key <= U'9') || (key >= U'A' && key <= U'Z') || (key >= U'a' && key <= U'z');
}

std::string cut(std::string_view text, std::size_t length)
{
    // substr clamps the length, so shorter text comes back whole.
    return std::string(text.substr(0, length));
}

} // namespace

bool nameKeyAccepted(char32_t key)
{
    switch (key) {
    case kBackspace:
    case U' ':
    case U'(':
    case U')':
    case U'-':
    case U'[':
    case U']':
    case U'_':
        return true;
    default:
        return latinLetterOrDigit(key);
    }
}

bool hexKeyAccepted(char32_t key)
{
    return key == kBackspace || (key >= U'0' && key <= U'9') || (key >= U'A' && key <= U'F')
        || (key >= U'a' && key <= U'f');
}

std::string cutName(std::string_view name)
{
    return cut(name, kNameLength);
}

std::string cutId(std::string_view id)
{
    return cut(id, kIdLength);
}

std::uint16_t sideOffset(Side side)
{
    switch (side) {
    case Side::Left:
        return 0x8000;
    case Side::Right:
        return 0x4000;
    case Side::None:
        break;
    }
    return 0;
}

Side toggledSide(Side current, Side button)
{
    return current == button ? Side::None : button;
}

// "9234" from Left to Right loses 0x8000 and gains 0x4000, giving "5234".
std::string pidForSide(std::string_view pid, Side from, Side to)
{
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(pid.data(), pid.data() + pid.size(), value, 16);
    // The whole text must parse: "12G4" stops at the G and counts as 0, not as 0x12.
    if (pid.empty() || ec != std::errc() || end != pid.data() + pid.size())
        value = 0;
    // four digits: a side offset on an id that never had it wraps instead of growing a fifth
    value = (value - sideOffset(from) + sideOffset(to)) & 0xFFFFu;
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

} // namespace kxr::identity
