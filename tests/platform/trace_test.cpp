/*
 * Checks that trace lines get their prefixes and reach a capture while it lives, or stderr while
 * that is switched on.
 */
#include "platform/trace.h"

#include <gtest/gtest.h>

TEST(Trace, CaptureSeesPrefixedLinesOnlyWhileAlive)
{
    {
        kxr::TraceCapture capture;
        kxr::Trace::tool("FormCreate.INI");
        kxr::Trace::shift("Start");
        EXPECT_EQ(
            capture.lines(), (std::vector<std::string> { "KXR_JOY_SETUP : FormCreate.INI", "KXR_Shift [Start]" }));
        EXPECT_TRUE(kxr::Trace::enabled());
    }
    kxr::TraceCapture later;
    EXPECT_TRUE(later.lines().empty());
}

TEST(Trace, OffByDefaultAndStderrOnDemand)
{
    EXPECT_FALSE(kxr::Trace::enabled());
    testing::internal::CaptureStderr();
    kxr::Trace::tool("silent");
    kxr::Trace::setStderr(true);
    kxr::Trace::tool("loud");
    // The switch is static, so it is turned off again for tests that run later in this process.
    kxr::Trace::setStderr(false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "KXR_JOY_SETUP : loud\n");
}
