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

// What the automatic firmware runs need of the main window and its pages.
struct AutoFirmwareHooks {
    std::function<kxr::AutoUpdateView()> view;
    std::function<void()> enterBootloader; // the firmware page's btnOpenBLClick
    std::function<void()> flash; // btnStartFirmwareClick
    std::function<void()> leaveBootloader; // btnCloseBLClick
    std::function<void()> resetProfile; // BtnResetProfileClick
    std::function<void()> showProfilePage;
    // RestoreCurrentProfile of the profile page: rebuilds the profile from the controller's option
    // bytes and, with auto-save, writes it
    std::function<void()> restoreCurrentProfile;
    std::function<void()> setPcb; // the profile page's BtnSetPCBClick
    std::function<void()> writeProfile; // btnWrite_MKClick
    std::function<void(bool)> showEditorTabs;
    std::function<void(const QString &)> firmwareLog; // the firmware page's UpdateLogString
    std::function<QString()> firmwareLogText;
    std::function<void(int)> setTimerInterval;
    std::function<int()> timerInterval; // TimerInterval
    std::function<int()> timerIntervalFirm; // TimerIntervalFirm
    std::function<bool()> autoReadOption; // "Reload profile from device on connect or restart "
    std::function<void(bool)> setAutoReadOption;
    std::function<void()> clearPendingProfileFile; // connect_prf
    std::function<bool()> developer; // qui_pcb: no confirmation
    std::function<bool(const std::string &)> mutexExists;
    std::function<bool()> pcbChosen; // dev_pcb_new is not "---"
    std::function<bool(const QString &)> confirm; // the question window
    std::function<void(const QString &)> notice;
    std::function<void(bool)> showWorkspace; // pnl_workspace shown, the panel hidden, or back
};

// The automatic firmware runs on the main window's work timer: the user update (11..17) and
// the batch (1..9). The steps are device/firmware/auto_update's; this only carries them out.
// Acts on its own states only; the work state is shared with the command line (21..33).
class AutoFirmware : public QObject {
    Q_OBJECT
public:
    AutoFirmware(int &workState, FirmwareRunPanel *panel, AutoFirmwareHooks hooks, QObject *parent);

    int state() const { return m_state; }
    bool optionSaved() const { return m_savedAutoRead.has_value(); }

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

signals:
    // the batch buttons of the PROFILE page: running shows "Stop batch update "
    void batchRunning(bool running);

private:
    void finish();
    void restoreOption();
    void carryOut(const kxr::AutoUpdateStep &step);

    int &m_state;
    FirmwareRunPanel *m_panel;
    AutoFirmwareHooks m_hooks;
    std::optional<bool> m_savedAutoRead;
};
