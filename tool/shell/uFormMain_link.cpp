// The main window's side of the device link: the device list, the two device buttons, the
// progress window and the status it shows. Discovery and connecting are the connection's;
// LOAD and SAVE are the profile transfer's.
#include "tool/shell/uFormMain.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTableWidget>
#include <QTimer>

#include "device/session/discovery.h"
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
#include "tool/shell/debug_strip.h"
#include "tool/shell/options_panel.h"
#include "tool/widgets/page_window.h"
#include "tool/widgets/theme.h"
#include "tool/widgets/ui_text.h"

using kxr::Trace;

namespace {

QString qs(const std::string &s)
{
    return QString::fromStdString(s);
}

void setTextIfChanged(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}

} // namespace

void TFormMain::watchController()
{
    DeviceController &c = controller();
    ControllerConnection &link = connection();
    connect(&c, &DeviceController::busyChanged, this, &TFormMain::transactionBusy);
    connect(&c, &DeviceController::status, this, &TFormMain::showPoll);
    // every live value reaches the pages through the controller's one signal
    connect(&c, &DeviceController::status, FormAXS, &TFormAXS::showStatus);
    connect(&c, &DeviceController::status, FormBTN, &TFormBTN::showStatus);
    connect(&c, &DeviceController::progressOpened, this, &TFormMain::showProgress);
    connect(&c, &DeviceController::progressStep, this, [this](int position, const std::string &text) {
        if (!m_progress)
            return;
        m_progress->setText(uiText(text));
        m_progress->setProgress(position, 0);
    });
    connect(&c, &DeviceController::progressClosed, this, [this] {
        delete m_progress;
        m_progress = nullptr;
    });
    connect(&c, &DeviceController::pollIntervalRequested, this, [this](int milliseconds) {
        m_tmrAutoFRM->setInterval(milliseconds > 0 ? milliseconds : m_settings.timerInterval);
    });
    connect(&link, &ControllerConnection::rowsChanged, this, &TFormMain::showRows);
    connect(&link, &ControllerConnection::connectionChanged, this, &TFormMain::showConnection);
    connect(&link, &ControllerConnection::joystickUnplugged, this, &TFormMain::joystickUnplugged);
    connect(&link, &ControllerConnection::discoveryFinished, this, &TFormMain::discoveryFinished);
    connect(&link, &ControllerConnection::duplicateControllers, this, [this](const std::string &warning) {
        UserFormsHide();
        TFormMSG::notice(this, uiText(warning));
    });
    connect(&link, &ControllerConnection::permissionDenied, this, [this](const QString &productName) {
        TFormMSG::notice(this,
            tr("No permission to open %1. Fix access (below the device list) installs the udev rule; then "
               "plug the controller in again.")
                .arg(productName));
    });
    connect(&link, &ControllerConnection::statusDecoded, this, [this](const kxr::LiveStatus &s) {
        // auto-bind: the button the pilot presses goes into the open row
        if (m_settings.autoBindButtons && FormBTN->activeRow() != 0 && s.highestPressed != 0)
            FormBTN->proposeButton(s.highestPressed);
    });
    connect(&profile(), &ProfileModel::profileReplaced, this, &TFormMain::profileReplaced);
    const int fd = c.changeNotifier();
    if (fd < 0)
        return;
    m_hotplug = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_hotplug, &QSocketNotifier::activated, this, &TFormMain::HIDDeviceChange);
}

void TFormMain::transactionBusy(bool busy)
{
    // a transaction holds the controller: the work timer waits
    if (busy) {
        m_tmrAutoFRM->stop();
        return;
    }
    if (m_finished)
        return;
    m_tmrAutoFRM->start();
    // a close asked for meanwhile waited for this safe point
    if (m_closeWanted)
        QTimer::singleShot(0, this, &QWidget::close);
}

void TFormMain::showProgress(const std::string &text, int maximum, bool writing, bool cancellable)
{
    delete m_progress;
    m_progress = new TFormSTS(this);
    m_progress->setWindowTitle(windowTitle());
    m_progress->setBarColor(writing ? QColor(47, 145, 50) : QColor(22, 110, 185));
    m_progress->setText(uiText(text));
    m_progress->setProgress(1, maximum);
    m_progress->setCancellable(cancellable);
    connect(m_progress, &TFormSTS::cancelRequested, &controller(), &DeviceController::requestCancel);
    m_progress->showOver(this);
}

void TFormMain::HIDDeviceChange()
{
    connection().HIDDeviceChange();
}

void TFormMain::TmrEnumUSBTimer()
{
    connection().TmrEnumUSBTimer();
}

QTimer *TFormMain::TmrEnumUSB() const
{
    return m_session->connection.enumerationTimer();
}

void TFormMain::showRows()
{
    m_devList->setRowCount(0);
    const auto &interfaces = connection().interfaces();
    bool anyDenied = false;
    for (const auto &row : connection().rows()) {
        const bool denied = interfaces[static_cast<std::size_t>(row.index)].permissionDenied;
        anyDenied = anyDenied || denied;
        // the name stays the row's own: only what the list shows says why it does not connect
        const QString cells[] = { denied ? tr("%1 (no access)").arg(qs(row.name)) : qs(row.name), qs(row.vid),
            qs(row.pid), qs(row.firmware), qs(row.connection), QString::number(row.index) };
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
}

void TFormMain::showConnection()
{
    const bool joystick = joystickConnected();
    const bool boot = bootloaderConnected();
    m_strip->showConnection(joystick, boot);
    // a connect enables the device buttons and a drop disables them; a list rebuilt for nothing
    // leaves them as the editors set them
    if (joystick != std::get<0>(m_viewShown))
        setDeviceButtonsEnabled(joystick);
    const int row = connection().connectedRow();
    if (row >= 0 && row < static_cast<int>(deviceRows().size())) {
        if (row < m_devList->rowCount())
            m_devList->setCurrentCell(row, 0);
        setWindowTitle(uiText(kxr::connectedCaption(m_baseCaption.toStdString(), deviceRows()[row])));
    } else {
        setWindowTitle(m_baseCaption);
    }
    // what the pages show depends on what is connected; redone only when that changed
    const std::tuple shown { joystick, boot, state().connect_default_set };
    if (shown != m_viewShown) {
        m_viewShown = shown;
        BtnGUIClick();
    }
}

void TFormMain::joystickUnplugged()
{
    setTextIfChanged(m_uptime, "--:--:--");
    for (PageWindow *p : { static_cast<PageWindow *>(FormOUT), static_cast<PageWindow *>(FormAXS),
             static_cast<PageWindow *>(FormLITE), static_cast<PageWindow *>(FormCLBR),
             static_cast<PageWindow *>(FormBTN), static_cast<PageWindow *>(FormFMW) }) {
        if (p->editorVisible())
            p->cancel();
        p->hide();
    }
}

void TFormMain::discoveryFinished()
{
    // a controller met in its bootloader that nobody sent there: a flash was interrupted
    if (!bootloaderConnected()) {
        m_bootReported = false;
        return;
    }
    if (m_bootReported || firmware().expectsBootloader() || autoFirmware()->running())
        return;
    m_bootReported = true;
    FormFMW->reportInterruptedFlash();
    switchPage("img_fmw");
}

void TFormMain::profileReplaced(ProfileModel::Origin origin)
{
    // the strip's axis boxes and chain panels start grey again
    m_strip->resetLook();
    if (origin != ProfileModel::Origin::Device)
        BtnGUIClick();
}

void TFormMain::setDeviceButtonsEnabled(bool on)
{
    for (QPushButton *b : { m_strip->restartButton(), m_btnRead, m_btnWrite })
        b->setEnabled(on);
    connection().setDeviceButtons(on, on);
}

void TFormMain::btnFixAccessClick()
{
    if (!m_opts.commandRunner)
        m_opts.commandRunner = std::make_shared<kxr::tool::PkexecRunner>();
    kxr::tool::fixAccess(this, programFolder(), *m_opts.commandRunner, [this](bool installed) {
        // the replug brings the controller back: told again if it still may not be opened
        if (installed)
            connection().forgetDenied();
    });
}

void TFormMain::DevListGUIMouseDown(Qt::MouseButton button, const QPoint &at)
{
    if (controller().busy())
        return; // the controller is busy; its list stays as it is until the transaction ends
    for (PageWindow *p : { static_cast<PageWindow *>(FormAXS), static_cast<PageWindow *>(FormBTN),
             static_cast<PageWindow *>(FormCURV), static_cast<PageWindow *>(FormCLBR) })
        if (p->editorVisible())
            p->cancel();
    const QTableWidgetItem *item = m_devList->itemAt(at);
    if (button == Qt::LeftButton) {
        if (!item || !mayLeaveEdits())
            return;
        for (auto *p : m_pages)
            p->hide();
        // what follows needs the connection the rebuilt list makes, which the worker opens
        connection().pickRow(item->row(), [this] {
            const QString firmware = state().connect_frm_str;
            if (firmware.contains(QString::fromUtf8(kxr::kRunModeMark.data(), kxr::kRunModeMark.size())))
                showPage(m_settings.liteGui ? static_cast<PageWindow *>(FormLITE) : static_cast<PageWindow *>(FormAXS));
            if (firmware.contains(QString::fromUtf8(kxr::kBootloaderMark.data(), kxr::kBootloaderMark.size())))
                showPage(FormFMW);
            const std::string required = state().connect_sft_str.toStdString();
            if (joystickConnected() && !m_settings.showPcb && !kxr::firmwareCurrent(firmware.toStdString(), required))
                TFormMSG::notice(this, uiText(kxr::outdatedFirmwareWarning(firmware.toStdString(), required)));
        });
        return;
    }
    if (button == Qt::RightButton) {
        if (m_devList->selectedItems().isEmpty())
            toggleOptionsPanel();
        m_devList->clearSelection();
        m_devList->setFocus();
        connection().forgetChoice();
        for (auto *p : m_pages)
            p->hide();
    }
}

void TFormMain::btnRead_MKClick()
{
    transfer().read();
}

void TFormMain::btnWrite_MKClick()
{
    transfer().write(kxr::BackupOrigin::Save);
}

void TFormMain::btnRestartClick()
{
    if (!joystickConnected()) {
        setDeviceButtonsEnabled(false);
        return;
    }
    // refused while another transaction (a LOAD, a SAVE) holds the controller
    controller().transaction<kxr::Status>(
        [link = &controller()](
            kxr::ControllerSession &session) { return session.restart([link] { return link->statusSeen(); }); },
        [this](const kxr::Status &) { connection().controllerRestarted(); });
}

void TFormMain::ChkEEPROMClick()
{
    // the test wipes the controller: only a deliberate Ctrl-click runs it
    if (m_keyboardKey != 17 && !(QApplication::keyboardModifiers() & Qt::ControlModifier)) {
        TFormMSG::notice(this, tr("Sorry, you do not have permission."));
        return;
    }
    if (!joystickConnected())
        return;
    controller().transaction<kxr::Status>([observer = controller().progressObserver(false, true)](
                                              kxr::ControllerSession &session) { return session.memoryTest(observer); },
        [this](const kxr::Status &st) {
            if (!st && st.error() == kxr::kCancelledText)
                return;
            TFormMSG::notice(this, st ? tr("Check ok, no errors.") : uiText(st.error()));
        });
}

void TFormMain::btnGetJoyRAWClick()
{
    // no poll while a transaction holds the controller, nor before anything was connected
    if (m_finished || !state().check_joy)
        return;
    if (!joystickConnected()) {
        setDeviceButtonsEnabled(false);
        setTextIfChanged(m_uptime, "--:--:--");
        setTextIfChanged(m_lifetime, {});
        setTextIfChanged(m_vcc, {});
        return;
    }
    connection().pollStatus();
}

void TFormMain::showPoll(const kxr::LiveStatus &s)
{
    setTextIfChanged(m_uptime, qs(s.uptimeText));
    setTextIfChanged(m_lifetime, qs(s.lifetimeText));
    setTextIfChanged(m_vcc, qs(s.voltageText));
    kxr::theme::setColours(m_vcc, s.voltageAlarm ? QColor(200, 30, 30) : QColor(37, 37, 37),
        s.voltageAlarm ? QColor(Qt::white) : QColor(85, 85, 85));
    m_strip->notePressed(s);
    // the strip lies below the window unless DEBUG makes it taller: it catches up when it shows
    if (m_strip->text()->isVisibleTo(this))
        m_strip->showStatus(s, document());
}
