/*
 * Runs the user update and the batch as a state machine that moves on timer ticks. A start checks
 * its preconditions and sets a waiting state; each tick then takes a snapshot with view(), has
 * kxr::autoUpdateTick work out the step, takes over the state it names and carries out its action.
 * Actions are handed to the firmware and transfer objects, whose finished signals come back to set
 * the flags that a later snapshot carries. A batch also puts the auto-read option aside until
 * restoreOption() brings it back.
 */
#include "tool/session/auto_firmware.h"

#include <filesystem>
#include <utility>

#include "core/profile/profile_conversion.h"
#include "tool/session/controller_connection.h"
#include "tool/session/device_controller.h"
#include "tool/session/profile_model.h"

// m_settings is a reference obtained from the store, not a copy, so the store must outlive this
// object, as must the other objects passed by reference.
AutoFirmware::AutoFirmware(DeviceController &controller, ControllerConnection &connection, ControllerFirmware &firmware,
    ProfileTransfer &transfer, ProfileModel &profile, SettingsStore &settings, RunQuestions &questions,
    std::function<bool(const std::string &)> mutexExists, QObject *parent)
    : QObject(parent)
    , m_controller(controller)
    , m_connection(connection)
    , m_firmware(firmware)
    , m_transfer(transfer)
    , m_profile(profile)
    , m_store(settings)
    , m_settings(settings.values())
    , m_questions(questions)
    , m_mutexExists(std::move(mutexExists))
{
    setObjectName("AutoFirmware");
    // what became of each action a run starts: its last line follows from that
    connect(&m_firmware, &ControllerFirmware::finished, this, [this](const ControllerFirmware::Outcome &o) {
        if (o.step == ControllerFirmware::Step::Flash)
            actionFinished(o.ok(), o.message);
        // the restart clears the profile first, whether or not the controller then restarts
        if (o.step == ControllerFirmware::Step::EnterBootloader && o.result != ControllerFirmware::Result::Refused
            && kxr::work::isUserUpdate(m_state) && m_settings.resetConfigOnFirmwareUpdate)
            m_cleared = true;
    });
    connect(&m_transfer, &ProfileTransfer::finished, this, [this](const ProfileTransfer::Outcome &o) {
        using Kind = ProfileTransfer::Kind;
        // WriteBack is left out of this test: its failure goes to m_keptWriteFailed below and does
        // not mark the run itself as failed.
        if (o.kind == Kind::Write || o.kind == Kind::Pcb || o.kind == Kind::Restore)
            actionFinished(o.ok(), o.message);
        if (o.kind == Kind::WriteBack && running())
            m_keptWriteFailed = !o.ok();
    });
}

void AutoFirmware::setAutoRead(bool on)
{
    m_store.set(kxr::setting::AutoReadConfig, on);
}

void AutoFirmware::end(Run run, Result result, std::string message, std::string reason)
{
    emit ended({ run, result, std::move(message), std::move(reason) });
}

void AutoFirmware::btnAutoFirmwareClick()
{
    if (const std::string blocker = kxr::userUpdateBlocker(m_mutexExists); !blocker.empty()) {
        m_questions.notice(blocker);
        end(Run::UserUpdate, Result::Refused, blocker);
        return;
    }
    // A press while a batch runs reaches the plain return and changes nothing.
    if (m_state != kxr::WorkState::Idle) {
        // a second press cancels
        if (kxr::work::isUserUpdate(m_state)) {
            finish();
            end(Run::UserUpdate, Result::Cancelled);
        }
        return;
    }
    if (fileRefused(Run::UserUpdate))
        return;
    // With showPcb set the && stops early and no question is asked. A declined question ends the
    // run as Refused with an empty message.
    if (!m_settings.showPcb && !m_questions.confirm(std::string(kxr::kUserUpdateQuestion))) {
        end(Run::UserUpdate, Result::Refused);
        return;
    }
    emit workIntervalChanged(true);
    m_state = kxr::WorkState::UpdateWaitBootloader;
    m_failed = false;
    m_failure.clear();
    m_lastLine.clear();
    // what the controller held, for the way back when its profile is cleared and the flash fails
    m_kept = m_transfer.lastGood();
    // The flags go into view() on each tick, so a value left from an earlier update would steer
    // this one.
    m_cleared = false;
    m_keptWriteFailed = false;
    emit panelShown(Panel::UserUpdate);
    emit stepShown(std::string(kxr::kUserUpdateStarting), 0, kxr::work::kUserSteps);
    emit pageBarShown(false);
}

void AutoFirmware::BtnAutoFrmONClick()
{
    startBatch();
}

// The panel comes up before the checks, so a refused batch leaves it on screen with its caption. A
// call during a run returns before it touches the panel.
void AutoFirmware::startBatch()
{
    if (m_state != kxr::WorkState::Idle)
        return;
    emit panelShown(Panel::Batch);
    emit stepShown(std::string(kxr::kBatchCaption), 0, kxr::work::kBatchSteps);
    emit pageBarShown(false);
    // Index 0 counts as no PCB chosen, the same as a negative one.
    if (m_profile.document().selected(kxr::selectControl("dev_pcb_new")) <= 0) {
        m_questions.notice(std::string(kxr::kNoPcbForBatch));
        end(Run::Batch, Result::Refused, std::string(kxr::kNoPcbForBatch));
        return;
    }
    if (fileRefused(Run::Batch))
        return;
    // Saved only when nothing is pending. With the option on, the first save holds true and
    // switches it to false; a second save would then hold false and lose the user's setting.
    if (!m_savedAutoRead) {
        m_savedAutoRead = m_settings.autoReadConfig;
        setAutoRead(false);
    }
    m_state = kxr::WorkState::BatchWaitBootloader;
    m_failed = false;
    m_failure.clear();
    m_lastLine.clear();
    emit batchRunning(true);
    emit batchLogCleared();
    emit batchLogPainted(false);
    emit batchLogLine("[0/9] START");
}

bool AutoFirmware::fileRefused(Run run)
{
    // the controller is not sent to its bootloader for a file that cannot be flashed
    const auto file = kxr::readFirmwareFile(m_settings.firmwareFile);
    // The content read here is dropped. The Flash action later passes the path, so the file must
    // still be there at that step.
    if (file)
        return false;
    if (run == Run::Batch)
        emit batchLogLine(file.error());
    else
        m_firmware.log(file.error());
    m_questions.notice(file.error());
    end(run, Result::Refused, file.error());
    return true;
}

void AutoFirmware::BtnAutoFrmOFFClick()
{
    // Read before the state goes to Idle, after which isBatch() could no longer tell that a batch
    // was stopped.
    const bool wasRunning = kxr::work::isBatch(m_state);
    m_state = kxr::WorkState::Idle;
    emit batchRunning(false);
    emit batchLogCleared();
    restoreOption();
    emit workIntervalChanged(false);
    emit panelShown(Panel::None);
    if (wasRunning)
        end(Run::Batch, Result::Cancelled);
}

void AutoFirmware::LogAutoFMWDblClick()
{
    startBatch();
}

void AutoFirmware::BtnCancelAFMRClick()
{
    cancel();
}

// Stops the ticks' work but does not call off an action already handed to the firmware or the
// transfer. If its outcome arrives while the state is Idle, actionFinished() ignores it.
void AutoFirmware::cancel()
{
    const bool wasRunning = running();
    const Run run = kxr::work::isBatch(m_state) ? Run::Batch : Run::UserUpdate;
    m_state = kxr::WorkState::Idle;
    emit nextEnabled(true);
    restoreOption();
    emit batchRunning(false);
    finish();
    if (wasRunning)
        end(run, Result::Cancelled);
}

// The optional is both the saved value and the mark that one is pending, so a repeated call does
// nothing.
void AutoFirmware::restoreOption()
{
    if (!m_savedAutoRead)
        return;
    setAutoRead(*m_savedAutoRead);
    m_savedAutoRead.reset();
}

// Sends no ended(): the callers do that afterwards, so its receivers already find the state Idle.
void AutoFirmware::finish()
{
    m_state = kxr::WorkState::Idle;
    emit workIntervalChanged(false);
    emit editorTabsEnabled(true);
    emit panelShown(Panel::None);
}

kxr::AutoUpdateView AutoFirmware::view() const
{
    const LinkState &s = m_connection.state();
    kxr::AutoUpdateView v;
    v.joystick = m_connection.joystickConnected();
    // Both must agree: the flag kept by the connection and the controller object's own answer.
    v.bootloader = m_connection.bootloaderConnected() && m_controller.bootloaderConnected();
    v.checkJoy = s.check_joy;
    v.uptime = s.device_uptime;
    std::error_code ec;
    // The error_code overload makes a file system error read as "no file" instead of throwing out
    // of the timer slot.
    v.firmwareFileExists = std::filesystem::is_regular_file(m_settings.firmwareFile, ec);
    v.flashActive = m_firmware.flashing();
    v.busy = m_controller.busy() || m_firmware.restartPending() || !m_controller.idle() || m_transfer.running();
    v.configLoaded = s.config_loaded;
    v.base = s.hwd_report_profile_base;
    v.grip = s.hwd_report_profile_grip;
    v.failed = m_failed;
    v.profileCleared = m_cleared;
    v.profileKept = m_kept.has_value();
    v.keptWriteFailed = m_keptWriteFailed;
    return v;
}

void AutoFirmware::TmrAutoFRMTimer()
{
    emit nextEnabled(m_state == kxr::WorkState::Idle);
    if (!kxr::work::isFirmware(m_state))
        return;
    // Kept because m_state changes below, while the step count and the final test need the state
    // this tick began with.
    const kxr::WorkState state = m_state;
    const kxr::AutoUpdateStep step = kxr::autoUpdateTick(state, view());
    emit stepShown(
        step.stepText, step.stepNumber, kxr::work::isBatch(state) ? kxr::work::kBatchSteps : kxr::work::kUserSteps);
    emit pageBarShown(step.showPageBar);
    for (const auto &line : step.batchLog) {
        m_lastLine = line;
        emit batchLogLine(line);
    }
    // Set before the action starts, so a finished signal that arrives during carryOut() is judged
    // by the new state.
    m_state = step.next;
    carryOut(step);
    for (const auto &line : step.firmwareLog) {
        m_lastLine = line;
        m_firmware.log(line);
    }
    if (step.restoreOption)
        restoreOption();
    // A failed batch does not go through finish(), so its panel and log stay on screen. The state
    // is the one the step named.
    if (step.batchFailed) {
        // the log stays red; the next controller may be tried with UPDATE NEXT DEVICE
        restoreOption();
        emit batchRunning(false);
        emit editorTabsEnabled(true);
        emit workIntervalChanged(false);
        end(Run::Batch, Result::Failed, m_lastLine, m_failure);
        return;
    }
    if (step.batchFinished) {
        emit batchLogPainted(true);
        emit batchRunning(false);
        emit editorTabsEnabled(true);
        emit workIntervalChanged(false);
        // the panel stays: it holds the batch log and UPDATE NEXT DEVICE
        end(Run::Batch, Result::Finished, m_lastLine);
        return;
    }
    if (step.finished) {
        finish();
        // Tests the copy: finish() has just set m_state to Idle, so isUserUpdate(m_state) would
        // lose the ended() of the update.
        if (kxr::work::isUserUpdate(state))
            end(Run::UserUpdate, m_failed ? Result::Failed : Result::Finished, m_lastLine, m_failure);
    }
}

// A success does not clear an earlier failure; m_failed is cleared when a run starts. An empty
// message keeps the text of the failure before it.
void AutoFirmware::actionFinished(bool ok, const std::string &message)
{
    if (!running() || ok)
        return;
    m_failed = true;
    if (!message.empty())
        m_failure = message;
}

void AutoFirmware::carryOut(const kxr::AutoUpdateStep &step)
{
    using Action = kxr::AutoUpdateStep::Action;
    if (step.hideTabs)
        emit editorTabsEnabled(false);
    switch (step.action) {
    case Action::None:
        break;
    case Action::EnterBootloader:
        m_firmware.enterBootloader();
        break;
    case Action::Flash:
        m_firmware.flash(m_settings.firmwareFile);
        break;
    case Action::LeaveBootloader:
        m_firmware.leaveBootloader();
        break;
    case Action::ResetProfile:
        // Changes the editors' document only; writing to the controller is left to the actions
        // further down.
        kxr::resetProfileKeepingPcb(m_profile.document());
        m_profile.resetPresets();
        m_profile.markEmptied();
        emit profilePageWanted();
        break;
    case Action::RestoreProfile:
        // the update restores the profile the controller named in its option bytes
        m_transfer.restoreFromController(kxr::BackupOrigin::FirmwareUpdate);
        break;
    case Action::SetPcb:
        m_transfer.writePcb();
        break;
    case Action::WriteKeptProfile:
        // Empty when the transfer had no good profile at the start of the update; nothing is
        // written then. view() reports the same fact as profileKept.
        if (m_kept)
            m_transfer.writeKept(*m_kept);
        break;
    case Action::WriteProfile:
        m_transfer.write(kxr::BackupOrigin::FirmwareUpdate);
        break;
    }
}
