#pragma once

#include <filesystem>
#include <string>

namespace kxr {

// Stand-in for a named system mutex: an advisory lock on a file in the runtime folder.
// The lock dies with its process, so a file left behind by a crash never counts as held.
class NamedMutex {
public:
    NamedMutex() = default;
    ~NamedMutex();
    NamedMutex(NamedMutex &&other) noexcept;
    NamedMutex &operator=(NamedMutex &&other) noexcept;
    NamedMutex(const NamedMutex &) = delete;
    NamedMutex &operator=(const NamedMutex &) = delete;

    // Takes the mutex; false when another holder has it (or the lock file can't be made).
    bool acquire(const std::string &name);
    void release();
    bool held() const { return m_fd >= 0; }
    const std::string &name() const { return m_name; }

    // true while some process holds the mutex
    static bool exists(const std::string &name);
    // Why the mutex cannot be taken although no process holds it (no private runtime folder,
    // a read-only one, something else at the lock file's place), with the path and the system's
    // reason; empty when nothing stands in the way or another process holds it.
    static std::string obstacle(const std::string &name);
    static std::filesystem::path lockPath(const std::string &name);

private:
    int m_fd = -1;
    std::string m_name;
};

} // namespace kxr
