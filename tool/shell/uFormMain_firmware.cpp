// The main window's side of the firmware page: its host, the automatic firmware runs on the
// work timer, and the profile backup after a save that the firmware identity names.
#include <QCheckBox>
#include <QDateTime>
#include <QLayout>
#include <QProgressBar>
#include <QTimer>

#include "core/files/profile_xml.h"
#include "device/firmware/auto_update.h"
#include "platform/named_mutex.h"
#include "platform/paths.h"
#include "platform/trace.h"
#include "tool/dialogs/uFormMSG.h"
#include "tool/pages/firmware/grip_update_panel.h"
#include "tool/pages/firmware/uFormFMW.h"
#include "tool/pages/profile/uFormHELP.h"
#include "tool/session/device_worker.h"
#include "tool/shell/auto_firmware.h"
#include "tool/shell/options_panel.h"
#include "tool/shell/page_image.h"
#include "tool/shell/uFormMain.h"
#include "tool/widgets/ui_text.h"

namespace {

// a device name is the user's text: it must not lead the backup out of its folder
std::string fileNamePart(const std::string &name)
{
    std::string out;
    for (const char c : name)
        out += (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == ':') ? '_' : c;
    if (out.empty() || out == "." || out == "..")
        out = "_" + out;
    return out;
}

} // namespace

void TFormMain::wireFirmwarePage()
{
    FirmwarePageHost host;
    host.joystickConnected = [this] { return m_devJoy; };
    host.bootloader = [this] { return m_bootDevice; };
    host.worker = [this] { return m_worker.get(); };
    host.clock = [this]() -> kxr::Clock & { return *m_clock; };
    host.pacing = [this] { return kxr::Pacing::fromSettings(m_settings); };
    host.clearProfile = [this] { return m_settings.resetConfigOnFirmwareUpdate; };
    host.deviceName = [this] { return connect_nam_str; };
    host.forgetDevices = [this] {
        dropConnections();
        setDeviceButtonsEnabled(false);
    };
    host.beginFlash = [this] { beginTransaction(); };
    host.endFlash = [this] {
        endTransaction();
        restoreAfterTransfer(nullptr);
    };
    host.firmwareFile = [this] { return QString::fromStdString(m_settings.firmwareFile); };
    host.setFirmwareFile = [this](const QString &file) { m_settings.firmwareFile = file.toStdString(); };
    host.factoryNumber = [this] { return m_settings.factory; };
    host.workstationNumber = [this] { return m_settings.workstation; };
    host.debugView = [this] { return m_settings.debug; };
    host.factoryMode = [this] { return factory_mode != 0; };
    host.pageBar = [this] { return m_fmwState->pageBar(); };
    FormFMW->setHost(std::move(host));

    // the grip panel writes into the page's log and keeps its port and file in the settings
    auto *grip = new GripUpdatePanel(
        m_link, [this](const QString &line) { FormFMW->appendLog(line); }, FormFMW);
    grip->setLogClear([this] { FormFMW->clearLog(); });
    grip->setPort(m_settings.gripFirmwarePort);
    grip->setFileName(QString::fromStdString(m_settings.gripFirmwareFile));
    connect(grip, &GripUpdatePanel::portChanged, this, [this](int port) { m_settings.gripFirmwarePort = port; });
    connect(grip, &GripUpdatePanel::fileNameChanged, this,
        [this](const QString &file) { m_settings.gripFirmwareFile = file.toStdString(); });
    FormFMW->gripPanelSlot()->addWidget(grip);

    AutoFirmwareHooks hooks;
    hooks.view = [this] {
        kxr::AutoUpdateView v;
        v.joystick = m_devJoy;
        v.bootloader = m_devBoot && m_bootDevice;
        v.checkJoy = check_joy;
        v.uptime = device_uptime;
        v.firmwareFileExists = FormFMW->firmwareFileExists();
        v.flashActive = FormFMW->ActiveUpdate;
        v.busy = m_transactionRunning || m_wizardBusy || FormFMW->restartPending() || !m_worker->idle();
        v.configLoaded = config_loaded;
        v.base = hwd_report_profile_base;
        v.grip = hwd_report_profile_grip;
        return v;
    };
    hooks.enterBootloader = [this] { FormFMW->btnOpenBLClick(); };
    hooks.flash = [this] { FormFMW->btnStartFirmwareClick(); };
    hooks.leaveBootloader = [this] { FormFMW->btnCloseBLClick(); };
    hooks.resetProfile = [this] { FormHELP->BtnResetProfileClick(); };
    hooks.showProfilePage = [this] { switchPage("img_hlp"); };
    hooks.restoreCurrentProfile = [this] {
        if (restoreCurrentProfile)
            restoreCurrentProfile();
    };
    hooks.setPcb = [this] { FormHELP->BtnSetPCBClick(); };
    hooks.writeProfile = [this] {
        m_writeTag = 0;
        btnWrite_MKClick();
    };
    hooks.showEditorTabs = [this](bool show) {
        for (auto *img : m_images)
            img->setEnabled(show);
    };
    hooks.firmwareLog = [this](const QString &line) { FormFMW->appendLog(line); };
    hooks.firmwareLogText = [this] { return FormFMW->logText(); };
    hooks.setTimerInterval = [this](int ms) { m_tmrAutoFRM->setInterval(ms); };
    hooks.timerInterval = [this] { return m_settings.timerInterval > 0 ? m_settings.timerInterval : 100; };
    hooks.timerIntervalFirm = [this] { return m_settings.timerIntervalFirm > 0 ? m_settings.timerIntervalFirm : 1000; };
    hooks.autoReadOption = [this] { return m_settings.autoReadConfig; };
    hooks.setAutoReadOption = [this](bool on) {
        m_settings.autoReadConfig = on;
        m_options->refresh();
    };
    hooks.clearPendingProfileFile = [this] { connect_prf.clear(); };
    hooks.developer = [this] { return m_settings.showPcb; };
    hooks.mutexExists = [](const std::string &name) { return kxr::NamedMutex::exists(name); };
    hooks.pcbChosen = [this] { return m_document->selected(kxr::selectControl("dev_pcb_new")) > 0; };
    hooks.confirm = [this](const QString &text) { return TFormMSG::question(this, text); };
    hooks.notice = [this](const QString &text) { TFormMSG::notice(this, text); };
    hooks.showWorkspace = [this](bool show) {
        m_fmwState->setVisible(!show);
        if (!show)
            m_fmwState->raise();
        m_workspace->setVisible(show);
    };
    m_autoFirmware = new AutoFirmware(work_state, m_fmwState, std::move(hooks), this);
    connect(this, &TFormMain::autoTick, m_autoFirmware, &AutoFirmware::TmrAutoFRMTimer);
    // the update restores the profile the controller named in its option bytes
    restoreCurrentProfile = [this] { FormHELP->RestoreCurrentProfile(); };
    connect(FormHELP, &TFormHELP::batchStartRequested, m_autoFirmware, &AutoFirmware::BtnAutoFrmONClick);
    connect(FormHELP, &TFormHELP::batchStopRequested, m_autoFirmware, &AutoFirmware::BtnAutoFrmOFFClick);
    connect(m_autoFirmware, &AutoFirmware::batchRunning, FormHELP, &TFormHELP::setBatchRunning);
    // the command line's BATCH starts the same batch update as the page
    startBatchUpdate = [this] { m_autoFirmware->BtnAutoFrmONClick(); };
    connect(FormFMW, &TFormFMW::autoFirmwareRequested, m_autoFirmware, &AutoFirmware::btnAutoFirmwareClick);
    connect(FormFMW, &TFormFMW::logChanged, m_autoFirmware, &AutoFirmware::mirrorFirmwareLog);

    // a controller met in its bootloader that nobody sent there: a flash was interrupted
    connect(this, &TFormMain::enumerationDue, this, [this] {
        if (!m_devBoot) {
            m_bootReported = false;
            return;
        }
        if (m_bootReported || FormFMW->expectsBootloader() || kxr::work::isFirmware(work_state))
            return;
        m_bootReported = true;
        FormFMW->reportInterruptedFlash();
        switchPage("img_fmw");
    });
}

void TFormMain::backupAfterSave()
{
    const QString key = FormFMW->hwidkey();
    if (!m_settings.backupConfigChanges || key.isEmpty())
        return;
    const auto folder = kxr::paths::keldarFolder() / "PROFILES" / fileNamePart(key.toStdString());
    const std::string stamp = QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss").toStdString();
    const std::string device = m_document->text(kxr::textControl("dev_name"));
    const auto file = folder / (stamp + "-" + fileNamePart(device) + ".XML");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    kxr::Status st = ec ? kxr::Status::failure(ec.message()) : kxr::saveProfileXml(*m_document, file);
    if (!st) {
        // the profile is on the controller already: only the copy is missing
        kxr::Trace::tool("Write_MKClick : Backup : " + st.error());
        TFormMSG::notice(this,
            tr("The profile was saved to the device, but its backup copy could not be written:\r\n%1")
                .arg(uiText(st.error())));
    }
}
