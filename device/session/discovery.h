#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/hid/hid_backend.h"
#include "device/hid/usb_topology.h"

namespace kxr {

inline constexpr std::string_view kRunModeMark = "KXR-JOY";
inline constexpr std::string_view kBootloaderMark = "KXR-BOOT";
inline constexpr std::string_view kMakerMark = "KELDAR";
inline constexpr std::string_view kNotSupportedMark = "NOT SUPPORTED ";
inline constexpr std::string_view kAnyDevice = "ANY";

// Product names of controllers that carry no profile yet.
bool isNoProfileName(std::string_view productName);

// The firmware text shown for an interface: its serial, or one made from the maker's vendor
// string, marked "NOT SUPPORTED " when it is not the firmware `required`.
std::string identityText(const HidDeviceInfo &device, std::string_view required);

// "3344": four upper-case hexadecimal digits.
std::string hex4(std::uint16_t value);
// a VID/PID text as the list and the settings hold it; nothing when it is not hexadecimal
std::optional<std::uint16_t> parseHex4(std::string_view text);

// One line of the device list.
struct DeviceRow {
    std::string name;
    std::string vid;
    std::string pid;
    std::string firmware;
    std::string connection;
    int index = -1; // position in the enumerated list

    bool notSupported() const { return firmware.find(kNotSupportedMark) != std::string::npos; }
    bool bootloader() const { return firmware.find(kBootloaderMark) != std::string::npos; }
};

// The rows the list shows, sorted by device name as the list is: bootloaders and run-mode
// interfaces with feature reports, each VID/PID/port once. `usbFilter` keeps only the family's
// vendor ids.
std::vector<DeviceRow> buildDeviceRows(
    const std::vector<HidDeviceInfo> &devices, const TListUSB &usb, std::string_view required, bool usbFilter);

// The warning about two controllers with the same VID and PID, for the first such pair.
std::optional<std::string> duplicateWarning(const std::vector<DeviceRow> &rows);

// Which row to connect: a bootloader first, then a controller without profile, then the
// requested VID/PID ("ANY" for both takes the first row).
struct ConnectChoice {
    enum class Kind { None, Bootloader, NoProfile, Requested };
    Kind kind = Kind::None;
    std::size_t row = 0;
};
ConnectChoice chooseConnection(const std::vector<DeviceRow> &rows, std::string_view vid, std::string_view pid);

// base + " Connected to device [name/VID/PID]"
std::string connectedCaption(std::string_view base, const DeviceRow &row);

// The two wordings of the outdated-firmware warning: on selecting or reading, and on writing.
std::string outdatedFirmwareWarning(std::string_view current, std::string_view required);
std::string outdatedFirmwareWriteWarning(std::string_view current, std::string_view required);

// Collapses a burst of change events into one enumeration 500 ms (50 ticks of 10 ms) after the
// last of them.
class EnumerationDebounce {
public:
    static constexpr std::uint16_t kTicks = 50;

    void request();
    // one 10 ms tick; true when the enumeration is due now
    bool tick();

    std::uint16_t delay() const { return m_delay; }
    std::uint16_t state() const { return m_state; }

private:
    std::uint16_t m_delay = 0; // TmrEnumUSB_Delay
    std::uint16_t m_state = 0; // TmrEnumUSB_State
};

} // namespace kxr
