#pragma once

#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "device/firmware/identity_block.h"
#include "tool/session/controller_firmware.h"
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
// firmware identity panel (uid_panel) and the place of the grip flashing panel. The steps are
// the controller firmware's; the page starts them and shows their log.
class TFormFMW : public PageWindow {
    Q_OBJECT
public:
    TFormFMW(QWidget *parent, ControllerFirmware &firmware);

    void activate() override;
    void applyView(const kxr::ViewState &view) override;

protected:
    void contextSet() override;
    void deviceControllerSet() override;

public:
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
    QString hwidkey() const { return m_firmware.hardwareKey(); }
    // where the grip flashing panel goes
    QLayout *gripPanelSlot() const;
    // Ctrl+F11: the grip update panel shown and enabled, or hidden and disabled
    void toggleGripPanel();

public slots:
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
    // the log's text changed (a line, a replaced line, a clear)
    void logChanged();

private:
    QGroupBox *buildControllerUpdate();
    QGroupBox *buildIdentity();
    // a step of the firmware ended: a message the step has for the user
    void stepFinished(const ControllerFirmware::Outcome &outcome);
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
    ControllerFirmware &m_firmware;
};
