/*
 * Lists the backups of one folder and shows what restoring the selected one would change in the
 * editors. A reload fills m_entries and the list in the same order, so a row number is also an
 * index into m_entries. Selecting a row loads its file again and compares it with the editors. The
 * panel does not restore anything itself: it emits the file's path in restoreRequested and leaves
 * the rest to whoever is connected.
 */
#include "tool/pages/profile/backup_history_panel.h"

#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/profile/control_captions.h"
#include "tool/widgets/theme.h"
#include "tool/widgets/ui_text.h"

using namespace kxr;

namespace {

// Names, ids, values and paths shown here pass through printable first, because they come from
// files and folders and not from the program's own texts.
QString printableText(const std::string &text)
{
    return QString::fromStdString(printable(text));
}

// Removes one colon at the end, the ASCII one or the full-width U+FF1A that a translated caption
// may carry, so that captions can be joined without doubled colons.
QString withoutColon(QString text)
{
    if (text.endsWith(':') || text.endsWith(QChar(0xFF1A)))
        text.chop(1);
    return text;
}

} // namespace

// Joins group, row and caption as the editor shows them: group "Axis:", row "3" and caption
// "Deadzone:" give "Axis 3: Deadzone". A place without a control caption falls back to its compact
// form.
QString BackupHistoryPanel::placeCaption(const ProfileDifference &difference)
{
    const auto c = controlCaption(difference.place);
    if (!c)
        return QString::fromStdString(compactPlace(difference.place));
    // The translation call takes zero-terminated strings, so the parts are copied into std::string
    // first. The emptiness test on the caption avoids a dangling ": " at the end.
    const std::string context(c->context), group(c->group), caption(c->caption);
    QString text = withoutColon(QCoreApplication::translate(context.c_str(), group.c_str()));
    if (!c->row.empty())
        text += " " + QString::fromStdString(c->row);
    if (!caption.empty())
        text += ": " + withoutColon(QCoreApplication::translate(context.c_str(), caption.c_str()));
    return text;
}

BackupHistoryPanel::BackupHistoryPanel(const ProfileDocument &editors, QWidget *parent)
    : QWidget(parent)
    , m_editors(editors)
{
    setObjectName("PnlHistory");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *top = new QHBoxLayout;
    auto *caption = new QLabel(tr("Backups in"), this);
    m_folderLabel = new QLabel(this);
    m_folderLabel->setObjectName("history_folder");
    m_folderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    kxr::theme::setTextColour(m_folderLabel, kxr::theme::kHeading);
    auto *choose = new QPushButton(tr("Choose folder…"), this);
    choose->setObjectName("btnHistoryFolder");
    auto *reloadButton = new QPushButton(tr("Reload"), this);
    reloadButton->setObjectName("btnHistoryReload");
    auto *back = new QPushButton(tr("Back to the profile"), this);
    back->setObjectName("btnHistoryClose");
    top->addWidget(caption);
    top->addWidget(m_folderLabel, 1);
    top->addWidget(choose);
    top->addWidget(reloadButton);
    top->addWidget(back);
    layout->addLayout(top);

    auto *split = new QSplitter(Qt::Vertical, this);
    m_list = new QTreeWidget(split);
    m_list->setObjectName("history_list");
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels(
        { tr("Date and time"), tr("Profile"), tr("VID:PID"), tr("Written by"), tr("Changes since the one before") });
    // Widths for the first four columns; the fifth holds the summary and stretches over what is
    // left.
    const int widths[] = { 150, 190, 90, 120 };
    for (int i = 0; i < 4; ++i)
        m_list->setColumnWidth(i, widths[i]);
    m_list->header()->setStretchLastSection(true);
    auto *lower = new QWidget(split);
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    m_difference = new QPlainTextEdit(lower);
    m_difference->setObjectName("history_difference");
    m_difference->setReadOnly(true);
    m_difference->setLineWrapMode(QPlainTextEdit::NoWrap);
    lowerLayout->addWidget(m_difference, 1);
    auto *actions = new QHBoxLayout;
    m_restore = new QPushButton(tr("Restore into the editors"), lower);
    m_restore->setObjectName("btnRestoreBackup");
    m_restore->setToolTip(tr("Loads this backup as one edit you can undo; SAVE KXR DEVICE then writes it"));
    // Stays disabled until showSelected has managed to load a backup.
    m_restore->setEnabled(false);
    actions->addStretch();
    actions->addWidget(m_restore);
    lowerLayout->addLayout(actions);
    split->addWidget(m_list);
    split->addWidget(lower);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);

    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] { showSelected(); });
    connect(m_restore, &QPushButton::clicked, this, [this] {
        // The row is looked up at the moment of the click, and a damaged entry is refused here as
        // well, independently of the button's state.
        const int row = selectedRow();
        if (row >= 0 && !m_entries[static_cast<std::size_t>(row)].damaged)
            emit restoreRequested(QString::fromStdString(m_entries[static_cast<std::size_t>(row)].file.string()));
    });
    connect(choose, &QPushButton::clicked, this, [this] {
        // Without a chooser, or when it returns an empty string, the present folder and list stay
        // as they are.
        const QString chosen = m_chooser ? m_chooser() : QString();
        if (!chosen.isEmpty())
            setFolder(chosen);
    });
    connect(reloadButton, &QPushButton::clicked, this, &BackupHistoryPanel::reload);
    connect(back, &QPushButton::clicked, this, &BackupHistoryPanel::closeRequested);
}

QString BackupHistoryPanel::originText(BackupOrigin origin)
{
    // Every origin has its own case and there is no default. Unknown leaves the switch and gets
    // the dash, as would a value outside the enumeration.
    switch (origin) {
    case BackupOrigin::Save:
        return tr("SAVE");
    case BackupOrigin::Restore:
        return tr("restore");
    case BackupOrigin::FirmwareUpdate:
        return tr("firmware update");
    case BackupOrigin::CommandLine:
        return tr("command line");
    case BackupOrigin::HeldBeforeFirstWrite:
        return tr("before first write");
    case BackupOrigin::Unknown:
        break;
    }
    return QStringLiteral("-");
}

// The order of the tests decides the text: damage comes before anything else, and a first backup
// is called that even though its list of changes may be empty, which would otherwise read as "no
// changes".
QString BackupHistoryPanel::summary(const BackupEntry &entry)
{
    if (entry.damaged)
        return tr("damaged: %1").arg(uiText(entry.problem));
    if (entry.first)
        return tr("first backup");
    if (entry.changes.empty())
        return tr("no changes");
    // Names at most three places but counts them all: five changes give "5 changes: a, b, c, …",
    // while exactly three give no ellipsis.
    constexpr std::size_t kPlaces = 3;
    QStringList places;
    for (std::size_t i = 0; i < std::min(entry.changes.size(), kPlaces); ++i) {
        const ProfileDifference &d = entry.changes[i];
        // a control by the caption its editor shows, a table cell by its row and column
        places << (controlCaption(d.place) ? placeCaption(d) : uiText(d.page) + " " + placeCaption(d));
    }
    if (entry.changes.size() > kPlaces)
        places << QStringLiteral("\u2026");
    if (entry.changes.size() == 1)
        return tr("1 change: %1").arg(places.join(", "));
    return tr("%1 changes: %2").arg(entry.changes.size()).arg(places.join(", "));
}

void BackupHistoryPanel::setFolder(const QString &folder)
{
    m_folder = folder;
    reload();
}

void BackupHistoryPanel::reload()
{
    // Remembers the selection by file path before the list is cleared. A row number would not do,
    // since new or removed backups shift the rows.
    const QString chosen = selectedRow() >= 0
        ? QString::fromStdString(m_entries[static_cast<std::size_t>(selectedRow())].file.string())
        : QString();
    m_folderLabel->setText(
        m_folder.isEmpty() ? tr("(no controller connected: choose a folder)") : printableText(m_folder.toStdString()));
    m_entries.clear();
    m_list->clear();
    // With no folder, showSelected finds no row, empties the text and disables the restore button.
    if (m_folder.isEmpty()) {
        showSelected();
        return;
    }
    Result<std::vector<BackupEntry>> listed = listBackups(m_folder.toStdString());
    // Returns without calling showSelected, which would replace the error with the message that
    // the folder has no backups.
    if (!listed) {
        m_difference->setPlainText(tr("The folder cannot be read: %1").arg(uiText(listed.error())));
        m_restore->setEnabled(false);
        return;
    }
    // The entries are in place before the first row is added, so any selection change from here on
    // finds the entry that belongs to its row.
    m_entries = std::move(*listed);
    QTreeWidgetItem *select = nullptr;
    for (const BackupEntry &e : m_entries) {
        // Creating the item with the list as parent appends it, which keeps rows and entries in
        // the same order. Sorting the widget would break that pairing.
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(0, QString::fromStdString(e.when));
        item->setText(1, e.damaged ? QString() : printableText(e.name));
        item->setText(2, e.damaged ? QString() : printableText(e.vid + ":" + e.pid));
        item->setText(3, originText(e.origin));
        item->setText(4, summary(e));
        item->setToolTip(0, printableText(e.file.filename().string()));
        if (e.damaged)
            item->setForeground(4, QColor(0xff, 0x5a, 0x5a));
        if (QString::fromStdString(e.file.string()) == chosen)
            select = item;
    }
    // If the earlier file is gone, or nothing was selected, the first row is taken.
    if (!select && m_list->topLevelItemCount() > 0)
        select = m_list->topLevelItem(0);
    if (select)
        m_list->setCurrentItem(select);
    // Needed for an empty listing, where no item becomes current and the signal does not run this.
    showSelected();
}

// Gives -1 for no selection and also for a row beyond m_entries. The second case matters during a
// reload, where the entries are cleared before the rows, and callers index m_entries with the
// result.
int BackupHistoryPanel::selectedRow() const
{
    QTreeWidgetItem *item = m_list->currentItem();
    const int row = item ? m_list->indexOfTopLevelItem(item) : -1;
    return row >= 0 && static_cast<std::size_t>(row) < m_entries.size() ? row : -1;
}

// Brings the text and the restore button into line with the selection. Each early return sets
// both, so nothing is left over from the backup shown before.
void BackupHistoryPanel::showSelected()
{
    const int row = selectedRow();
    if (row < 0) {
        // The message needs a chosen folder with no entries; with entries but no selected row, or
        // with no folder, the text is blank.
        m_difference->setPlainText(
            m_entries.empty() && !m_folder.isEmpty() ? tr("No backups in this folder yet.") : QString());
        m_restore->setEnabled(false);
        return;
    }
    const BackupEntry &e = m_entries[static_cast<std::size_t>(row)];
    if (e.damaged) {
        m_difference->setPlainText(tr("This backup cannot be read: %1").arg(uiText(e.problem)));
        m_restore->setEnabled(false);
        return;
    }
    // read again: the file may have changed since the listing
    const Result<LoadedBackup> backup = loadBackup(e.file);
    if (!backup) {
        m_difference->setPlainText(tr("This backup cannot be read: %1").arg(uiText(backup.error())));
        m_restore->setEnabled(false);
        return;
    }
    // Compares with the editors as they are at this call, not with the preceding backup, so the
    // result can differ from the summary in the list.
    const std::vector<ProfileDifference> changes = restoreDifferences(m_editors, *backup);
    // Enabled before the check for differences, so a backup that equals the editors can still be
    // restored.
    m_restore->setEnabled(true);
    if (changes.empty()) {
        m_difference->setPlainText(tr("The editors hold this profile."));
        return;
    }
    QString text = tr("Restoring this backup changes these values in the editors (%1):").arg(changes.size());
    // grouped by page, the pages in the order they first come
    std::vector<std::string> pages;
    // Collects each page once and keeps the order: changes on pages A, B, A give A, B. A sorted
    // set would lose that order.
    for (const ProfileDifference &d : changes) {
        if (std::find(pages.begin(), pages.end(), d.page) == pages.end())
            pages.push_back(d.page);
    }
    for (const std::string &page : pages) {
        text += "\n\n" + uiText(page);
        // Goes through all the changes again for each page, which puts scattered changes of one
        // page under one heading. A line reads place, value before, arrow, value after, as in
        // "Axis 3: Deadzone: 5 → 10".
        for (const ProfileDifference &d : changes) {
            if (d.page == page)
                text += "\n    " + placeCaption(d) + ": " + printableText(d.before) + " \u2192 "
                    + printableText(d.after);
        }
    }
    m_difference->setPlainText(text);
}
