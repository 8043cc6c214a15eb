/*
 * Drives autoUpdateTick(), a step function that takes the current step and a view of the
 * controller and returns the next step, an action to carry out and the log lines to show. World
 * feeds the returned step into the following tick, while the tests change the view by hand to play
 * the controller's part. Steps 11 to 17 belong to the user's update, 1 to 9 to the batch run, and
 * 0 is the idle state in which a run ends. The later tests cover failed actions, the time bounds
 * kept by RunWatch and the tools that block an update.
 */
#include <gtest/gtest.h>

#include "device/firmware/auto_update.h"

namespace kxr {
namespace {

using Action = AutoUpdateStep::Action;

// The controller as the steps see it, moved along by what the run asked for.
struct World {
    // tick() leaves the view alone. An action that was asked for has no effect until the test sets
    // the flags it would have caused.
    AutoUpdateView v;
    int state = 0;
    // Kept in the order asked for, with None left out, so the size tells whether a tick asked for
    // something.
    std::vector<Action> actions;
    std::vector<std::string> batchLog;
    std::vector<std::string> firmwareLog;
    // Stays true once a tick has reported the end, even if more ticks follow.
    bool finished = false;

    // Runs the current step once and stores the next one, so afterwards state names the step that
    // the following tick will run. The result is returned for the details that World does not
    // collect, such as stepText.
    AutoUpdateStep tick()
    {
        AutoUpdateStep s = autoUpdateTick(static_cast<WorkState>(state), v);
        state = work::number(s.next);
        if (s.action != Action::None)
            actions.push_back(s.action);
        batchLog.insert(batchLog.end(), s.batchLog.begin(), s.batchLog.end());
        firmwareLog.insert(firmwareLog.end(), s.firmwareLog.begin(), s.firmwareLog.end());
        finished = finished || s.finished;
        return s;
    }
    // Sets just the flags of a running controller. Base, grip, busy and the failure flags keep
    // their values, so a test can set those before or after.
    void controllerBack(std::uint32_t uptime)
    {
        v.joystick = true;
        v.bootloader = false;
        v.checkJoy = true;
        v.uptime = uptime;
    }
};

TEST(AutoFirmwareUpdate, UserUpdateRunsElevenToSeventeenAndRestoresTheProfile)
{
    World w;
    w.state = work::number(WorkState::UpdateWaitBootloader);
    // The controller runs normally and is not in its bootloader, so the first tick has to ask for
    // the restart.
    w.controllerBack(30);
    w.v.base = 3;
    w.v.firmwareFileExists = true;

    EXPECT_EQ(
        w.tick().stepText, "[Step 1/7] Waiting for Bootloader (if it freeze try select joystick device form USB list)");
    EXPECT_EQ(w.actions, std::vector { Action::EnterBootloader });
    // the restart is on its way: no second one meanwhile
    w.v.busy = true;
    w.tick();
    EXPECT_EQ(w.actions.size(), 1u);
    // Clearing the whole view also drops busy, joystick and base, as after a restart. The file
    // flag has to be set again because the file is still there.
    w.v = {};
    w.v.firmwareFileExists = true;
    w.v.bootloader = true;
    EXPECT_EQ(w.tick().stepText, "[Step 1/7] Bootloader OK");
    EXPECT_EQ(w.state, 12);
    EXPECT_EQ(w.tick().stepText, "[Step 2/7] Firmware file OK");
    // Step 13 asks for the flash and moves on to 14 in the same tick, so the wait for its end
    // takes place in 14.
    auto s = w.tick();
    EXPECT_EQ(s.action, Action::Flash);
    EXPECT_TRUE(s.showPageBar);
    EXPECT_EQ(w.state, 14);
    w.v.flashActive = true;
    w.tick();
    EXPECT_EQ(w.state, 14) << "waits for the flash";
    // The bootloader flag is still set here. Without it step 14 would go back to 11 instead of
    // asking to leave the bootloader.
    w.v.flashActive = false;
    EXPECT_EQ(w.tick().action, Action::LeaveBootloader);
    EXPECT_EQ(w.state, 15);
    w.v.bootloader = false;
    w.v.joystick = true;
    w.v.uptime = 2;
    w.tick();
    EXPECT_EQ(w.state, 15) << "uptime must be above 2";
    // The base has to be known before the uptime passes 2, since a run that finds neither base nor
    // grip at this step ends there.
    w.v.base = 3;
    w.v.uptime = 3;
    EXPECT_EQ(w.tick().action, Action::ResetProfile);
    EXPECT_EQ(w.state, 16);
    EXPECT_EQ(w.tick().action, Action::RestoreProfile);
    EXPECT_EQ(w.state, 17);
    // Step 17 holds while the write runs, and the success line comes once busy has gone.
    w.v.busy = true; // the restore's write
    w.tick();
    EXPECT_EQ(w.state, 17);
    w.v.busy = false;
    w.tick();
    EXPECT_EQ(w.state, 0);
    EXPECT_TRUE(w.finished);
    EXPECT_EQ(w.firmwareLog.back(), "Update finished. Profile restored. Please recalibrate the device.");
}

TEST(AutoFirmwareUpdate, UserUpdateEndsAfterStepFiveWithoutBaseOrGrip)
{
    // Both 0 and 255 count as nothing chosen.
    for (int code : { 0, 255 }) {
        World w;
        w.state = 15;
        w.controllerBack(5);
        w.v.base = code;
        w.v.grip = code;
        w.tick();
        EXPECT_EQ(w.state, 0);
        EXPECT_TRUE(w.finished);
        // The whole log is compared, so a line about resetting or restoring a profile would fail
        // the test.
        EXPECT_EQ(w.firmwareLog,
            (std::vector<std::string> {
                "Auto firmware update - done.", "Please go to PROFILE, Select Base and Grip and make profile." }));
    }
}

TEST(AutoFirmwareUpdate, WaitingStepsGoBackWhenTheirConditionGoes)
{
    struct Case {
        int state;
        bool bootloader;
        bool file;
        bool flashActive;
        int next;
    };
    // Both runs follow one pattern: a lost bootloader leads back to 11 or 1, a lost file to 12 or
    // 2. A flash that is still marked active does not hold the step. Step 12 looks at the file
    // first, so with the file present it goes on to 13 even without the bootloader, and step 14
    // then catches the loss.
    const Case cases[] = {
        { 12, false, false, false, 11 },
        { 12, false, true, false, 13 }, // the file test wins
        { 14, true, false, true, 12 },
        { 14, false, true, true, 11 },
        { 2, false, false, false, 1 },
        { 4, false, true, true, 1 },
        { 4, true, false, true, 2 },
    };
    for (const auto &c : cases) {
        AutoUpdateView v;
        v.bootloader = c.bootloader;
        v.firmwareFileExists = c.file;
        v.flashActive = c.flashActive;
        EXPECT_EQ(work::number(autoUpdateTick(static_cast<WorkState>(c.state), v).next), c.next) << c.state;
    }
}

TEST(AutoFirmwareUpdate, BatchRunsOneToNine)
{
    World w;
    w.state = work::number(WorkState::BatchWaitBootloader);
    w.controllerBack(10);
    w.v.firmwareFileExists = true;
    // The controller is still running, so this tick asks for the bootloader and the run stays in
    // step 1.
    w.tick();
    w.v = {};
    w.v.firmwareFileExists = true;
    w.v.bootloader = true;
    w.tick(); // 1 -> 2
    w.tick(); // 2 -> 3
    w.tick(); // 3 -> 4
    w.tick(); // 4 -> 5
    // An uptime of 1 is enough for the batch run, whereas step 15 of the user's update waits for
    // more than 2.
    w.controllerBack(1);
    w.tick(); // 5 -> 6
    w.tick(); // 6 -> 7, PCB
    w.tick(); // 7 -> 8
    auto s = w.tick(); // 8 -> 9, the profile
    EXPECT_TRUE(s.restoreOption);
    w.tick();
    EXPECT_EQ(w.state, 9) << "waits for the profile to be read back";
    // Step 9 waits for this flag, which shows that the profile written in step 8 has been read
    // back.
    w.v.configLoaded = true;
    s = w.tick();
    EXPECT_TRUE(s.batchFinished);
    EXPECT_EQ(w.state, 0);
    EXPECT_EQ(w.actions,
        (std::vector {
            Action::EnterBootloader, Action::Flash, Action::LeaveBootloader, Action::SetPcb, Action::WriteProfile }));
    // A waiting step logs its CHK line again when it is ticked again, so steps 1 and 9, ticked
    // twice here, show it twice. A step that passes at once logs CHK and OK in one tick, as step 2
    // does.
    EXPECT_EQ(w.batchLog,
        (std::vector<std::string> { "[1/9] Bootloader CHK", "[1/9] Bootloader CHK", "[1/9] Bootloader OK",
            "[2/9] Firmware file CHK", "[2/9] Firmware file OK", "[3/9] Update start", "[4/9] Updating...",
            "[5/9] Device CHK", "[5/9] Device OK", "[6/9] Set PCB", "[7/9] Device CHK", "[7/9] Device OK",
            "[8/9] Set profile", "[9/9] Device CHK", "[9/9] Device CHK", "[9/9] FINISHED" }));
}

TEST(AutoFirmwareUpdate, BatchStepSixWithoutTheControllerGoesBackToFive)
{
    World w;
    w.state = 6;
    // The view is at its defaults, so no controller is present. The single tick logs the line of
    // step 6 and then that of step 5, and no PCB action goes out.
    w.tick();
    EXPECT_EQ(w.state, 5);
    EXPECT_EQ(w.batchLog, (std::vector<std::string> { "[6/9] Set PCB", "[5/9] Device CHK" }));
    EXPECT_TRUE(w.actions.empty());
}

// a step whose action failed never ends in the success line, and nothing follows it
TEST(AutoFirmwareUpdate, AFailedActionEndsTheRunWithAFailureLine)
{
    struct Case {
        WorkState state;
        std::string lastLine;
        // Selects the log to look in and which of the two end flags must be set.
        bool batch;
    };
    // The view has a single failed flag, so the step in which it is seen tells which action went
    // wrong. Each row is therefore a step that waits for the result of an earlier action.
    const Case cases[] = {
        { WorkState::UpdateWaitDevice, std::string(kUpdateFlashFailed), false },
        { WorkState::UpdateWaitFinish, std::string(kUpdateRestoreFailed), false },
        { WorkState::BatchWaitDevice, std::string(kBatchFlashFailed), true },
        { WorkState::BatchWaitAfterPcb, std::string(kBatchPcbFailed), true },
        { WorkState::BatchWaitFinish, std::string(kBatchProfileFailed), true },
    };
    for (const Case &c : cases) {
        World w;
        w.state = work::number(c.state);
        // The view otherwise holds what these steps wait for, such as a long uptime, a base and a
        // loaded configuration, so the failure flag is what stops the run.
        w.controllerBack(30);
        w.v.base = 3;
        w.v.configLoaded = true;
        w.v.failed = true;
        const auto s = w.tick();
        EXPECT_EQ(w.state, 0) << work::number(c.state);
        EXPECT_TRUE(w.actions.empty()) << work::number(c.state) << ": no profile reset, PCB or write follows";
        const auto &log = c.batch ? w.batchLog : w.firmwareLog;
        ASSERT_FALSE(log.empty()) << work::number(c.state);
        EXPECT_EQ(log.back(), c.lastLine);
        EXPECT_FALSE(s.batchFinished);
        // A failed batch has a flag of its own. The user's update reports finished after a failure
        // too, so finished alone does not mean success; the log line tells the difference.
        EXPECT_EQ(s.batchFailed, c.batch);
        EXPECT_EQ(s.finished, !c.batch);
    }
}

// a failed flash after the restart cleared the profile: the profile read before the run goes
// back, and the last line says what the controller holds now
TEST(AutoFirmwareUpdate, AFailedFlashOverAClearedProfileWritesTheKeptOneBack)
{
    struct Case {
        const char *name;
        bool kept;
        // Has no bearing on the row without a kept profile, as no write is started there.
        bool writeFails;
        std::vector<Action> actions;
        std::string lastLine;
    };
    const Case cases[] = {
        { "kept and written back", true, false, { Action::WriteKeptProfile },
            std::string(kUpdateFlashFailedWrittenBack) },
        { "kept, but the write failed", true, true, { Action::WriteKeptProfile },
            std::string(kUpdateFlashFailedCleared) },
        { "never read", false, false, {}, std::string(kUpdateFlashFailedCleared) },
    };
    for (const Case &c : cases) {
        World w;
        w.state = work::number(WorkState::UpdateWaitDevice);
        w.controllerBack(30);
        w.v.base = 3;
        w.v.failed = true;
        w.v.profileCleared = true;
        w.v.profileKept = c.kept;
        w.tick();
        // Without a kept profile there is nothing to write, so the run has already ended after the
        // single tick above.
        if (c.kept) {
            EXPECT_EQ(w.state, work::number(WorkState::UpdateWaitKeptProfile)) << c.name;
            EXPECT_TRUE(w.firmwareLog.empty()) << c.name << ": nothing said before the write came back";
            w.v.busy = true; // the write runs
            w.tick();
            EXPECT_EQ(w.state, work::number(WorkState::UpdateWaitKeptProfile)) << c.name;
            w.v.busy = false;
            // The failed flag is still set from the flash, so the outcome of this write needs a
            // flag of its own. If failed decided it, a successful write back would be reported as
            // a cleared profile.
            w.v.keptWriteFailed = c.writeFails;
            w.tick();
        }
        EXPECT_EQ(w.state, 0) << c.name;
        EXPECT_TRUE(w.finished) << c.name;
        EXPECT_EQ(w.actions, c.actions) << c.name << ": no reset and no restore from the option bytes";
        ASSERT_EQ(w.firmwareLog.size(), 1u) << c.name;
        EXPECT_EQ(w.firmwareLog.back(), c.lastLine) << c.name;
    }
}

// an unattended run stands at most its bound in a step; only a step further on starts it again
TEST(AutoFirmwareUpdate, TheRunWatchStopsARunThatStandsStill)
{
    using std::chrono::milliseconds;
    using std::chrono::seconds;
    struct Case {
        WorkState step;
        seconds bound;
    };
    // The two flashing steps have their own bound, and the waiting steps share the other.
    const Case cases[] = {
        { WorkState::BatchWaitBootloader, kStepBound },
        { WorkState::BatchFlashing, kFlashBound },
        { WorkState::BatchWaitDevice, kStepBound },
        { WorkState::UpdateFlashing, kFlashBound },
    };
    for (const Case &c : cases) {
        RunWatch watch;
        EXPECT_FALSE(watch.tick(WorkState::Idle, milliseconds(0)));
        // Entering the step at 1000 ms starts its time, so the bound is counted from there and not
        // from the idle tick at 0.
        EXPECT_FALSE(watch.tick(c.step, milliseconds(1000)));
        EXPECT_FALSE(watch.tick(c.step, milliseconds(1000) + c.bound)) << "at the bound";
        // One millisecond past the bound is enough. The text returned gives the reason for
        // stopping, naming the step as the user saw it and the bound in seconds.
        const auto past = watch.tick(c.step, milliseconds(1001) + c.bound);
        ASSERT_TRUE(past) << work::number(c.step);
        EXPECT_NE(past->find(autoUpdateTick(c.step, {}).stepText), std::string::npos) << *past;
        EXPECT_NE(past->find("within " + std::to_string(c.bound.count()) + " s"), std::string::npos) << *past;
    }

    // back and forth between two steps is standing still; the next step starts afresh
    RunWatch watch;
    // Time runs from here, at 0 ms in step 2. Falling back to step 1 at 30000 and returning at
    // 50000 does not restart it, so the tick at 60001 is too late. If a change of step alone
    // restarted the time, a run swinging between the two would go on without end.
    EXPECT_FALSE(watch.tick(WorkState::BatchCheckFile, milliseconds(0)));
    EXPECT_FALSE(watch.tick(WorkState::BatchWaitBootloader, milliseconds(30000)));
    EXPECT_FALSE(watch.tick(WorkState::BatchCheckFile, milliseconds(50000)));
    EXPECT_TRUE(watch.tick(WorkState::BatchWaitBootloader, milliseconds(60001)));
    // Step 3 lies beyond the furthest step reached, so its time starts at 60002.
    EXPECT_FALSE(watch.tick(WorkState::BatchStartFlash, milliseconds(60002)));
    // Idle has no bound, however long it lasts. It also forgets how far the last run came, which
    // lets the lower step 1 start afresh one millisecond later.
    EXPECT_FALSE(watch.tick(WorkState::Idle, milliseconds(500000)));
    EXPECT_FALSE(watch.tick(WorkState::BatchWaitBootloader, milliseconds(500001))) << "a new run";
}

TEST(AutoFirmwareUpdate, SiblingToolsBlockTheUserUpdate)
{
    // The predicate stands for the question whether a program of that name is running. Each one
    // answers yes to a single tool, which ties the message to that name.
    EXPECT_EQ(userUpdateBlocker([](const std::string &n) { return n == "KXR_SHIFT"; }), kShiftToolRunning);
    EXPECT_EQ(userUpdateBlocker([](const std::string &n) { return n == "KXR_LINK"; }), kLinkToolRunning);
    EXPECT_EQ(userUpdateBlocker([](const std::string &) { return false; }), "");
    EXPECT_EQ(autoUpdateTick(WorkState::Idle, {}).next, WorkState::Idle);
}

} // namespace
} // namespace kxr
