/*
 * Implements a clock that really blocks the calling thread and one that just adds the wait to its
 * counters.
 */
#include "platform/clock.h"

#include <thread>

namespace kxr {

Clock::Duration SystemClock::now() const
{
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now().time_since_epoch());
}

void SystemClock::sleep(Duration d)
{
    if (d.count() > 0)
        std::this_thread::sleep_for(d);
}

SystemClock &SystemClock::instance()
{
    static SystemClock clock;
    return clock;
}

void VirtualClock::sleep(Duration d)
{
    // Zero and negative waits are counted too but don't move the time; the hook runs after the
    // move.
    ++m_sleeps;
    if (d.count() > 0) {
        m_now += d.count();
        m_slept += d.count();
    }
    if (m_onSleep)
        m_onSleep(d);
}

void VirtualClock::resetCounters()
{
    m_sleeps = 0;
    m_slept = 0;
}

} // namespace kxr
