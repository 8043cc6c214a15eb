#include "tool/shell/device_link_view.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "device/session/discovery.h"
#include "tool/dialogs/uFormMSG.h"
#include "tool/pages/axes/uFormAXS.h"
#include "tool/pages/buttons/uFormBTN.h"
#include "tool/pages/calibration/uFormCLBR.h"
#include "tool/pages/curves/uFormCURV.h"
#include "tool/pages/firmware/uFormFMW.h"
#include "tool/pages/leds/uFormOUT.h"
#include "tool/pages/lite/uFormLITE.h"
#include "tool/shell/debug_strip.h"
#include "tool/shell/main_header.h"
#include "tool/shell/status_row.h"
#include "tool/shell/uFormMain.h"
#include "tool/widgets/ui_text.h"

DeviceLinkView::DeviceLinkView(TFormMain &window, MainHeader &header, StatusRow &status, DebugStrip &strip)
    : QObject(&window)
    , m_window(window)
    , m_header(header)
    , m_status(status)
    , m_strip(strip)
{
    DeviceController &c = window.controller();
    ControllerConnection &link = window.connection();
    connect(&c, &DeviceController::status, this, &DeviceLinkView::showPoll);
    connect(&link, &ControllerConnection::rowsChanged, this,
        [this, &link] { m_header.showRows(link.rows(), link.interfaces()); });
    connect(&link, &ControllerConnection::connectionChanged, this, &DeviceLinkView::showConnection);
    connect(&link, &ControllerConnection::joystickUnplugged, this, &DeviceLinkView::joystickUnplugged);
    connect(&link, &ControllerConnection::discoveryFinished, this, &DeviceLinkView::discoveryFinished);
    connect(&link, &ControllerConnection::duplicateControllers, this, [this](const std::string &warning) {
        m_window.UserFormsHide();
        TFormMSG::notice(&m_window, uiText(warning));
    });
    connect(&link, &ControllerConnection::permissionDenied, this, [this](const QString &productName) {
        TFormMSG::notice(&m_window,
            tr("No permission to open %1. Fix access (below the device list) installs the udev rule; then "
               "plug the controller in again.")
                .arg(productName));
    });
    connect(&window.profile(), &ProfileModel::profileReplaced, this, &DeviceLinkView::profileReplaced);
}

void DeviceLinkView::showConnection()
{
    const bool joystick = m_window.joystickConnected();
    const bool boot = m_window.bootloaderConnected();
    m_strip.showConnection(joystick, boot);
    // a connect enables the device buttons and a drop disables them; a list rebuilt for nothing
    // leaves them as the editors set them
    if (joystick != std::get<0>(m_viewShown))
        setDeviceButtonsEnabled(joystick);
    const int row = m_window.connection().connectedRow();
    const auto &rows = m_window.deviceRows();
    if (row >= 0 && row < static_cast<int>(rows.size())) {
        m_header.selectRow(row);
        // kxr::connectedCaption's words, translated; the device's name and ids as they are
        const kxr::DeviceRow &r = rows[row];
        m_window.setWindowTitle(QCoreApplication::translate("kxr", "%1 Connected to device [%2/%3/%4]")
                                    .arg(m_window.baseCaption(), QString::fromStdString(r.name),
                                        QString::fromStdString(r.vid), QString::fromStdString(r.pid)));
    } else {
        m_window.setWindowTitle(m_window.baseCaption());
    }
    // what the pages show depends on what is connected; redone only when that changed
    const std::tuple shown { joystick, boot, m_window.state().connect_default_set };
    if (shown != m_viewShown) {
        m_viewShown = shown;
        m_window.BtnGUIClick();
    }
}

void DeviceLinkView::joystickUnplugged()
{
    m_status.showUnplugged();
    for (PageWindow *p : m_window.madePages()) {
        // the profile and the curves pages stay as they are
        if (p->objectName() == "FormHELP" || p->objectName() == "FormCURV")
            continue;
        if (p->editorVisible())
            p->cancel();
        p->hide();
    }
}

void DeviceLinkView::discoveryFinished()
{
    // a controller met in its bootloader that nobody sent there: a flash was interrupted
    if (!m_window.bootloaderConnected()) {
        m_bootReported = false;
        return;
    }
    if (m_bootReported || m_window.firmware().expectsBootloader() || m_window.autoFirmware()->running())
        return;
    m_bootReported = true;
    m_window.formFMW()->reportInterruptedFlash();
    m_window.img_fmwClick();
}

void DeviceLinkView::profileReplaced(ProfileModel::Origin origin)
{
    // the strip's axis boxes and chain panels start grey again
    m_strip.resetLook();
    if (origin != ProfileModel::Origin::Device)
        m_window.BtnGUIClick();
}

void DeviceLinkView::setDeviceButtonsEnabled(bool on)
{
    for (QPushButton *b : { m_strip.restartButton(), m_header.read(), m_header.write() })
        b->setEnabled(on);
    m_window.connection().setDeviceButtons(on, on);
}

void DeviceLinkView::DevListGUIMouseDown(Qt::MouseButton button, int row)
{
    if (m_window.controller().busy())
        return; // the controller is busy; its list stays as it is until the transaction ends
    for (PageWindow *p : m_window.madePages())
        if (p->editorVisible())
            p->cancel();
    if (button == Qt::LeftButton) {
        if (row < 0 || !m_window.mayLeaveEdits())
            return;
        for (auto *p : m_window.madePages())
            p->hide();
        // what follows needs the connection the rebuilt list makes, which the worker opens
        m_window.connection().pickRow(row, [this] {
            const QString firmware = m_window.state().connect_frm_str;
            const kxr::Settings &settings = m_window.settings();
            if (firmware.contains(QString::fromUtf8(kxr::kRunModeMark.data(), kxr::kRunModeMark.size())))
                m_window.showPage(settings.liteGui ? static_cast<PageWindow *>(m_window.formLITE())
                                                   : static_cast<PageWindow *>(m_window.formAXS()));
            if (firmware.contains(QString::fromUtf8(kxr::kBootloaderMark.data(), kxr::kBootloaderMark.size())))
                m_window.showPage(m_window.formFMW());
            const std::string required = m_window.state().connect_sft_str.toStdString();
            if (m_window.joystickConnected() && !settings.showPcb
                && !kxr::firmwareCurrent(firmware.toStdString(), required))
                TFormMSG::notice(&m_window, uiText(kxr::outdatedFirmwareWarning(firmware.toStdString(), required)));
        });
        return;
    }
    if (button == Qt::RightButton) {
        QTableWidget *list = m_header.deviceList();
        if (list->selectedItems().isEmpty())
            m_window.toggleOptionsPanel();
        list->clearSelection();
        list->setFocus();
        m_window.connection().forgetChoice();
        for (auto *p : m_window.madePages())
            p->hide();
    }
}

void DeviceLinkView::btnRestartClick()
{
    if (!m_window.joystickConnected()) {
        setDeviceButtonsEnabled(false);
        return;
    }
    // refused while another transaction (a LOAD, a SAVE) holds the controller
    DeviceController &link = m_window.controller();
    link.transaction<kxr::Status>(
        [&link](kxr::ControllerSession &session) { return session.restart([&link] { return link.statusSeen(); }); },
        [this](const kxr::Status &) { m_window.connection().controllerRestarted(); });
}

void DeviceLinkView::ChkEEPROMClick()
{
    // the test wipes the controller: only a deliberate Ctrl-click runs it
    if (m_window.keyboardKey() != 17 && !(QApplication::keyboardModifiers() & Qt::ControlModifier)) {
        TFormMSG::notice(&m_window, tr("Sorry, you do not have permission."));
        return;
    }
    if (!m_window.joystickConnected())
        return;
    DeviceController &link = m_window.controller();
    link.transaction<kxr::Status>([observer = link.progressObserver(false, true)](
                                      kxr::ControllerSession &session) { return session.memoryTest(observer); },
        [this](const kxr::Status &st) {
            if (!st && st.error() == kxr::kCancelledText)
                return;
            TFormMSG::notice(&m_window, st ? tr("Check ok, no errors.") : uiText(st.error()));
        });
}

void DeviceLinkView::btnGetJoyRAWClick(std::optional<DeviceController::Tick> forTick)
{
    // no poll while a transaction holds the controller, nor before anything was connected
    if (!m_window.state().check_joy)
        return;
    if (!m_window.joystickConnected()) {
        setDeviceButtonsEnabled(false);
        m_status.showNoController();
        return;
    }
    m_window.connection().pollStatus(forTick);
}

void DeviceLinkView::showPoll(const kxr::LiveStatus &s)
{
    m_status.showStatus(s);
    m_strip.notePressed(s);
    // the strip lies below the window unless DEBUG makes it taller: it catches up when it shows
    if (m_strip.text()->isVisibleTo(&m_window))
        m_strip.showStatus(s, m_window.document());
}
