/*
 * Shows the state of an automatic firmware run: a step text with its bar, a second bar for the
 * pages being flashed, and one of two logs. The panel decides nothing itself. follow() ties the
 * signals of the runs and of the flashing to the methods here, and sends the button clicks and the
 * log's double click back to the runs. showLog() picks which log is visible.
 */
#include "tool/shell/run_panel.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "device/firmware/auto_update.h"
#include "tool/session/auto_firmware.h"
#include "tool/session/controller_firmware.h"
#include "tool/widgets/theme.h"
#include "tool/widgets/ui_text.h"

namespace {

const QColor kRunningColour(0xC8, 0x1E, 0x1E);
const QColor kFinishedColour(0x0C, 0x8C, 0xCE); // 13536524

} // namespace

FirmwareRunPanel::FirmwareRunPanel(QWidget *parent)
    : QGroupBox(tr("Auto firmware update:"), parent)
{
    setObjectName("pnl_fmwstate");
    auto *v = new QVBoxLayout(this);
    m_step = new QLabel(this);
    m_step->setObjectName("lbl_fmwstate");
    kxr::theme::setFace(m_step, 15, true);
    v->addWidget(m_step);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName("bar_fmwstate");
    // This range holds until showStep() is given another number of steps.
    m_bar->setRange(0, kxr::work::kUserSteps);
    v->addWidget(m_bar);
    m_sub = new QProgressBar(this);
    m_sub->setObjectName("bar_fmwstate_sub");
    m_sub->hide();
    v->addWidget(m_sub);
    m_cancel = new QPushButton(tr("CANCEL"), this);
    m_cancel->setObjectName("BtnCancelAFMR");
    v->addWidget(m_cancel, 0, Qt::AlignRight);
    m_firmwareLog = new QPlainTextEdit(this);
    m_firmwareLog->setObjectName("LogFirmwareRun");
    m_firmwareLog->setReadOnly(true);
    v->addWidget(m_firmwareLog, 1);
    m_log = new QPlainTextEdit(this);
    m_log->setObjectName("LogAutoFMW");
    m_log->setReadOnly(true);
    // Mouse events of a text edit go to its viewport, so a filter on m_log itself would miss the
    // double click.
    m_log->viewport()->installEventFilter(this);
    v->addWidget(m_log, 1);
    m_next = new QPushButton(tr("UPDATE NEXT DEVICE"), this);
    m_next->setObjectName("BtnAutoFrmNext");
    v->addWidget(m_next, 0, Qt::AlignRight);
    showLog(Log::None);
}

// Returning true ends the event here, so a double click on the batch log does not also select a
// word in it.
bool FirmwareRunPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_log->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        emit batchLogDoubleClicked();
        return true;
    }
    return QGroupBox::eventFilter(watched, event);
}

void FirmwareRunPanel::showLog(Log log)
{
    // Only the firmware log is emptied on showing; the batch log keeps its lines until the runs
    // send batchLogCleared.
    if (log == Log::Firmware)
        m_firmwareLog->clear();
    m_firmwareLog->setVisible(log == Log::Firmware);
    m_log->setVisible(log == Log::Batch);
    m_next->setVisible(log == Log::Batch);
}

void FirmwareRunPanel::showStep(const QString &text, int step, int steps)
{
    m_step->setText(text);
    if (m_bar->maximum() != steps)
        m_bar->setRange(0, steps);
    // QProgressBar ignores a value above its maximum, so the step is capped: step 7 of 5 shows as
    // 5 instead of leaving the bar where it was.
    m_bar->setValue(std::min(step, steps));
    // Paints at once, without waiting for the event loop, so the step shows even if the caller
    // keeps the thread busy next.
    m_bar->repaint();
}

void FirmwareRunPanel::appendBatchLine(const QString &line)
{
    m_log->appendPlainText(line);
    m_log->verticalScrollBar()->setValue(m_log->verticalScrollBar()->maximum());
}

void FirmwareRunPanel::paintBatch(bool finished)
{
    const QColor colour = finished ? kFinishedColour : kRunningColour;
    kxr::theme::setTextColour(m_log, colour);
    kxr::theme::setButtonColours(m_next, colour, Qt::white);
}

void FirmwareRunPanel::mirrorFirmwareLog(const QString &text)
{
    // Setting the same text again would lose the reader's selection and scroll position.
    if (m_firmwareLog->toPlainText() == text)
        return;
    m_firmwareLog->setPlainText(text);
    m_firmwareLog->verticalScrollBar()->setValue(m_firmwareLog->verticalScrollBar()->maximum());
}

// Call this once for a panel: a second call would connect everything twice, and one click would
// then reach the runs two times.
void FirmwareRunPanel::follow(AutoFirmware &runs, ControllerFirmware &firmware)
{
    connect(m_cancel, &QPushButton::clicked, &runs, &AutoFirmware::BtnCancelAFMRClick);
    connect(m_next, &QPushButton::clicked, &runs, &AutoFirmware::LogAutoFMWDblClick);
    connect(this, &FirmwareRunPanel::batchLogDoubleClicked, &runs, &AutoFirmware::LogAutoFMWDblClick);
    connect(&runs, &AutoFirmware::panelShown, this, [this](AutoFirmware::Panel panel) {
        if (panel == AutoFirmware::Panel::UserUpdate)
            setTitle(tr("Auto firmware update:"));
        // Panel::None leaves the logs as they are; hiding the whole panel is up to the window that
        // owns it.
        if (panel != AutoFirmware::Panel::None)
            showLog(panel == AutoFirmware::Panel::UserUpdate ? Log::Firmware : Log::Batch);
    });
    connect(&runs, &AutoFirmware::stepShown, this,
        [this](const std::string &text, int step, int steps) { showStep(uiText(text), step, steps); });
    connect(&runs, &AutoFirmware::pageBarShown, m_sub, &QWidget::setVisible);
    connect(&runs, &AutoFirmware::batchLogCleared, m_log, &QPlainTextEdit::clear);
    connect(
        &runs, &AutoFirmware::batchLogLine, this, [this](const std::string &line) { appendBatchLine(uiText(line)); });
    connect(&runs, &AutoFirmware::batchLogPainted, this, &FirmwareRunPanel::paintBatch);
    connect(&runs, &AutoFirmware::nextEnabled, m_next, &QWidget::setEnabled);
    connect(&firmware, &ControllerFirmware::flashStarted, m_sub, [this] { m_sub->setValue(m_sub->minimum()); });
    // Pages count from 1, so 128 pages give the range 1 to 128; a total of 0 gives 1 to 1.
    connect(&firmware, &ControllerFirmware::pagesBegin, m_sub,
        [this](int total) { m_sub->setRange(1, std::max(1, total)); });
    connect(&firmware, &ControllerFirmware::pageWritten, m_sub, &QProgressBar::setValue);
}
