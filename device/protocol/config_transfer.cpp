/*
 * Moves a controller's setup and calibration between its EEPROM and a ConfigRecord in small
 * pieces, and can test that memory. The caller asks TransferGate first, then runs a transfer;
 * after a write, applyConfiguration is a separate step. Reads and writes make two passes, setup
 * then calibration, each with its own open and close of the observer. Before a piece the observer
 * is asked whether the device is gone, then told the position, and only then does the transport
 * act. Once a pass is open, each way out closes it, so a progress window is not left behind.
 */
#include "device/protocol/config_transfer.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "device/session/discovery.h"
#include "platform/trace.h"

namespace kxr {

namespace {

constexpr int kSetupReadPieces = 29;
constexpr int kSetupWritePieces = 31;
constexpr std::size_t kPiece = 32;
// The block is cut into pieces of 8 bytes, which gives 12 pieces for a block of 96.
constexpr int kCalibrationPieces = static_cast<int>(device::kCalibrationSize / 8);
constexpr std::size_t kCalibrationPiece = device::kCalibrationSize / kCalibrationPieces;
// the bars run to these whatever the piece counts, as the controller's users know them
constexpr int kSetupBarMaximum = 32;
constexpr int kCalibrationBarMaximum = 8;
// the "[at/last]" of the progress texts: the last piece's address, and the block's end
const std::string kSetupReadLast = std::to_string(kPiece * (kSetupReadPieces - 1));
// Pieces count from 0, so the last of 31 starts at 32 * 30 = 960.
const std::string kSetupWriteLast = std::to_string(kPiece * (kSetupWritePieces - 1));
const std::string kCalibrationEnd = std::to_string(device::kCalibrationBegin + device::kCalibrationSize);
const std::string kMemoryLast = std::to_string(device::kSize - 1);
constexpr int kPatterns = 4;

std::string errorText(const Status &s)
{
    return "Error " + s.error();
}

// An observer without this callback counts as still connected; calling an empty std::function
// would throw.
bool lost(const TransferObserver &o)
{
    return o.deviceLost && o.deviceLost();
}

bool cancelled(const TransferObserver &o)
{
    return o.cancelled && o.cancelled();
}

Status cancelledStatus()
{
    return Status::failure(std::string(kCancelledText));
}

// The three notifiers skip callbacks that are not set, so a transfer can run with a default
// observer and no window.
void open(const TransferObserver &o, std::string_view text, int maximum)
{
    if (o.open)
        o.open(text, maximum);
}

void step(const TransferObserver &o, int position, const std::string &text)
{
    if (o.step)
        o.step(position, text);
}

void close(const TransferObserver &o)
{
    if (o.close)
        o.close();
}

} // namespace

// The first failing check decides, so the order fixes which text the user or the trace gets. The
// firmware check comes first: an outdated connected controller is reported even while the buttons
// are disabled.
TransferGate::Verdict TransferGate::forRead() const
{
    // The required version only has to occur somewhere within the firmware string. Without a
    // joystick this check is passed over and the later ones give the reason.
    if (joystickConnected && firmware.find(required) == std::string::npos && !developer)
        return { outdatedFirmwareWarning(firmware, required), {} };
    if (!readEnabled)
        return { {}, "KXR_JOY_SETUP : Read_MKClick : Exit[btnRead_MK]" };
    if (!writeEnabled)
        return { {}, "KXR_JOY_SETUP : Read_MKClick : Exit[btnWrite_MK]" };
    if (deviceUptime == 0)
        return { {}, "KXR_JOY_SETUP : Read_MKClick : Exit[Uptime]" };
    if (!joystickConnected)
        return { {}, "KXR_JOY_SETUP : Read_MKClick : Exit[DevJoy]" };
    if (defaultSet)
        return { "Device without profile, nothing to load.", {} };
    if (pcbIndex <= 0)
        return { "ERROR. Device PCB[f01].", {} };
    return {};
}

// Differs from forRead in order, with the uptime tested before the buttons, and in having no
// defaultSet check: a device without a profile can be written but not read.
TransferGate::Verdict TransferGate::forWrite() const
{
    if (joystickConnected && firmware.find(required) == std::string::npos && !developer)
        return { outdatedFirmwareWriteWarning(firmware, required), {} };
    if (deviceUptime == 0)
        return { {}, "KXR_JOY_SETUP : Write_MKClick : Exit[UpTime]" };
    if (!readEnabled)
        return { {}, "KXR_JOY_SETUP : Write_MKClick : Exit[btnRead_MK]" };
    if (!writeEnabled)
        return { {}, "KXR_JOY_SETUP : Write_MKClick : Exit[btnWrite_MK]" };
    if (!joystickConnected)
        return { {}, "KXR_JOY_SETUP : Write_MKClick : Exit[DevJoy]" };
    if (pcbIndex <= 0)
        return { "ERROR. Device PCB[f02].", {} };
    return {};
}

// Both regions are collected in local buffers and copied to the record at the very end, so each
// failure leaves the record as it was. resetProfile is set for transport and checksum errors, but
// not for a lost device or a cancel.
ReadOutcome readConfiguration(Transport &transport, ConfigRecord &record, const TransferObserver &observer)
{
    std::array<std::uint8_t, device::kSize> raw;
    raw.fill(0xFF);
    open(observer, "Load KXR device setup", kSetupBarMaximum);
    for (int i = 0; i < kSetupReadPieces; ++i) {
        // Loss is tested before cancel, so when both hold the user sees the device error.
        if (lost(observer)) {
            close(observer);
            return { Status::failure(std::string(kDeviceLostText)), false };
        }
        if (cancelled(observer)) {
            close(observer);
            return { cancelledStatus(), false };
        }
        const std::size_t at = kPiece * static_cast<std::size_t>(i);
        // The bar counts from 1 while the address counts from 0: the third piece shows position 3
        // and "[64/896]".
        step(observer, i + 1, "Reading setup EEPROM [" + std::to_string(at) + "/" + kSetupReadLast + "]");
        // The piece lands in raw at its device offset, so the checksums below see the setup as it
        // lies in the controller.
        if (auto st = transport.readMemory(static_cast<std::uint16_t>(at), std::span(raw).subspan(at, kPiece)); !st) {
            close(observer);
            return { Status::failure(errorText(st)), true };
        }
    }

    // check before touching the record, so a damaged image never reaches the editors
    const auto crc = checkSetup(std::span<const std::uint8_t>(raw).first(device::kSetupSize));
    if (!crc.regionA || !crc.regionB) {
        close(observer);
        // regionA stands for the CFG text and is named first: if both regions fail, the message is
        // CFG.
        return { Status::failure(std::string(crc.regionA ? kCrcHidText : kCrcCfgText)), true };
    }
    // The setup is set aside because raw is used again for the calibration pass.
    std::array<std::uint8_t, device::kSetupSize> setup;
    std::copy_n(raw.begin(), device::kSetupSize, setup.begin());

    close(observer);
    raw.fill(0xFF);
    open(observer, "Load KXR device calibration", kCalibrationBarMaximum);
    for (int i = 1; i <= kCalibrationPieces; ++i) {
        // Here i counts from 1, so the first address is kCalibrationBegin itself and the twelfth
        // lies 88 bytes further.
        const std::size_t address
            = device::kCalibrationBegin - kCalibrationPiece + kCalibrationPiece * static_cast<std::size_t>(i);
        if (lost(observer)) {
            close(observer);
            return { Status::failure(std::string(kDeviceLostText)), false };
        }
        if (cancelled(observer)) {
            close(observer);
            return { cancelledStatus(), false };
        }
        step(observer, i, "Reading calibration EEPROM [" + std::to_string(address) + "/" + kCalibrationEnd + "]");
        // The calibration is gathered from the start of raw, not at its device address, so this
        // offset differs from the one read from.
        auto piece = std::span(raw).subspan(kCalibrationPiece * static_cast<std::size_t>(i - 1), kCalibrationPiece);
        if (auto st = transport.readMemory(static_cast<std::uint16_t>(address), piece); !st) {
            close(observer);
            return { Status::failure(errorText(st)), true };
        }
    }
    std::copy(setup.begin(), setup.end(), record.setup().begin());
    std::copy_n(raw.begin(), device::kCalibrationSize, record.calibrationBlock().begin());
    close(observer);
    return {};
}

// The joystick is stopped before the first write. Nothing is rolled back on an error: pieces
// already written stay in the EEPROM. The cancel callback is not consulted, since stopping midway
// would leave a mix of old and new setup.
Status writeConfiguration(Transport &transport, const ConfigRecord &record, const TransferObserver &observer,
    const std::function<void(int piece)> &subProgress)
{
    if (auto st = transport.send(request::joystickStop()); !st)
        return st; // shown as it is, without "Error "

    std::array<std::uint8_t, device::kSize> raw;
    raw.fill(0xFF);
    // Only the setup bytes replace the fill, so the pieces past its end write 0xFF.
    std::copy(record.setup().begin(), record.setup().end(), raw.begin());
    open(observer, "Save KXR device setup", kSetupBarMaximum);
    for (int i = 0; i < kSetupWritePieces; ++i) {
        // Called before the loss check, so it also hears of a piece that is then not written. It
        // gets 0 to 30 in this pass and counts from 1 in the calibration pass.
        if (subProgress)
            subProgress(i);
        if (lost(observer)) {
            close(observer);
            return Status::failure(std::string(kDeviceLostText));
        }
        const std::size_t at = kPiece * static_cast<std::size_t>(i);
        step(observer, i + 1,
            "Writing setup EEPROM / Verify EEPROM [" + std::to_string(at) + "/" + kSetupWriteLast + "]");
        if (auto st = transport.writeMemoryVerified(static_cast<std::uint16_t>(at), std::span(raw).subspan(at, kPiece));
            !st) {
            close(observer);
            return Status::failure(errorText(st));
        }
    }
    close(observer);

    raw.fill(0xFF);
    const auto &bytes = record.bytes();
    // The source offset is the record's own and the target is the start of raw; the device address
    // comes in only when a piece is sent.
    std::copy_n(bytes.begin() + record::kCalibrationBegin, device::kCalibrationSize, raw.begin());
    open(observer, "Save KXR device calibration", kCalibrationBarMaximum);
    for (int i = 1; i <= kCalibrationPieces; ++i) {
        const std::size_t address = device::kCalibrationBegin + kCalibrationPiece * static_cast<std::size_t>(i - 1);
        if (subProgress)
            subProgress(i);
        if (lost(observer)) {
            close(observer);
            return Status::failure(std::string(kDeviceLostText));
        }
        step(observer, i,
            "Writing calibration EEPROM / Verify EEPROM [" + std::to_string(address) + "/" + kCalibrationEnd + "]");
        auto piece = std::span(raw).subspan(kCalibrationPiece * static_cast<std::size_t>(i - 1), kCalibrationPiece);
        if (auto st = transport.writeMemoryVerified(static_cast<std::uint16_t>(address), piece); !st) {
            close(observer);
            return Status::failure(errorText(st));
        }
    }
    close(observer);
    return {};
}

Status applyConfiguration(Transport &transport)
{
    // The pause must come before the command, as the controller restarts on it.
    transport.pause();
    if (auto st = transport.send(request::apply()); !st)
        return Status::failure(errorText(st));
    return {};
}

// Overwrites the whole EEPROM, so a configuration worth keeping must be read beforehand. One
// pattern runs over all addresses before the next begins; a test stopped at address 100 of the
// second pattern leaves 0x0F in bytes 0 to 99 and 0x00 above.
Status memoryTest(Transport &transport, const TransferObserver &observer)
{
    if (auto st = transport.send(request::joystickStop()); !st)
        return st;
    open(observer, "Check EEPROM", static_cast<int>(device::kSize - 1));
    // Together the patterns put both a 0 and a 1 into every bit, and the middle two set the halves
    // of a byte to opposite values.
    const std::uint8_t patterns[kPatterns] = { 0x00, 0x0F, 0xF0, 0xFF };
    for (int k = 0; k < kPatterns; ++k) {
        const std::uint8_t p = patterns[k];
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", p);
        for (int a = 0; a < static_cast<int>(device::kSize); ++a) {
            // a closed progress window stops the test quietly
            if (cancelled(observer)) {
                close(observer);
                return cancelledStatus();
            }
            if (lost(observer)) {
                close(observer);
                return Status::failure(std::string(kDeviceLostText));
            }
            // The position is the address alone, so the bar starts again at 0 with each pattern;
            // the text tells the passes apart as 0/3 to 3/3.
            step(observer, a,
                "Check EEPROM : Pattern[" + std::string(hex) + " " + std::to_string(k) + "/"
                    + std::to_string(kPatterns - 1) + "] Address[" + std::to_string(a) + "/" + kMemoryLast + "]");
            const auto address = static_cast<std::uint16_t>(a);
            const std::uint8_t out[1] = { p };
            std::uint8_t back[1] = { 0 };
            if (auto st = transport.writeMemory(address, out); !st) {
                close(observer);
                return Status::failure(errorText(st));
            }
            if (auto st = transport.readMemory(address, back); !st) {
                close(observer);
                return Status::failure(errorText(st));
            }
            // The first mismatch ends the test, with its pattern and address in the message.
            if (back[0] != p) {
                close(observer);
                return Status::failure(
                    "Error Verification Error : Pattern[" + std::string(hex) + "] Address[" + std::to_string(a) + "]");
            }
        }
    }
    close(observer);
    return {};
}

} // namespace kxr
