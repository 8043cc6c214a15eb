#pragma once

#include <QImage>
#include <QRect>

namespace kxr::test {

// The smallest rectangle holding every pixel in which two images of one size differ; empty
// when they are the same.
inline QRect pixelDifference(const QImage &a, const QImage &b)
{
    QRect differs;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                differs |= QRect(x, y, 1, 1);
    return differs;
}

} // namespace kxr::test
