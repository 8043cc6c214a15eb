#pragma once

#include "core/image/colour_code.h"
#include "core/profile/profile_document.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kxr::leds {

// The LED groups and the LED target number of each group's first LED; targets run in LED order.
inline constexpr int kGrips = 4;
inline constexpr int kOnBoard = 20;
inline constexpr int kSlave = 20;
inline constexpr int kExtra = 10;
inline constexpr int kFirstGripTarget = 1;
inline constexpr int kFirstOnBoardTarget = 5;
inline constexpr int kFirstSlaveTarget = 25;
inline constexpr int kFirstExtraTarget = 45;

inline constexpr std::string_view kNotUsed = "not used";
inline constexpr std::string_view kSlaveCaption = "Slave device Port and Colors";
inline constexpr std::string_view kLedTypeNotFitted = "---";

// What BtnLedNamesClick shows: the grip colour labels (sr_01_color..sr_04_color), the slave
// label (lbl_sr_sl_color) and the LED target list (sr_ledname).
struct LedNames {
    std::array<std::string, kGrips> gripLabels;
    std::string slaveLabel;
    std::vector<std::string> targets;

    // empty for a tag outside the list: such a caption cannot be shown
    std::string targetText(int tag) const;
};
LedNames ledNames(const ProfileDocument &doc);

// The mode colour buttons whose captions name their LED target, on whichever page they sit.
std::vector<std::string> modeColourControls();
// The controls the names and those captions are made of (indices into the schema): the chains'
// boards and ports, the slave's port and the mode colours' tags. A page showing them refreshes
// when one of these changes and for no other change; a load changes hundreds.
std::vector<std::size_t> ledNameSources();

// The byte an LED command carries per LED: bit 7 set, the colour code below.
inline std::uint8_t ledDataByte(Rgb colour)
{
    return static_cast<std::uint8_t>(colourCode(colour) | 0x80);
}

// SET ALL of the three stored groups. On board skips the LEDs whose type is "---" (not fitted).
void setAllOnBoard(ProfileDocument &doc, Rgb colour);
void setAllSlave(ProfileDocument &doc, Rgb colour);
void setAllExtra(ProfileDocument &doc, Rgb colour);

// What the colour picker hands back when a colour was chosen.
struct ColourPick {
    Rgb colour;
    int target = 0; // the LED target selected in the picker
};

// A stored colour takes the colour only; a mode indication colour also takes the target as its
// tag. Nothing chosen changes nothing. True when something was applied.
bool applyPick(ProfileDocument &doc, ColorControl control, const std::optional<ColourPick> &pick, bool takeTarget);

// The live test colours: never stored, black at start.
struct TestColours {
    std::array<Rgb, kGrips> grips {};
    std::array<Rgb, kOnBoard> onBoard {};
    std::array<Rgb, kSlave> slave {};
    std::array<Rgb, kExtra> extra {};

    // by LED target 1..54; nullptr for the others
    Rgb *atTarget(int target);
};

// The data bytes of commands 101..104, one per LED in LED order.
struct TestBytes {
    std::array<std::uint8_t, kGrips> grips {};
    std::array<std::uint8_t, kOnBoard> onBoard {};
    std::array<std::uint8_t, kSlave> slave {};
    std::array<std::uint8_t, kExtra> extra {};
};
TestBytes testBytes(const TestColours &colours);

} // namespace kxr::leds
