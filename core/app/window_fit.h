#pragma once

namespace kxr {

// A rectangle on the desktop, in device-independent pixels.
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Where the main window goes and how large it is.
struct WindowFit {
    int x = 0; // the frame's top-left corner
    int y = 0;
    int width = 0; // the client area
    int height = 0;
    bool scrolls = false; // smaller than its content: the work area is reached by scrolling
};

// The window keeps its content's size where the screen's available area holds it with its frame
// (`frameWidth`, `frameHeight`: what the title bar and borders add); on a smaller area it takes
// the area's size and its content scrolls. The frame, placed at (x, y), is moved only as far as
// it needs to lie within the area.
WindowFit fitWindow(
    int contentWidth, int contentHeight, int frameWidth, int frameHeight, const ScreenArea &available, int x, int y);

} // namespace kxr
