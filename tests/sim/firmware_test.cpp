/*
 * Exercises the firmware path from the running controller to the bootloader and back, together
 * with the page file format and the identity blocks. The flash tests move a virtual controller
 * through clearing, restart, page writes and the return to device mode, and compare its recorded
 * requests, pages and mode with the lines sent to the log. Entering or leaving the bootloader
 * changes what is enumerated, so the device has to be found and opened again afterwards. The
 * identity tests cover when a block is stamped, kept or left alone after a failed read.
 */
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

#include "core/image/crc16.h"
#include "device/firmware/controller_flash.h"
#include "device/firmware/identity_block.h"
#include "device/firmware/page_file.h"
#include "device/protocol/config_transfer.h"
#include "device/session/discovery.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/sim/sim_fixture.h"

namespace kxr::sim::test {
namespace {

// the log as the page shows it: appended lines, the last one replaced
struct Log {
    std::vector<std::string> lines;
    // The callbacks hold a pointer to this Log, so it must outlive the observer and must not be
    // moved while one is in use.
    FirmwareObserver observer()
    {
        FirmwareObserver o;
        o.log = [this](std::string_view l) { lines.emplace_back(l); };
        o.replaceLast = [this](std::string_view l) {
            // Replacing in an empty log first adds a line, because back() on an empty vector is
            // undefined.
            if (lines.empty())
                lines.emplace_back();
            lines.back() = l;
        };
        return o;
    }
    bool has(std::string_view text) const
    {
        return std::ranges::any_of(lines, [&](const std::string &l) { return l.find(text) != std::string::npos; });
    }
};

// Builds one line of a page file: BGN, two hexadecimal digits per byte, END. pageLine(0x11) holds
// 260 digits for its 130 bytes.
std::string pageLine(std::uint8_t fill, std::size_t bytes = 130)
{
    static const char *kHex = "0123456789ABCDEF";
    std::string line = "BGN";
    for (std::size_t i = 0; i < bytes; ++i) {
        line += kHex[fill >> 4];
        line += kHex[fill & 15];
    }
    return line + "END";
}

std::string asHex(std::string_view text)
{
    static const char *kHex = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned char, because a negative char would give a negative index into the digit
    // table.
    for (unsigned char c : text) {
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

struct FirmwareFile {
    kxr::test::TempDir dir;
    // Built from dir, so dir has to stay declared before it.
    std::filesystem::path path = dir / "firmware.hexc";
    explicit FirmwareFile(const std::vector<std::string> &lines)
    {
        // The stream closes when the constructor ends, so the content is on disk before a test
        // opens the file. Lines end in CR LF, which the reader has to cope with.
        std::ofstream out(path);
        for (const auto &l : lines)
            out << l << "\r\n";
    }
};

// Finds the controller again after it has switched to the bootloader and returns a new handle,
// which the caller owns. The checks are EXPECT because ASSERT cannot be used in a function that
// returns a value; at(0) throws on an empty list instead of reading past its end.
std::unique_ptr<HidDevice> openBootloader(Rig &rig)
{
    auto list = *rig.backend.enumerate();
    EXPECT_EQ(list.size(), 1u);
    EXPECT_NE(list.at(0).serialNumber.find("KXR-BOOT"), std::string::npos);
    return std::move(*rig.backend.open(list.at(0)));
}

TEST(FirmwareFlash, RunsEndToEndAndTheControllerComesBackWithTheFlashedFirmware)
{
    ControllerScenario s;
    s.firmwareDate = "20230101";
    Rig rig(s);
    rig.controller.setRecording(true);
    Log log;
    ASSERT_TRUE(enterBootloader(*rig.transport, true, "KXR Virtual Joystick", log.observer()));
    ASSERT_EQ(rig.controller.mode(), VirtualController::Mode::Bootloader);
    // 29 clearing writes, then the restart, nothing between
    int writes = 0;
    // Read requests are recorded too, so r.get filters them out. 29 writes of 32 bytes cover the
    // 928 bytes checked below.
    for (const auto &r : rig.controller.requests())
        writes += !r.get && r.command == static_cast<std::uint8_t>(Command::WriteMemory);
    EXPECT_EQ(writes, 29);
    EXPECT_EQ(rig.controller.requests().back().command, static_cast<std::uint8_t>(Command::EnterBootloader));
    for (std::size_t a = 0; a < 928; ++a)
        ASSERT_EQ(rig.controller.memory()[a], 0xFF) << a;
    // Two lines although there were 29 writes, because the progress line is replaced in place. Its
    // last value, 896, is 28 * 32, the address where the last piece starts.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], "Clear EEPROM [896/896]");
    EXPECT_EQ(log.lines[1], "Set device [KXR Virtual Joystick] to bootloader mode");

    auto boot = openBootloader(rig);
    // The second page spells out a firmware name in its bytes, and the controller takes its serial
    // number from it once it leaves the bootloader. Its lower-case markers must be accepted as
    // well.
    FirmwareFile file({ pageLine(0x11), "bgn" + asHex("firmware KXR-JOY-20250301 build") + "end", pageLine(0x33) });
    const auto before = rig.clock.now();
    ASSERT_TRUE(flashFirmwareFile(*boot, rig.clock, file.path, log.observer()));
    // The virtual clock moves only by what is slept here, so this is exactly one pause for each of
    // the three pages.
    EXPECT_EQ(rig.clock.now() - before, 3 * kPagePause);
    ASSERT_EQ(rig.controller.pages().size(), 3u);
    EXPECT_EQ(rig.controller.pages()[0][0], 0x11);
    // The line carries 130 bytes, at indexes 0 to 129, so index 130 is the first one filled up
    // with zero.
    EXPECT_EQ(rig.controller.pages()[0][130], 0) << "the rest of the report is zero";
    EXPECT_EQ(rig.controller.pages()[2][129], 0x33);
    EXPECT_EQ(log.lines.at(2), "Start firmware update procedure.");
    EXPECT_EQ(log.lines.at(3), "Write page ok [3/3]");
    EXPECT_EQ(log.lines.back(), "Firmware update procedure finished. (please close bootloader mode)");

    ASSERT_TRUE(leaveBootloader(*boot, rig.clock, {}, "KXR-BOOTLOADER", log.observer()));
    EXPECT_EQ(log.lines.back(), "Set bootloader [KXR-BOOTLOADER] to device mode");
    auto list = *rig.backend.enumerate();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].serialNumber, "KXR-JOY-20250301") << "the firmware names itself";
    EXPECT_EQ(rig.controller.flashedPages().size(), 3u);
}

TEST(FirmwareFlash, ScenarioDateWhenThePagesNameNoFirmwareAndAFactoryReset)
{
    ControllerScenario s;
    s.startInBootloader = true;
    s.flashedFirmwareDate = "20240124";
    Rig rig(s);
    Log log;
    ASSERT_TRUE(factoryReset(rig.device.get(), rig.clock, log.observer()));
    EXPECT_EQ(rig.controller.factoryResets(), 1);
    EXPECT_EQ(log.lines.back(), "Set device to factory default settings");
    Log none;
    EXPECT_TRUE(factoryReset(nullptr, rig.clock, none.observer())) << "no bootloader: only the log line";
    EXPECT_EQ(none.lines.back(), "Set device to factory default settings");
    // A page of 0x01 bytes contains no firmware name, so the serial number falls back to the
    // scenario's flashedFirmwareDate.
    ASSERT_TRUE(flashPages(*rig.device, rig.clock, { pageLine(1) }, log.observer()));
    ASSERT_TRUE(leaveBootloader(*rig.device, rig.clock, {}, "boot", log.observer()));
    EXPECT_EQ(rig.backend.enumerate()->at(0).serialNumber, "KXR-JOY-20240124");
}

TEST(FirmwareFlash, ClearingStopsWhenTheControllerIsLostAndDoesNotRestartIt)
{
    Rig rig;
    rig.controller.setRecording(true);
    Log log;
    int asked = 0;
    auto o = log.observer();
    // Reports the loss from the fourth question on, which falls inside the clearing. The restart
    // command must then not follow, or the controller would enter the bootloader half cleared.
    o.deviceLost = [&] { return ++asked > 3; };
    const Status st = enterBootloader(*rig.transport, true, "x", o);
    EXPECT_EQ(st.error(), kDeviceLostText);
    EXPECT_EQ(log.lines.back(), kDeviceLostText);
    EXPECT_EQ(rig.controller.mode(), VirtualController::Mode::Run);
    for (const auto &r : rig.controller.requests())
        EXPECT_NE(r.command, static_cast<std::uint8_t>(Command::EnterBootloader));
}

TEST(FirmwareFlash, ARefusedRestartIsReportedAndNotLoggedAsDone)
{
    ControllerScenario s;
    s.faults.failTransfer = 1;
    s.faults.failCount = 2; // the retry too
    Rig rig(s);
    Log log;
    // With false nothing is cleared, so the first transfer is the restart command itself, and that
    // is the one set to fail along with its retry.
    const Status st = enterBootloader(*rig.transport, false, "KXR Virtual Joystick", log.observer());
    ASSERT_FALSE(st);
    EXPECT_EQ(rig.controller.mode(), VirtualController::Mode::Run);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "Error " + st.error());
}

TEST(FirmwareFlash, ADamagedFileIsRefusedBeforeAnythingIsSentAndStopsAtItsPageInside)
{
    ControllerScenario s;
    s.startInBootloader = true;
    Rig rig(s);
    const std::vector<std::string> lines { pageLine(1), pageLine(2).substr(3), pageLine(3) }; // "END" but no "BGN"
    FirmwareFile file(lines);
    Log log;
    // The file function checks all lines before it sends the first page, so the damaged second
    // line costs nothing: no page is sent and the start line is not logged.
    const Status refused = flashFirmwareFile(*rig.device, rig.clock, file.path, log.observer());
    EXPECT_FALSE(refused);
    EXPECT_TRUE(rig.controller.pages().empty()) << "nothing sent";
    EXPECT_TRUE(log.has("line 2"));
    EXPECT_FALSE(log.has("Start firmware update procedure."));

    Log inside;
    // Given the lines directly, flashPages finds the damage on reaching it. Page 1 is already
    // written by then and is not undone.
    const Status stopped = flashPages(*rig.device, rig.clock, lines, inside.observer());
    EXPECT_EQ(stopped.error(), "Error file bootloader [page #2].");
    EXPECT_EQ(inside.lines.back(), "Error file bootloader [page #2].");
    EXPECT_EQ(rig.controller.pages().size(), 1u) << "the pages before stay written";

    Log missing;
    EXPECT_FALSE(flashFirmwareFile(*rig.device, rig.clock, file.dir / "none.hexc", missing.observer()));
    EXPECT_EQ(missing.lines, std::vector<std::string> { std::string(kNoFirmwareFileText) });
}

TEST(FirmwareFlash, UnpluggedMidFlashThenRecoveredFromTheBootloader)
{
    ControllerScenario s;
    s.startInBootloader = true;
    // The controller vanishes after taking page 2, so the error appears at page 3 of 4.
    s.faults.unplugAfterPage = 2;
    Rig rig(s);
    const std::vector<std::string> lines { pageLine(1), pageLine(2), pageLine(3), pageLine(4) };
    Log log;
    const Status st = flashPages(*rig.device, rig.clock, lines, log.observer());
    ASSERT_FALSE(st);
    // rfind with position 0 is a prefix test; the system's message that follows is left open.
    EXPECT_EQ(log.lines.back().rfind("Write page error [3/4][", 0), 0u) << log.lines.back();

    // plugged in again it is still the bootloader: a new flash from the start finishes the job
    rig.controller.plug();
    auto boot = openBootloader(rig);
    Log again;
    // Starts over from the first page through the new handle; there is no resuming at page 3.
    ASSERT_TRUE(flashPages(*boot, rig.clock, lines, again.observer()));
    EXPECT_EQ(again.lines.back(), "Write page ok [4/4]");
    ASSERT_TRUE(leaveBootloader(*boot, rig.clock, {}, "boot", again.observer()));
    EXPECT_EQ(rig.controller.mode(), VirtualController::Mode::Run);
}

TEST(FirmwareFlash, RefusedPageAndABootloaderThatStays)
{
    ControllerScenario s;
    s.startInBootloader = true;
    s.faults.refusePage = 2;
    s.faults.staysInBootloader = true;
    Rig rig(s);
    Log log;
    EXPECT_FALSE(flashPages(*rig.device, rig.clock, { pageLine(1), pageLine(2) }, log.observer()));
    EXPECT_EQ(log.lines.back(), "Write page error [2/2][Protocol error]");
    // Success means that the request was accepted, not that the mode changed: this controller
    // takes the request and is still in the bootloader afterwards.
    EXPECT_TRUE(leaveBootloader(*rig.device, rig.clock, {}, "boot", log.observer()));
    EXPECT_EQ(rig.controller.mode(), VirtualController::Mode::Bootloader);
    auto boot = openBootloader(rig);
    EXPECT_FALSE(leaveBootloader(*rig.device, rig.clock, {}, "boot", log.observer()))
        << "the old handle is gone: " << kLeaveBootloaderError;
}

TEST(FirmwarePageFile, PageRecords)
{
    const std::string full = "BGN" + std::string(516, 'A') + "END";
    auto r = pageRecord(full);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->size(), 258u);
    // The last of the 258 bytes is found at index 258, not 257, because the report has a byte in
    // front of the data.
    EXPECT_EQ(bootloader::page(*r)[258], 0xAA);
    EXPECT_FALSE(pageRecord("BGN" + std::string(518, 'A') + "END")) << "259 bytes do not fit";

    struct Case {
        std::string line;
        std::vector<std::uint8_t> bytes;
    };
    // The parser is lenient: markers count in either case, and digits before BGN are kept, so
    // 0102BgN03eNd gives 1, 2, 3. BGNEND is a valid record with no bytes, which differs from no
    // record at all.
    const Case cases[] = {
        { "bgn0102end", { 1, 2 } },
        { "0102BgN03eNd", { 1, 2, 3 } },
        { "BGN0GFFEND", { 0, 0xFF } }, // a pair that is not hexadecimal reads 0
        { "BGN01FEND", { 1, 0xF } }, // an odd trailing digit stands alone
        { "BGNafAF09END", { 0xAF, 0xAF, 0x09 } },
        { "BGNEND", {} },
    };
    for (const auto &c : cases) {
        auto got = pageRecord(c.line);
        ASSERT_TRUE(got) << c.line;
        EXPECT_EQ(*got, c.bytes) << c.line;
    }
    // Both markers are required; without either one there is no record.
    EXPECT_FALSE(pageRecord("0102END"));
    EXPECT_FALSE(pageRecord("BGN0102"));
}

TEST(FirmwarePageFile, CheckBeforeFlashing)
{
    struct Case {
        std::vector<std::string> lines;
        std::size_t badLine;
        bool ok;
    };
    // The check before flashing is stricter than pageRecord: half bytes, digits that are not
    // hexadecimal and empty pages, which the parser lets through, are refused here. badLine counts
    // from 1; 0 means that no single line is to blame, as with an empty file or one page too many.
    const Case cases[] = {
        { { "BGN0102END", "bgn03end" }, 0, true },
        { { "BGN0102END", "0102END" }, 2, false },
        { { "BGN012END" }, 1, false }, // half a byte
        { { "BGN01ZZEND" }, 1, false },
        { { "BGNEND" }, 1, false },
        { { "BGN0102END", "" }, 2, false },
        { { "BGN" + std::string(518, '0') + "END" }, 1, false },
        { { "BGN" + std::string(516, '0') + "END" }, 0, true }, // a whole page record, 258 bytes
        { { "BGNafAF09END" }, 0, true }, // digits in both cases
        { {}, 0, false },
        { std::vector<std::string>(kMaxFirmwarePages, "BGN00END"), 0, true },
        { std::vector<std::string>(kMaxFirmwarePages + 1, "BGN00END"), 0, false },
    };
    for (const auto &c : cases) {
        const auto check = checkPageFile(c.lines);
        EXPECT_EQ(check.ok(), c.ok) << check.problem;
        EXPECT_EQ(check.badLine, c.badLine);
    }
}

TEST(FirmwareIdentity, BlockCheckKeyAndStamp)
{
    IdentityWords zero {};
    // The check covers 126 bytes, the first 63 of the 64 words; the last word holds the check
    // itself and is left out.
    const std::array<std::uint8_t, 126> zeros {};
    EXPECT_EQ(identityCheck(zero), crc16(zeros));

    const LocalTime t { 2024, 12, 5, 14, 34, 30 };
    const auto stamp = identityStamp(1, 10, t);
    // Each field is one word in hexadecimal: 1 and 10 give 0001000A, the year counts from 2000 so
    // 2024 gives 0018, month 12 gives 000C, and 14:34:30 gives 000E0022001E.
    EXPECT_EQ(hardwareKey(stamp), "0001000A-0018000C0005-000E0022001E");
    EXPECT_FALSE(identityNeedsStamp(stamp));
    EXPECT_TRUE(identityNeedsStamp(zero));
    EXPECT_TRUE(identityNeedsStamp(ControllerScenario::erasedIdentity()[0]));
    auto damaged = stamp;
    // Changes one word without renewing the check word, so the two no longer agree.
    damaged[40] = 1;
    EXPECT_TRUE(identityNeedsStamp(damaged));
}

TEST(FirmwareIdentity, StampedOnceThenKeptAndRestampedWhenChanged)
{
    Rig rig;
    LocalTime now { 2025, 1, 2, 3, 4, 5 };
    auto first = resetIdentity(*rig.transport, 7, 3, [&] { return now; });
    ASSERT_TRUE(first.status) << first.status.error();
    EXPECT_TRUE(first.stamped);
    EXPECT_EQ(rig.controller.identityBlock(0), first.words);
    EXPECT_EQ(hardwareKey(first.words), "00070003-001900010002-000300040005");
    // The joystick is stopped for the identity access, so it has to be running again afterwards.
    EXPECT_TRUE(rig.controller.joystickRunning());

    // A later time makes an unwanted second stamp visible, because the seconds are part of the
    // words.
    now.second = 59;
    auto second = resetIdentity(*rig.transport, 7, 3, [&] { return now; });
    EXPECT_FALSE(second.stamped);
    EXPECT_EQ(second.words, first.words);

    // one byte changed on the controller: a fresh stamp with the time of now
    auto changed = first.words;
    // Flips one bit and keeps the old check word, so the block written back no longer passes its
    // check and has to be stamped again.
    changed[2] ^= 0x0100;
    ASSERT_TRUE(rig.transport->writeIdentity(0, changed));
    auto third = resetIdentity(*rig.transport, 7, 3, [&] { return now; });
    EXPECT_TRUE(third.stamped);
    EXPECT_EQ(third.words[7], 59);
    EXPECT_EQ(rig.controller.identityBlock(0), third.words);
}

TEST(FirmwareIdentity, AFailedReadNeverStampsOverTheBlock)
{
    ControllerScenario s;
    s.identity[0] = identityStamp(1, 2, { 2020, 1, 1, 1, 1, 1 });
    // The stop command is transfer 1, the request 2 and the answer 3. With the retry failing too,
    // the content of the block is unknown, and the valid stamp on the controller must survive
    // although other numbers, 9 and 9, were asked for.
    s.faults.failTransfer = 3; // the identity read after the stop command and the request
    s.faults.failCount = 2;
    Rig rig(s);
    auto r = resetIdentity(*rig.transport, 9, 9, [] { return LocalTime {}; });
    EXPECT_FALSE(r.status);
    EXPECT_FALSE(r.read);
    EXPECT_FALSE(r.stamped);
    EXPECT_EQ(rig.controller.identityBlock(0), s.identity[0]);
}

TEST(FirmwareIdentity, ManualReadAndWriteMessages)
{
    ControllerScenario s;
    s.identity[4] = identityStamp(1, 2, { 2020, 1, 1, 1, 1, 1 });
    s.identity[3][0] = 5; // check word left erased
    Rig rig(s);
    auto ok = readIdentityBlock(*rig.transport, 4);
    EXPECT_EQ(ok.message, "ReadFID() CRC[" + hex4(s.identity[4][63]) + "] - OK");
    EXPECT_EQ(ok.words[0], 1);
    auto bad = readIdentityBlock(*rig.transport, 3);
    EXPECT_EQ(bad.message, "ReadFID() CRC [" + hex4(identityCheck(s.identity[3])) + "]/read[FFFF] Error!");

    // The caller gives the first eight words; the check word at index 63 is added by the write and
    // quoted in the message.
    auto written = writeIdentityBlock(*rig.transport, 2, { 1, 2, 3, 4, 5, 6, 7, 8 });
    ASSERT_TRUE(written.status);
    EXPECT_EQ(written.message, "WriteFID() CRC[" + hex4(written.written[63]) + "] - OK");
    EXPECT_EQ(rig.controller.identityBlock(2)[7], 8);
}

} // namespace
} // namespace kxr::sim::test
