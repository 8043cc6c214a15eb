#include "platform/paths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kxr::paths {

namespace fs = std::filesystem;

namespace {

fs::path envPath(const char *name)
{
    const char *v = std::getenv(name);
    if (v && *v)
        return fs::path(v);
    return {};
}

fs::path homeFolder()
{
    fs::path home = envPath("HOME");
    return home.empty() ? fs::path("/tmp") : home;
}

} // namespace

fs::path appDataFolder()
{
    if (auto p = envPath("LOCALAPPDATA"); !p.empty())
        return p;
    if (auto p = envPath("XDG_DATA_HOME"); !p.empty())
        return p;
    return homeFolder() / ".local" / "share";
}

fs::path keldarFolder()
{
    return appDataFolder() / "KELDAR";
}

fs::path programFolder()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return fs::current_path(ec);
    return exe.parent_path();
}

fs::path runtimeFolder()
{
    fs::path base = envPath("XDG_RUNTIME_DIR");
    std::error_code ec;
    if (base.empty() || !fs::is_directory(base, ec))
        base = fs::path("/tmp") / ("kxr-" + std::to_string(::getuid()));
    fs::path dir = base / "kxr";
    ::mkdir(base.c_str(), 0700);
    ::mkdir(dir.c_str(), 0700);
    // a folder someone else made for us is not ours to trust
    struct stat st { };
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return fs::path();
    return dir;
}

Status writeFileAtomically(const fs::path &path, std::string_view content)
{
    fs::path tmp = path;
    tmp += ".tmp-" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return Status::failure("Can't create file " + tmp.string() + ": " + std::strerror(errno));
    // the replacement keeps the access rights the user gave the old file
    struct stat old { };
    if (::stat(path.c_str(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    const char *p = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            std::string err = std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return Status::failure("Can't write file " + tmp.string() + ": " + err);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        std::string err = std::strerror(errno);
        ::unlink(tmp.c_str());
        return Status::failure("Can't write file " + tmp.string() + ": " + err);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        std::string err = std::strerror(errno);
        ::unlink(tmp.c_str());
        return Status::failure("Can't replace file " + path.string() + ": " + err);
    }
    return {};
}

} // namespace kxr::paths
