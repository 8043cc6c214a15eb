/*
 * Drives the firmware update of one controller and the batch that updates one controller after
 * another. A start only sets the state and prepares the panel; after that each timer tick passes
 * the state and a view of the window to kxr::autoUpdateTick and applies the step it returns:
 * texts, progress, next state, one action and the way the run ends. The transfers are left to
 * AutoFirmwareWindow, and a failed one comes back through actionFinished and is seen on the next
 * tick. Both kinds of run share m_state, so only one can be active.
 */
#include "tool/shell/auto_firmware.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "tool/widgets/theme.h"
#include "tool/widgets/ui_text.h"

namespace {

// Red also stays after a batch that failed; blue is set only when one has finished.
const QColor kRunningColour(0xC8, 0x1E, 0x1E);
const QColor kFinishedColour(0x0C, 0x8C, 0xCE); // 13536524

void paintBatch(QPlainTextEdit *log, QPushButton *next, const QColor &colour)
{
    kxr::theme::setTextColour(log, colour);
    kxr::theme::setButtonColours(next, colour, Qt::white);
}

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
    // Mouse events of a scroll area arrive at its viewport, so a filter on the text edit itself
    // would miss the double click.
    m_log->viewport()->installEventFilter(this);
    v->addWidget(m_log, 1);
    m_next = new QPushButton(tr("UPDATE NEXT DEVICE"), this);
    m_next->setObjectName("BtnAutoFrmNext");
    v->addWidget(m_next, 0, Qt::AlignRight);
}

bool FirmwareRunPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_log->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        emit batchLogDoubleClicked();
        // Swallows the event, so the text edit does not also select the word under the mouse.
        return true;
    }
    return QGroupBox::eventFilter(watched, event);
}

// The button and a double click on the batch log lead to the same slot. Both logs start hidden,
// and each kind of run shows its own.
AutoFirmware::AutoFirmware(AutoFirmwareWindow &window, FirmwareRunPanel *panel,
    std::function<bool(const std::string &)> mutexExists, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_panel(panel)
    , m_mutexExists(std::move(mutexExists))
{
    connect(panel->cancelButton(), &QPushButton::clicked, this, &AutoFirmware::BtnCancelAFMRClick);
    connect(panel->nextButton(), &QPushButton::clicked, this, &AutoFirmware::LogAutoFMWDblClick);
    connect(panel, &FirmwareRunPanel::batchLogDoubleClicked, this, &AutoFirmware::LogAutoFMWDblClick);
    panel->batchLog()->hide();
    panel->nextButton()->hide();
    panel->firmwareLog()->hide();
}

void AutoFirmware::btnAutoFirmwareClick()
{
    if (const std::string blocker = kxr::userUpdateBlocker(m_mutexExists); !blocker.empty()) {
        m_window.notice(uiText(blocker));
        return;
    }
    // A press during work that is not a firmware run is ignored.
    if (m_state != kxr::WorkState::Idle) {
        // a second press cancels
        if (kxr::work::isFirmware(m_state))
            finish();
        return;
    }
    // The developer view starts without the question.
    if (!m_window.developerView() && !m_window.confirm(uiText(kxr::kUserUpdateQuestion)))
        return;
    m_window.setWorkInterval(true);
    // Nothing is sent to the controller here; the next timer tick takes the first step.
    m_state = kxr::WorkState::UpdateWaitBootloader;
    m_failed = false;
    m_panel->setTitle(tr("Auto firmware update:"));
    m_panel->stepText()->setText(uiText(kxr::kUserUpdateStarting));
    m_panel->stepBar()->setRange(0, kxr::work::kUserSteps);
    m_panel->stepBar()->setValue(0);
    m_panel->pageBar()->hide();
    m_panel->batchLog()->hide();
    m_panel->nextButton()->hide();
    m_panel->firmwareLog()->clear();
    m_panel->firmwareLog()->show();
    m_window.showWorkspace(false);
}

void AutoFirmware::BtnAutoFrmONClick()
{
    // a run in progress keeps its panel as it is
    if (m_state != kxr::WorkState::Idle)
        return;
    m_panel->stepText()->setText(uiText(kxr::kBatchCaption));
    m_panel->stepBar()->setRange(0, kxr::work::kBatchSteps);
    m_panel->stepBar()->setValue(0);
    m_panel->pageBar()->hide();
    m_panel->firmwareLog()->hide();
    m_panel->batchLog()->show();
    m_panel->nextButton()->show();
    m_window.showWorkspace(false);
    // The panel is already open at this point and the state is still Idle, so once a PCB is chosen
    // the next button can start the batch.
    if (!m_window.pcbChosen()) {
        m_window.notice(uiText(kxr::kNoPcbForBatch));
        return;
    }
    // Tests whether a value is held, not whether it is true. While one is held the option has
    // already been switched off, and saving again would replace the user's true with our false.
    if (!m_savedAutoRead) {
        m_savedAutoRead = m_window.autoReadOption();
        m_window.setAutoReadOption(false);
    }
    m_state = kxr::WorkState::BatchWaitBootloader;
    m_failed = false;
    emit batchRunning(true);
    m_panel->batchLog()->clear();
    paintBatch(m_panel->batchLog(), m_panel->nextButton(), kRunningColour);
    UpdateLogAutoFMW("[0/9] START");
}

void AutoFirmware::BtnAutoFrmOFFClick()
{
    m_state = kxr::WorkState::Idle;
    emit batchRunning(false);
    m_panel->batchLog()->clear();
    restoreOption();
    m_window.setWorkInterval(false);
    m_window.showWorkspace(true);
}

void AutoFirmware::LogAutoFMWDblClick()
{
    BtnAutoFrmONClick();
}

void AutoFirmware::BtnCancelAFMRClick()
{
    m_state = kxr::WorkState::Idle;
    // Enabled at once instead of on the next tick.
    m_panel->nextButton()->setEnabled(true);
    restoreOption();
    emit batchRunning(false);
    finish();
}

void AutoFirmware::UpdateLogAutoFMW(const QString &line)
{
    m_panel->batchLog()->appendPlainText(line);
    m_panel->batchLog()->verticalScrollBar()->setValue(m_panel->batchLog()->verticalScrollBar()->maximum());
}

void AutoFirmware::restoreOption()
{
    // One tick can come here twice, for restoreOption and for batchFailed. The reset below makes
    // the second call do nothing, so a choice made by the user afterwards is not overwritten.
    if (!m_savedAutoRead)
        return;
    m_window.setAutoReadOption(*m_savedAutoRead);
    m_savedAutoRead.reset();
    m_window.clearPendingProfileFile();
}

// Leaves the saved auto-read option alone; a caller that ends a batch restores it first.
void AutoFirmware::finish()
{
    m_state = kxr::WorkState::Idle;
    m_window.setWorkInterval(false);
    m_window.showEditorTabs(true);
    m_window.showWorkspace(true);
}

void AutoFirmware::TmrAutoFRMTimer()
{
    // Stands before the early return so that the button also comes back when no run is active.
    m_panel->nextButton()->setEnabled(m_state == kxr::WorkState::Idle);
    if (!kxr::work::isFirmware(m_state))
        return;
    const kxr::WorkState state = m_state;
    kxr::AutoUpdateView view = m_window.autoUpdateView();
    // The window does not know about m_failed, so it is added to the view here. It stays set until
    // the next start clears it.
    view.failed = m_failed;
    const kxr::AutoUpdateStep step = kxr::autoUpdateTick(state, view);
    m_panel->stepText()->setText(uiText(step.stepText));
    m_panel->stepBar()->setValue(step.stepNumber);
    m_panel->stepBar()->repaint();
    m_panel->pageBar()->setVisible(step.showPageBar);
    for (const auto &line : step.batchLog)
        UpdateLogAutoFMW(uiText(line));
    // Set before the action is carried out, so an action that reports back at once already meets
    // the new state.
    m_state = step.next;
    carryOut(step);
    for (const auto &line : step.firmwareLog)
        m_window.firmwareLog(uiText(line));
    // Comes after the action and the step's own lines, so the copy in the panel includes what both
    // have just logged.
    mirrorFirmwareLog();
    if (step.restoreOption)
        restoreOption();
    if (step.batchFailed) {
        // the log stays red; the next controller may be tried with UPDATE NEXT DEVICE
        restoreOption();
        emit batchRunning(false);
        m_window.showEditorTabs(true);
        m_window.setWorkInterval(false);
        // Sent last, when the option, the tabs and the interval are already back, so a listener
        // finds the window in its normal state.
        emit batchEnded(false);
        return;
    }
    if (step.batchFinished) {
        paintBatch(m_panel->batchLog(), m_panel->nextButton(), kFinishedColour);
        emit batchRunning(false);
        m_window.showEditorTabs(true);
        m_window.setWorkInterval(false);
        emit batchEnded(true);
        // the panel stays: it holds the batch log and UPDATE NEXT DEVICE
        return;
    }
    // Reached only by a run without a batch ending: it closes the panel and returns to the
    // workspace, which both batch exits above avoid.
    if (step.finished)
        finish();
}

void AutoFirmware::actionFinished(bool ok)
{
    // Only a failure is kept, and a later success does not clear it. A late failure from a run
    // that was cancelled is ignored.
    if (running() && !ok)
        m_failed = true;
}

void AutoFirmware::mirrorFirmwareLog()
{
    if (!kxr::work::isUserUpdate(m_state))
        return;
    const QString text = m_window.firmwareLogText();
    QPlainTextEdit *mirror = m_panel->firmwareLog();
    // Setting the text again would throw away the selection and scroll position, so an unchanged
    // log is left as the reader has it.
    if (mirror->toPlainText() != text) {
        mirror->setPlainText(text);
        mirror->verticalScrollBar()->setValue(mirror->verticalScrollBar()->maximum());
    }
}

void AutoFirmware::carryOut(const kxr::AutoUpdateStep &step)
{
    using Action = kxr::AutoUpdateStep::Action;
    if (step.hideTabs)
        m_window.showEditorTabs(false);
    // Starts at most one action for each tick. None of the calls gives a result here, so the
    // switch cannot tell whether the action worked.
    switch (step.action) {
    case Action::None:
        break;
    case Action::EnterBootloader:
        m_window.enterBootloader();
        break;
    case Action::Flash:
        m_window.flashFirmware();
        break;
    case Action::LeaveBootloader:
        m_window.leaveBootloader();
        break;
    case Action::ResetProfile:
        m_window.resetProfileForUpdate();
        break;
    case Action::RestoreProfile:
        m_window.restoreCurrentProfile();
        break;
    case Action::SetPcb:
        m_window.setPcb();
        break;
    case Action::WriteProfile:
        m_window.writeProfile();
        break;
    }
}
