/*
 * Paints an axis scene into an image, with the output band above the scene's middle line and the
 * input band below it. Positions and texts come ready-made from the scene; only the band edges are
 * worked out here from its middle. Later items are painted over earlier ones.
 */
#include "tool/widgets/axis_preview.h"

#include <QCoreApplication>
#include <QFont>
#include <QPainter>
#include <QPen>

namespace {

const QColor kBackground(85, 85, 85);
const QColor kFrame(255, 255, 255);
const QColor kOutput(50, 145, 47, 127);
const QColor kInput(12, 141, 206, 127);
const QColor kDeadZone(255, 0, 0);

QFont tahoma(int pixels)
{
    QFont f("Tahoma");
    f.setPixelSize(pixels);
    return f;
}

void text(QPainter &p, int x, int y, const QString &s, const QColor &colour, int pixels)
{
    p.setFont(tahoma(pixels));
    p.setPen(colour);
    p.drawText(QRect(x, y, 1000, pixels * 2), Qt::AlignLeft | Qt::AlignTop, s);
}

void outline(QPainter &p, int left, int top, int right, int bottom, const QColor &colour)
{
    p.setPen(QPen(colour, 1));
    p.setBrush(Qt::NoBrush);
    // The callers pass edges, while QRectF wants a width and a height.
    p.drawRect(QRectF(left, top, right - left, bottom - top));
}

} // namespace

QImage drawAxisPreview(const kxr::AxisPreviewScene &s)
{
    QImage image(s.width, s.height, QImage::Format_ARGB32_Premultiplied);
    image.fill(kBackground);
    // An image without area is null and can't be painted on.
    if (s.width <= 0 || s.height <= 0)
        return image;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    outline(p, 0, 0, s.width - 1, s.height - 1, kFrame);

    text(p, s.centre - 140, 45, QCoreApplication::translate("AxisPreview", "Axis logical (output)"), kOutput, 24);
    text(p, s.centre - 140, 165, QCoreApplication::translate("AxisPreview", "Axis source (input)"), kInput, 24);

    const int mid = s.middle;
    // With a middle of 100 the output spans run from 2 to 98 and the input band from 102 to 198.
    for (const auto &span : s.output)
        outline(p, span.left, 2, span.right, mid - 2, kOutput);
    // The marker is 4 pixels wide around its position: 50 covers 48 to 52.
    p.fillRect(QRectF(s.outputMarker - 2, 4, 4, mid - 8), kOutput);
    text(p, s.outputTextX, s.outputTextY, QString::fromStdString(s.outputText), kOutput, 16);

    // Without an input the lower band keeps just its caption.
    if (!s.input)
        return image;
    outline(p, 0, mid + 2, s.scale, 2 * mid - 2, kInput);
    for (const auto &zone : s.deadZones)
        outline(p, zone.left, mid + 2, zone.right, 2 * mid - 2, kDeadZone);
    const QColor marker = s.inputInDeadZone ? kDeadZone : kInput;
    p.fillRect(QRectF(s.inputMarker - 2, mid + 4, 4, mid - 8), marker);
    text(p, s.inputTextX, s.inputTextY, QString::fromStdString(s.inputText), marker, 16);
    return image;
}
