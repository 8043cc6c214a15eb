#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kxr {

// The one work state of the automatic runs: 0 idle, -1 busy (the profile wizard), 1..9 the
// batch update, 11..18 the user update, 21..33 the command line's import and export.
// Where an automatic firmware run stands: the batch (its steps 1..9) or the user update (11..17),
// numbered as the runs number their steps (18 is the way back of a cleared profile).
enum class WorkState : int {
    Idle = 0,
    BatchWaitBootloader = 1,
    BatchCheckFile = 2,
    BatchStartFlash = 3,
    BatchFlashing = 4,
    BatchWaitDevice = 5,
    BatchResetPcb = 6,
    BatchWaitAfterPcb = 7,
    BatchResetProfile = 8,
    BatchWaitFinish = 9,
    UpdateWaitBootloader = 11,
    UpdateCheckFile = 12,
    UpdateStartFlash = 13,
    UpdateFlashing = 14,
    UpdateWaitDevice = 15,
    UpdateRestoreProfile = 16,
    UpdateWaitFinish = 17,
    // the flash failed after the restart cleared the profile: the profile read before the run
    // goes back
    UpdateWaitKeptProfile = 18,
};

namespace work {
inline constexpr int kUserSteps = 7;
inline constexpr int kBatchSteps = 9;
// the step's number (0 idle)
inline constexpr int number(WorkState state)
{
    return static_cast<int>(state);
}
inline constexpr bool isBatch(WorkState state)
{
    return number(state) >= number(WorkState::BatchWaitBootloader)
        && number(state) <= number(WorkState::BatchWaitFinish);
}
inline constexpr bool isUserUpdate(WorkState state)
{
    return number(state) >= number(WorkState::UpdateWaitBootloader)
        && number(state) <= number(WorkState::UpdateWaitKeptProfile);
}
inline constexpr bool isFirmware(WorkState state)
{
    return isBatch(state) || isUserUpdate(state);
}
} // namespace work

inline constexpr std::string_view kShiftToolRunning = "Please close program 'KXR Shift Tool'.";
inline constexpr std::string_view kLinkToolRunning = "Please close program 'KXR Link Tool'.";
inline constexpr std::string_view kNoPcbForBatch = "ERROR. Device PCB[f03].";
inline constexpr std::string_view kUserUpdateQuestion
    = "Warning, the firmware update will be processed out automatically in 7 steps.\r\n"
      "Your current axis and button settings profile and calibration will be reset \r\n"
      "and replaced by the factory profile.";
inline constexpr std::string_view kUserUpdateStarting = "Starting auto firmware update";
inline constexpr std::string_view kBatchCaption = "Batch update";
// a run's last line says what happened: these replace the success lines when a step failed
inline constexpr std::string_view kUpdateFlashFailed
    = "Auto firmware update - failed. The controller's profile was left as it was.";
inline constexpr std::string_view kUpdateFlashFailedWrittenBack
    = "Auto firmware update - failed. The controller's profile was cleared and has been written back as it was.";
inline constexpr std::string_view kUpdateFlashFailedCleared = "Auto firmware update - failed. The controller's "
                                                              "profile was cleared; make it again on PROFILE or "
                                                              "restore a backup.";
inline constexpr std::string_view kUpdateRestoreFailed
    = "Update finished, but the profile was not restored. Please go to PROFILE and make it.";
inline constexpr std::string_view kBatchFlashFailed = "[4/9] Update FAILED";
inline constexpr std::string_view kBatchPcbFailed = "[6/9] Set PCB FAILED";
inline constexpr std::string_view kBatchProfileFailed = "[8/9] Set profile FAILED";

// The user update may not start while a sibling tool holds its mutex: the message, or empty.
std::string userUpdateBlocker(const std::function<bool(const std::string &)> &mutexExists);

// What the window knows at a tick.
struct AutoUpdateView {
    bool joystick = false; // DevJoy
    bool bootloader = false; // DevBoot
    bool checkJoy = false; // the periodic device checks are on
    std::uint32_t uptime = 0; // seconds, from the last status read
    bool firmwareFileExists = false;
    bool flashActive = false; // ActiveUpdate
    // a procedure the run started (restart, flash, write, profile restore) has not come back
    // yet; the steps that wait for the device wait for it too
    bool busy = false;
    bool configLoaded = false;
    // an action the run started (flash, PCB, profile restore or write) reported a failure
    bool failed = false;
    // the restart cleared the controller's profile ("Clear profile on firmware update")
    bool profileCleared = false;
    // the profile was read from the controller before the run: it can be written back
    bool profileKept = false;
    bool keptWriteFailed = false;
    int base = 0; // the controller's option bytes
    int grip = 0;

    // the batch's "device ready"
    bool ready() const { return joystick && checkJoy && uptime > 0; }
    // the user update's steps 5-7
    bool back() const { return joystick && uptime > 2 && !busy; }
};

// What one tick does; the driver carries the actions out.
struct AutoUpdateStep {
    enum class Action {
        None,
        EnterBootloader,
        Flash,
        LeaveBootloader,
        ResetProfile, // the editors reset, the PROFILE page shown, the two log lines
        RestoreProfile,
        SetPcb,
        WriteProfile,
        WriteKeptProfile, // the profile read before the run, written back as it was
    };

    WorkState next = WorkState::Idle;
    std::string stepText; // lbl_fmwstate
    int stepNumber = 0; // bar_fmwstate
    bool showPageBar = false; // bar_fmwstate_sub
    bool hideTabs = false;
    Action action = Action::None;
    std::vector<std::string> batchLog; // LogAutoFMW lines, in order
    std::vector<std::string> firmwareLog; // the firmware page's log
    bool finished = false; // state 0: normal interval, panel hidden, workspace shown
    bool restoreOption = false; // the saved auto-read option goes back
    bool batchFinished = false; // the batch log and NEXT turn green, the editor tabs come back
    bool batchFailed = false; // the batch stops with its log red, the editor tabs come back
};

// One tick of a firmware run in `state`; the idle state does nothing.
AutoUpdateStep autoUpdateTick(WorkState state, const AutoUpdateView &view);

// Nobody cancels an unattended run: it may stand at most this long without getting further
// (the flash, whose pages take their time, longer).
inline constexpr std::chrono::seconds kStepBound { 60 };
inline constexpr std::chrono::seconds kFlashBound { 300 };
std::chrono::seconds stepBound(WorkState state);

// Times a run against the bounds. Only a step further on starts the clock again: a run that
// goes back and forth between two steps is standing still.
class RunWatch {
public:
    // the run's state at `now`; the reason once it stood past its bound
    std::optional<std::string> tick(WorkState state, std::chrono::milliseconds now);

private:
    WorkState m_furthest = WorkState::Idle;
    std::chrono::milliseconds m_since { 0 };
};

} // namespace kxr
