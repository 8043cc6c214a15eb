#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/image/colour_code.h"
#include "device/hid/hid_backend.h"
#include "device/protocol/reports.h"
#include "platform/clock.h"
#include "platform/result.h"
#include "sim/grip_board.h"
#include "sim/scenario.h"

namespace kxr::sim {

// A scenario's image file may be used when it is missing (the first apply makes it) or a
// regular file of exactly one memory image; anything else would be overwritten or cannot be.
Status imageFileUsable(const std::string &file);

// The device side of the protocol: a controller in run mode or in its bootloader, as seen
// from USB. Time comes from the injected clock.
class VirtualController {
public:
    enum class Mode { Run, Bootloader };
    // Remove when it drops off the bus, Add when it is announced again
    using ChangeHook = std::function<void(HidChangeEvent::Action)>;

    static constexpr int kLedGroups = 4; // commands 101..104

    VirtualController(ControllerScenario scenario, Clock &clock);

    const ControllerScenario &scenario() const { return m_scenario; }
    Mode mode() const { return m_mode; }
    // not unplugged and not in the middle of a restart
    bool present() const;
    // bumped at every re-enumeration; handles opened before are dead
    std::uint32_t generation() const { return m_generation; }
    // the HID interfaces it shows now (path and driverKey are the backend's business)
    std::vector<HidDeviceInfo> interfaces() const;

    Status setFeature(int interface, std::span<const std::uint8_t> report);
    Status getFeature(int interface, std::span<std::uint8_t> report);
    Status setOutputReport(int interface, std::span<const std::uint8_t> report);

    void unplug();
    void plug();
    // the chains' check-error counts the status report carries from now on
    void setChainErrors(const std::array<std::uint8_t, 4> &counts) { m_scenario.chainErrors = counts; }
    // the faults from now on (a test lifts them to see what is left afterwards)
    void setFaults(const Faults &faults) { m_scenario.faults = faults; }
    const Faults &faults() const { return m_scenario.faults; }
    void setChangeHook(ChangeHook hook) { m_onChange = std::move(hook); }
    // the host's permission on its nodes changed (a udev rule was installed or taken away)
    void setNoAccess(bool noAccess) { m_scenario.faults.noAccess = noAccess; }

    // inspection, for tests and the demo
    Image &memory() { return m_memory; }
    const Image &memory() const { return m_memory; }
    int transferCount() const { return m_transfers; }
    bool joystickRunning() const { return m_joystickRunning; }
    int applyCount() const { return m_applies; }
    int restartCount() const { return m_restarts; }
    // the pages of the flash now running (cleared when the bootloader is left)
    const std::vector<std::vector<std::uint8_t>> &pages() const { return m_pages; }
    // the pages of the last flash, kept after the bootloader was left
    const std::vector<std::vector<std::uint8_t>> &flashedPages() const { return m_flashed; }
    int factoryResets() const { return m_factoryResets; }
    const std::string &firmwareDate() const { return m_firmwareDate; }
    std::uint8_t shiftFlags() const { return m_shiftFlags; }
    const std::array<std::uint16_t, 64> &identityBlock(std::size_t block) const { return m_identity.at(block); }
    // LED preview bytes of commands 101..104; empty while the stored colours show
    const std::array<std::vector<std::uint8_t>, kLedGroups> &ledPreview() const { return m_ledPreview; }
    // the colour LED `led` (0-based) of a preview group (0: grips, 1: on board, 2: slave,
    // 3: extra) last showed; nothing while the stored colours show
    std::optional<Rgb> ledColour(int group, std::size_t led) const;
    int ledRestoreCount() const { return m_ledRestores; }
    GripBoard *grip(std::uint8_t port);
    const GripBoard *grip(std::uint8_t port) const;
    std::vector<GripBoard> &grips() { return m_grips; }

    // What the host asked for, in order, while recording: tests check the order of transfers.
    struct Request {
        bool get = false; // a feature read
        std::uint8_t report = 0;
        std::uint8_t command = 0; // byte 1 of a command report written; 0 otherwise
        std::uint16_t address = 0; // and its address and length
        std::uint8_t length = 0;
    };
    void setRecording(bool on) { m_recording = on; }
    const std::vector<Request> &requests() const { return m_requests; }

    StatusReport statusReport() const;
    // the raw value an axis (0..11) shows at `t` ms of uptime, spikes aside
    std::uint16_t axisRaw(std::size_t axis, std::uint32_t t) const;
    std::uint32_t uptimeMs() const;

private:
    // what the status report shows of a raw value once the axis's stored offset is applied
    std::int64_t turnedByOffset(std::size_t axis, std::int64_t raw, int quarters) const;
    void damageCrc();
    Status transferGate(int interface, std::size_t length);
    Status handleCommand(const CommandReport &r);
    void answerCommand(std::span<std::uint8_t> report) const;
    void reenumerate(Mode mode);
    std::string flashedFirmwareDate() const;
    void runScripts();
    void traceLeds(int group) const;

    ControllerScenario m_scenario;
    Clock &m_clock;
    ChangeHook m_onChange;

    Mode m_mode;
    Image m_memory;
    // false when the image file was there but unusable: it is then never overwritten
    bool m_storeImage = true;
    std::string m_firmwareDate;
    std::uint32_t m_generation = 0;
    bool m_unplugged = false;
    Clock::Duration m_bootAt { 0 };

    int m_transfers = 0;
    bool m_recording = false;
    std::vector<Request> m_requests;
    int m_applies = 0;
    int m_restarts = 0;
    int m_factoryResets = 0;
    bool m_joystickRunning = true;
    CommandReport m_lastRequest;
    bool m_haveRequest = false;

    std::uint8_t m_shiftFlags = 0;
    std::uint8_t m_shiftExtra = 0;
    std::size_t m_shiftStep = 0;
    std::array<std::uint8_t, 128> m_buttons {};
    std::array<std::size_t, 12> m_spikesShown {};
    std::size_t m_buttonStep = 0;

    std::array<std::array<std::uint16_t, 64>, 5> m_identity;
    std::uint8_t m_identityBlock = 0;
    std::array<std::vector<std::uint8_t>, kLedGroups> m_ledPreview;
    int m_ledRestores = 0;
    std::vector<std::vector<std::uint8_t>> m_pages;
    std::vector<std::vector<std::uint8_t>> m_flashed;
    std::vector<GripBoard> m_grips;
};

} // namespace kxr::sim
