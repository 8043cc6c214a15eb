#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Giving the user at the seat access to the controllers' hidraw nodes: our udev rule, copied
// into the system's rules folder by an administrator.
namespace kxr::udev {

inline constexpr std::string_view kRuleFileName = "70-kxr-controllers.rules";
// where the rule goes on a machine that did not install it with the package
inline constexpr std::string_view kRulesFolder = "/etc/udev/rules.d";

// The commands that install `rule` and make udev read its rules again, each as the argument
// list of one program, to be run as root. The replug that applies the rule is the user's.
std::vector<std::vector<std::string>> fixAccessCommands(const std::filesystem::path &rule);

// One argument list as a shell line, quoted where needed: for showing and for copying, never
// for running.
std::string shellLine(const std::vector<std::string> &argv);

} // namespace kxr::udev
