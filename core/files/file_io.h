#pragma once

#include "platform/result.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace kxr {

// The whole file as bytes; the error text names the system's reason.
Result<std::string> readWholeFile(const std::filesystem::path &path);

// Upper-case extension with its dot (".XML"), as the file commands compare it.
std::string upperExtension(const std::filesystem::path &path);

} // namespace kxr
