#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "core/files/backup_history.h"
#include "core/profile/profile_document.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

// The PROFILE page's History view: the backups of one folder, newest first, what each changed,
// and what restoring the chosen one would change in the editors. The listing and comparisons
// are core/files/backup_history; this only shows them and forwards the restore.
class BackupHistoryPanel : public QWidget {
    Q_OBJECT
public:
    BackupHistoryPanel(const kxr::ProfileDocument &editors, QWidget *parent);

    // lists `folder` again, keeping the chosen backup when it is still there
    void setFolder(const QString &folder);
    QString folder() const { return m_folder; }
    void reload();
    // what restoring the chosen backup changes, after the editors changed
    void refreshDifference() { showSelected(); }
    // how a folder is chosen by hand; an empty answer is a cancel
    void setFolderChooser(std::function<QString()> chooser) { m_chooser = std::move(chooser); }

    const std::vector<kxr::BackupEntry> &entries() const { return m_entries; }
    QTreeWidget *list() const { return m_list; }
    QPlainTextEdit *difference() const { return m_difference; }

    static QString originText(kxr::BackupOrigin origin);
    static QString summary(const kxr::BackupEntry &entry);
    // a changed control by its editor's caption ("Axes ZOOM: Action button"), in the interface
    // language; a table cell by its row and column
    static QString placeCaption(const kxr::ProfileDifference &difference);

signals:
    void restoreRequested(const QString &file);
    void closeRequested();

private:
    void showSelected();
    int selectedRow() const;

    const kxr::ProfileDocument &m_editors;
    std::function<QString()> m_chooser;
    QString m_folder;
    std::vector<kxr::BackupEntry> m_entries;
    QLabel *m_folderLabel = nullptr;
    QTreeWidget *m_list = nullptr;
    QPlainTextEdit *m_difference = nullptr;
    QPushButton *m_restore = nullptr;
};
