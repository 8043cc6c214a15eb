/*
 * Creates spin boxes, combo boxes and colour buttons tied to the profile document's controls by
 * name. Each of the three factory methods stores a closure in m_refresh that copies the document's
 * state into the widget, runs it once, then connects the widget's signal. A user's edit writes the
 * document and then runs the handler set with onEdited(); a change reported by the document runs
 * the stored closure.
 */
#include "tool/document_binding.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// Weighs the channels by how bright they look; the weights add up to 1000, so the result stays
// within 0 to 255. Yellow (255, 255, 0) gives 225 and gets black text, blue (0, 0, 255) gives 29
// and gets white.
QString textColourFor(const kxr::Rgb &c)
{
    return (c.red * 299 + c.green * 587 + c.blue * 114) / 1000 > 128 ? "#000000" : "#ffffff";
}

} // namespace

DocumentBinding::DocumentBinding(kxr::ProfileDocument &doc, QObject *parent)
    : QObject(parent)
    , m_doc(doc)
{
    // Changes of another kind than ControlChange are passed over.
    m_listener = m_doc.addListener([this](const kxr::DocumentChange &change) {
        if (const auto *c = std::get_if<kxr::ControlChange>(&change))
            refresh(c->control);
    });
}

DocumentBinding::~DocumentBinding()
{
    // The listener holds this object's address, so it must go before the object does. The document
    // has to outlive the binding.
    m_doc.removeListener(m_listener);
}

void DocumentBinding::refresh(std::size_t control)
{
    if (auto it = m_refresh.find(control); it != m_refresh.end())
        it->second();
}

void DocumentBinding::edited(std::size_t control)
{
    if (auto it = m_handlers.find(control); it != m_handlers.end())
        it->second();
}

// One handler is kept per control: a second call for the same name replaces the first. The name
// must be in the profile schema.
void DocumentBinding::onEdited(const QString &name, std::function<void()> handler)
{
    const auto index = kxr::profileSchema().find(name.toStdString());
    Q_ASSERT(index);
    m_handlers[*index] = std::move(handler);
}

QDoubleSpinBox *DocumentBinding::digit(const QString &name, QWidget *parent, int decimals)
{
    const kxr::DigitControl control = kxr::digitControl(name.toStdString());
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setDecimals(decimals);
    box->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // Without this, typing 125 would write 1, 12 and 125 to the document; now the value is written
    // once, when the entry is finished.
    box->setKeyboardTracking(false);
    auto show = [this, box, control] {
        // setRange() can clamp the old value and emit valueChanged, which would write the document
        // from inside a refresh.
        const QSignalBlocker block(box);
        const kxr::ControlState &s = m_doc.state(control.index);
        box->setRange(s.minimum, s.maximum);
        box->setValue(s.value.number);
    };
    m_refresh[control.index] = show;
    show();
    // The document is written first, so the handler already reads the new value there.
    connect(box, &QDoubleSpinBox::valueChanged, this, [this, control](double v) {
        m_doc.setDigit(control, v);
        edited(control.index);
    });
    return box;
}

QComboBox *DocumentBinding::select(const QString &name, QWidget *parent)
{
    const kxr::SelectControl control = kxr::selectControl(name.toStdString());
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    auto show = [this, combo, control] {
        const QSignalBlocker block(combo);
        const auto &items = m_doc.items(control);
        if (combo->count() != static_cast<int>(items.size())) {
            combo->clear();
            for (const auto &item : items)
                combo->addItem(QString::fromStdString(item));
        }
        // Set after any refill, because clear() drops the current index.
        combo->setCurrentIndex(m_doc.selected(control));
    };
    m_refresh[control.index] = show;
    show();
    connect(combo, &QComboBox::currentIndexChanged, this, [this, control](int index) {
        m_doc.select(control, index);
        edited(control.index);
    });
    return combo;
}

QPushButton *DocumentBinding::colour(const QString &name, const QString &text, QWidget *parent)
{
    const kxr::ColorControl control = kxr::colorControl(name.toStdString());
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    auto show = [this, button, control] {
        const kxr::Rgb c = m_doc.colour(control);
        button->setStyleSheet(QString("QPushButton { background: rgb(%1,%2,%3); color: %4; border: 1px solid #666; }")
                                  .arg(c.red)
                                  .arg(c.green)
                                  .arg(c.blue)
                                  .arg(textColourFor(c)));
        button->setProperty("tag", m_doc.tag(control));
    };
    m_refresh[control.index] = show;
    show();
    // A click writes nothing by itself; changing the colour is left to the handler.
    connect(button, &QPushButton::clicked, this, [this, control] { edited(control.index); });
    return button;
}
