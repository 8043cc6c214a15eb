#pragma once

#include <QColor>
#include <QStyledItemDelegate>

// Paints a table's text cells with one fill and one line of text. The style's item painting
// lays the text out twice per cell (to elide, then to draw); a live table repaints its value
// cells ten times a second, so they take this shorter way. Cells with an icon or a check box
// still go through the style.
class PlainCellDelegate : public QStyledItemDelegate {
public:
    // the selection's colours, as the table's style sheet gives them for its selected items
    PlainCellDelegate(QColor selectedBackground, QColor selectedText, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QColor m_selectedBackground;
    QColor m_selectedText;
};
