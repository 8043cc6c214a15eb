/*
 * Checks how a starting program reaches a running copy that listens under the same name, learns
 * its title and asks it to close.
 */
#include "platform/instance_channel.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/fixtures/temp_dir.h"

using kxr::InstanceChannel;

class InstanceChannelTest : public testing::Test {
protected:
    kxr::test::TempDir m_dir;
    // Keeps the channel away from copies really running on the machine. Built from m_dir, so it
    // must stay below it.
    kxr::test::ScopedEnv m_runtime { "XDG_RUNTIME_DIR", m_dir.path().string() };
};

TEST_F(InstanceChannelTest, NobodyListeningMeansNothingClosed)
{
    std::string title;
    EXPECT_FALSE(InstanceChannel::requestClose("KXR-JOY-20240124", &title));
}

TEST_F(InstanceChannelTest, RunningCopyReportsItsTitleAndIsAskedToClose)
{
    InstanceChannel running;
    ASSERT_TRUE(running.listen("KXR-JOY-20240124", "KXR Configuration Tool [KXR-JOY-20240124]"));
    EXPECT_FALSE(running.takeCloseRequest());

    pid_t child = ::fork();
    if (child == 0) {
        std::string title;
        bool ok = InstanceChannel::requestClose("KXR-JOY-20240124", &title);
        // A failed EXPECT in the child would not reach the parent, so the result travels in the
        // exit status. _exit also keeps the child from running the remaining tests.
        _exit(ok && title == "KXR Configuration Tool [KXR-JOY-20240124]" ? 0 : 1);
    }
    bool asked = false;
    // Up to 200 tries 10 ms apart, about two seconds.
    for (int i = 0; i < 200 && !asked; ++i) {
        asked = running.takeCloseRequest();
        if (!asked)
            ::usleep(10000);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(asked);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(InstanceChannelTest, StaleSocketFileIsReplaced)
{
    {
        InstanceChannel crashed;
        ASSERT_TRUE(crashed.listen("KXR_SHIFT", "old"));
    }
    // The first channel is gone with its block, so the same name must be usable again.
    InstanceChannel fresh;
    EXPECT_TRUE(fresh.listen("KXR_SHIFT", "new"));
}
