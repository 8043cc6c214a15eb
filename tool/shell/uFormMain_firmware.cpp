// The main window's side of the firmware page: its host, the automatic firmware runs on the
// work timer, and the profile backup after a save that the firmware identity names.
#include <QCheckBox>
#include <QDateTime>
#include <QLayout>
#include <QProgressBar>
#include <QTimer>

#include "core/files/backup_history.h"
#include "device/firmware/auto_update.h"
#include "platform/named_mutex.h"
#include "platform/paths.h"
#include "platform/trace.h"
#include "tool/dialogs/uFormMSG.h"
#include "tool/pages/firmware/grip_update_panel.h"
#include "tool/pages/firmware/uFormFMW.h"
#include "tool/pages/profile/uFormHELP.h"
#include "tool/session/device_controller.h"
#include "tool/shell/auto_firmware.h"
#include "tool/shell/options_panel.h"
#include "tool/shell/page_image.h"
#include "tool/shell/uFormMain.h"
#include "tool/widgets/ui_text.h"

// Connects the firmware page, the grip panel and the automatic firmware runs to the main window,
// and gives those runs their host. AutoFirmware is driven by autoTick; it looks at the device
// through autoUpdateView and acts through the small methods below, which mostly press the pages'
// own buttons. The outcome of a flash, a PCB write, a restore or a device write comes back to it
// as actionFinished. backupAfterSave is the last step of a device write and files the copy under
// the hardware key.
void TFormMain::wireFirmwarePage()
{
    // A dropped connection also forgets the key that backupFolder is built from, so a caller that
    // needs the folder afterwards has to fetch it beforehand.
    connect(m_controller.get(), &DeviceController::dropped, FormFMW, &TFormFMW::forgetHardwareKey);
    connect(FormFMW, &TFormFMW::devicesForgotten, this, [this] {
        dropConnections();
        setDeviceButtonsEnabled(false);
    });
    connect(FormFMW, &TFormFMW::firmwareFileChanged, this,
        [this](const QString &file) { m_settings.firmwareFile = file.toStdString(); });
    connect(FormFMW, &TFormFMW::pageBarReset, this,
        [this] { m_fmwState->pageBar()->setValue(m_fmwState->pageBar()->minimum()); });
    // The upper end is held at 1 or more, so a total of 0 gives the range 1 to 1 and not a
    // reversed one.
    connect(FormFMW, &TFormFMW::pagesBegin, this,
        [this](int total) { m_fmwState->pageBar()->setRange(1, std::max(1, total)); });
    connect(FormFMW, &TFormFMW::pageWritten, this, [this](int page) { m_fmwState->pageBar()->setValue(page); });

    // the grip panel writes into the page's log and keeps its port and file in the settings
    auto *grip = new GripUpdatePanel(
        m_controller.get(), [this](const QString &line) { FormFMW->appendLog(line); }, FormFMW);
    grip->setLogClear([this] { FormFMW->clearLog(); });
    // The stored port and file go in before the change signals are connected, so filling the panel
    // does not write the settings back.
    grip->setPort(m_settings.gripFirmwarePort);
    grip->setFileName(QString::fromStdString(m_settings.gripFirmwareFile));
    connect(grip, &GripUpdatePanel::portChanged, this, [this](int port) { m_settings.gripFirmwarePort = port; });
    connect(grip, &GripUpdatePanel::fileNameChanged, this,
        [this](const QString &file) { m_settings.gripFirmwareFile = file.toStdString(); });
    FormFMW->gripPanelSlot()->addWidget(grip);

    m_autoFirmware = new AutoFirmware(
        *this, m_fmwState, [](const std::string &name) { return kxr::NamedMutex::exists(name); }, this);
    connect(this, &TFormMain::autoTick, m_autoFirmware, &AutoFirmware::TmrAutoFRMTimer);
    connect(FormHELP, &TFormHELP::batchStartRequested, m_autoFirmware, &AutoFirmware::BtnAutoFrmONClick);
    connect(FormHELP, &TFormHELP::batchStopRequested, m_autoFirmware, &AutoFirmware::BtnAutoFrmOFFClick);
    connect(m_autoFirmware, &AutoFirmware::batchRunning, FormHELP, &TFormHELP::setBatchRunning);
    connect(FormFMW, &TFormFMW::autoFirmwareRequested, m_autoFirmware, &AutoFirmware::btnAutoFirmwareClick);
    connect(FormFMW, &TFormFMW::logChanged, m_autoFirmware, &AutoFirmware::mirrorFirmwareLog);
    // what became of each action a run starts: its last line follows from that
    connect(FormFMW, &TFormFMW::flashFinished, m_autoFirmware, &AutoFirmware::actionFinished);
    connect(FormHELP, &TFormHELP::pcbWriteFailed, m_autoFirmware, [this] { m_autoFirmware->actionFinished(false); });
    connect(FormHELP, &TFormHELP::restoreFailed, m_autoFirmware, [this] { m_autoFirmware->actionFinished(false); });
    connect(this, &TFormMain::deviceWriteFinished, m_autoFirmware, &AutoFirmware::actionFinished);

    // a controller met in its bootloader that nobody sent there: a flash was interrupted
    connect(this, &TFormMain::enumerationDue, this, [this] {
        // discoveryFinished emits this signal at the end of each round. A round without a
        // bootloader rearms the report; while the same bootloader stays, m_bootReported keeps the
        // log line and the page switch from repeating.
        if (!m_devBoot) {
            m_bootReported = false;
            return;
        }
        if (m_bootReported || FormFMW->expectsBootloader() || m_autoFirmware->running())
            return;
        m_bootReported = true;
        FormFMW->reportInterruptedFlash();
        switchPage("img_fmw");
    });
}

// Takes one snapshot of what an automatic run needs to choose its next action. Its busy flag joins
// the controller's transaction, the wizard, a pending restart and work the controller has not
// finished, so a run waits for any of them.
kxr::AutoUpdateView TFormMain::autoUpdateView() const
{
    kxr::AutoUpdateView v;
    v.joystick = m_devJoy;
    v.bootloader = m_devBoot && m_controller->bootloaderConnected();
    v.checkJoy = check_joy;
    v.uptime = device_uptime;
    v.firmwareFileExists = FormFMW->firmwareFileExists();
    v.flashActive = FormFMW->ActiveUpdate;
    v.busy = m_controller->busy() || m_wizardBusy || FormFMW->restartPending() || !m_controller->idle();
    v.configLoaded = config_loaded;
    v.base = hwd_report_profile_base;
    v.grip = hwd_report_profile_grip;
    return v;
}

void TFormMain::enterBootloader()
{
    FormFMW->btnOpenBLClick();
}

void TFormMain::flashFirmware()
{
    FormFMW->btnStartFirmwareClick();
}

void TFormMain::leaveBootloader()
{
    FormFMW->btnCloseBLClick();
}

void TFormMain::resetProfileForUpdate()
{
    FormHELP->BtnResetProfileClick();
    switchPage("img_hlp");
}

void TFormMain::restoreCurrentProfile()
{
    // the update restores the profile the controller named in its option bytes
    FormHELP->RestoreCurrentProfile();
}

void TFormMain::setPcb()
{
    FormHELP->BtnSetPCBClick();
}

// The origin is set just before the call because btnWrite_MKClick takes it at its start and puts
// Save back. A write that is refused therefore cannot pass FirmwareUpdate on to the user's next
// save.
void TFormMain::writeProfile()
{
    m_writeTag = 0;
    m_writeOrigin = kxr::BackupOrigin::FirmwareUpdate;
    btnWrite_MKClick();
}

void TFormMain::showEditorTabs(bool show)
{
    for (auto *img : m_images)
        img->setEnabled(show);
}

void TFormMain::firmwareLog(const QString &line)
{
    FormFMW->appendLog(line);
}

QString TFormMain::firmwareLogText() const
{
    return FormFMW->logText();
}

// Switches the work timer between its firmware and its normal pace. A setting of 0 or less falls
// back to 1000 ms or 100 ms, as a zero interval would make the timer fire without pause.
void TFormMain::setWorkInterval(bool firmware)
{
    if (firmware)
        m_tmrAutoFRM->setInterval(m_settings.timerIntervalFirm > 0 ? m_settings.timerIntervalFirm : 1000);
    else
        m_tmrAutoFRM->setInterval(m_settings.timerInterval > 0 ? m_settings.timerInterval : 100);
}

bool TFormMain::autoReadOption() const
{
    return m_settings.autoReadConfig;
}

// The options panel shows this setting too, so it is refreshed to match a change that did not come
// from it.
void TFormMain::setAutoReadOption(bool on)
{
    m_settings.autoReadConfig = on;
    m_options->refresh();
}

void TFormMain::clearPendingProfileFile()
{
    connect_prf.clear();
}

bool TFormMain::developerView() const
{
    return m_settings.showPcb;
}

// Entry 0 of the list stands for no choice.
bool TFormMain::pcbChosen() const
{
    return m_document->selected(kxr::selectControl("dev_pcb_new")) > 0;
}

bool TFormMain::confirm(const QString &text)
{
    return TFormMSG::question(this, text);
}

void TFormMain::notice(const QString &text)
{
    TFormMSG::notice(this, text);
}

// The firmware state view and the workspace take turns: one is shown when the other is hidden.
void TFormMain::showWorkspace(bool show)
{
    m_fmwState->setVisible(!show);
    if (!show)
        m_fmwState->raise();
    m_workspace->setVisible(show);
}

// Gives one folder per controller, named after its hardware key with the key made fit for a file
// name. Without a key the path is empty, which backupAfterSave takes as no backup.
std::filesystem::path TFormMain::backupFolder() const
{
    const QString key = FormFMW->hwidkey();
    if (key.isEmpty())
        return {};
    return kxr::paths::keldarFolder() / "PROFILES" / kxr::fileNamePart(key.toStdString());
}

// Writes the copy of a profile that has just been saved to the controller. The folder is passed in
// because the key behind it may be gone by now.
void TFormMain::backupAfterSave(kxr::BackupOrigin origin, const std::filesystem::path &folder)
{
    if (!m_settings.backupConfigChanges || folder.empty())
        return;
    kxr::BackupRequest request;
    request.folder = folder;
    // The fields have fixed widths and run from year to second, so stamps sorted as text are also
    // in time order.
    request.stamp = QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss").toStdString();
    request.origin = origin;
    // A negative setting is raised to 0 before the cast; -1 turned into an unsigned size would ask
    // to keep a huge number of copies.
    request.keep = static_cast<std::size_t>(std::max(0, m_settings.keepBackups));
    const kxr::Result<kxr::BackupWritten> written = kxr::writeBackup(*m_document, request);
    if (!written) {
        // the profile is on the controller already: only the copy is missing
        kxr::Trace::tool("Write_MKClick : Backup : " + written.error());
        TFormMSG::notice(this,
            tr("The profile was saved to the device, but its backup copy could not be written:\r\n%1")
                .arg(uiText(written.error())));
        return;
    }
    for (const std::filesystem::path &old : written->pruned)
        kxr::Trace::tool("Write_MKClick : Backup : removed " + old.filename().string());
    FormHELP->setBackupFolder(QString::fromStdString(folder.string()));
}
