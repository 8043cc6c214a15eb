#include "tool/widgets/plain_cell_delegate.h"

#include <QPainter>

namespace {

// the style's text margin inside an item-view cell
constexpr int kTextMargin = 3;

} // namespace

PlainCellDelegate::PlainCellDelegate(QColor selectedBackground, QColor selectedText, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_selectedBackground(selectedBackground)
    , m_selectedText(selectedText)
{
}

void PlainCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    if (o.features & (QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const bool selected = o.state & QStyle::State_Selected;
    if (selected)
        painter->fillRect(o.rect, m_selectedBackground);
    else if (o.backgroundBrush.style() != Qt::NoBrush)
        painter->fillRect(o.rect, o.backgroundBrush);
    if (o.text.isEmpty())
        return;
    const QRect textRect = o.rect.adjusted(kTextMargin, 0, -kTextMargin, 0);
    const QFontMetrics metrics(o.font);
    QString text = o.text;
    if (metrics.horizontalAdvance(text) > textRect.width())
        text = metrics.elidedText(text, o.textElideMode, textRect.width());
    painter->save();
    painter->setFont(o.font);
    painter->setPen(selected ? m_selectedText : o.palette.color(QPalette::Text));
    painter->drawText(textRect, static_cast<int>(o.displayAlignment) | Qt::TextSingleLine, text);
    painter->restore();
}
