/*
 * Puts the simulated controller into one faulty or unusual state at a time and checks the error
 * text that comes out, the bytes left in memory and what the device list shows. The state is
 * written into a ControllerScenario before the Rig or the backend is given it. A table of such
 * set-ups feeds one long verified write, while the other tests look at a single fault or option
 * through reading, listing, opening or events.
 */
#include <array>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "device/protocol/transport.h"
#include "sim/image_seal.h"
#include "tests/sim/sim_fixture.h"

namespace kxr::sim::test {
namespace {

struct Knob {
    const char *name;
    // Runs on a default scenario, before the Rig is built from it.
    std::function<void(ControllerScenario &)> apply;
    const char *expected; // first error text of a full verified write; "" when it survives
};

const std::vector<Knob> &knobs()
{
    // Transfers are counted from 1. Numbers 5 and 6 fall on a request write and on the answer read
    // after it, hence the two texts; failCount = 2 makes the retry fail as well. Address 300 lies
    // in the tenth 32-byte write, 288 to 319, so nine writes succeed before the verification
    // error.
    static const std::vector<Knob> all = {
        { "none", [](ControllerScenario &) {}, "" },
        { "one failed transfer is absorbed by the retry", [](ControllerScenario &s) { s.faults.failTransfer = 5; },
            "" },
        { "failed request write", [](ControllerScenario &s) { s.faults.failTransfer = 5, s.faults.failCount = 2; },
            "SetFeature() Input/output error" },
        { "failed answer read", [](ControllerScenario &s) { s.faults.failTransfer = 6, s.faults.failCount = 2; },
            "GetFeature() Input/output error" },
        { "driver wants 38 bytes", [](ControllerScenario &s) { s.faults.rejectLength = 37; }, "" },
        { "corrupt read-back byte", [](ControllerScenario &s) { s.faults.corruptAddress = 300; }, "Verification()" },
        { "unplugged after 10 transfers", [](ControllerScenario &s) { s.faults.unplugAfter = 10; },
            "SetFeature() No such device" },
        { "wrong stored CRC", [](ControllerScenario &s) { s.faults.wrongCrc = Faults::Crc::A; }, "" },
        { "outdated firmware", [](ControllerScenario &s) { s.firmwareDate = "20230615"; }, "" },
        { "second interface", [](ControllerScenario &s) { s.secondInterface = true; }, "" },
    };
    return all;
}

// Writes 0..991 and the calibration block like a profile save, stopping at the first error;
// afterwards every byte is either untouched or holds what a request asked for.
TEST(Faults, EveryKnobGivesItsTextAndLeavesUnrequestedMemoryAlone)
{
    for (const Knob &knob : knobs()) {
        SCOPED_TRACE(knob.name);
        ControllerScenario s;
        knob.apply(s);
        Rig rig(s);
        const Image before = rig.controller.memory();
        Image wanted = before;
        std::vector<bool> requested(kImageSize, false);

        std::string error;
        const auto write = [&](std::uint16_t address, std::size_t length) {
            std::array<std::uint8_t, 32> data {};
            // The complement of the old byte plus its offset in the block, so the data depends on
            // content and position: an old 0xFF at offset 2 becomes 0x00 + 2 = 0x02.
            for (std::size_t i = 0; i < length; ++i)
                data[i] = static_cast<std::uint8_t>(~before[address + i] + i);
            // Marked before the transfer, because a write that ends in an error may still have
            // stored its bytes.
            for (std::size_t i = 0; i < length; ++i) {
                requested[address + i] = true;
                wanted[address + i] = data[i];
            }
            const Status st = rig.transport->writeMemoryVerified(address, std::span(data).first(length));
            if (!st)
                error = st.error();
            return st.ok();
        };
        bool ok = true;
        for (int i = 0; i < 31 && ok; ++i)
            ok = write(static_cast<std::uint16_t>(32 * i), 32);
        // Starts at 911 and ends with byte 1006. Bytes 911 to 991 were already written by the loop
        // above with other values, and wanted keeps the later ones.
        for (int i = 1; i <= 12 && ok; ++i)
            ok = write(static_cast<std::uint16_t>(903 + 8 * i), 8);

        EXPECT_EQ(error, knob.expected);
        const Image &after = rig.controller.memory();
        for (std::size_t a = 0; a < kImageSize; ++a) {
            if (requested[a]) {
                EXPECT_TRUE(after[a] == before[a] || after[a] == wanted[a]) << "address " << a;
            } else {
                ASSERT_EQ(after[a], before[a]) << "address " << a << " was never asked for";
            }
        }
        // Without an error the old value is no longer acceptable: the whole request must have
        // arrived.
        if (error.empty()) {
            EXPECT_EQ(after, wanted);
        }
    }
}

// A read takes two transfers, the request and its answer, so unplugAfter = 2 lets the first read
// finish and the second one fails on its request.
TEST(Faults, UnpluggedControllerLeavesTheListAndAnnouncesIt)
{
    ControllerScenario s;
    s.faults.unplugAfter = 2;
    Rig rig(s);
    std::array<std::uint8_t, 4> out {};
    ASSERT_TRUE(rig.transport->readMemory(0, out));
    // Empties the queue, so that the events counted below come from the unplugging alone.
    rig.backend.drainEvents();
    EXPECT_EQ(rig.transport->readMemory(0, out).error(), "SetFeature() No such device");
    EXPECT_TRUE(rig.backend.enumerate()->empty());
    const auto events = rig.backend.drainEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].action, HidChangeEvent::Action::Remove);
    EXPECT_EQ(events[0].vendorId, 0x3344);
    EXPECT_EQ(events[0].productId, 0x0101);
}

TEST(Faults, NoAccessListsTheControllerButRefusesToOpenItUntilLifted)
{
    VirtualClock clock;
    VirtualBackend backend(clock);
    ControllerScenario s;
    s.faults.noAccess = true;
    VirtualController &c = backend.add(s);
    auto list = backend.enumerate();
    ASSERT_TRUE(list.ok());
    ASSERT_EQ(list->size(), 1u);
    EXPECT_TRUE(list->front().permissionDenied);
    EXPECT_GT(list->front().featureReportLength, 0) << "what it is shows without opening it";
    EXPECT_EQ(backend.open(list->front()).error(), "Permission denied");

    c.setNoAccess(false);
    // The permission flag belongs to the listing, so the list is fetched again after the change.
    list = backend.enumerate();
    EXPECT_FALSE(list->front().permissionDenied);
    EXPECT_TRUE(backend.open(list->front()).ok());
}

TEST(Faults, WrongStoredCrcShowsAfterApplyOnlyInTheChosenCrc)
{
    for (const auto which : { Faults::Crc::A, Faults::Crc::B }) {
        ControllerScenario s;
        s.faults.wrongCrc = which;
        Rig rig(s);
        // The stored CRC words are compared after an apply. With A chosen the A comparison must be
        // false and the B comparison true, and the reverse for B.
        ASSERT_TRUE(rig.transport->send(request::apply()));
        const Image &m = rig.controller.memory();
        EXPECT_EQ(imageWord(m, kCrcAAt) == imageCrcA(m), which != Faults::Crc::A);
        EXPECT_EQ(imageWord(m, kCrcBAt) == imageCrcB(m), which != Faults::Crc::B);
    }
}

TEST(Faults, OutdatedFirmwareShowsInTheSerial)
{
    ControllerScenario s;
    s.firmwareDate = "20230615";
    VirtualClock clock;
    VirtualBackend backend(clock);
    backend.add(s);
    EXPECT_EQ(backend.enumerate()->front().serialNumber, "KXR-JOY-20230615");
}

TEST(Faults, TwoIdenticalControllersDifferOnlyByPort)
{
    VirtualClock clock;
    VirtualBackend backend(clock);
    ControllerScenario s;
    backend.add(s);
    // Only the port changes between the two adds, so vendor, product and serial stay equal and the
    // path and driver key have to tell the controllers apart.
    s.port = 6;
    backend.add(s);
    const auto list = *backend.enumerate();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].vendorId, list[1].vendorId);
    EXPECT_EQ(list[0].productId, list[1].productId);
    EXPECT_EQ(list[0].serialNumber, list[1].serialNumber);
    EXPECT_NE(list[0].path, list[1].path);

    const TListUSB usb = backend.usbTopology(true);
    EXPECT_EQ(connectionNameFor(usb, list[0].driverKey), "Hub001Port004");
    EXPECT_EQ(connectionNameFor(usb, list[1].driverKey), "Hub001Port006");

    // a write to one does not reach the other
    auto dev = std::move(*backend.open(list[1]));
    Transport t(*dev, clock);
    const std::array<std::uint8_t, 2> data { 0xAB, 0xCD };
    ASSERT_TRUE(t.writeMemoryVerified(10, data));
    EXPECT_EQ(backend.controller(1).memory()[10], 0xAB);
    EXPECT_EQ(backend.controller(0).memory()[10], 0x00);
}

TEST(Faults, SecondInterfaceHasNoFeatureReports)
{
    ControllerScenario s;
    s.secondInterface = true;
    VirtualClock clock;
    VirtualBackend backend(clock);
    backend.add(s);
    const auto list = *backend.enumerate();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].featureReportLength, 209);
    EXPECT_EQ(list[1].featureReportLength, 0);
    EXPECT_EQ(list[0].driverKey != list[1].driverKey, true);

    // The extra interface can be opened, but a write to it fails and the controller's memory keeps
    // its default byte.
    auto extra = std::move(*backend.open(list[1]));
    Transport t(*extra, clock);
    const std::array<std::uint8_t, 1> one { 0x77 };
    EXPECT_EQ(t.writeMemory(0, one).error(), "SetFeature() Broken pipe");
    EXPECT_EQ(backend.controller(0).memory()[0], ControllerScenario::defaultImage()[0]);
}

} // namespace
} // namespace kxr::sim::test
