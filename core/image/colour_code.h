#pragma once

#include <cstdint>

namespace kxr {

// A screen colour as the colour buttons hold it.
struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(const Rgb &, const Rgb &) = default;
};

// The controller shows four levels per channel. A colour code packs them in six bits:
// red in bits 0-1, green in bits 2-3, blue in bits 4-5.
inline constexpr std::uint8_t kColourCodeMask = 0x3F;

// 64 -> 1 and 128 -> 2; anything else keeps its two low bits, so 0 -> 0 and 255 -> 3
// (and a stray 200 drops to 0, which is what the firmware has always been sent).
std::uint8_t colourLevel(std::uint8_t channel);
std::uint8_t channelOfLevel(std::uint8_t level);

std::uint8_t colourCode(Rgb colour);
// Bits above 5 are ignored.
Rgb colourOfCode(std::uint8_t code);

// Colour buttons write black on full yellow, full cyan and white, white on every other colour.
constexpr bool wantsDarkText(Rgb c)
{
    return (c.red == 255 && c.green == 255 && (c.blue == 0 || c.blue == 255))
        || (c.red == 0 && c.green == 255 && c.blue == 255);
}

} // namespace kxr
