/*
 * Draws a fixed-size push button by hand: a rounded panel, a line glyph picked by m_glyph and a
 * bold caption under it. The setters and the hover events only store a flag and call update(), and
 * paintEvent derives colours, glyph and caption from those flags on the next repaint. The pressed
 * look is set from outside through setPressedPicture and is separate from the button's own
 * mouse-down state, so a click does not change it by itself.
 */
#include "tool/shell/page_image.h"

#include <QPainter>
#include <QPainterPath>

#include "tool/widgets/theme.h"

PageImage::PageImage(const QString &name, const QString &caption, Glyph glyph, QWidget *parent)
    : QAbstractButton(parent)
    , m_glyph(glyph)
{
    setObjectName(name);
    setText(caption); // the painted caption is the button's text, so accessibility and translation see it
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void PageImage::setPressedPicture(bool pressed)
{
    m_pressed = pressed;
    update();
}

void PageImage::setUnsaved(bool unsaved)
{
    // Returns early on an unchanged state, so repeated calls neither reset the tooltip nor
    // repaint.
    if (m_unsaved == unsaved)
        return;
    m_unsaved = unsaved;
    setToolTip(unsaved ? tr("This page holds changes that are not saved") : QString());
    update();
}

void PageImage::enterEvent(QEnterEvent *)
{
    m_hover = true;
    update();
}

void PageImage::leaveEvent(QEvent *)
{
    m_hover = false;
    update();
}

void PageImage::paintEvent(QPaintEvent *)
{
    using namespace kxr::theme;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by one pixel so the antialiased border is not cut at the widget's edge: 112 by 92
    // becomes the area from (1, 1) to (111, 91).
    QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor fill = m_pressed ? kBlue : (m_hover ? kPanelLight : kPanel);
    if (!isEnabled())
        fill = fill.darker(130);
    p.setPen(QPen(m_pressed ? kBlue.lighter(130) : QColor(70, 70, 70), 1));
    p.setBrush(fill);
    p.drawRoundedRect(r, 4, 4);

    QColor ink = isEnabled() ? (m_pressed || m_hover ? Qt::white : kText) : kMuted;
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Glyph offsets are relative to this point, (56, 35) at the fixed size; the caption band
    // starts at y 65, below the lowest glyph line at 54.
    const QPointF c(r.center().x(), r.top() + 34);
    switch (m_glyph) {
    case Glyph::Lite:
    case Glyph::Axes: {
        p.drawLine(c + QPointF(-22, 14), c + QPointF(22, 14));
        p.drawLine(c + QPointF(-22, 14), c + QPointF(-22, -18));
        QPainterPath curve(c + QPointF(-22, 14));
        curve.cubicTo(c + QPointF(-4, 14), c + QPointF(4, -18), c + QPointF(22, -18));
        p.drawPath(curve);
        if (m_glyph == Glyph::Lite)
            p.drawEllipse(c + QPointF(14, 6), 5, 5);
        break;
    }
    case Glyph::Buttons:
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j)
                p.drawEllipse(c + QPointF(-16 + i * 16, -8 + j * 16), 5, 5);
        break;
    case Glyph::Leds:
        p.drawEllipse(c + QPointF(0, -4), 10, 10);
        for (int i = 0; i < 8; ++i) {
            QTransform t;
            t.rotate(i * 45);
            // Only the offsets are rotated, not the centre: eight rays, 45 degrees apart, run from
            // radius 14 to 19 around the circle of radius 10.
            p.drawLine(c + QPointF(0, -4) + t.map(QPointF(0, -14)), c + QPointF(0, -4) + t.map(QPointF(0, -19)));
        }
        p.drawLine(c + QPointF(-4, 8), c + QPointF(4, 8));
        p.drawLine(c + QPointF(-3, 12), c + QPointF(3, 12));
        break;
    case Glyph::Profile:
        p.drawRoundedRect(QRectF(c.x() - 15, c.y() - 19, 30, 36), 2, 2);
        for (int i = 0; i < 4; ++i)
            p.drawLine(c + QPointF(-9, -11 + i * 8), c + QPointF(9, -11 + i * 8));
        break;
    case Glyph::Firmware:
        p.drawRect(QRectF(c.x() - 14, c.y() - 14, 28, 28));
        for (int i = 0; i < 4; ++i) {
            p.drawLine(c + QPointF(-10 + i * 7, -14), c + QPointF(-10 + i * 7, -19));
            p.drawLine(c + QPointF(-10 + i * 7, 14), c + QPointF(-10 + i * 7, 19));
        }
        break;
    }
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(ink);
    p.drawText(QRectF(r.left(), r.bottom() - 26, r.width(), 20), Qt::AlignCenter, m_unsaved ? text() + " *" : text());
}
