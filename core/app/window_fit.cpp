#include "core/app/window_fit.h"

#include <algorithm>

namespace kxr {

namespace {

// a window smaller than this is of no use; below it the frame may leave the area
constexpr int kSmallest = 320;

// the start of a span of `size` within [from, from + room), as near `at` as that allows
int within(int at, int size, int from, int room)
{
    return std::max(from, std::min(at, from + room - size));
}

} // namespace

WindowFit fitWindow(
    int contentWidth, int contentHeight, int frameWidth, int frameHeight, const ScreenArea &available, int x, int y)
{
    WindowFit fit;
    fit.width = std::min(contentWidth, std::max(kSmallest, available.width - frameWidth));
    fit.height = std::min(contentHeight, std::max(kSmallest, available.height - frameHeight));
    fit.scrolls = fit.width < contentWidth || fit.height < contentHeight;
    fit.x = within(x, fit.width + frameWidth, available.x, available.width);
    fit.y = within(y, fit.height + frameHeight, available.y, available.height);
    return fit;
}

} // namespace kxr
