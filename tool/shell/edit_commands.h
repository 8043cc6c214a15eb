#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "core/profile/undo_history.h"

class MainHeader;
class PageImage;
class QAction;
class QShortcut;
class QWidget;
class TFormHELP;
class ToolSession;

// Undo and redo of the editors: UNDO and REDO in the header, Ctrl+Z and Ctrl+Shift+Z, the
// entries of the tables' menus, each with what it takes back; and the page images' marks of the
// pages whose edits are not on the controller yet.
class EditCommands : public QObject {
    Q_OBJECT
public:
    EditCommands(QWidget *window, ToolSession &session, MainHeader &header,
        std::function<PageImage *(const QString &name)> image, TFormHELP *profilePage);

    QAction *undoAction() const { return m_undo; } // menu_undo
    QAction *redoAction() const { return m_redo; } // menu_redo
    // nothing is taken back while a transaction holds the controller
    void undo();
    void redo();
    // after every change of the history
    void refresh();
    // at shutdown: the keys do nothing any more
    void setEnabled(bool on);

private:
    QString stepText(const std::optional<kxr::UndoHistory::StepDescription> &step) const;

    ToolSession &m_session;
    MainHeader &m_header;
    std::function<PageImage *(const QString &name)> m_image;
    TFormHELP *m_profilePage;
    QAction *m_undo = nullptr;
    QAction *m_redo = nullptr;
    std::array<QShortcut *, 2> m_shortcuts {};
};
