// The main window's edit history: undo/redo, the unsaved marker and the question before edits
// are lost.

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
#include "tool/dialogs/uFormMSG.h"
#include "tool/pages/axes/uFormAXS.h"
#include "tool/pages/buttons/uFormBTN.h"
#include "tool/pages/leds/uFormOUT.h"
#include "tool/pages/profile/backup_history_panel.h"
#include "tool/pages/profile/uFormHELP.h"
#include "tool/shell/auto_firmware.h"
#include "tool/shell/page_image.h"
#include "tool/widgets/ui_text.h"

// Keeps the undo history of the profile document and decides what may happen to edits that are not
// saved yet. A change is grouped either by a mouse press, which groupMouseEdits brackets with
// begin and end, or by the pending handler, which commits when the event-loop turn is over. The
// changed handler then refreshes the title marker, the undo commands and the page marks.
// profileLoaded and profileSaved tell the history what counts as stored, and mayLeaveEdits and
// confirmDeviceWrite ask before edits are dropped or the controller is overwritten.
void TFormMain::startHistory()
{
    m_history = std::make_unique<kxr::UndoHistory>(*m_document);
    // changes outside a mouse press (a cell typed, a SAVE, an import) close at the end of the
    // event-loop turn that made them, so one user action is one step
    m_history->setPendingHandler([this] {
        // The window is the timer's context object, so Qt drops the call if the window is
        // destroyed first. The history is tested again because the commit runs later than the
        // change that asked for it.
        QTimer::singleShot(0, this, [this] {
            if (m_history)
                m_history->commit();
        });
    });
    m_history->setChangedHandler([this] {
        refreshTitle();
        refreshEditCommands();
    });

    auto *undo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this);
    undo->setObjectName("shortcutUndo");
    connect(undo, &QShortcut::activated, this, &TFormMain::undoEdit);
    auto *redo = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), this);
    redo->setObjectName("shortcutRedo");
    connect(redo, &QShortcut::activated, this, &TFormMain::redoEdit);

    // The actions get no key sequence of their own: the keys belong to the two shortcuts above,
    // and Qt treats a sequence held twice in one window as ambiguous.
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

// An empty result means that there is no step, and refreshEditCommands enables the commands by
// that alone, so a step that exists must give some text. A step's own label wins, then its first
// difference, and a step with neither becomes "an edit".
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
    // The first difference is spelled out already, so the rest is one less: a step with 3 changes
    // ends in "(and 2 more)".
    if (step->changes > 1)
        text += tr(" (and %1 more)").arg(step->changes - 1);
    return text;
}

void TFormMain::refreshEditCommands()
{
    // The changed handler is installed before the actions are created, so a call may come while
    // they are still null. startHistory calls once more when they exist.
    if (!m_history || !m_undoAction)
        return;
    const QString undo = stepText(m_history->nextUndo());
    const QString redo = stepText(m_history->nextRedo());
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
    for (const kxr::ProfileDifference &d : m_history->unsavedDifferences())
        pages.insert(d.page);
    // alsoPage is a second page name that lights the same image, or null when there is none. An
    // edit on "Curves" thus marks both img_axs and img_lite.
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

// Replaces the document by a backup as one labelled, undoable step. Unlike the profileImported
// handler it does not call profileLoaded, which would reset the history and clear
// m_restoredBackup.
void TFormMain::restoreBackup(const QString &file)
{
    if (!m_history || m_controller->busy())
        return;
    std::optional<kxr::ButtonsCheck> check;
    {
        // The step object lives until the inner block ends, so the import and the page refreshes
        // that follow it run inside the same labelled step.
        kxr::EditStep step(*m_history, tr("restore the backup %1").arg(QFileInfo(file).fileName()).toStdString());
        check = FormHELP->importBackup(file);
        if (check) {
            FormOUT->BtnLedNamesClick();
            FormBTN->profileLoaded(*check);
            profileShown();
            connect_default_set = false;
            BtnGUIClick();
            // The next write then sends the option bytes made from this document too. The second
            // flag goes to writeOptions as withPcb and stays off here.
            bin_profile_with_options = true;
            bin_profile_with_options_pcb = false;
        }
    }
    if (!check)
        return;
    // the restored profile stays when the controller comes back; SAVE writes it
    config_loaded = true;
    // btnWrite_MKClick reads this flag to file the backup of the next ordinary save under Restore
    // instead of Save. A completed write or a freshly loaded profile clears it.
    m_restoredBackup = true;
}

void TFormMain::undoEdit()
{
    if (m_history && !m_controller->busy())
        m_history->undo();
}

void TFormMain::redoEdit()
{
    if (m_history && !m_controller->busy())
        m_history->redo();
}

// Called when the document has just been filled from a controller or a file. The history starts
// over, so the loaded state is the saved point and the steps before it can no longer be undone.
void TFormMain::profileLoaded()
{
    ++m_profileMarks;
    m_restoredBackup = false;
    if (m_history)
        m_history->reset();
}

void TFormMain::profileSaved()
{
    ++m_profileMarks;
    if (m_history)
        m_history->markSaved();
}

// Returns true when the caller may go on and replace or drop the edits. Of the answers, 2 is the
// save button and 1 is Discard; anything else keeps the edits and stops the caller.
bool TFormMain::mayLeaveEdits()
{
    // an unattended run that has ended closes the program: it never stops at a question
    if (m_automaticRun || !m_history || (m_commandLine && m_commandLine->exitCode()))
        return true;
    // A typed change may still wait for the end of its event-loop turn. Without this commit
    // modified() could miss it and the edit would be lost unasked.
    m_history->commit();
    if (!m_history->modified())
        return true;
    if (!m_devJoy) {
        // nothing to write to: a file keeps them
        const int answer = TFormMSG::choice(
            this, tr("The profile has changes that are not saved."), tr("Save to file…"), tr("Discard"));
        if (answer != 2)
            return answer == 1;
        // A successful file save comes back through profileSavedToFile to profileSaved, which
        // marks the saved point. That is what makes modified() false below.
        FormHELP->btnWrite_PCClick();
        m_history->commit();
        return !m_history->modified(); // the file was written, not chosen away or refused
    }
    const int answer = TFormMSG::choice(
        this, tr("The profile has changes that are not on the device."), tr("Save to the device"), tr("Discard"));
    // The write ends later on the worker, so this path returns false even when the save will
    // succeed. The user repeats the action once the edits are on the device.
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

// Brackets what happens between press and release, so a drag that changes a value many times is
// one undo step. m_mouseStep keeps begin and end paired: a second button pressed meanwhile opens
// nothing, and the first release closes the step.
void TFormMain::groupMouseEdits(QObject *watched, QEvent *event)
{
    if (!m_history)
        return;
    if (event->type() == QEvent::MouseButtonPress && !m_mouseStep) {
        auto *w = qobject_cast<QWidget *>(watched);
        // Presses in other top-level windows, such as dialogs, open no step here.
        if (w && w->window() == this) {
            m_mouseStep = true;
            m_history->begin();
        }
    } else if (event->type() == QEvent::MouseButtonRelease && m_mouseStep) {
        m_mouseStep = false;
        m_history->end();
    }
}

bool TFormMain::confirmDeviceWrite()
{
    // automatic runs never stop at a question: the batch writes a new identity on purpose
    if (m_automaticRun || (m_autoFirmware && m_autoFirmware->running()))
        return true;
    const kxr::ProfileDocument stored = kxr::storedProfile(*m_document);
    auto text = [&](const char *name) { return QString::fromStdString(stored.text(kxr::textControl(name))); };

    // against what the controller enumerates as now: after the write it comes back as the profile says
    QStringList identity;
    const QString name = QString::fromStdString(m_controller->joystickInfo().productName);
    if (text("dev_name") != name)
        identity << tr("name %1 \u2192 %2").arg(name, text("dev_name"));
    const auto vid = kxr::parseHex4(text("dev_vid").toStdString());
    const auto pid = kxr::parseHex4(text("dev_pid").toStdString());
    // A VID text that does not parse counts as 0, so it differs from a real controller's id and is
    // put to the user as an identity change. The PID is treated the same way.
    if (vid.value_or(0) != m_controller->joystickInfo().vendorId)
        identity << tr("VID %1 \u2192 %2")
                        .arg(QString::fromStdString(kxr::hex4(m_controller->joystickInfo().vendorId)), text("dev_vid"));
    if (pid.value_or(0) != m_controller->joystickInfo().productId)
        identity << tr("PID %1 \u2192 %2")
                        .arg(
                            QString::fromStdString(kxr::hex4(m_controller->joystickInfo().productId)), text("dev_pid"));
    // Turning the confirmation setting off silences ordinary writes, but a changed name, VID or
    // PID still asks.
    if (identity.isEmpty() && !m_settings.confirmDeviceWrites)
        return true;

    QString message = tr("Write the profile to the device?");
    if (!identity.isEmpty())
        message = tr("This write changes the controller's USB identity (%1). The controller will come back "
                     "under another id, and games lose their bindings for it. Write anyway?")
                      .arg(identity.join(", "));
    QStringList details;
    if (m_settings.confirmDeviceWrites) {
        // The comparison needs the record last read from or written to this same controller.
        // Without it the question says that the whole profile is written.
        if (lastGoodIsConnected()) {
            kxr::ProfileDocument onDevice;
            (void)kxr::CNF_TO_GUI(*m_lastGood, onDevice);
            for (const kxr::ProfileDifference &d : kxr::documentDifferences(onDevice, stored))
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
