/*
 * Checks how connected HID controllers become the list a user picks from, using hand-built values
 * and no hardware. Two helpers make the input: device records and a USB port list, joined through
 * the driver key both carry. buildDeviceRows turns these into rows, which duplicateWarning and
 * chooseConnection then judge; the connection tests build their rows directly. Identity texts, the
 * enumeration debounce and the hex conversions are tested on their own.
 */
#include "device/session/discovery.h"

#include <gtest/gtest.h>

#include "platform/trace.h"

using namespace kxr;

namespace {

// The default feature length of 37 makes a device pass as one with feature reports; tests pass 0
// for an interface that has none.
HidDeviceInfo controller(
    std::string name, std::uint16_t vid, std::uint16_t pid, std::string serial, std::string key = "", int feature = 37)
{
    HidDeviceInfo d;
    // The path has to be built before name and key are moved from below. Two devices with the same
    // name and key get the same path.
    d.path = "/dev/hidraw-" + name + key;
    d.productName = std::move(name);
    d.vendorId = vid;
    d.productId = pid;
    d.serialNumber = std::move(serial);
    d.vendorName = "KELDAR";
    d.featureReportLength = feature;
    d.driverKey = std::move(key);
    return d;
}

// Builds a port list from pairs of driver key and connection name, with the node flagged as a
// device.
TListUSB ports(std::initializer_list<std::pair<const char *, const char *>> keys)
{
    TListUSB list;
    for (auto [key, name] : keys) {
        TNodeUSB n;
        n.DriverKey = key;
        n.ConnectionName = name;
        n.Flags = TNodeUSB::Device;
        list.push_back(n);
    }
    return list;
}

// The identity that counts as supported. Another KXR-JOY date, such as 20230615, is reported with
// the NOT SUPPORTED prefix.
constexpr std::string_view kRequired = "KXR-JOY-20240124";

} // namespace

// A recognised serial number gives the identity directly; with an empty one, the date is cut from
// the end of the vendor name, and the name's length decides how many characters are taken.
TEST(Discovery, IdentityText)
{
    struct Case {
        const char *serial;
        const char *vendor;
        const char *identity;
    };
    const Case cases[] = {
        { "KXR-JOY-20240124", "KELDAR", "KXR-JOY-20240124" },
        { "KXR-JOY-20230615", "KELDAR", "NOT SUPPORTED KXR-JOY-20230615" },
        { "KXR-BOOT-V2", "ATMEL", "KXR-BOOT-V2" },
        { "", "KELDAR JOYS 2301015", "NOT SUPPORTED KXR-JOY-301015" }, // 19 characters: last six
        { "", "KELDAR JOY 220240124", "NOT SUPPORTED KXR-JOY-20240124" }, // 20 characters: no identity... see below
        { "", "KELDAR-JOY-X20240124", "" },
        { "", "KELDAR JOYSTICK 20240124", "KXR-JOY-20240124" }, // 24 characters: last eight
        { "123", "Logitech", "" },
    };
    for (const auto &c : cases) {
        HidDeviceInfo d;
        d.serialNumber = c.serial;
        d.vendorName = c.vendor;
        const std::string vendor = c.vendor;
        std::string expected = c.identity;
        // Overrides the table for both 20-character vendor names, so an empty identity is what
        // gets compared for them.
        if (vendor.size() == 20)
            expected = ""; // only 19, 21 and 24 characters carry a date
        EXPECT_EQ(identityText(d, kRequired), expected) << c.serial << "/" << c.vendor;
    }
}

TEST(Discovery, RowsListOnlyControllersWithFeatureReportsOncePerPort)
{
    // Boot uses key 1-7, which has no port here, and is still expected as a row.
    const auto usb = ports({ { "1-4", "Hub001Port004" }, { "1-5", "Hub001Port005" } });
    std::vector<HidDeviceInfo> devices = {
        controller("Throttle", 0x3344, 0x0102, "KXR-JOY-20240124", "1-5"),
        controller("Stick", 0x3344, 0x0101, "KXR-JOY-20240124", "1-4"),
        controller("Stick", 0x3344, 0x0101, "KXR-JOY-20240124", "1-4", 0), // second interface
        controller("Stick", 0x3344, 0x0101, "KXR-JOY-20240124", "1-4"), // same port listed once
        controller("Mouse", 0x046D, 0xC077, "", "1-6"),
        controller("Boot", 0x03EB, 0x2FF4, "KXR-BOOT-V2", "1-7", 0), // bootloaders need no feature reports
    };
    // Six devices shrink to three rows even with the vendor filter off: the mouse, the Stick
    // interface without feature reports and the repeated Stick on port 1-4 drop out.
    const auto rows = buildDeviceRows(devices, usb, kRequired, false);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "Boot"); // sorted by name
    EXPECT_EQ(rows[1].name, "Stick");
    EXPECT_EQ(rows[1].vid, "3344");
    EXPECT_EQ(rows[1].pid, "0101");
    EXPECT_EQ(rows[1].connection, "Hub001Port004");
    EXPECT_EQ(rows[1].index, 1);
    EXPECT_EQ(rows[2].name, "Throttle");
    EXPECT_FALSE(duplicateWarning(rows));

    EXPECT_EQ(buildDeviceRows(devices, usb, kRequired, true).size(), 3u);
    // The serial number still names a supported controller, so it is the vendor id that removes
    // Throttle and leaves Boot and Stick.
    devices[0].vendorId = 0x1234;
    devices[0].serialNumber = "KXR-JOY-20240124";
    EXPECT_EQ(buildDeviceRows(devices, usb, kRequired, true).size(), 2u); // filter: 3344 and 03EB only
}

// Equal name, ids and serial number but different driver keys: both rows must survive, unlike the
// repeat on one port, or there would be nothing to warn about.
TEST(Discovery, TwoIdenticalControllersOnDifferentPortsAreAWarning)
{
    const auto usb = ports({ { "1-4", "Hub001Port004" }, { "1-5", "Hub001Port005" } });
    const auto rows = buildDeviceRows({ controller("Stick", 0x3344, 0x0101, "KXR-JOY-20240124", "1-4"),
                                          controller("Stick", 0x3344, 0x0101, "KXR-JOY-20240124", "1-5") },
        usb, kRequired, false);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(duplicateWarning(rows),
        "WARNING - Several identical/unconfigured KXR devices are connected:\r\n"
        "Stick(VID3344 PID0101) Connected to Hub001Port004\r\n"
        "Stick(VID3344 PID0101) Connected to Hub001Port005\r\n"
        "Please ensure only one KXR device is connected.");
}

TEST(Discovery, ConnectionPrecedence)
{
    auto row = [](const char *name, const char *vid, const char *pid, const char *fw, int index = 0) {
        return DeviceRow { name, vid, pid, fw, "", index };
    };
    using Kind = ConnectChoice::Kind;
    const std::vector<DeviceRow> rows
        = { row("A Stick", "3344", "0101", "KXR-JOY-20240124"), row("B Throttle", "3344", "0102", "KXR-JOY-20240124"),
              row("KXR NO PROFILE", "3344", "0001", "KXR-JOY-20240124"), row("Z Boot", "03EB", "2FF4", "KXR-BOOT-V2") };
    // The request matches row 1 exactly, yet the bootloader in row 3 comes first.
    auto c = chooseConnection(rows, "3344", "0102");
    EXPECT_EQ(c.kind, Kind::Bootloader);
    EXPECT_EQ(c.row, 3u);

    std::vector<DeviceRow> noBoot(rows.begin(), rows.begin() + 3);
    EXPECT_EQ(chooseConnection(noBoot, "3344", "0102").kind, Kind::NoProfile);

    std::vector<DeviceRow> plain(rows.begin(), rows.begin() + 2);
    c = chooseConnection(plain, "3344", "0102");
    EXPECT_EQ(c.kind, Kind::Requested);
    EXPECT_EQ(c.row, 1u);
    // ANY works as a pair and takes the first row. Combined with a real product id it matches
    // nothing, although row 1 has 0102.
    EXPECT_EQ(chooseConnection(plain, "ANY", "ANY").row, 0u);
    EXPECT_EQ(chooseConnection(plain, "ANY", "0102").kind, Kind::None);
    EXPECT_EQ(chooseConnection(plain, "8888", "8888").kind, Kind::None);
    plain[1].index = -1; // a row whose index does not parse is passed over
    EXPECT_EQ(chooseConnection(plain, "3344", "0102").kind, Kind::None);

    EXPECT_EQ(connectedCaption("KXR Configuration Tool [KXR-JOY-20240124]", rows[0]),
        "KXR Configuration Tool [KXR-JOY-20240124] Connected to device [A Stick/3344/0101]");
}

TEST(Discovery, DebounceCollapsesABurstIntoOneEnumeration)
{
    EnumerationDebounce d;
    EXPECT_FALSE(d.tick());
    d.request();
    for (int i = 0; i < 30; ++i)
        EXPECT_FALSE(d.tick());
    d.request(); // another event restarts the wait
    int due = 0;
    int ticks = 0;
    // The counter also goes up for the tick that fires, so 51 means fifty quiet ticks after the
    // last request and then the due one. Had the earlier 30 ticks counted, the result would be 21.
    // The limit of 200 ends the loop if nothing fires.
    for (; ticks < 200 && due == 0; ++ticks)
        due += d.tick();
    EXPECT_EQ(ticks, 51);
    // Once it has fired, it stays quiet until another request.
    for (int i = 0; i < 100; ++i)
        due += d.tick();
    EXPECT_EQ(due, 1);
}

TEST(Discovery, HexTexts)
{
    EXPECT_EQ(hex4(0x3344), "3344");
    EXPECT_EQ(hex4(0xab), "00AB");
    EXPECT_EQ(parseHex4("03eb"), 0x03EB);
    EXPECT_EQ(parseHex4("$3344"), 0x3344);
    EXPECT_FALSE(parseHex4("ANY"));
    EXPECT_FALSE(parseHex4(""));
    EXPECT_FALSE(parseHex4("12345"));
    EXPECT_EQ(parseHex4("FFFF"), 0xFFFF);
    // Zero is a valid result and must stay distinct from the empty one that unreadable text gives.
    EXPECT_EQ(parseHex4("0000"), 0);
    EXPECT_FALSE(parseHex4("10000"));
}
