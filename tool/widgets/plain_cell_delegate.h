#pragma once

#include <QColor>
#include <QFont>
#include <QRawFont>
#include <QStyledItemDelegate>

// Paints a table's text cells with one fill and one line of text. The style's item painting
// lays the text out twice per cell (to elide, then to draw); a live table repaints its value
// cells ten times a second, so they take this shorter way. Cells with an icon or a check box
// still go through the style. Numbers skip the text layout altogether (see drawNumber).
class PlainCellDelegate : public QStyledItemDelegate {
public:
    // the selection's colours, as the table's style sheet gives them for its selected items
    PlainCellDelegate(QColor selectedBackground, QColor selectedText, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // the table's grid drawn with the cells in this colour (the one the view's grid is given),
    // with the view's own grid turned off; an invalid colour: no grid
    void setGrid(const QColor &colour) { m_grid = colour; }

private:
    void paintCell(
        QPainter *painter, const QStyleOptionViewItem &option, const QRect &rect, const QModelIndex &index) const;

    // draws a number as a glyph run; false when it does not fit and must be elided
    bool drawNumber(QPainter *painter, const QStyleOptionViewItem &o, const QRect &textRect) const;

    QColor m_grid;
    QColor m_selectedBackground;
    QColor m_selectedText;
    // the raw font of the last font a number was drawn in
    mutable QFont m_numberFont;
    mutable QRawFont m_rawFont;
};
