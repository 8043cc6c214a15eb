/*
 * Runs simulated controllers in memory and checks them from two sides: through the transport and
 * backend calls that host code uses, and by looking straight into the controller object. A
 * ControllerScenario is filled in first and handed to a Rig, which gives access to the backend,
 * the controller, an open transport and a clock. Time-dependent behaviour is stepped by advancing
 * that clock, so no test waits for real time. Commands that make the device leave the bus, such as
 * apply or entering the bootloader, end the life of the open handle, so those tests enumerate
 * again afterwards.
 */
#include <array>
#include <filesystem>
#include <string_view>

#include <gtest/gtest.h>

#include "core/image/crc16.h"
#include "device/protocol/transport.h"
#include "sim/image_seal.h"
#include "sim/scenario_json.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/sim/sim_fixture.h"

namespace kxr::sim::test {
namespace {

using namespace std::chrono_literals;

// Sends the bytes in chunks of 32, the last one shorter: 40 bytes go out as 32 at address and 8 at
// address + 32. The first failing chunk ends the loop and its status is returned, with the earlier
// chunks already written. An empty span sends nothing and counts as success.
Status writeAll(Transport &t, std::uint16_t address, std::span<const std::uint8_t> bytes)
{
    for (std::size_t done = 0; done < bytes.size(); done += 32) {
        const auto n = std::min<std::size_t>(32, bytes.size() - done);
        if (Status s = t.writeMemoryVerified(static_cast<std::uint16_t>(address + done), bytes.subspan(done, n)); !s)
            return s;
    }
    return {};
}

// A path names a controller by its index: the last one opens, one past it is no device.
TEST(VirtualBackend, PathsNameTheControllersThereAreOnly)
{
    Rig rig;
    // A copy of the entry, so the path can be changed below without touching the backend's list.
    HidDeviceInfo info = rig.backend.enumerate()->front();
    EXPECT_EQ(info.path, "virtual:0/0");
    info.path = "virtual:1/0";
    EXPECT_FALSE(rig.backend.open(info).ok());
    // The same info that was refused a moment ago opens once a second controller is there, so the
    // path is looked up at the time of open().
    rig.backend.add({}).plug();
    EXPECT_TRUE(rig.backend.open(info).ok());
}

// Three rigs run one after the other on the same file path. The first creates the file by
// applying, the second must start from it, and the third meets it cut to 10 bytes.
TEST(VirtualController, ImageFileCarriesTheAppliedProfileIntoTheNextRun)
{
    kxr::test::TempDir dir;
    ControllerScenario scenario;
    scenario.imageFile = (dir / "memory.bin").string();
    // Declared outside the inner block because the first rig has to be gone before the second one
    // starts, while its memory is still needed for the comparison.
    Image written {};
    {
        Rig first(scenario); // no file yet: the scenario's image
        EXPECT_EQ(first.controller.memory(), scenario.image);
        const std::array<std::uint8_t, 4> name { 'S', 'A', 'V', 'E' };
        ASSERT_TRUE(writeAll(*first.transport, kNameAt, name));
        EXPECT_FALSE(std::filesystem::exists(scenario.imageFile)) << "written only when applied";
        // Apply is what puts the memory on disk; the verified write above changed only the
        // controller's memory.
        ASSERT_TRUE(first.transport->send(request::apply()));
        written = first.controller.memory();
    }
    // Asserted before the second rig is built, because a file of another size would be passed over
    // and the comparison below would then fail for a less obvious reason.
    ASSERT_EQ(std::filesystem::file_size(scenario.imageFile), kImageSize);
    Rig second(scenario);
    EXPECT_EQ(second.controller.memory(), written);
    EXPECT_EQ(second.controller.memory()[kNameAt], 'S');

    // a file of the wrong size is not a memory image: the scenario's image is used, and the
    // file is left as it is, also after an apply
    std::filesystem::resize_file(scenario.imageFile, 10);
    Rig third(scenario);
    EXPECT_EQ(third.controller.memory(), scenario.image);
    ASSERT_TRUE(third.transport->send(request::apply()));
    EXPECT_EQ(std::filesystem::file_size(scenario.imageFile), 10u);
}

// Odd travel scripts (raws at the ends of int32, points on one instant, a turn of 1) give a
// value in range, without overflow under the sanitizers.
TEST(VirtualController, OddTravelScriptsStayInRange)
{
    ControllerScenario scenario;
    // The two raws lie 4294967295 apart, which does not fit a signed 32-bit difference.
    scenario.travels[0].points = { { 0, INT32_MIN }, { 1000, INT32_MAX } };
    // Two points share time 0, so the step between them has no length to divide by.
    scenario.travels[1] = { { { 0, INT32_MAX }, { 0, INT32_MIN }, { 4294967295u, INT32_MAX } }, 1, true, {} };
    scenario.travels[2] = { { { 10, INT32_MIN }, { 20, INT32_MAX } }, 4294967295u, false, {} };
    // The first two values are the middle and the swing of the wave, as in the status report test;
    // their sum of 131070 is beyond 16 bits.
    scenario.axes[3] = { 65535, 65535, 4294967295u, 4294967295u, 0, 0 };
    Rig rig(scenario);
    // The times are out of order on purpose: 15 falls between the two points of travel 2, and
    // 4294967295 is the last instant the type can hold. The values of axes 2 and 3 are discarded,
    // since those calls are there for the sanitizers to watch.
    for (std::uint32_t t : { 0u, 1u, 500u, 999u, 15u, 4294967295u }) {
        EXPECT_LE(rig.controller.axisRaw(0, t), 0xFFFF);
        EXPECT_EQ(rig.controller.axisRaw(1, t), 0) << "a turn of 1 wraps everything to 0";
        (void)rig.controller.axisRaw(2, t);
        (void)rig.controller.axisRaw(3, t);
    }
    // Raws outside 0 to 65535 are held at the nearer end, so INT32_MIN reads as 0 and INT32_MAX as
    // 0xFFFF.
    EXPECT_EQ(rig.controller.axisRaw(0, 0), 0);
    EXPECT_EQ(rig.controller.axisRaw(0, 1000), 0xFFFF);
    // Just past the middle the line is already far out of range: 4294967295 * 501 / 1000 -
    // 2147483648 is about 4.29 million, which is held at 0xFFFF.
    EXPECT_EQ(rig.controller.axisRaw(0, 501), 0xFFFF);

    // the same from a scenario file, with the points out of time order
    const auto loaded = loadScenario(KXR_FIXTURES_DIR "/bad_input/odd_travel.json");
    ASSERT_TRUE(loaded) << loaded.error();
    Rig fromFile(loaded->controllers.front());
    for (std::uint32_t t : { 0u, 1u, 500u, 4294967295u }) {
        for (std::size_t axis = 0; axis < 3; ++axis)
            (void)fromFile.controller.axisRaw(axis, t);
    }
}

// Plays a whole profile upload: write the image, apply it, then follow the device through its
// removal and return. The seals are checked in memory and the new identity in the enumeration.
TEST(VirtualController, ApplySealsBothCrcsAndComesBackUnderTheNewIdentity)
{
    Rig rig;
    // the tool sends the CRC fields as 0 and a new VID/PID/name
    Image profile = rig.controller.memory();
    // Zeroed so that whatever stands in these fields afterwards was put there by the apply.
    setImageWord(profile, kCrcAAt, 0);
    setImageWord(profile, kCrcBAt, 0);
    setImageWord(profile, kVendorIdAt, 0x3344);
    setImageWord(profile, kProductIdAt, 0x0BEE);
    constexpr std::string_view name = "KXR Throttle";
    // The whole name field is cleared first, because the 12 characters copied next would leave the
    // tail of a longer old name standing.
    std::fill_n(profile.begin() + kNameAt, kNameLength, 0);
    std::ranges::copy(name, profile.begin() + kNameAt);
    // 992 bytes make 31 full chunks. The last 32 bytes of the 1024-byte image are not sent and
    // keep what the controller had.
    ASSERT_TRUE(writeAll(*rig.transport, 0, std::span(profile).first(992)));
    // Empties the event queue, so that the two events counted below can only come from the apply.
    rig.backend.drainEvents();

    ASSERT_TRUE(rig.transport->send(request::apply()));
    const Image &m = rig.controller.memory();
    EXPECT_EQ(imageWord(m, kCrcAAt), imageCrcA(m));
    EXPECT_EQ(imageWord(m, kCrcBAt), imageCrcB(m));
    // Without this, a field and a computed CRC that were both 0 would pass as a match.
    EXPECT_NE(imageWord(m, kCrcAAt), 0);

    const auto events = rig.backend.drainEvents();
    // The order matters to a listener: the removal has to come before the arrival, or the device
    // would seem to be gone at the end.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].action, HidChangeEvent::Action::Remove);
    EXPECT_EQ(events[1].action, HidChangeEvent::Action::Add);

    // The device is back on the bus by now, yet the transport opened before the apply does not
    // revive. A caller has to enumerate and open again.
    std::array<std::uint8_t, 1> out {};
    EXPECT_EQ(rig.transport->readMemory(0, out).error(), "SetFeature() No such device") << "old handle is dead";
    const auto list = *rig.backend.enumerate();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].productId, 0x0BEE);
    EXPECT_EQ(list[0].productName, "KXR Throttle");
    EXPECT_EQ(list[0].serialNumber, "KXR-JOY-20240124");
    EXPECT_EQ(list[0].vendorName, "KELDAR");
}

// Unlike the apply above, where the device is back without the clock moving, a delay in the
// scenario leaves the enumeration empty until it has run out. The limit is inclusive: at exactly
// 1500 ms the controller is listed again.
TEST(VirtualController, RestartDelayKeepsItOffTheBusForThatLong)
{
    ControllerScenario s;
    s.restartDelayMs = 1500;
    Rig rig(s);
    ASSERT_TRUE(rig.transport->send(request::restart()));
    EXPECT_TRUE(rig.backend.enumerate()->empty());
    rig.clock.advance(1500ms);
    EXPECT_EQ(rig.backend.enumerate()->size(), 1u);
    EXPECT_EQ(rig.controller.restartCount(), 1);
}

TEST(VirtualController, StatusReportFollowsTheClockAndTheScripts)
{
    ControllerScenario s;
    // A wave around 30000 with a swing of 20000 and a period of 4000 ms: 10000 at 0 ms, 30000
    // after a quarter period and 50000 at the half. Of the 0x83 in the last place, the low seven
    // bits give the 3 link errors.
    s.axes[0] = { 30000, 20000, 4000, 0, 30000, 0x83 };
    // Scripted buttons count from 1 while the report counts from 0, so button 5 is read as index 4
    // and button 9 as index 8. The entries need not be in time order: the one for 1500 ms stands
    // last.
    s.buttons = { { 1000, 5, true, 0x03 }, { 2000, 5, false, 0 }, { 1500, 9, true, 0 } };
    s.shifts = { { 1200, 0x22 } };
    s.chainWords = { 0x1234, 0, 0, 0xFFFF };
    s.chainErrors = { 0, 0x85, 0, 0 };
    s.voltageTenths = 50;
    s.voltageAlarm = true;
    s.lifetime = 777;
    s.image[kPcbAt] = 4;
    Rig rig(s);

    StatusReport r;
    ASSERT_TRUE(rig.transport->readStatus(r));
    EXPECT_EQ(r.axisRaw(0), 10000) << "the wave starts at its bottom";
    EXPECT_EQ(r.axisOutput(0), 10000);
    // Advancing by the target minus now() lands on an absolute time, whatever the clock showed
    // before.
    rig.clock.advance(1000ms - rig.clock.now());
    ASSERT_TRUE(rig.transport->readStatus(r));
    EXPECT_EQ(r.pcbIndex(), 4);
    EXPECT_EQ(r.axisRaw(0), 30000);
    EXPECT_EQ(r.axisOutput(0), 30000);
    EXPECT_EQ(r.linkErrors(0), 3) << "bit 7 is not part of the count";
    EXPECT_TRUE(r.buttonPressed(4));
    EXPECT_EQ(r.buttonLines(4), 3);
    EXPECT_FALSE(r.buttonPressed(8)) << "scripted for 1500 ms";
    // The shift script starts at 1200 ms, so nothing is set yet at 1000 ms.
    EXPECT_EQ(r.shiftState(), 0);
    EXPECT_EQ(r.chainWord(0), 0x1234);
    EXPECT_EQ(r.chainErrors(1), 5);
    EXPECT_EQ(r.voltageTenths(), 50);
    EXPECT_TRUE(r.voltageAlarm());
    EXPECT_EQ(r.lifetime(), 777);

    rig.clock.advance(2000ms - rig.clock.now());
    ASSERT_TRUE(rig.transport->readStatus(r));
    EXPECT_EQ(r.axisRaw(0), 50000);
    EXPECT_EQ(r.axisOutput(0), 50000);
    EXPECT_FALSE(r.buttonPressed(4));
    EXPECT_TRUE(r.buttonPressed(8));
    // 0x22 & 0x1F leaves 0x02.
    EXPECT_EQ(r.shiftState(), 0x02) << "only the five shift levels go into the status report";

    // 3723 seconds are 3600 + 2 * 60 + 3, which gives each of the three uptime fields a different
    // value.
    rig.clock.advance(std::chrono::seconds(3723) - rig.clock.now());
    ASSERT_TRUE(rig.transport->readStatus(r));
    EXPECT_EQ(r.uptimeHours(), 1);
    EXPECT_EQ(r.uptimeMinutes(), 2);
    EXPECT_EQ(r.uptimeSeconds(), 3);
}

// The shift report carries the whole flag byte, while the status report shows its lower five bits.
// A written value replaces the scripted 0x41 at once, without the clock moving.
TEST(VirtualController, ShiftReportReadsAndWrites)
{
    ControllerScenario s;
    s.shifts = { { 0, 0x41 } };
    Rig rig(s);
    ShiftReport r;
    ASSERT_TRUE(rig.transport->readShift(r));
    EXPECT_EQ(r.flags(), 0x41);

    ShiftReport w;
    w.setFlags(ShiftReport::kTrim | 0x04);
    w.setExtra(0x5A);
    ASSERT_TRUE(rig.transport->writeShift(w));
    ASSERT_TRUE(rig.transport->readShift(r));
    EXPECT_EQ(r.flags(), 0x84);
    EXPECT_EQ(r.extra(), 0x5A);
    StatusReport status;
    ASSERT_TRUE(rig.transport->readStatus(status));
    // Of the 0x84 just written, the status report keeps 0x04.
    EXPECT_EQ(status.shiftState(), 0x04);
}

// Blocks are numbered 0 to 4 with 64 words each, and a block nobody has written reads as 0xFFFF
// throughout. Block 4 is used for the round trip because it is the last valid one.
TEST(VirtualController, IdentityStoreKeepsFiveBlocks)
{
    Rig rig;
    IdentityReport block;
    ASSERT_TRUE(rig.transport->readIdentity(0, block));
    EXPECT_EQ(block.block(), 0);
    EXPECT_EQ(block.word(0), 0xFFFF);
    EXPECT_EQ(block.word(63), 0xFFFF);

    std::array<std::uint16_t, 64> words {};
    for (std::size_t i = 0; i < 8; ++i)
        words[i] = static_cast<std::uint16_t>(0x0100 + i);
    ASSERT_TRUE(rig.transport->writeIdentity(4, words));
    ASSERT_TRUE(rig.transport->readIdentity(4, block));
    EXPECT_EQ(block.operation(), 'R');
    EXPECT_EQ(block.block(), 4);
    EXPECT_EQ(block.words(), words);
    EXPECT_EQ(rig.controller.identityBlock(0)[0], 0xFFFF) << "other blocks untouched";

    // The write reports success although the number is one past the end, so a caller cannot tell
    // from the status that nothing was stored.
    ASSERT_TRUE(rig.transport->writeIdentity(5, words));
    EXPECT_EQ(rig.controller.identityBlock(3)[0], 0xFFFF) << "there is no block 5";
}

TEST(VirtualController, BootloaderRecordsPagesLeavesAndResets)
{
    ControllerScenario s;
    s.firmwareDate = "20230101";
    // Differs from firmwareDate so that the serial number at the end shows which firmware is
    // running after the bootloader is left.
    s.flashedFirmwareDate = "20240124";
    Rig rig(s);
    ASSERT_TRUE(rig.transport->send(request::enterBootloader()));
    auto list = *rig.backend.enumerate();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].vendorId, 0x03EB);
    EXPECT_NE(list[0].serialNumber.find("KXR-BOOT"), std::string::npos);
    // The bootloader enumerates as a device of its own, so it is opened from the fresh list
    // instead of going through the rig's transport.
    auto boot = std::move(*rig.backend.open(list[0]));

    std::array<std::uint8_t, 37> feature { 2, 1 };
    EXPECT_FALSE(boot->setFeature(feature)) << "the bootloader speaks output reports only";

    // Byte 0 is the report number and is not recorded, hence 258 stored bytes of the 259 sent, the
    // first of them 1. The fill wraps after 255.
    std::array<std::uint8_t, 259> page {};
    for (std::size_t i = 1; i < page.size(); ++i)
        page[i] = static_cast<std::uint8_t>(i);
    ASSERT_TRUE(boot->setOutputReport(page));
    // The identical page is sent twice to show that pages are logged one by one, not merged.
    ASSERT_TRUE(boot->setOutputReport(page));
    ASSERT_EQ(rig.controller.pages().size(), 2u);
    EXPECT_EQ(rig.controller.pages()[0].size(), 258u);
    EXPECT_EQ(rig.controller.pages()[0][0], 1);

    std::array<std::uint8_t, 131> reset { 0, 0xEE, 0xEE };
    // The reset leaves the bootloader running: the leave report below still goes out through the
    // same handle.
    ASSERT_TRUE(boot->setOutputReport(reset));
    EXPECT_EQ(rig.controller.factoryResets(), 1);

    std::array<std::uint8_t, 259> leave { 0, 0xFF, 0xFF };
    ASSERT_TRUE(boot->setOutputReport(leave));
    list = *rig.backend.enumerate();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].serialNumber, "KXR-JOY-20240124");
    EXPECT_EQ(list[0].productName, "KXR-DEVICE(NO PROFILE)") << "the factory reset erased the profile";
    EXPECT_EQ(list[0].productId, 0x0001);
}

// Port 5 carries the grip. The first part talks to its normal firmware; after the jump, command
// bytes and their data travel through the port tunnel as separate messages, so the order of the
// sends is the protocol.
TEST(VirtualController, GripBoardAnswersAndFlashesThroughThePortTunnel)
{
    ControllerScenario s;
    GripScenario g;
    g.port = 5;
    g.status = { 9, 8, 7, 6, 5, 4, 3, 2, 1 };
    s.grips = { g };
    Rig rig(s);
    Transport &t = *rig.transport;

    CommandReport q = request::gripExchange(5, GripRequest::Query);
    // The exchange puts the answer into the same report that held the question.
    ASSERT_TRUE(t.exchange(q));
    EXPECT_TRUE(std::equal(g.status.begin(), g.status.end(), q.payload().begin()));
    CommandReport empty = request::gripExchange(6, GripRequest::Query);
    ASSERT_TRUE(t.exchange(empty));
    EXPECT_EQ(empty.payload()[0], 0) << "nothing on port 6";

    ASSERT_TRUE(t.send(request::gripExchange(5, GripRequest::SetValue, 0x15, 1)));
    EXPECT_EQ(rig.controller.grip(5)->value(), 0x15);
    ASSERT_TRUE(t.send(request::gripJumpToBootloader(5)));
    ASSERT_TRUE(rig.controller.grip(5)->inBootloader());

    const auto cmd = [&](std::uint8_t n) {
        const std::array<std::uint8_t, 1> b { GripBoard::encode(n) };
        return t.send(request::portPassThrough(5, b), Delay::Flash);
    };
    // Asks for the version and then collects what the port answered. It uses EXPECT_TRUE because
    // the ASSERT macros return without a value, which a lambda returning a report does not allow.
    const auto version = [&] {
        CommandReport a = request::portAnswer(5);
        EXPECT_TRUE(cmd(GripBoard::Version));
        EXPECT_TRUE(t.exchange(a, Delay::Flash));
        return a;
    };
    // In these four codes the low four bits are the command number and the upper four vary with
    // it.
    EXPECT_EQ(GripBoard::encode(1), 0x41);
    EXPECT_EQ(GripBoard::encode(3), 0xB3);
    EXPECT_EQ(GripBoard::encode(7), 0xE7);
    EXPECT_EQ(GripBoard::encode(8), 0x48);

    std::array<std::uint8_t, 64> pageData {};
    for (std::size_t i = 0; i < pageData.size(); ++i)
        pageData[i] = static_cast<std::uint8_t>(3 * i);
    ASSERT_TRUE(cmd(GripBoard::Erase));
    ASSERT_TRUE(cmd(GripBoard::SetAddress));
    // Low byte first: 0xC0 and 0x0B give address 0x0BC0.
    const std::array<std::uint8_t, 2> address { 0xC0, 0x0B };
    ASSERT_TRUE(t.send(request::portPassThrough(5, address), Delay::Flash));
    // The 64-byte page goes over in two halves of 32, each announced by its own command.
    ASSERT_TRUE(cmd(GripBoard::SetPage1));
    ASSERT_TRUE(t.send(request::portPassThrough(5, std::span(pageData).first(32)), Delay::Flash));
    ASSERT_TRUE(cmd(GripBoard::SetPage2));
    ASSERT_TRUE(t.send(request::portPassThrough(5, std::span(pageData).subspan(32)), Delay::Flash));

    const std::uint16_t pageCrc = crc16(pageData);
    CommandReport a = version();
    EXPECT_EQ(a.payload()[0], 66);
    EXPECT_EQ(a.payload()[1], 2);
    // Before WritePage the CRC field covers the page as received, so a damaged transfer shows
    // before anything is flashed.
    EXPECT_EQ(a.payload()[2] | a.payload()[3] << 8, pageCrc);
    EXPECT_EQ(a.payload()[4] | a.payload()[5] << 8, 0x0BC0);

    ASSERT_TRUE(cmd(GripBoard::WritePage));
    ASSERT_TRUE(cmd(GripBoard::CalcCrc));
    // Start address 0x0BC0 and length 64, both low byte first.
    const std::array<std::uint8_t, 4> range { 0xC0, 0x0B, 64, 0 };
    ASSERT_TRUE(t.send(request::portPassThrough(5, range), Delay::Flash));
    a = version();
    EXPECT_EQ(a.payload()[2] | a.payload()[3] << 8, pageCrc) << "the chip CRC of the written page";
    // Looks into the flash itself: byte 1 of the page was filled with 3 * 1.
    EXPECT_EQ(rig.controller.grip(5)->flash()[0x0BC0 + 1], 3);

    ASSERT_TRUE(cmd(GripBoard::Leave));
    EXPECT_FALSE(rig.controller.grip(5)->inBootloader());
}

// The codes are kept exactly as sent, in slot 0 for the status preview, and a restore empties that
// slot.
TEST(VirtualController, LedPreviewAndRestore)
{
    Rig rig;
    const std::array<std::uint8_t, 4> codes { 0x83, 0x8C, 0xB0, 0x80 };
    ASSERT_TRUE(rig.transport->send(request::ledPreview(Command::LedPreviewStatus, codes)));
    EXPECT_EQ(rig.controller.ledPreview()[0], std::vector<std::uint8_t>(codes.begin(), codes.end()));
    ASSERT_TRUE(rig.transport->send(request::ledRestore()));
    EXPECT_TRUE(rig.controller.ledPreview()[0].empty());
}

// Stop comes first, so that the start is seen to bring the state back.
TEST(VirtualController, JoystickStopAndStart)
{
    Rig rig;
    ASSERT_TRUE(rig.transport->send(request::joystickStop()));
    EXPECT_FALSE(rig.controller.joystickRunning());
    ASSERT_TRUE(rig.transport->send(request::joystickStart()));
    EXPECT_TRUE(rig.controller.joystickRunning());
}

TEST(VirtualController, WritesPastTheEndOfMemoryAreDropped)
{
    Rig rig;
    const auto before = rig.controller.memory();
    std::array<std::uint8_t, 8> data { 1, 2, 3, 4, 5, 6, 7, 8 };
    // Starts 4 bytes before the end: 1 to 4 land on 1020 to 1023, and 5 to 8 are dropped instead
    // of wrapping round to address 0. The plain write is used because a read-back could not match
    // dropped bytes.
    ASSERT_TRUE(rig.transport->writeMemory(1020, data));
    EXPECT_EQ(rig.controller.memory()[1023], 4);
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 1020, rig.controller.memory().begin()));
}

} // namespace
} // namespace kxr::sim::test
