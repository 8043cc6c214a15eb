/*
 * Compares the crc16 function with a slow bit-by-bit calculation and with the well-known check
 * value of the CRC-16 that has polynomial 0x1021 and start value 0xFFFF.
 */
#include "core/image/crc16.h"

#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace {

// the bitwise definition, to hold the table-driven one against
std::uint16_t slowCrc(const std::vector<std::uint8_t> &bytes)
{
    std::uint16_t r = 0xFFFF;
    for (auto b : bytes) {
        // The highest bit is worked off first, so the byte enters at the top of the register.
        r ^= static_cast<std::uint16_t>(b << 8);
        for (int i = 0; i < 8; ++i)
            r = (r & 0x8000) ? static_cast<std::uint16_t>(((r << 1) & 0xFFFF) ^ 0x1021)
                             : static_cast<std::uint16_t>((r << 1) & 0xFFFF);
    }
    return r;
}

} // namespace

TEST(Crc16, KnownValues)
{
    std::string_view text = "123456789";
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    EXPECT_EQ(kxr::crc16(bytes), 0x29B1);
    // Without any bytes the start value comes back as it is.
    EXPECT_EQ(kxr::crc16({}), 0xFFFF);

    std::vector<std::uint8_t> ff(823, 0xFF);
    EXPECT_EQ(kxr::crc16(ff), slowCrc(ff));
    std::vector<std::uint8_t> ramp(872);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<std::uint8_t>(i * 7 + 3);
    EXPECT_EQ(kxr::crc16(ramp), slowCrc(ramp));
}
