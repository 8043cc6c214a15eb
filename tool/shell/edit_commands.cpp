/*
 * Gives undo and redo one implementation behind the shortcuts and the menu actions, and keeps
 * those actions and the header's buttons in step with the history. ProfileModel::historyChanged
 * drives refresh, which reads the next step in each direction, then marks the page images that
 * have unsaved differences. The history can be null, so each use checks it first.
 */
#include "tool/shell/edit_commands.h"

#include <QAction>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <set>

#include "tool/pages/profile/backup_history_panel.h"
#include "tool/pages/profile/uFormHELP.h"
#include "tool/session/tool_session.h"
#include "tool/shell/main_header.h"
#include "tool/shell/page_image.h"
#include "tool/widgets/ui_text.h"

EditCommands::EditCommands(QWidget *window, ToolSession &session, MainHeader &header,
    std::function<PageImage *(const QString &name)> image, TFormHELP *profilePage)
    : QObject(window)
    , m_session(session)
    , m_header(header)
    , m_image(std::move(image))
    , m_profilePage(profilePage)
{
    auto *undo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), window);
    undo->setObjectName("shortcutUndo");
    connect(undo, &QShortcut::activated, this, &EditCommands::undo);
    auto *redo = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), window);
    redo->setObjectName("shortcutRedo");
    connect(redo, &QShortcut::activated, this, &EditCommands::redo);
    m_shortcuts = { undo, redo };

    m_undo = new QAction(tr("Undo"), window);
    m_undo->setObjectName("menu_undo");
    m_redo = new QAction(tr("Redo"), window);
    m_redo->setObjectName("menu_redo");
    connect(m_undo, &QAction::triggered, this, &EditCommands::undo);
    connect(m_redo, &QAction::triggered, this, &EditCommands::redo);
    connect(&session.profile, &ProfileModel::historyChanged, this, &EditCommands::refresh);
    // Sets the first state, since the signal reports only what happens after the connect. Both
    // actions must exist by now because refresh writes to them.
    refresh();
}

// A request made while the controller is busy is dropped, not queued. The buttons don't show this:
// refresh enables them by the history alone.
void EditCommands::undo()
{
    if (kxr::UndoHistory *h = m_session.profile.history(); h && !m_session.controller.busy())
        h->undo();
}

void EditCommands::redo()
{
    if (kxr::UndoHistory *h = m_session.profile.history(); h && !m_session.controller.busy())
        h->redo();
}

// An empty result means there is no step, and refresh disables the controls on it, so a step that
// exists must give some text. A label wins over the first difference, and a step with neither
// reads "an edit".
QString EditCommands::stepText(const std::optional<kxr::UndoHistory::StepDescription> &step) const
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
    // The count includes the difference already spelled out: a step of 3 changes ends in "(and 2
    // more)".
    if (step->changes > 1)
        text += tr(" (and %1 more)").arg(step->changes - 1);
    return text;
}

void EditCommands::refresh()
{
    kxr::UndoHistory *history = m_session.profile.history();
    if (!history)
        return;
    const QString undo = stepText(history->nextUndo());
    const QString redo = stepText(history->nextRedo());
    const QString undoTip = undo.isEmpty() ? tr("Nothing to undo") : tr("Undo: %1").arg(undo);
    const QString redoTip = redo.isEmpty() ? tr("Nothing to redo") : tr("Redo: %1").arg(redo);
    m_header.undo()->setEnabled(!undo.isEmpty());
    m_header.redo()->setEnabled(!redo.isEmpty());
    m_header.undo()->setToolTip(undoTip);
    m_header.redo()->setToolTip(redoTip);
    m_undo->setEnabled(!undo.isEmpty());
    m_redo->setEnabled(!redo.isEmpty());
    m_undo->setToolTip(undoTip);
    m_redo->setToolTip(redoTip);

    // the simplified view edits the axes, the curves page belongs to them
    std::set<std::string> pages;
    // Several differences on one page collapse into a single entry, as a mark only says whether
    // there are any.
    for (const kxr::ProfileDifference &d : history->unsavedDifferences())
        pages.insert(d.page);
    struct Mark {
        const char *image;
        const char *page;
        const char *alsoPage;
    };
    // The page names are compared with ProfileDifference::page as it stands, before uiText, so
    // they must match it exactly and not be translated. An unsaved difference on Curves alone
    // marks both img_axs and img_lite.
    constexpr Mark kMarks[] = {
        { "img_axs", "Axes", "Curves" },
        { "img_lite", "Axes", "Curves" },
        { "img_btn", "Buttons", nullptr },
        { "img_out", "LEDs", nullptr },
        { "img_hlp", "Profile", nullptr },
    };
    for (const Mark &m : kMarks) {
        // An image that isn't there is skipped. The others are set either way, so a mark also goes
        // away once its page has no difference left.
        if (PageImage *img = m_image(m.image))
            img->setUnsaved(pages.count(m.page) > 0 || (m.alsoPage && pages.count(m.alsoPage) > 0));
    }
    if (m_profilePage->historyShown())
        m_profilePage->historyPanel()->refreshDifference();
}

// Switches only the two shortcuts; the menu actions and header buttons keep the state refresh gave
// them.
void EditCommands::setEnabled(bool on)
{
    for (QShortcut *sc : m_shortcuts)
        sc->setEnabled(on);
}
