#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/intel_hex.h"
#include "device/protocol/reports.h"
#include "device/protocol/transport.h"
#include "platform/result.h"

namespace kxr::grip {

// The grip bootloader, reached through the controller's port tunnel: one command byte
// (command 22, length 1), then the command's parameter block, then for VERSION the 6-byte answer
// (command 23).
enum class BootCommand : std::uint8_t { Version = 1, CalcCrc, Erase, SetAddress, SetPage1, SetPage2, WritePage, Leave };

inline constexpr std::uint8_t kBootloaderType = 66; // 'B'
inline constexpr std::size_t kPageSize = 64;
inline constexpr std::size_t kHalfPage = kPageSize / 2;

inline constexpr std::string_view kWrongType = "ERROR, Bootloader not detected or wrong type version";
inline constexpr std::string_view kWrongSubVersion = "ERROR, Bootloader not detected or wrong sub version";
inline constexpr std::string_view kDeviceLost = "ERROR, USB device lost";
inline constexpr std::string_view kPageCrcError = "ERROR, Page CRC check";
inline constexpr std::string_view kFlashed = "Firmware updated successfully";
inline constexpr std::string_view kFlashedWithErrors = "Firmware updated with errors.";

std::uint8_t commandByte(BootCommand command);

// What the command fields hold: the address (sr_byte_adr) and the length (sr_byte_len).
struct CommandFields {
    std::uint16_t address = 0;
    std::uint16_t length = 0;
};

// The parameter block of a command; empty for those that take none. The page halves come from
// `image` at the address field; bytes outside it read as erased (0xFF).
std::vector<std::uint8_t> parameters(
    BootCommand command, const CommandFields &fields, std::span<const std::uint8_t> image);

// The command byte, then its parameter block when there is one, each followed by the flash delay.
Status sendCommand(
    Transport &transport, std::uint8_t port, BootCommand command, std::span<const std::uint8_t> params = {});

// VERSION: the command, then the answer request and its read.
Result<GripBootAnswer> readVersion(Transport &transport, std::uint8_t port);

// Why the answer is not a bootloader this tool can flash; nothing when it is one.
std::optional<std::string_view> bootloaderProblem(const GripBootAnswer &answer);

// EXIT FROM BOOTLOADER: VERSION, and RST only when a known bootloader answered. Fails with the
// bootloader error or the transfer's error; `answer` holds what VERSION read, if it got through.
Status exitBootloader(Transport &transport, std::uint8_t port, std::optional<GripBootAnswer> &answer);

// The bootloader's page CRC: SetPag1 starts it over, SetPag2 runs on with the second half.
class PageCrc {
public:
    void firstHalf(std::span<const std::uint8_t> bytes);
    void secondHalf(std::span<const std::uint8_t> bytes);
    std::uint16_t value() const { return m_crc; }

private:
    std::uint16_t m_crc = 0xFFFF;
};

// The step a page shows: 100 - address * 100 / extent, truncated.
int pageProgress(std::size_t address, std::size_t extent);

// The file name field: quotes pasted along with a path are dropped.
std::string stripQuotes(std::string_view text);

struct FlashObserver {
    std::function<void(std::string_view line)> log;
    std::function<void(int percent)> progress;
    std::function<void(const GripBootAnswer &answer)> answer; // every VERSION read
    // the command fields follow the procedure; the length only where it changes
    std::function<void(std::uint16_t address, std::optional<std::uint16_t> length)> fields;
    std::function<bool()> deviceLost;
};

// Reads the firmware file for the chip the bootloader named, writing its lines to the log.
using ImageLoader = std::function<Result<FirmwareImage>(const ChipProfile &chip, const HexLog &log)>;

struct FlashOutcome {
    bool flashed = false; // the chip's CRC over the image equals the file's
    std::optional<FirmwareImage> image; // once the file was read
};

inline constexpr Clock::Duration kSettleTime { 500 }; // twice, before the port is held
inline constexpr Clock::Duration kEraseTime { 1000 };
inline constexpr Clock::Duration kPageWriteTime { 50 };
inline constexpr Clock::Duration kImageCrcTime { 100 };

// UPDATE GRIP FIRMWARE on a controller whose status poll is held: the port's polling stops,
// the bootloader is checked, the file read for its chip, the chip erased and written page by
// page from the top down with a CRC check before and after each write, and the whole image
// compared at the end. Whatever the end, the controller resumes polling the port.
FlashOutcome flashGrip(Transport &transport, std::uint8_t port, const ImageLoader &load, const FlashObserver &observer);

} // namespace kxr::grip
