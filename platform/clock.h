#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

namespace kxr {

// Every wait of the system goes through a clock, so tests and the virtual controller can run
// a full device transaction in milliseconds while the number and order of waits stay checkable.
class Clock {
public:
    using Duration = std::chrono::milliseconds;

    virtual ~Clock() = default;
    // monotonic milliseconds since an arbitrary start
    virtual Duration now() const = 0;
    virtual void sleep(Duration d) = 0;

    std::uint32_t tickCount() const { return static_cast<std::uint32_t>(now().count()); }
};

class SystemClock final : public Clock {
public:
    Duration now() const override;
    void sleep(Duration d) override;

    // the process-wide real clock
    static SystemClock &instance();
};

// Time moves only when somebody sleeps on it or advances it. A device worker may sleep on it
// while the test's thread reads it, so the counters are atomic.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(Duration start = Duration(0))
        : m_now(start.count())
    {
    }

    Duration now() const override { return Duration(m_now.load()); }
    void sleep(Duration d) override;
    void advance(Duration d) { m_now += d.count(); }

    int sleepCount() const { return m_sleeps; }
    Duration totalSlept() const { return Duration(m_slept.load()); }
    void resetCounters();

    // called after every sleep, e.g. to let a simulated device move on
    void setOnSleep(std::function<void(Duration)> hook) { m_onSleep = std::move(hook); }

private:
    std::atomic<Duration::rep> m_now;
    std::atomic<Duration::rep> m_slept { 0 };
    std::atomic<int> m_sleeps { 0 };
    std::function<void(Duration)> m_onSleep;
};

} // namespace kxr
