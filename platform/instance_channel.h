#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kxr {

// Stand-in for closing other running copies by window title: the running copy listens on a
// local socket named after its mutex and closes when a newcomer started with AUTOKILL asks.
class InstanceChannel {
public:
    InstanceChannel() = default;
    ~InstanceChannel();
    InstanceChannel(const InstanceChannel &) = delete;
    InstanceChannel &operator=(const InstanceChannel &) = delete;

    // Starts listening; call only while holding the mutex of that name. `title` is what a
    // closing request gets back (the window caption of this copy).
    bool listen(const std::string &name, const std::string &title);
    void close();
    void setTitle(const std::string &title) { m_title = title; }

    // for a socket notifier in the window layer
    int fd() const { return m_fd; }
    // Accepts pending requests; returns true when one of them asked this copy to close.
    bool takeCloseRequest();

    // Asks the copy listening under `name` to close. On success returns true and sets `title`
    // to the caption it reported.
    static bool requestClose(const std::string &name, std::string *title);
    static std::filesystem::path socketPath(const std::string &name);

private:
    int m_fd = -1;
    std::filesystem::path m_path;
    std::string m_title;
};

} // namespace kxr
