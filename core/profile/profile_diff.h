#pragma once

#include "core/image/config_image.h"
#include "core/profile/profile_document.h"

#include <string>
#include <vector>

namespace kxr {

// One difference between two profiles, in the editors' words: the page, the row or control,
// and the value before and after.
struct ProfileDifference {
    std::string page; // "Axes", "Curves", "Buttons", "LEDs", "Profile"
    std::string place; // "P3 (X), DZ LOW", "Button 12, Mode", "dev_name"
    std::string before;
    std::string after;
    bool identity = false; // the USB name, VID, PID or side: the controller re-enumerates

    friend bool operator==(const ProfileDifference &, const ProfileDifference &) = default;
};

// "Axes: P3 (X), DZ LOW: 0 → 5"
std::string describe(const ProfileDifference &difference);

// The profile as the controller would hold it: through the record and back, so what the record
// cannot carry (a value it rounds, a control it does not store) no longer counts.
ProfileDocument storedProfile(const ProfileDocument &doc);

// Every control and table cell (captions aside) that differs, controls in schema order first.
std::vector<ProfileDifference> documentDifferences(const ProfileDocument &before, const ProfileDocument &after);

// What a write of `after` changes on a controller that holds `before`.
std::vector<ProfileDifference> storedDifferences(const ProfileDocument &before, const ProfileDocument &after);

// The profile option bytes (PCB, base, grip, panel and the flags), which the editors show only as
// the wizard's choice: two files that differ there alone are not the same profile.
inline constexpr std::string_view kOptionBytesPage = "Option bytes";
std::vector<ProfileDifference> optionDifferences(const ProfileOptions &before, const ProfileOptions &after);

bool changesIdentity(const std::vector<ProfileDifference> &differences);

} // namespace kxr
