#pragma once

#include <QObject>
#include <functional>
#include <optional>
#include <string>

#include "core/app/settings.h"
#include "device/firmware/auto_update.h"
#include "tool/session/controller_firmware.h"
#include "tool/session/profile_transfer.h"
#include "tool/session/settings_store.h"

class ControllerConnection;
class DeviceController;
class ProfileModel;

// What the automatic runs ask of the user (core's texts); the window answers with its message
// window, an unattended run without one.
class RunQuestions {
public:
    virtual ~RunQuestions() = default;
    virtual void notice(const std::string &text) = 0;
    virtual bool confirm(const std::string &text) = 0;
};

// The automatic firmware runs on the work timer: the user update (its seven steps) and the
// batch (nine). The steps are device/firmware/auto_update's; this carries them out through the
// firmware, the profile transfer and the profile, and says on its signals what the run panel
// shows. Each run ends with one ended().
class AutoFirmware : public QObject {
    Q_OBJECT
public:
    enum class Panel { None, UserUpdate, Batch };
    enum class Run { UserUpdate, Batch };
    enum class Result { Finished, Failed, Cancelled, Refused };
    struct Outcome {
        Run run = Run::UserUpdate;
        Result result = Result::Refused;
        std::string message; // core's text: the run's last line, or why it did not start
        // what the failed action said (a page the bootloader refused, ...), when it said it
        std::string reason;
        bool ok() const { return result == Result::Finished; }
    };

    // `mutexExists` tells whether a sibling tool holds its mutex
    AutoFirmware(DeviceController &controller, ControllerConnection &connection, ControllerFirmware &firmware,
        ProfileTransfer &transfer, ProfileModel &profile, SettingsStore &settings, RunQuestions &questions,
        std::function<bool(const std::string &)> mutexExists, QObject *parent = nullptr);

    kxr::WorkState state() const { return m_state; }
    bool running() const { return kxr::work::isFirmware(m_state); }
    bool optionSaved() const { return m_savedAutoRead.has_value(); }
    // the auto-read option the batch put aside comes back (nothing when none is pending)
    void restoreOption();
    // The batch on the next controller: its panel shown, and the run started when a PCB is
    // chosen. A run in progress keeps its panel as it is.
    void startBatch();
    // the run in progress stops where it is (the cancel button, an unattended run at its bound)
    void cancel();
    // what the last failed action of the run said; empty while none failed
    const std::string &lastFailure() const { return m_failure; }

public slots:
    // "Start auto firmware update": start, or cancel a running user update
    void btnAutoFirmwareClick();
    // "Start batch update ": the entry the PROFILE page and the command line's BATCH call
    void BtnAutoFrmONClick();
    void BtnAutoFrmOFFClick();
    void LogAutoFMWDblClick();
    void BtnCancelAFMRClick();
    // one tick of TmrAutoFRM
    void TmrAutoFRMTimer();

signals:
    void panelShown(AutoFirmware::Panel panel);
    // lbl_fmwstate and bar_fmwstate: the step's text, its number and how many there are
    void stepShown(const std::string &text, int step, int steps);
    void pageBarShown(bool shown); // bar_fmwstate_sub
    void batchLogCleared();
    void batchLogLine(const std::string &line); // LogAutoFMW
    // the batch log and UPDATE NEXT DEVICE turn blue when a batch finished, red while one runs
    void batchLogPainted(bool finished);
    void nextEnabled(bool enabled); // BtnAutoFrmNext
    void editorTabsEnabled(bool enabled); // the page images
    // TmrAutoFRM at TimerIntervalFirm (true) or TimerInterval
    void workIntervalChanged(bool firmware);
    // the batch buttons of the PROFILE page: running shows "Stop batch update "
    void batchRunning(bool running);
    // the user update reset the editors: the PROFILE page is shown
    void profilePageWanted();
    void ended(const AutoFirmware::Outcome &outcome);

private:
    void finish();
    void carryOut(const kxr::AutoUpdateStep &step);
    kxr::AutoUpdateView view() const;
    void setAutoRead(bool on);
    // what became of an action the run started (flash, PCB, profile restore or write)
    void actionFinished(bool ok, const std::string &message);
    void end(Run run, Result result, std::string message = {}, std::string reason = {});
    // a firmware file that cannot be flashed ends the run before it starts: true then
    bool fileRefused(Run run);

    kxr::WorkState m_state = kxr::WorkState::Idle;
    DeviceController &m_controller;
    ControllerConnection &m_connection;
    ControllerFirmware &m_firmware;
    ProfileTransfer &m_transfer;
    ProfileModel &m_profile;
    SettingsStore &m_store;
    const kxr::Settings &m_settings;
    RunQuestions &m_questions;
    std::function<bool(const std::string &)> m_mutexExists;
    std::optional<bool> m_savedAutoRead;
    bool m_failed = false;
    std::string m_failure;
    // the last line the run put in its log, which a failure's outcome carries
    std::string m_lastLine;
    // the user update: the profile read from the controller before it started, whether the
    // restart cleared it, and whether writing it back failed
    std::optional<kxr::ConfigRecord> m_kept;
    bool m_cleared = false;
    bool m_keptWriteFailed = false;
};
