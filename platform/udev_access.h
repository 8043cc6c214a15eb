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

// The folders udev reads rules from, in its own order of precedence: the administrator's, the
// runtime ones, then those of installed packages (merged /usr or not, and /usr/local).
std::vector<std::filesystem::path> ruleFolders();

// Our rule where udev reads it (the package's, or one installed by hand or by "Fix access"),
// looked for in `folders`; empty when none holds it.
std::filesystem::path installedRule(const std::vector<std::filesystem::path> &folders = ruleFolders());

// This process runs in a session that logind gave a seat: only there does the rule's uaccess
// tag open the nodes to the user (a remote or nested session has none).
bool sessionHasSeat();

// The commands that install `rule` and make udev read its rules again, each as the argument
// list of one program, to be run as root. The replug that applies the rule is the user's.
std::vector<std::vector<std::string>> fixAccessCommands(const std::filesystem::path &rule);

// One argument list as a shell line, quoted where needed: for showing and for copying, never
// for running.
std::string shellLine(const std::vector<std::string> &argv);

} // namespace kxr::udev
