/*
 * Builds the debug controls on the window at fixed positions and refreshes them from each
 * kxr::LiveStatus handed in. The constructor makes everything once; after that only texts, colours
 * and check marks change. notePressed collects button presses in m_seen, and showStatus combines
 * that memory with the current status to colour the knobs, so a status should reach notePressed
 * first. What is already on show is compared before most updates. Button clicks leave as signals,
 * and a double-click on the text is handled here through the event filter.
 */
#include "tool/shell/debug_strip.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/axes/axes_conversion.h"
#include "core/files/intel_hex.h"
#include "tool/widgets/theme.h"

namespace {

const QColor kSeen(12, 141, 206);
const QColor kIdle(37, 37, 37);

void paint(QWidget *w, const QColor &background, const QColor &text = QColor(225, 225, 225))
{
    kxr::theme::setColours(w, background, text);
}

void setTextIfChanged(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}

// Without a focus policy a click leaves the keyboard focus where it was, so an editor on the page
// keeps it.
QPushButton *smallButton(const char *name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

DebugStrip::DebugStrip(QWidget *window)
    : QObject(window)
{
    const int top = kTop; // below the 760-pixel window: shown only when debug makes it 880 high
    m_text = new QPlainTextEdit(window);
    m_text->setObjectName("DebugText");
    m_text->setReadOnly(true);
    m_text->setGeometry(8, top, 360, 108);
    kxr::theme::setFace(m_text, 10, false, true);
    // A scroll area's mouse events arrive at its viewport, so the filter sits there and not on
    // m_text itself.
    m_text->viewport()->installEventFilter(this);

    auto *axes = new QFrame(window);
    axes->setObjectName("pnl_debug_axes");
    axes->setGeometry(376, top, 300, 108);
    auto *grid = new QGridLayout(axes);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(3);
    m_shiftText = new QLabel(tr("SHIFT 0"), axes);
    m_shiftText->setObjectName("dbg_shift");
    grid->addWidget(m_shiftText, 0, 0, 1, 3);
    for (int i = 0; i < 12; ++i) {
        auto *l = new QLabel(tr("A%1: ---").arg(i + 1), axes);
        l->setObjectName(QString("dbg_a_%1").arg(i + 1));
        kxr::theme::setColours(l, QColor(0x1e, 0x1e, 0x1e), kxr::theme::kText);
        l->setContentsMargins(4, 1, 4, 1);
        // Row 0 holds the shift text and the boxes fill rows 1 to 4, three to a row: i = 7 (A8)
        // lands in row 3, column 1. The chain panels follow in row 5.
        grid->addWidget(l, 1 + i / 3, i % 3);
        m_axisValues[static_cast<std::size_t>(i)] = l;
    }
    auto *chains = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        auto *e = new QLabel(tr("SR%1: %2").arg(i + 1).arg(0), axes);
        e->setObjectName(QString("sr_%1_err").arg(i + 1, 2, 10, QChar('0')));
        chains->addWidget(e);
        m_chainPanels[static_cast<std::size_t>(i)] = e;
    }
    grid->addLayout(chains, 5, 0, 1, 3);

    auto *knobs = new QFrame(window);
    knobs->setObjectName("pnl_debug_buttons");
    knobs->setGeometry(684, top, 16 * 21, 8 * 14);
    for (int i = 0; i < 128; ++i) {
        auto *k = new QLabel(QString::number(i + 1), knobs);
        k->setObjectName(QString("joy_knp_%1").arg(i + 1));
        k->setAlignment(Qt::AlignCenter);
        // Sixteen knobs to a row on a 21 by 14 pixel pitch, each one pixel smaller so that a gap
        // remains: knob 18 (i = 17) sits at x 21, y 14.
        k->setGeometry((i % 16) * 21, (i / 16) * 14, 20, 13);
        kxr::theme::setColours(k, QColor(0x1e, 0x1e, 0x1e), QColor(0x77, 0x77, 0x77));
        kxr::theme::setFace(k, 8);
        m_knobs[static_cast<std::size_t>(i)] = k;
    }

    const int x = 684 + 16 * 21 + 10;
    m_joystick = new QCheckBox(tr("Joystick"), window);
    m_joystick->setObjectName("DBG_HID_Joystick");
    m_joystick->setGeometry(x, top, 120, 20);
    // The check boxes only report the connection; a mouse click passes through and can't toggle
    // them.
    m_joystick->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_bootloader = new QCheckBox(tr("Bootloader"), window);
    m_bootloader->setObjectName("DBG_HID_Bootloader");
    m_bootloader->setGeometry(x, top + 22, 120, 20);
    m_bootloader->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *gui = smallButton("BtnGUI", tr("GUI"), window);
    gui->setGeometry(x, top + 48, 80, 20);
    connect(gui, &QPushButton::clicked, this, &DebugStrip::guiClicked);
    m_restart = smallButton("btnRestart", tr("RSTART"), window);
    m_restart->setGeometry(x, top + 70, 80, 20);
    m_restart->setEnabled(false);
    connect(m_restart, &QPushButton::clicked, this, &DebugStrip::restartClicked);
    auto *raw = smallButton("btnGetJoyRAW", tr("J RAW"), window);
    raw->setGeometry(x, top + 88, 80, 20);
    connect(raw, &QPushButton::clicked, this, &DebugStrip::rawClicked);
}

bool DebugStrip::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes the double-click, so the text edit doesn't also select the word
    // under the pointer.
    if (watched == m_text->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        DebugTextDblClick();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void DebugStrip::showConnection(bool joystick, bool bootloader)
{
    m_joystick->setChecked(joystick);
    m_bootloader->setChecked(bootloader);
}

// Indexes run from 1 to 128 like the button numbers, and slot 0 of m_seen stays unused. Flags are
// only ever set: neither a release nor resetLook clears them.
void DebugStrip::notePressed(const kxr::LiveStatus &s)
{
    for (std::size_t i = 1; i <= 128; ++i)
        if (s.pressed[i])
            m_seen[i] = true;
}

void DebugStrip::showStatus(const kxr::LiveStatus &s, const kxr::ProfileDocument &doc)
{
    const auto rows = kxr::liveAxisRows(doc, s);
    for (const kxr::LiveAxisRow &row : rows) {
        // row.row counts from 1 and must stay within 1 to 12, as it picks the box directly. A box
        // without an entry in rows keeps its last text and colour.
        QLabel *box = m_axisValues[row.row - 1];
        setTextIfChanged(box, QString::fromStdString(row.stripText()));
        paint(box, row.linkErrors ? QColor(200, 30, 30) : QColor(85, 85, 85), QColor(225, 225, 225));
    }
    for (std::size_t i = 1; i <= 128; ++i) {
        // A press outranks the memory of one: a held button gives 3, the same button after its
        // release gives 2, and one not pressed so far gives 1. Status and memory count from 1 but
        // the knob arrays from 0, so button 128 is m_knobs[127].
        const std::uint8_t state = s.pressed[i] ? 3 : m_seen[i] ? 2 : 1;
        if (state == m_knobShown[i - 1])
            continue;
        m_knobShown[i - 1] = state;
        QLabel *k = m_knobs[i - 1];
        if (state == 3)
            paint(k, QColor(200, 30, 30), Qt::white);
        else
            paint(k, state == 2 ? kSeen : kIdle, QColor(170, 170, 170));
    }
    setTextIfChanged(m_shiftText, QString::fromStdString(s.shiftText));
    const QString chains = QString::fromStdString(s.chainText);
    // Setting the text again would drop the selection and the scroll position, so equal text is
    // left alone. A checksum line added by a double-click makes the text differ and goes with the
    // next status shown.
    if (m_text->toPlainText() != chains)
        m_text->setPlainText(chains);
    for (std::size_t c = 0; c < 4; ++c)
        setTextIfChanged(m_chainPanels[c], tr("SR%1: %2").arg(c + 1).arg(s.chainErrors[c]));
}

void DebugStrip::showChainAlarms(const std::array<bool, 4> &alarms)
{
    // An empty m_alarmsShown equals no array, so the first call paints the panels even when all
    // four alarms are false.
    if (m_alarmsShown == alarms)
        return; // they come with every status
    m_alarmsShown = alarms;
    for (std::size_t c = 0; c < 4; ++c)
        paint(m_chainPanels[c], alarms[c] ? QColor(200, 30, 30) : QColor(85, 85, 85));
}

// Only colours go back; the texts, the knobs and the remembered presses stay.
void DebugStrip::resetLook()
{
    const QColor idle(kxr::kAxisStatusIdle.red, kxr::kAxisStatusIdle.green, kxr::kAxisStatusIdle.blue);
    for (QLabel *box : m_axisValues)
        paint(box, idle, QColor(225, 225, 225));
    for (QLabel *e : m_chainPanels)
        paint(e, QColor(85, 85, 85));
    // Forgetting the shown alarms forces the next showChainAlarms to paint. Otherwise an alarm
    // that was still on would compare equal and its panel would stay grey.
    m_alarmsShown.reset();
}

void DebugStrip::DebugTextDblClick()
{
    const QString text = m_text->toPlainText();
    const std::string line = text.toStdString();
    // The checksum is padded to two digits and put in upper case, so a value of 10 reads 0A.
    m_text->setPlainText(text + "\r\ncalc_crc["
        + QString("%1").arg(kxr::hexLineChecksum(line), 2, 16, QChar('0')).toUpper() + "] check_crc["
        + (kxr::hexLineValid(line) ? "OK" : "BAD") + "]");
}
