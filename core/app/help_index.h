#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kxr {

// Where F1 goes: HELP.CXML names a base address per language (HELP_EN, HELP_RU, HELP_CN for
// the language list's items 0, 1, 2); the anchor of the page on show is put after it.
struct HelpAddress {
    std::string message; // "Help file not exists" or "HELP node not exists": shown, nothing opened
    bool open = false; // false also when a child of HELP has no name or no Path
    std::string address; // base + anchor; a relative base is taken from the index file's folder
};

// the anchor of the first page shown, in the order axes, calibration, curves, buttons, LEDs,
// profile, firmware; empty when none of them is (the simplified page)
std::string helpAnchor(const std::function<bool(std::string_view page)> &visible);

// the index names three addresses: far more is no index
inline constexpr std::size_t kHelpIndexLimit = 1u << 20;
// A missing file gives "Help file not exists"; one that is not a regular file of at most
// kHelpIndexLimit bytes gives the reason, and nothing is opened.
HelpAddress helpAddress(const std::filesystem::path &indexFile, int language, std::string_view anchor);
// HELP.CXML beside the program, else in the installed layout; where neither has it, the one
// beside the program, so the message about a missing file still applies
std::filesystem::path helpIndexFile(const std::filesystem::path &programFolder);
// the same on the file's text; `folder` resolves relative bases
HelpAddress helpAddressFromText(
    std::string_view xml, const std::filesystem::path &folder, int language, std::string_view anchor);

} // namespace kxr
