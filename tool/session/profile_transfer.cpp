/*
 * Carries profiles, option bytes and the PCB code between the editors and the controller, and
 * builds or restores a profile from preset selections. An operation checks its preconditions on
 * the window thread, hands copies of its data to a controller transaction, and takes up the result
 * in a second callback that may touch the model and ask the user. Operations report through end(),
 * which emits finished or, when a write belongs to a longer run, calls the continuation waiting in
 * m_writeThen. The last record known to be good, kept with the key of the controller it was read
 * from, feeds the difference list, the backup of what was held before, and the offer to write back
 * after a broken write.
 */
#include "tool/session/profile_transfer.h"

#include <QDateTime>
#include <utility>

#include "core/buttons/buttons_table.h"
#include "core/files/preset_selection.h"
#include "core/files/profile_file_commands.h"
#include "core/files/profile_wizard.h"
#include "core/profile/profile_conversion.h"
#include "device/session/discovery.h"
#include "platform/paths.h"
#include "platform/trace.h"
#include "tool/session/controller_connection.h"
#include "tool/session/controller_firmware.h"
#include "tool/session/profile_model.h"

using kxr::Trace;

namespace {

constexpr std::string_view kNoPcbForSet = "ERROR. Device PCB[f06].";

// Origins that run with nobody to answer. For them write() skips both confirmations, and a write
// that breaks off is reported without the offer to write the old profile back.
bool automatic(kxr::BackupOrigin origin)
{
    return origin == kxr::BackupOrigin::CommandLine || origin == kxr::BackupOrigin::FirmwareUpdate;
}

} // namespace

// m_stamp is called once for each backup request and gives local time down to the second. The
// fields run from year to second at fixed width, so stamps sort as text in time order, and two
// requests within one second get the same stamp.
ProfileTransfer::ProfileTransfer(DeviceController &controller, ControllerConnection &connection, ProfileModel &profile,
    ControllerFirmware &firmware, const kxr::Settings &settings, TransferQuestions &questions, QObject *parent)
    : QObject(parent)
    , m_controller(controller)
    , m_connection(connection)
    , m_profile(profile)
    , m_firmware(firmware)
    , m_settings(settings)
    , m_questions(questions)
    , m_stamp([] { return QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss").toStdString(); })
{
    setObjectName("ProfileTransfer");
}

// Closes an operation. m_running is cleared before anyone is told, so whoever receives the outcome
// can start the next transfer at once. Early refusals come through here too, even before m_running
// was set, because a waiting continuation must hear of them as well.
void ProfileTransfer::end(Kind kind, Result result, std::string message)
{
    m_running = false;
    const Outcome outcome { kind, result, std::move(message) };
    // Only the outcome of a write consumes the continuation. Other kinds go straight out as
    // finished, which also lets the continuation itself call end() with the kind of the whole run.
    if (kind == Kind::Write && m_writeThen) {
        // the write was one step of a longer journey, which ends instead
        auto then = std::exchange(m_writeThen, {});
        // The member was emptied by the exchange before this call, so a write started later does
        // not run the same continuation again.
        then(outcome);
        return;
    }
    emit finished(outcome);
}

// Identifies one physical controller by serial number, vendor and product id, and driver key
// together. A change in any of these parts gives another key, and the kept record then no longer
// counts as this controller's.
std::string ProfileTransfer::deviceKey() const
{
    const kxr::HidDeviceInfo &d = m_controller.joystickInfo();
    return d.serialNumber + "|" + kxr::hex4(d.vendorId) + kxr::hex4(d.productId) + "|" + d.driverKey;
}

// Guards each use of m_lastGood that assumes it describes the controller now plugged in. A record
// read from one controller must not be compared with, backed up for or written back to another.
bool ProfileTransfer::lastGoodIsConnected() const
{
    return m_lastGood && m_connection.joystickConnected() && m_lastGoodOwner == deviceKey();
}

// Empty when no good record of the connected controller is known, which a caller must keep apart
// from offsets that are zero.
std::optional<kxr::AppliedOffsets> ProfileTransfer::appliedOffsets() const
{
    if (!lastGoodIsConnected())
        return std::nullopt;
    return kxr::appliedOffsets(*m_lastGood);
}

// The folder is chosen by the hardware key, so each key's backups stay together. Without a key the
// path is empty, and write() then makes no backup.
std::filesystem::path ProfileTransfer::backupFolder() const
{
    const QString key = m_firmware.hardwareKey();
    if (key.isEmpty())
        return {};
    return kxr::paths::keldarFolder() / "PROFILES" / kxr::fileNamePart(key.toStdString());
}

// ---- LOAD KXR DEVICE

void ProfileTransfer::read()
{
    const auto verdict = m_connection.gate().forRead();
    // The gate refuses in two ways: a trace text goes to the log alone, while a message is also
    // shown to the user. Both end the operation as Refused.
    if (!verdict.trace.empty()) {
        Trace::write(verdict.trace);
        end(Kind::Read, Result::Refused);
        return;
    }
    if (!verdict.message.empty()) {
        m_questions.notice(verdict.message, false);
        end(Kind::Read, Result::Refused, verdict.message);
        return;
    }
    if (m_controller.busy()) {
        Trace::tool("btnRead_MKClick : the controller is busy");
        end(Kind::Read, Result::Refused);
        return;
    }
    // Marked before the transfer begins, and not taken back by this method if the read then fails
    // or is cancelled.
    m_connection.markConfigLoaded();

    struct Read {
        kxr::ReadOutcome outcome;
        kxr::ConfigRecord record;
    };
    m_running = true;
    // The worker fills its own copy of the record, which is why the lambda is mutable. The model's
    // record is replaced only after a successful read, so a failure halfway leaves it as it was.
    const bool started = m_controller.transaction<Read>(
        [record = m_profile.record(), observer = m_controller.progressObserver(false, true)](
            kxr::ControllerSession &session) mutable {
            auto outcome = session.read(record, observer);
            return Read { std::move(outcome), record };
        },
        [this](const Read &read) {
            const kxr::Status &st = read.outcome.status;
            if (!st) {
                if (read.outcome.resetProfile) {
                    // the editors start afresh: nothing in them is an edit of the user's
                    kxr::resetProfile(m_profile.document());
                    m_profile.markEmptied();
                }
                // A cancel is the user's own choice, so it ends without a notice. Other errors are
                // shown and reported as Failed.
                if (st.error() == kxr::kCancelledText) {
                    end(Kind::Read, Result::Cancelled);
                    return;
                }
                m_questions.notice(st.error(), false);
                end(Kind::Read, Result::Failed, st.error());
                return;
            }
            m_profile.record() = read.record;
            const kxr::ButtonsCheck check = kxr::CNF_TO_GUI(m_profile.record(), m_profile.document());
            // Replace comes before markLoaded: pages refresh on the signal it emits, and the
            // history is reset afterwards, so that filling the editors does not count as an
            // unsaved edit.
            m_profile.replace(ProfileModel::Origin::Device, check);
            m_profile.markLoaded();
            m_lastGood = m_profile.record();
            // Record and owner are set together. With an owner left from an earlier controller,
            // lastGoodIsConnected() would reject the record just read.
            m_lastGoodOwner = deviceKey();
            end(Kind::Read, Result::Done);
        });
    if (!started)
        end(Kind::Read, Result::Refused);
}

// ---- SAVE KXR DEVICE

WriteConfirmation ProfileTransfer::confirmation() const
{
    // The comparison uses the profile in its stored form rather than the raw editor contents, so
    // the user is shown what would be written.
    const kxr::ProfileDocument stored = kxr::storedProfile(m_profile.document());
    auto text = [&](const char *name) { return stored.text(kxr::textControl(name)); };
    using Field = WriteConfirmation::IdentityChange::Field;
    WriteConfirmation c;
    // against what the controller enumerates as now: after the write it comes back as the profile says
    const kxr::HidDeviceInfo &now = m_controller.joystickInfo();
    if (text("dev_name") != now.productName)
        c.identity.push_back({ Field::Name, now.productName, text("dev_name") });
    // Text that does not parse as an id counts as 0, so it is listed as a change against any
    // controller whose vendor id is not 0. The product id below follows the same rule.
    if (kxr::parseHex4(text("dev_vid")).value_or(0) != now.vendorId)
        c.identity.push_back({ Field::Vid, kxr::hex4(now.vendorId), text("dev_vid") });
    if (kxr::parseHex4(text("dev_pid")).value_or(0) != now.productId)
        c.identity.push_back({ Field::Pid, kxr::hex4(now.productId), text("dev_pid") });
    // The setting governs only the list of differences. Identity changes are collected regardless,
    // and write() asks about them even with the setting off.
    c.listChanges = m_settings.confirmDeviceWrites;
    if (c.listChanges && lastGoodIsConnected()) {
        // Tells an empty difference list that was really compared from one that is empty because
        // the controller's contents are not known.
        c.deviceRead = true;
        kxr::ProfileDocument onDevice;
        (void)kxr::CNF_TO_GUI(*m_lastGood, onDevice);
        c.differences = kxr::documentDifferences(onDevice, stored);
    }
    return c;
}

// Checks run from cheap to intrusive: gate, busy, validity of the editors, then the questions. The
// record is changed only after all of them passed, so a refused or declined write leaves it alone.
// On the worker the order is held backup, option bytes, image, new backup, apply.
void ProfileTransfer::write(kxr::BackupOrigin origin)
{
    // Only the label of the backup changes here. A plain save of restored contents is filed as a
    // restore, while the decisions about questions below still go by the origin passed in.
    const kxr::BackupOrigin named
        = origin == kxr::BackupOrigin::Save && m_profile.restoredBackup() ? kxr::BackupOrigin::Restore : origin;
    // taken now: the controller may be gone, and its key forgotten, by the time the write returns
    const std::filesystem::path backups = backupFolder();
    const auto verdict = m_connection.gate().forWrite();
    if (!verdict.trace.empty()) {
        Trace::write(verdict.trace);
        end(Kind::Write, Result::Refused);
        return;
    }
    if (!verdict.message.empty()) {
        m_questions.notice(verdict.message, false);
        end(Kind::Write, Result::Refused, verdict.message);
        return;
    }
    if (m_controller.busy()) {
        Trace::tool("btnWrite_MKClick : the controller is busy");
        end(Kind::Write, Result::Refused);
        return;
    }
    kxr::ProfileDocument &doc = m_profile.document();
    if (std::string problem; !kxr::GUI_CHECKOUT(doc, problem)) {
        m_questions.notice(problem, false);
        end(Kind::Write, Result::Refused, problem);
        return;
    }
    // Asked separately from the confirmation below, because editors that never received a profile
    // would overwrite the controller with defaults even when nothing else needs confirming.
    if (!automatic(origin) && !m_profile.holdsProfile() && !m_questions.confirmEmptyWrite()) {
        end(Kind::Write, Result::Declined);
        return;
    }
    if (!automatic(origin)) {
        const WriteConfirmation ask = confirmation();
        if ((!ask.identity.empty() || ask.listChanges) && !m_questions.confirmWrite(ask)) {
            end(Kind::Write, Result::Declined);
            return;
        }
    }
    // the questions have their own event loop: the controller may have gone or be busy now
    if (!m_connection.joystickConnected() || m_controller.busy()) {
        end(Kind::Write, Result::Refused, std::string(kxr::kDeviceLostText));
        return;
    }
    kxr::ConfigRecord &record = m_profile.record();
    // an imported profile brings its option bytes along (the page's SET before the image)
    std::optional<kxr::ProfileOptions> options;
    // The flag is set by an import or a restored backup and cleared by the wizard, so a freshly
    // built profile sends no option bytes from here.
    if (m_profile.withOptions()) {
        if (const auto made = kxr::makeProfileOptions(doc, true); made) {
            const auto block = made->optionsBlock();
            std::copy(block.begin(), block.end(), record.optionsBlock().begin());
        } else {
            m_questions.notice(made.error(), false); // the staged block stays
        }
        // Read back from the record's block rather than taken from the value just made, so the
        // same path serves when making it failed and an earlier staged block is still there.
        options = kxr::ProfileOptions::fromDeviceBytes(
            record.optionsBlock()
                .subspan<kxr::ProfileOptions::kFirstOptionsBlockByte, kxr::device::kProfileOptionsSize>());
    }
    // the document stays here: the worker gets the record made from it, and a copy to back up
    kxr::GUI_TO_CNF(doc, record);
    std::optional<std::pair<kxr::ProfileDocument, kxr::BackupRequest>> backup;
    if (m_settings.backupConfigChanges && !backups.empty()) {
        kxr::BackupRequest request;
        request.folder = backups;
        request.stamp = m_stamp();
        request.origin = named;
        // A negative setting must be raised to 0 before the cast: -1 turned into an unsigned size
        // would become the largest possible number, and no old backup would ever be over the
        // limit.
        request.keep = static_cast<std::size_t>(std::max(0, m_settings.keepBackups));
        backup.emplace(doc, std::move(request));
    }
    // what the controller held, read in this run: kept before this program first writes it
    std::optional<kxr::ProfileDocument> held;
    // Held is filled only when a backup request exists. The worker relies on this, since it takes
    // the request from backup without testing it again.
    if (backup && lastGoodIsConnected()) {
        held.emplace();
        (void)kxr::CNF_TO_GUI(*m_lastGood, *held);
    }

    struct Written {
        kxr::Status options;
        kxr::Status write;
        // Starts at -1 and is set by the session's write through a reference. The completion reads
        // it to judge whether the controller may have been left with a partial image.
        int piece = -1;
        kxr::Status apply;
        std::optional<kxr::Result<kxr::BackupWritten>> backup;
        kxr::Result<std::optional<std::filesystem::path>> held = std::optional<std::filesystem::path>();
    };
    m_running = true;
    // Everything the worker needs is captured by value, so edits made in the window during the
    // transfer change neither the image nor the backup.
    const bool started = m_controller.transaction<Written>(
        [record, options, withPcb = m_profile.withPcb(), backup = std::move(backup), held = std::move(held),
            observer = m_controller.progressObserver(true, false)](kxr::ControllerSession &session) {
            Written w;
            // files only: no extra device traffic
            if (held)
                w.held = kxr::writeHeldBackup(*held, backup->second);
            // A failure here does not stop the image from being written. It is kept in its own
            // field and reported at the end.
            if (options)
                w.options = session.writeOptions(*options, withPcb);
            w.write = session.write(record, observer, w.piece);
            if (!w.write)
                return w;
            // the copy is of what the controller now holds, whether or not it applies it
            if (backup)
                w.backup = kxr::writeBackup(backup->first, backup->second);
            w.apply = session.apply();
            return w;
        },
        [this, origin, folder = backups](const Written &w) {
            // The piece decides what follows. With piece 3 a write-back is considered whatever the
            // error; with piece 0 only if the error is not the loss of the device; with -1 the
            // write is simply reported as failed.
            if (!w.write) {
                // the poll comes back first: a write-back then is a transaction of its own
                if (w.piece > 0 || (w.piece == 0 && w.write.error() != kxr::kDeviceLostText)) {
                    writeBack(w.write.error(), automatic(origin) ? Kind::Write : Kind::WriteBack);
                    return;
                }
                m_questions.notice(w.write.error(), false);
                end(Kind::Write, Result::Failed, w.write.error());
                return;
            }
            // The held copy is a by-product, so its failure goes to the log and changes neither
            // the outcome nor the messages. A success without a path means no file was written and
            // is passed over silently.
            if (!w.held)
                Trace::tool("Write_MKClick : Backup : the profile held before was not kept: " + w.held.error());
            else if (*w.held)
                Trace::tool("Write_MKClick : Backup : kept the profile held before " + (*w.held)->filename().string());
            // Two levels are tested: an empty optional means no backup was asked for, while a
            // filled one holding an error means it was tried and failed.
            if (w.backup && !*w.backup) {
                // the profile is on the controller already: only the copy is missing
                Trace::tool("Write_MKClick : Backup : " + w.backup->error());
                m_questions.backupFailed(w.backup->error());
            } else if (w.backup) {
                for (const std::filesystem::path &old : (*w.backup)->pruned)
                    Trace::tool("Write_MKClick : Backup : removed " + old.filename().string());
                emit backupWritten(QString::fromStdString(folder.string()));
            }
            // Cleared as soon as the image is through, even if applying it fails below, since from
            // then on the restored contents are on the controller.
            m_profile.setRestoredBackup(false);
            // Returning here skips the saved point, the new last good record and the reconnect, so
            // the editors still count as changed and the user can save again.
            if (!w.apply) {
                m_questions.notice(w.apply.error(), false);
                end(Kind::Write, Result::Failed, w.apply.error());
                return;
            }
            if (!w.options)
                m_questions.notice(w.options.error(), false);
            // what the controller holds now, sealed as it seals it
            m_lastGood = m_profile.record();
            m_lastGood->seal();
            // A saved point, unlike the reset after a read, leaves the undo steps in place.
            m_profile.markSaved();
            const kxr::ProfileDocument &doc = m_profile.document();
            // The controller comes back under the ids just written, so the connection must look
            // for those instead of the ones it had before.
            m_connection.reconnectAs(doc.text(kxr::textControl("dev_vid")), doc.text(kxr::textControl("dev_pid")));
            end(Kind::Write, w.options ? Result::Done : Result::Failed, w.options ? std::string() : w.options.error());
        });
    if (!started)
        end(Kind::Write, Result::Refused);
}

// The kind passed in only says whether the offer may be made. Each path ends as Kind::Write with
// the original error, so a continuation waiting for the write is released.
void ProfileTransfer::writeBack(const std::string &error, Kind kind)
{
    // the controller now holds a partly written profile that fails its CRC: offer the last good
    // one of this very controller, unless nobody is there to answer
    if (kind != Kind::WriteBack || !lastGoodIsConnected()) {
        m_questions.notice(error, false);
        end(Kind::Write, Result::Failed, error);
        return;
    }
    if (!m_questions.offerWriteBack(error)) {
        end(Kind::Write, Result::Failed, error);
        return;
    }
    // the question's own event loop may have seen the controller go: then nothing is touched,
    // and the user learns why
    m_running = true;
    const bool started = m_controller.transaction<kxr::Status>(
        [previous = *m_lastGood, observer = m_controller.progressObserver(true, false)](
            kxr::ControllerSession &session) {
            int piece = -1;
            auto st = session.write(previous, observer, piece);
            if (st)
                st = session.apply();
            return st;
        },
        [this, error](const kxr::Status &st) {
            // A failed way back gets its own notice, because the outcome below carries only the
            // error of the first write.
            if (!st)
                m_questions.notice(st.error(), false);
            else
                m_connection.controllerRestarted();
            // the SAVE did not get through, whatever became of the way back
            end(Kind::Write, Result::Failed, error);
        });
    // The transaction can be refused because the controller has gone or because it is busy. Only
    // the first case gets a further notice.
    if (!started) {
        if (!m_controller.joystickConnected())
            m_questions.notice(std::string(kxr::kDeviceLostText), false);
        end(Kind::Write, Result::Failed, error);
    }
}

// Writes a record supplied by the caller and applies it, with no questions, option bytes or
// backup. The editors, the model's record and the saved point are not touched, and errors travel
// only in the outcome.
void ProfileTransfer::writeKept(const kxr::ConfigRecord &record)
{
    if (m_running || m_controller.busy() || !m_connection.joystickConnected()) {
        end(Kind::WriteBack, Result::Refused, std::string(kxr::kDeviceLostText));
        return;
    }
    m_running = true;
    const bool started = m_controller.transaction<kxr::Status>(
        [record, observer = m_controller.progressObserver(true, false)](kxr::ControllerSession &session) {
            int piece = -1;
            auto st = session.write(record, observer, piece);
            if (st)
                st = session.apply();
            return st;
        },
        [this](const kxr::Status &st) {
            if (st)
                m_connection.controllerRestarted();
            end(Kind::WriteBack, st ? Result::Done : Result::Failed, st ? std::string() : st.error());
        });
    if (!started)
        end(Kind::WriteBack, Result::Refused, std::string(kxr::kDeviceLostText));
}

// ---- the option bytes and the PCB

bool ProfileTransfer::stageOptions()
{
    // Stages only: the bytes land in the record's options block and nothing is sent. On an error
    // the block keeps its former contents and the caller gets false.
    const kxr::Result<kxr::ProfileOptions> options
        = kxr::makeProfileOptions(m_profile.document(), m_connection.joystickConnected());
    if (!options) {
        m_questions.notice(options.error(), false);
        return false;
    }
    const auto block = options->optionsBlock();
    std::copy(block.begin(), block.end(), m_profile.record().optionsBlock().begin());
    return true;
}

// Reports to its callback instead of end(), because the same transfer serves both a plain options
// write and the first half of saving a built profile, which end under different kinds.
void ProfileTransfer::sendOptions(const std::function<void(bool written, const std::string &error)> &then)
{
    // the staged block, as stageOptions() left it
    const auto block = m_profile.record().optionsBlock();
    const kxr::ProfileOptions options = kxr::ProfileOptions::fromDeviceBytes(
        block.subspan<kxr::ProfileOptions::kFirstOptionsBlockByte, kxr::device::kProfileOptionsSize>());
    const bool withPcb = m_profile.withPcb();
    m_running = true;
    const bool started = m_controller.transaction<kxr::Status>(
        [options, withPcb](kxr::ControllerSession &session) { return session.writeOptions(options, withPcb); },
        [this, then](const kxr::Status &written) {
            // Cleared by hand as end() is not involved, and before the callback, which may go
            // straight on to write().
            m_running = false;
            if (!written)
                m_questions.notice(written.error(), true);
            then(written.ok(), written ? std::string() : written.error());
        });
    if (!started) {
        m_running = false;
        Trace::tool("BtnProfileSetClick: no controller to write to");
        // False with an empty text means the transfer never began; a failed transfer brings its
        // error.
        then(false, {});
    }
}

// Sends whatever the options block holds, so stageOptions() has to run first for the current
// selection to go out.
void ProfileTransfer::writeOptions()
{
    sendOptions([this](bool written, const std::string &error) {
        end(Kind::Options, written ? Result::Done : Result::Failed, error);
    });
}

void ProfileTransfer::writePcb()
{
    kxr::ProfileDocument &doc = m_profile.document();
    const int pcb = doc.selected(kxr::selectControl("dev_pcb_new"));
    // The new choice is taken over in the editors, and the preset lists are rebuilt for it, before
    // any check. The selection therefore stays changed even if the controller is then not written.
    doc.select(kxr::selectControl("dev_pcb"), pcb);
    m_profile.resetPresets();
    if (!m_connection.joystickConnected() || m_connection.state().device_uptime == 0) {
        end(Kind::Pcb, Result::Refused);
        return;
    }
    // Zero or below is not a usable selection and must be stopped before the cast, which would
    // turn -1 into the code 255.
    if (pcb <= 0) {
        m_questions.notice(std::string(kNoPcbForSet), false);
        end(Kind::Pcb, Result::Refused, std::string(kNoPcbForSet));
        return;
    }
    const auto code = static_cast<std::uint8_t>(pcb);
    m_running = true;
    const bool started = m_controller.transaction<kxr::Status>(
        [code](kxr::ControllerSession &session) { return session.writePcb(code); },
        [this](const kxr::Status &written) {
            if (!written)
                m_questions.notice(written.error(), true);
            // the controller restarts either way; discovery finds it again
            m_connection.controllerRestarted();
            end(Kind::Pcb, written ? Result::Done : Result::Failed, written ? std::string() : written.error());
        });
    if (!started) {
        Trace::tool("BtnSetPCBClick: the controller is busy");
        end(Kind::Pcb, Result::Refused);
    }
}

// ---- the wizard and the restore

void ProfileTransfer::buildProfile(const std::string &pNotwist)
{
    kxr::WizardContext context;
    context.deviceConnected = m_connection.joystickConnected();
    // what the controller runs, which the wizard checks against what the tool needs
    context.firmware = m_connection.state().connect_frm_str.toStdString();
    context.developerInfo = m_settings.showPcb;
    context.pNotwist = pNotwist;
    context.resetProfile = kxr::resetProfileKeepingPcb;
    const kxr::WizardResult built = kxr::runProfileWizard(m_profile.document(), context);
    // On failure the model is not told of a new profile. The message may be empty, in which case
    // the run fails without a notice.
    if (!built.built) {
        if (!built.message.empty())
            m_questions.notice(built.message, false);
        end(m_buildKind, Result::Failed, built.message);
        return;
    }
    // the editors hold a profile now: the connection keeps it, no automatic reload on connect
    m_profile.replace(ProfileModel::Origin::Wizard, kxr::checkButtonsTable(m_profile.document()));
    // Needs both a controller and the setting. Otherwise the run is already Done with the profile
    // in the editors alone, to be saved by the user later.
    if (m_connection.joystickConnected() && m_settings.autoSaveCalibration) {
        saveBuilt(m_buildKind);
        return;
    }
    end(m_buildKind, Result::Done);
}

// Sends the option bytes first and the image second, as two transactions reported as one outcome.
// Replacing the profile as the wizard's cleared the option flags, so write() does not send those
// bytes again.
void ProfileTransfer::saveBuilt(Kind kind)
{
    stageOptions();
    // Copied now, because restoreFromController() sets both build fields back as soon as
    // buildProfile() returns, which can be before the option bytes have been sent.
    const kxr::BackupOrigin origin = m_buildOrigin;
    // the profile is written even when its option bytes were not
    sendOptions([this, kind, origin](bool optionsWritten, const std::string &optionsError) {
        // Installed right before write(), whose every exit reaches end(). A failed write takes
        // precedence in the outcome; an options error is reported only when the image itself went
        // through.
        m_writeThen = [this, kind, optionsWritten, optionsError](const Outcome &written) {
            if (!written.ok())
                end(kind, written.result, written.message);
            else if (!optionsWritten)
                end(kind, Result::Failed, optionsError);
            else
                end(kind, Result::Done);
        };
        write(origin);
    });
}

// Rebuilds a profile from the option bytes on the controller: they are read, turned into preset
// selections, and run through the same build as the wizard, which may then save the result.
void ProfileTransfer::restoreFromController(kxr::BackupOrigin origin)
{
    using Bytes = std::array<std::uint8_t, kxr::device::kProfileOptionsSize>;
    m_running = true;
    const bool started = m_controller.transaction<kxr::Result<Bytes>>(
        [](kxr::ControllerSession &session) { return session.readOptions(); },
        [this, origin](const kxr::Result<Bytes> &read) {
            if (!read) {
                // nothing to rebuild from: the editors stay as they are, the run says so
                Trace::tool("RestoreCurrentProfile: " + read.error());
                end(Kind::Restore, Result::Failed, read.error());
                return;
            }
            const kxr::ProfileOptions codes = kxr::ProfileOptions::fromDeviceBytes(*read);
            m_connection.setPresetCodes(codes.base, codes.grip, codes.panel);
            kxr::restorePresetSelection(m_profile.document(), *read,
                [](kxr::ProfileDocument &doc, kxr::identity::Side side) { kxr::chooseSide(doc, side); });
            // The build fields are lent to this one call, so that its outcome is reported as a
            // restore and its backup carries the given origin. Left in place, they would mislabel
            // the next wizard run.
            m_buildKind = Kind::Restore;
            m_buildOrigin = origin;
            buildProfile();
            m_buildKind = Kind::Wizard;
            m_buildOrigin = kxr::BackupOrigin::Save;
        });
    if (!started) {
        Trace::tool("RestoreCurrentProfile: the controller is busy");
        end(Kind::Restore, Result::Refused);
    }
}
