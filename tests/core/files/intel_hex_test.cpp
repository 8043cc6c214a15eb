#include "core/files/intel_hex.h"

#include "core/files/file_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace kxr;

namespace {

// The checksum is the value computed from the line, not the one written in it; valid tells whether
// the line as a whole is accepted.
struct LineCase {
    const char *line;
    std::uint8_t checksum;
    bool valid;
};

class HexLine : public testing::TestWithParam<LineCase> { };

TEST_P(HexLine, ChecksumAndCheck)
{
    EXPECT_EQ(hexLineChecksum(GetParam().line), GetParam().checksum);
    EXPECT_EQ(hexLineValid(GetParam().line), GetParam().valid);
}

// The checksum is the two's complement of the byte sum. For ":0300300002337A1E" the bytes 03, 00,
// 30, 00, 02, 33 and 7A add up to E2, and 100 - E2 gives 1E in hex.
INSTANTIATE_TEST_SUITE_P(Cases, HexLine,
    testing::Values(LineCase { ":00000001FF", 0x00, true }, // count 0: no checksum to give
        LineCase { ":0300300002337A1E", 0x1E, true }, LineCase { ":0300300002337a1e", 0x1E, true },
        LineCase { ":0300300002337A1F", 0x1E, false }, LineCase { "0300300002337A1E", 0x00, false }, // no colon
        LineCase { "", 0x00, false },
        // only the bytes the count names are summed, whatever follows
        LineCase { ":0300300002337A1E77", 0x1E, false },
        // a line cut short: the missing data bytes count as 0
        LineCase { ":03003000", 0xCD, false },
        // pairs that are not hex count as 0
        LineCase { ":03003000ZZ337A", 0x20, false }));

TEST(HexRecord, WrittenUpperCaseWithItsChecksum)
{
    const std::vector<std::uint8_t> data { 0x02, 0x33, 0x7A };
    EXPECT_EQ(hexDataRecord(0x0030, data), ":0300300002337A1E");
    const std::vector<std::uint8_t> full(32, 0xAB);
    const std::string line = hexDataRecord(0x03E0, full);
    // One colon, then two digits per byte: four for count, address and type, 32 of data and one
    // checksum, 75 characters in all.
    EXPECT_EQ(line.size(), 1u + 2 * (4 + 32 + 1));
    EXPECT_EQ(line.substr(0, 9), ":2003E000");
    EXPECT_TRUE(hexLineValid(line));
}

// Byte i holds 0x10 + i, so a misplaced byte would show, and none can be mistaken for the 0xFF of
// an unwritten one.
std::string sixteenBytesAtZero()
{
    std::vector<std::uint8_t> data(16);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(0x10 + i);
    return hexDataRecord(0, data);
}

TEST(IntelHexRead, LoadsDataAndSkipsLinesWithABadChecksum)
{
    const std::string good = sixteenBytesAtZero();
    std::vector<std::string> log;
    auto image = readIntelHex(good + "\r\n:00000001FF\r\n", 64, {}, [&](std::string_view l) { log.emplace_back(l); });
    ASSERT_TRUE(image);
    EXPECT_EQ(image->bytes[0], 0x10);
    EXPECT_EQ(image->bytes[15], 0x1F);
    EXPECT_EQ(image->bytes[16], 0xFF);
    // top is the address of the last byte stored, not a size: sixteen bytes from 0 give 15.
    EXPECT_EQ(image->top, 15u);
    // Two records were read but one line was logged: the end record leaves no entry.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "string[" + good + "] bytes[16] address[0] CRC[0]");

    std::string bad = good;
    // Changes the last checksum digit and nothing else, so the line is refused for its sum alone.
    // Here 78 becomes 79.
    bad.back() = bad.back() == 'F' ? '0' : static_cast<char>(bad.back() + 1);
    log.clear();
    image = readIntelHex(bad + "\n", 64, {}, [&](std::string_view l) { log.emplace_back(l); });
    // The read still succeeds with nothing stored: top stays empty and badLines is what tells the
    // caller.
    ASSERT_TRUE(image);
    EXPECT_TRUE(std::all_of(image->bytes.begin(), image->bytes.end(), [](std::uint8_t b) { return b == 0xFF; }));
    EXPECT_FALSE(image->top);
    EXPECT_EQ(image->badLines, 1u);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("ERROR " + bad + " CRC[", 0), 0u) << log[0];
}

TEST(IntelHexRead, RefusesRecordsPastTheImageAndDataThatIsNotHex)
{
    const std::vector<std::uint8_t> data(16, 0);
    EXPECT_FALSE(readIntelHex(hexDataRecord(56, data), 64));
    // a record that ends on the image's last byte is read; one byte further is refused
    EXPECT_TRUE(readIntelHex(hexDataRecord(48, data), 64));
    EXPECT_EQ(readIntelHex(hexDataRecord(49, data), 64).error(),
        "line 1: the record at address 49 reaches past the image (64 bytes)");
    const std::vector<std::uint8_t> one(1, 0x5A);
    const auto last = readIntelHex(hexDataRecord(63, one), 64);
    ASSERT_TRUE(last) << last.error();
    EXPECT_EQ(last->bytes[63], 0x5A);
    EXPECT_EQ(last->top, 63u);
    EXPECT_FALSE(readIntelHex(hexDataRecord(64, one), 64));
    // "G0" reads as 0 in the checksum, so the line passes it, but the byte itself is not hex
    EXPECT_FALSE(readIntelHex(":01000000G0FF", 64));
}

// The checksum covers whole pairs and the count's bytes: a digit left over, or bytes the count
// does not name, would pass it unread. A line whose checksum is wrong is skipped as before.
TEST(IntelHexRead, RefusesARecordWhoseLengthIsNotTheOneItsCountNames)
{
    const std::string good = sixteenBytesAtZero();
    struct Case {
        std::string line;
        const char *error; // empty: read
    };
    const Case cases[] = {
        { good, "" },
        { good + "0", "line 1: an odd number of hex digits (43) in " },
        { good.substr(0, good.size() - 2) + "00" + good.substr(good.size() - 2),
            "line 1: the record holds 22 bytes, its count makes it 21" },
        { ":00000001F", "line 1: an odd number of hex digits (9) in " },
    };
    for (const Case &c : cases) {
        const auto image = readIntelHex(c.line + "\n:00000001FF\n", 64);
        if (*c.error == 0) {
            EXPECT_TRUE(image) << image.error();
            continue;
        }
        ASSERT_FALSE(image) << c.line;
        EXPECT_EQ(image.error().rfind(c.error, 0), 0u) << image.error();
    }
    // a shorter line whose checksum fails is one of the bad lines a grip file may have
    const auto skipped = readIntelHex(good.substr(0, good.size() - 4) + "\n" + good + "\n", 64);
    ASSERT_TRUE(skipped) << skipped.error();
    EXPECT_EQ(skipped->badLines, 1u);
}

// Every standard record type is understood; what is not a data record never lands in the image
// as data, an unknown type is refused naming its line, and nothing after the end record is read.
TEST(IntelHexRead, RecordTypes)
{
    struct Case {
        const char *file;
        const char *error; // null: read
    };
    // Address 65552 is 0x10010, more than the 16-bit address of a record can hold, so the limit
    // has to be checked after the extended address is added.
    const Case cases[] = {
        { "record_types.hex", nullptr },
        { "unknown_type.hex", "line 2: unknown record type 07" },
        { "moved_beyond.hex", "line 2: the record at address 65552 reaches past the image (64 bytes)" },
        { "no_data.hex", "line 1: no data records before the end record" },
    };
    for (const Case &c : cases) {
        const auto text = readWholeFile(std::string(KXR_FIXTURES_DIR "/bad_input/") + c.file, kHexFileLimit);
        ASSERT_TRUE(text) << text.error();
        const auto image = readIntelHex(*text, 64);
        if (c.error) {
            ASSERT_FALSE(image) << c.file;
            EXPECT_EQ(image.error(), c.error);
            continue;
        }
        ASSERT_TRUE(image) << image.error();
        // the address records (02, 04) and start records (03, 05) store nothing at address 0;
        // the data record after the end record is not read
        EXPECT_TRUE(std::all_of(image->bytes.begin(), image->bytes.begin() + 16, [](auto b) { return b == 0xFF; }));
        // The data sits at 16 to 19, clear of address 0, where an address or start record wrongly
        // taken as data would land.
        EXPECT_EQ(image->bytes[16], 0x11);
        EXPECT_EQ(image->bytes[19], 0x44);
        EXPECT_EQ(image->top, 19u);
    }
    EXPECT_EQ(readIntelHex("", 64).error(), "no data records");
    // The checksum is right (03 + 04 + F9 = 100 in hex), so it is the length of the record that
    // gets it refused.
    EXPECT_EQ(
        readIntelHex(":03000004000000F9\n", 64).error(), "line 1: an extended address record holds 2 bytes, not 3");
}

// Dereferenced during static initialisation, before a test runs, so profile 1 has to exist.
const ChipProfile kChip1 = *chipProfile(1);

// Builds a file of three records: the signature as bytes at address 0, a single 0x55 at
// lastAddress, and the end record. The signature is read as pairs of hex digits. lastAddress is
// cut to 16 bits, so it must not exceed 0xFFFF.
std::string withSignature(std::string_view signature, std::size_t lastAddress)
{
    std::vector<std::uint8_t> start;
    for (std::size_t i = 0; i + 1 < signature.size(); i += 2)
        start.push_back(static_cast<std::uint8_t>(std::stoi(std::string(signature.substr(i, 2)), nullptr, 16)));
    const std::vector<std::uint8_t> one { 0x55 };
    return hexDataRecord(0, start) + "\r\n" + hexDataRecord(static_cast<std::uint16_t>(lastAddress), one)
        + "\r\n:00000001FF\r\n";
}

TEST(FirmwareImage, ExtentCoversThePageOfTheLastByteAndStopsAtTheLimit)
{
    std::vector<std::string> log;
    auto image = loadHexImage(withSignature(kChip1.signature, 0x1BFF), kChip1);
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(image->top, 0x1BFFu);
    // The extent is the end of the 64-byte page that holds top: 0x1BFF lies in the page ending at
    // 0x1C00, and 0x0010 further down gives 64.
    EXPECT_EQ(image->extent, 0x1C00u);
    EXPECT_EQ(image->bytes.size(), kFirmwareImageSize);

    image = loadHexImage(
        withSignature(kChip1.signature, 0x1C00), kChip1, [&](std::string_view l) { log.emplace_back(l); });
    ASSERT_TRUE(image);
    // A byte at 0x1C00 opens a page ending at 0x1C40. The extent is held at the limit 0x1C00, yet
    // the byte itself is still kept in the image.
    EXPECT_EQ(log.back(), "limt_adr[1C00] maxm_adr[1C40]");
    EXPECT_EQ(image->extent, 0x1C00u);
    EXPECT_EQ(image->bytes[0x1C00], 0x55);

    image = loadHexImage(withSignature(kChip1.signature, 0x0010), kChip1);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->extent, 64u);
}

TEST(FirmwareImage, FileForTheOtherChipIsRejectedAfterTheWholeFileIsRead)
{
    std::vector<std::string> log;
    const auto image = loadHexImage(
        withSignature(chipProfile(2)->signature, 0x100), kChip1, [&](std::string_view l) { log.emplace_back(l); });
    ASSERT_FALSE(image);
    EXPECT_EQ(image.error(), "ERROR, Bootloader file have mismatch chip type.");
    ASSERT_EQ(log.size(), 3u); // both records, then the refusal
    EXPECT_EQ(log.back(), "ERROR, Bootloader file have mismatch chip type.");
}

TEST(FirmwareImage, SignatureInALineWithABadChecksumStillCounts)
{
    std::string text = withSignature(kChip1.signature, 0x100);
    // Flipping the lowest bit always changes the character, whatever digit the checksum ends in.
    text[text.find("\r\n") - 1] ^= 1; // spoil the first line's checksum
    const auto image = loadHexImage(text, kChip1);
    ASSERT_TRUE(image);
    // The spoiled line stored nothing, yet the chip was accepted, so the signature cannot be taken
    // from the finished image.
    EXPECT_EQ(image->bytes[0], 0xFF);
    EXPECT_FALSE(chipProfile(3));
}

} // namespace
