/*
 * Builds the commands that install the udev rule as argument lists, and turns such a list into
 * text a shell would split back into the same arguments. Nothing is run here.
 */
#include "platform/udev_access.h"

namespace kxr::udev {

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
        // An empty argument has to be quoted too, or it would vanish from the line. Inside quotes,
        // a single quote closes, escapes and reopens them: it's becomes 'it'\''s'.
        if (!arg.empty() && arg.find_first_not_of(kPlain) == std::string::npos) {
            line += arg;
            continue;
        }
        line += '\'';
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
