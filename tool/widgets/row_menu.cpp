/*
 * Builds a table's context menu from a list of row operations and reports the chosen one by
 * signal. The constructor ties each entry to its operation and takes over the table's context menu
 * requests. A right click then runs request(), which may move the current cell, may refuse, and
 * otherwise pops the menu up.
 */
#include "tool/widgets/row_menu.h"

#include <QTableWidget>
#include <utility>

using kxr::RowOperation;

RowMenu::RowMenu(QTableWidget *table, const QString &objectName,
    std::initializer_list<std::optional<RowOperation>> entries, Options options)
    : QMenu(table)
    , m_table(table)
    , m_options(std::move(options))
{
    setObjectName(objectName);
    for (const std::optional<RowOperation> &entry : entries) {
        if (!entry) {
            addSeparator();
            continue;
        }
        // Copied out so that the lambda holds its own value; the list's entries do not outlive the
        // constructor call.
        const RowOperation operation = *entry;
        QAction *action = addAction(text(operation));
        action->setObjectName(actionName(operation));
        connect(action, &QAction::triggered, this, [this, operation] { emit operationChosen(operation); });
    }
    // The table emits customContextMenuRequested only under this policy.
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table, &QWidget::customContextMenuRequested, this, &RowMenu::request);
}

void RowMenu::addEditActions(QAction *undo, QAction *redo)
{
    addSeparator();
    addAction(undo);
    addAction(redo);
    // A QMenu does not show its actions' tooltips unless told to.
    setToolTipsVisible(true);
}

QString RowMenu::text(RowOperation operation)
{
    switch (operation) {
    case RowOperation::Insert:
        return tr("Insert");
    case RowOperation::Copy:
        return tr("Copy");
    case RowOperation::Delete:
        return tr("Delete");
    case RowOperation::MoveUp:
        return tr("Move Up");
    case RowOperation::MoveDown:
        return tr("Move Down");
    }
    return {};
}

QString RowMenu::actionName(RowOperation operation)
{
    switch (operation) {
    case RowOperation::Insert:
        return "menu_ins";
    case RowOperation::Copy:
        return "menu_cpy";
    case RowOperation::Delete:
        return "menu_del";
    case RowOperation::MoveUp:
        return "menu_up";
    case RowOperation::MoveDown:
        return "menu_dw";
    }
    return {};
}

void RowMenu::request(const QPoint &position)
{
    // The position is in viewport coordinates, as indexAt expects. A click on empty space gives an
    // invalid index and leaves the current cell alone.
    if (m_options.selectUnderPointer) {
        if (const QModelIndex at = m_table->indexAt(position); at.isValid())
            m_table->setCurrentCell(at.row(), at.column());
    }
    // Asked after the cell has moved, so the answer can depend on the row just clicked.
    if (m_options.canOpen && !m_options.canOpen())
        return;
    popup(m_table->viewport()->mapToGlobal(position));
}
