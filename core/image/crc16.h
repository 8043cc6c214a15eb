#pragma once

#include <cstdint>
#include <span>

namespace kxr {

// CRC-16 with the CCITT-FALSE parameters: polynomial 0x1021, start 0xFFFF, MSB first,
// no reflection, no final XOR. "123456789" gives 0x29B1.
std::uint16_t crc16(std::span<const std::uint8_t> bytes);
// runs on from `start`, the CRC of the bytes before these
std::uint16_t crc16(std::span<const std::uint8_t> bytes, std::uint16_t start);

} // namespace kxr
