// HidapiBackend end to end on a umockdev testbed: hidapi's own enumeration and transfer calls,
// our sysfs reads and the libudev monitor, with virtual controllers behind the hidraw nodes.
#include <algorithm>
#include <cerrno>
#include <dlfcn.h>
#include <functional>
#include <set>
#include <unistd.h>
#include <utility>

#include <gtest/gtest.h>
#include <hidapi/hidapi.h>
#include <umockdev.h>

#include "core/files/intel_hex.h"
#include "core/image/config_image.h"
#include "device/firmware/controller_flash.h"
#include "device/grip/grip_flash.h"
#include "device/hid/hidapi_backend.h"
#include "device/protocol/config_transfer.h"
#include "device/session/controller_session.h"
#include "device/session/discovery.h"
#include "sim/image_seal.h"
#include "tests/device/hid/hidraw_testbed.h"

// root opens any node whatever its mode, so a denied node is refused here, in front of hidapi
extern "C" hid_device *hid_open_path(const char *path)
{
    if (path && kxr::test::HidrawTestbed::accessDenied(path)) {
        // Callers learn the reason from errno, as they would after a real open that was refused.
        errno = EACCES;
        return nullptr;
    }
    using Open = hid_device *(*)(const char *);
    // RTLD_NEXT finds the definition that comes after this one in the search order, which is
    // hidapi's own. A plain call by name would come back to this function without end. The lookup
    // is done once and kept.
    static const auto real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "hid_open_path"));
    return real(path);
}

namespace kxr::test {
namespace {

// The same text as the serial number that the virtual controller reports in the enumeration test.
constexpr std::string_view kRequired = "KXR-JOY-20240124";

// The testbed first, so the backend's udev monitor and hidapi see it.
struct Bench {
    Bench()
    {
        // without the preload hidapi would enumerate the machine's own devices
        EXPECT_TRUE(umockdev_in_mock_environment())
            << "run under umockdev's preload: LD_PRELOAD=libumockdev-preload.so.0 (after the ASan runtime)";
        // Empties the monitor before every uevent the testbed sends, so that a plug-in with
        // several messages cannot fill its queue.
        bed.setBeforeEvent([this] { collect(); });
    }
    // The hook uses backend and seen, which are destroyed before bed, so it has to go first.
    ~Bench() { bed.setBeforeEvent({}); }
    // The hook holds this, and a copy would leave it pointing at the old object.
    Bench(const Bench &) = delete;
    Bench &operator=(const Bench &) = delete;

    // Declared first because bed and backend both refer to it, and bed's destructor still takes
    // its sleep hook off the clock.
    VirtualClock clock;
    HidrawTestbed bed { clock };
    HidapiBackend backend { clock };
    // Holds events drained by the hook while the testbed was sending, until events() hands them
    // out.
    std::vector<HidChangeEvent> seen;

    void collect()
    {
        for (auto &e : backend.drainEvents())
            seen.push_back(std::move(e));
    }
    // what the monitor delivered since the last call
    std::vector<HidChangeEvent> events()
    {
        // Takes what is still waiting in the monitor, then returns the whole list and leaves seen
        // empty for the next call.
        collect();
        return std::exchange(seen, {});
    }

    std::vector<HidDeviceInfo> devices()
    {
        // A failed enumeration is recorded as a test failure and gives an empty list, so callers
        // need no check of their own.
        auto list = backend.enumerate();
        EXPECT_TRUE(list.ok()) << list.error();
        return list ? *list : std::vector<HidDeviceInfo> {};
    }
    std::vector<DeviceRow> rows() { return buildDeviceRows(devices(), backend.usbTopology(false), kRequired, false); }
    // the interface a row stands for
    HidDeviceInfo pick(std::string_view serialPart)
    {
        // Enumerates afresh on each call, so it finds a controller that came back under a new
        // node. Interface 0 is asked for because a controller may have a second interface with the
        // same serial number.
        for (const auto &d : devices())
            if (d.serialNumber.find(serialPart) != std::string::npos && d.interfaceNumber == 0)
                return d;
        // Does not stop the test: the caller goes on with an empty info, whose open should then
        // fail.
        ADD_FAILURE() << "no device with serial " << serialPart;
        return {};
    }
};

TEST(HidapiTestbed, EnumerationDescriptorsTopologyAndHotPlugComeFromTheTestbed)
{
    Bench b;
    sim::ControllerScenario joystick;
    joystick.port = 4;
    joystick.secondInterface = true;
    sim::ControllerScenario boot;
    boot.port = 2;
    boot.startInBootloader = true;
    b.bed.addController(joystick);
    b.bed.addController(boot);
    b.bed.addMouse(3);
    // Throws away the plug-in events, so that the check after the unplug sees what the unplug
    // caused.
    b.events();

    const auto all = b.devices();
    std::set<std::string> nodes;
    // Counted by path, since one node can appear in several entries of the list.
    for (const auto &d : all)
        nodes.insert(d.path);
    // hidapi lists the mouse once per usage of its descriptor, as it does on real hardware
    ASSERT_EQ(nodes.size(), 4u) << "two interfaces of the controller, the bootloader, the mouse";
    // The result is dereferenced without a check, so ask for a vendor and interface pair that is
    // on the bus.
    const auto find = [&](std::uint16_t vid, int interface) {
        return *std::ranges::find_if(
            all, [&](const HidDeviceInfo &d) { return d.vendorId == vid && d.interfaceNumber == interface; });
    };
    const HidDeviceInfo stick = find(0x3344, 0);
    EXPECT_EQ(stick.productId, 0x0101);
    EXPECT_EQ(stick.serialNumber, "KXR-JOY-20240124");
    EXPECT_EQ(stick.vendorName, "KELDAR");
    EXPECT_EQ(stick.productName, "KXR Virtual Joystick");
    EXPECT_EQ(stick.featureReportLength, 209) << "read from the descriptor in sysfs";
    // The three zeros have two causes: the second interface and the bootloader declare output
    // reports, and the mouse has inputs alone.
    EXPECT_EQ(find(0x3344, 1).featureReportLength, 0);
    EXPECT_EQ(find(0x03EB, 0).featureReportLength, 0);
    EXPECT_EQ(find(0x046D, 0).featureReportLength, 0);

    const auto rows = b.rows();
    ASSERT_EQ(rows.size(), 2u) << "the controller once, the bootloader; the mouse is not listed";
    for (const auto &r : rows)
        EXPECT_FALSE(r.connection.empty()) << r.name << " found its port in the USB tree";
    const auto stickRow = std::ranges::find(rows, std::string("KXR Virtual Joystick"), &DeviceRow::name);
    ASSERT_NE(stickRow, rows.end());
    // Hub 1 and port 4, the port set in the scenario above.
    EXPECT_EQ(stickRow->connection, connectionName(1, 4));
    // The bootloader wins even though the ids asked for are those of the joystick, which is also
    // in the list.
    EXPECT_EQ(chooseConnection(rows, "3344", "0101").kind, ConnectChoice::Kind::Bootloader);

    // unplug() leaves a mark in the testbed; the nodes and the remove events follow in sync().
    b.bed.controller(0).unplug();
    b.bed.sync();
    const auto events = b.events();
    ASSERT_FALSE(events.empty());
    // The unplug sends a remove for the hidraw node as well, so the usb one is searched for and
    // not expected at a fixed place.
    EXPECT_TRUE(std::ranges::any_of(events, [](const HidChangeEvent &e) {
        return e.action == HidChangeEvent::Action::Remove && e.subsystem == "usb" && e.vendorId == 0x3344
            && e.productId == 0x0101;
    }));
    nodes.clear();
    for (const auto &d : b.devices())
        nodes.insert(d.path);
    EXPECT_EQ(nodes.size(), 2u) << "the bootloader and the mouse are left";
}

// The link's journey on one controller: connect (options), poll, LOAD, SAVE with read-back,
// apply and the controller found again, all through hidapi.
TEST(HidapiTestbed, ConnectPollLoadSaveAndApplyRunThroughHidapi)
{
    Bench b;
    sim::VirtualController &c = b.bed.addController({});
    ControllerSession session(b.clock);
    auto opened = b.backend.open(b.pick("KXR-JOY"));
    ASSERT_TRUE(opened.ok()) << opened.error();
    // The session takes over the opened device, so opened must not be used after this.
    session.attach(std::move(*opened), {});

    const auto options = session.readOptions();
    ASSERT_TRUE(options.ok()) << options.error();
    EXPECT_EQ((*options)[6], c.memory()[1022]);
    // The controller shares this virtual clock. 65 seconds give an uptime of 1, as whole minutes
    // are reported and the 5 seconds over are dropped.
    b.clock.advance(std::chrono::seconds(65));
    const PollResult poll = session.poll();
    ASSERT_TRUE(poll.status.ok()) << poll.status.error();
    EXPECT_EQ(poll.report.uptimeMinutes(), 1);

    ConfigRecord record;
    const ReadOutcome read = session.read(record, {});
    ASSERT_TRUE(read.status.ok()) << read.status.error();
    EXPECT_TRUE(std::equal(record.setup().begin(), record.setup().end(), c.memory().begin()));

    // a changed name goes out and is read back piece by piece
    record.setup()[sim::kNameAt] = 'Q';
    int written = -1;
    ASSERT_TRUE(session.write(record, {}, written).ok());
    EXPECT_EQ(c.memory()[sim::kNameAt], 'Q');
    // The apply makes the controller leave the bus and come back. The sync below plays whatever
    // part of that has not yet been played by a sleep.
    ASSERT_TRUE(session.apply().ok());
    EXPECT_EQ(c.applyCount(), 1);
    b.bed.sync();
    const auto again = b.pick("KXR-JOY");
    EXPECT_EQ(again.productName.front(), 'Q') << "found again under its new name";
    EXPECT_NE(again.path, "/dev/hidraw0") << "a new node, as the kernel gives";
}

TEST(HidapiTestbed, ControllerFlashAndGripFlashRunThroughHidapi)
{
    Bench b;
    sim::ControllerScenario s;
    sim::GripScenario grip;
    // Starting in its bootloader spares the test the step that would bring the grip board there.
    grip.port = 5;
    grip.inBootloader = true;
    s.grips.push_back(grip);
    sim::VirtualController &c = b.bed.addController(s);
    auto run = b.backend.open(b.pick("KXR-JOY"));
    ASSERT_TRUE(run.ok()) << run.error();
    Transport transport(**run, b.clock);

    // a grip board in its bootloader behind port 5, flashed through the pass-through commands
    std::string hex;
    // Builds 64 records of 16 bytes, 1024 in all. A byte is the low eight bits of at + i * 7 + 3,
    // so address 0x0100 with i = 0 gives 3, which is checked after the flash. The first record
    // gets fixed bytes instead of the pattern.
    for (std::uint16_t at = 0; at < 0x0400; at += 16) {
        std::array<std::uint8_t, 16> bytes {};
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(at + i * 7 + 3);
        if (at == 0)
            bytes = { 0x11, 0x24, 0x1F, 0xBE, 0xCF, 0xEF, 0xD1, 0xE0, 1, 2, 3, 4, 5, 6, 7, 8 };
        hex += hexDataRecord(at, bytes) + "\n";
    }
    hex += std::string(kHexEndRecord) + "\n";
    grip::FlashObserver none;
    // flashGrip hands the chip profile to the callback, so the hex text is loaded for the chip at
    // hand and not for one chosen beforehand.
    const auto flashed = grip::flashGrip(
        transport, 5, [&](const ChipProfile &chip, const HexLog &log) { return loadHexImage(hex, chip, log); }, none);
    ASSERT_TRUE(flashed.flashed);
    EXPECT_EQ(c.grip(5)->flash()[0x0100], static_cast<std::uint8_t>(0x0100 + 3)) << "the board holds the file";

    ASSERT_TRUE(enterBootloader(transport, false, "KXR Virtual Joystick", {}).ok());
    // Swaps the run-mode node for the bootloader's. The handle in run belongs to the earlier
    // plug-in and answers ENODEV from here on, so a new open is needed.
    b.bed.sync();
    ASSERT_EQ(c.mode(), sim::VirtualController::Mode::Bootloader);
    auto boot = b.backend.open(b.pick("KXR-BOOT"));
    ASSERT_TRUE(boot.ok()) << boot.error();
    // A page is text: BGN, 130 bytes as two hex digits each, then END. The same page is sent
    // twice, so two have to arrive, and each 5A pair becomes the byte 0x5A.
    std::string page = "BGN";
    for (int i = 0; i < 130; ++i)
        page += "5A";
    page += "END";
    ASSERT_TRUE(flashPages(**boot, b.clock, { page, page }, {}).ok());
    EXPECT_EQ(c.pages().size(), 2u);
    EXPECT_EQ(c.pages()[0][0], 0x5A) << "the page went out through hid_write";
    ASSERT_TRUE(leaveBootloader(**boot, b.clock, {}, "KXR-BOOTLOADER", {}).ok());
    b.bed.sync();
    EXPECT_EQ(c.mode(), sim::VirtualController::Mode::Run);
    EXPECT_NO_FATAL_FAILURE(b.pick("KXR-JOY"));
}

// One table of what the real path can meet, each run as discovery + connect + LOAD.
struct FaultCase {
    const char *name;
    // Adjusts the controller before it is plugged in; left empty, the default one is used.
    std::function<void(sim::ControllerScenario &)> scenario;
    std::function<void(Bench &)> beforeOpen; // after enumeration
    WireFault wire; // from the connect on
    const char *expected; // what the text the journey ends with holds; "" when it gets through
    // A port number, with 0 for no second controller.
    std::uint8_t secondOnPort = 0; // an identical controller there too
};

// Goes the way of a real connect and returns the first text that ends it: a duplicate warning,
// nothing to connect, an open error or the error of the LOAD. The result is empty when the LOAD
// succeeds.
std::string discoverConnectAndLoad(Bench &b, const FaultCase &f)
{
    // The list is kept because the index in a row refers to it. A second enumeration could give
    // another order.
    const auto devices = b.devices();
    const auto rows = buildDeviceRows(devices, b.backend.usbTopology(false), kRequired, false);
    if (const auto warning = duplicateWarning(rows))
        return *warning;
    const ConnectChoice choice = chooseConnection(rows, "3344", "0101");
    if (choice.kind == ConnectChoice::Kind::None)
        return "nothing to connect";
    const HidDeviceInfo info = devices.at(static_cast<std::size_t>(rows.at(choice.row).index));
    // Comes after the enumeration on purpose, so that info names a node that has since been
    // removed or locked.
    if (f.beforeOpen)
        f.beforeOpen(b);
    auto opened = b.backend.open(info);
    if (!opened)
        return opened.error();
    // Set after the open and counted from zero, so the transfer numbers in the table begin with
    // the first transfer of the LOAD.
    b.bed.setWireFault(f.wire);
    Transport transport(**opened, b.clock);
    ConfigRecord record;
    return readConfiguration(transport, record, {}).status.error();
}

TEST(HidapiTestbed, FaultTable)
{
    // In the LOAD the odd transfers seen here are sets and the even ones are gets: 3 fails in
    // SetFeature(), 2 and 4 in GetFeature(). A retry is a transfer of its own, so a fault at 3
    // with a count of 2 hits transfer 3 and its retry as transfer 4, while a single fault lets the
    // retry through.
    const std::vector<FaultCase> table = {
        { "nothing wrong", {}, {}, {}, "" },
        { "short answer", {}, {}, { .transfer = 4, .answerLength = 20 },
            "GetFeature() short answer to report 2: 20 of 37 bytes" },
        { "empty answer", {}, {}, { .transfer = 2, .answerLength = 0 }, "GetFeature() empty answer to report 2" },
        { "answer under another report id", {}, {}, { .transfer = 2, .answerId = 3 },
            "GetFeature() answer to report 2 came as report 3" },
        { "EPIPE on one transfer is absorbed by the retry", {}, {}, { .transfer = 3, .error = EPIPE }, "" },
        { "EPIPE on a transfer and its retry", {}, {}, { .transfer = 3, .count = 2, .error = EPIPE },
            "SetFeature() Broken pipe" },
        { "EACCES at open", {}, [](Bench &b) { b.bed.denyAccess(0); }, {},
            "Permission denied: /dev/hidraw0 is there, but this user may not open it: install the udev rule "
            "(packaging/udev/README.md) and plug the controller in again" },
        { "node gone between enumerate and open", {}, [](Bench &b) { b.bed.removeNode(0); }, {},
            "No such file or directory" },
        { "udev remove during the LOAD", [](sim::ControllerScenario &s) { s.faults.unplugAfter = 10; }, {}, {},
            "SetFeature() No such device" },
        { "a second identical controller", {}, {}, {},
            "WARNING - Several identical/unconfigured KXR devices are connected:\r\n"
            "KXR Virtual Joystick(VID3344 PID0101) Connected to Hub001Port004\r\n"
            "KXR Virtual Joystick(VID3344 PID0101) Connected to Hub001Port006",
            6 },
    };
    for (const FaultCase &f : table) {
        SCOPED_TRACE(f.name);
        // A new bench for each row starts the node numbers over, which the text with /dev/hidraw0
        // relies on, and clears faults and denied nodes.
        Bench b;
        sim::ControllerScenario s;
        if (f.scenario)
            f.scenario(s);
        b.bed.addController(s);
        if (f.secondOnPort != 0) {
            sim::ControllerScenario twin;
            twin.port = f.secondOnPort;
            b.bed.addController(twin);
        }
        b.events();
        const std::string text = discoverConnectAndLoad(b, f);
        // An empty text is found in any string, so success needs an exact comparison.
        if (std::string_view(f.expected).empty())
            EXPECT_EQ(text, "");
        else
            EXPECT_TRUE(text.find(f.expected) != std::string::npos) << text;
        if (std::string_view(f.name) == "udev remove during the LOAD") {
            // Plays the removal if no sleep during the LOAD has done so already.
            b.bed.sync();
            const auto events = b.events();
            EXPECT_TRUE(std::ranges::any_of(events, [](const HidChangeEvent &e) {
                return e.action == HidChangeEvent::Action::Remove && e.vendorId == 0x3344;
            })) << "the monitor saw the controller go";
            EXPECT_TRUE(b.devices().empty());
        }
    }
}

} // namespace
} // namespace kxr::test
