/*
 * Gives the application its dark look through a Fusion-based style, a palette and a font, and
 * offers setters that recolour single widgets. The setters store colours in the widget's palette
 * where a role exists, and in dynamic properties where none does. The style reads both back when
 * it measures or paints, so a property name and the style code that reads it belong together.
 * apply() installs the style, font and palette for the whole application, and clearLook() returns
 * a widget to the inherited palette and font.
 */
#include "tool/widgets/theme.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

namespace kxr::theme {

namespace {

const QColor kButtonFace(58, 58, 58);
const QColor kFrame(74, 74, 74);
const QColor kButtonBorder(85, 85, 85);
const QColor kButtonDisabled(46, 46, 46);
const QColor kButtonDisabledBorder(60, 60, 60);
const QColor kHeader(48, 48, 48);
const QColor kHeaderText(207, 207, 207);
const QColor kHeaderLine(68, 68, 68);
const QColor kGroove(28, 28, 28);

// properties a widget carries for the style: colours the palette has no role for
constexpr const char *kBorderProperty = "kxrBorder";
constexpr const char *kGradientProperty = "kxrGradient";
constexpr const char *kFaceProperty = "kxrFace";
constexpr const char *kGridProperty = "kxrGrid";

// group boxes: the title above the frame, as the pages were laid out for
constexpr int kGroupTitleLeft = 8;
// The contents of a group box start 14 + 1 + 6 = 21 pixels below its top: title strip, frame line,
// padding.
constexpr int kGroupFrameTop = 14;
constexpr int kGroupPaddingTop = 6;
// the pages were laid out for these sizes
constexpr int kHeaderPadding = 4;
constexpr int kButtonPaddingX = 8;
constexpr int kButtonPaddingY = 3;
constexpr int kLineEditTrim = 4;

QColor borderOf(const QWidget *w, const QColor &fallback)
{
    if (!w)
        return fallback;
    // A property that was never set, or was set to an empty QVariant, reads back as invalid;
    // setButtonColours relies on this to return to the usual border.
    const QVariant v = w->property(kBorderProperty);
    return v.isValid() ? v.value<QColor>() : fallback;
}

QColor mix(const QColor &a, const QColor &b, qreal t)
{
    // Linear per channel: t = 0 gives a, t = 1 gives b. Grey 58 mixed with grey 46 at 0.5 gives
    // 52.
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
        static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
        static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// a one-pixel outline with round corners, filled with `fill` (Qt::NoBrush for none)
void drawRounded(QPainter *p, const QRect &r, const QColor &outline, const QBrush &fill, qreal radius)
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(outline);
    p->setBrush(fill);
    // The half-pixel inset puts the one-pixel pen on pixel centres. Without it the antialiased
    // line would spread over two rows of pixels and look blurred.
    p->drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p->restore();
}

class Style : public QProxyStyle {
public:
    // The proxy takes ownership of the Fusion style, which draws and measures whatever the
    // overrides below pass on.
    Style()
        : QProxyStyle(QStyleFactory::create("Fusion"))
    {
    }

    void drawPrimitive(
        PrimitiveElement element, const QStyleOption *option, QPainter *p, const QWidget *widget) const override
    {
        // A case that returns has drawn the element completely; one that breaks falls to the base
        // style after the switch.
        switch (element) {
        case PE_PanelButtonCommand:
            // combo boxes draw their face through here too: they keep the base style's
            if (!qobject_cast<const QAbstractButton *>(widget))
                break;
            drawButton(option, p, widget);
            return;
        // Nothing is drawn, so a dialog's default button gets no extra frame.
        case PE_FrameDefaultButton:
            return;
        case PE_Frame:
            drawRect(p, option->rect, borderOf(widget, kFrame));
            return;
        case PE_FrameLineEdit:
            if (!qobject_cast<const QLineEdit *>(widget))
                break;
            drawRect(p, option->rect, borderOf(widget, kFrame));
            return;
        case PE_PanelLineEdit:
            // spin boxes and combo boxes keep the base style's field
            if (!qobject_cast<const QLineEdit *>(widget))
                break;
            p->fillRect(option->rect, option->palette.base());
            // A line edit with its frame turned off reports a line width of 0 and gets the fill
            // alone.
            if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option); frame && frame->lineWidth > 0)
                drawRect(p, option->rect, borderOf(widget, kFrame));
            return;
        case PE_FrameGroupBox:
            drawRounded(p, option->rect, kFrame, Qt::NoBrush, 3);
            return;
        case PE_PanelTipLabel:
            p->fillRect(option->rect, option->palette.toolTipBase());
            return;
        default:
            break;
        }
        QProxyStyle::drawPrimitive(element, option, p, widget);
    }

    void drawControl(
        ControlElement element, const QStyleOption *option, QPainter *p, const QWidget *widget) const override
    {
        switch (element) {
        case CE_HeaderSection:
            p->fillRect(option->rect, kHeader);
            p->setPen(kHeaderLine);
            // Only the right edge is drawn, so neighbouring sections share one dividing line.
            p->drawLine(option->rect.topRight(), option->rect.bottomRight());
            return;
        case CE_HeaderLabel:
            if (const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option)) {
                // The option is const, so the text colour is changed in a copy and the base style
                // lays out the label from that.
                QStyleOptionHeader copy = *header;
                copy.palette.setColor(QPalette::ButtonText, kHeaderText);
                QProxyStyle::drawControl(element, &copy, p, widget);
            }
            return;
        case CE_ProgressBarGroove:
            drawRounded(p, option->rect, kButtonBorder, kGroove, 2);
            return;
        case CE_ProgressBarContents:
            if (const auto *bar = qstyleoption_cast<const QStyleOptionProgressBar *>(option)) {
                // Widened to 64 bits first, because the difference of two ints can overflow an
                // int, and so can the product with the width below.
                const qint64 span = qint64(bar->maximum) - bar->minimum;
                // Equal limits, as in a busy indicator, leave no span to divide by; the groove
                // stays empty.
                if (span <= 0)
                    return;
                const QRect inner = option->rect.adjusted(1, 1, -1, -1);
                // A reset bar reports a progress below its minimum, which is held at 0 here. With
                // limits 0 and 200, progress 50 and an inner width of 98, the bar is 98 * 50 / 200
                // = 24 pixels wide.
                const qint64 done = qBound<qint64>(0, qint64(bar->progress) - bar->minimum, span);
                const int width = static_cast<int>(inner.width() * done / span);
                p->fillRect(QRect(inner.left(), inner.top(), width, inner.height()), option->palette.highlight());
            }
            return;
        case CE_ProgressBarLabel:
            if (const auto *bar = qstyleoption_cast<const QStyleOptionProgressBar *>(option); bar && bar->textVisible) {
                p->setPen(Qt::white);
                p->drawText(option->rect, Qt::AlignCenter, bar->text);
            }
            return;
        default:
            QProxyStyle::drawControl(element, option, p, widget);
        }
    }

    QRect subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const override
    {
        // Groove, contents and label share the whole rectangle, so the text lies over the bar
        // instead of taking room beside it. The drawing code insets the contents by one pixel to
        // keep the groove's outline visible.
        switch (element) {
        case SE_ProgressBarGroove:
        case SE_ProgressBarContents:
        case SE_ProgressBarLabel:
            return option->rect;
        default:
            return QProxyStyle::subElementRect(element, option, widget);
        }
    }

    void drawComplexControl(
        ComplexControl control, const QStyleOptionComplex *option, QPainter *p, const QWidget *widget) const override
    {
        const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
        // Checkable group boxes stay with the base style. subControlRect makes the same test, and
        // the two must agree, or a box would be drawn by one layout and measured by the other.
        if (control != CC_GroupBox || !box || (box->subControls & SC_GroupBoxCheckBox)) {
            QProxyStyle::drawComplexControl(control, option, p, widget);
            return;
        }
        // A plain QStyleOption is enough here, since the group box frame uses nothing but the
        // rectangle.
        QStyleOption frame = *option;
        frame.rect = subControlRect(CC_GroupBox, option, SC_GroupBoxFrame, widget);
        drawPrimitive(PE_FrameGroupBox, &frame, p, widget);
        if (!box->text.isEmpty()) {
            p->save();
            p->setPen(kHeading);
            // TextHideMnemonic drops the ampersand of a shortcut without underlining the letter.
            p->drawText(subControlRect(CC_GroupBox, option, SC_GroupBoxLabel, widget),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextHideMnemonic, box->text);
            p->restore();
        }
    }

    QRect subControlRect(
        ComplexControl control, const QStyleOptionComplex *option, SubControl sub, const QWidget *widget) const override
    {
        const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
        if (control != CC_GroupBox || !box || (box->subControls & SC_GroupBoxCheckBox))
            return QProxyStyle::subControlRect(control, option, sub, widget);
        const QRect r = option->rect;
        const QFontMetrics fm(widget ? widget->font() : QApplication::font());
        // For a box at the origin, 200 wide and 100 high, the frame covers y 14 to 99, the
        // contents start at (1, 21) and the title at x = 12. The title's height is capped at 14,
        // so a larger font cannot reach into the frame.
        switch (sub) {
        case SC_GroupBoxFrame:
            return r.adjusted(0, kGroupFrameTop, 0, 0);
        case SC_GroupBoxContents:
            return r.adjusted(1, kGroupFrameTop + 1 + kGroupPaddingTop, -1, -1);
        case SC_GroupBoxLabel:
            return { r.left() + kGroupTitleLeft + 4, r.top(), fm.horizontalAdvance(box->text) + 2,
                std::min(fm.height(), kGroupFrameTop) };
        default:
            return QProxyStyle::subControlRect(control, option, sub, widget);
        }
    }

    QSize sizeFromContents(
        ContentsType type, const QStyleOption *option, const QSize &size, const QWidget *widget) const override
    {
        // Headers and line edits adjust the base style's size, while a push button's is replaced:
        // text of 60 by 13 becomes 60 + 2 * 9 = 78 by 13 + 2 * 4 = 21, where the extra 1 on each
        // side is the border.
        QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_HeaderSection)
            s.rheight() += kHeaderPadding;
        else if (type == CT_PushButton)
            s = QSize(size.width() + 2 * (kButtonPaddingX + 1), size.height() + 2 * (kButtonPaddingY + 1));
        else if (type == CT_LineEdit && qobject_cast<const QLineEdit *>(widget))
            s.rheight() -= kLineEditTrim;
        return s;
    }

    int styleHint(
        StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *returnData) const override
    {
        // The hint carries the colour as a QRgb packed in an int, which the table view unpacks.
        // Tables without the property keep the base style's grid colour.
        if (hint == SH_Table_GridLineColor && widget && widget->property(kGridProperty).isValid())
            return static_cast<int>(widget->property(kGridProperty).value<QColor>().rgba());
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        // These widgets get a one-pixel outline from drawRect, so the frame must reserve exactly
        // one pixel; a wider value would leave a gap between the outline and the contents.
        if (metric == PM_DefaultFrameWidth
            && (qobject_cast<const QAbstractScrollArea *>(widget) || qobject_cast<const QLineEdit *>(widget)
                || (widget && widget->property(kBorderProperty).isValid())))
            return 1;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    static void drawRect(QPainter *p, const QRect &r, const QColor &colour)
    {
        p->save();
        p->setPen(colour);
        p->setBrush(Qt::NoBrush);
        // A one-pixel pen paints one pixel beyond the rectangle's width and height, so it is
        // shrunk by one to keep the right and bottom lines inside the widget.
        p->drawRect(r.adjusted(0, 0, -1, -1));
        p->restore();
    }

    static void drawButton(const QStyleOption *option, QPainter *p, const QWidget *widget)
    {
        const bool enabled = option->state & State_Enabled;
        // State_On makes a checked button look the same as one held down.
        const bool pressed = option->state & (State_Sunken | State_On);
        const bool hover = option->state & State_MouseOver;
        // The application palette's Button colour is not the usual button face, so the palette
        // counts only once setButtonColours has set the flag. The Active group is read in every
        // state; the disabled shade is worked out from it below.
        QColor face = widget && widget->property(kFaceProperty).toBool()
            ? option->palette.color(QPalette::Active, QPalette::Button)
            : kButtonFace;
        QColor border = borderOf(widget, kButtonBorder);
        const bool gradient = widget && widget->property(kGradientProperty).toBool();
        // The first match wins: a disabled button ignores pressing and hovering, and a pressed one
        // ignores hovering. The usual face, disabled, goes from 58 halfway to 46, which is 52.
        if (!enabled) {
            face = mix(face, kButtonDisabled, 0.5);
            border = kButtonDisabledBorder;
        } else if (pressed) {
            face = kBlue;
        } else if (hover) {
            face = face.lighter(125);
            border = kBlue;
        }
        QBrush fill(face);
        // The gradient belongs to the resting state; the other states use a flat fill so that
        // their colour change stands out.
        if (gradient && enabled && !pressed && !hover) {
            const QRectF r = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
            QLinearGradient g(r.topLeft(), r.bottomLeft());
            g.setColorAt(0, face.lighter(125));
            g.setColorAt(1, face.darker(125));
            fill = QBrush(g);
        }
        drawRounded(p, option->rect, border, fill, 3);
    }
};

} // namespace

// The caller owns the new style until it hands it on, as apply() does to the application.
QStyle *makeStyle()
{
    return new Style;
}

QFont baseFont()
{
    QFont f(QFontDatabase::hasFamily("Tahoma") ? "Tahoma" : "DejaVu Sans");
    f.setPointSize(8);
    return f;
}

void apply(QApplication &app)
{
    app.setStyle(makeStyle());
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
    // Setting a role without a group writes all the groups, so these disabled colours have to come
    // after the general ones.
    p.setColor(QPalette::Disabled, QPalette::Text, kMuted);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, kMuted);
    p.setColor(QPalette::Disabled, QPalette::WindowText, kMuted);
    app.setPalette(p);
}

QPixmap logo(QSize size)
{
    QPixmap pm(size);
    // A new pixmap's content is undefined, so it is cleared before anything is drawn; the area
    // around the ring stays transparent.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    const qreal s = std::min(w, h);
    // a stick head in a ring, then the name
    QRectF ring(w / 2 - s * 0.42, h / 2 - s * 0.42, s * 0.84, s * 0.84);
    // Wide sizes move the ring to the left and leave room for the name. At 200 by 60, 200 exceeds
    // 96, so the ring is 52 across at (4, 4) and the text starts at x = 64. At 64 by 64 the ring
    // is centred, 84% of the side, and there is no text.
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
    // The figure is measured from the ring's centre and radius, so it scales and moves with the
    // ring in both layouts.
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
        // The name sits on the bottom of the upper 62% and the smaller line hangs from that same
        // height, so the two stay together at any size.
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

namespace {

// sets one role in the given groups and reports whether anything changed
bool setRole(QPalette &p, QPalette::ColorRole role, const QColor &c, bool disabledToo = true)
{
    bool changed = false;
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        if (group == QPalette::Disabled && !disabledToo)
            continue;
        // Compared group by group, so a difference in a single group is enough to report a change.
        if (p.color(group, role) != c) {
            p.setColor(group, role, c);
            changed = true;
        }
    }
    return changed;
}

} // namespace

void setTextColour(QWidget *w, const QColor &text)
{
    QPalette p = w->palette();
    // Both calls run before the test; joined directly with || the second role would be skipped
    // whenever the first had changed.
    const bool a = setRole(p, QPalette::WindowText, text);
    const bool b = setRole(p, QPalette::Text, text);
    if (a || b)
        w->setPalette(p);
}

void setColours(QWidget *w, const QColor &background, const QColor &text)
{
    // A plain widget does not paint its Window colour unless it is told to fill its background.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    const bool a = setRole(p, QPalette::Window, background);
    const bool b = setRole(p, QPalette::WindowText, text);
    const bool c = setRole(p, QPalette::Text, text);
    if (a || b || c)
        w->setPalette(p);
}

void setFieldColours(QWidget *w, const QColor &background, const QColor &text)
{
    if (!background.isValid()) {
        // The attribute is set while the widget has palette entries of its own. An empty palette
        // removes them and clears the attribute, so repeated calls do nothing.
        if (w->testAttribute(Qt::WA_SetPalette))
            w->setPalette(QPalette());
        return;
    }
    QPalette p = w->palette();
    bool changed = false;
    // Both roles are set because an entry field may paint its face from either Base or Button. The
    // disabled group is left out, so a disabled field keeps the usual muted look.
    for (auto role : { QPalette::Base, QPalette::Button })
        changed |= setRole(p, role, background, false);
    for (auto role : { QPalette::Text, QPalette::ButtonText })
        changed |= setRole(p, role, text, false);
    if (changed)
        w->setPalette(p);
}

void setButtonColours(QAbstractButton *b, const QColor &face, const QColor &text, const QColor &border)
{
    QPalette p = b->palette();
    // The face goes into the disabled group too, but the text does not, so a disabled button's
    // label keeps its muted colour.
    const bool x = setRole(p, QPalette::Button, face);
    const bool y = setRole(p, QPalette::ButtonText, text, false);
    if (x || y)
        b->setPalette(p);
    // Without this flag drawButton ignores the palette and uses the standard face.
    b->setProperty(kFaceProperty, true);
    if (border.isValid())
        b->setProperty(kBorderProperty, border);
    else
        b->setProperty(kBorderProperty, QVariant());
}

// Undoes the palette, font and background fill only. Borders, grid colours, gradients and the
// button face flag live in properties, which stay as they are.
void clearLook(QWidget *w)
{
    w->setAutoFillBackground(false);
    if (w->testAttribute(Qt::WA_SetPalette))
        w->setPalette(QPalette());
    if (w->testAttribute(Qt::WA_SetFont))
        w->setFont(QFont());
}

void setTableColours(QWidget *table, const QColor &background, const QColor &grid)
{
    QPalette p = table->palette();
    if (setRole(p, QPalette::Base, background))
        table->setPalette(p);
    // The palette has no role for grid lines; styleHint hands this property to the table when it
    // asks for the colour.
    table->setProperty(kGridProperty, grid);
}

void setGradient(QAbstractButton *b)
{
    // Read by drawButton at the next paint; the gradient is computed from whatever face the button
    // has then.
    b->setProperty(kGradientProperty, true);
}

void setBorder(QFrame *f, const QColor &colour)
{
    // The shape is checked along with the colour, because a frame that has the property but
    // another shape would not be drawn through the style's PE_Frame.
    if (f->frameShape() == QFrame::StyledPanel && f->property(kBorderProperty).value<QColor>() == colour)
        return;
    // The property comes before the shape: setting the shape makes the frame measure its width,
    // and pixelMetric looks for this property to answer 1.
    f->setProperty(kBorderProperty, colour);
    f->setFrameShape(QFrame::StyledPanel);
    // A second call with another colour leaves the shape as it was, and a changed property does
    // not repaint by itself.
    f->update();
}

void setFace(QWidget *w, int pixelSize, bool bold, bool monospace)
{
    // The system's fixed font brings its own size, so with pixelSize 0 the widget's point size is
    // copied over; the other branch starts from the widget's own font and keeps its size anyway.
    QFont f = monospace ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : w->font();
    if (pixelSize > 0)
        f.setPixelSize(pixelSize);
    else if (monospace)
        f.setPointSize(w->font().pointSize());
    f.setBold(bold);
    // A font that merely matches by inheritance is still set once, so that a later change in the
    // parent's font does not alter this widget's size or weight.
    if (!w->testAttribute(Qt::WA_SetFont) || w->font() != f)
        w->setFont(f);
}

} // namespace kxr::theme
