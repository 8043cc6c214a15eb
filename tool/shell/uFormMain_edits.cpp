// The main window's edit history: undo/redo, the unsaved marker and the question before edits
// are lost.

#include "tool/shell/uFormMain.h"

#include <QEvent>
#include <QFileInfo>

#include "tool/dialogs/uFormMSG.h"
#include "tool/pages/axes/uFormAXS.h"
#include "tool/pages/buttons/uFormBTN.h"
#include "tool/pages/profile/uFormHELP.h"
#include "tool/shell/edit_commands.h"
#include "tool/widgets/ui_text.h"

void TFormMain::startHistory()
{
    profile().startHistory();
    connect(&profile(), &ProfileModel::historyChanged, this, &TFormMain::refreshTitle);
    m_edits = new EditCommands(
        this, *m_session, *m_header, [this](const QString &name) { return pageImage(name); }, formHELP());
    // the pages made later get them when they are made
    for (PageWindow *p : madePages())
        wirePage(p);
}

void TFormMain::restoreBackup(const QString &file)
{
    if (!profile().history() || controller().busy())
        return;
    const auto restored = profile().restoreBackup(file.toStdString(),
        tr("restore the backup %1").arg(QFileInfo(file).fileName()).toStdString(), joystickConnected(),
        [this](std::string_view text) { TFormMSG::notice(this, uiText(text)); });
    if (!restored)
        TFormMSG::notice(this, tr("Error ") + uiText(restored.error()));
}

void TFormMain::undoEdit()
{
    m_edits->undo();
}

void TFormMain::redoEdit()
{
    m_edits->redo();
}

bool TFormMain::mayLeaveEdits()
{
    kxr::UndoHistory *history = profile().history();
    // an unattended run that has ended closes the program: it never stops at a question
    if (m_automaticRun || !history || m_runEnded)
        return true;
    history->commit();
    if (!history->modified())
        return true;
    if (!joystickConnected()) {
        // nothing to write to: a file keeps them
        const int answer = TFormMSG::choice(
            this, tr("The profile has changes that are not saved."), tr("Save to file…"), tr("Discard"));
        if (answer != 2)
            return answer == 1;
        formHELP()->btnWrite_PCClick();
        history->commit();
        return !history->modified(); // the file was written, not chosen away or refused
    }
    const int answer = TFormMSG::choice(
        this, tr("The profile has changes that are not on the device."), tr("Save to the device"), tr("Discard"));
    if (answer == 2)
        btnWrite_MKClick();
    return answer == 1;
}

void TFormMain::refreshTitle()
{
    const QString marked = (unsavedChanges() ? QStringLiteral("* ") : QString()) + m_titleBase;
    if (windowTitle() == marked)
        return;
    // setWindowTitle delivers WindowTitleChange at once, to changeEvent below. Without the flag
    // the marked title would be taken as the new base, "* Title" would become "* * Title", and so
    // on without end.
    m_titleUpdating = true;
    setWindowTitle(marked);
    m_titleUpdating = false;
}

void TFormMain::changeEvent(QEvent *event)
{
    // the title is set in many places; the marker goes back on whatever they set
    if (event->type() == QEvent::WindowTitleChange && !m_titleUpdating) {
        m_titleBase = windowTitle();
        refreshTitle();
    }
    QWidget::changeEvent(event);
}

void TFormMain::groupMouseEdits(QObject *watched, QEvent *event)
{
    kxr::UndoHistory *history = profile().history();
    if (!history)
        return;
    if (event->type() == QEvent::MouseButtonPress && !m_mouseStep) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w->window() == this) {
            m_mouseStep = true;
            history->begin();
        }
    } else if (event->type() == QEvent::MouseButtonRelease && m_mouseStep) {
        m_mouseStep = false;
        history->end();
    }
}
