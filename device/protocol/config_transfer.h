#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/image/config_image.h"
#include "device/protocol/transport.h"
#include "platform/result.h"

namespace kxr {

inline constexpr std::string_view kDeviceLostText = "Error. USB device lost";
inline constexpr std::string_view kCrcCfgText = "Error CRC16 CFG";
inline constexpr std::string_view kCrcHidText = "Error CRC16 HID";
// a transfer the user stopped between two pieces; nothing is shown for it
inline constexpr std::string_view kCancelledText = "Cancelled";

// What a transfer tells the progress window, and how it learns that the controller is gone.
struct TransferObserver {
    // a new pass: the window opens with `text` and a bar from 1 to `maximum`
    std::function<void(std::string_view text, int maximum)> open;
    // before each piece: the bar position and the line of text
    std::function<void(int position, std::string_view text)> step;
    std::function<void()> close;
    // the connected controller went away (unplugged and dropped by discovery)
    std::function<bool()> deviceLost;
    // the user asked to stop (the progress window's Cancel); honoured only where stopping
    // leaves the controller as it was: between the pieces of a read or the memory test
    std::function<bool()> cancelled;
};

// The checks that come before a read or a write, in their order. `message` is shown to the
// user, `trace` only traced; with neither set the transfer may start.
struct TransferGate {
    bool joystickConnected = false;
    std::string firmware; // connect_frm_str
    std::string required; // connect_sft_str
    bool developer = false; // qui_pcb lets an outdated controller through
    std::uint32_t deviceUptime = 0;
    bool readEnabled = true;
    bool writeEnabled = true;
    bool defaultSet = false;
    int pcbIndex = 0;

    struct Verdict {
        std::string message;
        std::string trace;
        bool proceed() const { return message.empty() && trace.empty(); }
    };
    Verdict forRead() const;
    // the profile check comes after these and is the caller's
    Verdict forWrite() const;
};

struct ReadOutcome {
    Status status; // the error is the full text the user sees
    bool resetProfile = false; // a half-read or damaged profile must not stay in the editors
};

// Reads the setup region (29 x 32 bytes) with both CRC checks and the calibration block
// (12 x 8 bytes) into `record`. The record is only touched by a read that got that far.
ReadOutcome readConfiguration(Transport &transport, ConfigRecord &record, const TransferObserver &observer);

// Stops the joystick, then writes the setup region (31 x 32 bytes, 872..991 as 0xFF) and the
// calibration block (12 x 8), each piece read back. The apply command is separate, so a backup
// can be taken in between. Errors carry the text the user sees.
Status writeConfiguration(Transport &transport, const ConfigRecord &record, const TransferObserver &observer,
    const std::function<void(int piece)> &subProgress = {});
// pause, then command 3: the controller seals, stores and restarts with the new profile
Status applyConfiguration(Transport &transport);

// Writes 0x00, 0x0F, 0xF0 and 0xFF to every byte and reads each back. Leaves 0xFF everywhere.
Status memoryTest(Transport &transport, const TransferObserver &observer);

} // namespace kxr
