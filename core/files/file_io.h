#pragma once

#include "platform/result.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace kxr {

// How much each kind of file may hold before it is refused unread: generous for what the tool
// writes, small enough that /dev/zero or a wrong file cannot take the memory.
inline constexpr std::size_t kXmlFileLimit = 16u << 20; // an exchange file is about 100 KB
inline constexpr std::size_t kBinFileLimit = 1u << 20; // 985 bytes are read, the rest ignored
inline constexpr std::size_t kHexFileLimit = 1u << 20; // a full .hexb is under 25 KB

// The whole regular file as bytes, at most `limit` of them; the error text names the reason
// (a folder, a device, too large, the system's error).
Result<std::string> readWholeFile(const std::filesystem::path &path, std::size_t limit);

// Upper-case extension with its dot (".XML"), as the file commands compare it.
std::string upperExtension(const std::filesystem::path &path);

} // namespace kxr
