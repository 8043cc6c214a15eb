/*
 * Shows one line per add-on board slot, with its port and the board found there, and asks the
 * controller about a port when Check is pressed. The answer fills the slot's line and the raw byte
 * boxes in the debug group, whose LED settings go out with the next request. Slots are numbered
 * from 1 in names, signatures and grid rows, while the arrays start at 0. A flag shared with the
 * controller work tells whether a status has arrived since the ports were last preset.
 */
#include "tool/pages/buttons/grip_wizard_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "core/profile/vocabulary.h"
#include "tool/session/device_controller.h"
#include "tool/widgets/page_controls.h"
#include "tool/widgets/ui_text.h"

using namespace kxr;

namespace {

// The range also guards later writes: a spin box clips what it is given, so 300 set on a box with
// maximum 255 shows 255.
QSpinBox *spin(QWidget *parent, const QString &name, int maximum)
{
    auto *box = named(new QSpinBox(parent), name);
    box->setRange(0, maximum);
    return box;
}

} // namespace

GripWizardPanel::GripWizardPanel(QWidget *parent)
    : QGroupBox(tr("Add-on boards wizzard"), parent)
{
    setObjectName("PnlGripWiz");
    // the wizard takes the room it needs from the decoding panels below it
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(3);
    // QT_TR_NOOP just marks the texts for translation; the tr() call in the loop looks them up.
    const char *heads[] = { QT_TR_NOOP("Port"), QT_TR_NOOP("ID"), QT_TR_NOOP("Name"), QT_TR_NOOP("BTN"),
        QT_TR_NOOP("AXS"), QT_TR_NOOP("LEN") };
    for (int c = 0; c < 6; ++c)
        grid->addWidget(caption(tr(heads[c]), this), 0, c);
    for (int n = 1; n <= grip::kSlots; ++n) {
        Slot &s = m_slots[static_cast<std::size_t>(n - 1)];
        const QString prefix = QString("sr_%1_").arg(n);
        s.port = spin(this, prefix + "port", 8);
        s.id = spin(this, prefix + "id", 255);
        // The entries are added in the order of kAddOnBoardNames, so the combo's index doubles as
        // the board's nameIndex. showSlot and shownSlot depend on that.
        s.name = named(new QComboBox(this), prefix + "id_name");
        for (std::string_view item : vocab::kAddOnBoardNames.items())
            s.name->addItem(uiText(item));
        s.name->setMinimumWidth(130);
        s.buttons = spin(this, prefix + "id_btn", 8);
        s.axes = spin(this, prefix + "id_axs", 8);
        s.length = spin(this, prefix + "id_len", grip::kMaxShownLength);
        int c = 0;
        for (QWidget *w : std::initializer_list<QWidget *> { s.port, s.id, s.name, s.buttons, s.axes, s.length })
            grid->addWidget(w, n, c++);
        auto *check = named(new QPushButton(tr("Check"), this), QString("PnlGripWiz_Port%1").arg(n));
        connect(check, &QPushButton::clicked, this, [this, n] { checkSlot(n); });
        // After the six fields c is 6, so the button takes the seventh column; this is why the
        // rows below span 7.
        grid->addWidget(check, n, c);
        // Starts the line from a default BoardSlot. The port box is not part of it and keeps its
        // own value.
        showSlot(n, {});
    }

    auto *debug = named(new QGroupBox(tr("Debug [24+4+ID+LED]"), this), "GrpGripWizDebug");
    auto *dg = new QGridLayout(debug);
    dg->setSpacing(3);
    const char *byteLabels[] = { QT_TR_NOOP("Byte 1 (btn):"), QT_TR_NOOP("Byte 2 (btn):"), QT_TR_NOOP("Byte 3 (btn):"),
        QT_TR_NOOP("Byte 4 (axs):"), QT_TR_NOOP("Byte 5 (axs):"), QT_TR_NOOP("Byte 6 (axs):"),
        QT_TR_NOOP("Byte 7 (axs):"), QT_TR_NOOP("Byte 8 (ID):"), QT_TR_NOOP("Byte 9 (LED):") };
    // Three caption and box pairs to a row: index 5 gives row 1, with its caption in column 4 and
    // its box in column 5. There are nine labels, so m_bytes must not grow beyond that without
    // more of them. The object names count from 0, the labels from 1.
    for (std::size_t i = 0; i < m_bytes.size(); ++i) {
        const int row = static_cast<int>(i) / 3;
        const int col = static_cast<int>(i) % 3 * 2;
        dg->addWidget(caption(tr(byteLabels[i]), debug), row, col);
        m_bytes[i] = spin(debug, QString("sr_byte_%1").arg(i), 255);
        dg->addWidget(m_bytes[i], row, col + 1);
    }
    set_led = named(new QCheckBox(tr("Set LED"), debug), "set_led");
    dg->addWidget(set_led, 3, 0);
    const char *levelLabels[] = { QT_TR_NOOP("RED"), QT_TR_NOOP("GREEN"), QT_TR_NOOP("BLUE") };
    const char *levelNames[] = { "sr_led_red", "sr_led_green", "sr_led_blue" };
    auto *levels = new QHBoxLayout;
    for (std::size_t i = 0; i < 3; ++i) {
        levels->addWidget(caption(tr(levelLabels[i]), debug));
        m_ledLevels[i] = spin(debug, levelNames[i], 3);
        levels->addWidget(m_ledLevels[i]);
    }
    dg->addLayout(levels, 3, 1, 1, 5);
    grid->addWidget(debug, grip::kSlots + 1, 0, 1, 7);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (auto [text, objectName] : { std::pair { QT_TR_NOOP("Close"), "PnlGripWiz_Close" },
             std::pair { QT_TR_NOOP("Save"), "PnlGripWiz_Save" } }) {
        auto *b = named(new QPushButton(tr(text), this), objectName);
        connect(b, &QPushButton::clicked, this, &GripWizardPanel::closed);
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, grip::kSlots + 2, 0, 1, 7);
    grid->setRowStretch(grip::kSlots + 3, 1);
}

void GripWizardPanel::setDeviceController(DeviceController *link)
{
    // Setting the same controller again would otherwise connect its status signal once more.
    if (m_link == link)
        return;
    if (m_link)
        disconnect(m_link, nullptr, this, nullptr);
    m_link = link;
    // Whichever status arrives first sets the flag. The lambda holds a copy of the flag's pointer,
    // the same one that checkSlot hands to its request.
    if (m_link)
        connect(m_link, &DeviceController::status, this, [flag = m_uptimeKnown] { *flag = true; });
}

void GripWizardPanel::presetPorts(int pcbIndex)
{
    *m_uptimeKnown = false;
    // An index without preset ports leaves the boxes as they are, though the flag above has been
    // cleared by then. The preset list must not be longer than m_slots.
    if (const auto ports = grip::presetPorts(pcbIndex))
        for (std::size_t i = 0; i < ports->size(); ++i)
            m_slots[i].port->setValue((*ports)[i]);
}

void GripWizardPanel::showChainType(int slot, int boardType)
{
    m_slots[static_cast<std::size_t>(slot - 1)].name->setCurrentIndex(boardType);
}

// The slot counts from 1. A 0 would turn into the largest size_t and index far outside the array.
int GripWizardPanel::port(int slot) const
{
    return m_slots[static_cast<std::size_t>(slot - 1)].port->value();
}

grip::BoardSlot GripWizardPanel::shownSlot(int slot) const
{
    const Slot &s = m_slots[static_cast<std::size_t>(slot - 1)];
    grip::BoardSlot b;
    b.id = s.id->value();
    // A combo box without a selection reports -1, which would become a huge index in the cast; it
    // is read as entry 0 instead.
    b.nameIndex = static_cast<std::size_t>(std::max(0, s.name->currentIndex()));
    b.name = std::string(vocab::kAddOnBoardNames.text(b.nameIndex));
    b.buttons = s.buttons->value();
    b.axes = s.axes->value();
    b.length = s.length->value();
    return b;
}

std::array<int, grip::kAnswerBytes> GripWizardPanel::shownBytes() const
{
    std::array<int, grip::kAnswerBytes> out {};
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = m_bytes[i]->value();
    return out;
}

// Leaves the port alone, so checkSlot can blank a line and still ask for the port the user has
// set.
void GripWizardPanel::showSlot(int slot, const grip::BoardSlot &board)
{
    Slot &s = m_slots[static_cast<std::size_t>(slot - 1)];
    s.id->setValue(board.id);
    s.name->setCurrentIndex(static_cast<int>(board.nameIndex));
    s.buttons->setValue(board.buttons);
    s.axes->setValue(board.axes);
    s.length->setValue(board.length);
}

void GripWizardPanel::checkSlot(int slot)
{
    if (!m_link || !m_link->joystickConnected())
        return;
    // Blanks the line before asking, so that a port where no board is found does not go on showing
    // the previous one.
    showSlot(slot, {});
    // The LED byte is whatever its debug box shows now, either from the last answer or typed in,
    // because the byte boxes are not cleared before a check.
    const auto led = grip::ledRequest({ .setLed = set_led->isChecked(),
        .red = m_ledLevels[0]->value(),
        .green = m_ledLevels[1]->value(),
        .blue = m_ledLevels[2]->value(),
        .ledByte = m_bytes[grip::kLedByte]->value() });
    // The local variable hides the method of the same name, so the call needs this->. The box
    // stops at 8, which fits the byte.
    const auto port = static_cast<std::uint8_t>(this->port(slot));
    // The first lambda does the exchange with the session using copies of the port, the LED
    // request and the flag's pointer, so it reads no widgets. The second receives its result and
    // updates the panel.
    m_link->transaction<grip::PortCheck>(
        [port, led, flag = m_uptimeKnown](
            ControllerSession &s) { return s.checkGripPort(port, led, [flag] { return flag->load(); }); },
        [this, slot](grip::PortCheck check) {
            // The raw bytes are shown even when no board was found, which helps to see what the
            // port answered; the slot's line is filled only on a find.
            for (std::size_t i = 0; i < m_bytes.size(); ++i)
                m_bytes[i]->setValue(check.bytes[i]);
            if (check.found)
                showSlot(slot, check.slot);
        });
}
