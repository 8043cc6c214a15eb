/*
 * Shows the axes and buttons of the input device found for one vendor and product ID, and keeps
 * them live while the dialog is open. refresh() drops the old device, tries to open it again and
 * sets the status text; build() then lays out one row per axis and one label per button, and
 * showValues() fills them in. After that a socket notifier on the device's descriptor drives the
 * updates: each activation reads the pending events and repaints the values. When reading fails,
 * the device is dropped and the rows disappear until the next refresh. m_joystick being null is
 * the state for "nothing to show", and build() and showValues() both check it.
 */
#include "tool/dialogs/uFormJoyTest.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSocketNotifier>
#include <QVBoxLayout>

#include "tool/widgets/theme.h"
#include "tool/widgets/ui_text.h"

TFormJoyTest::TFormJoyTest(std::uint16_t vendorId, std::uint16_t productId, bool virtualController, QWidget *parent)
    : QDialog(parent)
    , m_vid(vendorId)
    , m_pid(productId)
    , m_virtual(virtualController)
{
    setObjectName("FormJoyTest");
    setWindowTitle(tr("System joystick test"));
    // Closing also deletes the dialog, so a pointer to it must not be used after close.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(560, 520);
    auto *layout = new QVBoxLayout(this);
    m_status = new QLabel(this);
    m_status->setObjectName("lbl_joytest_status");
    m_status->setWordWrap(true);
    layout->addWidget(m_status);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    m_values = new QWidget(scroll);
    scroll->setWidget(m_values);
    layout->addWidget(scroll, 1);
    auto *again = new QPushButton(tr("REFRESH"), this);
    again->setObjectName("btn_joytest_refresh");
    connect(again, &QPushButton::clicked, this, &TFormJoyTest::refresh);
    auto *close = new QPushButton(tr("CLOSE"), this);
    close->setObjectName("btn_joytest_close");
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(again);
    row->addWidget(close);
    layout->addLayout(row);
    // Comes last because it writes to m_status and fills m_values, which must exist by now.
    refresh();
}

TFormJoyTest::~TFormJoyTest() = default;

QString TFormJoyTest::statusText() const
{
    return m_status->text();
}

void TFormJoyTest::refresh()
{
    // The notifier watches the descriptor of m_joystick, so it goes first. m_notifier is a
    // QPointer and turns null by itself, which makes a repeated refresh without a device harmless
    // here.
    delete m_notifier;
    m_joystick.reset();
    if (m_virtual) {
        m_status->setText(tr("This is a virtual controller: the operating system has no input device for it, so "
                             "there is nothing to test here. Plug in a KXR controller to see what games see."));
        // With m_joystick null this only clears the rows of an earlier device.
        build();
        return;
    }
    auto opened = kxr::EvdevJoystick::open(m_vid, m_pid);
    if (!opened) {
        m_status->setText(uiText(opened.error()) + "\n"
            + tr("After SAVE KXR DEVICE the controller restarts under the VID and PID of its profile; press "
                 "REFRESH once it is back."));
        build();
        return;
    }
    m_joystick = std::move(*opened);
    m_status->setText(tr("%1 (%2): %3 axes, %4 buttons, as games see them.")
                          .arg(QString::fromStdString(m_joystick->name()), QString::fromStdString(m_joystick->path()))
                          .arg(m_joystick->axes().size())
                          .arg(m_joystick->buttons().size()));
    m_notifier = new QSocketNotifier(m_joystick->fd(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        if (!m_joystick->readEvents()) {
            delete m_notifier;
            m_joystick.reset();
            m_status->setText(tr("The controller is gone (unplugged or restarting). Press REFRESH once it is back."));
            build();
            return;
        }
        showValues();
    });
    build();
}

void TFormJoyTest::build()
{
    // A widget takes a new layout only once the old one is gone, and deleting a layout leaves its
    // widgets alive, so these are deleted separately. The two vectors hold plain pointers to them
    // and must be emptied in the same step.
    delete m_values->layout();
    qDeleteAll(m_values->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    m_axisRows.clear();
    m_buttonLabels.clear();
    auto *grid = new QGridLayout(m_values);
    if (!m_joystick)
        return;
    int r = 0;
    for (const auto &a : m_joystick->axes()) {
        auto *name = new QLabel(QString::fromStdString(a.name), m_values);
        auto *bar = new QProgressBar(m_values);
        bar->setObjectName(QString("joytest_axis_%1").arg(a.code));
        // Keeps the range at least one wide: an axis reporting 0 to 0 gets 0 to 1, since
        // QProgressBar shows a busy indicator for 0 to 0.
        bar->setRange(a.minimum, std::max(a.maximum, a.minimum + 1));
        bar->setTextVisible(false);
        auto *value = new QLabel(m_values);
        value->setMinimumWidth(60);
        grid->addWidget(name, r, 0);
        grid->addWidget(bar, r, 1, 1, 6);
        grid->addWidget(value, r, 7);
        m_axisRows.emplace_back(bar, value);
        ++r;
    }
    int i = 0;
    for (const auto &b : m_joystick->buttons()) {
        auto *l = new QLabel(QString::number(i + 1), m_values);
        l->setToolTip(QString::fromStdString(b.name));
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumSize(34, 22);
        // Eight buttons per row, below the axis rows. With 3 axes, the button at index 9 (shown as
        // 10) lands in row 3 + 1 = 4, column 1.
        grid->addWidget(l, r + i / 8, i % 8);
        m_buttonLabels.push_back(l);
        ++i;
    }
    // The first row after the buttons takes the spare height: 3 axes and 10 buttons use rows 0 to
    // 4, and 3 + 17 / 8 gives 5.
    grid->setRowStretch(r + (i + 7) / 8, 1);
    showValues();
}

void TFormJoyTest::showValues()
{
    if (!m_joystick)
        return;
    const auto &axes = m_joystick->axes();
    // Rows and axes are matched by index, so build() must add them in the order of axes().
    for (std::size_t i = 0; i < axes.size() && i < m_axisRows.size(); ++i) {
        m_axisRows[i].first->setValue(axes[i].value);
        m_axisRows[i].second->setText(QString::number(axes[i].value));
    }
    const auto &buttons = m_joystick->buttons();
    for (std::size_t i = 0; i < buttons.size() && i < m_buttonLabels.size(); ++i) {
        QLabel *l = m_buttonLabels[i];
        const bool pressed = buttons[i].pressed;
        kxr::theme::setColours(l, pressed ? QColor(0xc8, 0x28, 0x28) : QColor(0x1e, 0x1e, 0x1e),
            pressed ? QColor(Qt::white) : kxr::theme::kText);
        kxr::theme::setBorder(l, pressed ? QColor(0xe0, 0x50, 0x50) : QColor(0x3d, 0x3d, 0x3d));
    }
}
