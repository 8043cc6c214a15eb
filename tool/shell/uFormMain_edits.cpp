// The main window's edit history: undo/redo, the unsaved marker and the question before edits
// are lost; and how the window answers what the journeys ask.

#include "tool/shell/uFormMain.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include "core/profile/profile_conversion.h"
#include "core/profile/profile_diff.h"
#include "device/session/discovery.h"
#include "platform/trace.h"
#include "tool/dialogs/uFormMSG.h"
#include "tool/pages/axes/uFormAXS.h"
#include "tool/pages/buttons/uFormBTN.h"
#include "tool/pages/profile/backup_history_panel.h"
#include "tool/pages/profile/uFormHELP.h"
#include "tool/shell/page_image.h"
#include "tool/widgets/ui_text.h"

void TFormMain::startHistory()
{
    profile().startHistory();
    connect(&profile(), &ProfileModel::historyChanged, this, [this] {
        refreshTitle();
        refreshEditCommands();
    });

    auto *undo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this);
    undo->setObjectName("shortcutUndo");
    connect(undo, &QShortcut::activated, this, &TFormMain::undoEdit);
    auto *redo = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), this);
    redo->setObjectName("shortcutRedo");
    connect(redo, &QShortcut::activated, this, &TFormMain::redoEdit);

    m_undoAction = new QAction(tr("Undo"), this);
    m_undoAction->setObjectName("menu_undo");
    m_redoAction = new QAction(tr("Redo"), this);
    m_redoAction->setObjectName("menu_redo");
    connect(m_undoAction, &QAction::triggered, this, &TFormMain::undoEdit);
    connect(m_redoAction, &QAction::triggered, this, &TFormMain::redoEdit);
    FormAXS->setEditActions(m_undoAction, m_redoAction);
    FormBTN->setEditActions(m_undoAction, m_redoAction);
    refreshEditCommands();
}

QString TFormMain::stepText(const std::optional<kxr::UndoHistory::StepDescription> &step) const
{
    if (!step)
        return {};
    if (!step->label.empty())
        return QString::fromStdString(step->label);
    if (!step->first)
        return tr("an edit");
    const kxr::ProfileDifference &d = *step->first;
    QString text = uiText(d.page) + ": " + QString::fromStdString(d.place) + ": " + QString::fromStdString(d.before)
        + " \u2192 " + QString::fromStdString(d.after);
    if (step->changes > 1)
        text += tr(" (and %1 more)").arg(step->changes - 1);
    return text;
}

void TFormMain::refreshEditCommands()
{
    kxr::UndoHistory *history = profile().history();
    if (!history || !m_undoAction)
        return;
    const QString undo = stepText(history->nextUndo());
    const QString redo = stepText(history->nextRedo());
    const QString undoTip = undo.isEmpty() ? tr("Nothing to undo") : tr("Undo: %1").arg(undo);
    const QString redoTip = redo.isEmpty() ? tr("Nothing to redo") : tr("Redo: %1").arg(redo);
    m_btnUndo->setEnabled(!undo.isEmpty());
    m_btnRedo->setEnabled(!redo.isEmpty());
    m_btnUndo->setToolTip(undoTip);
    m_btnRedo->setToolTip(redoTip);
    m_undoAction->setEnabled(!undo.isEmpty());
    m_redoAction->setEnabled(!redo.isEmpty());
    m_undoAction->setToolTip(undoTip);
    m_redoAction->setToolTip(redoTip);

    // the simplified view edits the axes, the curves page belongs to them
    std::set<std::string> pages;
    for (const kxr::ProfileDifference &d : history->unsavedDifferences())
        pages.insert(d.page);
    struct Mark {
        const char *image;
        const char *page;
        const char *alsoPage;
    };
    constexpr Mark kMarks[] = {
        { "img_axs", "Axes", "Curves" },
        { "img_lite", "Axes", "Curves" },
        { "img_btn", "Buttons", nullptr },
        { "img_out", "LEDs", nullptr },
        { "img_hlp", "Profile", nullptr },
    };
    for (const Mark &m : kMarks) {
        if (PageImage *img = pageImage(m.image))
            img->setUnsaved(pages.count(m.page) > 0 || (m.alsoPage && pages.count(m.alsoPage) > 0));
    }
    if (FormHELP->historyShown())
        FormHELP->historyPanel()->refreshDifference();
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
    if (profile().history() && !controller().busy())
        profile().history()->undo();
}

void TFormMain::redoEdit()
{
    if (profile().history() && !controller().busy())
        profile().history()->redo();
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
        FormHELP->btnWrite_PCClick();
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

// ---- what the journeys ask

void TFormMain::notice(const std::string &text, bool prefixed)
{
    TFormMSG::notice(this, prefixed ? tr("Error ") + uiText(text) : uiText(text));
}

bool TFormMain::confirm(const std::string &text)
{
    return TFormMSG::question(this, uiText(text));
}

void TFormMain::backupFailed(const std::string &error)
{
    TFormMSG::notice(this,
        tr("The profile was saved to the device, but its backup copy could not be written:\r\n%1").arg(uiText(error)));
}

bool TFormMain::offerWriteBack(const std::string &error)
{
    const QString text = uiText(error)
        + tr("\r\nThe device now holds a partly written profile. The previous profile was kept.")
        + tr("\r\nWrite the previous profile back to the device?");
    return TFormMSG::question(this, text);
}

bool TFormMain::confirmWrite(const WriteConfirmation &write)
{
    QStringList identity;
    using Field = WriteConfirmation::IdentityChange::Field;
    for (const auto &change : write.identity) {
        const QString before = QString::fromStdString(change.before);
        const QString after = QString::fromStdString(change.after);
        if (change.field == Field::Name)
            identity << tr("name %1 \u2192 %2").arg(before, after);
        else if (change.field == Field::Vid)
            identity << tr("VID %1 \u2192 %2").arg(before, after);
        else
            identity << tr("PID %1 \u2192 %2").arg(before, after);
    }
    QString message = tr("Write the profile to the device?");
    if (!identity.isEmpty())
        message = tr("This write changes the controller's USB identity (%1). The controller will come back "
                     "under another id, and games lose their bindings for it. Write anyway?")
                      .arg(identity.join(", "));
    QStringList details;
    if (write.listChanges) {
        if (write.deviceRead) {
            for (const kxr::ProfileDifference &d : write.differences)
                details << uiText(d.page) + ": " + QString::fromStdString(d.place) + ": "
                        + QString::fromStdString(d.before) + " \u2192 " + QString::fromStdString(d.after);
            if (details.isEmpty())
                details << tr("Nothing changes on the device.");
        } else {
            details << tr("The profile on the device was not read: all of it is written.");
        }
    }
    return TFormMSG::question(this, message, details.join("\n"));
}
