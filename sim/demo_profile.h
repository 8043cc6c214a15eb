#pragma once

#include "sim/image_seal.h"

namespace kxr::sim {

// The profile of the demo controller: a flight base with X and Y on Hall sensors, a twist on
// Z, an analog throttle slider and a grip with sixteen matrix buttons. Built through the same
// conversion the tool uses, so the tool reads back exactly what a real controller would hold.
Image demoProfileImage();

} // namespace kxr::sim
