/*
 * Shows a borderless start-up window, centred on the primary screen, with a picture painted in
 * code and a progress bar under it. The constructor draws the picture once and sets the bar to run
 * from 0 to 100; setStep() then moves the bar and repaints straight away, and step() reads the
 * position back from the bar.
 */
#include "tool/dialogs/uFormSplash.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>

#include "tool/widgets/theme.h"

namespace {

QPixmap splashPicture()
{
    QPixmap pm(500, 500);
    pm.fill(QColor(30, 30, 30));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The glow fades to full transparency at its radius of 260, so no edge shows against the plain
    // background.
    QRadialGradient glow(QPointF(250, 200), 260);
    glow.setColorAt(0, QColor(22, 110, 185, 110));
    glow.setColorAt(1, QColor(30, 30, 30, 0));
    p.fillRect(pm.rect(), glow);
    p.drawPixmap(130, 60, kxr::theme::logo(QSize(240, 240)));
    QFont f = kxr::theme::baseFont();
    f.setBold(true);
    f.setPixelSize(40);
    p.setFont(f);
    p.setPen(kxr::theme::kText);
    p.drawText(QRect(0, 320, 500, 50), Qt::AlignCenter, TFormSplash::tr("KXR JOY SETUP"));
    f.setBold(false);
    f.setPixelSize(15);
    p.setFont(f);
    p.setPen(kxr::theme::kMuted);
    p.drawText(QRect(0, 372, 500, 24), Qt::AlignCenter, TFormSplash::tr("Configuration tool for KXR controllers"));
    return pm;
}

} // namespace

TFormSplash::TFormSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("FormSplash");
    setFixedSize(516, 515);
    setAutoFillBackground(true);
    auto *picture = new QLabel(this);
    picture->setGeometry(8, 0, 500, 500);
    picture->setPixmap(splashPicture());
    m_bar = new QProgressBar(this);
    m_bar->setGeometry(8, 500, 500, 10);
    m_bar->setTextVisible(false);
    m_bar->setRange(0, 100);
    // rect().center() is half the window's size, so subtracting it puts the window's centre, not
    // its corner, at the middle of the screen.
    if (QScreen *s = QApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TFormSplash::setStep(int percent)
{
    m_bar->setValue(percent);
    // repaint() paints during the call, where update() would wait for an event loop that start-up
    // work may be holding up.
    repaint();
}

int TFormSplash::step() const
{
    return m_bar->value();
}
