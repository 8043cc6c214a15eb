#pragma once

#include "core/app/device_identity.h"
#include "core/profile/profile_document.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace kxr {

// The profile wizard of the PROFILE page without its widgets: the three selector lists, the
// preset grammars and the build itself. The page, the batch maker and kxr_profile all come here.

inline constexpr std::string_view kWizardNoPcb = "ERROR. Device PCB[f05].";
inline constexpr std::string_view kWizardNoBase = "ERROR. Select Base.";
inline constexpr std::string_view kWizardNoGrip = "ERROR. Select Grip or modification.";
std::string outdatedFirmwareMessage(std::string_view current, std::string_view required);

// ---- the grammars

// One axis preset string into axes-table row ind + 1 (keys are the English column captions).
void ProfileSetAxis(ProfileDocument &doc, std::string_view txt, int ind);
void ProfileClrAxis(ProfileDocument &doc, int ind);
// Repeated axis names over rows 1-12 take the first of the eight names no row owns yet.
void ProfileChkAxis(ProfileDocument &doc);
// One button preset string into the buttons table, logical numbers shifted by sw and physical
// numbers by hw.
void ProfileSetButtons(ProfileDocument &doc, std::string_view txt, int sw, int hw);
// Name, vendor id, the product id of the chosen base and grip (no side), boot delay index.
void ProfileSetUSB(ProfileDocument &doc, std::string_view txt, int dly);

// ---- the lists

// PflReset: the base list for dev_pcb, grip and panel lists at their prompts. A preset code a
// file or the controller gave is selected again where the new lists offer it; while no PCB is
// known the lists show the stored keys alone (showStoredPresets), so a file's choice stays visible.
void pflReset(ProfileDocument &doc);
// pfl_baseChange / pfl_gripChange: the grip list for the base, the panel list re-derived.
void pflBaseChange(ProfileDocument &doc);
void pflGripChange(ProfileDocument &doc);
bool baseListEnabled(const ProfileDocument &doc);
bool gripListEnabled(const ProfileDocument &doc);
bool panelListEnabled(const ProfileDocument &doc);

// ---- the build

struct WizardContext {
    bool deviceConnected = false;
    std::string firmware; // the connected controller's identification, empty when not known
    bool developerInfo = false; // qui_pcb
    std::string pNotwist; // p_notwist of a batch entry
    // BtnResetProfileClick as the caller runs it; empty resets the document to the empty profile
    std::function<void(ProfileDocument &)> resetProfile;
};

struct WizardResult {
    bool built = false;
    std::string message; // why nothing was built; empty for the silent stop of outdated firmware
};

// BtnProfileWizardClick, steps 1-11: the selected PCB, base, grip and panel into a complete profile.
WizardResult runProfileWizard(ProfileDocument &doc, const WizardContext &context = {});

// A selection by texts, as the command line and the batch give it.
struct WizardChoice {
    std::string pcb; // PCB list text
    std::string base, grip, panel; // key texts; empty panel for none
    identity::Side side = identity::Side::None;
    bool noTwist = false;
    bool split = false;
    int aux = 0;
};

// Selects the choice in the lists as a user would (a text the list does not offer selects
// nothing) and runs the wizard. A panel the base does not offer is refused before anything changes.
WizardResult buildPresetProfile(ProfileDocument &doc, const WizardChoice &choice, const WizardContext &context = {});

// RestoreCurrentProfile without the device read: identity back to no profile, the selection from
// the seven option bytes read at 1016 (255 counts as 0), then the wizard. `chooseSide` applies a
// side as the side buttons do; empty applies it to the document directly.
using SideChooser = std::function<void(ProfileDocument &, identity::Side)>;
WizardResult restoreCurrentProfile(ProfileDocument &doc, std::span<const std::uint8_t, 7> bytes,
    const WizardContext &context = {}, const SideChooser &chooseSide = {});
// The same without the wizard: for a caller that runs the wizard its own way.
void restorePresetSelection(
    ProfileDocument &doc, std::span<const std::uint8_t, 7> bytes, const SideChooser &chooseSide = {});

} // namespace kxr
