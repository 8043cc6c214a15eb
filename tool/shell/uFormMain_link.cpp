// The main window's side of the device link: discovery, connecting, the status poll, and the
// two device buttons. The decisions themselves live in device/; this file shows them.
#include "tool/shell/uFormMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

#include "core/axes/axes_conversion.h"
#include "core/buttons/buttons_table.h"
#include "core/files/intel_hex.h"
#include "core/files/profile_file_commands.h"
#include "core/files/profile_files.h"
#include "core/profile/profile_conversion.h"
#include "device/protocol/config_transfer.h"
#include "platform/trace.h"
#include "tool/dialogs/uFormMSG.h"
#include "tool/dialogs/uFormSTS.h"
#include "tool/pages/axes/uFormAXS.h"
#include "tool/pages/buttons/uFormBTN.h"
#include "tool/pages/calibration/uFormCLBR.h"
#include "tool/pages/curves/uFormCURV.h"
#include "tool/pages/firmware/uFormFMW.h"
#include "tool/pages/leds/uFormOUT.h"
#include "tool/pages/lite/uFormLITE.h"
#include "tool/pages/profile/uFormHELP.h"
#include "tool/shell/auto_firmware.h"
#include "tool/shell/options_panel.h"
#include "tool/widgets/page_window.h"
#include "tool/widgets/theme.h"
#include "tool/widgets/ui_text.h"

#include <utility>

using kxr::Trace;

namespace {

// Follows the controller from hot-plug event to live display and carries the profile to and from
// it. Events or discoverNow ask the debounce for a round; the timer starts the enumeration,
// EnumerateDevListGUI rebuilds the list and picks a row, and the connect runs on the worker. Each
// round ends in discoveryFinished, which releases the callers waiting for it. Reads, writes and
// tests are transactions: the worker part gets copies, the second lambda updates the window, and
// polling rests meanwhile through check_joy. m_lastGood keeps the last profile known to be on a
// controller.
const QColor kSeen(12, 141, 206);
// In the button strip kSeen colours a button that was pressed at some time but is not now, and
// kIdle one that has not been pressed yet.
const QColor kIdle(37, 37, 37);

QString qs(const std::string &s)
{
    return QString::fromStdString(s);
}

void paint(QWidget *w, const QColor &background, const QColor &text = QColor(225, 225, 225))
{
    kxr::theme::setColours(w, background, text);
}

// Status polls come through here again and again, so a label is touched only when its text really
// differs.
void setTextIfChanged(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}

// Tells controllers apart by serial number, USB ids and driver key together. A controller that
// returns with another VID or PID therefore counts as a different one.
std::string deviceKey(const kxr::HidDeviceInfo &d)
{
    return d.serialNumber + "|" + kxr::hex4(d.vendorId) + kxr::hex4(d.productId) + "|" + d.driverKey;
}

} // namespace

// Fills the three hooks that reading and writing go through. The record must be converted first,
// because its check result is what the buttons page is loaded with.
void TFormMain::useStandardConversions()
{
    m_conversions.recordToDocument = [this](const kxr::ConfigRecord &record, kxr::ProfileDocument &doc) {
        const auto check = kxr::CNF_TO_GUI(record, doc);
        FormOUT->BtnLedNamesClick();
        FormBTN->profileLoaded(check);
        FormHELP->CHECK_GUI_HELP();
        profileShown();
    };
    m_conversions.documentToRecord
        = [](kxr::ProfileDocument &doc, kxr::ConfigRecord &record) { kxr::GUI_TO_CNF(doc, record); };
    // An empty string means that the document may be written; otherwise the text is the reason
    // shown to the user.
    m_conversions.check = [](kxr::ProfileDocument &doc) {
        std::string message;
        return kxr::GUI_CHECKOUT(doc, message) ? std::string() : message;
    };
}

void TFormMain::wireProfilePage()
{
    FormHELP->setRecord(m_record);
    FormHELP->setLeaveEditsCheck([this] { return mayLeaveEdits(); });
    connect(FormHELP, &TFormHELP::configFileChosen, this,
        [this](const QString &file) { m_settings.configFile = file.toStdString(); });
    connect(FormHELP, &TFormHELP::profileFromFile, this, [this] { config_loaded = true; });
    connect(FormHELP, &TFormHELP::profileSavedToFile, this, &TFormMain::profileSaved);
    // A profile from a file refreshes the pages as a read does and marks its option bytes to go
    // along with the next write. profileLoaded comes last, so the changes made by the refresh
    // belong to the new starting point and not to the user's edits.
    connect(FormHELP, &TFormHELP::profileImported, this, [this](const kxr::ButtonsCheck &check) {
        FormOUT->BtnLedNamesClick();
        FormBTN->profileLoaded(check);
        profileShown();
        connect_default_set = false;
        BtnGUIClick();
        bin_profile_with_options = true;
        bin_profile_with_options_pcb = false;
        profileLoaded(); // a fresh history; the file is the saved point
    });
    connect(FormHELP, &TFormHELP::writeToDeviceRequested, this, &TFormMain::btnWrite_MKClick);
    connect(FormHELP, &TFormHELP::buttonNamesChanged, FormBTN, &TFormBTN::BtnSetLogicBtnNamesClick);
    connect(FormHELP, &TFormHELP::pcbWritten, this, [this] {
        // the controller restarts; discovery finds it again
        dropConnections();
        check_joy = true;
    });
    // A profile built in the editor keeps its history, as profileLoaded is not called, and it does
    // not send option bytes with the next write.
    connect(FormHELP, &TFormHELP::profileBuilt, this, [this](const kxr::ButtonsCheck &check) {
        // the editors hold a profile now: no automatic reload of the controller's on connect
        config_loaded = true;
        bin_profile_with_options = false;
        bin_profile_with_options_pcb = false;
        connect_default_set = false;
        FormOUT->BtnLedNamesClick();
        FormBTN->profileLoaded(check);
        profileShown();
        BtnGUIClick();
    });
    // autoUpdateView hands the base and grip codes on to the automatic firmware run.
    connect(FormHELP, &TFormHELP::presetCodesRead, this, [this](int base, int grip, int panel) {
        hwd_report_profile_base = base;
        hwd_report_profile_grip = grip;
        hwd_report_profile_panel = panel;
    });
    connect(FormHELP, &TFormHELP::wizardBusy, this, [this](bool busy) { m_wizardBusy = busy; });
    connect(FormHELP, &TFormHELP::historyOpened, this,
        [this] { FormHELP->setBackupFolder(QString::fromStdString(backupFolder().string())); });
    connect(FormHELP, &TFormHELP::backupRestoreRequested, this, &TFormMain::restoreBackup);
}

void TFormMain::watchController()
{
    connect(m_controller.get(), &DeviceController::busyChanged, this, &TFormMain::transactionBusy);
    connect(m_controller.get(), &DeviceController::status, this, &TFormMain::showPoll);
    connect(m_controller.get(), &DeviceController::progressOpened, this, &TFormMain::showProgress);
    connect(m_controller.get(), &DeviceController::progressStep, this, [this](int position, const QString &text) {
        if (!m_progress)
            return;
        m_progress->setText(text);
        m_progress->setProgress(position, 0);
    });
    // The pointer is cleared with the dialog because progressStep tests it, and a step may arrive
    // when no dialog is open.
    connect(m_controller.get(), &DeviceController::progressClosed, this, [this] {
        delete m_progress;
        m_progress = nullptr;
    });
    // A request of 0 or less goes back to the interval from the settings.
    connect(m_controller.get(), &DeviceController::pollIntervalRequested, this, [this](int milliseconds) {
        m_tmrAutoFRM->setInterval(milliseconds > 0 ? milliseconds : m_settings.timerInterval);
    });
    // Without a notifier descriptor there are no hot-plug events; discovery then runs only when
    // the program asks for it.
    const int fd = m_controller->changeNotifier();
    if (fd < 0)
        return;
    m_hotplug = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_hotplug, &QSocketNotifier::activated, this, &TFormMain::HIDDeviceChange);
}

// With check_joy off no new poll starts, and a poll reply already under way is thrown away in
// btnGetJoyRAWClick. Both the flag and the timer come back when the transaction ends, unless the
// window is finished.
void TFormMain::transactionBusy(bool busy)
{
    // a transaction holds the controller: no poll meanwhile, and the work timer waits
    if (busy) {
        check_joy = false;
        m_tmrAutoFRM->stop();
        return;
    }
    if (m_finished)
        return;
    check_joy = true;
    m_tmrAutoFRM->start();
    // a close asked for meanwhile waited for this safe point
    if (m_closeWanted)
        QTimer::singleShot(0, this, &QWidget::close);
}

// Opens the dialog for one transaction and removes any earlier one. Cancel only sends a request to
// the controller object; the transaction itself ends later and reports kCancelledText.
void TFormMain::showProgress(const QString &text, int maximum, bool writing, bool cancellable)
{
    delete m_progress;
    m_progress = new TFormSTS(this);
    m_progress->setWindowTitle(windowTitle());
    m_progress->setBarColor(writing ? QColor(47, 145, 50) : QColor(22, 110, 185));
    m_progress->setText(text);
    m_progress->setProgress(1, maximum);
    m_progress->setCancellable(cancellable);
    connect(m_progress, &TFormSTS::cancelRequested, m_controller.get(), &DeviceController::requestCancel);
    m_progress->showOver(this);
}

// Empties the whole event queue in one go. A removal is acted on at once so the window does not
// keep a dead connection, while an arrival just leads to a new enumeration.
void TFormMain::HIDDeviceChange()
{
    bool any = false;
    bool usb = false;
    for (const auto &e : m_controller->drainEvents()) {
        any = true;
        usb = usb || e.subsystem == "usb";
        if (e.action != kxr::HidChangeEvent::Action::Remove)
            continue;
        // the unplug handler: compare by VID/PID as the controller object knows them
        const kxr::HidDeviceInfo &joy = m_controller->joystickInfo();
        if (m_devJoy && e.vendorId == joy.vendorId && e.productId == joy.productId)
            unplugJoystick();
        const kxr::HidDeviceInfo &boot = m_controller->bootloaderInfo();
        if (m_controller->bootloaderConnected() && e.vendorId == boot.vendorId && e.productId == boot.productId) {
            Trace::tool("USB : HID_Device_Unplug(DevBoot)");
            setWindowTitle(base_caption);
            m_controller->dropBootloader();
            m_devBoot = false;
            m_dbgBootloader->setChecked(false);
        }
    }
    // The descriptor can become readable without an event worth reporting; then no round is
    // started.
    if (!any)
        return;
    // With detectHid on, any event asks for a round. With only detectDbt on, it takes at least one
    // event of the usb subsystem.
    if (m_settings.detectHid) {
        Trace::tool("USB : HID_Device_Change()");
        scheduleEnumeration();
    } else if (usb && m_settings.detectDbt) {
        Trace::tool("USB : DBT_DEVNODES_CHANGED");
        scheduleEnumeration();
    }
}

// One tick of the discovery timer. It stops the timer first, starts an enumeration when the
// debounce says the delay is over, and restarts the timer only if a request is still waiting.
void TFormMain::TmrEnumUSBTimer()
{
    // The timer is left running here, so the next tick tries again.
    if (m_controller->busy())
        return; // the request stays pending until the controller is free
    m_tmrEnumUSB->stop();
    if (m_debounce.tick()) {
        // every object of the last enumeration goes; a connection survives only by being made anew
        Trace::tool("TmrEnumUSBTimer :: DevListUSB");
        Trace::tool("TmrEnumUSBTimer :: DevListHID");
        m_controller->enumerate(
            m_settings.devListFilter, [this](DeviceController::Enumeration found) { enumerated(std::move(found)); });
    }
    // the 10 ms ticks run only while a request waits: an idle window does not wake for nothing
    if (m_tmrEnumUSB->property("tag").toInt() == 0 && (m_debounce.state() != 0 || m_debounce.delay() != 0))
        m_tmrEnumUSB->start();
}

// Takes the worker's result into DevListHID and DevListUSB and rebuilds the list. If the HID
// enumeration failed, the list stays empty and the connection is dropped like that of a controller
// that is gone.
void TFormMain::enumerated(DeviceController::Enumeration found)
{
    // The answer may arrive when the window has already shut down its work.
    if (m_finished)
        return;
    DevListHID.clear();
    DevListUSB = std::move(found.usb);
    Trace::tool("TmrEnumUSBTimer :: DevListUSB[" + std::to_string(DevListUSB.size()) + "]");
    if (found.found) {
        for (std::size_t i = 0; i < found.found->size(); ++i) {
            const auto &d = (*found.found)[i];
            if (m_settings.devListFilter && !kxr::isFamilyVendor(d.vendorId))
                continue;
            Trace::tool("HidCtlEnumerate :: Idx[" + std::to_string(i) + "] OK");
            DevListHID.push_back(d);
        }
    } else {
        Trace::tool("HidCtlEnumerate :: " + found.found.error());
    }
    // a node that went may come back with its permission fixed: it is told about again then
    std::erase_if(m_deniedReported, [this](const std::string &path) {
        return std::ranges::none_of(DevListHID, [&](const kxr::HidDeviceInfo &d) { return d.path == path; });
    });
    Trace::tool("TmrEnumUSBTimer :: DevListHID[" + std::to_string(DevListHID.size()) + "]");
    Trace::tool("TmrEnumUSBTimer :: EnumerateDevListGUI");
    EnumerateDevListGUI();
}

// The common end of a discovery round, reached by each outcome: duplicates, no device, a failed
// open or a connection. A path that left it out would keep the waiting callers hanging.
void TFormMain::discoveryFinished()
{
    Trace::tool(std::string("TmrEnumUSBTimer :: EnumerateDevListGUI :: DevJoy[") + (m_devJoy ? "True" : "False")
        + "] DevBoot[" + (m_devBoot ? "True" : "False") + "]");
    emit enumerationDue();
    // The waiters are moved out before they run. One that calls discoverNow adds to the emptied
    // list and waits for the next round, instead of growing the vector under this loop.
    auto waiting = std::exchange(m_discoveryWaiters, {});
    for (auto &then : waiting)
        then();
}

// Repeated requests share one running timer, so a burst of events leads to few enumerations. A
// non-zero "tag" on the timer holds it back from starting.
void TFormMain::scheduleEnumeration()
{
    m_debounce.request();
    if (m_tmrEnumUSB->property("tag").toInt() == 0 && !m_tmrEnumUSB->isActive())
        m_tmrEnumUSB->start();
}

// Runs the given function once a discovery round has ended, which may be after this method
// returns.
void TFormMain::discoverNow(std::function<void()> then)
{
    m_discoveryWaiters.push_back(std::move(then));
    // the debounce's delay is for bursts of hot-plug events; nobody plugs anything in now
    m_debounce.request();
    // Uses up the delay by hand, so the tick in TmrEnumUSBTimer finds the wait already over. If
    // the controller is busy, the timer takes over and keeps trying.
    while (m_debounce.delay() != 0)
        m_debounce.tick();
    if (!m_controller->busy())
        TmrEnumUSBTimer();
    else if (!m_tmrEnumUSB->isActive())
        m_tmrEnumUSB->start();
}

void TFormMain::setDeviceButtonsEnabled(bool on)
{
    for (QPushButton *b : { m_btnRestart, m_btnRead, m_btnWrite })
        b->setEnabled(on);
}

void TFormMain::btnFixAccessClick()
{
    // A runner given in the options is kept; the pkexec one is made only when there is none.
    if (!m_opts.commandRunner)
        m_opts.commandRunner = std::make_shared<kxr::tool::PkexecRunner>();
    kxr::tool::fixAccess(this, programFolder(), *m_opts.commandRunner, [this](bool installed) {
        // the replug brings the controller back: told again if it still may not be opened
        if (installed)
            m_deniedReported.clear();
    });
}

// Rebuilds the visible list from DevListHID and then settles on one connection. Exactly one path
// is taken: duplicates or no match drop the connection and end the round here, while a bootloader
// or run-mode row starts an open that ends the round later.
void TFormMain::EnumerateDevListGUI()
{
    Trace::tool("EnumerateDevListGUI : DevListHID.Count[" + std::to_string(DevListHID.size()) + "]");
    // the previous connection is remembered only to keep its state if it comes back
    const bool hadJoy = m_devJoy;
    const std::string previousJoy = hadJoy ? deviceKey(m_controller->joystickInfo()) : std::string();
    m_devList->setRowCount(0);
    setWindowTitle(base_caption);
    m_dbgJoystick->setChecked(false);
    m_dbgBootloader->setChecked(false);

    m_rows = kxr::buildDeviceRows(DevListHID, DevListUSB, connect_sft_str.toStdString(), false);
    bool anyDenied = false;
    for (const auto &row : m_rows) {
        // row.index is the position in DevListHID, not the row's place in the table, so the two
        // must not be mixed up.
        const bool denied = DevListHID[static_cast<std::size_t>(row.index)].permissionDenied;
        anyDenied = anyDenied || denied;
        // the name stays the row's own: only what the list shows says why it does not connect
        const QString cells[] = { denied ? tr("%1 (no access)").arg(qs(row.name)) : qs(row.name), qs(row.vid),
            qs(row.pid), qs(row.firmware), qs(row.connection), QString::number(row.index) };
        // Lack of access is tested first, so its colour wins over the grey of an unsupported
        // device.
        const QColor text = denied ? QColor(232, 160, 60)
            : row.notSupported()   ? QColor(130, 130, 130)
                                   : QColor(240, 240, 240);
        const int r = m_devList->rowCount();
        m_devList->insertRow(r);
        for (int c = 0; c < 6; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setForeground(text);
            if (denied && c < 5)
                item->setToolTip(tr("You may not open this controller yet: use Fix access."));
            m_devList->setItem(r, c, item);
        }
    }
    m_btnFixAccess->setVisible(anyDenied);
    if (anyDenied)
        m_btnFixAccess->raise();

    // While the rows hold duplicates nothing is connected. The remembered VID and PID are cleared
    // too, so the next round does not pick by them.
    if (auto warning = kxr::duplicateWarning(m_rows)) {
        setDeviceButtonsEnabled(false);
        connect_vid_str.clear();
        connect_pid_str.clear();
        connect_vid = connect_pid = 0;
        setWindowTitle(base_caption);
        dropConnections();
        connect_frm_str.clear();
        UserFormsHide();
        TFormMSG::notice(this, uiText(*warning));
        discoveryFinished();
        return;
    }

    // The ids remembered from a click or from the last write go in as the wish, so that controller
    // can be found again among the rows.
    const auto choice = kxr::chooseConnection(m_rows, connect_vid_str.toStdString(), connect_pid_str.toStdString());
    using Kind = kxr::ConnectChoice::Kind;
    if (choice.kind == Kind::None) {
        dropConnections();
        discoveryFinished();
        return;
    }
    const kxr::DeviceRow &row = m_rows[choice.row];
    if (choice.kind == Kind::Bootloader) {
        connectBootloader(row);
        return;
    }
    // The same controller keeps m_devJoy set, and connectRunMode then leaves config_loaded and the
    // connect time alone. Any other one is dropped first and starts from zero.
    const bool same = hadJoy && deviceKey(DevListHID[static_cast<std::size_t>(row.index)]) == previousJoy;
    if (!same)
        dropConnections(); // a different controller starts afresh
    connectRunMode(row);
}

// Resets the controller object and the window's flags together. The device buttons are not
// touched; a caller that wants them grey does that itself.
void TFormMain::dropConnections()
{
    m_controller->drop();
    m_devJoy = m_devBoot = false;
    m_dbgJoystick->setChecked(false);
    m_dbgBootloader->setChecked(false);
}

// The row must be an element of m_rows, because its number is worked out from its address. The
// device data is copied, since the lists may be rebuilt while the worker opens the device.
void TFormMain::connectBootloader(const kxr::DeviceRow &row)
{
    const kxr::HidDeviceInfo info = DevListHID[static_cast<std::size_t>(row.index)];
    const int rowIndex = static_cast<int>(&row - m_rows.data());
    m_devJoy = false;
    m_dbgJoystick->setChecked(false);
    const bool started = m_controller->connectBootloader(info, [this, info, rowIndex](bool opened) {
        if (!opened) {
            Trace::tool("HIDDeviceCreateError [" + info.path + "]");
            m_devBoot = false;
            discoveryFinished();
            return;
        }
        m_devBoot = true;
        m_dbgBootloader->setChecked(true);
        connect_frm_str = qs(info.serialNumber);
        connect_nam_str = qs(info.productName);
        // The table may have become shorter since the open was started, so the row number is
        // checked before it is used.
        if (rowIndex < m_devList->rowCount())
            m_devList->setCurrentCell(rowIndex, 0);
        if (rowIndex < static_cast<int>(m_rows.size()))
            setWindowTitle(uiText(kxr::connectedCaption(base_caption.toStdString(), m_rows[rowIndex])));
        BtnGUIClick();
        discoveryFinished();
    });
    // When the open was not started, no callback will end this round, so it is ended here.
    if (!started)
        discoveryFinished();
}

// A new connection resets the loaded flag, the uptime and the connect time that the automatic read
// goes by. A controller that was only enumerated again still has m_devJoy set and keeps them, so
// its profile is not read a second time.
void TFormMain::connectRunMode(const kxr::DeviceRow &row)
{
    const kxr::HidDeviceInfo info = DevListHID[static_cast<std::size_t>(row.index)];
    const int rowIndex = static_cast<int>(&row - m_rows.data());
    if (!m_devJoy) {
        config_loaded = false;
        device_uptime = 0;
        connect_time = m_clock->tickCount();
    }
    m_devBoot = false;
    // the open (with the backend's pause before a second try) runs on the worker
    const bool started = m_controller->connectRunMode(info, kxr::Pacing::fromSettings(m_settings),
        [this, info, rowIndex](DeviceController::RunModeConnect c) { runModeConnected(info, rowIndex, std::move(c)); });
    if (!started)
        discoveryFinished();
}

// Finishes a run-mode connect back in the window. On success it applies the option bytes, enables
// the buttons, turns polling on and fills the caption and firmware text, and only then lets the
// waiters run, as they read those texts.
void TFormMain::runModeConnected(const kxr::HidDeviceInfo &info, int rowIndex, DeviceController::RunModeConnect c)
{
    if (!c.opened) {
        Trace::tool("HIDDeviceCreateError [" + info.path + "]");
        m_devJoy = false;
        m_dbgJoystick->setChecked(false);
        // told once: the row stays in the list, and the next enumeration must not ask again
        if (info.permissionDenied && m_deniedReported.insert(info.path).second)
            TFormMSG::notice(this,
                tr("No permission to open %1. Fix access (below the device list) installs the udev rule; then "
                   "plug the controller in again.")
                    .arg(qs(info.productName)));
        discoveryFinished();
        return;
    }
    m_devJoy = true;
    m_dbgJoystick->setChecked(true);
    // the seven profile option bytes, read on connecting; a failed read leaves the profile page
    // as it was
    if (c.options) {
        // what the controller holds: no edit, unless the user's edits are still waiting
        const bool clean = !unsavedChanges();
        applyProfileOptions(*c.options);
        if (clean)
            profileLoaded();
    }
    // every connect: the firmware identity block, stamped when empty or damaged
    FormFMW->BtnResetFIDClick();

    BtnGUIClick();
    setDeviceButtonsEnabled(true);
    check_joy = true;
    if (rowIndex < m_devList->rowCount())
        m_devList->setCurrentCell(rowIndex, 0);
    if (rowIndex < static_cast<int>(m_rows.size())) {
        const kxr::DeviceRow &row = m_rows[static_cast<std::size_t>(rowIndex)];
        setWindowTitle(uiText(kxr::connectedCaption(base_caption.toStdString(), row)));
        connect_frm_str = qs(row.firmware);
        connect_nam_str = qs(row.name);
        // This is known only from the row's name, so the BtnGUIClick above still worked with the
        // earlier value. The call below repeats it when the controller has no profile.
        connect_default_set = kxr::isNoProfileName(row.name);
    }
    if (connect_default_set)
        BtnGUIClick();
    discoveryFinished();
}

// Puts the option bytes read on connecting into the document through the profile page, so presets
// and side are set as if chosen there. The base and grip codes are also kept for the automatic
// firmware run.
void TFormMain::applyProfileOptions(const std::array<std::uint8_t, kxr::device::kProfileOptionsSize> &bytes)
{
    const auto options = kxr::ProfileOptions::fromDeviceBytes(bytes);
    hwd_report_profile_base = options.base;
    hwd_report_profile_grip = options.grip;
    hwd_report_profile_panel = options.panel;
    kxr::BinImportSteps steps;
    steps.resetPresets = [this](kxr::ProfileDocument &) { FormHELP->PflReset(); };
    steps.presetChanged = [this](kxr::ProfileDocument &, kxr::SelectControl c) { FormHELP->presetChanged(c); };
    steps.sideChosen = [this](kxr::ProfileDocument &, int side) { FormHELP->chooseSide(kxr::identity::Side(side)); };
    steps.checkHelp = [this](kxr::ProfileDocument &) { FormHELP->CHECK_GUI_HELP(); };
    // the side buttons add the side to the product id: take the present one off first
    FormHELP->chooseSide(kxr::identity::Side::None);
    kxr::applyProfileOptions(*m_document, options, steps, false);
    FormHELP->PflReset(); // the codes were stored after the lists were reset
}

// Puts the window back to its state without a controller. markLost comes before the drop, so a
// running transaction learns of the loss.
void TFormMain::unplugJoystick()
{
    Trace::tool("USB : HID_Device_Unplug(DevJoy)");
    setWindowTitle(base_caption);
    // a transaction running now stops before its next piece with the device-lost text
    m_controller->markLost();
    dropConnections();
    setDeviceButtonsEnabled(false);
    m_uptime->setText("--:--:--");
    // With the selection back at 0, pollArrived takes the PCB from the next controller's status.
    m_document->select(kxr::selectControl("dev_pcb"), 0);
    connect_default_set = false;
    // During a transaction polling stays off; transactionBusy turns it on again when the
    // transaction has ended.
    check_joy = !m_controller->transactionRunning();
    // An open row editor is cancelled before its page is hidden, so it is not left open on a
    // hidden page.
    for (PageWindow *p : { static_cast<PageWindow *>(FormOUT), static_cast<PageWindow *>(FormAXS),
             static_cast<PageWindow *>(FormLITE), static_cast<PageWindow *>(FormCLBR),
             static_cast<PageWindow *>(FormBTN), static_cast<PageWindow *>(FormFMW) }) {
        if (p->editorVisible())
            p->cancel();
        p->hide();
    }
    config_loaded = false;
    device_uptime = 0;
    connect_time = m_clock->tickCount();
}

// A left click on a row connects that controller; a right click drops the connection and forgets
// the choice. Open editors are cancelled in both cases, before the question about unsaved edits
// comes.
void TFormMain::DevListGUIMouseDown(Qt::MouseButton button, const QPoint &at)
{
    if (m_controller->busy())
        return; // the controller is busy; its list stays as it is until the transaction ends
    for (PageWindow *p : { static_cast<PageWindow *>(FormAXS), static_cast<PageWindow *>(FormBTN),
             static_cast<PageWindow *>(FormCURV), static_cast<PageWindow *>(FormCLBR) })
        if (p->editorVisible())
            p->cancel();
    const QTableWidgetItem *item = m_devList->itemAt(at);
    if (button == Qt::LeftButton) {
        if (!item || !mayLeaveEdits())
            return;
        // Dropping first makes EnumerateDevListGUI see no previous controller, so a click on the
        // connected row connects it afresh too.
        dropConnections();
        setWindowTitle(base_caption);
        setDeviceButtonsEnabled(false);
        connect_vid_str = m_devList->item(item->row(), 1)->text();
        connect_pid_str = m_devList->item(item->row(), 2)->text();
        connect_vid = kxr::parseHex4(connect_vid_str.toStdString()).value_or(0);
        connect_pid = kxr::parseHex4(connect_pid_str.toStdString()).value_or(0);
        // The waiter below reads this text to choose a page; what the former controller left there
        // would open the wrong one if the new connect fails.
        connect_frm_str.clear();
        for (auto *p : m_pages)
            p->hide();
        // what follows needs the connection the rebuilt list makes, which the worker opens
        m_discoveryWaiters.push_back([this] {
            if (connect_frm_str.contains(QString::fromUtf8(kxr::kRunModeMark.data(), kxr::kRunModeMark.size())))
                showPage(m_settings.liteGui ? static_cast<PageWindow *>(FormLITE) : static_cast<PageWindow *>(FormAXS));
            if (connect_frm_str.contains(QString::fromUtf8(kxr::kBootloaderMark.data(), kxr::kBootloaderMark.size())))
                showPage(FormFMW);
            if (m_devJoy && !m_settings.showPcb
                && !kxr::firmwareCurrent(connect_frm_str.toStdString(), connect_sft_str.toStdString()))
                TFormMSG::notice(this,
                    uiText(kxr::outdatedFirmwareWarning(connect_frm_str.toStdString(), connect_sft_str.toStdString())));
        });
        // Works on the devices already found, without a new enumeration. The waiter has to be
        // queued before this call, because a round without a match ends inside it.
        EnumerateDevListGUI();
        return;
    }
    if (button == Qt::RightButton) {
        // The selection is looked at before it is cleared: a right click with nothing selected
        // toggles the options panel.
        if (m_devList->selectedItems().isEmpty())
            toggleOptionsPanel();
        m_devList->clearSelection();
        m_devList->setFocus();
        setDeviceButtonsEnabled(false);
        connect_vid_str.clear();
        connect_pid_str.clear();
        connect_vid = connect_pid = 0;
        connect_frm_str.clear();
        dropConnections();
        setWindowTitle(base_caption);
        for (auto *p : m_pages)
            p->hide();
    }
}

int TFormMain::pcbIndex() const
{
    return m_document->selected(kxr::selectControl("dev_pcb"));
}

// Collects what decides whether a read or write may start. In the verdict a trace means a silent
// refusal that is just logged, and a message is shown to the user; both empty means go on.
kxr::TransferGate TFormMain::gate() const
{
    kxr::TransferGate g;
    g.joystickConnected = m_devJoy;
    g.firmware = connect_frm_str.toStdString();
    g.required = connect_sft_str.toStdString();
    g.developer = m_settings.showPcb;
    g.deviceUptime = device_uptime;
    g.readEnabled = m_btnRead->isEnabled();
    g.writeEnabled = m_btnWrite->isEnabled();
    g.defaultSet = connect_default_set;
    g.pcbIndex = pcbIndex();
    return g;
}

void TFormMain::BtnResetProfileClick()
{
    kxr::resetProfile(*m_document);
}

// Starts reading the profile from the controller. m_readTag is -1 until a read has succeeded and
// then 1, which lets pollArrived see whether the read was already complete when this method
// returned.
void TFormMain::btnRead_MKClick()
{
    m_readTag = -1;
    const auto verdict = gate().forRead();
    if (!verdict.trace.empty()) {
        kxr::Trace::write(verdict.trace);
        return;
    }
    if (!verdict.message.empty()) {
        TFormMSG::notice(this, uiText(verdict.message));
        return;
    }
    if (m_controller->busy()) {
        Trace::tool("btnRead_MKClick : the controller is busy");
        return;
    }
    m_btnRead->setEnabled(false);
    // Set at the start and not at the end, so the following polls do not start the automatic read
    // again. It stays set after a failed or cancelled read as well.
    config_loaded = true;

    struct Read {
        kxr::ReadOutcome outcome;
        kxr::ConfigRecord record;
    };
    // The worker reads into its own copy of the record. m_record and the document change only in
    // the second lambda and only on success, so a failed read leaves the record as it was.
    m_controller->transaction<Read>(
        [record = m_record, observer = m_controller->progressObserver(false, true)](
            kxr::ControllerSession &session) mutable {
            auto outcome = session.read(record, observer);
            return Read { std::move(outcome), record };
        },
        [this](const Read &read) {
            m_btnRead->setEnabled(true);
            const kxr::Status &st = read.outcome.status;
            if (!st) {
                if (read.outcome.resetProfile) {
                    // the editors start afresh: nothing in them is an edit of the user's
                    BtnResetProfileClick();
                    profileLoaded();
                }
                // The user knows about a cancel already, so just the other errors are shown.
                if (st.error() != kxr::kCancelledText)
                    TFormMSG::notice(this, uiText(st.error()));
                return;
            }
            m_record = read.record;
            if (m_conversions.recordToDocument)
                m_conversions.recordToDocument(m_record, *m_document);
            // Comes after the conversion, so the changes the conversion made to the document are
            // not counted as edits.
            profileLoaded();
            m_lastGood = m_record;
            // The owner is stored with the record, so lastGoodIsConnected can refuse to use it for
            // another controller.
            m_lastGoodOwner = deviceKey(m_controller->joystickInfo());
            m_readTag = 1;
        });
}

// Checks, asks and then writes the profile. An automatic run waits for deviceWriteFinished, so
// each early return emits it with false; without that the run would not learn that its write was
// refused.
void TFormMain::btnWrite_MKClick()
{
    m_writeTag = -1;
    // said once: a refused write leaves the next one the user's SAVE
    const kxr::BackupOrigin asked = std::exchange(m_writeOrigin, kxr::BackupOrigin::Save);
    // An ordinary save after restoreBackup is filed as Restore. An origin that was asked for
    // explicitly, such as FirmwareUpdate, stays.
    const kxr::BackupOrigin origin
        = asked == kxr::BackupOrigin::Save && m_restoredBackup ? kxr::BackupOrigin::Restore : asked;
    // taken now: the controller may be gone, and its key forgotten, by the time the write returns
    const std::filesystem::path backups = backupFolder();
    const auto verdict = gate().forWrite();
    if (!verdict.trace.empty()) {
        kxr::Trace::write(verdict.trace);
        emit deviceWriteFinished(false);
        return;
    }
    if (!verdict.message.empty()) {
        TFormMSG::notice(this, uiText(verdict.message));
        emit deviceWriteFinished(false);
        return;
    }
    if (m_controller->busy()) {
        Trace::tool("btnWrite_MKClick : the controller is busy");
        emit deviceWriteFinished(false);
        return;
    }
    if (m_conversions.check) {
        if (const std::string problem = m_conversions.check(*m_document); !problem.empty()) {
            TFormMSG::notice(this, uiText(problem));
            emit deviceWriteFinished(false);
            return;
        }
    }
    if (!confirmDeviceWrite()) {
        emit deviceWriteFinished(false);
        return;
    }
    // the questions have their own event loop: the controller may have gone or be busy now
    if (!m_devJoy || m_controller->busy()) {
        emit deviceWriteFinished(false);
        return;
    }
    // an imported profile brings its option bytes along (the page's SET before the image)
    std::optional<kxr::ProfileOptions> options;
    if (bin_profile_with_options) {
        if (const auto made = kxr::makeProfileOptions(*m_document, m_devJoy); made) {
            const auto block = made->optionsBlock();
            std::copy(block.begin(), block.end(), m_record.optionsBlock().begin());
        } else {
            TFormMSG::notice(this, uiText(made.error())); // the staged block stays
        }
        // The options are taken from the record's block and not from the result above, so the
        // block that was already staged is used when making a new one failed.
        options = kxr::ProfileOptions::fromDeviceBytes(
            m_record.optionsBlock()
                .subspan<kxr::ProfileOptions::kFirstOptionsBlockByte, kxr::device::kProfileOptionsSize>());
    }
    m_btnWrite->setEnabled(false);
    // the document stays here: the worker gets the record made from it
    if (m_conversions.documentToRecord)
        m_conversions.documentToRecord(*m_document, m_record);

    struct Written {
        kxr::Status options;
        kxr::Status write;
        // Stays -1 when the write fails before it sets a piece; the result handler reads it to
        // judge whether the device may hold part of the profile.
        int piece = -1;
        kxr::Status apply;
    };
    // The order on the worker is options, profile, apply. Failed options do not stop the write and
    // are reported afterwards, but apply runs only after a complete write.
    const bool started = m_controller->transaction<Written>(
        [record = m_record, options, withPcb = bin_profile_with_options_pcb,
            observer = m_controller->progressObserver(true, false)](kxr::ControllerSession &session) {
            Written w;
            if (options)
                w.options = session.writeOptions(*options, withPcb);
            w.write = session.write(record, observer, w.piece);
            // backups of the profile come with the exchange files
            if (w.write)
                w.apply = session.apply();
            return w;
        },
        [this, origin, backups](const Written &w) {
            m_btnWrite->setEnabled(true);
            if (!w.write) {
                // the poll comes back first: a write-back then is a transaction of its own
                if (w.piece > 0 || (w.piece == 0 && w.write.error() != kxr::kDeviceLostText))
                    offerWriteBack(uiText(w.write.error()));
                else
                    TFormMSG::notice(this, uiText(w.write.error()));
                emit deviceWriteFinished(false);
                return;
            }
            // The profile itself was written, so the copy is made even when the apply step below
            // fails.
            backupAfterSave(origin, backups);
            m_restoredBackup = false;
            if (!w.apply) {
                TFormMSG::notice(this, uiText(w.apply.error()));
                emit deviceWriteFinished(false);
                return;
            }
            if (!w.options)
                TFormMSG::notice(this, uiText(w.options.error()));
            // what the controller holds now, sealed as it seals it
            m_lastGood = m_record;
            m_lastGood->seal();
            profileSaved();
            dropConnections();
            // The controller comes back under the ids in the profile just written. Storing them
            // here lets chooseConnection look for the new ids and not the old ones.
            connect_vid_str = qs(m_document->text(kxr::textControl("dev_vid")));
            connect_pid_str = qs(m_document->text(kxr::textControl("dev_pid")));
            connect_vid = kxr::parseHex4(connect_vid_str.toStdString()).value_or(0);
            connect_pid = kxr::parseHex4(connect_pid_str.toStdString()).value_or(0);
            m_writeTag = 1;
            // Options that failed count as a failed write for an automatic run, though the profile
            // is on the device and marked as saved.
            emit deviceWriteFinished(w.options.ok());
        });
    // The result lambda does not run when the transaction was refused, so the button and the
    // signal are looked after here.
    if (!started) {
        m_btnWrite->setEnabled(true);
        emit deviceWriteFinished(false);
    }
}

// Guards the uses of m_lastGood that depend on the controller: there must be a record, a
// connection, and the same device key as when the record was read.
bool TFormMain::lastGoodIsConnected() const
{
    return m_lastGood && m_devJoy && m_lastGoodOwner == deviceKey(m_controller->joystickInfo());
}

std::optional<kxr::AppliedOffsets> TFormMain::appliedOffsets() const
{
    if (!lastGoodIsConnected())
        return std::nullopt;
    return kxr::appliedOffsets(*m_lastGood);
}

void TFormMain::offerWriteBack(const QString &error)
{
    // the controller now holds a partly written profile that fails its CRC: offer the last
    // good one of this very controller
    if (!lastGoodIsConnected() || m_automaticRun || (m_autoFirmware && m_autoFirmware->running())) {
        TFormMSG::notice(this, error);
        return;
    }
    const QString text = error + tr("\r\nThe device now holds a partly written profile. The previous profile was kept.")
        + tr("\r\nWrite the previous profile back to the device?");
    if (!TFormMSG::question(this, text))
        return;
    // the question's own event loop may have seen the controller go: then nothing is touched,
    // and the user learns why
    const bool started = m_controller->transaction<kxr::Status>(
        [previous = *m_lastGood, observer = m_controller->progressObserver(true, false)](
            kxr::ControllerSession &session) {
            int piece = -1;
            auto st = session.write(previous, observer, piece);
            if (st)
                st = session.apply();
            return st;
        },
        [this](const kxr::Status &st) {
            if (!st) {
                TFormMSG::notice(this, uiText(st.error()));
                return;
            }
            dropConnections();
        });
    // A refused start has two causes; the text about the lost device is shown only when the
    // controller is really gone.
    if (!started && !m_controller->joystickConnected())
        TFormMSG::notice(this, uiText(kxr::kDeviceLostText));
}

void TFormMain::btnRestartClick()
{
    if (!m_devJoy) {
        setDeviceButtonsEnabled(false);
        return;
    }
    // refused while another transaction (a LOAD, a SAVE) holds the controller
    m_controller->transaction<kxr::Status>(
        [controller = m_controller.get()](kxr::ControllerSession &session) {
            // The worker gets the controller object and not the window; session.restart can ask
            // through it whether a status has been seen.
            return session.restart([controller] { return controller->statusSeen(); });
        },
        [this](const kxr::Status &) { dropConnections(); });
}

void TFormMain::ChkEEPROMClick()
{
    // the test wipes the controller: only a deliberate Ctrl-click runs it
    if (keyboard_key != 17 && !(QApplication::keyboardModifiers() & Qt::ControlModifier)) {
        TFormMSG::notice(this, tr("Sorry, you do not have permission."));
        return;
    }
    if (!m_devJoy)
        return;
    m_controller->transaction<kxr::Status>(
        [observer = m_controller->progressObserver(false, true)](
            kxr::ControllerSession &session) { return session.memoryTest(observer); },
        [this](const kxr::Status &st) {
            if (!st && st.error() == kxr::kCancelledText)
                return;
            TFormMSG::notice(this, st ? tr("Check ok, no errors.") : uiText(st.error()));
        });
}

// Called for one status poll. It does nothing while a transaction has check_joy off or the work
// timer's "tag" is not 0, and without a controller it blanks the status fields.
void TFormMain::btnGetJoyRAWClick()
{
    if (!check_joy || m_tmrAutoFRM->property("tag").toInt() != 0)
        return;
    if (!m_devJoy) {
        setDeviceButtonsEnabled(false);
        setTextIfChanged(m_uptime, "--:--:--");
        setTextIfChanged(m_lifetime, {});
        setTextIfChanged(m_vcc, {});
        return;
    }
    // one poll at a time, and none while a transaction holds the controller
    m_controller->poll([this](const kxr::PollResult &result) {
        // The answer comes later, so the connection and the flag are tested again: a transaction
        // or an unplug may have come in between.
        if (!m_devJoy || !check_joy)
            return; // busy meanwhile
        pollArrived(result);
    });
}

// Handles one status report: first it decides on the automatic read, then it decodes the report
// and publishes it to the pages.
void TFormMain::pollArrived(const kxr::PollResult &result)
{
    kxr::AutoReadInputs in;
    in.enabled = m_settings.autoReadConfig;
    in.configLoaded = config_loaded;
    in.deviceUptime = device_uptime;
    in.millisecondsSinceConnect = m_clock->tickCount() - connect_time;
    in.pcbIndex = pcbIndex();
    in.noProfile = connect_default_set;
    in.readEnabled = m_btnRead->isEnabled();
    in.firmwareCurrent = kxr::firmwareCurrent(connect_frm_str.toStdString(), connect_sft_str.toStdString());
    if (kxr::autoReadDue(in)) {
        // btnRead_MKClick sets the tag to -1 and, on success, to 1. If the read is still running
        // when it returns, this report is dropped and a later poll shows the status.
        m_readTag = 0;
        btnRead_MKClick();
        // on its own thread the read is still running: the next poll shows the status
        if (m_readTag != 1 || !m_devJoy)
            return;
    }

    kxr::LiveOptions options;
    options.debug = m_settings.debug;
    options.slaveMode = m_document->selected(kxr::selectControl("dev_mode")) > 0;
    options.panelPreset = m_document->selected(kxr::selectControl("pfl_panel")) > 0;
    m_live = kxr::decodeStatus(result.report, options);
    if (m_settings.decodeAlps)
        kxr::applyAlps(m_live, *m_document);
    device_uptime = m_live.uptimeSeconds;
    // The controller's PCB is taken over only when none is selected and the number fits the list:
    // with 5 entries, 4 is accepted and 5 is not.
    if (pcbIndex() <= 0 && m_live.pcbIndex < m_document->items(kxr::selectControl("dev_pcb")).size())
        m_document->select(kxr::selectControl("dev_pcb"), m_live.pcbIndex);
    knpautoset_num = m_live.highestPressed;
    // the strip and every page show it through the controller's one signal
    m_controller->publishStatus(m_live);
    // auto-bind: the button the pilot presses goes into the open row
    if (m_settings.autoBindButtons && FormBTN->activeRow() != 0 && knpautoset_num != 0)
        FormBTN->proposeButton(knpautoset_num);
}

void TFormMain::showPoll(const kxr::LiveStatus &s)
{
    setTextIfChanged(m_uptime, qs(s.uptimeText));
    setTextIfChanged(m_lifetime, qs(s.lifetimeText));
    setTextIfChanged(m_vcc, qs(s.voltageText));
    paint(m_vcc, s.voltageAlarm ? QColor(200, 30, 30) : QColor(37, 37, 37),
        s.voltageAlarm ? QColor(Qt::white) : QColor(85, 85, 85));

    // Buttons count from 1 to 128 and entry 0 is not used. Presses are remembered even while the
    // strip is hidden, so it shows them when it appears.
    for (std::size_t i = 1; i <= 128; ++i)
        if (s.pressed[i])
            m_knpSeen[i] = true;
    // the strip lies below the window unless DEBUG makes it taller: it catches up when it shows
    if (m_debugText->isVisibleTo(this))
        showStrip(s);
}

// Paints the debug strip from one status. Rows, buttons and chains that have not changed keep
// their text, as this runs with each poll while the strip is visible.
void TFormMain::showStrip(const kxr::LiveStatus &s)
{
    const auto rows = kxr::liveAxisRows(*m_document, s);
    for (const kxr::LiveAxisRow &row : rows) {
        QLabel *box = m_axisValues[row.row - 1];
        setTextIfChanged(box, qs(row.stripText()));
        paint(box, row.linkErrors ? QColor(200, 30, 30) : QColor(85, 85, 85), QColor(225, 225, 225));
    }

    for (std::size_t i = 1; i <= 128; ++i) {
        // 3 is pressed now, 2 was pressed earlier, 1 not yet. A button pressed and let go thus
        // goes 1, 3, 2 and does not return to 1 while m_knpSeen holds it.
        const std::uint8_t state = s.pressed[i] ? 3 : m_knpSeen[i] ? 2 : 1;
        if (state == m_knobShown[i - 1])
            continue;
        // The shown state is stored from index 0 while the status counts from 1, so button 128
        // sits at index 127.
        m_knobShown[i - 1] = state;
        QLabel *k = m_stripKnobs[i - 1];
        if (state == 3)
            paint(k, QColor(200, 30, 30), Qt::white);
        else
            paint(k, state == 2 ? kSeen : kIdle, QColor(170, 170, 170));
    }
    setTextIfChanged(m_shiftText, qs(s.shiftText));
    const QString chains = qs(s.chainText);
    // Setting the text anew would reset the cursor and the selection, so an unchanged text is left
    // alone.
    if (m_debugText->toPlainText() != chains)
        m_debugText->setPlainText(chains);
    for (std::size_t c = 0; c < 4; ++c)
        setTextIfChanged(m_chainPanels[c], tr("SR%1: %2").arg(c + 1).arg(s.chainErrors[c]));
}

void TFormMain::showChainAlarms(const std::array<bool, 4> &alarms)
{
    for (std::size_t c = 0; c < 4; ++c)
        paint(m_chainPanels[c], alarms[c] ? QColor(200, 30, 30) : QColor(85, 85, 85));
}

void TFormMain::profileShown()
{
    // a profile read in: the strip's axis boxes and chain panels start grey again
    const QColor idle(kxr::kAxisStatusIdle.red, kxr::kAxisStatusIdle.green, kxr::kAxisStatusIdle.blue);
    for (QLabel *box : m_axisValues)
        paint(box, idle, QColor(225, 225, 225));
    for (QLabel *e : m_chainPanels)
        paint(e, QColor(85, 85, 85));
}

// The checksum is padded to two capital hex digits, so 10 appears as 0A. The whole text of the box
// is taken as the record, which includes a result appended by an earlier double-click.
void TFormMain::DebugTextDblClick()
{
    // the strip's text read as one Intel-HEX record, with its checksum
    const QString text = m_debugText->toPlainText();
    const std::string line = text.toStdString();
    m_debugText->setPlainText(text + "\r\ncalc_crc["
        + QString("%1").arg(kxr::hexLineChecksum(line), 2, 16, QChar('0')).toUpper() + "] check_crc["
        + (kxr::hexLineValid(line) ? "OK" : "BAD") + "]");
}
