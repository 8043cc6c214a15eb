/*
 * Flashes a simulated grip board through the controller's transport and checks the log, the pages
 * written, the waiting time and the port afterwards. withBootloader sets up a board waiting in its
 * bootloader, hexFile makes an image for it, and FlashRun ties both to a call of flashGrip and
 * collects its callbacks. The run asks for the bootloader version first, then loads the file for
 * that chip and writes pages from the top address down to 0. When a run stops early with the
 * controller still present, polling of the port has to be resumed. Smaller tests cover command
 * bytes, parameters, page CRC and version rules.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/files/intel_hex.h"
#include "core/image/crc16.h"
#include "device/grip/grip_flash.h"
#include "sim/grip_board.h"
#include "tests/sim/sim_fixture.h"

namespace kxr::sim {
namespace {

using test::Rig;

constexpr std::uint8_t kPort = 5;
// The two arrays differ in the seventh byte alone, which is enough for a file made with the wrong
// one to be refused.
constexpr std::array<std::uint8_t, 8> kStartupSub2 { 0x11, 0x24, 0x1F, 0xBE, 0xCF, 0xEF, 0xD1, 0xE0 };
constexpr std::array<std::uint8_t, 8> kStartupSub1 { 0x11, 0x24, 0x1F, 0xBE, 0xCF, 0xEF, 0xD2, 0xE0 };

// A .hexb whose bytes run from 0 to `last`, starting with the chip's start-up code.
std::string hexFile(std::size_t last, std::span<const std::uint8_t, 8> startup)
{
    // last is inclusive: 0x0BFF gives 0x0C00 = 3072 bytes, or 48 pages of 64. It must be at least
    // 7, because eight start-up bytes are copied in below.
    std::vector<std::uint8_t> bytes(last + 1);
    // Neighbouring pages differ, since 64 * 7 is 192 modulo 256, so a page that lands one place
    // off its own address is noticed.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    std::ranges::copy(startup, bytes.begin());
    std::string text;
    for (std::size_t at = 0; at < bytes.size(); at += 16) {
        // The last record may be short: with last = 0x1C00 it holds a single byte.
        const auto n = std::min<std::size_t>(16, bytes.size() - at);
        text += hexDataRecord(static_cast<std::uint16_t>(at), std::span(bytes).subspan(at, n)) + "\n";
    }
    return text + std::string(kHexEndRecord) + "\n";
}

ControllerScenario withBootloader(std::uint8_t type = 66, std::uint8_t subVersion = 2)
{
    ControllerScenario c;
    GripScenario g;
    g.port = kPort;
    g.inBootloader = true;
    g.bootloaderType = type;
    g.bootloaderVersion = subVersion;
    c.grips.push_back(g);
    return c;
}

// One flash run with everything it reported.
struct FlashRun {
    explicit FlashRun(ControllerScenario scenario, std::string file = hexFile(0x0BFF, kStartupSub2))
        : rig(std::move(scenario))
        , text(std::move(file))
    {
        rig.controller.setRecording(true);
    }

    grip::FlashOutcome flash()
    {
        grip::FlashObserver o;
        o.log = [this](std::string_view line) { log.emplace_back(line); };
        o.progress = [this](int p) { progress.push_back(p); };
        o.answer = [this](const GripBootAnswer &a) { answers.push_back(a); };
        o.deviceLost = [this] { return !rig.controller.present(); };
        return grip::flashGrip(
            *rig.transport, kPort,
            [this](const ChipProfile &chip, const HexLog &hexLog) {
                ++loads;
                return loadHexImage(text, chip, hexLog);
            },
            o);
    }
    bool logged(std::string_view line) const { return std::ranges::find(log, line) != log.end(); }
    std::vector<std::uint8_t> commandsWritten() const
    {
        std::vector<std::uint8_t> out;
        // Keeps the order of sending and leaves out reads and other reports, so front() and back()
        // of the result are the first and last commands given.
        for (const auto &r : rig.controller.requests())
            if (!r.get && r.report == report::kCommandId)
                out.push_back(r.command);
        return out;
    }
    GripBoard &board() { return *rig.controller.grip(kPort); }

    Rig rig;
    std::string text;
    std::vector<std::string> log;
    std::vector<int> progress;
    std::vector<GripBootAnswer> answers;
    int loads = 0;
};

TEST(GripBootloader, CommandBytesCarryTheirChecks)
{
    const std::array<std::uint8_t, 8> expected { 0x41, 0x42, 0xB3, 0x44, 0xB5, 0xB6, 0xE7, 0x48 };
    for (std::uint8_t n = 1; n <= 8; ++n) {
        // Both functions are held against fixed bytes, because comparing them with each other
        // would miss a mistake they share.
        EXPECT_EQ(grip::commandByte(static_cast<grip::BootCommand>(n)), expected[n - 1]) << int(n);
        EXPECT_EQ(GripBoard::encode(n), expected[n - 1]) << int(n);
    }
}

TEST(GripBootloader, ParameterBlocksAndThePageCrc)
{
    std::vector<std::uint8_t> image(100);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i);
    using C = grip::BootCommand;
    // CalcCrc sends start and end, low byte first, so 0x0BC0 becomes C0 0B. SetAddress sends the
    // first value and ignores the 9.
    EXPECT_EQ(
        grip::parameters(C::CalcCrc, { 0x0BC0, 0x0C00 }, image), (std::vector<std::uint8_t> { 0xC0, 0x0B, 0, 0x0C }));
    EXPECT_EQ(grip::parameters(C::SetAddress, { 0x1234, 9 }, image), (std::vector<std::uint8_t> { 0x34, 0x12 }));
    for (C none : { C::Version, C::Erase, C::WritePage, C::Leave })
        EXPECT_TRUE(grip::parameters(none, { 64, 64 }, image).empty());
    // The halves of the page at 64 are bytes 64 to 95 and 96 to 127. The image ends at 99, so
    // second[3] is its last byte and the filling starts at second[4].
    const auto first = grip::parameters(C::SetPage1, { 64, 0 }, image);
    const auto second = grip::parameters(C::SetPage2, { 64, 0 }, image);
    ASSERT_EQ(first.size(), 32u);
    ASSERT_EQ(second.size(), 32u);
    EXPECT_EQ(first[0], 64);
    EXPECT_EQ(second[3], 99);
    EXPECT_EQ(second[4], 0xFF) << "past the image reads as erased";

    grip::PageCrc crc;
    crc.firstHalf(std::vector<std::uint8_t>(32, 0xAA)); // a page loaded before starts no CRC
    // firstHalf starts the sum afresh and secondHalf carries it on, so the halves have to be given
    // in this order.
    crc.firstHalf(first);
    crc.secondHalf(second);
    std::vector<std::uint8_t> page(first);
    page.insert(page.end(), second.begin(), second.end());
    EXPECT_EQ(crc.value(), crc16(page));
}

TEST(GripBootloader, ProgressQuotesAndBootloaderChecks)
{
    // Pages go from the top down, so progress is the share between the address and the end: 0x0C00
    // - 0x0BC0 is 64, and 64 of 3072 bytes show as 2 percent.
    EXPECT_EQ(grip::pageProgress(0x0BC0, 0x0C00), 2);
    EXPECT_EQ(grip::pageProgress(0x0600, 0x0C00), 50);
    EXPECT_EQ(grip::pageProgress(0, 0x0C00), 100);
    EXPECT_EQ(grip::stripQuotes("\"/home/pilot/grip 'v2'.hexb\""), "/home/pilot/grip v2.hexb");

    // The type is judged first: 0/0 has a wrong sub-version as well, yet the type is what gets
    // reported.
    const struct {
        GripBootAnswer answer;
        std::optional<std::string_view> problem;
    } cases[] = {
        { { .type = 66, .subVersion = 1 }, std::nullopt },
        { { .type = 66, .subVersion = 2 }, std::nullopt },
        { { .type = 65, .subVersion = 2 }, grip::kWrongType },
        { { .type = 0, .subVersion = 0 }, grip::kWrongType },
        { { .type = 66, .subVersion = 3 }, grip::kWrongSubVersion },
        { { .type = 66, .subVersion = 0 }, grip::kWrongSubVersion },
    };
    for (const auto &c : cases)
        EXPECT_EQ(grip::bootloaderProblem(c.answer), c.problem)
            << int(c.answer.type) << "/" << int(c.answer.subVersion);
}

TEST(GripFlash, WritesTheImageFromTheTopPageDownAndTheBoardHoldsTheFile)
{
    FlashRun run(withBootloader());
    const auto before = run.rig.clock.now();
    const auto outcome = run.flash();

    ASSERT_TRUE(outcome.image);
    EXPECT_EQ(outcome.image->extent, 0x0C00u);
    EXPECT_TRUE(outcome.flashed);
    EXPECT_EQ(run.board().pagesWritten(), 48);
    const auto &flash = run.board().flash();
    EXPECT_TRUE(std::equal(flash.begin(), flash.begin() + 0x0C00, outcome.image->bytes.begin()));
    EXPECT_TRUE(std::all_of(flash.begin() + 0x0C00, flash.end(), [](std::uint8_t b) { return b == 0xFF; }));

    std::vector<std::string> pageLines;
    for (const auto &line : run.log)
        if (line.starts_with("Flash Step[") && line.find("SendCmd") == std::string::npos)
            pageLines.push_back(line);
    ASSERT_EQ(pageLines.size(), 48u);
    EXPECT_EQ(pageLines.front(), "Flash Step[2%] Address[0BC0] ");
    EXPECT_EQ(pageLines.back(), "Flash Step[100%] Address[0000] ");
    ASSERT_EQ(run.progress.size(), 48u);
    EXPECT_EQ(run.progress.front(), 2);
    EXPECT_EQ(run.progress.back(), 100);

    // one page in full, in the order the bootloader expects
    const auto first = std::ranges::find(run.log, "Flash Step[2%] Address[0BC0] ");
    // Eight lines belong to this page: heading, address, two halves, the check of the loaded page,
    // the write, and then the CRC request and comparison for what the chip now holds. The file's
    // CRC is printed in hex and the chip's in decimal, though the number is the same.
    const std::vector<std::string> page(first, first + 8);
    const std::uint16_t pageCrc = crc16(std::span(outcome.image->bytes).subspan(0x0BC0, 64));
    char crcHex[8];
    std::snprintf(crcHex, sizeof crcHex, "%04X", pageCrc);
    const std::string p = "Flash Step[2%] Address[0BC0";
    EXPECT_EQ(page,
        (std::vector<std::string> { p + "] ", p + "] SendCmdSetADR", p + "] SendCmdSetPag", p + "] SendCmdSetPag2",
            p + "] SendCmdVer", p + "] SendCmdWritePagFile CRC[" + crcHex + "] ", p + "] SendCmdCRC",
            p + "] SendCmdVerChip CRC[" + std::to_string(pageCrc) + "] " }));

    // The closing check spans the whole image, 0x0C00 = 3072 bytes, and so also covers pages that
    // passed one by one but ended up in the wrong place.
    const auto fileCrc = std::to_string(crc16(std::span(outcome.image->bytes).first(0x0C00)));
    const std::vector<std::string> tail(run.log.end() - 3, run.log.end());
    EXPECT_EQ(tail,
        (std::vector<std::string> { "Firmware file 0-3072 CRC[" + fileCrc + "]",
            "Chip uploaded 0-3072 CRC[" + fileCrc + "]", "Firmware updated successfully" }));

    const auto commands = run.commandsWritten();
    EXPECT_EQ(commands.front(), 13);
    EXPECT_EQ(commands.back(), 14);
    // The waits come to at least 4500 ms, of which 48 * 50 = 2400 ms belong to the pages. The
    // clock is virtual, so the test does not sit them out.
    EXPECT_GE(run.rig.clock.now() - before, std::chrono::milliseconds(1000 + 1000 + 48 * 50 + 100));
}

TEST(GripFlash, TheLimitOfTheChipCutsTheImage)
{
    // sub-version 1 takes 0x1C00 bytes; a last byte at 0x1C00 would make it 0x1C40
    FlashRun run(withBootloader(66, 1), hexFile(0x1C00, kStartupSub1));
    const auto outcome = run.flash();
    ASSERT_TRUE(outcome.image);
    EXPECT_EQ(outcome.image->extent, 0x1C00u);
    EXPECT_TRUE(outcome.flashed);
    // 0x1C00 / 64 = 112 pages. The byte beyond the limit is dropped with a log line instead of an
    // error, and the flash there stays erased.
    EXPECT_EQ(run.board().pagesWritten(), 112);
    EXPECT_TRUE(run.logged("limt_adr[1C00] maxm_adr[1C40]"));
    EXPECT_EQ(run.board().flash()[0x1C00], 0xFF);
}

TEST(GripFlash, AWrongBootloaderStopsBeforeTheFileIsRead)
{
    const struct {
        std::uint8_t type, subVersion;
        std::string_view message;
    } cases[] = { { 65, 2, grip::kWrongType }, { 66, 3, grip::kWrongSubVersion } };
    // The version answer decides which chip the file is loaded for, so a refused answer ends the
    // run without an image and without a call of the loader.
    for (const auto &c : cases) {
        FlashRun run(withBootloader(c.type, c.subVersion));
        const auto outcome = run.flash();
        EXPECT_FALSE(outcome.flashed);
        EXPECT_FALSE(outcome.image);
        EXPECT_EQ(run.loads, 0);
        EXPECT_EQ(run.log, (std::vector<std::string> { std::string(c.message) }));
        EXPECT_EQ(run.commandsWritten().back(), 14) << "the port is polled again";
    }
}

TEST(GripFlash, AFileForTheOtherChipIsRejectedOnceAndNothingIsErased)
{
    FlashRun run(withBootloader(66, 2), hexFile(0x0BFF, kStartupSub1));
    const auto outcome = run.flash();
    EXPECT_FALSE(outcome.flashed);
    // The loader reports through the log handed to it, so flashGrip must not give the same reason
    // a second time.
    EXPECT_EQ(std::ranges::count(run.log, "ERROR, Bootloader file have mismatch chip type."), 1);
    EXPECT_EQ(run.log.back(), "ERROR, Bootloader file have mismatch chip type.");
    EXPECT_EQ(run.board().pagesWritten(), 0);
    EXPECT_EQ(run.commandsWritten().back(), 14);
}

TEST(GripFlash, ADifferingPageCrcStopsBeforeThatPageIsWritten)
{
    auto scenario = withBootloader();
    scenario.grips[0].pageCrcOffAt = 0x0B80; // the second page
    FlashRun run(scenario);
    const auto outcome = run.flash();
    EXPECT_FALSE(outcome.flashed);
    // The top page at 0x0BC0 is finished before 0x0B80 is reached, hence one page. 128 of 3072
    // bytes is the 4 percent in the log.
    EXPECT_EQ(run.board().pagesWritten(), 1);
    EXPECT_EQ(run.log.back(), "Flash Step[4%] Address[0B80] SendCmdVerERROR, Page CRC check");
    EXPECT_FALSE(run.logged("Flash Step[4%] Address[0B80] SendCmdWritePag"));
    EXPECT_EQ(run.commandsWritten().back(), 14);
}

TEST(GripFlash, ABoardOrControllerThatGoesMidFlashEndsItAndThePortIsResumed)
{
    {
        auto scenario = withBootloader();
        scenario.grips[0].unplugAfterPages = 3;
        FlashRun run(scenario);
        EXPECT_FALSE(run.flash().flashed);
        // The third page, 0x0C00 - 3 * 64 = 0x0B40, is written before the board goes. The check
        // after it then finds CRC 0 and no matching type, so the loss of the board is reported as
        // a wrong type.
        EXPECT_EQ(run.board().pagesWritten(), 3);
        EXPECT_EQ(
            run.log.back(), "Flash Step[6%] Address[0B40] SendCmdVerChip CRC[0] " + std::string(grip::kWrongType));
        EXPECT_EQ(run.commandsWritten().back(), 14);
    }
    {
        FlashRun run(withBootloader());
        int versions = 0;
        // Built by hand instead of through flash(), because the answer callback has to pull the
        // plug during the run. progress stays unset, which flashGrip allows.
        grip::FlashObserver o;
        o.log = [&](std::string_view line) { run.log.emplace_back(line); };
        o.deviceLost = [&] { return !run.rig.controller.present(); };
        o.answer = [&](const GripBootAnswer &) {
            if (++versions == 5)
                run.rig.controller.unplug();
        };
        const auto outcome = grip::flashGrip(
            *run.rig.transport, kPort,
            [&](const ChipProfile &chip, const HexLog &log) { return loadHexImage(run.text, chip, log); }, o);
        EXPECT_FALSE(outcome.flashed);
        ASSERT_FALSE(run.log.empty());
        EXPECT_TRUE(run.log.back().ends_with(grip::kDeviceLost)) << run.log.back();
        EXPECT_EQ(std::ranges::count_if(run.log, [](const auto &l) { return l.find("ERROR") != std::string::npos; }), 1)
            << "one line tells why; the failed resume is not reported again";
    }
}

TEST(GripBootloader, ExitLeavesOnlyAKnownBootloader)
{
    {
        Rig rig(withBootloader(65, 2));
        std::optional<GripBootAnswer> answer;
        // answer is filled in even when the exit is refused, so a caller can tell what was found;
        // the board then stays in its bootloader.
        const Status st = grip::exitBootloader(*rig.transport, kPort, answer);
        EXPECT_EQ(st.error(), grip::kWrongType);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->type, 65);
        EXPECT_TRUE(rig.controller.grip(kPort)->inBootloader());
    }
    {
        Rig rig(withBootloader(66, 1));
        std::optional<GripBootAnswer> answer;
        EXPECT_TRUE(grip::exitBootloader(*rig.transport, kPort, answer).ok());
        EXPECT_FALSE(rig.controller.grip(kPort)->inBootloader());
    }
}

} // namespace
} // namespace kxr::sim
