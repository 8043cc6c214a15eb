/*
 * Paints the picture for one preset from plain shapes: the key is looked up in the table of the
 * chosen list, the bracketed tag in it selects a device family, that family is drawn, and the
 * model's name is written over it. The shapes have fixed coordinates for a 256 by 256 canvas, so
 * kSize cannot change without them. Nothing is kept between calls: each one paints a new pixmap,
 * and a caller that wants to avoid the cost has to remember what it already shows.
 */
#include "tool/pages/profile/preset_pictures.h"

#include <QPainter>
#include <QPainterPath>

#include "core/profile/vocabulary.h"

namespace {

constexpr int kSize = 256;
const QColor kBody(58, 64, 72);
const QColor kEdge(20, 22, 26);
const QColor kAccent(22, 110, 185);
const QColor kLight(220, 226, 232);

enum class Family { None, FlightBase, RotorBase, Throttle, Rudder, Panel, FlightGrip, CollectiveGrip };

// The brackets are part of each tag, so "[FLIGHT BASE]" and "[FLIGHT GRIP]" cannot be taken for
// each other. A key with no known tag gives None, and its picture then holds only the caption.
Family familyOf(std::string_view key)
{
    const auto has = [key](const char *part) { return key.find(part) != std::string_view::npos; };
    if (has("[FLIGHT BASE]"))
        return Family::FlightBase;
    if (has("[ROTOR BASE]"))
        return Family::RotorBase;
    if (has("[THROTTLE]"))
        return Family::Throttle;
    if (has("[RUDDER]"))
        return Family::Rudder;
    if (has("[PANEL]"))
        return Family::Panel;
    if (has("[FLIGHT GRIP]"))
        return Family::FlightGrip;
    if (has("[COLLECTIVE GRIP]"))
        return Family::CollectiveGrip;
    return Family::None;
}

// Paints with whatever pen and brush are set, so it has to be called before a case switches to the
// accent colour.
void base(QPainter &p)
{
    p.drawRoundedRect(QRectF(48, 168, 160, 44), 10, 10);
}

void drawFamily(QPainter &p, Family family)
{
    p.setPen(QPen(kEdge, 3));
    p.setBrush(kBody);
    switch (family) {
    case Family::None:
        break;
    case Family::FlightBase:
        base(p);
        p.drawRoundedRect(QRectF(118, 96, 20, 76), 6, 6);
        p.setBrush(kAccent);
        p.drawEllipse(QPointF(128, 96), 16, 16);
        break;
    case Family::RotorBase:
        base(p);
        // The lever is drawn upright from its foot at (128, 170) and turned 30 degrees to the
        // left, which puts its top, 96 up, near (80, 87), under the knob. The knob's own position
        // is in picture coordinates, so the transform must be restored first.
        p.save();
        p.translate(128, 170);
        p.rotate(-30);
        p.drawRoundedRect(QRectF(-10, -96, 20, 96), 6, 6);
        p.restore();
        p.setBrush(kAccent);
        p.drawEllipse(QPointF(80, 92), 14, 14);
        break;
    case Family::Throttle:
        base(p);
        for (const int x : { 98, 146 }) {
            // The handle below leaves the accent brush set, so the second lever would be blue
            // without this.
            p.setBrush(kBody);
            p.drawRoundedRect(QRectF(x - 8, 88, 16, 84), 5, 5);
            p.setBrush(kAccent);
            p.drawRoundedRect(QRectF(x - 20, 70, 40, 26), 8, 8);
        }
        break;
    case Family::Rudder:
        p.drawRoundedRect(QRectF(32, 186, 192, 26), 8, 8);
        p.setBrush(kAccent);
        for (const int x : { 64, 150 }) {
            QPainterPath pedal;
            pedal.moveTo(x, 190);
            pedal.lineTo(x + 12, 84);
            pedal.lineTo(x + 42, 84);
            pedal.lineTo(x + 42, 190);
            pedal.closeSubpath();
            p.drawPath(pedal);
        }
        break;
    case Family::Panel:
        p.drawRoundedRect(QRectF(28, 72, 200, 124), 10, 10);
        p.setBrush(kLight);
        // The five columns start at x 46, 80, 114, 148 and 182, so the last key ends at 204,
        // inside the panel's edge at 228. The second row ends at y 140, above the knobs, which
        // begin at 152.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 5; ++col)
                p.drawRoundedRect(QRectF(46 + col * 34, 92 + row * 30, 22, 18), 4, 4);
        p.setBrush(kAccent);
        p.drawEllipse(QPointF(76, 166), 14, 14);
        p.drawEllipse(QPointF(180, 166), 14, 14);
        break;
    case Family::FlightGrip: {
        QPainterPath grip;
        grip.moveTo(104, 214);
        grip.cubicTo(92, 160, 96, 100, 108, 56);
        grip.cubicTo(120, 34, 162, 34, 168, 60);
        grip.cubicTo(176, 100, 164, 160, 152, 214);
        grip.closeSubpath();
        p.drawPath(grip);
        p.setBrush(kAccent);
        p.drawEllipse(QPointF(136, 66), 12, 12);
        p.setBrush(kLight);
        p.drawRoundedRect(QRectF(88, 112, 18, 28), 6, 6);
        break;
    }
    case Family::CollectiveGrip:
        p.drawRoundedRect(QRectF(24, 150, 150, 30), 12, 12);
        p.drawRoundedRect(QRectF(150, 88, 82, 100), 14, 14);
        p.setBrush(kAccent);
        p.drawEllipse(QPointF(176, 114), 11, 11);
        p.drawEllipse(QPointF(206, 114), 11, 11);
        p.setBrush(kLight);
        p.drawRoundedRect(QRectF(170, 142, 46, 18), 5, 5);
        break;
    }
}

// the model's own words, without the family in brackets and the maker's prefix
QString caption(std::string_view key)
{
    QString text = QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
    const qsizetype close = text.indexOf(']');
    // Trimmed so that the prefix test below sees the maker's name at the very start: "[PANEL] KXR
    // ABC" becomes "KXR ABC" and then "ABC".
    if (close >= 0)
        text = text.mid(close + 1).trimmed();
    if (text.startsWith("KXR "))
        text = text.mid(4);
    return text;
}

} // namespace

QPixmap presetPicture(PresetPictureList list, std::size_t index)
{
    const kxr::Vocabulary &keys = list == PresetPictureList::Base ? kxr::vocab::kBaseKeys
        : list == PresetPictureList::Grip                         ? kxr::vocab::kGripKeys
                                                                  : kxr::vocab::kPanelKeys;
    const std::string_view key = keys.text(index);
    QPixmap picture(kSize, kSize);
    picture.fill(QColor(34, 37, 42));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // Index 0 stands for no choice, so it gets no device shape and its text is shown uncut.
    drawFamily(p, index == 0 ? Family::None : familyOf(key));
    p.setPen(kLight);
    QFont font = p.font();
    font.setPixelSize(16);
    font.setBold(true);
    p.setFont(font);
    // Written last, so a tall shape such as the flight grip cannot cover the name. Long names wrap
    // inside an area 240 wide and 48 high.
    p.drawText(QRectF(8, 8, kSize - 16, 48), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
        index == 0 ? QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())) : caption(key));
    return picture;
}
