#pragma once

#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "device/firmware/controller_flash.h"
#include "device/firmware/identity_block.h"
#include "device/hid/hid_backend.h"
#include "device/protocol/transport.h"
#include "platform/clock.h"
#include "tool/widgets/page_window.h"

class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QLabel;
class QVBoxLayout;
class QGroupBox;

// The FIRMWARE page: the controller's firmware update (grp_cntr_update) with its log, the
// firmware identity panel (uid_panel) and the place of the grip flashing panel. The steps live
// in device/firmware; the page runs them on the device worker and shows their log.
class TFormFMW : public PageWindow {
    Q_OBJECT
public:
    explicit TFormFMW(QWidget *parent);

    void activate() override;

protected:
    void contextSet() override;

public:
    // ActiveUpdate: a flash runs, from its start until it ended, whatever the outcome
    bool ActiveUpdate = false;
    // the outcome of the last factory reset report, for the automatic update
    bool factoryResetSent = false;

    // the firmware log's three operations (UpdateLogString, UpdateLastLogString,
    // UpdateLastLogStringAdd)
    void appendLog(const QString &line);
    void replaceLastLog(const QString &line);
    void appendToLastLog(const QString &text);
    QString logText() const;
    void clearLog();
    kxr::Status saveLog(const QString &path) const;

    QString firmwareFileText() const;
    bool firmwareFileExists() const;
    // hwidkey; empty until block 0 was read
    QString hwidkey() const { return m_hwidkey; }
    // where the grip flashing panel goes
    QLayout *gripPanelSlot() const;
    // Ctrl+F11: the grip update panel shown and enabled, or hidden and disabled
    void toggleGripPanel();
    // a restart into the bootloader was asked for by this page and has not been answered
    bool restartPending() const { return m_restartPending; }
    // this page sent the controller to its bootloader and has not left it yet
    bool expectsBootloader() const { return m_restartPending || m_sentToBootloader || ActiveUpdate; }

public slots:
    // the controller went: its key must not name the next one's backups
    void forgetHardwareKey();
    void btnOpenBLClick();
    void btnStartFirmwareClick();
    void btnCloseBLClick();
    void btnResetCnfClick();
    void BtnResetFIDClick();
    void BtnReadFIDClick();
    void BtnWriteFIDClick();
    void btnSaveLogClick();
    void CntrFileFirmChange(const QString &text);
    // a controller was found waiting in its bootloader without this page having sent it there
    void reportInterruptedFlash();
    // the enabled and visible rules of the page
    void applyRules();

signals:
    // "Start auto firmware update": the main window's automatic update starts or cancels
    void autoFirmwareRequested();
    // a flash run ended (ActiveUpdate went false)
    void flashFinished(bool ok);
    // the log's text changed (a line, a replaced line, a clear)
    void logChanged();
    // the controller left for its bootloader or came back from it: DevJoy and DevBoot are
    // forgotten, discovery finds what comes
    void devicesForgotten();
    // CntrFileFirm was changed: the settings keep it
    void firmwareFileChanged(const QString &file);
    // the pages of a flash: the run panel's bar_fmwstate_sub shows them
    void pageBarReset();
    void pagesBegin(int total);
    void pageWritten(int page);

private:
    QGroupBox *buildControllerUpdate();
    QGroupBox *buildIdentity();
    kxr::FirmwareObserver observer();
    void showIdentity(const kxr::IdentityWords &words);
    std::array<std::uint16_t, kxr::kIdentityShownWords> shownIdentity() const;
    void paintIdentityButton(QPushButton *b, bool running);

    QPushButton *m_btnOpenBL = nullptr;
    QPushButton *m_btnStart = nullptr;
    QPushButton *m_btnClose = nullptr;
    QPushButton *m_btnReset = nullptr;
    QPushButton *m_btnAuto = nullptr;
    QPushButton *m_btnSaveLog = nullptr;
    QLineEdit *m_file = nullptr; // CntrFileFirm
    QPlainTextEdit *m_log = nullptr; // LogFirmware
    QGroupBox *m_identity = nullptr; // uid_panel
    std::array<QSpinBox *, kxr::kIdentityShownWords> m_idFields {};
    QSpinBox *m_idBlock = nullptr; // id_factory_adr
    QPushButton *m_btnResetFid = nullptr;
    QPushButton *m_btnReadFid = nullptr;
    QPushButton *m_btnWriteFid = nullptr;
    QLabel *m_hwid = nullptr;
    QVBoxLayout *m_gripSlot = nullptr;
    QString m_hwidkey;
    bool m_restartPending = false;
    bool m_sentToBootloader = false;
};
