#include "tool/widgets/plain_cell_delegate.h"

#include <QGlyphRun>
#include <QPainter>

namespace {

// the style's text margin inside an item-view cell
constexpr int kTextMargin = 3;

// digits and the signs around them: no kerning, no ligatures, no script to itemize
bool isPlainNumber(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || u == '-' || u == '+' || u == '.' || u == ',' || u == ':' || u == '%' || u == ' '
                || u == '/'))
            return false;
    }
    return true;
}

} // namespace

PlainCellDelegate::PlainCellDelegate(QColor selectedBackground, QColor selectedText, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_selectedBackground(selectedBackground)
    , m_selectedText(selectedText)
{
}

void PlainCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!m_grid.isValid()) {
        paintCell(painter, option, option.rect, index);
        return;
    }
    // the cell's last column and row of pixels are the grid's, as the view draws it: the view
    // draws its lines pixel by pixel, and a repainted live cell's lines cost more than its text
    const QRect &r = option.rect;
    paintCell(painter, option, r.adjusted(0, 0, -1, -1), index);
    painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), m_grid);
    painter->fillRect(QRect(r.left(), r.bottom(), r.width() - 1, 1), m_grid);
}

void PlainCellDelegate::paintCell(
    QPainter *painter, const QStyleOptionViewItem &option, const QRect &rect, const QModelIndex &index) const
{
    QStyleOptionViewItem o = option;
    o.rect = rect;
    initStyleOption(&o, index);
    if (o.features & (QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator)) {
        QStyleOptionViewItem inside = option;
        inside.rect = rect;
        QStyledItemDelegate::paint(painter, inside, index);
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
    if (isPlainNumber(o.text)) {
        painter->save();
        painter->setPen(selected ? m_selectedText : o.palette.color(QPalette::Text));
        const bool drawn = drawNumber(painter, o, textRect);
        painter->restore();
        if (drawn)
            return;
    }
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

// A live table repaints its changing numbers ten times a second; the text layout (itemizing and
// shaping) was most of a cell's cost. Digits map one to one onto the font's glyphs, so the run
// is built from the raw font's glyph indexes and advances and placed as the layout would.
bool PlainCellDelegate::drawNumber(QPainter *painter, const QStyleOptionViewItem &o, const QRect &textRect) const
{
    if (!m_rawFont.isValid() || m_numberFont != o.font) {
        m_numberFont = o.font;
        m_rawFont = QRawFont::fromFont(o.font);
    }
    if (!m_rawFont.isValid())
        return false;
    const QList<quint32> glyphs = m_rawFont.glyphIndexesForString(o.text);
    if (glyphs.contains(0))
        return false; // a character the font lacks: the layout finds a fallback
    const QList<QPointF> advances = m_rawFont.advancesForGlyphIndexes(glyphs);
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    qreal width = 0;
    for (const QPointF &a : advances) {
        positions.append(QPointF(width, 0));
        width += a.x();
    }
    if (width > textRect.width())
        return false;
    const Qt::Alignment align = QStyle::visualAlignment(o.direction, o.displayAlignment);
    if (!(align & Qt::AlignVCenter))
        return false;
    qreal x = textRect.left();
    if (align & Qt::AlignRight)
        x = textRect.right() + 1 - width;
    else if (align & Qt::AlignHCenter)
        x = textRect.left() + (textRect.width() - width) / 2;
    // where the text layout puts a single line's baseline
    const qreal ascent = m_rawFont.ascent();
    const qreal y = textRect.top() + (textRect.height() - (ascent + m_rawFont.descent())) / 2 + ascent;
    QGlyphRun run;
    run.setRawFont(m_rawFont);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter->drawGlyphRun(QPointF(x, qRound(y)), run);
    return true;
}
