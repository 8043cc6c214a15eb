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
    connect(FormFMW, &TFormFMW::firmwareFileChanged, this,
        [this](const QString &file) { m_settings.firmwareFile = file.toStdString(); });

    // the grip panel writes into the page's log and keeps its port and file in the settings
    auto *grip = new GripUpdatePanel(
        &controller(), [this](const QString &line) { FormFMW->appendLog(line); }, FormFMW);
    grip->setLogClear([this] { FormFMW->clearLog(); });
    grip->setPort(m_settings.gripFirmwarePort);
    grip->setFileName(QString::fromStdString(m_settings.gripFirmwareFile));
    connect(grip, &GripUpdatePanel::portChanged, this, [this](int port) { m_settings.gripFirmwarePort = port; });
    connect(grip, &GripUpdatePanel::fileNameChanged, this,
        [this](const QString &file) { m_settings.gripFirmwareFile = file.toStdString(); });
    FormFMW->gripPanelSlot()->addWidget(grip);

    // the pages of a flash on the run panel's second bar
    QProgressBar *pages = m_runPanel->pageBar();
    connect(&firmware(), &ControllerFirmware::flashStarted, pages, [pages] { pages->setValue(pages->minimum()); });
    connect(&firmware(), &ControllerFirmware::pagesBegin, pages,
        [pages](int total) { pages->setRange(1, std::max(1, total)); });
    connect(&firmware(), &ControllerFirmware::pageWritten, pages, &QProgressBar::setValue);

    AutoFirmware &runs = *autoFirmware();
    connect(this, &TFormMain::autoTick, &runs, &AutoFirmware::TmrAutoFRMTimer);
    connect(FormHELP, &TFormHELP::batchStartRequested, &runs, &AutoFirmware::BtnAutoFrmONClick);
    connect(FormHELP, &TFormHELP::batchStopRequested, &runs, &AutoFirmware::BtnAutoFrmOFFClick);
    connect(&runs, &AutoFirmware::batchRunning, FormHELP, &TFormHELP::setBatchRunning);
    connect(FormFMW, &TFormFMW::autoFirmwareRequested, &runs, &AutoFirmware::btnAutoFirmwareClick);
    connect(m_runPanel->cancelButton(), &QPushButton::clicked, &runs, &AutoFirmware::BtnCancelAFMRClick);
    connect(m_runPanel->nextButton(), &QPushButton::clicked, &runs, &AutoFirmware::LogAutoFMWDblClick);
    connect(m_runPanel, &FirmwareRunPanel::batchLogDoubleClicked, &runs, &AutoFirmware::LogAutoFMWDblClick);

    // what the runs say, on the panel and the window
    connect(&runs, &AutoFirmware::panelShown, this, &TFormMain::showRunPanel);
    connect(&runs, &AutoFirmware::stepShown, m_runPanel,
        [this](const std::string &text, int step, int steps) { m_runPanel->showStep(uiText(text), step, steps); });
    connect(&runs, &AutoFirmware::pageBarShown, m_runPanel->pageBar(), &QWidget::setVisible);
    connect(&runs, &AutoFirmware::batchLogCleared, m_runPanel->batchLog(), &QPlainTextEdit::clear);
    connect(&runs, &AutoFirmware::batchLogLine, m_runPanel,
        [this](const std::string &line) { m_runPanel->appendBatchLine(uiText(line)); });
    connect(&runs, &AutoFirmware::batchLogPainted, m_runPanel, &FirmwareRunPanel::paintBatch);
    connect(&runs, &AutoFirmware::nextEnabled, m_runPanel->nextButton(), &QWidget::setEnabled);
    connect(&runs, &AutoFirmware::editorTabsEnabled, this, [this](bool enabled) {
        for (auto *img : m_images)
            img->setEnabled(enabled);
    });
    connect(&runs, &AutoFirmware::workIntervalChanged, this, &TFormMain::setWorkInterval);
    connect(&runs, &AutoFirmware::profilePageWanted, this, [this] { switchPage("img_hlp"); });
    connect(&runs, &AutoFirmware::optionsChanged, m_options, &OptionsPanel::refresh);
    // the user update hides the pages: the firmware log is shown on the panel as it grows
    connect(FormFMW, &TFormFMW::logChanged, m_runPanel, [this] {
        if (kxr::work::isUserUpdate(autoFirmware()->state()))
            m_runPanel->mirrorFirmwareLog(FormFMW->logText());
    });
}

void TFormMain::showRunPanel(AutoFirmware::Panel panel)
{
    if (panel == AutoFirmware::Panel::None) {
        m_runPanel->setVisible(false);
        m_workspace->setVisible(true);
        return;
    }
    if (panel == AutoFirmware::Panel::UserUpdate) {
        m_runPanel->setTitle(tr("Auto firmware update:"));
        m_runPanel->showLog(FirmwareRunPanel::Log::Firmware);
        m_runPanel->mirrorFirmwareLog(FormFMW->logText());
    } else {
        m_runPanel->showLog(FirmwareRunPanel::Log::Batch);
    }
    m_runPanel->setVisible(true);
    m_runPanel->raise();
    m_workspace->setVisible(false);
}

void TFormMain::setWorkInterval(bool firmware)
{
    if (firmware)
        m_tmrAutoFRM->setInterval(m_settings.timerIntervalFirm > 0 ? m_settings.timerIntervalFirm : 1000);
    else
        m_tmrAutoFRM->setInterval(m_settings.timerInterval > 0 ? m_settings.timerInterval : 100);
}
