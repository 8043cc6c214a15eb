#include "platform/paths.h"

#include <array>
#include <cerrno>
#include <cstdint>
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
    // A variable that is set but empty counts as unset, so callers only test for an empty path.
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
    // The link names the executable itself, so the answer does not depend on the folder the
    // program was started from; the current folder is only the fallback when the link can't be
    // read.
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return fs::current_path(ec);
    return exe.parent_path();
}

fs::path installedDataFolder(const fs::path &programFolder)
{
    // Worked out on the text alone, without looking at the disk: /usr/bin gives /usr/share/kxr.
    return (programFolder / ".." / "share" / "kxr").lexically_normal();
}

fs::path findProgramData(const fs::path &programFolder, const fs::path &relative)
{
    std::error_code ec;
    // The order decides: data beside the program wins over the installed copy.
    for (const fs::path &folder : { programFolder, installedDataFolder(programFolder) }) {
        fs::path candidate = folder / relative;
        if (fs::exists(candidate, ec))
            return candidate;
    }
    return {};
}

fs::path runtimeFolder()
{
    fs::path base = envPath("XDG_RUNTIME_DIR");
    std::error_code ec;
    // Without a usable XDG_RUNTIME_DIR, user 1000 gets /tmp/kxr-1000/kxr. The results of both
    // mkdir calls are ignored because the folders usually exist already; the lstat below decides.
    // An empty path tells the caller that there is no folder to use.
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

namespace {

// What stands at the path: a symlink chain is followed to the file it ends at (which need not
// exist yet), so the link stays a link and its target gets the content.
Result<fs::path> followLinks(const fs::path &path)
{
    fs::path at = path;
    // Links can form a loop, so the walk ends after 40 steps with an error.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st { };
        // A path that doesn't exist ends the walk as well, so a new file or a dangling link's
        // target can be created.
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return at;
        std::error_code ec;
        fs::path target = fs::read_symlink(at, ec);
        if (ec)
            return Result<fs::path>::failure("Can't follow the link " + at.string() + ": " + ec.message());
        // A relative target counts from the link's own folder: /a/link pointing to ../b/f
        // continues at /a/../b/f.
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return Result<fs::path>::failure("Can't follow the link " + path.string() + ": too many levels of links");
}

std::string notRegularReason(mode_t mode)
{
    if (S_ISDIR(mode))
        return "it is a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "it is a device";
    if (S_ISFIFO(mode))
        return "it is a FIFO";
    if (S_ISSOCK(mode))
        return "it is a socket";
    return "it is not a regular file";
}

// "<name>.tmp-<pid>" in the target's folder; a name so long that the suffix would pass the
// file system's limit is cut first (at a character boundary), so such a file can be written too
fs::path temporaryBeside(const fs::path &target)
{
    const std::string suffix = ".tmp-" + std::to_string(::getpid());
    std::string name = target.filename().string();
    const fs::path folder = target.parent_path();
    const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    const std::size_t room = (limit > 0 ? static_cast<std::size_t>(limit) : std::size_t { 255 }) - suffix.size();
    if (name.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return folder / (name + suffix);
}

// empty when a file that stands at `file` may be replaced
std::string whyNotWritable(const fs::path &file, const struct stat &st)
{
    if (!S_ISREG(st.st_mode))
        return notRegularReason(st.st_mode);
    // root may write anything, yet the mode says the user meant the file to stay as it is
    if (::access(file.c_str(), W_OK) != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return "it is read-only";
    return {};
}

} // namespace

Status writeFileAtomically(const fs::path &path, std::string_view content)
{
    Result<fs::path> resolved = followLinks(path);
    if (!resolved)
        return resolved.status();
    const fs::path target = *resolved;
    struct stat old { };
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (const std::string why = exists ? whyNotWritable(target, old) : std::string(); !why.empty())
        return Status::failure("Can't write file " + path.string() + ": " + why);

    const fs::path tmp = temporaryBeside(target);
    ::unlink(tmp.c_str()); // a leftover of a process that had our number
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // the messages name the file the user asked for: the temporary one means nothing to them
    if (fd < 0)
        return Status::failure("Can't create file " + path.string() + ": " + std::strerror(errno));
    // the replacement keeps the access rights the user gave the old file
    if (exists)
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
            return Status::failure("Can't write file " + path.string() + ": " + err);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        std::string err = std::strerror(errno);
        ::unlink(tmp.c_str());
        return Status::failure("Can't write file " + path.string() + ": " + err);
    }
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        std::string err = std::strerror(errno);
        ::unlink(tmp.c_str());
        return Status::failure("Can't replace file " + path.string() + ": " + err);
    }
    return {};
}

Result<OpenedForWriting> openForWriting(const fs::path &path)
{
    using R = Result<OpenedForWriting>;
    const auto refused
        = [&](const std::string &why) { return R::failure("Can't write file " + path.string() + ": " + why); };
    struct stat st { };
    const bool existed = ::stat(path.c_str(), &st) == 0;
    if (const std::string why = existed ? whyNotWritable(path, st) : std::string(); !why.empty())
        return refused(why);
    // O_NONBLOCK: a FIFO put there since the look above must not hang the program
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0)
        return refused(std::strerror(errno));
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refused(notRegularReason(st.st_mode));
    }
    if (::fcntl(fd, F_SETFL, 0) != 0 || ::ftruncate(fd, 0) != 0) {
        const std::string why = std::strerror(errno);
        ::close(fd);
        if (!existed)
            ::unlink(path.c_str());
        return refused(why);
    }
    return OpenedForWriting { fd, !existed };
}

Result<std::string> readRegularFile(const fs::path &path, std::size_t limit)
{
    using R = Result<std::string>;
    // O_NONBLOCK: opening a FIFO nobody writes must not hang before fstat can refuse it
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return R::failure("Can't read file " + path.string() + ": " + std::strerror(errno));
    struct stat st { };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // st starts zeroed, so a mode of 0 means fstat itself failed and errno has the reason;
        // otherwise the mode tells what kind of thing was opened.
        const std::string why = st.st_mode != 0 ? notRegularReason(st.st_mode) : std::string(std::strerror(errno));
        ::close(fd);
        return R::failure("Can't read file " + path.string() + ": " + why);
    }
    const auto tooLarge = [&] {
        return R::failure("Can't read file " + path.string() + ": it is larger than " + std::to_string(limit)
            + " bytes, too large for its kind");
    };
    // Refused before anything is read or reserved; a file of exactly `limit` bytes still passes.
    if (static_cast<std::uintmax_t>(st.st_size) > limit) {
        ::close(fd);
        return tooLarge();
    }
    std::string content;
    content.reserve(static_cast<std::size_t>(st.st_size));
    std::array<char, 65536> buffer {};
    for (;;) {
        // The read goes on to the end of the file rather than to st_size, which is only the size
        // at the time of the check.
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            const std::string err = std::strerror(errno);
            ::close(fd);
            return R::failure("Can't read file " + path.string() + ": " + err);
        }
        if (n == 0)
            break;
        content.append(buffer.data(), static_cast<std::size_t>(n));
        // a file that grows while it is read is held to the same limit
        if (content.size() > limit) {
            ::close(fd);
            return tooLarge();
        }
    }
    ::close(fd);
    return content;
}

} // namespace kxr::paths
