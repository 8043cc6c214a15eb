/*
 * Decides, one tick at a time, what an automatic firmware run does next. A tick takes the current
 * state and a snapshot of the device and returns texts, the next state and at most one action,
 * changing nothing itself; the caller carries the action out and passes the next state back on the
 * following tick. The user update and the batch have separate state machines, both going from
 * bootloader and file through the flash to the device and its profile. RunWatch follows the same
 * states and reports a run that has stopped advancing.
 */
#include "device/firmware/auto_update.h"

#include <algorithm>

#include "core/app/app_identity.h"

namespace kxr {

namespace {

using Action = AutoUpdateStep::Action;

constexpr int kNoCode = 255;

bool codeKnown(int code)
{
    return code != 0 && code != kNoCode;
}

AutoUpdateStep userTick(WorkState state, const AutoUpdateView &v)
{
    AutoUpdateStep s;
    s.next = state;
    // Turns the states 11 to 17 into steps 1 to 7: UpdateFlashing, 14, gives 14 - 11 + 1 = 4.
    s.stepNumber = work::number(state) - work::number(WorkState::UpdateWaitBootloader) + 1;
    switch (state) {
    case WorkState::UpdateWaitBootloader:
        s.stepText = "[Step 1/7] Waiting for Bootloader (if it freeze try select joystick device form USB list)";
        s.hideTabs = true;
        if (v.joystick && !v.busy)
            s.action = Action::EnterBootloader;
        if (v.bootloader) {
            s.stepText = "[Step 1/7] Bootloader OK";
            s.next = WorkState::UpdateCheckFile;
        }
        break;
    case WorkState::UpdateCheckFile:
        s.stepText = "[Step 2/7] Firmware file checking (if it freeze cancel process and select firmware file)";
        if (!v.bootloader)
            s.next = WorkState::UpdateWaitBootloader;
        if (v.firmwareFileExists) {
            s.stepText = "[Step 2/7] Firmware file OK";
            s.next = WorkState::UpdateStartFlash;
        }
        break;
    case WorkState::UpdateStartFlash:
        s.stepText = "[Step 3/7] Update started";
        s.showPageBar = true;
        // The action and the next state leave in the same tick, so the flash is asked for once per
        // pass through this state.
        s.action = Action::Flash;
        s.next = WorkState::UpdateFlashing;
        break;
    case WorkState::UpdateFlashing:
        s.stepText = "[Step 4/7] Updating...";
        s.showPageBar = v.flashActive;
        // The first tick that sees flashActive false counts as the end of the flash, so the caller
        // has to raise it before that tick. Whether the flash worked is not examined here;
        // UpdateWaitDevice reads failed.
        if (!v.flashActive) {
            s.next = WorkState::UpdateWaitDevice;
            s.action = Action::LeaveBootloader;
        } else if (!v.firmwareFileExists) {
            s.next = WorkState::UpdateCheckFile;
        } else if (!v.bootloader) {
            s.next = WorkState::UpdateWaitBootloader;
        }
        break;
    case WorkState::UpdateWaitDevice:
        s.stepText = "[Step 5/7] Waiting for device (if it freeze try select joystick device form USB list)";
        // The narrowest case comes first, and the success branch relies on both failures having
        // been ruled out. With failed and profileCleared set but profileKept false, the second
        // branch ends the run with the cleared message. None applies before back() holds: at an
        // uptime of 2 s the run waits, at 3 s it goes on.
        if (v.back() && v.failed && v.profileCleared && v.profileKept) {
            // the flash did not go through, but the restart cleared the profile: it goes back
            s.action = Action::WriteKeptProfile;
            s.next = WorkState::UpdateWaitKeptProfile;
        } else if (v.back() && v.failed) {
            // the flash did not go through: nothing is reset, and the line says what the
            // controller holds
            s.firmwareLog = { std::string(v.profileCleared ? kUpdateFlashFailedCleared : kUpdateFlashFailed) };
            s.next = WorkState::Idle;
            s.finished = true;
        } else if (v.back()) {
            s.action = Action::ResetProfile;
            s.firmwareLog
                = { "Auto firmware update - done.", "Please go to PROFILE, Select Base and Grip and make profile." };
            // One known code is enough. Base 3 with grip 255 goes on to the restore, while base 0
            // with grip 255 ends the run here.
            if (codeKnown(v.base) || codeKnown(v.grip)) {
                s.next = WorkState::UpdateRestoreProfile;
            } else {
                s.next = WorkState::Idle;
                s.finished = true;
            }
        }
        break;
    case WorkState::UpdateRestoreProfile:
        s.stepText = "[Step 6/7] Restore current profile";
        if (v.back()) {
            s.showPageBar = true;
            s.action = Action::RestoreProfile;
            s.next = WorkState::UpdateWaitFinish;
        }
        break;
    case WorkState::UpdateWaitFinish:
        s.stepText = "[Step 7/7] Waiting for device (if it freeze try select joystick device form USB list)";
        if (v.back()) {
            // A failed flash has already left the run at UpdateWaitDevice, so failed here speaks
            // of the profile restore.
            s.firmwareLog
                = { v.failed ? std::string(kUpdateRestoreFailed)
                             : std::string("Update finished. Profile restored. Please recalibrate the device.") };
            s.next = WorkState::Idle;
            s.finished = true;
        }
        break;
    case WorkState::UpdateWaitKeptProfile:
        s.stepText = "[Step 6/7] Restore current profile";
        // The formula above would give 18 - 11 + 1 = 8, past the seven steps, so this side path is
        // shown as step 6.
        s.stepNumber = 6;
        s.showPageBar = true;
        if (v.back()) {
            // The failed flash that led here has already set failed, so the write-back needs a
            // flag of its own.
            s.firmwareLog
                = { std::string(v.keptWriteFailed ? kUpdateFlashFailedCleared : kUpdateFlashFailedWrittenBack) };
            s.next = WorkState::Idle;
            s.finished = true;
        }
        break;
    default:
        break;
    }
    return s;
}

AutoUpdateStep batchTick(WorkState state, const AutoUpdateView &v)
{
    AutoUpdateStep s;
    s.next = state;
    s.stepNumber = work::number(state);
    // the batch steps that wait for the controller also wait for what the run started
    const bool ready = v.ready() && !v.busy;
    switch (state) {
    case WorkState::BatchWaitBootloader:
        s.batchLog = { "[1/9] Bootloader CHK" };
        s.stepText = "[Step 1/9] Waiting for Bootloader";
        s.hideTabs = true;
        if (v.joystick && v.checkJoy && !v.busy)
            s.action = Action::EnterBootloader;
        if (v.bootloader) {
            s.batchLog.emplace_back("[1/9] Bootloader OK");
            s.next = WorkState::BatchCheckFile;
        }
        break;
    case WorkState::BatchCheckFile:
        s.batchLog = { "[2/9] Firmware file CHK" };
        s.stepText = "[Step 2/9] Firmware file checking";
        if (!v.bootloader)
            s.next = WorkState::BatchWaitBootloader;
        if (v.firmwareFileExists) {
            s.batchLog.emplace_back("[2/9] Firmware file OK");
            s.next = WorkState::BatchStartFlash;
        }
        break;
    case WorkState::BatchStartFlash:
        s.batchLog = { "[3/9] Update start" };
        s.stepText = "[Step 3/9] Update started";
        s.showPageBar = true;
        s.action = Action::Flash;
        s.next = WorkState::BatchFlashing;
        break;
    case WorkState::BatchFlashing:
        s.batchLog = { "[4/9] Updating..." };
        s.stepText = "[Step 4/9] Updating...";
        s.showPageBar = v.flashActive;
        if (!v.flashActive) {
            s.next = WorkState::BatchWaitDevice;
            s.action = Action::LeaveBootloader;
        } else if (!v.firmwareFileExists) {
            s.next = WorkState::BatchCheckFile;
        } else if (!v.bootloader) {
            s.next = WorkState::BatchWaitBootloader;
        }
        break;
    case WorkState::BatchWaitDevice:
        s.batchLog = { "[5/9] Device CHK" };
        s.stepText = "[Step 5/9] Waiting for device";
        if (ready && v.failed) {
            s.batchLog.emplace_back(kBatchFlashFailed);
            // The run ends in Idle with finished left false, so a caller has to look at
            // batchFailed too.
            s.next = WorkState::Idle;
            s.batchFailed = true;
        } else if (ready) {
            s.batchLog.emplace_back("[5/9] Device OK");
            s.next = WorkState::BatchResetPcb;
        }
        break;
    case WorkState::BatchResetPcb:
        s.batchLog = { "[6/9] Set PCB" };
        s.stepText = "[Step 6/9] Reset PCB version";
        // A controller that has vanished sends the run back a step, while one that is present but
        // busy or not yet up keeps it here. Going back does not restart RunWatch's clock.
        if (!v.joystick) {
            s.batchLog.emplace_back("[5/9] Device CHK");
            s.next = WorkState::BatchWaitDevice;
        } else if (ready) {
            s.action = Action::SetPcb;
            s.next = WorkState::BatchWaitAfterPcb;
        }
        break;
    case WorkState::BatchWaitAfterPcb:
        s.batchLog = { "[7/9] Device CHK" };
        s.stepText = "[Step 7/9] Waiting for device";
        if (ready && v.failed) {
            s.batchLog.emplace_back(kBatchPcbFailed);
            s.next = WorkState::Idle;
            s.batchFailed = true;
        } else if (ready) {
            s.batchLog.emplace_back("[7/9] Device OK");
            s.next = WorkState::BatchResetProfile;
        }
        break;
    case WorkState::BatchResetProfile:
        s.batchLog = { "[8/9] Set profile" };
        s.stepText = "[Step 8/9] Reset profile";
        s.showPageBar = true;
        if (!v.joystick) {
            s.batchLog.emplace_back("[7/9] Device CHK");
            s.next = WorkState::BatchWaitAfterPcb;
        } else if (ready) {
            s.action = Action::WriteProfile;
            s.next = WorkState::BatchWaitFinish;
            s.restoreOption = true;
        }
        break;
    case WorkState::BatchWaitFinish:
        s.batchLog = { "[9/9] Device CHK" };
        s.stepText = "[Step 9/9] Waiting for device";
        // Success also needs configLoaded; a ready controller without it keeps the batch waiting
        // in this state.
        if (ready && v.failed) {
            s.batchLog.emplace_back(kBatchProfileFailed);
            s.next = WorkState::Idle;
            s.batchFailed = true;
        } else if (ready && v.configLoaded) {
            s.batchLog.emplace_back("[9/9] FINISHED");
            s.next = WorkState::Idle;
            s.finished = true;
            s.batchFinished = true;
        }
        break;
    default:
        break;
    }
    return s;
}

} // namespace

std::string userUpdateBlocker(const std::function<bool(const std::string &)> &mutexExists)
{
    if (mutexExists(std::string(kShiftMutex)))
        return std::string(kShiftToolRunning);
    if (mutexExists(std::string(kLinkMutex)))
        return std::string(kLinkToolRunning);
    return {};
}

std::chrono::seconds stepBound(WorkState state)
{
    const bool flash = state == WorkState::BatchStartFlash || state == WorkState::BatchFlashing
        || state == WorkState::UpdateStartFlash || state == WorkState::UpdateFlashing;
    return flash ? kFlashBound : kStepBound;
}

std::optional<std::string> RunWatch::tick(WorkState state, std::chrono::milliseconds now)
{
    // A number above the furthest one is progress, so the move from 15 to 18 restarts the clock.
    // The isBatch test catches a switch between the two runs, where the number may fall, as from
    // 15 to 1. Idle clears the mark for the next run.
    if (state == WorkState::Idle || work::number(state) > work::number(m_furthest)
        || work::isBatch(state) != work::isBatch(m_furthest)) {
        m_furthest = state;
        m_since = now;
        return std::nullopt;
    }
    // The furthest step's bound still counts after a step back. If the batch reaches flashing at
    // 10 s and drops to the file check at 20 s, the clock stays at 10 s and the bound at 300 s, so
    // the reason appears once 310 s have passed.
    const std::chrono::seconds bound = std::max(stepBound(state), stepBound(m_furthest));
    if (now - m_since <= bound)
        return std::nullopt;
    // A tick has no side effects, so an empty view can be passed just to get the furthest step's
    // waiting text.
    const std::string step = autoUpdateTick(m_furthest, {}).stepText;
    return "no progress past \"" + step + "\" within " + std::to_string(bound.count()) + " s";
}

AutoUpdateStep autoUpdateTick(WorkState state, const AutoUpdateView &view)
{
    if (work::isUserUpdate(state))
        return userTick(state, view);
    if (work::isBatch(state))
        return batchTick(state, view);
    // A state of neither run is handed back unchanged; next defaults to Idle and would otherwise
    // end whatever holds that state.
    AutoUpdateStep idle;
    idle.next = state;
    return idle;
}

} // namespace kxr
