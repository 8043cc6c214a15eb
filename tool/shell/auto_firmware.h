#pragma once

#include <QGroupBox>
#include <QObject>
#include <functional>
#include <optional>
#include <string>

#include "device/firmware/auto_update.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// pnl_fmwstate: the step of an automatic firmware run, its bars, CANCEL, and the batch log.
class FirmwareRunPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit FirmwareRunPanel(QWidget *parent);

    QLabel *stepText() const { return m_step; } // lbl_fmwstate
    QProgressBar *stepBar() const { return m_bar; } // bar_fmwstate
    QProgressBar *pageBar() const { return m_sub; } // bar_fmwstate_sub
    QPushButton *cancelButton() const { return m_cancel; } // BtnCancelAFMR
    QPlainTextEdit *batchLog() const { return m_log; } // LogAutoFMW
    QPushButton *nextButton() const { return m_next; } // BtnAutoFrmNext
    // the firmware page's log, shown while the user update hides the pages
    QPlainTextEdit *firmwareLog() const { return m_firmwareLog; }

signals:
    void batchLogDoubleClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_step;
    QProgressBar *m_bar;
    QProgressBar *m_sub;
    QPushButton *m_cancel;
    QPlainTextEdit *m_log;
    QPushButton *m_next;
    QPlainTextEdit *m_firmwareLog;
};

// What the automatic firmware runs need of the main window, its pages and the controller.
class AutoFirmwareWindow {
public:
    virtual ~AutoFirmwareWindow() = default;

    virtual kxr::AutoUpdateView autoUpdateView() const = 0;
    virtual void enterBootloader() = 0; // the firmware page's btnOpenBLClick
    virtual void flashFirmware() = 0; // btnStartFirmwareClick
    virtual void leaveBootloader() = 0; // btnCloseBLClick
    // the editors reset (BtnResetProfileClick) and the PROFILE page shown
    virtual void resetProfileForUpdate() = 0;
    // RestoreCurrentProfile of the profile page: rebuilds the profile from the controller's
    // option bytes and, with auto-save, writes it
    virtual void restoreCurrentProfile() = 0;
    virtual void setPcb() = 0; // the profile page's BtnSetPCBClick
    virtual void writeProfile() = 0; // btnWrite_MKClick
    virtual void showEditorTabs(bool show) = 0;
    virtual void firmwareLog(const QString &line) = 0; // the firmware page's UpdateLogString
    virtual QString firmwareLogText() const = 0;
    // TmrAutoFRM at TimerIntervalFirm (true) or TimerInterval
    virtual void setWorkInterval(bool firmware) = 0;
    virtual bool autoReadOption() const = 0; // "Reload profile from device on connect or restart "
    virtual void setAutoReadOption(bool on) = 0;
    virtual void clearPendingProfileFile() = 0; // connect_prf
    virtual bool developerView() const = 0; // qui_pcb: no confirmation
    virtual bool pcbChosen() const = 0; // dev_pcb_new is not "---"
    virtual bool confirm(const QString &text) = 0; // the question window
    virtual void notice(const QString &text) = 0;
    virtual void showWorkspace(bool show) = 0; // pnl_workspace shown, the panel hidden, or back
};

// The automatic firmware runs on the main window's work timer: the user update (11..17) and
// the batch (1..9). The steps are device/firmware/auto_update's; this only carries them out.
class AutoFirmware : public QObject {
    Q_OBJECT
public:
    // `mutexExists` tells whether a sibling tool holds its mutex
    AutoFirmware(AutoFirmwareWindow &window, FirmwareRunPanel *panel,
        std::function<bool(const std::string &)> mutexExists, QObject *parent);

    kxr::WorkState state() const { return m_state; }
    bool running() const { return kxr::work::isFirmware(m_state); }
    bool optionSaved() const { return m_savedAutoRead.has_value(); }
    // the auto-read option the batch put aside comes back (nothing when none is pending)
    void restoreOption();

public slots:
    // "Start auto firmware update": start, or cancel a running user update
    void btnAutoFirmwareClick();
    // "Start batch update ": the entry the PROFILE page and the command line's BATCH call
    void BtnAutoFrmONClick();
    void BtnAutoFrmOFFClick();
    void LogAutoFMWDblClick();
    void BtnCancelAFMRClick();
    void UpdateLogAutoFMW(const QString &line);
    // one tick of TmrAutoFRM (the main window's autoTick)
    void TmrAutoFRMTimer();
    // the user update hides the pages: the firmware log is shown on the panel as it grows
    void mirrorFirmwareLog();
    // what became of an action the run started (flash, PCB, profile restore or write): a
    // failure ends the run with a line that says so
    void actionFinished(bool ok);

signals:
    // the batch buttons of the PROFILE page: running shows "Stop batch update "
    void batchRunning(bool running);
    // a batch reached "[9/9] FINISHED" (true) or stopped at a failed step (false)
    void batchEnded(bool ok);

private:
    void finish();
    void carryOut(const kxr::AutoUpdateStep &step);

    kxr::WorkState m_state = kxr::WorkState::Idle;
    AutoFirmwareWindow &m_window;
    FirmwareRunPanel *m_panel;
    std::function<bool(const std::string &)> m_mutexExists;
    std::optional<bool> m_savedAutoRead;
    bool m_failed = false;
};
