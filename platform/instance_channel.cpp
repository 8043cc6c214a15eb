/*
 * Lets a second copy of a program ask the running one to close, over a Unix socket whose path
 * comes from the name of their mutex. The running copy calls listen() once it holds that mutex,
 * then takeCloseRequest() from time to time; nothing is answered between those calls. The other
 * copy calls requestClose(), which sends one line and waits for the title as the reply. Both sides
 * must use the same name to meet.
 */
#include "platform/instance_channel.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/named_mutex.h"

namespace kxr {

namespace {

constexpr char kCloseRequest[] = "CLOSE\n";

bool fillAddress(const std::filesystem::path &path, sockaddr_un &addr)
{
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    const std::string s = path.string();
    // The path must leave room for the closing NUL that memset() already put there; a longer one
    // is refused, not cut. An empty path from socketPath() ends here too.
    if (s.empty() || s.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, s.c_str(), s.size());
    return true;
}

bool waitReadable(int fd, int timeoutMs)
{
    pollfd p { fd, POLLIN, 0 };
    return ::poll(&p, 1, timeoutMs) > 0 && (p.revents & POLLIN);
}

std::string readLine(int fd, int timeoutMs)
{
    std::string out;
    char buf[256];
    // The timeout applies to each wait. Text without a '\n' is returned as well, so callers have
    // to check what they got.
    while (out.size() < 1024 && waitReadable(fd, timeoutMs)) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            break;
        out.append(buf, static_cast<size_t>(n));
        if (out.find('\n') != std::string::npos)
            break;
    }
    return out;
}

} // namespace

std::filesystem::path InstanceChannel::socketPath(const std::string &name)
{
    auto lock = NamedMutex::lockPath(name);
    if (lock.empty())
        return {};
    return lock.replace_extension(".sock");
}

InstanceChannel::~InstanceChannel()
{
    close();
}

bool InstanceChannel::listen(const std::string &name, const std::string &title)
{
    // Listening again first gives up the earlier socket and its file.
    close();
    m_title = title;
    auto path = socketPath(name);
    sockaddr_un addr;
    if (!fillAddress(path, addr))
        return false;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // a socket file left by a crashed copy; we hold the mutex, so nobody else listens on it
    ::unlink(path.c_str());
    if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = path;
    return true;
}

void InstanceChannel::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(m_path.c_str());
        m_fd = -1;
    }
}

bool InstanceChannel::takeCloseRequest()
{
    bool asked = false;
    while (m_fd >= 0) {
        // The listening socket doesn't block, so this fails once nobody is waiting and the loop
        // ends.
        int c = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0)
            break;
        // only our own user may close us
        ucred cred {};
        socklen_t len = sizeof cred;
        bool sameUser = ::getsockopt(c, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
        if (sameUser && readLine(c, 200) == kCloseRequest) {
            // Thanks to the '\n' even an empty title gives a non-empty reply, which requestClose()
            // needs to tell success from silence.
            std::string reply = m_title + "\n";
            (void)!::write(c, reply.data(), reply.size());
            asked = true;
        }
        ::close(c);
    }
    return asked;
}

bool InstanceChannel::requestClose(const std::string &name, std::string *title)
{
    sockaddr_un addr;
    if (!fillAddress(socketPath(name), addr))
        return false;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool done = false;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0
        && ::write(fd, kCloseRequest, sizeof kCloseRequest - 1) == static_cast<ssize_t>(sizeof kCloseRequest - 1)) {
        // connect() succeeds before the other side accepts, so this also waits for its next
        // takeCloseRequest(). A reply means the request was taken, not that the program has ended.
        std::string reply = readLine(fd, 2000);
        if (!reply.empty()) {
            done = true;
            if (title)
                *title = reply.substr(0, reply.find('\n'));
        }
    }
    ::close(fd);
    return done;
}

} // namespace kxr
