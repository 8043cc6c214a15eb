/*
 * Gives the application its dark look and paints its icon in code, with no image files. The look
 * is set in layers: base style, font, palette, then a style sheet for the details the palette does
 * not reach. The icon comes from one drawing routine whose measures are fractions of the requested
 * size, so the on and off variants share a shape and differ only in colour.
 */
#include "shift/shift_look.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

namespace kxr::shift {

void applyLook(QApplication &app)
{
    // Fusion draws from the palette set below; a native desktop style may ignore parts of it.
    app.setStyle("Fusion");
    QFont f(QFontDatabase::hasFamily("Tahoma") ? "Tahoma" : "DejaVu Sans");
    f.setPointSize(8);
    app.setFont(f);
    const QColor window = fromTColor(kFlagOff);
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, QColor(220, 220, 220));
    p.setColor(QPalette::Base, QColor(26, 26, 26));
    p.setColor(QPalette::AlternateBase, QColor(48, 48, 48));
    p.setColor(QPalette::Text, QColor(220, 220, 220));
    p.setColor(QPalette::Button, QColor(52, 52, 52));
    p.setColor(QPalette::ButtonText, QColor(225, 225, 225));
    // 13536524 is 0xCE8D0C with red in the low byte, so this is #0c8dce, the blue the style sheet
    // spells out by hand. Change both together.
    p.setColor(QPalette::Highlight, fromTColor(kIndicatorOn));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, fromTColor(kIndicatorOn));
    p.setColor(QPalette::ToolTipText, Qt::white);
    // These follow the plain Text and ButtonText calls because setting a role without a group
    // overwrites it in every group, Disabled included.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(120, 120, 120));
    app.setPalette(p);
    app.setStyleSheet(R"(
        QPushButton { background: #343434; border: 1px solid #505050; border-radius: 3px; padding: 3px 6px; }
        QPushButton:hover { border-color: #0c8dce; }
        QPushButton:pressed { background: #0c8dce; }
        QComboBox { background: #1a1a1a; border: 1px solid #454545; border-radius: 2px; padding: 1px 4px; }
        QComboBox:hover { border-color: #0c8dce; }
        QComboBox QAbstractItemView { background: #1a1a1a; selection-background-color: #0c8dce; }
        QMenu { background: #2a2a2a; border: 1px solid #505050; }
        QMenu::item:selected { background: #0c8dce; }
    )");
}

QIcon trayIcon(bool on)
{
    QIcon icon;
    // Each size is painted afresh instead of scaled, which keeps the small ones sharp.
    for (int size : { 16, 22, 24, 32, 48, 64 })
        icon.addPixmap(trayPixmap(on, size));
    return icon;
}

QPixmap trayPixmap(bool on, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const QColor body = on ? fromTColor(kIndicatorOn) : QColor(70, 70, 70);
    const QColor mark = on ? QColor(255, 255, 255) : QColor(165, 165, 165);
    p.setPen(QPen(body.darker(150), s / 32));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92), s * 0.2, s * 0.2);
    // one source fanning out to two destinations
    const QPointF from(s * 0.27, s * 0.5);
    const QPointF up(s * 0.74, s * 0.28);
    const QPointF down(s * 0.74, s * 0.72);
    // The floor keeps the lines visible in small icons: at 16 pixels 8% is 1.28, so 1.5 is used;
    // at 32 it is 2.56.
    p.setPen(QPen(mark, std::max(1.5, s * 0.08), Qt::SolidLine, Qt::RoundCap));
    QPainterPath fan;
    fan.moveTo(from);
    // Each control point shares its height with the nearer end, so the curve leaves and arrives
    // horizontally.
    fan.cubicTo(QPointF(s * 0.5, s * 0.5), QPointF(s * 0.5, up.y()), up);
    fan.moveTo(from);
    fan.cubicTo(QPointF(s * 0.5, s * 0.5), QPointF(s * 0.5, down.y()), down);
    p.setBrush(Qt::NoBrush);
    p.drawPath(fan);
    p.setPen(Qt::NoPen);
    p.setBrush(mark);
    p.drawEllipse(from, s * 0.12, s * 0.12);
    // When off, the destinations are dimmer (120) than the source (165).
    p.setBrush(on ? mark : QColor(120, 120, 120));
    p.drawEllipse(up, s * 0.09, s * 0.09);
    p.drawEllipse(down, s * 0.09, s * 0.09);
    p.end();
    return pm;
}

} // namespace kxr::shift
