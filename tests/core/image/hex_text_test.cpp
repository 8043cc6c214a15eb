/*
 * Checks the functions that turn hex texts into numbers and back. The parsers give no value for a
 * text that does not fit as a whole, instead of the part read so far, and the formatters give
 * upper-case digits of a fixed width. parseHexWord differs in dropping the digits above the low
 * four.
 */
#include "core/image/hex_text.h"

#include "core/buttons/buttons_conversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

using namespace kxr;

TEST(HexText, ParsesWholeTextsOnly)
{
    struct Case {
        std::string_view text;
        std::optional<std::uint32_t> value;
    };
    // Signs, prefixes and spaces are listed because common library parsers accept some of them.
    const Case cases[] = {
        { "0", 0u },
        { "3344", 0x3344u },
        { "abCD", 0xABCDu },
        { "0000000000ff", 0xFFu }, // leading zeros never overflow
        { "FFFFFFFF", 0xFFFFFFFFu },
        { "100000000", std::nullopt }, // past 32 bits
        { "", std::nullopt },
        { "-1", std::nullopt },
        { "+1", std::nullopt },
        { "0x10", std::nullopt },
        { "$10", std::nullopt }, // the settings' prefix is the caller's business
        { " 10", std::nullopt },
        { "10 ", std::nullopt },
        { "12 4", std::nullopt },
        { "G1", std::nullopt },
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseHexDigits(c.text), c.value) << '"' << c.text << '"';
}

TEST(HexText, ParsesExactlyOnePair)
{
    EXPECT_EQ(parseHexByte("00"), 0x00);
    EXPECT_EQ(parseHexByte("7f"), 0x7F);
    EXPECT_EQ(parseHexByte("Ff"), 0xFF);
    for (std::string_view bad : { "", "1", "123", "1G", "G1", " 1", "-1" })
        EXPECT_FALSE(parseHexByte(bad)) << '"' << bad << '"';
    // Stops before 127, since a signed 8-bit char can never exceed that and c <= 127 would loop
    // forever.
    for (char c = 0; c < 127; ++c) {
        const bool digit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        EXPECT_EQ(hexDigitValue(c).has_value(), digit) << int(c);
    }
}

TEST(HexText, FormatsUpperCaseWithZeros)
{
    EXPECT_EQ(formatHex4(0), "0000");
    EXPECT_EQ(formatHex4(0xab), "00AB");
    EXPECT_EQ(formatHex4(0xFFFF), "FFFF");
    EXPECT_EQ(formatHex2(0), "00");
    EXPECT_EQ(formatHex2(0x0a), "0A");
    EXPECT_EQ(formatHex2(0xFF), "FF");
    // v is wider than 16 bits so that it can step past 0xFFFF and end the loop.
    for (std::uint32_t v = 0; v <= 0xFFFF; v += 0x1111)
        EXPECT_EQ(parseHexDigits(formatHex4(static_cast<std::uint16_t>(v))), v);
}

// dev_vid / dev_pid keep the low four digits of a longer number, unlike the device list's texts
TEST(HexText, IdentityFieldsKeepTheLowWord)
{
    // 0x12345 keeps 0x2345, but a number past 32 bits is still refused below.
    EXPECT_EQ(parseHexWord("12345"), 0x2345);
    EXPECT_EQ(parseHexWord("03eb"), 0x03EB);
    EXPECT_FALSE(parseHexWord("100000000"));
    EXPECT_FALSE(parseHexWord("$3344"));
    EXPECT_EQ(hexWord(0x3344), "3344");
}
