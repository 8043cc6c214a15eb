#include <gtest/gtest.h>

#include "device/hid/hidapi_backend.h"
#include "platform/clock.h"

namespace kxr {
namespace {

// Runs on whatever machine builds it: with no HID devices the list is empty, and with some it
// must at least be well formed. Nothing is opened.
TEST(HidapiBackend, EnumeratesWithoutError)
{
    VirtualClock clock;
    HidapiBackend backend(clock);
    const auto list = backend.enumerate();
    ASSERT_TRUE(list.ok()) << list.error();
    for (const auto &d : *list) {
        EXPECT_FALSE(d.path.empty());
        EXPECT_FALSE(d.driverKey.empty());
    }
    EXPECT_TRUE(backend.drainEvents().empty() || backend.changeNotifier() >= 0);
}

TEST(HidapiBackend, OpeningAMissingNodeRetriesOnceThroughTheClock)
{
    VirtualClock clock;
    HidapiBackend backend(clock);
    HidDeviceInfo info;
    info.path = "/dev/hidraw-kxr-missing";
    const auto opened = backend.open(info);
    ASSERT_FALSE(opened.ok());
    EXPECT_FALSE(opened.error().empty());
    EXPECT_EQ(clock.sleepCount(), 1);
    EXPECT_EQ(clock.totalSlept(), HidapiBackend::kOpenRetryDelay);
}

} // namespace
} // namespace kxr
