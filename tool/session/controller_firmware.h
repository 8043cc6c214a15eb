#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/app/settings.h"
#include "device/firmware/controller_flash.h"
#include "device/firmware/identity_block.h"
#include "tool/session/device_controller.h"
#include "tool/session/link_state.h"

// The controller's firmware: the restart into its bootloader, the flash of a firmware file, the
// way back, the factory reset, and the firmware identity block. The firmware page and the
// automatic update both go through it; every step ends with one outcome.
class ControllerFirmware : public QObject {
    Q_OBJECT
public:
    enum class Step { EnterBootloader, Flash, LeaveBootloader, FactoryReset };
    enum class Result {
        Done,
        Refused, // not started: no controller (in the right mode), or a step already running
        Failed,
    };
    struct Outcome {
        Step step = Step::EnterBootloader;
        Result result = Result::Refused;
        std::string message; // core's text of a failure; empty when nothing is to be said
        bool ok() const { return result == Result::Done; }
    };

    ControllerFirmware(
        DeviceController &controller, const kxr::Settings &settings, const LinkState &link, QObject *parent = nullptr);

    // ActiveUpdate: a flash runs, from its start until it ended, whatever the outcome
    bool flashing() const { return m_flashing; }
    // a restart into the bootloader was asked for and has not been answered
    bool restartPending() const { return m_restartPending; }
    // the controller was sent to its bootloader by this tool and has not left it yet
    bool expectsBootloader() const { return m_restartPending || m_sentToBootloader || m_flashing; }
    // the last factory reset report went out
    bool factoryResetSent() const { return m_factoryResetSent; }
    // hwidkey: the connected controller's key from its identity block 0; empty until it was read
    QString hardwareKey() const { return m_hardwareKey; }

    // the steps; each ends with finished()
    void enterBootloader();
    void flash(const std::filesystem::path &file);
    void leaveBootloader();
    void factoryReset();

    // Every connect: block 0 read, stamped when empty or damaged; its key names the backups.
    // These three are false, and nothing is sent, while the controller is busy or gone.
    bool stampIdentity();
    bool readIdentity(std::uint8_t block);
    bool writeIdentity(std::uint8_t block, const std::array<std::uint16_t, kxr::kIdentityShownWords> &shown);
    // the controller went: its key must not name the next one's backups
    void forgetHardwareKey();

    // a line of the firmware log from outside the steps (the automatic update's own lines)
    void log(const std::string &line) { emit logLine(line); }

signals:
    // the firmware log, with core's texts
    void logLine(const std::string &line);
    void lastLogLineReplaced(const std::string &line);
    // the pages of a flash
    void flashStarted();
    void pagesBegin(int total);
    void pageWritten(int page);
    void finished(const ControllerFirmware::Outcome &outcome);
    // flashing() or restartPending() changed
    void stateChanged();
    // the controller left for its bootloader or came back from it: discovery finds what comes
    void devicesForgotten();
    void identityStamped(const kxr::IdentityStamp &stamp);
    void identityRead(const kxr::IdentityRead &read);
    void identityWritten(const kxr::IdentityWrite &write);
    void hardwareKeyChanged(const QString &key);

private:
    kxr::FirmwareObserver observer();
    void end(Step step, const kxr::Status &status);
    void refuse(Step step, std::string message = {});

    DeviceController &m_controller;
    const kxr::Settings &m_settings;
    const LinkState &m_link;
    bool m_flashing = false;
    bool m_restartPending = false;
    bool m_sentToBootloader = false;
    bool m_factoryResetSent = false;
    QString m_hardwareKey;
};
