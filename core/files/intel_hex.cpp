#include "core/files/intel_hex.h"

#include "core/files/file_io.h"
#include "core/image/hex_text.h"

namespace kxr {

namespace {

// Byte i after the colon, or nothing when the pair is missing or not hex.
std::optional<std::uint8_t> byteAt(std::string_view line, std::size_t i)
{
    // Two digits per byte after the colon: byte 0, the count, is at 1 and the first data byte,
    // number 4, is at 9.
    const std::size_t at = 1 + 2 * i;
    if (at + 2 > line.size())
        return std::nullopt;
    return parseHexByte(line.substr(at, 2));
}

std::uint8_t byteOrZero(std::string_view line, std::size_t i)
{
    return byteAt(line, i).value_or(0);
}

// The text is split at \n alone, so files with Windows line ends still carry a \r here.
std::string_view withoutLineEnd(std::string_view line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    return line;
}

} // namespace

// Works out what the checksum should be from the count, address, type and data, ignoring the one
// in the line. For :0100000041BE the sum is 0x42 and the result 0xBE. A line without data gives 0.
std::uint8_t hexLineChecksum(std::string_view line)
{
    if (line.empty() || line.front() != ':')
        return 0;
    const std::uint8_t count = byteOrZero(line, 0);
    if (count == 0)
        return 0;
    unsigned sum = 0;
    for (std::size_t i = 0; i < 4u + count; ++i)
        sum += byteOrZero(line, i);
    return static_cast<std::uint8_t>(0x100 - (sum & 0xFF));
}

// Adds up all pairs, the checksum included, so a sound line gives 0: 0x42 + 0xBE is 0x100. An odd
// digit at the end is left out.
std::uint8_t hexLineSum(std::string_view line)
{
    unsigned sum = 0;
    const std::size_t pairs = line.empty() ? 0 : (line.size() - 1) / 2;
    for (std::size_t i = 0; i < pairs; ++i)
        sum += byteOrZero(line, i);
    return static_cast<std::uint8_t>(sum & 0xFF);
}

bool hexLineValid(std::string_view line)
{
    return !line.empty() && line.front() == ':' && hexLineSum(line) == 0;
}

std::string hexDataRecord(std::uint16_t address, std::span<const std::uint8_t> data)
{
    std::string line = ":";
    // The type byte is 0 for data and adds nothing. The count is written as one byte, so data may
    // hold at most 255 bytes.
    unsigned sum = static_cast<unsigned>(data.size()) + (address >> 8) + (address & 0xFF);
    auto put = [&](unsigned byte) { line += formatHex2(static_cast<std::uint8_t>(byte)); };
    put(static_cast<unsigned>(data.size()));
    put(address >> 8);
    put(address & 0xFF);
    put(0);
    for (std::uint8_t b : data) {
        put(b);
        sum += b;
    }
    // When the low byte of the sum is 0 this is 0x100, which the cast in put turns into the right
    // checksum, 00.
    put(0x100 - (sum & 0xFF));
    return line;
}

Result<HexImage> readIntelHex(
    std::string_view text, std::size_t imageSize, std::string_view signature, const HexLog &log)
{
    auto note = [&](const std::string &line) {
        if (log)
            log(line);
    };
    auto fail = [&](std::size_t number, const std::string &why) {
        const std::string text = "line " + std::to_string(number) + ": " + why;
        note("ERROR " + text);
        return Result<HexImage>::failure(text);
    };
    HexImage image;
    image.bytes.assign(imageSize, 0xFF);
    std::vector<bool> written(imageSize, false);
    std::size_t base = 0; // from the extended address records (types 02 and 04)
    bool anyData = false;
    for (std::size_t number = 1; !text.empty(); ++number) {
        const std::size_t end = text.find('\n');
        const std::string_view line = withoutLineEnd(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

        if (line.empty() || line.front() != ':')
            continue;
        // before the checksum test: a damaged line still tells which chip the file is for
        if (!signature.empty() && line.find(signature) != std::string_view::npos)
            image.signatureSeen = true;
        // the checksum sums whole pairs only: a digit left over would pass it unread
        const std::size_t digits = line.size() - 1;
        if (digits % 2 != 0)
            return fail(number, "an odd number of hex digits (" + std::to_string(digits) + ") in " + std::string(line));
        const std::uint8_t sum = hexLineSum(line);
        const std::size_t named = 5u + byteOrZero(line, 0);
        if (sum == 0 && digits != 2 * named)
            return fail(number,
                "the record holds " + std::to_string(digits / 2) + " bytes, its count makes it "
                    + std::to_string(named));
        if (sum != 0) {
            note("ERROR " + std::string(line) + " CRC[" + std::to_string(sum) + "]");
            ++image.badLines;
            continue;
        }
        const std::uint8_t count = byteOrZero(line, 0);
        const std::size_t address16 = static_cast<std::size_t>(byteOrZero(line, 1)) << 8 | byteOrZero(line, 2);
        const std::uint8_t type = byteOrZero(line, 3);
        const auto word = [&] { return static_cast<std::size_t>(byteOrZero(line, 4)) << 8 | byteOrZero(line, 5); };
        switch (type) {
        case kHexData:
            break;
        case kHexEndOfFile:
            image.ended = true;
            return anyData ? Result<HexImage>(std::move(image)) : fail(number, "no data records before the end record");
        case kHexExtendedSegmentAddress:
        case kHexExtendedLinearAddress:
            if (count != 2)
                return fail(number, "an extended address record holds 2 bytes, not " + std::to_string(count));
            base = type == kHexExtendedSegmentAddress ? word() << 4 : word() << 16;
            continue;
        case kHexStartSegmentAddress:
        case kHexStartLinearAddress:
            continue; // where a program starts; nothing to store
        default:
            return fail(number, "unknown record type " + formatHex2(type));
        }
        if (count == 0)
            continue;
        const std::size_t address = base + address16;
        note("string[" + std::string(line) + "] bytes[" + std::to_string(count) + "] address[" + std::to_string(address)
            + "] CRC[0]");
        if (address + count > imageSize)
            return fail(number,
                "the record at address " + std::to_string(address) + " reaches past the image ("
                    + std::to_string(imageSize) + " bytes)");
        for (std::size_t i = 0; i < count; ++i) {
            const std::optional<std::uint8_t> byte = byteAt(line, 4 + i);
            if (!byte)
                return fail(number, "not a hex byte in the line " + std::string(line));
            image.bytes[address + i] = *byte;
            if (!written[address + i]) {
                written[address + i] = true;
                ++image.covered;
            }
        }
        anyData = true;
        const std::size_t last = address + count - 1;
        if (!image.top || last > *image.top)
            image.top = last;
    }
    if (!anyData && image.badLines == 0)
        return Result<HexImage>::failure("no data records");
    return image;
}

// The signature is hex text because it is searched for in the characters of a line, not in the
// bytes. It must match in letter case and lie within one line.
std::optional<ChipProfile> chipProfile(int subVersion)
{
    switch (subVersion) {
    case 1:
        return ChipProfile { 1, 0x1C00, "11241FBECFEFD2E0" };
    case 2:
        return ChipProfile { 2, 0x0C00, "11241FBECFEFD1E0" };
    default:
        return std::nullopt;
    }
}

Result<FirmwareImage> loadHexImage(std::string_view text, const ChipProfile &chip, const HexLog &log)
{
    Result<HexImage> read = readIntelHex(text, kFirmwareImageSize, chip.signature, log);
    if (!read)
        return Result<FirmwareImage>::failure(read.error());
    if (!read->signatureSeen) {
        const std::string message = "ERROR, Bootloader file have mismatch chip type.";
        if (log)
            log(message);
        return Result<FirmwareImage>::failure(message);
    }
    FirmwareImage image;
    image.bytes = std::move(read->bytes);
    image.top = read->top.value_or(0);
    // whole pages: the page holding the last byte is included
    image.extent = (image.top / 64 + 1) * 64;
    // Logged before the cut below, so the log shows the length the file asked for.
    if (log)
        log("limt_adr[" + formatHex4(static_cast<std::uint16_t>(chip.limit)) + "] maxm_adr["
            + formatHex4(static_cast<std::uint16_t>(image.extent)) + "]");
    // Both limits are multiples of 64, so the cut length is still whole pages. Only extent is cut;
    // bytes and top keep what was read.
    if (image.extent > chip.limit)
        image.extent = chip.limit;
    return image;
}

Result<FirmwareImage> loadHexImageFile(const std::filesystem::path &path, const ChipProfile &chip, const HexLog &log)
{
    Result<std::string> text = readWholeFile(path, kHexFileLimit);
    if (!text)
        return Result<FirmwareImage>::failure(text.error());
    return loadHexImage(*text, chip, log);
}

} // namespace kxr
