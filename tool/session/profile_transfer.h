#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/app/settings.h"
#include "core/axes/calibration.h"
#include "core/files/backup_history.h"
#include "core/image/config_image.h"
#include "core/profile/profile_diff.h"
#include "tool/session/device_controller.h"

class ControllerConnection;
class ControllerFirmware;
class ProfileModel;

// What SAVE KXR DEVICE asks before it writes: the controller's USB identity that changes, and
// with "Confirm device writes" what changes on the controller.
struct WriteConfirmation {
    struct IdentityChange {
        enum class Field { Name, Vid, Pid } field;
        std::string before; // as the controller enumerates now
        std::string after; // as the profile gives it
    };
    std::vector<IdentityChange> identity;
    bool listChanges = false; // "Confirm device writes"
    bool deviceRead = false; // the profile on the controller is known: `differences` holds
    std::vector<kxr::ProfileDifference> differences;
};

// What the profile transfers ask of the user. The window answers with its message window; an
// unattended run and a test answer without one.
class TransferQuestions {
public:
    virtual ~TransferQuestions() = default;
    // an error or a warning (core's text); `prefixed` shows it as "Error " + text
    virtual void notice(const std::string &text, bool prefixed) = 0;
    // true to write
    virtual bool confirmWrite(const WriteConfirmation &write) = 0;
    // the editors hold no profile (nothing read, a failed read, a reset) and the user edited
    // nothing: true to write that empty profile over the controller's all the same
    virtual bool confirmEmptyWrite() = 0;
    // a failed write left a partly written profile: true to write the previous one back
    virtual bool offerWriteBack(const std::string &error) = 0;
    // the profile is on the controller, but its backup copy could not be written
    virtual void backupFailed(const std::string &error) = 0;
};

// The journeys that move a profile between the editors and the controller: LOAD and SAVE KXR
// DEVICE from gate to backup and reconnect, the profile page's option bytes and Set PCB, the
// wizard with its automatic save, and the rebuild of the profile a controller names in its
// option bytes. Each journey ends with exactly one finished() carrying its outcome.
class ProfileTransfer : public QObject {
    Q_OBJECT
public:
    enum class Kind { Read, Write, WriteBack, Options, Pcb, Wizard, Restore };
    enum class Result {
        Done,
        Refused, // the gate or the profile check said no; said to the user unless silent
        Declined, // the user answered no
        Cancelled, // the user stopped a read
        Failed,
    };
    struct Outcome {
        Kind kind = Kind::Read;
        Result result = Result::Refused;
        std::string message; // core's text of what went wrong; empty when nothing is to be said
        bool ok() const { return result == Result::Done; }
    };

    ProfileTransfer(DeviceController &controller, ControllerConnection &connection, ProfileModel &profile,
        ControllerFirmware &firmware, const kxr::Settings &settings, TransferQuestions &questions,
        QObject *parent = nullptr);

    // LOAD KXR DEVICE
    void read();
    // SAVE KXR DEVICE; `origin` names the backup (a SAVE of a restored backup is a restore).
    // The automatic runs never stop at the questions.
    void write(kxr::BackupOrigin origin = kxr::BackupOrigin::Save);
    // SET of the profile page: the staged option bytes written to the controller
    void writeOptions();
    // Set PCB: the PCB chosen in dev_pcb_new written, the controller restarted
    void writePcb();
    // CREATE PROFILE: the wizard's profile in the editors, written at once with auto-save
    void buildProfile(const std::string &pNotwist = {});
    // the option bytes read back from the controller and its profile rebuilt from them; with
    // auto-save written back, its backup named after `origin`
    void restoreFromController(kxr::BackupOrigin origin = kxr::BackupOrigin::Save);
    // A profile this controller held, written back as it was (no backup, no question): the
    // firmware update's way back when the restart cleared the profile and the flash failed.
    // Ends with Kind::WriteBack.
    void writeKept(const kxr::ConfigRecord &record);
    // BtnProfileMakeClick: the option bytes the page's selection gives, staged for the next write
    bool stageOptions();

    bool running() const { return m_running; }

    // the image last read from, or verified on, the connected controller
    bool lastGoodIsConnected() const;
    std::optional<kxr::ConfigRecord> lastGood() const { return lastGoodIsConnected() ? m_lastGood : std::nullopt; }
    // the offsets the connected controller applies, known from the image last read or written
    std::optional<kxr::AppliedOffsets> appliedOffsets() const;
    // KELDAR/PROFILES/<hwidkey> of the connected controller; empty before its key is known
    std::filesystem::path backupFolder() const;
    // the clock the backups are stamped with; tests set a fixed one
    void setStampClock(std::function<std::string()> stamp) { m_stamp = std::move(stamp); }

signals:
    void finished(const ProfileTransfer::Outcome &outcome);
    // a backup was written into `folder`
    void backupWritten(const QString &folder);

private:
    // the outcome of a journey that did not start
    void end(Kind kind, Result result, std::string message = {});
    WriteConfirmation confirmation() const;
    void writeBack(const std::string &error, Kind kind);
    // after a wizard or a restore: the option bytes and the profile go to the controller
    void saveBuilt(Kind kind);
    // the option bytes, then `then` with whether they were written
    void sendOptions(const std::function<void(bool written, const std::string &error)> &then);
    std::string deviceKey() const;

    DeviceController &m_controller;
    ControllerConnection &m_connection;
    ProfileModel &m_profile;
    ControllerFirmware &m_firmware;
    const kxr::Settings &m_settings;
    TransferQuestions &m_questions;
    bool m_running = false;
    // a write that is part of a longer journey reports to it instead of ending on its own
    std::function<void(const Outcome &)> m_writeThen;
    std::optional<kxr::ConfigRecord> m_lastGood;
    std::string m_lastGoodOwner;
    std::function<std::string()> m_stamp;
    // what a wizard run is part of: CREATE PROFILE, or a restore with the origin it writes under
    Kind m_buildKind = Kind::Wizard;
    kxr::BackupOrigin m_buildOrigin = kxr::BackupOrigin::Save;
};
