#include "device/firmware/controller_flash.h"

#include <array>

#include "device/firmware/page_file.h"
#include "device/protocol/config_transfer.h"
#include "platform/trace.h"

namespace kxr {

namespace {

// Calling an empty std::function throws std::bad_function_call, so this helper and replaceLast
// test the optional member first.
void log(const FirmwareObserver &o, std::string_view line)
{
    if (o.log)
        o.log(line);
}

void replaceLast(const FirmwareObserver &o, std::string_view line)
{
    if (o.replaceLast)
        o.replaceLast(line);
}

} // namespace

Status enterBootloader(
    Transport &transport, bool clearProfile, std::string_view deviceName, const FirmwareObserver &observer)
{
    transport.clock().sleep(kFirmwarePause);
    if (clearProfile) {
        std::array<std::uint8_t, kClearBlockSize> erased {};
        erased.fill(0xFF);
        const std::string total = std::to_string(kClearBlocks * kClearBlockSize);
        // The bound is inclusive: i runs 0..28, which makes 29 writes at addresses 0, 32, up to
        // 896. The total is 28 * 32 = 896, so the last line reads [896/896].
        for (int i = 0; i <= kClearBlocks; ++i) {
            if (observer.deviceLost && observer.deviceLost()) {
                log(observer, kDeviceLostText);
                return Status::failure(std::string(kDeviceLostText));
            }
            // a failed block is traced by the transport; the loop goes on as the firmware page
            // always did, and the restart wipes nothing the next attempt could not
            if (Status s = transport.writeMemory(static_cast<std::uint16_t>(i * kClearBlockSize), erased); !s)
                Trace::write("KXR_JOY_SETUP : ClearEEPROM : " + s.error());
            const std::string line = "Clear EEPROM [" + std::to_string(i * kClearBlockSize) + "/" + total + "]";
            // The first block opens a log line and the later ones overwrite it, so the clearing
            // takes up one line of the log.
            if (i == 0)
                log(observer, line);
            else
                replaceLast(observer, line);
        }
    }
    Status sent = transport.send(request::enterBootloader());
    // a refused restart leaves the controller running: saying it went would send the user
    // looking for a bootloader that never comes
    if (!sent) {
        log(observer, "Error " + sent.error());
        return sent;
    }
    log(observer, "Set device [" + std::string(deviceName) + "] to bootloader mode");
    return sent;
}

Status flashPages(
    HidDevice &bootloader, Clock &clock, const std::vector<std::string> &lines, const FirmwareObserver &observer)
{
    const int total = static_cast<int>(lines.size());
    if (observer.pagesBegin)
        observer.pagesBegin(total);
    const std::string totalText = std::to_string(total);
    for (int p = 1; p <= total; ++p) {
        if (observer.page)
            observer.page(p);
        // Pages sent before a bad line are already in the bootloader. flashFirmwareFile avoids
        // that by running checkPageFile over all lines first; a direct caller has to do the same.
        const auto record = pageRecord(lines[static_cast<std::size_t>(p - 1)]);
        if (!record) {
            const std::string text = "Error file bootloader [page #" + std::to_string(p) + "].";
            log(observer, text);
            return Status::failure(text);
        }
        const auto report = bootloader::page(*record);
        // The result is held until after the pause, so the pacing is the same for a refused report
        // as for an accepted one.
        const Status sent = bootloader.setOutputReport(report);
        clock.sleep(kPagePause);
        const std::string at = std::to_string(p) + "/" + totalText;
        if (!sent) {
            const std::string text = "Write page error [" + at + "][" + sent.error() + "]";
            replaceLast(observer, text);
            return Status::failure(text);
        }
        replaceLast(observer, "Write page ok [" + at + "]");
    }
    return {};
}

Result<std::vector<std::string>> readFirmwareFile(const std::filesystem::path &file)
{
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec))
        return Result<std::vector<std::string>>::failure(std::string(kNoFirmwareFileText));
    auto lines = readPageFile(file);
    if (!lines)
        return Result<std::vector<std::string>>::failure("Firmware file cannot be read: " + lines.error());
    if (const auto check = checkPageFile(*lines); !check.ok())
        return Result<std::vector<std::string>>::failure(check.problem);
    return lines;
}

Status flashFirmwareFile(
    HidDevice &bootloader, Clock &clock, const std::filesystem::path &file, const FirmwareObserver &observer)
{
    const auto lines = readFirmwareFile(file);
    if (!lines) {
        log(observer, lines.error());
        return Status::failure(lines.error());
    }
    log(observer, "Start firmware update procedure.");
    log(observer, "Write");
    if (Status s = flashPages(bootloader, clock, *lines, observer); !s)
        return s;
    log(observer, "Firmware update procedure finished. (please close bootloader mode)");
    return {};
}

Status leaveBootloader(
    HidDevice &bootloader, Clock &clock, Pacing pacing, std::string_view deviceName, const FirmwareObserver &observer)
{
    // The caller gets one fixed text in place of the device's own error, and this failure is
    // returned without being logged.
    if (Status s = bootloader.setOutputReport(bootloader::leave()); !s)
        return Status::failure(std::string(kLeaveBootloaderError));
    clock.sleep(pacing.feature);
    log(observer, "Set bootloader [" + std::string(deviceName) + "] to device mode");
    return {};
}

Status factoryReset(HidDevice *bootloader, Clock &clock, const FirmwareObserver &observer)
{
    Status sent;
    // A null bootloader skips both the report and the pause.
    if (bootloader) {
        sent = bootloader->setOutputReport(bootloader::factoryReset());
        clock.sleep(kFirmwarePause);
    }
    log(observer, "Set device to factory default settings");
    return sent;
}

} // namespace kxr
