/*
 * Looks for the installed udev rule and builds the argument lists that would install it, which
 * shellLine can turn into text one at a time; no command is run and no file is written here.
 */
#include "platform/udev_access.h"

#include <cstdlib>

namespace kxr::udev {

std::vector<std::filesystem::path> ruleFolders()
{
    return { "/etc/udev/rules.d", "/run/udev/rules.d", "/usr/local/lib/udev/rules.d", "/usr/lib/udev/rules.d",
        "/lib/udev/rules.d" };
}

std::filesystem::path installedRule(const std::vector<std::filesystem::path> &folders)
{
    for (const auto &folder : folders) {
        auto rule = folder / kRuleFileName;
        // With an error_code an unreadable folder does not throw: it counts as one without the
        // rule and the search goes on.
        std::error_code ec;
        if (std::filesystem::is_regular_file(rule, ec))
            return rule;
    }
    return {};
}

bool sessionHasSeat()
{
    const char *seat = std::getenv("XDG_SEAT");
    return seat && *seat;
}

std::vector<std::vector<std::string>> fixAccessCommands(const std::filesystem::path &rule)
{
    const std::string target = (std::filesystem::path(kRulesFolder) / kRuleFileName).string();
    return {
        { "install", "-m", "0644", rule.string(), target },
        { "udevadm", "control", "--reload-rules" },
    };
}

std::string shellLine(const std::vector<std::string> &argv)
{
    static constexpr std::string_view kPlain
        = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_./=:+,@%";
    std::string line;
    for (const std::string &arg : argv) {
        if (!line.empty())
            line += ' ';
        // An empty argument must be quoted too, or it would vanish from the line.
        if (!arg.empty() && arg.find_first_not_of(kPlain) == std::string::npos) {
            line += arg;
            continue;
        }
        line += '\'';
        // Nothing can be escaped inside single quotes, so the quote is closed, escaped and
        // reopened: it's becomes 'it'\''s'.
        for (char c : arg) {
            if (c == '\'')
                line += "'\\''";
            else
                line += c;
        }
        line += '\'';
    }
    return line;
}

} // namespace kxr::udev
