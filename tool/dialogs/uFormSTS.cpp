#include "tool/dialogs/uFormSTS.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "tool/widgets/theme.h"

// Over a window it is a borderless panel raised above everything in it, centred: as a window
// of its own over its own main window, X servers without a window manager leave it unpainted.
// Without a window to sit on it is a borderless stay-on-top window.
TFormSTS::TFormSTS(QWidget *parent)
    : QWidget(parent, parent ? Qt::Widget : Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("FormSTS");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(527, 91);
    // it paints its whole face itself: a step of the bar then repaints the panel alone, not the
    // page's tables beneath it
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 12);
    m_text = new QLabel(this);
    m_text->setObjectName("sts_text");
    kxr::theme::setTextColour(m_text, Qt::white);
    kxr::theme::setFace(m_text, 0, true);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName("sts_bar");
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(14);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName("sts_cancel");
    m_cancel->setFocusPolicy(Qt::NoFocus);
    m_cancel->hide();
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_cancel->setEnabled(false); // once: the transfer stops at its next safe point
        emit cancelRequested();
    });
    auto *row = new QHBoxLayout;
    row->addWidget(m_bar, 1);
    row->addWidget(m_cancel);
    layout->addWidget(m_text);
    layout->addLayout(row);
}

void TFormSTS::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x2b, 0x2b, 0x2b));
    painter.setPen(kxr::theme::kBlue);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TFormSTS::setText(const QString &text)
{
    m_text->setText(text);
}

void TFormSTS::setTextColor(const QColor &color)
{
    kxr::theme::setTextColour(m_text, color);
}

void TFormSTS::setBarColor(const QColor &color)
{
    QPalette p = m_bar->palette();
    p.setColor(QPalette::Highlight, color);
    m_bar->setPalette(p);
}

void TFormSTS::setProgress(int value, int maximum)
{
    if (maximum > 0) {
        m_bar->setMinimum(1);
        m_bar->setMaximum(maximum);
    }
    m_bar->setValue(value);
}

QString TFormSTS::text() const
{
    return m_text->text();
}

int TFormSTS::progress() const
{
    return m_bar->value();
}

void TFormSTS::showOver(QWidget *over)
{
    if (!isWindow()) {
        move(parentWidget()->rect().center() - rect().center());
        show();
        raise();
        return;
    }
    QRect area = over ? over->window()->frameGeometry() : QRect();
    if (!area.isValid())
        if (QScreen *s = QApplication::primaryScreen())
            area = s->availableGeometry();
    move(area.center() - rect().center());
    show();
    raise();
}

void TFormSTS::setCancellable(bool on)
{
    m_cancel->setVisible(on);
}
