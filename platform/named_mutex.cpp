/*
 * Implements a mutex between processes as an exclusive flock() on a file whose name is derived
 * from the mutex name. The open descriptor is the ownership: acquire() keeps it, moving hands it
 * over, and release() or the destructor gives it up. exists() and obstacle() probe the same file
 * through descriptors of their own and keep nothing.
 */
#include "platform/named_mutex.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/paths.h"

namespace kxr {

namespace {

std::string safeName(const std::string &name)
{
    std::string out;
    for (char c : name) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
            || c == '.';
        out += plain ? c : '_';
    }
    // A leading underscore keeps the file from being hidden and gives an empty name something to
    // stand on: "" becomes "_" and ".." becomes "_..".
    if (out.empty() || out[0] == '.')
        out.insert(out.begin(), '_');
    return out;
}

} // namespace

std::filesystem::path NamedMutex::lockPath(const std::string &name)
{
    auto dir = paths::runtimeFolder();
    if (dir.empty())
        return {};
    return dir / (safeName(name) + ".lock");
}

NamedMutex::~NamedMutex()
{
    release();
}

NamedMutex::NamedMutex(NamedMutex &&other) noexcept
    : m_fd(other.m_fd)
    , m_name(std::move(other.m_name))
{
    // Without this both objects would close the same descriptor, and the moved-from one would drop
    // the lock.
    other.m_fd = -1;
}

NamedMutex &NamedMutex::operator=(NamedMutex &&other) noexcept
{
    if (this != &other) {
        release();
        m_fd = other.m_fd;
        m_name = std::move(other.m_name);
        other.m_fd = -1;
    }
    return *this;
}

bool NamedMutex::acquire(const std::string &name)
{
    // Whatever this object held is given up first, even if taking the new name then fails.
    release();
    auto path = lockPath(name);
    if (path.empty())
        return false;
    // The lock belongs to the open file, which a child process would share; O_CLOEXEC keeps a
    // program started from here from holding it on.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_name = name;
    return true;
}

void NamedMutex::release()
{
    if (m_fd >= 0) {
        // the file stays: removing it would race with a newcomer locking the same inode
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
}

std::string NamedMutex::obstacle(const std::string &name)
{
    const auto path = lockPath(name);
    if (path.empty())
        return "there is no private runtime folder for the lock files (XDG_RUNTIME_DIR/kxr, or /tmp/kxr-"
            + std::to_string(::getuid()) + "/kxr, is missing or not the user's own)";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return "can't make the lock file " + path.string() + ": " + std::strerror(errno);
    std::string why;
    // Goes through the same steps as acquire(), so it meets the same errors; EWOULDBLOCK only
    // means that another holder has the lock, and the answer stays empty.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::flock(fd, LOCK_UN);
    else if (errno != EWOULDBLOCK)
        why = "can't lock " + path.string() + ": " + std::strerror(errno);
    ::close(fd);
    return why;
}

bool NamedMutex::exists(const std::string &name)
{
    auto path = lockPath(name);
    if (path.empty())
        return false;
    // Opened without O_CREAT: a lock file that does not exist means nobody holds the mutex, and
    // asking should not make one.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    bool held = false;
    // A shared lock fails against the holder's exclusive one, but two probes at the same moment do
    // not take each other for a holder.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0)
        held = (errno == EWOULDBLOCK);
    else
        ::flock(fd, LOCK_UN);
    ::close(fd);
    return held;
}

} // namespace kxr
