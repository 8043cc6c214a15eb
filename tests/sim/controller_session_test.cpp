/*
 * Checks how a controller session polls, reads, writes and restarts, with a virtual controller and
 * a virtual clock in place of hardware and real time. A rig opens the first enumerated device and
 * hands it to the session; a test then drives the session and compares its answers with the
 * controller's memory, the session state or the time slept. The clock's sleep counters run on
 * across calls, so a test resets them before it measures a later stretch.
 */
#include "device/session/controller_session.h"

#include <gtest/gtest.h>

#include "sim/image_seal.h"
#include "tests/sim/sim_fixture.h"

using namespace std::chrono_literals;

namespace kxr::sim::test {
namespace {

// A session attached to one virtual controller on a virtual clock.
struct SessionRig {
    explicit SessionRig(ControllerScenario scenario = {})
        : backend(clock)
        , controller(backend.add(std::move(scenario)))
        , session(clock)
    {
        auto list = backend.enumerate();
        auto opened = backend.open(list->front());
        EXPECT_TRUE(opened.ok());
        session.attach(std::move(*opened), {});
    }
    // The order of these members matters: backend is built from clock, controller refers to an
    // object that backend made, and session uses clock. Destruction runs the other way, so the
    // session goes first.
    VirtualClock clock;
    VirtualBackend backend;
    VirtualController &controller;
    ControllerSession session;
};

} // namespace

TEST(ControllerSession, AutoReadRule)
{
    // A baseline that passes. 2 and 501 are the smallest whole numbers that do, since 1 and 500
    // are blockers below: both limits must be exceeded, not just reached.
    AutoReadInputs due;
    due.enabled = true;
    due.deviceUptime = 2;
    due.millisecondsSinceConnect = 501;
    due.pcbIndex = 9;
    due.readEnabled = true;
    due.firmwareCurrent = true;
    EXPECT_TRUE(autoReadDue(due));
    const std::pair<const char *, std::function<void(AutoReadInputs &)>> blockers[] = {
        { "switched off", [](AutoReadInputs &i) { i.enabled = false; } },
        { "already loaded", [](AutoReadInputs &i) { i.configLoaded = true; } },
        { "uptime not above 1", [](AutoReadInputs &i) { i.deviceUptime = 1; } },
        { "500 ms not passed", [](AutoReadInputs &i) { i.millisecondsSinceConnect = 500; } },
        { "no PCB", [](AutoReadInputs &i) { i.pcbIndex = 0; } },
        { "no profile on the controller", [](AutoReadInputs &i) { i.noProfile = true; } },
        { "LOAD disabled", [](AutoReadInputs &i) { i.readEnabled = false; } },
        { "other firmware", [](AutoReadInputs &i) { i.firmwareCurrent = false; } },
    };
    for (const auto &[name, block] : blockers) {
        // A fresh copy for each blocker, so a case differs from the baseline in one input and a
        // failure points at that input.
        AutoReadInputs in = due;
        block(in);
        EXPECT_FALSE(autoReadDue(in)) << name;
    }
    EXPECT_TRUE(firmwareCurrent("KXR-JOY-20240124", "20240124"));
    EXPECT_FALSE(firmwareCurrent("KXR-JOY-20230101", "20240124"));
}

TEST(ControllerSession, FailedPollKeepsTheLastReportThatCameThrough)
{
    ControllerScenario s;
    SessionRig rig(s);
    rig.clock.advance(3723s);
    const auto first = rig.session.poll();
    ASSERT_TRUE(first.status.ok()) << first.status.error();
    const auto minutes = first.report.uptimeMinutes();
    // With 0 here a blank report would also pass the comparison after the failed poll.
    ASSERT_NE(minutes, 0);
    // the next status read fails, retry included
    rig.controller.unplug();
    const auto second = rig.session.poll();
    EXPECT_FALSE(second.status.ok());
    EXPECT_EQ(second.report.uptimeMinutes(), minutes);
    // One failed poll does not disconnect the session; it is ready for another try.
    EXPECT_EQ(rig.session.state(), SessionState::Idle);
}

TEST(ControllerSession, ATransactionRightAfterAPollWaitsThePollsPauseBeforeItsOwn)
{
    SessionRig rig;
    ASSERT_TRUE(rig.session.poll().status.ok());
    EXPECT_EQ(rig.clock.sleepCount(), 0) << "the poll's pause waits for the next transfer";
    rig.clock.resetCounters();
    ConfigRecord record;
    ASSERT_TRUE(rig.session.read(record, {}).status.ok());
    // as when the poll slept it at once: its pause, then the transaction's
    const auto first = rig.clock.totalSlept();
    SessionRig slept;
    ASSERT_TRUE(slept.session.poll().status.ok());
    // Lets the owed pause run out without sleeping it, so this read sleeps its own pauses alone.
    // The first rig's total must then be larger by exactly one pause.
    slept.clock.advance(Pacing::kDefault);
    slept.clock.resetCounters();
    ConfigRecord again;
    ASSERT_TRUE(slept.session.read(again, {}).status.ok());
    EXPECT_EQ(first, slept.clock.totalSlept() + Pacing::kDefault);
}

TEST(ControllerSession, LostOrCancelledReadStopsBetweenPiecesAndLeavesTheRecord)
{
    for (const bool cancel : { false, true }) {
        SessionRig rig;
        ConfigRecord record;
        // A marker the controller's data must not replace: pieces that did arrive before the stop
        // may not reach the caller's record.
        record.bytes()[10] = 0x5A;
        int pieces = 0;
        TransferObserver o;
        // The stop is asked for from inside the third step, and the count staying at 3 shows that
        // no fourth piece was begun.
        o.step = [&](int, std::string_view) {
            if (++pieces == 3)
                cancel ? rig.session.requestCancel() : rig.session.markLost();
        };
        const auto out = rig.session.read(record, o);
        EXPECT_EQ(out.status.error(), cancel ? kCancelledText : kDeviceLostText);
        EXPECT_FALSE(out.resetProfile);
        EXPECT_EQ(pieces, 3);
        EXPECT_EQ(record.bytes()[10], 0x5A);
    }
}

TEST(ControllerSession, WriteIgnoresCancelAndRunsToItsEnd)
{
    SessionRig rig;
    ConfigRecord record;
    const Image &memory = rig.controller.memory();
    std::copy_n(memory.begin(), device::kSetupSize, record.setup().begin());
    // Flipping all eight bits guarantees a value different from the stored one, so the check after
    // apply cannot pass by chance.
    record.bytes()[20] ^= 0xFF;
    TransferObserver o;
    o.step = [&](int, std::string_view) { rig.session.requestCancel(); };
    int written = -1;
    ASSERT_TRUE(rig.session.write(record, o, written).ok());
    EXPECT_EQ(written, 12); // the last calibration piece
    ASSERT_TRUE(rig.session.apply().ok());
    EXPECT_EQ(rig.controller.memory()[20], record.bytes()[20]);
}

TEST(ControllerSession, TransfersAfterTheControllerIsGoneSayItIsLost)
{
    SessionRig rig;
    rig.session.markLost();
    ConfigRecord record;
    // Starts at 0 so that the -1 checked below must come from write() itself, meaning no piece was
    // written.
    int written = 0;
    EXPECT_EQ(rig.session.read(record, {}).status.error(), kDeviceLostText);
    EXPECT_EQ(rig.session.write(record, {}, written).error(), kDeviceLostText);
    EXPECT_EQ(written, -1);
    rig.session.drop();
    EXPECT_FALSE(rig.session.connected());
    EXPECT_EQ(rig.session.apply().error(), kDeviceLostText);
    EXPECT_EQ(rig.session.state(), SessionState::Disconnected);
}

TEST(ControllerSession, RestartWaitsForAStatusThenDropsTheDevice)
{
    SessionRig rig;
    int asked = 0;
    rig.clock.resetCounters();
    // Answers false three times and true on the fourth call, which gives the three 250 ms waits
    // counted below.
    ASSERT_TRUE(rig.session.restart([&] { return ++asked > 3; }).ok());
    EXPECT_EQ(rig.controller.restartCount(), 1);
    EXPECT_FALSE(rig.session.connected());
    // 500 ms, three 250 ms waits, command 10 with its pause, then the feature-report delay
    EXPECT_EQ(rig.clock.sleepCount(), 6);
    EXPECT_EQ(rig.clock.totalSlept(), 500ms + 3 * 250ms + 2 * Pacing::kDefault);
}

} // namespace kxr::sim::test
