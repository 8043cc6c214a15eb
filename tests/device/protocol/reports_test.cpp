/*
 * Fixes the byte layout of the reports exchanged with the controller. Command builders are
 * compared with complete expected reports, so a stray non-zero byte fails as surely as a wrong
 * one. The status and identity reports are written through setters and inspected as raw bytes,
 * with the status getters also checked for splitting flag bits from values. Multi-byte numbers go
 * low byte first throughout.
 */
#include <algorithm>
#include <array>

#include <gtest/gtest.h>

#include "device/protocol/reports.h"

namespace kxr {
namespace {

TEST(Reports, RequestBuildersFillTheDeclaredBytesOnly)
{
    struct Case {
        const char *what;
        CommandReport report;
        std::vector<std::pair<std::size_t, std::uint8_t>> set; // every non-zero byte
    };
    const std::array<std::uint8_t, 3> data { 0xAA, 0xBB, 0xCC };
    const std::array<std::uint8_t, 4> leds { 0x83, 0x8C, 0xB0, 0x80 };
    // The address 1016 is 0x03F8, so bytes 2 and 3 hold 0xF8 and 0x03. Byte 4 is the count and the
    // data starts at byte 5, as the write row shows. The LED preview fills its data but leaves
    // byte 4 at zero.
    const Case cases[] = {
        { "read", request::readMemory(1016, 7), { { 0, 2 }, { 1, 1 }, { 2, 0xF8 }, { 3, 0x03 }, { 4, 7 } } },
        { "write", request::writeMemory(0x0123, data),
            { { 0, 2 }, { 1, 2 }, { 2, 0x23 }, { 3, 0x01 }, { 4, 3 }, { 5, 0xAA }, { 6, 0xBB }, { 7, 0xCC } } },
        { "apply", request::apply(), { { 0, 2 }, { 1, 3 } } },
        { "restart", request::restart(), { { 0, 2 }, { 1, 10 } } },
        { "bootloader", request::enterBootloader(), { { 0, 2 }, { 1, 11 } } },
        { "stop", request::joystickStop(), { { 0, 2 }, { 1, 13 } } },
        { "stop with length", request::joystickStop(1), { { 0, 2 }, { 1, 13 }, { 4, 1 } } },
        { "start", request::joystickStart(), { { 0, 2 }, { 1, 14 }, { 4, 1 } } },
        { "grip colour", request::gripExchange(5, GripRequest::SetValue, 0x15, 1),
            { { 0, 2 }, { 1, 21 }, { 2, 5 }, { 4, 1 }, { 14, 1 }, { 15, 0x15 } } },
        { "grip jump", request::gripJumpToBootloader(3),
            { { 0, 2 }, { 1, 21 }, { 2, 3 }, { 4, 1 }, { 14, 2 }, { 15, 0xD5 } } },
        { "pass-through", request::portPassThrough(5, std::span(data).first(1)),
            { { 0, 2 }, { 1, 22 }, { 2, 5 }, { 4, 1 }, { 5, 0xAA } } },
        { "answer", request::portAnswer(5), { { 0, 2 }, { 1, 23 }, { 2, 5 }, { 4, 6 } } },
        { "port poll stop", request::portPollStop(5), { { 0, 2 }, { 1, 13 }, { 2, 5 }, { 4, 1 } } },
        { "port poll resume", request::portPollResume(5), { { 0, 2 }, { 1, 14 }, { 2, 5 }, { 4, 1 } } },
        { "led restore", request::ledRestore(), { { 0, 2 }, { 1, 100 } } },
        { "led preview", request::ledPreview(Command::LedPreviewStatus, leds),
            { { 0, 2 }, { 1, 101 }, { 5, 0x83 }, { 6, 0x8C }, { 7, 0xB0 }, { 8, 0x80 } } },
    };
    for (const auto &c : cases) {
        // Five leading bytes plus 32 of payload. std::equal runs over the length of bytes(), so
        // this array must not be shorter than the report.
        std::array<std::uint8_t, 37> expected {};
        for (auto [at, v] : c.set)
            expected[at] = v;
        const auto bytes = c.report.bytes();
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), expected.begin())) << c.what << ": " << hexDump(bytes);
    }
    const std::array<std::uint8_t, 40> tooMuch {};
    // The 40 bytes offered are cut to 32, and the length field states the reduced number.
    EXPECT_EQ(request::writeMemory(0, tooMuch).length(), 32) << "never more than the payload holds";
}

TEST(Reports, GripBootloaderAnswerTakesBytes5To10LowBytesFirst)
{
    CommandReport answer = request::portAnswer(5);
    const std::array<std::uint8_t, 6> bytes { 66, 2, 0x34, 0x12, 0xC0, 0x0B };
    // Writes through the payload view into the report itself, from byte 5 on. The pair 0x34, 0x12
    // then reads as 0x1234, and 0xC0, 0x0B as 0x0BC0.
    std::ranges::copy(bytes, answer.payload().begin());
    EXPECT_EQ(GripBootAnswer::from(answer),
        (GripBootAnswer { .type = 66, .subVersion = 2, .crc = 0x1234, .address = 0x0BC0 }));
}

TEST(Reports, StatusViewMasksTheFlagBits)
{
    StatusReport r;
    r.setUptime(1, 2, 3);
    r.setAxisRaw(11, 0xBEEF);
    // Bit 7 is a flag outside the count: 0x85 reads back as 5, and the 0x81 for chain 3 as 1.
    r.setLinkErrors(2, 0x85);
    r.setButton(127, true, 0x7F);
    r.setChainErrors(3, 0x81);
    r.setVoltage(50, true);
    r.setLifetime(0x1234);
    const auto b = r.bytes();
    EXPECT_EQ(b[0], 3);
    EXPECT_EQ(b[2], 1);
    EXPECT_EQ(b[4], 3);
    EXPECT_EQ(b[27], 0xEF);
    EXPECT_EQ(b[28], 0xBE);
    // Pressed flag in bit 7 plus the line bits 0x7F make 0xFF; the getters must separate the two
    // again.
    EXPECT_EQ(b[192], 0xFF);
    // 50 tenths is 0x32, and the alarm bit 0x80 makes it 0xB2.
    EXPECT_EQ(b[206], 0xB2);
    EXPECT_EQ(b[207], 0x34);
    EXPECT_EQ(r.linkErrors(2), 5);
    EXPECT_EQ(r.chainErrors(3), 1);
    EXPECT_TRUE(r.buttonPressed(127));
    EXPECT_EQ(r.buttonLines(127), 0x7F);
    EXPECT_EQ(r.voltageTenths(), 50);
    EXPECT_TRUE(r.voltageAlarm());
}

TEST(Reports, IdentityWordsAreLittleEndianFromByte3)
{
    IdentityReport r;
    r.setOperation(IdentityReport::kWrite);
    r.setBlock(4);
    r.setWord(0, 0x0102);
    r.setWord(63, 0xA1B2);
    const auto b = r.bytes();
    EXPECT_EQ(b[0], 255);
    EXPECT_EQ(b[1], 'W');
    EXPECT_EQ(b[2], 4);
    EXPECT_EQ(b[3], 0x02);
    EXPECT_EQ(b[4], 0x01);
    // Word n starts at byte 3 + 2 * n, so word 63 occupies bytes 129 and 130.
    EXPECT_EQ(b[129], 0xB2);
    EXPECT_EQ(b[130], 0xA1);
}

} // namespace
} // namespace kxr
