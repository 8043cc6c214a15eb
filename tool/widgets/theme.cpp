#include "tool/widgets/theme.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QWidget>

namespace kxr::theme {

QFont baseFont()
{
    QFont f(QFontDatabase::hasFamily("Tahoma") ? "Tahoma" : "DejaVu Sans");
    f.setPointSize(8);
    return f;
}

void apply(QApplication &app)
{
    app.setStyle("Fusion");
    app.setFont(baseFont());
    QPalette p;
    p.setColor(QPalette::Window, kWindow);
    p.setColor(QPalette::WindowText, kText);
    p.setColor(QPalette::Base, QColor(28, 28, 28));
    p.setColor(QPalette::AlternateBase, kPanel);
    p.setColor(QPalette::Text, kText);
    p.setColor(QPalette::Button, kPanel);
    p.setColor(QPalette::ButtonText, kText);
    p.setColor(QPalette::Highlight, kBlue);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, kBlue);
    p.setColor(QPalette::ToolTipText, Qt::white);
    p.setColor(QPalette::Disabled, QPalette::Text, kMuted);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, kMuted);
    p.setColor(QPalette::Disabled, QPalette::WindowText, kMuted);
    app.setPalette(p);
    app.setStyleSheet(R"(
        QGroupBox { border: 1px solid #4a4a4a; border-radius: 3px; margin-top: 14px; padding-top: 6px; }
        QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 4px; color: #9fc9ee; font-weight: bold; }
        QPushButton { background: #3a3a3a; border: 1px solid #555; border-radius: 3px; padding: 3px 8px; color: #e1e1e1; }
        QPushButton:hover { background: #474747; border-color: #166eb9; }
        QPushButton:pressed { background: #166eb9; }
        QPushButton:disabled { color: #777; background: #2e2e2e; border-color: #3c3c3c; }
        QTreeWidget, QPlainTextEdit, QLineEdit { border: 1px solid #4a4a4a; }
        QHeaderView::section { background: #303030; color: #cfcfcf; border: 0; border-right: 1px solid #444; padding: 3px; }
        QProgressBar { border: 1px solid #555; border-radius: 2px; background: #1c1c1c; text-align: center; color: white; }
        QProgressBar::chunk { background: #166eb9; }
        QToolTip { color: white; background: #166eb9; border: 0; }
    )");
}

QPixmap logo(QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    const qreal s = std::min(w, h);
    // a stick head in a ring, then the name
    QRectF ring(w / 2 - s * 0.42, h / 2 - s * 0.42, s * 0.84, s * 0.84);
    if (w > h * 1.6)
        ring = QRectF(4, 4, h - 8, h - 8);
    QLinearGradient g(ring.topLeft(), ring.bottomRight());
    g.setColorAt(0, QColor(40, 140, 220));
    g.setColorAt(1, kBlue.darker(140));
    p.setPen(QPen(QColor(30, 30, 30), s * 0.02));
    p.setBrush(g);
    p.drawEllipse(ring);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 240, 240));
    const QPointF c = ring.center();
    const qreal r = ring.width() / 2;
    p.drawRoundedRect(QRectF(c.x() - r * 0.12, c.y() - r * 0.55, r * 0.24, r * 0.95), r * 0.1, r * 0.1);
    p.drawEllipse(QPointF(c.x(), c.y() - r * 0.55), r * 0.22, r * 0.22);
    p.setBrush(QColor(200, 40, 40));
    p.drawEllipse(QPointF(c.x(), c.y() - r * 0.58), r * 0.08, r * 0.08);
    p.setBrush(QColor(240, 240, 240));
    p.drawRoundedRect(QRectF(c.x() - r * 0.5, c.y() + r * 0.38, r, r * 0.18), r * 0.05, r * 0.05);
    if (w > h * 1.6) {
        QFont f = baseFont();
        f.setBold(true);
        f.setPixelSize(int(h * 0.42));
        p.setFont(f);
        p.setPen(kText);
        QRectF text(ring.right() + 8, 0, w - ring.right() - 8, h * 0.62);
        p.drawText(text, Qt::AlignLeft | Qt::AlignBottom, QCoreApplication::translate("theme", "KXR"));
        f.setBold(false);
        f.setPixelSize(int(h * 0.16));
        p.setFont(f);
        p.setPen(kMuted);
        p.drawText(QRectF(ring.right() + 10, h * 0.62, w, h * 0.3), Qt::AlignLeft | Qt::AlignTop,
            QCoreApplication::translate("theme", "JOY SETUP"));
    }
    return pm;
}

void setStyleSheetIfChanged(QWidget *w, const QString &style)
{
    if (w->styleSheet() != style)
        w->setStyleSheet(style);
}

} // namespace kxr::theme
