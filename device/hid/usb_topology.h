#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kxr {

// One host controller, hub, port or device of the USB tree, in walk order.
struct TNodeUSB {
    enum Kind : std::uint8_t {
        EmptyPort = 0,
        Child = 8, // an interface node below a device (hidraw on Linux); inherits its port
        Device = 16,
        ExternalHub = 32,
        RootHub = 64,
        HostController = 128,
    };

    std::uint16_t LevelIndex = 0;
    std::int32_t ParentIndex = -1;
    std::uint16_t HubIndex = 0;
    std::uint8_t HubPorts = 0;
    std::uint16_t Port = 0;
    std::uint16_t VendorID = 0;
    std::uint16_t ProductID = 0;
    std::uint16_t VersionID = 0;
    std::uint16_t bcdUSB = 0;
    std::uint8_t Flags = 0;
    std::string DriverKey; // Linux: sysfs name of the USB device ("1-4") or of the hidraw node
    std::string ConnectionName;
    std::string ConnectionStat;
    std::string HardwarePath; // canonical sysfs path
    std::string RegParentID;
    std::string RegDeviceDesc;
    std::uint16_t iManufacturer = 0;
    std::uint16_t iProduct = 0;
    std::uint16_t iSerialNumber = 0;
    std::string sManufacturer;
    std::string sProduct;
    std::string sSerialNumber;
};

using TListUSB = std::vector<TNodeUSB>;

inline constexpr std::uint16_t kFamilyVendorId = 0x3344;
inline constexpr std::uint16_t kBootloaderVendorId = 0x03EB;
inline bool isFamilyVendor(std::uint16_t vid)
{
    return vid == kFamilyVendorId || vid == kBootloaderVendorId;
}

inline const std::filesystem::path kSysUsbDevices = "/sys/bus/usb/devices";

// "Hub" + three-digit hub number + "Port" + three-digit port ("Hub001Port004")
std::string connectionName(unsigned hub, unsigned port);
// "Host" + three digits
std::string hostConnectionName(unsigned host);
// "NoDeviceConnected", "DeviceConnected", ... ; "NULL" for unknown codes
std::string connectionStatusName(int code);

// Walks the USB tree below `root` (a folder laid out like /sys/bus/usb/devices) into `list`.
// With `filter` on, devices other than the family's vendors add no node; hubs and empty
// ports always do.
void BuildUsbTree(bool filter, TListUSB &list, const std::filesystem::path &root = kSysUsbDevices);

// The connection name of the first node whose DriverKey matches, empty when none does.
std::string connectionNameFor(const TListUSB &list, const std::string &driverKey);

// Name of the USB device ("1-4.2") that a hidraw node hangs below, from its sysfs path
// (/sys/class/hidraw/hidraw3 or where it resolves to); empty when it is not on USB.
std::string usbDeviceOfHidraw(const std::filesystem::path &hidrawSysPath);

} // namespace kxr
