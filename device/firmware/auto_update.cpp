#include "device/firmware/auto_update.h"

#include "core/app/app_identity.h"

namespace kxr {

namespace {

using Action = AutoUpdateStep::Action;

constexpr int kNoCode = 255;

bool codeKnown(int code)
{
    return code != 0 && code != kNoCode;
}

AutoUpdateStep userTick(int state, const AutoUpdateView &v)
{
    AutoUpdateStep s;
    s.next = state;
    s.stepNumber = state - work::kUserFirst + 1;
    switch (state) {
    case 11:
        s.stepText = "[Step 1/7] Waiting for Bootloader (if it freeze try select joystick device form USB list)";
        s.hideTabs = true;
        if (v.joystick && !v.busy)
            s.action = Action::EnterBootloader;
        if (v.bootloader) {
            s.stepText = "[Step 1/7] Bootloader OK";
            s.next = 12;
        }
        break;
    case 12:
        s.stepText = "[Step 2/7] Firmware file checking (if it freeze cancel process and select firmware file)";
        if (!v.bootloader)
            s.next = 11;
        if (v.firmwareFileExists) {
            s.stepText = "[Step 2/7] Firmware file OK";
            s.next = 13;
        }
        break;
    case 13:
        s.stepText = "[Step 3/7] Update started";
        s.showPageBar = true;
        s.action = Action::Flash;
        s.next = 14;
        break;
    case 14:
        s.stepText = "[Step 4/7] Updating...";
        s.showPageBar = v.flashActive;
        if (!v.flashActive) {
            s.next = 15;
            s.action = Action::LeaveBootloader;
        } else if (!v.firmwareFileExists) {
            s.next = 12;
        } else if (!v.bootloader) {
            s.next = 11;
        }
        break;
    case 15:
        s.stepText = "[Step 5/7] Waiting for device (if it freeze try select joystick device form USB list)";
        if (v.back()) {
            s.action = Action::ResetProfile;
            s.firmwareLog
                = { "Auto firmware update - done.", "Please go to PROFILE, Select Base and Grip and make profile." };
            if (codeKnown(v.base) || codeKnown(v.grip)) {
                s.next = 16;
            } else {
                s.next = work::kIdle;
                s.finished = true;
            }
        }
        break;
    case 16:
        s.stepText = "[Step 6/7] Restore current profile";
        if (v.back()) {
            s.showPageBar = true;
            s.action = Action::RestoreProfile;
            s.next = 17;
        }
        break;
    case 17:
        s.stepText = "[Step 7/7] Waiting for device (if it freeze try select joystick device form USB list)";
        if (v.back()) {
            s.firmwareLog = { "Update finished. Profile restored. Please recalibrate the device." };
            s.next = work::kIdle;
            s.finished = true;
        }
        break;
    default:
        break;
    }
    return s;
}

AutoUpdateStep batchTick(int state, const AutoUpdateView &v)
{
    AutoUpdateStep s;
    s.next = state;
    s.stepNumber = state;
    // the batch steps that wait for the controller also wait for what the run started
    const bool ready = v.ready() && !v.busy;
    switch (state) {
    case 1:
        s.batchLog = { "[1/9] Bootloader CHK" };
        s.stepText = "[Step 1/9] Waiting for Bootloader";
        s.hideTabs = true;
        if (v.joystick && v.checkJoy && !v.busy)
            s.action = Action::EnterBootloader;
        if (v.bootloader) {
            s.batchLog.emplace_back("[1/9] Bootloader OK");
            s.next = 2;
        }
        break;
    case 2:
        s.batchLog = { "[2/9] Firmware file CHK" };
        s.stepText = "[Step 2/9] Firmware file checking";
        if (!v.bootloader)
            s.next = 1;
        if (v.firmwareFileExists) {
            s.batchLog.emplace_back("[2/9] Firmware file OK");
            s.next = 3;
        }
        break;
    case 3:
        s.batchLog = { "[3/9] Update start" };
        s.stepText = "[Step 3/9] Update started";
        s.showPageBar = true;
        s.action = Action::Flash;
        s.next = 4;
        break;
    case 4:
        s.batchLog = { "[4/9] Updating..." };
        s.stepText = "[Step 4/9] Updating...";
        s.showPageBar = v.flashActive;
        if (!v.flashActive) {
            s.next = 5;
            s.action = Action::LeaveBootloader;
        } else if (!v.firmwareFileExists) {
            s.next = 2;
        } else if (!v.bootloader) {
            s.next = 1;
        }
        break;
    case 5:
        s.batchLog = { "[5/9] Device CHK" };
        s.stepText = "[Step 5/9] Waiting for device";
        if (ready) {
            s.batchLog.emplace_back("[5/9] Device OK");
            s.next = 6;
        }
        break;
    case 6:
        s.batchLog = { "[6/9] Set PCB" };
        s.stepText = "[Step 6/9] Reset PCB version";
        if (!v.joystick) {
            s.batchLog.emplace_back("[5/9] Device CHK");
            s.next = 5;
        } else if (ready) {
            s.action = Action::SetPcb;
            s.next = 7;
        }
        break;
    case 7:
        s.batchLog = { "[7/9] Device CHK" };
        s.stepText = "[Step 7/9] Waiting for device";
        if (ready) {
            s.batchLog.emplace_back("[7/9] Device OK");
            s.next = 8;
        }
        break;
    case 8:
        s.batchLog = { "[8/9] Set profile" };
        s.stepText = "[Step 8/9] Reset profile";
        s.showPageBar = true;
        if (!v.joystick) {
            s.batchLog.emplace_back("[7/9] Device CHK");
            s.next = 7;
        } else if (ready) {
            s.action = Action::WriteProfile;
            s.next = 9;
            s.restoreOption = true;
        }
        break;
    case 9:
        s.batchLog = { "[9/9] Device CHK" };
        s.stepText = "[Step 9/9] Waiting for device";
        if (ready && v.configLoaded) {
            s.batchLog.emplace_back("[9/9] FINISHED");
            s.next = work::kIdle;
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

AutoUpdateStep autoUpdateTick(int state, const AutoUpdateView &view)
{
    if (work::isUserUpdate(state))
        return userTick(state, view);
    if (work::isBatch(state))
        return batchTick(state, view);
    AutoUpdateStep idle;
    idle.next = state;
    return idle;
}

} // namespace kxr
