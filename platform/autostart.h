#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/result.h"

// Starting a program with the desktop session, the freedesktop way: a desktop entry in the
// user's autostart folder.
namespace kxr::autostart {

// $XDG_CONFIG_HOME/autostart, else ~/.config/autostart
std::filesystem::path folder();

// A desktop entry that starts `program` (an absolute path) when the user logs in.
std::string desktopEntry(const std::filesystem::path &program, std::string_view name, std::string_view comment);

// `program` as one argument of a desktop entry's Exec key: quoted where it has to be, with the
// escapes the entry's string values want on top.
std::string execArgument(std::string_view program);

// Writes `content` as `folder`/`fileName`, creating the folder.
Status install(const std::filesystem::path &folder, std::string_view fileName, std::string_view content);
// Removes the entry; one that is not there is no error.
Status remove(const std::filesystem::path &folder, std::string_view fileName);
bool installed(const std::filesystem::path &folder, std::string_view fileName);

} // namespace kxr::autostart
