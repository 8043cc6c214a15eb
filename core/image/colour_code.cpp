/*
 * Packs a screen colour into a six-bit code and unpacks it; colours whose channels are all 0, 64,
 * 128 or 255 survive the round trip.
 */
#include "core/image/colour_code.h"

#include <array>

namespace kxr {

std::uint8_t colourLevel(std::uint8_t channel)
{
    // 64 and 128 have both low bits clear, so the mask below would turn them into 0.
    if (channel == 64)
        return 1;
    if (channel == 128)
        return 2;
    return channel & 3;
}

std::uint8_t channelOfLevel(std::uint8_t level)
{
    static constexpr std::array<std::uint8_t, 4> kChannel { 0, 64, 128, 255 };
    return kChannel[level & 3];
}

std::uint8_t colourCode(Rgb colour)
{
    return static_cast<std::uint8_t>(
        colourLevel(colour.red) | colourLevel(colour.green) << 2 | colourLevel(colour.blue) << 4);
}

Rgb colourOfCode(std::uint8_t code)
{
    return Rgb { channelOfLevel(code & 3), channelOfLevel((code >> 2) & 3), channelOfLevel((code >> 4) & 3) };
}

} // namespace kxr
