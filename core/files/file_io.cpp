#include "core/files/file_io.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace kxr {

Result<std::string> readWholeFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Result<std::string>::failure(std::string("cannot open: ") + std::strerror(errno));
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return Result<std::string>::failure("cannot read the file");
    return content;
}

std::string upperExtension(const std::filesystem::path &path)
{
    std::string ext = path.extension().string();
    for (char &c : ext) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return ext;
}

} // namespace kxr
