#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "device/hid/usb_topology.h"
#include "platform/result.h"

namespace kxr {

// One HID interface as enumeration sees it, before anybody opens it.
struct HidDeviceInfo {
    std::string path; // what open() takes; also shown in traces
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::string serialNumber; // USB string descriptors, empty when absent
    std::string vendorName;
    std::string productName;
    int interfaceNumber = -1;
    // 0 means the interface has no feature reports
    int featureReportLength = 0;
    // Stable identity matched against the DriverKey of the USB node list ("hidraw3" on Linux),
    // so a device can be told apart from an identical one on another port.
    std::string driverKey;
    // The node exists but this user may not open it (udev rule missing). Reported instead of
    // leaving the controller out, so the tool can tell the user what to install.
    bool permissionDenied = false;
};

// An opened interface. Buffers hold the report id in byte 0 and the length includes it.
// Every call returns the operating system's error text on failure.
class HidDevice {
public:
    virtual ~HidDevice() = default;

    virtual const HidDeviceInfo &info() const = 0;
    virtual Status setFeature(std::span<const std::uint8_t> report) = 0;
    // overwrites the buffer with the answer; gives how many bytes of it came, report id
    // included (a device may answer short, and only the caller knows what it asked for)
    virtual Result<std::size_t> getFeature(std::span<std::uint8_t> report) = 0;
    virtual Status setOutputReport(std::span<const std::uint8_t> report) = 0;
};

// What a hot-plug notification was about; the tool re-enumerates on any of them and compares
// VID/PID of removals with its connected devices.
struct HidChangeEvent {
    enum class Action { Add, Remove, Change };
    Action action = Action::Change;
    std::string subsystem; // "hidraw" or "usb"
    std::string node; // device node or sysfs name
    std::uint16_t vendorId = 0; // 0 when the event did not carry it
    std::uint16_t productId = 0;
};

class HidBackend {
public:
    virtual ~HidBackend() = default;

    // Every present HID interface; an empty list is not an error.
    virtual Result<std::vector<HidDeviceInfo>> enumerate() = 0;
    virtual Result<std::unique_ptr<HidDevice>> open(const HidDeviceInfo &info) = 0;

    // The USB ports the devices hang on (host controllers, hubs, ports, devices), so a
    // device's driverKey can be turned into a connection name. `filter` keeps only family
    // devices (hubs and empty ports stay).
    virtual TListUSB usbTopology(bool filter) = 0;

    // A file descriptor that becomes readable when devices come or go (-1 when hot-plug is
    // not available). The window layer watches it; drainEvents() then empties it.
    virtual int changeNotifier() const = 0;
    virtual std::vector<HidChangeEvent> drainEvents() = 0;

    // the controllers are not real ones (a virtual controller, a capture played back)
    virtual bool simulated() const { return false; }
};

} // namespace kxr
