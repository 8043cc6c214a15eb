#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <optional>

#include "core/app/settings.h"

class QScrollArea;
class QWidget;

// Keeps a window of fixed content within the screen it is on: its controls move onto a canvas
// of the content's size inside a scroll area that fills the window; where the screen's available
// area holds the content the window is exactly that size, as before, and on a smaller screen it
// takes the area's size and scrolls. Moving to another screen fits again.
class ScreenFit : public QObject {
    Q_OBJECT
public:
    // `available` gives the available area of the window's screen; without one the screen's own
    explicit ScreenFit(QWidget &window, std::function<QRect()> available = {});

    // the window's controls go onto the canvas; those made later for the window belong there too
    void enclose();
    // the content's size (the debug view is taller): the window fits it
    void setContentSize(QSize size);
    QWidget *canvas() const { return m_canvas; }
    bool scrolls() const { return m_scrolls; }
    // the window as it is now placed and sized on its screen again
    void fit();
    // The stored place: the window goes there, as far as it lies on its screen. A Wayland
    // compositor places windows itself: there nothing moves, and the place is not known.
    void place(QPoint frameTopLeft);
    std::optional<QPoint> place() const;
    // the screen's size, for the settings' own check of a stored place
    kxr::ScreenSize screenSize() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QRect availableArea() const;

    QWidget &m_window;
    std::function<QRect()> m_available;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_canvas = nullptr;
    QSize m_content;
    bool m_scrolls = false;
    bool m_watchingScreen = false;
};
