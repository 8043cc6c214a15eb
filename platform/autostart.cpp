/*
 * Builds the text of a desktop entry and keeps it as a file in an autostart folder. desktopEntry()
 * puts the program path through execArgument() for the Exec key, as a path with spaces or reserved
 * characters would otherwise be misread. install(), remove() and installed() work in the folder
 * they are given and don't ask folder() themselves, so the caller joins the two.
 */
#include "platform/autostart.h"

#include <cstdlib>
#include <system_error>

#include "platform/paths.h"

namespace kxr::autostart {

namespace fs = std::filesystem;

fs::path folder()
{
    // the base directory spec: a relative XDG_CONFIG_HOME is invalid and ignored
    if (const char *config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
        return fs::path(config) / "autostart";
    const char *home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/tmp") / ".config" / "autostart";
}

std::string execArgument(std::string_view program)
{
    // '%' is not in this list: it is doubled below with or without quotes, and needs none itself.
    static constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string quoted;
    const bool quote = program.find_first_of(kReserved) != std::string_view::npos;
    for (char c : program) {
        if (c == '%') {
            quoted += "%%"; // a field code otherwise
            continue;
        }
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\'))
            quoted += '\\';
        quoted += c;
    }
    if (quote)
        quoted = '"' + quoted + '"';
    // the Exec value is a string value too, whose own escape is the backslash
    std::string escaped;
    // This pass also doubles the backslashes the first one added: /opt/a b$ becomes "/opt/a b\$"
    // and then "/opt/a b\\$".
    for (char c : quoted) {
        if (c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string desktopEntry(const fs::path &program, std::string_view name, std::string_view comment)
{
    std::string text = "[Desktop Entry]\nType=Application\n";
    text += "Name=" + std::string(name) + "\n";
    text += "Comment=" + std::string(comment) + "\n";
    text += "Exec=" + execArgument(program.string()) + "\n";
    text += "Terminal=false\n";
    text += "X-GNOME-Autostart-enabled=true\n";
    return text;
}

Status install(const fs::path &folder, std::string_view fileName, std::string_view content)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return Status::failure("Can't create " + folder.string() + ": " + ec.message());
    return paths::writeFileAtomically(folder / fileName, content);
}

Status remove(const fs::path &folder, std::string_view fileName)
{
    std::error_code ec;
    fs::remove(folder / fileName, ec);
    if (ec)
        return Status::failure("Can't remove " + (folder / fileName).string() + ": " + ec.message());
    return {};
}

bool installed(const fs::path &folder, std::string_view fileName)
{
    // A failed look-up sets ec instead of throwing, and the answer is then false.
    std::error_code ec;
    return fs::is_regular_file(folder / fileName, ec);
}

} // namespace kxr::autostart
