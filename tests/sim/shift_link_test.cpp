/*
 * Runs ShiftLink against simulated controllers and checks how shift flags travel from one source
 * to up to four destinations. Slots are configured by vendor and product ID, enumerate() or
 * hotPlug() binds them to matching controllers, and each linkCycle() then reads the source once
 * and writes its report to the bound destinations in slot order. The link keeps one report buffer
 * between cycles, so the tests also watch what a failed read or a lost source leaves behind.
 * Transfer counts and trace lines show what was attempted, not just what arrived. The text rules
 * for IDs, serials and list entries are tested on their own.
 */
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/shift/shift_link.h"
#include "platform/clock.h"
#include "platform/trace.h"
#include "sim/image_seal.h"
#include "sim/virtual_backend.h"

namespace kxr::sim::test {
namespace {

// Builds a scenario with its own identity on top of the default image. The name must fit into
// kNameLength bytes, or the copy runs into the fields behind it.
ControllerScenario controller(
    std::uint16_t productId, std::uint8_t port, std::string_view name = "KXR Virtual Joystick")
{
    ControllerScenario c;
    setImageWord(c.image, kProductIdAt, productId);
    // Clears the whole field first, so that a name shorter than the default leaves no tail of the
    // old one.
    std::fill_n(c.image.begin() + kNameAt, kNameLength, 0);
    std::ranges::copy(name, c.image.begin() + kNameAt);
    // Sealing comes after the last change to the image, since the checksums cover the ID and name
    // just written.
    sealImage(c.image);
    c.port = port;
    return c;
}

ShiftSlotId id(std::uint16_t productId)
{
    // Four digits and the terminating zero. The padding matters: 0x0100 has to become "0100", as
    // it stands in the list entries.
    char pid[5];
    std::snprintf(pid, sizeof pid, "%04X", static_cast<unsigned>(productId));
    return ShiftSlotId::fromTexts("3344", pid);
}

// A source (PID 0100, port 1) and up to four destinations (PID 0101.., ports 2..), each slot
// configured for its controller.
struct ShiftRig {
    // Destination i gets PID 0x0101 + i, port 2 + i and the slot at the same place in
    // kShiftDestinations, so i = 0 is PID 0101 on port 2 in slot A. Tests that need faults on a
    // destination pass 0 and add their own.
    explicit ShiftRig(std::size_t destinations = 2, ControllerScenario source = controller(0x0100, 1))
        : backend(clock)
        , link(backend)
    {
        // From time 0 the source reports 0x21, unless the test brought its own script.
        if (source.shifts.empty())
            source.shifts = { { 0, 0x21 } };
        backend.add(std::move(source));
        link.configure(ShiftSlot::Source, id(0x0100));
        for (std::size_t i = 0; i < destinations; ++i) {
            const auto pid = static_cast<std::uint16_t>(0x0101 + i);
            backend.add(controller(pid, static_cast<std::uint8_t>(2 + i)));
            link.configure(kShiftDestinations[i], id(pid));
        }
        // Comes last because it binds the configured slots to the controllers present at this
        // moment; one added later stays unbound until the next enumeration.
        link.enumerate();
    }

    VirtualController &source() { return backend.controller(0); }
    // Controller 0 is the source, so destinations start at index 1 in the order they were added.
    VirtualController &destination(std::size_t i) { return backend.controller(1 + i); }
    // what a destination now answers to report 4, as any reader would see it
    std::array<std::uint8_t, 3> stateOf(VirtualController &c)
    {
        std::array<std::uint8_t, 3> r { report::kShiftId, 0, 0 };
        // EXPECT and not ASSERT, because an ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(c.getFeature(0, r));
        return r;
    }
    // the hot-plug notifier fired
    void hotPlug() { link.hotPlug(); }

    // The order of these three members is fixed: the backend is constructed from the clock and the
    // link from the backend, and they are destroyed the other way round.
    VirtualClock clock;
    VirtualBackend backend;
    ShiftLink link;
};

TEST(ShiftLink, FlagsFromTheSourceReachEveryDestinationUnchangedWithTheThirdByte)
{
    ShiftRig rig(4);
    // the third byte is the device's business; give the source one to pass along
    const std::array<std::uint8_t, 3> seed { report::kShiftId, 0, 0x5A };
    // The seed writes 0 as flags, yet the cycle reads 0x21: the script decides the flags, and only
    // the third byte of the seed stays.
    ASSERT_TRUE(rig.source().setFeature(0, seed));
    TraceCapture trace;

    const ShiftCycle cycle = rig.link.linkCycle();

    EXPECT_TRUE(cycle.sourceBound);
    EXPECT_TRUE(cycle.read);
    EXPECT_EQ(cycle.flags, 0x21);
    EXPECT_EQ(cycle.written, 4);
    EXPECT_FALSE(cycle.failed);
    // 0x21 is bit 0 plus bit 5, so exactly two names light up, "01" and "DTNT".
    std::vector<std::string_view> lit;
    for (std::size_t bit = 0; bit < kShiftFlagNames.size(); ++bit)
        if (shiftFlagLit(cycle.flags, bit))
            lit.push_back(kShiftFlagNames[bit]);
    EXPECT_EQ(lit, (std::vector<std::string_view> { "01", "DTNT" }));
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(rig.stateOf(rig.destination(i)), (std::array<std::uint8_t, 3> { 4, 0x21, 0x5A }))
            << "destination " << i;
    // The capture began after the enumeration, so the list holds the cycle alone: one read, then
    // the writes in slot order.
    EXPECT_EQ(trace.lines(),
        (std::vector<std::string> { "KXR_Shift [SRC_GET OK]", "KXR_Shift [DST_SET_A OK]", "KXR_Shift [DST_SET_B OK]",
            "KXR_Shift [DST_SET_C OK]", "KXR_Shift [DST_SET_D OK]" }));
}

TEST(ShiftLink, AFailedWriteStopsTheLaterDestinationsForThatCycleOnly)
{
    ControllerScenario source = controller(0x0100, 1);
    source.shifts = { { 0, 0x21 } };
    // The rig starts without destinations because slot B needs a fault in its scenario before it
    // is added.
    ShiftRig rig(0, source);
    for (std::size_t i = 0; i < 4; ++i) {
        ControllerScenario d = controller(static_cast<std::uint16_t>(0x0101 + i), static_cast<std::uint8_t>(2 + i));
        if (i == 1)
            d.faults.failTransfer = 1; // B refuses the first write only
        rig.backend.add(d);
        rig.link.configure(kShiftDestinations[i], id(static_cast<std::uint16_t>(0x0101 + i)));
    }
    // The rig's own enumeration saw just the source, so a second one is needed. It costs no
    // transfer; otherwise B's fault would be used up here and not by the first write.
    rig.link.enumerate();
    TraceCapture trace;

    const ShiftCycle first = rig.link.linkCycle();
    EXPECT_EQ(first.written, 1);
    EXPECT_EQ(first.failed, ShiftSlot::B);
    EXPECT_EQ(rig.destination(0).shiftFlags(), 0x21);
    EXPECT_EQ(rig.destination(1).shiftFlags(), 0);
    EXPECT_EQ(rig.destination(2).transferCount(), 0) << "C is not even tried";
    EXPECT_EQ(rig.destination(3).transferCount(), 0);
    EXPECT_TRUE(trace.contains("KXR_Shift [DST_SET_B ERROR[Input/output error]]"));
    EXPECT_FALSE(trace.contains("KXR_Shift [DST_SET_C OK]"));

    // B's fault is spent, and the link keeps no memory of the failure: the next cycle starts again
    // at A and reaches all four.
    const ShiftCycle second = rig.link.linkCycle();
    EXPECT_EQ(second.written, 4);
    EXPECT_FALSE(second.failed);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(rig.destination(i).shiftFlags(), 0x21) << "destination " << i;
}

TEST(ShiftLink, WithoutASourceNothingIsWrittenEvenAfterAGoodRead)
{
    ShiftRig rig(2);
    ASSERT_EQ(rig.link.linkCycle().written, 2);
    const int before = rig.destination(0).transferCount() + rig.destination(1).transferCount();

    // the source goes away after a good read: its state is stale now and must not be pushed
    rig.source().unplug();
    rig.hotPlug();
    ASSERT_FALSE(rig.link.bound(ShiftSlot::Source));
    // 0x44 differs from the source's 0x21, so a stale push would be visible as an overwritten
    // mark.
    const std::array<std::uint8_t, 3> mark { report::kShiftId, 0x44, 0x01 };
    ASSERT_TRUE(rig.destination(0).setFeature(0, mark));

    const ShiftCycle cycle = rig.link.linkCycle();
    EXPECT_FALSE(cycle.sourceBound);
    EXPECT_EQ(cycle.flags, 0) << "indicators go off";
    EXPECT_EQ(cycle.written, 0);
    EXPECT_EQ(rig.destination(0).shiftFlags(), 0x44);
    // Writing the mark directly also counts as a transfer, hence the one on top of the earlier
    // count.
    EXPECT_EQ(rig.destination(0).transferCount() + rig.destination(1).transferCount(), before + 1) << "only our mark";
}

TEST(ShiftLink, AFailedReadClearsTheFlagsKeepsTheThirdByteAndWritesNothing)
{
    ControllerScenario source = controller(0x0100, 1);
    source.shifts = { { 0, 0x21 } };
    // Transfer 1 is the seed and 2 the good read. Transfers 3 and 4 fail, so a repeated read
    // within the same cycle is covered too.
    source.faults.failTransfer = 3; // the seed write, a good read, then this one
    source.faults.failCount = 2; // no second try succeeds either
    ShiftRig rig(1, source);
    const std::array<std::uint8_t, 3> seed { report::kShiftId, 0, 0x5A };
    ASSERT_TRUE(rig.source().setFeature(0, seed));
    ASSERT_TRUE(rig.link.linkCycle().read);
    // Taken after the good cycle, so that any write in the failed one would raise it.
    const int written = rig.destination(0).transferCount();

    const ShiftCycle failed = rig.link.linkCycle();
    EXPECT_FALSE(failed.read);
    EXPECT_EQ(failed.flags, 0);
    EXPECT_EQ(failed.written, 0);
    EXPECT_EQ(rig.destination(0).transferCount(), written);
    // Only the flag byte is cleared. The report ID and the third byte from the last good read stay
    // in place for the next cycle.
    const auto buffer = rig.link.buffer().bytes();
    EXPECT_EQ((std::array<std::uint8_t, 3> { buffer[0], buffer[1], buffer[2] }),
        (std::array<std::uint8_t, 3> { 4, 0, 0x5A }));
}

TEST(ShiftLink, SelectingAnEntryConfiguresTheSlotAndNoConnectionUnbindsIt)
{
    ShiftRig rig(1);
    ASSERT_TRUE(rig.link.bound(ShiftSlot::A));
    const auto &entries = rig.link.entries(ShiftSlot::A);
    // Entry 0 is the no-connection text; the controllers follow in the order they were enumerated,
    // so the source is 1 and the first destination 2.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], kNoConnectionEntry);
    EXPECT_EQ(entries[2], "VID:3344 PID:0101 KXR Virtual Joystick (KXR-JOY-20240124)");
    EXPECT_EQ(rig.link.selectedEntry(ShiftSlot::A), 2u);

    rig.link.selectEntry(ShiftSlot::A, 0);
    EXPECT_FALSE(rig.link.bound(ShiftSlot::A));
    // The ID is cut out of the entry's text, and the no-connection text yields no valid
    // hexadecimal number, so both parts become 0 and match nothing.
    EXPECT_EQ(rig.link.slotId(ShiftSlot::A).vid, 0u);
    EXPECT_EQ(rig.link.slotId(ShiftSlot::A).pid, 0u);
    EXPECT_EQ(rig.link.selectedEntry(ShiftSlot::A), 0u);
    // A was the one configured destination, so the cycle has nowhere left to write.
    EXPECT_EQ(rig.link.linkCycle().written, 0);

    // the source's entry, picked for B, binds the source controller there too
    rig.link.selectEntry(ShiftSlot::B, 1);
    // The slots share the same list, so B can name the source's controller. One controller may
    // then be bound to two slots at once.
    EXPECT_EQ(rig.link.slotId(ShiftSlot::B).vidText, "3344");
    EXPECT_EQ(rig.link.slotId(ShiftSlot::B).pidText, "0100");
    EXPECT_TRUE(rig.link.bound(ShiftSlot::B));
    EXPECT_TRUE(rig.link.bound(ShiftSlot::Source)) << "a selection re-binds every slot";
}

// The IDs are taken from fixed places in the text, characters 4 to 7 and 13 to 16, without looking
// for the labels. That is how the no-connection entry comes to give "CONN" and "N0(S". Blanks
// inside a field turn into zeros, and a text that ends early leaves the rest empty.
TEST(ShiftLink, SlotIdsFromEntryTexts)
{
    struct Case {
        std::string_view entry;
        std::string vidText, pidText;
        std::uint32_t vid, pid;
    };
    const Case cases[] = {
        { "VID:3344 PID:0101 KXR Virtual Joystick (KXR-JOY-20240124)", "3344", "0101", 0x3344, 0x0101 },
        { kNoConnectionEntry, "CONN", "N0(S", 0, 0 }, // matches no controller
        { "VID:  EB PID: 2F4 x ()", "00EB", "02F4", 0x00EB, 0x02F4 },
        { "VID:3344", "3344", "", 0x3344, 0 },
        { "", "", "", 0, 0 },
    };
    for (const auto &c : cases) {
        const auto got = ShiftSlotId::fromEntry(c.entry);
        EXPECT_EQ(got.vidText, c.vidText) << c.entry;
        EXPECT_EQ(got.pidText, c.pidText) << c.entry;
        EXPECT_EQ(got.vid, c.vid) << c.entry;
        EXPECT_EQ(got.pid, c.pid) << c.entry;
    }
    EXPECT_EQ(parseHexId("8888"), 0x8888u);
    EXPECT_EQ(parseHexId("abCD"), 0xABCDu);
    // One bad character voids the whole number: "12 4" is 0 and not 0x12. Ten digits do not fit
    // into 32 bits and give 0 as well, so a bad text cannot match a controller by accident.
    EXPECT_EQ(parseHexId("-1"), 0u);
    EXPECT_EQ(parseHexId("12 4"), 0u);
    EXPECT_EQ(parseHexId("FFFFFFFFFF"), 0u);
}

// A serial that contains KXR-JOY, at whatever position, is used as it is. Failing that, a vendor
// containing KELDAR gives KXR-JOY- and its last six characters. With neither the text is empty,
// which keeps a device off the list.
TEST(ShiftLink, SerialTextRule)
{
    struct Case {
        std::string serial, vendor, expected;
    };
    const Case cases[] = {
        { "KXR-JOY-20240124", "ACME", "KXR-JOY-20240124" },
        { "A-KXR-JOY", "KELDAR", "A-KXR-JOY" },
        { "123", "KELDAR", "KXR-JOY-KELDAR" },
        { "", "KELDAR LTD 2023", "KXR-JOY-D 2023" }, // the vendor's last six characters
        { "KXR-BOOT-V2", "ACME", "" },
        { "kxr-joy-1", "keldar", "" }, // both marks are upper case
        { "", "", "" },
    };
    for (const auto &c : cases) {
        HidDeviceInfo info;
        info.serialNumber = c.serial;
        info.vendorName = c.vendor;
        EXPECT_EQ(shiftSerialText(info), c.expected) << c.serial << " / " << c.vendor;
    }
}

TEST(ShiftLink, OnlyControllersOfTheFamilyWithFeatureReportsAreListed)
{
    VirtualClock clock;
    VirtualBackend backend(clock);
    ControllerScenario plain = controller(0x0201, 1, "Other Stick");
    // Neither the serial nor the vendor carries a mark, so this controller is the one left out.
    plain.serialOverride = "SN0001";
    plain.vendorName = "ACME";
    backend.add(plain);
    ControllerScenario byVendor = controller(0x0202, 2, "Keldar Pedals");
    // Listed through its vendor alone: the last six characters of "KELDAR GmbH" are "R GmbH".
    byVendor.serialOverride = "SN0002";
    byVendor.vendorName = "KELDAR GmbH";
    backend.add(byVendor);
    ControllerScenario twoInterfaces = controller(0x0203, 3, "Two Ifaces");
    twoInterfaces.secondInterface = true; // the second one has no feature reports
    backend.add(twoInterfaces);
    ControllerScenario foreignVid = controller(0x0204, 4, "Foreign Vid");
    // The vendor ID does not decide about listing while the filter is off; the default serial is
    // enough.
    setImageWord(foreignVid.image, kVendorIdAt, 0x1234);
    sealImage(foreignVid.image);
    backend.add(foreignVid);

    ShiftLink link(backend);
    TraceCapture trace;
    link.enumerate();
    const std::vector<std::string> all { std::string(kNoConnectionEntry),
        "VID:3344 PID:0202 Keldar Pedals (KXR-JOY-R GmbH)", "VID:3344 PID:0203 Two Ifaces (KXR-JOY-20240124)",
        "VID:1234 PID:0204 Foreign Vid (KXR-JOY-20240124)" };
    for (ShiftSlot slot : kShiftSlots)
        EXPECT_EQ(link.entries(slot), all);
    // the unlisted one still shows in the trace, as every device does
    EXPECT_TRUE(trace.contains("KXR_Shift [HID.Enumerate [VID:3344 PID:0201 Other Stick ()]]"));
    EXPECT_TRUE(trace.contains("KXR_Shift [HID ENUM[0] virtual:0/0]"));

    ShiftLink filtered(backend);
    filtered.setListFilter(true);
    trace.clear();
    filtered.enumerate();
    // With the filter on, the controller with VID 1234 drops out, which is the last entry.
    EXPECT_EQ(filtered.entries(ShiftSlot::Source), std::vector<std::string>(all.begin(), all.end() - 1));
    // The controller with two interfaces takes enumeration places 2 and 3, so the fourth
    // controller, virtual:3, would be logged at place 4.
    EXPECT_FALSE(trace.contains("KXR_Shift [HID ENUM[4] virtual:3/0]")) << "filtered before the log";
}

TEST(ShiftLink, UnpluggedDestinationComesBackBoundWithoutARestart)
{
    ShiftRig rig(2);
    ASSERT_EQ(rig.link.linkCycle().written, 2);

    rig.destination(0).unplug();
    // before the notification arrives the dead handle fails and holds B back for this cycle
    const ShiftCycle blind = rig.link.linkCycle();
    // Unplugging alone does not unbind the slot; that happens in hotPlug(). Until then A counts as
    // bound and its failed write ends the cycle.
    EXPECT_EQ(blind.failed, ShiftSlot::A);
    rig.hotPlug();
    EXPECT_FALSE(rig.link.bound(ShiftSlot::A));
    // The no-connection text, the source, A and B. Keeping A's entry preserves its index, so the
    // selection is still 2 when the controller returns.
    EXPECT_EQ(rig.link.entries(ShiftSlot::A).size(), 4u) << "entries of unplugged controllers stay";
    EXPECT_EQ(rig.link.linkCycle().written, 1) << "B goes on alone";

    rig.destination(0).plug();
    rig.hotPlug();
    EXPECT_TRUE(rig.link.bound(ShiftSlot::A));
    EXPECT_EQ(rig.link.entries(ShiftSlot::A).size(), 4u) << "the same entry is found again";
    EXPECT_EQ(rig.link.selectedEntry(ShiftSlot::A), 2u);
    // The controller may still hold 0x21 from before it was unplugged. Clearing it makes the last
    // check prove a new write.
    const std::array<std::uint8_t, 3> reset { report::kShiftId, 0, 0 };
    ASSERT_TRUE(rig.destination(0).setFeature(0, reset));
    EXPECT_EQ(rig.link.linkCycle().written, 2);
    EXPECT_EQ(rig.destination(0).shiftFlags(), 0x21);
}

TEST(ShiftLink, OfTwoEqualControllersTheLastEnumeratedStaysBound)
{
    ShiftRig rig(0);
    rig.backend.add(controller(0x0101, 2));
    ControllerScenario twin = controller(0x0101, 3);
    // A different serial gives the twin its own list entry; the same text would be found again and
    // not added a second time.
    twin.serialOverride = "KXR-JOY-TWIN";
    rig.backend.add(twin);
    rig.link.configure(ShiftSlot::A, id(0x0101));
    rig.link.enumerate();

    EXPECT_EQ(rig.link.entries(ShiftSlot::A).size(), 4u);
    EXPECT_EQ(rig.link.selectedEntry(ShiftSlot::A), 3u);
    ASSERT_EQ(rig.link.linkCycle().written, 1);
    // Both controllers match the slot's ID, but a slot holds a single one. The twin was enumerated
    // last and gets the flags, while the first gets none.
    EXPECT_EQ(rig.destination(0).shiftFlags(), 0);
    EXPECT_EQ(rig.destination(1).shiftFlags(), 0x21);
}

TEST(ShiftLink, DevTimerEnumeratesOnlyWhileSourceAndAAreUnboundAndStartsOnce)
{
    VirtualClock clock;
    VirtualBackend backend(clock);
    ShiftLink link(backend);
    link.configure(ShiftSlot::Source, id(0x0100));
    // The link is still stopped: the pending start takes effect with the first timer tick, not
    // here.
    link.setPending(true, true);
    EXPECT_FALSE(link.pollTick()) << "stopped: no cycle";

    const auto first = link.devTimerTick();
    EXPECT_TRUE(first.enumerated);
    EXPECT_TRUE(first.start);
    EXPECT_TRUE(first.hide);
    EXPECT_TRUE(link.running());
    // While running, a poll gives a cycle even though no source is bound yet.
    ASSERT_TRUE(link.pollTick());

    // the source arrives; nobody listened to the notification, the timer finds it
    backend.add(controller(0x0100, 1));
    // Throws away the plug event, so that only the timer can discover the new controller.
    backend.drainEvents();
    const auto second = link.devTimerTick();
    EXPECT_TRUE(second.enumerated);
    EXPECT_FALSE(second.start);
    EXPECT_FALSE(second.hide);
    EXPECT_TRUE(link.bound(ShiftSlot::Source));
    // A is still unbound at this point, so a bound source alone is enough to end the enumerating.
    EXPECT_FALSE(link.devTimerTick().enumerated);

    link.stop();
    EXPECT_FALSE(link.pollTick());
}

} // namespace
} // namespace kxr::sim::test
