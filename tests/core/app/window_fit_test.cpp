/*
 * Checks how a window's content size and position are fitted to the usable area of a screen. One
 * table runs through fitWindow with a fixed content size and frame, and each row compares
 * position, size and the need to scroll.
 */
#include "core/app/window_fit.h"

#include <gtest/gtest.h>

namespace kxr {
namespace {

// The main window on screens around its own size: 1369 x 760 of content, a frame of 2 x 30.
TEST(WindowFit, KeepsItsSizeWhereItFitsAndScrollsWhereNot)
{
    struct Case {
        const char *name;
        ScreenArea area;
        int x, y; // where it was placed
        WindowFit fit;
    };
    // The frame counts against the area: on 1366 x 741 there remain 1366 - 2 = 1364 and 741 - 30 =
    // 711. A window past the edge is moved back by its outer size, to 1920 - 1371 = 549 and 1080 -
    // 790 = 290. Content is not made smaller than 320 each way, even where that exceeds the area.
    const Case cases[] = {
        { "a large screen", { 0, 0, 1920, 1080 }, 10, 10, { 10, 10, 1369, 760, false } },
        { "exactly its size with the frame", { 0, 0, 1371, 790 }, 10, 10, { 0, 0, 1369, 760, false } },
        { "one pixel narrower", { 0, 0, 1370, 790 }, 0, 0, { 0, 0, 1368, 760, true } },
        { "one pixel lower", { 0, 0, 1371, 789 }, 0, 0, { 0, 0, 1369, 759, true } },
        { "a laptop, panel at the top", { 0, 27, 1366, 741 }, 10, 10, { 0, 27, 1364, 711, true } },
        { "1280 x 720", { 0, 0, 1280, 720 }, 500, 500, { 0, 0, 1278, 690, true } },
        { "a second screen to the right", { 1920, 0, 2560, 1440 }, 100, 100, { 1920, 100, 1369, 760, false } },
        { "placed past the area's end", { 0, 0, 1920, 1080 }, 1800, 1000, { 549, 290, 1369, 760, false } },
        { "a tiny area", { 0, 0, 200, 100 }, 0, 0, { 0, 0, 320, 320, true } },
    };
    for (const Case &c : cases) {
        // The first four numbers are content width and height, then what the frame adds to each.
        const WindowFit f = fitWindow(1369, 760, 2, 30, c.area, c.x, c.y);
        EXPECT_EQ(f.x, c.fit.x) << c.name;
        EXPECT_EQ(f.y, c.fit.y) << c.name;
        EXPECT_EQ(f.width, c.fit.width) << c.name;
        EXPECT_EQ(f.height, c.fit.height) << c.name;
        EXPECT_EQ(f.scrolls, c.fit.scrolls) << c.name;
    }
}

} // namespace
} // namespace kxr
