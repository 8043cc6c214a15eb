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

// The selectors of row i (1..8) show what the row's cells hold: the view never keeps a value of
// its own, so after the wizard, an import or any edit of the table it shows the table.
void showTableInLite(ProfileDocument &doc, std::size_t row);
void showTableInLite(ProfileDocument &doc);
// What a change of an axes cell means for the simplified view: its row's selectors show the
// cell, its layout (names, sources, which rows show) follows it, or neither. A load changes
// hundreds of cells and only the names and sources move the layout.
struct LiteCellEffect {
    bool selectors = false;
    bool layout = false;
};
LiteCellEffect liteCellEffect(const ProfileDocument &doc, std::size_t row, std::size_t column);

// An edit in the simplified view writes the row edited and nothing else; a row without an axis
// ("---") takes nothing.
// osi_lite_dzl_Change: "DZ BEG", "DZ LOW" and "DZ END" take the row's selectors' texts.
void applyLiteDeadZones(ProfileDocument &doc, std::size_t row);
// osi_lite_inv_Change: "Inversion" := "True" / "False"; the calibration points stay as they are.
void applyLiteInversion(ProfileDocument &doc, std::size_t row);
// a moved dynamic dead band is written too: "DZ DYN" := value x 100
void applyLiteDynamicDeadBand(ProfileDocument &doc, std::size_t row);

} // namespace kxr
