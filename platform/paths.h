#pragma once

#include <filesystem>

#include "platform/result.h"

namespace kxr::paths {

// "LOCALAPPDATA" when set, else the XDG data home (~/.local/share).
std::filesystem::path appDataFolder();
// appDataFolder() / "KELDAR": where settings, backups and the user's files live.
std::filesystem::path keldarFolder();
// the folder holding the running executable
std::filesystem::path programFolder();
// private per-user folder for lock files and local sockets
std::filesystem::path runtimeFolder();

// Writes a file through a temporary file and a rename, so a crash never leaves it truncated.
Status writeFileAtomically(const std::filesystem::path &path, std::string_view content);

} // namespace kxr::paths
