/*
 * Checks that a simulated clock moves by exactly what it is told and that the system clock runs
 * forward.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(VirtualClock, SleepMovesTimeAndCountsWaits)
{
    kxr::VirtualClock clock(1000ms);
    std::vector<long> seen;
    clock.setOnSleep([&](kxr::Clock::Duration d) { seen.push_back(d.count()); });
    clock.sleep(20ms);
    clock.sleep(0ms);
    clock.advance(5ms);
    // 1000 + 20 + 0 + 5: advance moves the time but is no sleep, while the sleep of zero is
    // counted.
    EXPECT_EQ(clock.now(), 1025ms);
    EXPECT_EQ(clock.sleepCount(), 2);
    EXPECT_EQ(clock.totalSlept(), 20ms);
    EXPECT_EQ(seen, (std::vector<long> { 20, 0 }));
    EXPECT_EQ(clock.tickCount(), 1025u);
}

TEST(SystemClock, IsMonotonic)
{
    auto &clock = kxr::SystemClock::instance();
    auto a = clock.now();
    clock.sleep(1ms);
    EXPECT_GE(clock.now() - a, 1ms);
}
