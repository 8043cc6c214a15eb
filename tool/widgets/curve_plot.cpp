/*
 * Paints a curve set as an image from positions already worked out in the layout. The grid goes
 * down first, then the selection squares, the points and last the spline, so each layer stays
 * visible over the one before. Points are numbered from 1, while the position array starts at 0.
 */
#include "tool/widgets/curve_plot.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <vector>

namespace {

const QColor kBackground(85, 85, 85);
const QColor kGrid(128, 128, 128);
const QColor kSelected(255, 0, 0);
const QColor kCurve(12, 141, 206, 127);

void line(QPainter &p, int width, QPointF a, QPointF b)
{
    p.setPen(QPen(kGrid, width));
    p.drawLine(a, b);
}

// A cardinal spline through every point as Bézier pieces; the ends repeat their point, so the
// curve starts and stops on them. Tension 0.5 makes the tangents half the chord around a point.
QPainterPath cardinalSpline(const std::vector<QPointF> &pts, double tension)
{
    QPainterPath path;
    if (pts.empty())
        return path;
    path.moveTo(pts.front());
    const auto n = pts.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const QPointF &before = pts[i == 0 ? 0 : i - 1];
        const QPointF &from = pts[i];
        const QPointF &to = pts[i + 1];
        const QPointF &after = pts[i + 2 < n ? i + 2 : n - 1];
        // With tension 0.5 each control point lies a sixth of the neighbours' chord away. For x
        // values 0, 60 and 120 the first piece has its control points at 10 and 40, since the
        // missing point before 0 is replaced by 0 itself.
        path.cubicTo(from + (to - before) * (tension / 3.0), to - (after - from) * (tension / 3.0), to);
    }
    return path;
}

} // namespace

QImage drawCurvePlot(const kxr::CurveLayout &layout, kxr::CurveSetType type, const kxr::CurveSelection &selection)
{
    namespace curve = kxr::curve;
    const int w = layout.width;
    const int h = layout.height;
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(kBackground);
    if (layout.points <= 0 || w <= 0 || h <= 0)
        return image;

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kGrid, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0, 0, w - 1, h - 1));

    const int m = curve::kMargin;
    for (int i = 1; i <= layout.points; ++i) {
        const int x = layout.position[static_cast<std::size_t>(i - 1)].x;
        // The first and last lines are drawn thicker and close the grid at the sides.
        line(p, i == 1 || i == layout.points ? 2 : 1, QPointF(x, m), QPointF(x, h - m));
    }
    // 21 lines enclose 20 steps, so both limits belong to the loop.
    for (int i = 0; i <= 20; ++i) {
        const int y = m + i * layout.stepY;
        line(p, i == 0 || i == 20 ? 2 : 1, QPointF(m, y), QPointF(w - m, y));
    }
    line(p, 2, QPointF(m, h / 2.0), QPointF(w - m, h / 2.0));
    if (type == kxr::CurveSetType::Symmetrical)
        line(p, 2, QPointF(w / 2.0, m), QPointF(w / 2.0, h - m));

    p.setPen(Qt::NoPen);
    for (int s : { selection.a, selection.b }) {
        // A selection number outside 1 to points, such as 0, marks nothing.
        if (s < 1 || s > layout.points)
            continue;
        const kxr::CurvePoint c = layout.position[static_cast<std::size_t>(s - 1)];
        // The square is 12 pixels wide and the point drawn on it later 8, which leaves a red rim
        // of 2 pixels.
        p.fillRect(QRectF(c.x - 6, c.y - 6, 12, 12), kSelected);
    }
    std::vector<QPointF> points;
    for (int i = 1; i <= layout.points; ++i) {
        const kxr::CurvePoint c = layout.position[static_cast<std::size_t>(i - 1)];
        p.fillRect(QRectF(c.x - 4, c.y - 4, 8, 8), kCurve);
        points.emplace_back(c.x, c.y);
    }
    p.setPen(QPen(kCurve, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cardinalSpline(points, 0.5));
    return image;
}
