#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "core/image/config_image.h"
#include "device/firmware/controller_flash.h"
#include "device/firmware/identity_block.h"
#include "device/grip/grip_flash.h"
#include "device/grip/grip_wizard.h"
#include "device/hid/hid_backend.h"
#include "device/protocol/config_transfer.h"
#include "device/protocol/grip_calibration.h"
#include "device/protocol/led_commands.h"
#include "device/protocol/reports.h"
#include "device/protocol/transport.h"
#include "platform/clock.h"
#include "platform/result.h"

namespace kxr {

// What the link is doing; the window shows it and refuses a second transaction meanwhile.
enum class SessionState { Disconnected, Idle, Polling, Reading, Writing, Applying, Restarting, MemoryTest };

// The running firmware is the one this tool was made for (connect_frm_str holds connect_sft_str).
bool firmwareCurrent(std::string_view firmware, std::string_view required);

// Everything the automatic read after connecting looks at, as the window knows it.
struct AutoReadInputs {
    bool enabled = false; // auto_read_config
    bool configLoaded = false;
    std::uint32_t deviceUptime = 0; // from the previous poll
    std::uint32_t millisecondsSinceConnect = 0;
    int pcbIndex = 0;
    bool noProfile = false; // connect_default_set
    bool readEnabled = false;
    bool firmwareCurrent = false;
};
bool autoReadDue(const AutoReadInputs &in);

// One status poll. A failed read keeps the last report that came through, so one lost report
// does not blank the uptime and stop a read from starting.
struct PollResult {
    Status status;
    StatusReport report;
};

// The connected controller in run mode: its device, its transport and what the link is doing.
// Every method that transfers runs on the one device worker, in order; only markLost(),
// requestCancel() and state() may be called from another thread.
class ControllerSession {
public:
    static constexpr Clock::Duration kTransactionPause { 500 };

    explicit ControllerSession(Clock &clock);
    ~ControllerSession();
    ControllerSession(const ControllerSession &) = delete;
    ControllerSession &operator=(const ControllerSession &) = delete;

    // connect: the session takes the opened run-mode interface
    void attach(std::unique_ptr<HidDevice> device, Pacing pacing);
    // the device object goes; a later transfer fails with the device-lost text
    void drop();
    bool connected() const { return m_transport != nullptr; }
    // for tests of the layers below; the tools go through the methods
    Transport *transport() { return m_transport.get(); }

    SessionState state() const { return m_state.load(); }
    // the controller was unplugged: a running transaction stops before its next piece
    void markLost() { m_lost = true; }
    bool lost() const { return m_lost.load(); }
    // stop the running transaction at the next point where stopping is safe
    void requestCancel() { m_cancel = true; }

    // after connecting: the seven profile option bytes
    Result<std::array<std::uint8_t, device::kProfileOptionsSize>> readOptions();
    PollResult poll();
    // pause, then the whole read; `record` is only touched by a read that got through
    ReadOutcome read(ConfigRecord &record, const TransferObserver &observer);
    // pause, joystick stop and the verified write; `written` is the last piece begun (-1 before
    // the first), so the caller knows whether the controller was touched
    Status write(const ConfigRecord &record, const TransferObserver &observer, int &written);
    Status apply();
    // the profile page's SET: one single-byte write per option byte, in the order 1022 (only
    // `withPcb`), 1020, 1018, 1017, 1016. A failed byte does not stop the others; the first
    // failure is returned.
    Status writeOptions(const ProfileOptions &options, bool withPcb);
    // Set PCB: joystick stop, the PCB byte at 1022, restart; the device is dropped afterwards
    Status writePcb(std::uint8_t pcb);
    // pause, joystick stop, the four patterns; the memory holds 0xFF afterwards
    Status memoryTest(const TransferObserver &observer);
    // pause, wait (250 ms steps, at most 10) until a status has been seen, then command 10;
    // the device is dropped afterwards
    Status restart(const std::function<bool()> &statusSeen);

    // --- what the pages start, each one transaction of its own
    // the LED test and the default colours; `buffer` keeps what the last command left
    Status sendLedTest(LedReportBuffer &buffer, const leds::TestBytes &bytes);
    Status sendLedDefaults(LedReportBuffer &buffer);
    // the grip wizard's check of one port
    grip::PortCheck checkGripPort(
        std::uint8_t port, std::optional<std::uint8_t> ledColour, const std::function<bool()> &uptimeKnown);
    // grip sensor commands through the port pass-through, and the raw values an H.POS measures
    Status sendGripReports(std::uint16_t port, std::span<const grip::Report> reports);
    std::vector<std::array<std::uint16_t, StatusReport::kAxes>> sampleRaw(Clock::Duration total, Clock::Duration every);
    // the grip bootloader behind a port
    Status gripCommand(std::uint8_t port, grip::BootCommand command, std::span<const std::uint8_t> params);
    Result<GripBootAnswer> gripVersion(std::uint8_t port);
    Status gripExitBootloader(std::uint8_t port, std::optional<GripBootAnswer> &answer);
    Status gripJumpToBootloader(std::uint8_t port);
    grip::FlashOutcome flashGrip(std::uint8_t port, const grip::ImageLoader &load, grip::FlashObserver observer);
    // the controller's own firmware loop stopped and started again (the grip flashing panel)
    Status stopJoystick();
    Status startJoystick();
    // restart into the bootloader, with `clearProfile` the configuration cleared first
    Status enterBootloader(bool clearProfile, std::string_view deviceName, FirmwareObserver observer);
    // the firmware identity block: the stamp on connecting, and the factory's read and write
    IdentityStamp resetIdentity(int factory, int workstation);
    IdentityRead readIdentity(std::uint8_t block);
    IdentityWrite writeIdentity(std::uint8_t block, const std::array<std::uint16_t, kIdentityShownWords> &shown);

private:
    class Running;
    // the caller's observer plus this session's device-lost and cancel flags
    TransferObserver guarded(const TransferObserver &observer) const;
    static Status deviceLost();

    Clock &m_clock;
    std::unique_ptr<HidDevice> m_device;
    std::unique_ptr<Transport> m_transport;
    std::atomic<SessionState> m_state { SessionState::Disconnected };
    std::atomic<bool> m_lost { false };
    std::atomic<bool> m_cancel { false };
    StatusReport m_lastStatus;
};

} // namespace kxr
