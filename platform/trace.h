#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kxr {

// Stand-in for the debug output channel: one line per step of start-up, discovery, transfers
// and shutdown. Off by default; `--trace` routes it to stderr; tests capture it.
class Trace {
public:
    using Sink = std::function<void(std::string_view line)>;

    static void write(std::string_view line);
    // "KXR_JOY_SETUP : " + text
    static void tool(std::string_view text);
    // "KXR_Shift [" + text + "]"
    static void shift(std::string_view text);

    static void setStderr(bool on);
    static bool enabled();

    // Installs an extra sink for the lifetime of the returned handle's owner; used by tests.
    static int addSink(Sink sink);
    static void removeSink(int id);
};

// Collects every trace line written while it lives.
class TraceCapture {
public:
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture &) = delete;
    TraceCapture &operator=(const TraceCapture &) = delete;

    const std::vector<std::string> &lines() const { return m_lines; }
    bool contains(std::string_view line) const;
    void clear() { m_lines.clear(); }

private:
    std::vector<std::string> m_lines;
    int m_id;
};

} // namespace kxr
