/*
 * Reads size-limited regular files through the platform layer and upper-cases file extensions.
 */
#include "core/files/file_io.h"

#include "platform/paths.h"

namespace kxr {

Result<std::string> readWholeFile(const std::filesystem::path &path, std::size_t limit)
{
    return paths::readRegularFile(path, limit);
}

std::string upperExtension(const std::filesystem::path &path)
{
    std::string ext = path.extension().string();
    for (char &c : ext) {
        // Changes ASCII letters only, so the locale plays no part.
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return ext;
}

} // namespace kxr
