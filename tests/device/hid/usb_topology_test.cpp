/*
 * Checks how BuildUsbTree turns a sysfs tree into a flat list of hosts, hubs, ports and devices,
 * and how nodes are looked up in it. The tests read the same fixture tree, walk it with or without
 * the filter, and compare names, flags and parent links by list position. The lookups then go from
 * a hidraw node to a connection name, either directly or by way of the USB device name. A change
 * to the fixture tree therefore shifts the expected positions and sizes in several tests at once.
 */
#include <gtest/gtest.h>

#include "device/hid/usb_topology.h"

namespace kxr {
namespace {

const std::filesystem::path kSysfs = KXR_FIXTURES_DIR "/sysfs";

// The flags are part of the key because one port name can occur several times: Hub002Port002
// appears once with 16 and once with 8. The pointer refers into the list, so it is good only until
// the list is rebuilt; no match gives nullptr.
const TNodeUSB *byConnection(const TListUSB &list, std::string_view name, std::uint8_t flags)
{
    for (const auto &n : list)
        if (n.ConnectionName == name && n.Flags == flags)
            return &n;
    return nullptr;
}

TEST(UsbTopology, NamesAndStatusTexts)
{
    EXPECT_EQ(connectionName(1, 4), "Hub001Port004");
    EXPECT_EQ(connectionName(42, 7), "Hub042Port007");
    EXPECT_EQ(connectionName(100, 12), "Hub100Port012");
    EXPECT_EQ(hostConnectionName(0), "Host000");
    const char *expected[] = { "NoDeviceConnected", "DeviceConnected", "DeviceFailedEnumeration",
        "DeviceGeneralFailure", "DeviceCausedOvercurrent", "DeviceNotEnoughPower", "DeviceNotEnoughBandwidth" };
    for (int code = 0; code < 7; ++code)
        EXPECT_EQ(connectionStatusName(code), expected[code]);
    // Codes on either side of the range 0 to 6 give the text "NULL", not an empty string.
    EXPECT_EQ(connectionStatusName(7), "NULL");
    EXPECT_EQ(connectionStatusName(-1), "NULL");
}

TEST(UsbTopology, WalksHostsHubsAndPortsInOrder)
{
    TListUSB list;
    BuildUsbTree(false, list, kSysfs / "bus/usb/devices");
    std::vector<std::string> names;
    std::vector<int> flags;
    for (const auto &n : list) {
        names.push_back(n.ConnectionName);
        flags.push_back(n.Flags);
    }
    const std::vector<std::string> expectedNames = {
        "Host000",
        "Hub000Port000",
        "Hub001Port001",
        "Hub002Port001",
        "Hub002Port002",
        "Hub002Port002",
        "Hub002Port003",
        "Hub002Port003",
        "Hub002Port004",
        "Hub001Port002",
        "Hub001Port003",
        "Hub001Port004",
        "Hub001Port004",
        "Hub001Port004",
        "Host001",
        "Hub000Port000",
        "Hub003Port001",
        "Hub003Port002",
    };
    // Runs parallel to expectedNames, entry by entry. A port with a device yields a 16 entry
    // followed by its 8 entries, so Hub001Port004, with two interfaces, takes 16, 8, 8.
    const std::vector<int> expectedFlags = { 128, 64, 32, 0, 16, 8, 16, 8, 0, 0, 0, 16, 8, 8, 128, 64, 0, 0 };
    EXPECT_EQ(names, expectedNames);
    EXPECT_EQ(flags, expectedFlags);

    const TNodeUSB &rootHub = list[1];
    EXPECT_EQ(rootHub.HubIndex, 1);
    EXPECT_EQ(rootHub.HubPorts, 4);
    // ParentIndex is a position in this same list: 0 is Host000, the external hub's 1 is this root
    // hub, and the 4 of list[5] is the throttle.
    EXPECT_EQ(rootHub.ParentIndex, 0);
    const TNodeUSB &external = list[2];
    EXPECT_EQ(external.HubIndex, 2);
    EXPECT_EQ(external.HubPorts, 4);
    EXPECT_EQ(external.ParentIndex, 1);
    EXPECT_EQ(external.sProduct, "USB2.0 Hub");

    const TNodeUSB &throttle = list[4];
    EXPECT_EQ(throttle.LevelIndex, 1);
    EXPECT_EQ(throttle.ParentIndex, 2);
    EXPECT_EQ(throttle.Port, 2);
    EXPECT_EQ(throttle.VendorID, 0x3344);
    EXPECT_EQ(throttle.ProductID, 0x0B0E);
    EXPECT_EQ(throttle.VersionID, 0x0100);
    EXPECT_EQ(throttle.bcdUSB, 0x0200);
    EXPECT_EQ(throttle.DriverKey, "1-1.2");
    EXPECT_EQ(throttle.sSerialNumber, "KXR-JOY-20240124");
    EXPECT_EQ(throttle.ConnectionStat, "DeviceConnected");
    EXPECT_EQ(list[3].ConnectionStat, "NoDeviceConnected");
    EXPECT_EQ(list[5].ParentIndex, 4);
    EXPECT_EQ(list[5].LevelIndex, 2);
}

TEST(UsbTopology, FilterDropsForeignDevicesButKeepsHubsAndEmptyPorts)
{
    TListUSB list;
    BuildUsbTree(true, list, kSysfs / "bus/usb/devices");
    EXPECT_EQ(byConnection(list, "Hub002Port003", TNodeUSB::Device), nullptr) << "the mouse is filtered";
    EXPECT_EQ(connectionNameFor(list, "hidraw3"), "");
    ASSERT_NE(byConnection(list, "Hub002Port004", TNodeUSB::EmptyPort), nullptr);
    EXPECT_NE(byConnection(list, "Hub001Port001", TNodeUSB::ExternalHub), nullptr);
    // The unfiltered walk gives 18 entries; the mouse accounts for the two at Hub002Port003, which
    // leaves 16.
    EXPECT_EQ(list.size(), 16u);
}

TEST(UsbTopology, HidrawNodesFindTheirPort)
{
    TListUSB list;
    BuildUsbTree(true, list, kSysfs / "bus/usb/devices");
    // both interfaces of the stick on root port 4, the throttle behind the external hub
    EXPECT_EQ(connectionNameFor(list, "hidraw0"), "Hub001Port004");
    EXPECT_EQ(connectionNameFor(list, "hidraw1"), "Hub001Port004");
    EXPECT_EQ(connectionNameFor(list, "hidraw2"), "Hub002Port002");
    EXPECT_EQ(connectionNameFor(list, "hidraw9"), "");
    EXPECT_EQ(connectionNameFor(list, ""), "");

    EXPECT_EQ(usbDeviceOfHidraw(kSysfs / "class/hidraw/hidraw0"), "1-4");
    EXPECT_EQ(usbDeviceOfHidraw(kSysfs / "class/hidraw/hidraw2"), "1-1.2");
    // The lookup takes a USB device name as well as a hidraw node: "1-1.2" is the throttle's
    // DriverKey, and both routes end at the same port.
    EXPECT_EQ(connectionNameFor(list, usbDeviceOfHidraw(kSysfs / "class/hidraw/hidraw2")), "Hub002Port002");
}

TEST(UsbTopology, MissingTreeGivesAnEmptyList)
{
    // Starts with one entry so that the test proves the old content is dropped; an empty list
    // would pass even if the call did nothing.
    TListUSB list { TNodeUSB {} };
    BuildUsbTree(false, list, kSysfs / "does-not-exist");
    EXPECT_TRUE(list.empty());
}

} // namespace
} // namespace kxr
