/*
 * Lets the user pick a colour and the LED target it is for, in a frameless modal dialog with two
 * stacked panels. The normal panel offers presets that are picked with one click; the custom panel
 * mixes a colour from four levels per channel, held in m_mixer, and its preview button picks the
 * mix. Every pick ends in choose(), which stores the colour, marks it as chosen through clr_label
 * and accepts. Cancelling clears that mark, and result() returns a pick only if it is set. Each
 * panel has its own target selector, and the two are kept on the same index.
 */
#include "tool/dialogs/uFormRGB.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "tool/widgets/page_controls.h"
#include "tool/widgets/theme.h"
#include "tool/widgets/ui_text.h"

using namespace kxr;
using namespace kxr::leds;

namespace {

const QColor kSwatchBorder(0x55, 0x55, 0x55);

} // namespace

TFormRGB::TFormRGB(QWidget *mainWindow, const std::vector<std::string> &targets)
    : QDialog(mainWindow, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_mainWindow(mainWindow)
{
    setObjectName("FormRGB");
    setModal(true);
    kxr::theme::setColours(this, QColor(0x26, 0x26, 0x26), kxr::theme::kCaption);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    m_panels = new QStackedWidget(this);
    // Both panels are built before anything below, since they create the two selectors, the level
    // boxes and the preview button that the rest of the constructor uses.
    pnl_normal = buildNormal();
    pnl_custom = buildCustom();
    m_panels->addWidget(pnl_normal);
    m_panels->addWidget(pnl_custom);
    layout->addWidget(m_panels);

    // FormCreate: both selectors from the LED target list
    for (QComboBox *box : { sr_ledname_normal, sr_ledname_custom })
        for (const std::string &t : targets)
            box->addItem(uiText(t));
    // Connected after filling, because the first item added to an empty combo box already changes
    // its current index.
    connect(sr_ledname_normal, &QComboBox::currentIndexChanged, this, &TFormRGB::sr_ledname_normalChange);
    connect(sr_ledname_custom, &QComboBox::currentIndexChanged, this, &TFormRGB::sr_ledname_customChange);
    showLevels();
}

QWidget *TFormRGB::buildNormal()
{
    auto *panel = named(new QWidget(this), "pnl_normal");
    auto *grid = new QGridLayout(panel);
    grid->setSpacing(3);
    for (std::size_t c = 0; c < kPresetColumns.size(); ++c) {
        auto *l = new QLabel(uiText(kPresetColumns[c]), panel);
        l->setAlignment(Qt::AlignCenter);
        // Row 0 holds the column captions and column 0 the row captions, so a preset at row 0,
        // column 0 sits in cell 1, 1.
        grid->addWidget(l, 0, static_cast<int>(c) + 1);
    }
    for (std::size_t r = 0; r < kPresetRows.size(); ++r)
        grid->addWidget(new QLabel(uiText(kPresetRows[r]), panel), static_cast<int>(r) + 1, 0);
    for (const PresetColour &p : presetColours()) {
        auto *b = named(new QPushButton(panel), QString::fromUtf8(p.name.data(), static_cast<int>(p.name.size())));
        b->setFixedSize(30, 22);
        paintSwatch(b, p.colour, kSwatchBorder);
        // Copied so that the click handler does not depend on the loop's reference.
        const Rgb colour = p.colour;
        // clr_blkClick, clr_w1Click, ...: the preset is the pick
        connect(b, &QPushButton::clicked, this, [this, colour] { choose(colour); });
        grid->addWidget(b, p.row + 1, p.column + 1);
    }
    sr_ledname_normal = named(new QComboBox(panel), "sr_ledname_normal");
    // The controls have fixed rows: a fourth preset row would also land in row 4 and collide with
    // them.
    grid->addWidget(sr_ledname_normal, 4, 0, 1, 5);
    auto *custom = named(new QPushButton(tr("custom"), panel), "btn_custom");
    connect(custom, &QPushButton::clicked, this, &TFormRGB::btn_customClick);
    grid->addWidget(custom, 4, 5, 1, 2);
    // Despite its object name this button cancels, as btn_okClick() rejects the dialog.
    auto *cancel = named(new QPushButton(tr("cancel"), panel), "btn_ok");
    connect(cancel, &QPushButton::clicked, this, &TFormRGB::btn_okClick);
    grid->addWidget(cancel, 4, 7, 1, 2);
    auto *reset = named(new QPushButton(tr("reset"), panel), "JvTransparentButton2");
    connect(reset, &QPushButton::clicked, this, &TFormRGB::JvTransparentButton2Click);
    grid->addWidget(reset, 5, 7, 1, 2);
    return panel;
}

QWidget *TFormRGB::buildCustom()
{
    auto *panel = named(new QWidget(this), "pnl_custom");
    auto *grid = new QGridLayout(panel);
    grid->setSpacing(3);
    // Only marked for translation here; tr() looks the texts up in the loop. The channel index is
    // cast to LevelMixer::Channel, so these arrays must follow that enum's order.
    const char *channelNames[] = { QT_TR_NOOP("RED"), QT_TR_NOOP("GREEN"), QT_TR_NOOP("BLUE") };
    const char *levelTexts[] = { QT_TR_NOOP("OFF"), QT_TR_NOOP("30%"), QT_TR_NOOP("60%"), QT_TR_NOOP("100%") };
    const char prefixes[] = { 'r', 'g', 'b' };
    for (int ch = 0; ch < 3; ++ch) {
        grid->addWidget(new QLabel(tr(channelNames[ch]), panel), ch, 0);
        for (int level = 0; level < 4; ++level) {
            // The object name joins channel and level, for example "g2" for GREEN at 60%.
            auto *box
                = named(new QCheckBox(tr(levelTexts[level]), panel), QString("%1%2").arg(prefixes[ch]).arg(level));
            const auto channel = static_cast<LevelMixer::Channel>(ch);
            // Uses clicked rather than toggled: showLevels() calls setChecked(), which does not
            // emit clicked, so redrawing the boxes cannot feed back into the mixer.
            connect(box, &QCheckBox::clicked, this, [this, channel, level] { levelClick(channel, level); });
            grid->addWidget(box, ch, level + 1);
            m_levels[static_cast<std::size_t>(ch)][static_cast<std::size_t>(level)] = box;
        }
    }
    clr_custom = named(new QPushButton(panel), "clr_custom");
    clr_custom->setMinimumSize(60, 60);
    connect(clr_custom, &QPushButton::clicked, this, &TFormRGB::clr_customClick);
    grid->addWidget(clr_custom, 0, 5, 3, 1);
    sr_ledname_custom = named(new QComboBox(panel), "sr_ledname_custom");
    grid->addWidget(sr_ledname_custom, 3, 0, 1, 4);
    auto *normal = named(new QPushButton(tr("normal"), panel), "btn_normal");
    connect(normal, &QPushButton::clicked, this, &TFormRGB::btn_normalClick);
    grid->addWidget(normal, 3, 4);
    auto *cancel = named(new QPushButton(tr("cancel"), panel), "JvTransparentButton1");
    connect(cancel, &QPushButton::clicked, this, &TFormRGB::btn_okClick);
    grid->addWidget(cancel, 3, 5);
    return panel;
}

void TFormRGB::setTarget(int target, bool enabled)
{
    // An index outside the list leaves the selectors without a selection, which showEvent() turns
    // into the first entry. Disabling them fixes the target for the user, though the code can
    // still change it.
    sr_ledname_normal->setCurrentIndex(target);
    sr_ledname_custom->setCurrentIndex(target);
    sr_ledname_normal->setEnabled(enabled);
    sr_ledname_custom->setEnabled(enabled);
}

std::optional<ColourPick> TFormRGB::result() const
{
    // The colour alone cannot tell a pick from a cancel, since reset picks a default Rgb. With an
    // empty target list the index is -1, and the pick reports 0.
    if (clr_label.isEmpty())
        return std::nullopt;
    return ColourPick { clr_value, std::max(0, sr_ledname_normal->currentIndex()) };
}

std::optional<ColourPick> TFormRGB::pick(
    QWidget *mainWindow, const std::vector<std::string> &targets, int target, bool targetEnabled)
{
    // A new picker for each call, so no earlier pick or mix carries over. The outcome is read from
    // result(), not from exec().
    TFormRGB picker(mainWindow, targets);
    picker.setTarget(target, targetEnabled);
    picker.exec();
    return picker.result();
}

bool TFormRGB::pickModeColour(QWidget *mainWindow, kxr::ProfileDocument &doc, const QString &control)
{
    const kxr::ColorControl c = kxr::colorControl(control.toStdString());
    // The picker starts on the target stored in the document's tag for this control. A cancelled
    // pick is handed on as an empty optional.
    return kxr::leds::applyPick(doc, c, pick(mainWindow, kxr::leds::ledNames(doc).targets, doc.tag(c), true), true);
}

void TFormRGB::showEvent(QShowEvent *event)
{
    // FormActivate
    if (sr_ledname_normal->currentIndex() < 0) {
        sr_ledname_normal->setCurrentIndex(0);
        sr_ledname_custom->setCurrentIndex(0);
    }
    // Sized before centring, as the position depends on width() and height(). With the main window
    // at 100 and 1000 wide, a 300 wide picker goes to 100 + 500 - 150 = 450. Without a main window
    // the position is left alone.
    adjustSize();
    if (m_mainWindow) {
        const QRect main = m_mainWindow->window()->frameGeometry();
        move(main.left() + main.width() / 2 - width() / 2, main.top() + main.height() / 2 - height() / 2);
    }
    // Each showing starts on the presets, whichever panel was open last.
    m_panels->setCurrentWidget(pnl_normal);
    QDialog::showEvent(event);
}

void TFormRGB::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Takes the same way as the cancel button, so that clr_label is cleared too.
        btn_okClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormRGB::choose(Rgb colour)
{
    // Any text that is not empty marks a pick. It must be set together with the colour before
    // accept() lets exec() return.
    clr_label = "-";
    clr_value = colour;
    accept();
}

void TFormRGB::clr_customClick()
{
    choose(m_mixer.preview());
}

void TFormRGB::btn_normalClick()
{
    m_panels->setCurrentWidget(pnl_normal);
}

void TFormRGB::btn_customClick()
{
    m_panels->setCurrentWidget(pnl_custom);
}

void TFormRGB::btn_okClick()
{
    // Clearing the mark makes result() empty even if this dialog had a pick before.
    clr_label.clear();
    reject();
}

void TFormRGB::JvTransparentButton2Click()
{
    // Reset also moves the target to the first entry, even when the selectors are disabled; the
    // change handler takes the custom selector along.
    sr_ledname_normal->setCurrentIndex(0);
    choose(Rgb {});
}

void TFormRGB::sr_ledname_normalChange()
{
    // The comparison ends the mutual updates: if this selector goes from 0 to 2, the other is set
    // to 2, and its handler then finds both equal and does nothing.
    if (sr_ledname_custom->currentIndex() != sr_ledname_normal->currentIndex())
        sr_ledname_custom->setCurrentIndex(sr_ledname_normal->currentIndex());
}

void TFormRGB::sr_ledname_customChange()
{
    if (sr_ledname_normal->currentIndex() != sr_ledname_custom->currentIndex())
        sr_ledname_normal->setCurrentIndex(sr_ledname_custom->currentIndex());
}

void TFormRGB::levelClick(LevelMixer::Channel channel, int level)
{
    // The box has already changed its state when clicked arrives, so this is the new state. The
    // mixer decides what it means, and showLevels() then sets every box from the mixer, undoing
    // any change it did not accept.
    const bool checked = m_levels[channel][static_cast<std::size_t>(level)]->isChecked();
    m_mixer.click(channel, level, checked);
    showLevels();
}

void TFormRGB::showLevels()
{
    for (int ch = 0; ch < 3; ++ch)
        for (int level = 0; level < 4; ++level)
            m_levels[static_cast<std::size_t>(ch)][static_cast<std::size_t>(level)]->setChecked(
                m_mixer.checked(static_cast<LevelMixer::Channel>(ch), level));
    // The preview follows the same mixer state, so the colour on the button is the one
    // clr_customClick() will pick.
    paintSwatch(clr_custom, m_mixer.preview(), kSwatchBorder);
}

void TFormRGB::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    p.setPen(QPen(kxr::theme::kBlue, 2));
    // The 2 pixel pen is centred on its path, so the rectangle is moved in by 1 to keep the whole
    // line inside: at a width of 300 the right edge runs at 299 and covers 298 to 300. The
    // layout's margin of 6 keeps the panels off it.
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}
