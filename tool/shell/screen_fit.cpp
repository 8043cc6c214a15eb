/*
 * Fits a window of fixed content to the available area of its screen, with scrolling where the
 * content is too large. enclose() moves the controls onto a canvas in a scroll area,
 * setContentSize() says how large the content is, and fit() does the sizing and moving. fit() runs
 * again on each show, on a change of screen and after a placement.
 */
#include "tool/shell/screen_fit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>
#include <QWindow>
#include <utility>

#include "core/app/window_fit.h"

ScreenFit::ScreenFit(QWidget &window, std::function<QRect()> available)
    : QObject(&window)
    , m_window(window)
    , m_available(std::move(available))
{
    setObjectName("ScreenFit");
    m_window.installEventFilter(this);
}

void ScreenFit::enclose()
{
    if (m_scroll)
        return;
    m_scroll = new QScrollArea(&m_window);
    m_scroll->setObjectName("pnl_screen");
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(false);
    m_canvas = new QWidget;
    m_canvas->setObjectName("pnl_canvas");
    // A copy of the list, because setParent() below takes widgets out of the window's own list
    // while the loop runs.
    const QObjectList children = m_window.children();
    for (QObject *child : children) {
        auto *widget = qobject_cast<QWidget *>(child);
        // Timers, shortcuts and other plain objects stay with the window, as do dialogs, which are
        // windows of their own.
        if (!widget || widget == m_scroll || widget->isWindow())
            continue;
        // a widget is hidden by its new parent: what was to be shown is shown again there
        const bool hidden = widget->isHidden();
        const QRect place = widget->geometry();
        widget->setParent(m_canvas);
        widget->setGeometry(place);
        widget->setVisible(!hidden);
    }
    // Before setContentSize() has run there is no content size, and the canvas takes the window's
    // present one.
    m_canvas->resize(m_content.isValid() ? m_content : m_window.size());
    // The scroll area takes ownership of the canvas, which was made without a parent.
    m_scroll->setWidget(m_canvas);
    m_scroll->show();
    fit();
}

void ScreenFit::setContentSize(QSize size)
{
    m_content = size;
    fit();
}

namespace {

// The prefix test also covers platform names such as "wayland-egl".
bool compositorPlaces()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

void ScreenFit::place(QPoint frameTopLeft)
{
    if (compositorPlaces())
        return;
    m_window.move(frameTopLeft);
    fit();
}

std::optional<QPoint> ScreenFit::place() const
{
    // there x() and y() say 0 whatever the place
    if (compositorPlaces())
        return std::nullopt;
    // pos() includes the frame, as move() does, so a stored place can be handed back to
    // place(QPoint) unchanged.
    return m_window.pos();
}

kxr::ScreenSize ScreenFit::screenSize() const
{
    const QRect area = availableArea();
    // These are the right and bottom edges, not the width and height: an area 1920 wide that
    // starts at x 1920 gives 3840.
    return { area.x() + area.width(), area.y() + area.height() };
}

QRect ScreenFit::availableArea() const
{
    if (m_available)
        return m_available();
    if (QScreen *screen = m_window.screen())
        return screen->availableGeometry();
    return {};
}

void ScreenFit::fit()
{
    // Until a content size is set, fit() leaves the window alone.
    if (!m_content.isValid())
        return;
    const QRect area = availableArea();
    if (area.isEmpty()) {
        m_window.setFixedSize(m_content);
        return;
    }
    // the frame is known once the window is on screen (none on a bare X server)
    const QSize frame = m_window.isVisible() ? m_window.frameGeometry().size() - m_window.size() : QSize();
    const kxr::WindowFit f = kxr::fitWindow(m_content.width(), m_content.height(), frame.width(), frame.height(),
        { area.x(), area.y(), area.width(), area.height() }, m_window.x(), m_window.y());
    m_scrolls = f.scrolls;
    if (m_canvas)
        m_canvas->setFixedSize(m_content);
    m_window.setFixedSize(f.width, f.height);
    if (m_scroll)
        m_scroll->setGeometry(0, 0, f.width, f.height);
    // Moving only on a real difference spares the window system needless requests.
    if (!compositorPlaces() && m_window.pos() != QPoint(f.x, f.y))
        m_window.move(f.x, f.y);
}

bool ScreenFit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_window && event->type() == QEvent::Show) {
        // The native window exists only once the window is being shown, so the screen is watched
        // from here. The flag keeps later shows from connecting again.
        if (!m_watchingScreen && m_window.windowHandle()) {
            m_watchingScreen = true;
            connect(m_window.windowHandle(), &QWindow::screenChanged, this, [this] { fit(); });
        }
        fit();
    }
    return QObject::eventFilter(watched, event);
}
