/*
 * Builds the LED page and keeps three things in step: the colours stored in the profile document,
 * the LED names derived from it, and the live test colours in m_test. Edits of stored colours come
 * in through m_binding, go to a colour pick and are written back with applyPick or a setAll
 * function. Changes to controls that LED names depend on come back through a document listener and
 * refresh labels, target list and indication captions. Test colours never touch the document: they
 * are sent to the connected controller as a whole set. The widgets must exist before the first
 * refresh of the names.
 */
#include "tool/pages/leds/uFormOUT.h"
#include "platform/trace.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>

#include "core/profile/vocabulary.h"
#include "tool/dialogs/uFormRGB.h"
#include "tool/session/device_controller.h"
#include "tool/widgets/document_binding.h"
#include "tool/widgets/page_controls.h"
#include "tool/widgets/theme.h"
#include "tool/widgets/ui_text.h"

using namespace kxr;
using namespace kxr::leds;

namespace {

const QColor kSwatchBorder(0x66, 0x66, 0x66);

} // namespace

// The build functions fill m_storedTargets, m_gripLabels, lbl_sr_sl_color and m_testButtons as
// they lay out the page, so they run before the listener is added and before the first
// BtnLedNamesClick, which writes to those labels without a null check.
TFormOUT::TFormOUT(QWidget *parent, ProfileDocument &doc)
    : PageWindow("FormOUT", tr("LEDS"), parent)
    , m_doc(doc)
    , m_binding(new DocumentBinding(doc, this))
{
    auto *columns = new QHBoxLayout;
    columns->setSpacing(8);
    auto *left = new QVBoxLayout;
    left->addWidget(buildOnBoard());
    left->addWidget(buildIndications());
    left->addStretch();
    columns->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(buildAddOns());
    right->addWidget(buildTest());
    right->addStretch();
    columns->addLayout(right, 1);
    body()->addLayout(columns, 1);

    // the hidden LED target list the picker and the captions read
    sr_ledname = named(new QComboBox(this), "sr_ledname");
    // Both widgets stay hidden children of the page: they are in no layout, but can still be found
    // by object name, and the button refreshes the names when clicked.
    sr_ledname->hide();
    auto *names = named(new QPushButton(this), "BtnLedNames");
    names->hide();
    connect(names, &QPushButton::clicked, this, &TFormOUT::BtnLedNamesClick);

    // The list of controls is taken once. The listener reacts just to a ControlChange of one of
    // them, so typing in an unrelated field does not rebuild the names; a replaced profile arrives
    // through profileReplaced instead.
    m_namesDependOn = ledNameSources();
    m_listener = m_doc.addListener([this](const DocumentChange &change) {
        if (const auto *c = std::get_if<ControlChange>(&change)) {
            if (std::ranges::find(m_namesDependOn, c->control) != m_namesDependOn.end())
                BtnLedNamesClick();
        }
    });
    BtnLedNamesClick();
}

TFormOUT::~TFormOUT()
{
    // The listener's lambda holds this page's pointer, so it has to leave the document before the
    // page is gone; otherwise the next change would call into a destroyed object.
    m_doc.removeListener(m_listener);
}

QWidget *TFormOUT::buildOnBoard()
{
    auto *group = named(new QGroupBox(tr("On-board RGB LED"), this), "GroupBox_LedsOnMaster");
    auto *grid = new QGridLayout(group);
    grid->setSpacing(3);
    for (int n = 1; n <= kOnBoard; ++n) {
        // Fills downwards, ten LEDs to a block of three columns (caption, colour, type). LED 1
        // lands in row 0, column 0 and LED 12 in row 1, column 3. Row 10 below the blocks is left
        // for the button that sets them all.
        const int row = (n - 1) % 10;
        const int col = (n - 1) / 10 * 3;
        grid->addWidget(caption(QString("#%1").arg(n, 2, 10, QChar('0')), group), row, col);
        const QString control = name("cnt_led_rgb_", n);
        auto *colour = m_binding->colour(control, QString(), group);
        colour->setFixedSize(46, 20);
        // Targets are numbered from 0 within a group while the controls count from 1, hence the n
        // - 1. CallRGBForm looks the target up here by control name, so a colour button left out
        // of this table would open the picker at target 0.
        m_storedTargets[control] = kFirstOnBoardTarget + n - 1;
        m_binding->onEdited(control, [this, control] { CallRGBForm(control); });
        grid->addWidget(colour, row, col + 1);
        auto *type = m_binding->select(name("cnt_led_typ_", n), group);
        grid->addWidget(type, row, col + 2);
    }
    auto *all = m_binding->colour("cnt_led_rgb_all", tr("SET ALL (on board)"), group);
    // This button has no entry in m_storedTargets, because its pick is for the whole group and not
    // for one LED.
    m_binding->onEdited("cnt_led_rgb_all", [this] { cnt_led_rgb_allClick(); });
    grid->addWidget(all, 10, 0, 1, 6);
    return group;
}

// Stacks grips, slave LEDs and extra LEDs in one grid of ten columns. The running row carries the
// position from one part to the next, so a part that grows must advance it by as many rows as it
// takes.
QWidget *TFormOUT::buildAddOns()
{
    auto *group = named(new QGroupBox(tr("Add-boards(Stick/Panel) RGB LED:"), this), "GroupBox_LedsOnSlave");
    auto *grid = new QGridLayout(group);
    grid->setSpacing(3);
    int row = 0;
    for (int n = 1; n <= kGrips; ++n, ++row) {
        const QString control = name("stk_led_rgb_", n);
        auto *colour = m_binding->colour(control, QString(), group);
        colour->setFixedSize(46, 20);
        m_storedTargets[control] = kFirstGripTarget + n - 1;
        m_binding->onEdited(control, [this, control] { CallRGBForm(control); });
        grid->addWidget(colour, row, 0);
        m_gripLabels[static_cast<std::size_t>(n - 1)] = named(new QLabel(group), name("sr_", n, 2, "_color"));
        // The label spans columns 1 to 9, which leaves column 0 for the colour. Its text stays
        // empty until BtnLedNamesClick fills it from the profile.
        grid->addWidget(m_gripLabels[static_cast<std::size_t>(n - 1)], row, 1, 1, 9);
    }

    lbl_sr_sl_color = named(new QLabel(group), "lbl_sr_sl_color");
    grid->addWidget(lbl_sr_sl_color, row, 0, 1, 8);
    grid->addWidget(m_binding->bind(named(new QSpinBox(group), "slv_port")), row, 8, 1, 2);
    ++row;
    for (int n = 1; n <= kSlave; ++n) {
        const QString control = name("slv_led_rgb_", n);
        auto *colour = m_binding->colour(control, QString::number(n), group);
        colour->setFixedSize(30, 20);
        m_storedTargets[control] = kFirstSlaveTarget + n - 1;
        m_binding->onEdited(control, [this, control] { CallRGBForm(control); });
        // Ten buttons to a row, filled across: slave LED 11 goes to the second row, column 0. The
        // step of two rows after the loop therefore holds for up to 20 slave LEDs.
        grid->addWidget(colour, row + (n - 1) / 10, (n - 1) % 10);
    }
    row += 2;
    auto *slaveAll = m_binding->colour("slv_led_rgb_all", tr("SET ALL (slave)"), group);
    m_binding->onEdited("slv_led_rgb_all", [this] { slv_led_rgb_allClick(); });
    grid->addWidget(slaveAll, row++, 0, 1, 10);

    grid->addWidget(caption(tr("Extra grip port and colors"), group), row, 0, 1, 8);
    grid->addWidget(m_binding->bind(named(new QSpinBox(group), "ext_port")), row, 8, 1, 2);
    ++row;
    for (int n = 1; n <= kExtra; ++n) {
        const QString control = name("ext_led_rgb_", n);
        auto *colour = m_binding->colour(control, QString::number(n), group);
        colour->setFixedSize(30, 20);
        m_storedTargets[control] = kFirstExtraTarget + n - 1;
        m_binding->onEdited(control, [this, control] { CallRGBForm(control); });
        grid->addWidget(colour, row, n - 1);
    }
    ++row;
    auto *extraAll = m_binding->colour("JvTransparentButton1", tr("SET ALL (extra)"), group);
    // The control name must be the same in both calls, since it ties the edit handler to the
    // button made above it. The object name differs in style from the other groups' buttons but
    // plays the same part.
    m_binding->onEdited("JvTransparentButton1", [this] { ext_led_rgb_allClick(); });
    grid->addWidget(extraAll, row, 0, 1, 10);
    return group;
}

// Unlike the stored LEDs, an indication can be pointed at a different LED. Its colour button
// therefore goes to CallRGBFormCustom, and its caption shows the name of the target it has now.
QWidget *TFormOUT::buildIndications()
{
    auto *group = named(new QGroupBox(tr("Simple LED's indication:"), this), "GroupBox_SimpleIndication");
    auto *grid = new QGridLayout(group);
    grid->setSpacing(3);
    for (int n = 9; n <= 16; ++n) {
        // The indications are numbered from 9, so number 9 sits in row 0 and number 16 in row 7.
        const int row = n - 9;
        grid->addWidget(caption(QString("#%1").arg(n, 2, 10, QChar('0')), group), row, 0);
        grid->addWidget(m_binding->bind(named(new QSpinBox(group), name("btn_mode_", n, 2))), row, 1);
        grid->addWidget(m_binding->select(name("typ_mode_", n, 2), group), row, 2);
        const QString control = name("rgb_mode_", n, 2);
        auto *colour = m_binding->colour(control, QString(), group);
        colour->setMinimumWidth(220);
        m_binding->onEdited(control, [this, control] { CallRGBFormCustom(control); });
        grid->addWidget(colour, row, 3);
    }
    grid->setColumnStretch(3, 1);
    return group;
}

// The target is also the index into m_testButtons, so it must be below kLedTargets. The button is
// stored before showTestColour runs, because that function finds it through the array and does
// nothing while the entry is null.
QPushButton *TFormOUT::testButton(const QString &buttonName, int target, QWidget *parent)
{
    auto *b = named(new QPushButton(parent), buttonName);
    b->setFixedSize(30, 20);
    b->setProperty("tag", target);
    connect(b, &QPushButton::clicked, this, [this, target] { CallRGBFormSetLed(target); });
    m_testButtons[static_cast<std::size_t>(target)] = b;
    showTestColour(target);
    return b;
}

// Rows are fixed by group: grips in 0, on-board in 1 and 2, slave in 3 and 4, extra in 5, the two
// commands in 6. Column 0 holds the captions, so on-board LED 11 goes to row 2, column 1. A group
// of more than 20 would run into the next one.
QWidget *TFormOUT::buildTest()
{
    auto *group = named(new QGroupBox(tr("LED Control:"), this), "GrpControlLED");
    auto *grid = new QGridLayout(group);
    grid->setSpacing(3);
    grid->addWidget(caption(tr("Grips"), group), 0, 0);
    for (int n = 1; n <= kGrips; ++n)
        grid->addWidget(testButton(name("stk_rgb_", n, 2), kFirstGripTarget + n - 1, group), 0, n);
    grid->addWidget(caption(tr("On-board"), group), 1, 0);
    for (int n = 1; n <= kOnBoard; ++n)
        grid->addWidget(
            testButton(name("c_rgb_", n, 2), kFirstOnBoardTarget + n - 1, group), 1 + (n - 1) / 10, 1 + (n - 1) % 10);
    grid->addWidget(caption(tr("Slave"), group), 3, 0);
    for (int n = 1; n <= kSlave; ++n)
        grid->addWidget(
            testButton(name("s_rgb_", n, 2), kFirstSlaveTarget + n - 1, group), 3 + (n - 1) / 10, 1 + (n - 1) % 10);
    grid->addWidget(caption(tr("Extra"), group), 5, 0);
    for (int n = 1; n <= kExtra; ++n)
        grid->addWidget(testButton(name("e_rgb_", n, 2), kFirstExtraTarget + n - 1, group), 5, n);
    auto *set = named(new QPushButton(tr("Set LED"), group), "BtnSetLED");
    connect(set, &QPushButton::clicked, this, &TFormOUT::BtnSetLEDClick);
    grid->addWidget(set, 6, 0, 1, 5);
    auto *defaults = named(new QPushButton(tr("Set LED to default colors"), group), "BtnSetLED_Default");
    connect(defaults, &QPushButton::clicked, this, &TFormOUT::BtnSetLED_DefaultClick);
    grid->addWidget(defaults, 6, 5, 1, 6);
    return group;
}

// Rebuilds m_names from the document and then everything that displays it. The order matters, as
// the captions further down read the fresh m_names, and pickColour hands the same list to the
// picker.
void TFormOUT::BtnLedNamesClick()
{
    m_names = leds::ledNames(m_doc);
    for (std::size_t n = 0; n < m_gripLabels.size(); ++n)
        m_gripLabels[n]->setText(uiText(m_names.gripLabels[n]));
    lbl_sr_sl_color->setText(uiText(m_names.slaveLabel));
    QStringList items;
    for (const std::string &t : m_names.targets)
        items << uiText(t);
    sr_ledname->clear();
    sr_ledname->addItems(items);
    // the indication colours of this page name their target; the other pages caption their own
    for (int n = 9; n <= 16; ++n) {
        // The colour button is found by its control name. The target comes from the tag the
        // document holds for that control, not from the widget, so the caption follows a loaded
        // profile too.
        const QString control = name("rgb_mode_", n, 2);
        if (auto *b = findChild<QPushButton *>(control))
            b->setText(uiText(m_names.targetText(m_doc.tag(colorControl(control.toStdString())))));
    }
}

// The one way to ask for a colour. An empty result means nothing was picked, and callers must then
// leave their colours as they are. The flag says whether the target may be changed along with the
// colour.
std::optional<ColourPick> TFormOUT::pickColour(int target, bool targetEnabled)
{
    if (m_picker)
        return m_picker(target, targetEnabled);
    return TFormRGB::pick(window(), m_names.targets, target, targetEnabled);
}

void TFormOUT::CallRGBForm(const QString &control)
{
    // a stored LED is its own target, whatever tag a file gave the button
    const ColorControl c = colorControl(control.toStdString());
    applyPick(m_doc, c, pickColour(m_storedTargets.value(control), false), false);
}

// Starts from the target stored in the document and lets the user move it. The names are refreshed
// when applyPick reports true, since the caption of this button spells out the target.
void TFormOUT::CallRGBFormCustom(const QString &control)
{
    const ColorControl c = colorControl(control.toStdString());
    if (applyPick(m_doc, c, pickColour(m_doc.tag(c), true), true))
        BtnLedNamesClick();
}

// Paints the button with the colour m_test holds now. The colour is dereferenced unchecked, so a
// button may be made just for targets that m_test has a colour for.
void TFormOUT::showTestColour(int target)
{
    if (QPushButton *b = m_testButtons[static_cast<std::size_t>(target)])
        paintSwatch(b, *m_test.atTarget(target), kSwatchBorder);
}

void TFormOUT::CallRGBFormSetLed(int target)
{
    // The pointer leads into m_test itself, so writing through it changes the test set. That has
    // to happen before the swatch is painted and the set is sent, as both read m_test. A cancelled
    // pick changes and sends nothing.
    Rgb *colour = m_test.atTarget(target);
    if (!colour)
        return;
    const auto pick = pickColour(target, false);
    if (!pick)
        return;
    *colour = pick->colour;
    showTestColour(target);
    BtnSetLEDClick();
}

void TFormOUT::cnt_led_rgb_allClick()
{
    // One pick serves the whole group: target 0 is a mere starting value, and the colour alone is
    // used from the result. The slave and extra versions work the same way.
    if (const auto pick = pickColour(0, false))
        setAllOnBoard(m_doc, pick->colour);
}

void TFormOUT::slv_led_rgb_allClick()
{
    if (const auto pick = pickColour(0, false))
        setAllSlave(m_doc, pick->colour);
}

void TFormOUT::ext_led_rgb_allClick()
{
    if (const auto pick = pickColour(0, false))
        setAllExtra(m_doc, pick->colour);
}

// Sends the complete test set, even when a single colour changed. Without a controller the colours
// stay on the page and go out with the next send.
void TFormOUT::BtnSetLEDClick()
{
    if (!deviceController())
        return;
    // The bytes are worked out here and copied into the transaction, so a colour picked later
    // cannot alter a send already under way.
    const TestBytes bytes = testBytes(m_test);
    deviceController()->transaction<LedReportBuffer>(
        [buffer = m_ledBuffer, bytes](ControllerSession &s) mutable {
            // a failed send is not shown, only traced
            if (auto st = s.sendLedTest(buffer, bytes); !st)
                kxr::Trace::tool("BtnSetLEDClick : " + st.error());
            // The buffer travels by copy into the transaction and back into m_ledBuffer, also
            // after a failed send, so the next command starts from what this one left in it.
            return buffer;
        },
        [this](LedReportBuffer buffer) { m_ledBuffer = buffer; });
}

// Leaves m_test and the swatches alone: the next Set LED sends the test colours shown on the page
// again.
void TFormOUT::BtnSetLED_DefaultClick()
{
    if (!deviceController())
        return;
    deviceController()->transaction<LedReportBuffer>(
        [buffer = m_ledBuffer](ControllerSession &s) mutable {
            if (auto st = s.sendLedDefaults(buffer); !st)
                kxr::Trace::tool("BtnSetLED_DefaultClick : " + st.error());
            return buffer;
        },
        [this](LedReportBuffer buffer) { m_ledBuffer = buffer; });
}
