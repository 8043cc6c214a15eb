/*
 * Drives the LED commands and the grip check against a simulated controller and compares both
 * ends: the buffer or result the caller gets back, and what the controller recorded or now shows.
 * A Rig supplies the controller, its transport and a virtual clock whose sleeps can be counted.
 * Recording is switched on before a send whose commands are compared, and the clock's counters are
 * reset just before the call that is measured. The tables for ports, request codes and board
 * answers are checked without a Rig.
 */
#include <array>
#include <optional>

#include <gtest/gtest.h>

#include "device/grip/grip_wizard.h"
#include "device/protocol/led_commands.h"
#include "tests/sim/sim_fixture.h"

namespace kxr::sim::test {
namespace {

using namespace std::chrono_literals;

// Keeps the writes to the command report and returns their command bytes in sending order; reads
// and other reports are dropped. It works on what the controller has recorded, so call
// setRecording(true) before the send.
std::vector<std::uint8_t> commandsWritten(const VirtualController &c)
{
    std::vector<std::uint8_t> out;
    for (const auto &r : c.requests())
        if (!r.get && r.report == report::kCommandId)
            out.push_back(r.command);
    return out;
}

// The target number picks one of four LED groups, and each group goes out in its own command. The
// groups start at targets 1, 5, 25 and 45, so target 54 is index 9 of group 3 and comes back from
// ledColour(3, 9).
TEST(LedCommands, TestColoursGoOutAs101To104AndTheControllerShowsThem)
{
    Rig rig;
    rig.controller.setRecording(true);
    leds::TestColours colours;
    *colours.atTarget(5) = Rgb { 255, 0, 0 }; // on-board #01
    *colours.atTarget(2) = Rgb { 0, 128, 64 }; // grip 2
    *colours.atTarget(25 + 12) = Rgb { 0, 0, 255 }; // slave #13
    *colours.atTarget(54) = Rgb { 64, 64, 64 }; // extra #10
    LedReportBuffer buffer {};
    ASSERT_TRUE(sendLedTest(*rig.transport, buffer, leds::testBytes(colours)));

    EXPECT_EQ(commandsWritten(rig.controller), (std::vector<std::uint8_t> { 101, 102, 103, 104 }));
    EXPECT_EQ(rig.controller.ledPreview()[1][0], 131) << "pure red is code 3 + 128";
    EXPECT_EQ(rig.controller.ledColour(1, 0), (Rgb { 255, 0, 0 }));
    EXPECT_EQ(rig.controller.ledColour(0, 1), (Rgb { 0, 128, 64 }));
    EXPECT_EQ(rig.controller.ledColour(2, 12), (Rgb { 0, 0, 255 }));
    EXPECT_EQ(rig.controller.ledColour(3, 9), (Rgb { 64, 64, 64 }));
    EXPECT_EQ(rig.controller.ledColour(3, 10), std::nullopt);

    // the buffer keeps its content: after 104 its bytes 15..24 still hold slave LEDs 11..20
    EXPECT_EQ(buffer[1], 104);
    EXPECT_EQ(buffer[4], 0);
    EXPECT_EQ(buffer[5 + 9], leds::ledDataByte(Rgb { 64, 64, 64 }));
    // LED data starts at byte 5, so slave #13 went to 5 + 12 = 17 with command 103. The ten extra
    // LEDs of command 104 end at byte 14 and leave it alone.
    EXPECT_EQ(buffer[15 + 2], leds::ledDataByte(Rgb { 0, 0, 255 }));
    // Slave #11 was given no colour; its byte is still 128, not 0, because the 128 is added to
    // code 0 as well.
    EXPECT_EQ(buffer[15], 128);
}

TEST(LedCommands, DefaultsSendCommand100OnceWithTheBufferAsItWasAndPauseTwice)
{
    Rig rig;
    LedReportBuffer buffer {};
    buffer[20] = 0x99; // left from an earlier command
    rig.controller.setRecording(true);
    // The count starts here so that the two sleeps below belong to sendLedDefaults alone.
    rig.clock.resetCounters();
    ASSERT_TRUE(sendLedDefaults(*rig.transport, buffer));
    EXPECT_EQ(commandsWritten(rig.controller), (std::vector<std::uint8_t> { 100 }));
    EXPECT_EQ(rig.controller.ledRestoreCount(), 1);
    EXPECT_EQ(buffer[0], 2);
    EXPECT_EQ(buffer[20], 0x99);
    EXPECT_EQ(rig.clock.sleepCount(), 2);
}

TEST(LedCommands, WithoutTheControllerEveryCommandIsStillTriedAndTheErrorComesBack)
{
    Rig rig;
    rig.controller.setRecording(true);
    rig.controller.unplug();
    LedReportBuffer buffer {};
    const Status s = sendLedTest(*rig.transport, buffer, {});
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(s.error().starts_with("SetFeature() ")) << s.error();
}

// A PCB without a preset gives nullopt, which is not the same as an array with zeros: PCB 6
// presets the single port 5 and fills the other three places with 0.
TEST(GripWizard, PortsArePresetByPcb)
{
    using P = std::optional<std::array<int, 4>>;
    const std::pair<int, P> cases[] = {
        { 0, std::nullopt },
        { 1, std::array { 6, 7, 0, 0 } },
        { 2, std::array { 4, 6, 7, 0 } },
        { 3, std::nullopt },
        { 4, std::array { 5, 4, 6, 7 } },
        { 5, std::array { 5, 4, 6, 7 } },
        { 6, std::array { 5, 0, 0, 0 } },
        { 7, std::array { 5, 4, 6, 7 } },
        { 8, std::array { 5, 6, 0, 0 } },
        { 9, std::array { 5, 4, 6, 7 } },
        { 10, std::nullopt },
    };
    for (const auto &[pcb, ports] : cases)
        EXPECT_EQ(grip::presetPorts(pcb), ports) << "PCB " << pcb;
}

TEST(GripWizard, LedRequestTakesTheLevelsFirstThenTheDebugByte)
{
    // Red at level 3 gives 3 and blue at level 1 gives 16, together 19.
    EXPECT_EQ(grip::ledRequestCode(3, 0, 1), 19);
    EXPECT_EQ(grip::ledRequest({ .setLed = true, .red = 3, .green = 0, .blue = 1, .ledByte = 40 }), 19);
    // With setLed off the levels are ignored, even red = 3, and the debug byte is passed on
    // unchanged. A debug byte of 0 means that no request is made.
    EXPECT_EQ(grip::ledRequest({ .setLed = false, .red = 3, .ledByte = 40 }), 40);
    EXPECT_EQ(grip::ledRequest({ .setLed = false, .red = 3, .ledByte = 0 }), std::nullopt);
}

TEST(GripWizard, AnswerDecodesTheBoardAndClampsTheLength)
{
    // Byte 7 identifies the board: 0x4C is 0x40 + 12, hence ID 12.
    std::array<std::uint8_t, 9> answer { 1, 2, 3, 4, 5, 6, 7, 0x4C, 0 };
    const auto board = grip::decodeBoard(answer);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->id, 12);
    EXPECT_EQ(board->name, "KXR-ORIN");
    EXPECT_EQ(board->buttons, 4);
    EXPECT_EQ(board->axes, 4);
    EXPECT_EQ(board->length, 9) << "12 shows as 9";

    // 255 in the last byte marks a port where no board answered, so nothing is decoded although
    // byte 7 still holds a known ID.
    answer[8] = 255;
    EXPECT_EQ(grip::decodeBoard(answer), std::nullopt);
    answer[8] = 0;
    answer[7] = 0x3F; // an ID the table does not know
    EXPECT_EQ(grip::decodeBoard(answer)->name, "--------");
}

ControllerScenario withOrinOnPort(std::uint8_t port)
{
    ControllerScenario s;
    GripScenario g;
    g.port = port;
    g.status = { 0x11, 0x22, 0x33, 10, 20, 30, 40, 0x4C, 0 };
    s.grips.push_back(g);
    return s;
}

TEST(GripWizard, CheckFindsTheBoardOnItsPortAndAnEmptyPortStaysCleared)
{
    Rig rig(withOrinOnPort(6));
    const auto found = grip::checkPort(*rig.transport, 6, std::nullopt, [] { return true; });
    ASSERT_TRUE(found.status.ok()) << found.status.error();
    EXPECT_TRUE(found.found);
    EXPECT_EQ(found.bytes, (std::array<std::uint8_t, 9> { 0x11, 0x22, 0x33, 10, 20, 30, 40, 0x4C, 0 }));
    EXPECT_EQ(found.slot.name, "KXR-ORIN");
    EXPECT_EQ(found.slot.length, 9);

    // No grip sits on port 4. The exchange itself succeeds, so status is ok and only found and the
    // 255 in byte 8 tell that the port is empty.
    const auto empty = grip::checkPort(*rig.transport, 4, std::nullopt, [] { return true; });
    ASSERT_TRUE(empty.status.ok());
    EXPECT_FALSE(empty.found);
    EXPECT_EQ(empty.bytes[8], 255);
    EXPECT_EQ(empty.slot, grip::BoardSlot {});
}

TEST(GripWizard, FailedExchangeShowsTheBufferButNamesNoBoard)
{
    Rig rig(withOrinOnPort(6));
    rig.controller.unplug();
    const auto check = grip::checkPort(*rig.transport, 6, std::nullopt, [] { return true; });
    EXPECT_FALSE(check.status.ok());
    // the request's zeros would read as a board of ID 0; a failed check must not look like an answer
    EXPECT_FALSE(check.found);
    EXPECT_EQ(check.slot, grip::BoardSlot {});
}

TEST(GripWizard, LedColourRidesInBytes14And15AndTheBoardShowsIt)
{
    Rig rig(withOrinOnPort(5));
    const auto check = grip::checkPort(*rig.transport, 5, grip::ledRequestCode(3, 0, 1), [] { return true; });
    ASSERT_TRUE(check.found);
    EXPECT_EQ(rig.controller.grip(5)->value(), 19);
    // The scenario's status ends in 0, so the 19 can only come from the colour sent with this
    // check.
    EXPECT_EQ(check.bytes[8], 19) << "the board's LED byte answers with the colour it now shows";
}

TEST(GripWizard, CheckWaitsForTheUptimeAtMostTenTimes)
{
    // Each call builds a fresh rig, so no count carries over. A check also sleeps when the uptime
    // is known at once, which is why the results below are compared as differences from that case.
    auto sleepsFor = [](std::function<bool()> uptimeKnown) {
        Rig rig(withOrinOnPort(5));
        rig.clock.resetCounters();
        grip::checkPort(*rig.transport, 5, std::nullopt, uptimeKnown);
        return std::pair { rig.clock.sleepCount(), rig.clock.totalSlept() };
    };
    const auto known = sleepsFor([] { return true; });
    const auto never = sleepsFor([] { return false; });
    int calls = 0;
    const auto third = sleepsFor([&] { return ++calls >= 3; });
    // Ten waits of 250 ms make the 2500 ms. In the third case the callback says no twice and yes
    // on its third call, which costs two waits.
    EXPECT_EQ(never.first - known.first, 10);
    EXPECT_EQ(never.second - known.second, 2500ms);
    EXPECT_EQ(third.first - known.first, 2);
    EXPECT_GE(known.second, 500ms);
}

} // namespace
} // namespace kxr::sim::test
