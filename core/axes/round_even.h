#pragma once

#include <cmath>

namespace kxr {

// Measured and computed values on the axes pages round to the nearest whole number, ties to
// even; nearbyint does exactly that in the default rounding mode.
inline int roundEven(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

} // namespace kxr
