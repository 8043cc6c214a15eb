/*
 * Computes the checksum one byte at a time from a table built at compile time, so an input byte
 * costs one lookup instead of eight shift steps.
 */
#include "core/image/crc16.h"

#include <array>

namespace kxr {

namespace {

constexpr std::array<std::uint16_t, 256> makeTable()
{
    std::array<std::uint16_t, 256> table {};
    for (unsigned i = 0; i < 256; ++i) {
        std::uint16_t r = static_cast<std::uint16_t>(i << 8);
        for (int b = 0; b < 8; ++b)
            r = (r & 0x8000) ? static_cast<std::uint16_t>((r << 1) ^ 0x1021) : static_cast<std::uint16_t>(r << 1);
        table[i] = r;
    }
    return table;
}

constexpr auto kTable = makeTable();

} // namespace

std::uint16_t crc16(std::span<const std::uint8_t> bytes)
{
    // Empty input returns this start value unchanged.
    return crc16(bytes, 0xFFFF);
}

std::uint16_t crc16(std::span<const std::uint8_t> bytes, std::uint16_t start)
{
    std::uint16_t r = start;
    // The register's top byte leaves with the shift; combined with the input byte, it selects the
    // entry.
    for (std::uint8_t b : bytes)
        r = static_cast<std::uint16_t>((r << 8) ^ kTable[((r >> 8) ^ b) & 0xFF]);
    return r;
}

} // namespace kxr
