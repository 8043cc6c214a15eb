#pragma once

#include "core/profile/profile_document.h"

#include <array>
#include <cstddef>
#include <string>

namespace kxr {

inline constexpr std::size_t kLiteRows = 8;

// What the simplified view shows: axes 1..8 by name, the header and "CALIBRATE AXES" with at
// least one named axis, the "nothing to set up" message without.
struct LiteLayout {
    std::array<bool, kLiteRows> rowShown {};
    bool anyNamed = false;
    std::array<std::string, kLiteRows> names;
    std::array<std::string, kLiteRows> sources;
};
LiteLayout liteLayout(const ProfileDocument &doc);

// osi_lite_dzl_Change: every named row's "DZ BEG", "DZ LOW" and "DZ END" take its selectors' texts.
void applyLiteDeadZones(ProfileDocument &doc);
// osi_lite_inv_Change: "Inversion" := "True" / "False"; the calibration points stay as they are.
void applyLiteInversion(ProfileDocument &doc);
// a moved dynamic dead band is written too: "DZ DYN" := value x 100
void applyLiteDynamicDeadBand(ProfileDocument &doc);

} // namespace kxr
