#pragma once

#include <QImage>

#include "core/axes/axis_preview.h"

// The axis editor's picture: the output band with its segments and live marker above, the
// calibrated input band with its dead zones and the sensor's marker below.
QImage drawAxisPreview(const kxr::AxisPreviewScene &scene);
