// The main window's side of the firmware: the grip flashing panel on the firmware page, and the
// run panel that shows the automatic runs in place of the pages.
#include <QLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "tool/pages/firmware/grip_update_panel.h"
#include "tool/pages/firmware/uFormFMW.h"
#include "tool/pages/profile/uFormHELP.h"
#include "tool/shell/options_panel.h"
#include "tool/shell/page_image.h"
#include "tool/shell/run_panel.h"
#include "tool/shell/uFormMain.h"
#include "tool/widgets/ui_text.h"

void TFormMain::wireFirmware()
{
    // the grip panel writes into the page's log and keeps its port and file in the settings
    auto *grip = new GripUpdatePanel(
        &controller(), [this](const QString &line) { formFMW()->appendLog(line); }, formFMW());
    grip->setLogClear([this] { formFMW()->clearLog(); });
    grip->setPort(m_settings.gripFirmwarePort);
    grip->setFileName(QString::fromStdString(m_settings.gripFirmwareFile));
    connect(grip, &GripUpdatePanel::portChanged, this,
        [this](int port) { m_store.set(kxr::setting::GripFirmwarePort, port); });
    connect(grip, &GripUpdatePanel::fileNameChanged, this,
        [this](const QString &file) { m_store.set(kxr::setting::GripFirmwareFile, file.toStdString()); });
    formFMW()->gripPanelSlot()->addWidget(grip);

    AutoFirmware &runs = *autoFirmware();
    m_runPanel->follow(runs, firmware());
    connect(this, &TFormMain::autoTick, &runs, &AutoFirmware::TmrAutoFRMTimer);
    connect(formHELP(), &TFormHELP::batchStartRequested, &runs, &AutoFirmware::BtnAutoFrmONClick);
    connect(formHELP(), &TFormHELP::batchStopRequested, &runs, &AutoFirmware::BtnAutoFrmOFFClick);
    connect(&runs, &AutoFirmware::batchRunning, formHELP(), &TFormHELP::setBatchRunning);
    connect(formFMW(), &TFormFMW::autoFirmwareRequested, &runs, &AutoFirmware::btnAutoFirmwareClick);
    // what the runs say to the window
    connect(&runs, &AutoFirmware::panelShown, this, &TFormMain::showRunPanel);
    connect(&runs, &AutoFirmware::editorTabsEnabled, this, [this](bool enabled) {
        for (auto *img : m_pages->images())
            img->setEnabled(enabled);
    });
    connect(&runs, &AutoFirmware::workIntervalChanged, this, &TFormMain::setWorkInterval);
    connect(&runs, &AutoFirmware::profilePageWanted, this, [this] { switchPage("img_hlp"); });
    // the user update hides the pages: the firmware log is shown on the panel as it grows
    connect(formFMW(), &TFormFMW::logChanged, m_runPanel, [this] {
        if (kxr::work::isUserUpdate(autoFirmware()->state()))
            m_runPanel->mirrorFirmwareLog(formFMW()->logText());
    });
}

void TFormMain::showRunPanel(AutoFirmware::Panel panel)
{
    if (panel == AutoFirmware::Panel::None) {
        m_runPanel->setVisible(false);
        m_workspace->setVisible(true);
        return;
    }
    if (panel == AutoFirmware::Panel::UserUpdate)
        m_runPanel->mirrorFirmwareLog(formFMW()->logText());
    m_runPanel->setVisible(true);
    m_runPanel->raise();
    m_workspace->setVisible(false);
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
