/*
 * Keeps widgets and the profile document in step, using each widget's object name to find its
 * control. An edit goes from the widget's signal into the document, then out through edited and
 * the handler stored for that name. In the other direction the document's listener calls refresh,
 * which loads the control's state into its widget. The m_refreshing flag separates the two paths,
 * so that values set by refresh are not taken for edits. Widgets need their object name before
 * they are bound.
 */
#include "tool/widgets/document_binding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "tool/widgets/page_controls.h"
#include "tool/widgets/ui_text.h"

using namespace kxr;

DocumentBinding::DocumentBinding(ProfileDocument &doc, QObject *parent)
    : QObject(parent)
    , m_doc(doc)
{
    // Other kinds of document change are ignored here; refreshAll is there to reload every bound
    // widget.
    m_listener = m_doc.addListener([this](const DocumentChange &change) {
        if (const auto *c = std::get_if<ControlChange>(&change))
            refresh(c->control);
    });
}

DocumentBinding::~DocumentBinding()
{
    // The listener captures this object, so it must be gone before the binding is. The document
    // has to outlive the binding for this call.
    m_doc.removeListener(m_listener);
}

// Runs after the document was written, so receivers of the signal and the handler can read the new
// value there. The signal goes out before the handler runs.
void DocumentBinding::userChanged(const QString &name)
{
    emit edited(name);
    if (auto it = m_handlers.find(name); it != m_handlers.end())
        it->second();
}

void DocumentBinding::onEdited(const QString &name, std::function<void()> handler)
{
    // There is one handler per name; a second call replaces the first.
    m_handlers[name] = std::move(handler);
}

QComboBox *DocumentBinding::bind(QComboBox *box)
{
    const SelectControl c = selectControl(box->objectName().toStdString());
    m_widgets[c.index] = box;
    connect(box, &QComboBox::currentIndexChanged, this, [this, box, c](int index) {
        // Refilling the list or setting the index in refresh also fires this signal. Without the
        // test, a passing index such as -1 after clear would be written to the document.
        if (m_refreshing)
            return;
        m_doc.select(c, index);
        userChanged(box->objectName());
    });
    // The first refresh gives the widget its list and value from the document, replacing what it
    // held before.
    refresh(c.index);
    return box;
}

QSpinBox *DocumentBinding::bind(QSpinBox *box)
{
    const DigitControl c = digitControl(box->objectName().toStdString());
    m_widgets[c.index] = box;
    connect(box, &QSpinBox::valueChanged, this, [this, box, c](int value) {
        if (m_refreshing)
            return;
        m_doc.setDigit(c, value);
        userChanged(box->objectName());
    });
    refresh(c.index);
    return box;
}

QDoubleSpinBox *DocumentBinding::bind(QDoubleSpinBox *box)
{
    const DigitControl c = digitControl(box->objectName().toStdString());
    m_widgets[c.index] = box;
    connect(box, &QDoubleSpinBox::valueChanged, this, [this, box, c](double value) {
        if (m_refreshing)
            return;
        m_doc.setDigit(c, value);
        userChanged(box->objectName());
    });
    refresh(c.index);
    return box;
}

QCheckBox *DocumentBinding::bind(QCheckBox *box)
{
    const CheckControl c = checkControl(box->objectName().toStdString());
    m_widgets[c.index] = box;
    connect(box, &QCheckBox::toggled, this, [this, box, c](bool on) {
        if (m_refreshing)
            return;
        m_doc.setChecked(c, on);
        userChanged(box->objectName());
    });
    refresh(c.index);
    return box;
}

QLineEdit *DocumentBinding::bind(QLineEdit *edit)
{
    const TextControl c = textControl(edit->objectName().toStdString());
    m_widgets[c.index] = edit;
    // textEdited fires for the user's typing but not for setText, so this binding needs no
    // m_refreshing test.
    connect(edit, &QLineEdit::textEdited, this, [this, edit, c](const QString &text) {
        m_doc.setText(c, text.toStdString());
        userChanged(edit->objectName());
    });
    refresh(c.index);
    return edit;
}

QPushButton *DocumentBinding::bindColour(QPushButton *button)
{
    const ColorControl c = colorControl(button->objectName().toStdString());
    m_widgets[c.index] = button;
    // A click writes nothing to the document and doesn't emit edited; choosing and storing the
    // colour is left to whoever receives the signal or the handler call.
    connect(button, &QPushButton::clicked, this, [this, button] {
        emit colourClicked(button->objectName());
        if (auto it = m_handlers.find(button->objectName()); it != m_handlers.end())
            it->second();
    });
    refresh(c.index);
    return button;
}

QDoubleSpinBox *DocumentBinding::digit(const QString &name, QWidget *parent, int decimals)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    // The decimals are set before bind, because the box rounds the range and value that refresh
    // gives it to this precision.
    box->setDecimals(decimals);
    // With tracking off, typing 125 reports one value when the entry is finished, not 1, 12 and
    // 125 in turn.
    box->setKeyboardTracking(false);
    return bind(box);
}

QComboBox *DocumentBinding::select(const QString &name, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    return bind(combo);
}

QPushButton *DocumentBinding::colour(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    return bindColour(button);
}

void DocumentBinding::refreshAll()
{
    for (const auto &[control, widget] : m_widgets)
        refresh(control);
}

void DocumentBinding::refresh(std::size_t control)
{
    const auto it = m_widgets.find(control);
    // The document reports changes for controls that have no widget here too; those are skipped.
    if (it == m_widgets.end())
        return;
    QWidget *w = it->second;
    const ControlState &state = m_doc.state(control);
    m_refreshing = true;
    if (auto *box = qobject_cast<QComboBox *>(w)) {
        QStringList items;
        for (const std::string &item : *state.items)
            items << uiText(item);
        QStringList current;
        for (int i = 0; i < box->count(); ++i)
            current << box->itemText(i);
        // The list is rebuilt only when its texts differ, since clearing it loses the current
        // choice and closes any needless gap only by refilling.
        if (current != items) {
            box->clear();
            box->addItems(items);
        }
        // The index is set after the items, because it can only select an entry that already
        // exists.
        box->setCurrentIndex(state.value.index);
    } else if (auto *spin = qobject_cast<QSpinBox *>(w)) {
        // The range comes before the value, since the box clamps to its current range: with Qt's
        // default maximum of 99, a value of 150 would become 99.
        spin->setRange(static_cast<int>(state.minimum), static_cast<int>(state.maximum));
        spin->setValue(static_cast<int>(state.value.number));
    } else if (auto *dspin = qobject_cast<QDoubleSpinBox *>(w)) {
        dspin->setRange(state.minimum, state.maximum);
        dspin->setValue(state.value.number);
    } else if (auto *check = qobject_cast<QCheckBox *>(w)) {
        check->setChecked(state.value.checked);
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        // Setting a text moves the cursor to the end, so an equal text is left alone and the user
        // can go on typing in the middle.
        if (edit->text().toStdString() != state.value.text)
            edit->setText(QString::fromStdString(state.value.text));
    } else if (auto *button = qobject_cast<QPushButton *>(w)) {
        const Rgb c = state.value.colour;
        paintSwatch(button, c, QColor(0x66, 0x66, 0x66));
        // The tag is copied to the button as a dynamic property, where code holding only the
        // button can read it.
        button->setProperty("tag", state.value.tag);
    }
    m_refreshing = false;
}
