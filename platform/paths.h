#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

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

// The program's own data (manual, translations, udev rule): beside the program in a build tree
// or a copy of its own, else in the installed layout, <prefix>/share/kxr beside <prefix>/bin.
// The first of the two that holds `relative`; empty when neither does.
std::filesystem::path findProgramData(
    const std::filesystem::path &programFolder, const std::filesystem::path &relative);
// the installed layout's data folder for a program in `programFolder`
std::filesystem::path installedDataFolder(const std::filesystem::path &programFolder);

// Writes a file through a temporary file and a rename, so a crash never leaves it truncated.
// Only regular files are written: a device, a folder or a FIFO at the target is refused, a
// symlink is followed and its target replaced, a file the user may not write (or whose mode
// says read-only) is refused, and the replacement keeps the old file's mode.
Status writeFileAtomically(const std::filesystem::path &path, std::string_view content);

// A file opened to be written from its start, for a writer that streams (a capture) and so
// cannot go through a temporary file. `created`: it was not there before.
struct OpenedForWriting {
    int fd = -1;
    bool created = false;
};
// The rules of writeFileAtomically for such a writer: only a regular file the user may write
// is emptied and opened (a symlink is followed); a folder, a device, a FIFO or a read-only
// file is refused with the reason, and a FIFO never blocks. The caller closes the descriptor.
Result<OpenedForWriting> openForWriting(const std::filesystem::path &path);

// Reads a whole regular file (a symlink is followed) of at most `limit` bytes. A folder, a
// device or a FIFO is refused rather than read, so /dev/zero cannot fill the memory.
Result<std::string> readRegularFile(const std::filesystem::path &path, std::size_t limit);

} // namespace kxr::paths
