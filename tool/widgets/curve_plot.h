#pragma once

#include <QImage>

#include "core/axes/curves.h"

// The curve editor's picture: grid, centre lines, selected points, the points and the cardinal
// spline through them, for an area of the layout's size. Nothing is drawn but the background
// until a set is laid out.
QImage drawCurvePlot(const kxr::CurveLayout &layout, kxr::CurveSetType type, const kxr::CurveSelection &selection);
