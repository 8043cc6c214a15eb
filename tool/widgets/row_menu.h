#pragma once

#include <QMenu>
#include <QString>
#include <functional>
#include <initializer_list>
#include <optional>

#include "core/profile/table_rows.h"

class QTableWidget;

// The popup menu of a table's rows (Insert, Copy, Delete, Move Up, Move Down), shared by the
// pages that have one. It only says which operation was chosen; the page runs it on its row.
class RowMenu : public QMenu {
    Q_OBJECT
public:
    struct Options {
        // a right click first makes the cell under the pointer the current one
        bool selectUnderPointer = false;
        // the menu opens only when this says so; none: always
        std::function<bool()> canOpen;
    };

    // The entries in the order given; nothing in the list is a separator.
    RowMenu(QTableWidget *table, const QString &objectName,
        std::initializer_list<std::optional<kxr::RowOperation>> entries, Options options);

    // the window's Undo and Redo, after the row entries; their tooltips name the step
    void addEditActions(QAction *undo, QAction *redo);

    static QString text(kxr::RowOperation operation);
    // "menu_ins", the name the handlers of the entry are called after
    static QString actionName(kxr::RowOperation operation);

signals:
    void operationChosen(kxr::RowOperation operation);

private:
    void request(const QPoint &position);

    QTableWidget *m_table;
    Options m_options;
};
