#pragma once

#include "core/app/device_identity.h"
#include "core/profile/profile_document.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kxr {

// The three preset selectors of the profile page and the codes behind them. The code a file or a
// controller gave (hwd_report_profile_*) is the truth; the selector only shows it once the wizard
// has filled its list for the PCB. Until then the code must survive a save, or a profile read and
// written again would lose its base, grip and panel.
enum class PresetSelector { Base, Grip, Panel };

inline constexpr std::array<PresetSelector, 3> kPresetSelectorsInOrder { PresetSelector::Base, PresetSelector::Grip,
    PresetSelector::Panel };

std::string_view presetSelectorName(PresetSelector which); // pfl_base, pfl_grip, pfl_panel
PresetSelector presetSelectorOf(std::string_view name); // for one of the three names only

// The key the selector shows when it is one; otherwise the stored code when the list cannot show
// it (not filled yet, or a PCB that does not offer it); otherwise 0.
std::uint8_t presetCode(const ProfileDocument &doc, PresetSelector which);
// The key text of presetCode, "" for code 0 with nothing shown: what a file should store.
std::string presetText(const ProfileDocument &doc, PresetSelector which);
// A file named `text`: remember its code (0 for no key) and show it where the list can.
void choosePresetText(ProfileDocument &doc, PresetSelector which, std::string_view text);

} // namespace kxr

namespace kxr {

// PflReset until the wizard's tables arrive: each list holds its prompt and, when a code is
// stored, that code's key, selected, so the page shows what the profile says.
void showStoredPresets(ProfileDocument &doc);

} // namespace kxr

namespace kxr {

// The side the LEFT and RIGHT buttons choose: dev_side, and dev_pid moved from the old side's
// offset to the new one's.
identity::Side chosenSide(const ProfileDocument &doc);
void chooseSide(ProfileDocument &doc, identity::Side side);

// What a change of a preset selector leads to (pfl_base refills the grips and panels, pfl_grip
// the panels); the profile page's own change handlers and the option bytes of a connect agree.
void presetSelectorChanged(ProfileDocument &doc, SelectControl selector);

} // namespace kxr
