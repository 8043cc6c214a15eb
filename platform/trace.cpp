/*
 * Hands each trace line to stderr, when switched on, and to the registered sinks in order of their
 * ids. The switch, the sinks and the id counter share one state behind one mutex. Sinks run while
 * that mutex is held, so a sink must not call back into Trace: it would lock the mutex a second
 * time.
 */
#include "platform/trace.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>

namespace kxr {

namespace {

struct TraceState {
    std::mutex mutex;
    bool toStderr = false;
    int nextId = 1;
    std::map<int, Trace::Sink> sinks;
};

TraceState &state()
{
    static TraceState s;
    return s;
}

} // namespace

void Trace::write(std::string_view line)
{
    auto &s = state();
    std::lock_guard lock(s.mutex);
    if (s.toStderr) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    for (auto &[id, sink] : s.sinks)
        sink(line);
}

void Trace::tool(std::string_view text)
{
    std::string line = "KXR_JOY_SETUP : ";
    line += text;
    write(line);
}

void Trace::shift(std::string_view text)
{
    std::string line = "KXR_Shift [";
    line += text;
    line += "]";
    write(line);
}

void Trace::setStderr(bool on)
{
    auto &s = state();
    std::lock_guard lock(s.mutex);
    s.toStderr = on;
}

bool Trace::enabled()
{
    auto &s = state();
    std::lock_guard lock(s.mutex);
    return s.toStderr || !s.sinks.empty();
}

int Trace::addSink(Sink sink)
{
    auto &s = state();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Trace::removeSink(int id)
{
    auto &s = state();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

// The sink captures `this`, so the object must stay where it is, and m_lines must be constructed
// before m_id registers the sink. The destructor removes the sink before m_lines goes away.
TraceCapture::TraceCapture()
    : m_id(Trace::addSink([this](std::string_view line) { m_lines.emplace_back(line); }))
{
}

TraceCapture::~TraceCapture()
{
    Trace::removeSink(m_id);
}

bool TraceCapture::contains(std::string_view line) const
{
    return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
}

} // namespace kxr
