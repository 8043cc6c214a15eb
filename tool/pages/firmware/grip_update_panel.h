#pragma once

#include <QGroupBox>
#include <cstdint>
#include <functional>
#include <vector>

#include "device/grip/grip_flash.h"
#include "device/session/controller_session.h"

class DeviceController;
class QLineEdit;
class QSpinBox;

// The grip bootloader's panel: its eight commands one by one for diagnosis, the jump in and
// out, and the whole flashing of a .hexb file. It is hidden until toggleShown(). The protocol
// and the procedure live in device/grip/grip_flash; everything runs on the device worker and
// writes to the firmware log through `log`.
class GripUpdatePanel : public QGroupBox {
    Q_OBJECT
public:
    GripUpdatePanel(DeviceController *link, std::function<void(const QString &)> log, QWidget *parent);

    // the firmware log is cleared when a flash starts
    void setLogClear(std::function<void()> clear) { m_clearLog = std::move(clear); }

    // the hot key: shows and enables, or hides and disables
    void toggleShown();

    int port() const;
    void setPort(int port);
    QString fileName() const;
    void setFileName(const QString &name);
    // the image the last flash read; erased (0xFF) before that. SetPag1/SetPag2 send from it.
    const std::vector<std::uint8_t> &image() const { return m_image; }

public slots:
    void BtnSendCmdVerClick();
    void BtnSendCmdCRCClick();
    void BtnSendCmdERSClick();
    void BtnSendCmdSetADRClick();
    void BtnSendCmdSetPag1Click();
    void BtnSendCmdSetPag2Click();
    void BtnSendCmdWritePagClick();
    void BtnSendCmdRstClick();
    void BtnGripBootClick();
    void BtnGripExitClick();
    void BtnGripFlashClick();
    void BtnJoystiskFirmwareStopClick();
    void BtnJoystiskFirmwareStartClick();

signals:
    // for the settings file: the main window keeps both
    void portChanged(int port);
    void fileNameChanged(const QString &name);
    // a flash step's percentage
    void flashProgress(int percent);

private:
    // the port when grip commands may go out: not 0 and a controller connected
    std::optional<std::uint8_t> activePort() const;
    void sendCommand(kxr::grip::BootCommand command);
    // one exchange with the controller; a failure goes to the log
    void sendPlain(std::function<kxr::Status(kxr::ControllerSession &)> exchange);
    void showAnswer(const kxr::GripBootAnswer &answer);
    void clearAnswer();
    void writeLog(const QString &line);

    DeviceController *m_link = nullptr;
    std::function<void(const QString &)> m_log;
    std::function<void()> m_clearLog;
    std::vector<std::uint8_t> m_image;

    QSpinBox *sr_port = nullptr;
    QLineEdit *GripFileFirm = nullptr;
    QSpinBox *sr_byte_bb = nullptr;
    QSpinBox *sr_byte_bv = nullptr;
    QSpinBox *sr_byte_crc = nullptr;
    QLineEdit *sr_byte_crc_hex = nullptr;
    QSpinBox *sr_byte_adr = nullptr;
    QSpinBox *sr_byte_len = nullptr;
};
