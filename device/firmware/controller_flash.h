#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "device/hid/hid_backend.h"
#include "device/protocol/transport.h"
#include "platform/clock.h"
#include "platform/result.h"

namespace kxr {

inline constexpr std::string_view kNoBootloaderText = "No bootloader device detected.";
inline constexpr std::string_view kNoFirmwareFileText = "No file bootloader.";
inline constexpr std::string_view kLeaveBootloaderError = "Error SetOutputReport()";
inline constexpr Clock::Duration kPagePause { 20 };
inline constexpr Clock::Duration kFirmwarePause { 500 };
// the clearing writes: blocks of 32 bytes over the setup region, 872 / 32 rounded up, both ends
inline constexpr int kClearBlockSize = 32;
inline constexpr int kClearBlocks = (872 + kClearBlockSize - 1) / kClearBlockSize; // 28

// What the firmware procedures tell the firmware log and the page bar; every member optional.
// Called on the thread the procedure runs on.
struct FirmwareObserver {
    std::function<void(std::string_view)> log; // a new line
    std::function<void(std::string_view)> replaceLast; // the last line becomes this
    std::function<void(int total)> pagesBegin; // the page bar runs 1..total
    std::function<void(int page)> page;
    // the run-mode controller went away (unplugged)
    std::function<bool()> deviceLost;
};

// Restart into the bootloader: the pause, with `clearProfile` the configuration cleared in 29
// blocks of 0xFF, command 11, the log line. A controller lost while clearing is not
// restarted ("Error. USB device lost"); failed clearing writes do not stop the loop.
Status enterBootloader(
    Transport &transport, bool clearProfile, std::string_view deviceName, const FirmwareObserver &observer);

// The pages of a read file, one output report each, 20 ms apart. Stops at a line that is not
// a page ("Error file bootloader [page #N].") and at a page the bootloader refuses ("Write page
// error [..][..]"); the bootloader keeps what it got.
Status flashPages(
    HidDevice &bootloader, Clock &clock, const std::vector<std::string> &lines, const FirmwareObserver &observer);

// The page lines of a firmware file that passes the page check, or why it does not: the runs
// look at the file before the controller is sent to its bootloader.
Result<std::vector<std::string>> readFirmwareFile(const std::filesystem::path &file);

// The whole flash of a file: refused before anything is sent when the file is missing or fails
// the page check; then the pages, and the closing log line.
Status flashFirmwareFile(
    HidDevice &bootloader, Clock &clock, const std::filesystem::path &file, const FirmwareObserver &observer);

// Leave the bootloader and start the firmware; "Error SetOutputReport()" when the report fails.
Status leaveBootloader(
    HidDevice &bootloader, Clock &clock, Pacing pacing, std::string_view deviceName, const FirmwareObserver &observer);

// The 131-byte factory reset, then the pause; the log line comes in every case.
Status factoryReset(HidDevice *bootloader, Clock &clock, const FirmwareObserver &observer);

} // namespace kxr
