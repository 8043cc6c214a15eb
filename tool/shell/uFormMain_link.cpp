// The main window's side of the device link: what arrives at its handlers goes to the link's
// view, the connection and the profile transfer.
#include "tool/shell/uFormMain.h"

#include <QSocketNotifier>
#include <QTimer>

#include "platform/udev_access.h"
#include "tool/pages/axes/uFormAXS.h"
#include "tool/pages/buttons/uFormBTN.h"
#include "tool/shell/debug_strip.h"
#include "tool/shell/device_link_view.h"
#include "tool/shell/main_header.h"
#include "tool/shell/progress_view.h"
#include "tool/shell/status_row.h"

void TFormMain::watchController()
{
    DeviceController &c = controller();
    connect(&c, &DeviceController::busyChanged, this, &TFormMain::transactionBusy);
    // every live value reaches the pages through the controller's one signal
    // (the axes and buttons pages follow the controller from its first status: the buttons
    // page keeps which buttons were pressed since)
    connect(&c, &DeviceController::status, this, [this](const kxr::LiveStatus &status) {
        formAXS()->showStatus(status);
        formBTN()->showStatus(status);
    });
    connect(&c, &DeviceController::pollIntervalRequested, this, [this](int milliseconds) {
        m_tmrAutoFRM->setInterval(milliseconds > 0 ? milliseconds : m_settings.timerInterval);
    });
    m_progress = new ProgressView(c, this);
    m_link = new DeviceLinkView(*this, *m_header, *m_status, *m_strip);
    connect(m_strip, &DebugStrip::guiClicked, this, &TFormMain::BtnGUIClick);
    connect(m_strip, &DebugStrip::restartClicked, this, &TFormMain::btnRestartClick);
    connect(m_strip, &DebugStrip::rawClicked, this, &TFormMain::btnGetJoyRAWClick);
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

void TFormMain::btnFixAccessClick()
{
    if (!m_opts.commandRunner)
        m_opts.commandRunner = std::make_shared<kxr::tool::PkexecRunner>();
    const auto folders = m_opts.udevRuleFolders.empty() ? kxr::udev::ruleFolders() : m_opts.udevRuleFolders;
    kxr::tool::fixAccess(this, programFolder(), folders, *m_opts.commandRunner, [this](bool ruleInPlace) {
        // the replug brings the controller back: told again if it still may not be opened
        if (ruleInPlace)
            connection().forgetDenied();
    });
}

void TFormMain::DevListGUIMouseDown(Qt::MouseButton button, int row)
{
    m_link->DevListGUIMouseDown(button, row);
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
    m_link->btnRestartClick();
}

void TFormMain::ChkEEPROMClick()
{
    m_link->ChkEEPROMClick();
}

void TFormMain::TmrAutoFRMTimer()
{
    // the status read just before this tick, so the window woke once for both
    controller().collect();
    emit autoTick(); // the step of an automatic run comes first
    if (m_finished)
        return;
    if (m_tmrAutoFRM->isActive()) {
        const std::chrono::milliseconds every(m_tmrAutoFRM->interval());
        m_link->btnGetJoyRAWClick(DeviceController::Tick { std::chrono::steady_clock::now() + every, every });
    } else {
        m_link->btnGetJoyRAWClick(); // a tick by hand wants its answer at once
    }
}

void TFormMain::btnGetJoyRAWClick()
{
    if (!m_finished)
        m_link->btnGetJoyRAWClick();
}

TFormSTS *TFormMain::progressWindow() const
{
    return m_progress->window();
}
