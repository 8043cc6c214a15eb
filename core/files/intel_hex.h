#pragma once

#include "platform/result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kxr {

// Intel HEX lines: ":" count(1) address(2, high first) type(1) data(count) checksum(1), each byte
// as two hex digits.

// `HexLineChecksum`: the checksum byte the line should carry; 0 when the line does not start
// with ":" or its count is 0. Only the data bytes the count names are summed; digits that are
// not hex, or missing, count as 0.
std::uint8_t hexLineChecksum(std::string_view line);
// `HexLineValid`: starts with ":" and all byte pairs after it sum to 0 modulo 256.
bool hexLineValid(std::string_view line);
// The sum of all whole byte pairs after the ":", modulo 256 (0 for a good line).
std::uint8_t hexLineSum(std::string_view line);

// The text of a data record: ":" count, address, "00", data, checksum; upper case, no line end.
std::string hexDataRecord(std::uint16_t address, std::span<const std::uint8_t> data);
inline constexpr std::string_view kHexEndRecord = ":00000001FF";

using HexLog = std::function<void(std::string_view line)>;

// A flat memory filled from data records; bytes no record writes stay 0xFF.
struct HexImage {
    std::vector<std::uint8_t> bytes;
    std::optional<std::size_t> top; // highest address written
    bool signatureSeen = false;
    std::size_t badLines = 0; // skipped for a wrong checksum
    bool ended = false; // the end record was read; without it the file may be cut short
    std::size_t covered = 0; // how many bytes of the image some record wrote
};

// The standard record types.
inline constexpr std::uint8_t kHexData = 0x00;
inline constexpr std::uint8_t kHexEndOfFile = 0x01;
inline constexpr std::uint8_t kHexExtendedSegmentAddress = 0x02;
inline constexpr std::uint8_t kHexStartSegmentAddress = 0x03;
inline constexpr std::uint8_t kHexExtendedLinearAddress = 0x04;
inline constexpr std::uint8_t kHexStartLinearAddress = 0x05;

// One pass over the text, up to the end record. Data records land at their address plus the
// last extended address (02, 04); start addresses (03, 05) are skipped. Lines with a bad
// checksum are logged and skipped. Fails, naming the line, on an unknown record type, a data
// byte that is not hex, a record that reaches past the image, an odd number of digits and a
// record whose length is not the one its count names; fails on a file without data.
Result<HexImage> readIntelHex(
    std::string_view text, std::size_t imageSize, std::string_view signature = {}, const HexLog &log = {});

// The grip bootloader's chips, told apart by the start-up code the compiler puts first.
struct ChipProfile {
    int subVersion;
    std::size_t limit; // the application area the bootloader accepts
    std::string_view signature;
};
std::optional<ChipProfile> chipProfile(int subVersion);

inline constexpr std::size_t kFirmwareImageSize = 8193;

struct FirmwareImage {
    std::vector<std::uint8_t> bytes; // kFirmwareImageSize
    std::size_t top = 0;
    std::size_t extent = 0; // bytes 0..extent-1 are flashed: whole 64-byte pages, cut at the limit
};

// `LoadHexImage`: reads a .hexb for the chip; fails when the chip's signature is missing.
Result<FirmwareImage> loadHexImage(std::string_view text, const ChipProfile &chip, const HexLog &log = {});
Result<FirmwareImage> loadHexImageFile(
    const std::filesystem::path &path, const ChipProfile &chip, const HexLog &log = {});

} // namespace kxr
