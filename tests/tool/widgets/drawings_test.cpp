#include <QColor>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>

#include "core/axes/axis_preview.h"
#include "core/axes/curves.h"
#include "tests/tool/widgets/pixel_difference.h"
#include "tool/widgets/axis_preview.h"
#include "tool/widgets/curve_plot.h"
#include "tool/widgets/plain_cell_delegate.h"
#include "tool/widgets/theme.h"

using namespace kxr;

namespace {

const QColor kBackground(85, 85, 85);

bool isBackground(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y) == kBackground;
}

// the half-transparent blue of points and curve, over whatever lies below
bool isBlue(const QImage &image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return c.blue() > c.red() + 30 && c.blue() > c.green();
}

bool isRed(const QImage &image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

// a zig-zag: the tangents at every inner point lie flat, so the curve is level beside them;
// the narrower steps of a Symmetrical set get a flatter one
CurveLayout zigZag(CurveSetType type)
{
    const int swing = type == CurveSetType::Normal ? 20 : 5;
    CurveEditors editors {};
    for (std::size_t i = 0; i < editors.size(); ++i)
        editors[i] = i % 2 == 0 ? 100 - swing : 100 + swing;
    return layoutCurve(700, 400, type, editors);
}

} // namespace

TEST(CurvePlot, GridLinesSitAtTheComputedPositions)
{
    const CurveLayout l = zigZag(CurveSetType::Normal);
    const QImage image = drawCurvePlot(l, CurveSetType::Normal, {});
    ASSERT_EQ(image.size(), QSize(700, 400));
    // vertical grid at every x_i: between two horizontal lines, away from the curve
    const int y = 10 + 17 * l.stepY + l.stepY / 2;
    for (int i = 0; i < l.points; ++i) {
        const int x = l.position[static_cast<std::size_t>(i)].x;
        EXPECT_FALSE(isBackground(image, x, y) && isBackground(image, x - 1, y)) << "x " << x;
    }
    EXPECT_TRUE(isBackground(image, 10 + l.stepX / 2, y));
    // horizontal lines at 10 + i * 19, between two vertical ones
    const int x = 10 + l.stepX + l.stepX / 2;
    for (int i = 0; i <= 20; ++i) {
        const int gy = 10 + i * l.stepY;
        if (gy > 150 && gy < 250)
            continue; // the curve runs here
        EXPECT_FALSE(isBackground(image, x, gy) && isBackground(image, x, gy - 1)) << "y " << gy;
        if (i < 20) {
            EXPECT_TRUE(isBackground(image, x, gy + l.stepY / 2)) << "y " << gy;
        }
    }
    // x 350 holds point 6's thin line; a Symmetrical set draws the broad centre line over it
    const int cy = 10 + 2 * l.stepY + l.stepY / 2;
    EXPECT_LT(image.pixelColor(350, cy).red(), 120);
    EXPECT_TRUE(isBackground(image, 351, cy));
    const CurveLayout s = zigZag(CurveSetType::Symmetrical);
    const QImage sym = drawCurvePlot(s, CurveSetType::Symmetrical, {});
    EXPECT_EQ(sym.pixelColor(350, cy), QColor(128, 128, 128));
    EXPECT_EQ(sym.pixelColor(349, cy), QColor(128, 128, 128));
}

TEST(CurvePlot, TheSplinePassesThroughEveryPoint)
{
    for (CurveSetType type : { CurveSetType::Normal, CurveSetType::Symmetrical }) {
        const CurveLayout l = zigZag(type);
        const QImage image = drawCurvePlot(l, type, {});
        for (int i = 0; i < l.points; ++i) {
            const CurvePoint p = l.position[static_cast<std::size_t>(i)];
            EXPECT_TRUE(isBlue(image, p.x, p.y)) << i;
            // just beside the point's square the curve is still level with it; the ends leave
            // their point on a slope
            const bool end = i == 0 || i == l.points - 1;
            for (int dx : { -6, 6 }) {
                const int x = p.x + dx;
                if (x < 10 || x > 690)
                    continue;
                bool near = false;
                for (int dy = end ? -9 : -2; dy <= (end ? 9 : 2); ++dy)
                    near = near || isBlue(image, x, p.y + dy);
                EXPECT_TRUE(near) << static_cast<int>(type) << " point " << i + 1 << " dx " << dx;
            }
        }
        // halfway between two points the zig-zag crosses the middle line; far from it nothing
        const int mx = (l.position[1].x + l.position[2].x) / 2;
        EXPECT_TRUE(isBlue(image, mx, 200) || isBlue(image, mx, 199) || isBlue(image, mx, 201));
        EXPECT_FALSE(isBlue(image, mx, 40));
    }
}

TEST(CurvePlot, SelectedPointsAreRedAndNothingIsDrawnBeforeALayout)
{
    const CurveLayout l = zigZag(CurveSetType::Symmetrical);
    const QImage image = drawCurvePlot(l, CurveSetType::Symmetrical, { 4, 18 });
    const CurvePoint a = l.position[3];
    const CurvePoint b = l.position[17];
    EXPECT_TRUE(isRed(image, a.x - 5, a.y - 5));
    EXPECT_TRUE(isRed(image, b.x + 5, b.y - 5));
    EXPECT_FALSE(isRed(image, l.position[4].x - 5, l.position[4].y - 5));

    CurveLayout empty;
    empty.width = 700;
    empty.height = 400;
    const QImage blank = drawCurvePlot(empty, CurveSetType::Normal, {});
    EXPECT_TRUE(isBackground(blank, 0, 0) && isBackground(blank, 350, 200));
}

TEST(AxisPreviewDrawing, BandsMarkersAndDeadZonesWhereTheSceneSays)
{
    AxisEditorValues v;
    v.calibration = 0;
    v.calBeg = 10000;
    v.calEnd = 50000;
    v.logEnd = 100;
    v.dzEnd = 5;
    const QImage image = drawAxisPreview(axisPreviewScene(v, 30000, 20000, 1023, 239));
    ASSERT_EQ(image.size(), QSize(1023, 239));
    EXPECT_GT(image.pixelColor(0, 100).red(), 115); // the frame, half a pixel of it on the picture
    // output marker: x 511, 4 pixels wide, green
    const QColor out = image.pixelColor(511, 60);
    EXPECT_GT(out.green(), out.red() + 20);
    EXPECT_TRUE(isBackground(image, 520, 30));
    // input marker at x 256 outside every dead zone: blue
    EXPECT_TRUE(isBlue(image, 256, 200));
    // the end dead zone's left edge at 971, red from the band's top to its bottom
    EXPECT_GT(image.pixelColor(971, 200).red(), 150);
    EXPECT_TRUE(isBackground(image, 960, 200));

    // a new axis: nothing in the lower band but the frame
    v.calBeg = 0;
    const QImage fresh = drawAxisPreview(axisPreviewScene(v, 30000, 20000, 1023, 239));
    for (int x : { 0 + 5, 256, 971, 1000 })
        EXPECT_TRUE(isBackground(fresh, x, 200)) << x;
}

// Numbers take a shorter way than other cell texts; on screen they must not move by a pixel
// against what the text layout draws.
TEST(PlainCellDelegateDrawing, NumbersLandWhereTheTextLayoutPutsThem)
{
    const QString texts[] = { "0", "3344", "-4095", "12.5%", "01:02:03", "---", "Button 7" };
    const Qt::Alignment aligns[] = { Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter };
    QStandardItemModel model(1, 1);
    PlainCellDelegate delegate(Qt::blue, Qt::white);
    const QRect cell(0, 0, 90, 19);
    for (const QString &text : texts) {
        for (const Qt::Alignment align : aligns) {
            model.setData(model.index(0, 0), text);
            model.setData(model.index(0, 0), int(align | Qt::AlignVCenter), Qt::TextAlignmentRole);
            QStyleOptionViewItem option;
            option.rect = cell;
            option.font = QFont("DejaVu Sans");
            option.font.setPixelSize(11);
            option.palette.setColor(QPalette::Text, Qt::white);
            QImage drawn(cell.size(), QImage::Format_RGB32);
            drawn.fill(Qt::black);
            {
                QPainter p(&drawn);
                delegate.paint(&p, option, model.index(0, 0));
            }
            QImage laidOut(cell.size(), QImage::Format_RGB32);
            laidOut.fill(Qt::black);
            {
                QPainter p(&laidOut);
                p.setFont(option.font);
                p.setPen(Qt::white);
                p.drawText(cell.adjusted(3, 0, -3, 0), int(align | Qt::AlignVCenter) | Qt::TextSingleLine, text);
            }
            EXPECT_EQ(drawn, laidOut) << text.toStdString() << " aligned " << int(align);
        }
    }
}

// A table whose cells draw the grid must look as one whose view draws it in the same colour:
// numbers, words, empty cells, a selected row and a red cell.
TEST(PlainCellDelegateDrawing, TheCellsGridIsTheViewsGridPixelForPixel)
{
    auto table = [](bool cellsDrawGrid) {
        auto *t = new QTableWidget(4, 3);
        t->resize(200, 120);
        t->verticalHeader()->setDefaultSectionSize(19);
        kxr::theme::setTableColours(t, QColor(0x1c, 0x1c, 0x1c), QColor(0x38, 0x38, 0x38));
        auto *cells = new PlainCellDelegate(QColor(0x16, 0x6e, 0xb9), Qt::white, t);
        cells->setGrid(cellsDrawGrid ? QColor(0x38, 0x38, 0x38) : QColor());
        t->setShowGrid(!cellsDrawGrid);
        t->setItemDelegate(cells);
        t->setSelectionBehavior(QAbstractItemView::SelectRows);
        const char *texts[] = { "12", "Name", "", "-4095", "33.33%", "X", "65535", "", "0" };
        for (int i = 0; i < 9; ++i)
            t->setItem(i / 3, i % 3, new QTableWidgetItem(texts[i]));
        t->item(2, 1)->setBackground(QColor(200, 30, 30));
        t->selectRow(1);
        return t;
    };
    std::unique_ptr<QTableWidget> viewGrid(table(false));
    std::unique_ptr<QTableWidget> cellGrid(table(true));
    const QImage expected = viewGrid->viewport()->grab().toImage();
    const QImage drawn = cellGrid->viewport()->grab().toImage();
    ASSERT_EQ(drawn.size(), expected.size());
    const QRect differs = kxr::test::pixelDifference(drawn, expected);
    EXPECT_TRUE(differs.isEmpty()) << "pixels differ within " << differs.x() << "," << differs.y() << " "
                                   << differs.width() << "x" << differs.height();
    // and the grid is there: the first cell's right and bottom pixels are the grid's colour
    const int right = cellGrid->columnWidth(0) - 1;
    EXPECT_EQ(QColor(drawn.pixel(right, 5)), QColor(0x38, 0x38, 0x38));
    EXPECT_EQ(QColor(drawn.pixel(5, 18)), QColor(0x38, 0x38, 0x38));
}
