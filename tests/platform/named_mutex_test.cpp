#include "platform/named_mutex.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/fixtures/temp_dir.h"

using kxr::NamedMutex;

class NamedMutexTest : public testing::Test {
protected:
    // Must stay above m_runtime: members are built in declaration order, and the next initializer
    // reads this path.
    kxr::test::TempDir m_dir;
    kxr::test::ScopedEnv m_runtime { "XDG_RUNTIME_DIR", m_dir.path().string() };
};

TEST_F(NamedMutexTest, HeldUntilReleasedAndOnlyOnce)
{
    EXPECT_FALSE(NamedMutex::exists("KXR_SHIFT"));
    NamedMutex a;
    ASSERT_TRUE(a.acquire("KXR_SHIFT"));
    EXPECT_TRUE(NamedMutex::exists("KXR_SHIFT"));
    EXPECT_FALSE(NamedMutex::exists("KXR_LINK"));

    NamedMutex b;
    // A second object is refused even inside the same process.
    EXPECT_FALSE(b.acquire("KXR_SHIFT"));
    a.release();
    EXPECT_FALSE(NamedMutex::exists("KXR_SHIFT"));
    EXPECT_TRUE(b.acquire("KXR_SHIFT"));
}

// A name's letters, digits and "-_." stay in its lock file's name, from A to Z, a to z and
// 0 to 9; the characters just outside those ranges become "_".
TEST_F(NamedMutexTest, LockFileNamesKeepLettersAndDigitsOnly)
{
    EXPECT_EQ(NamedMutex::lockPath("AZaz09-_.").filename(), "AZaz09-_..lock");
    EXPECT_EQ(NamedMutex::lockPath("@[`{/:").filename(), "______.lock");
}

TEST_F(NamedMutexTest, StaleFileOfDeadProcessDoesNotCount)
{
    // a crashed holder leaves its lock file behind
    std::ofstream(NamedMutex::lockPath("KXR-JOY-20240124")) << "";
    EXPECT_FALSE(NamedMutex::exists("KXR-JOY-20240124"));

    pid_t child = ::fork();
    if (child == 0) {
        NamedMutex m;
        // _exit runs no destructors, so the hold ends with the process and not through release.
        // The exit code carries the result to the parent.
        _exit(m.acquire("KXR-JOY-20240124") ? 0 : 1); // dies holding it
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(NamedMutex::exists("KXR-JOY-20240124"));
}

TEST_F(NamedMutexTest, HeldByAnotherLiveProcess)
{
    // Two pipes set the order: ready says the child has tried the lock, done keeps it alive until
    // the parent has looked.
    int ready[2];
    int done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    pid_t child = ::fork();
    if (child == 0) {
        NamedMutex m;
        char c = m.acquire("KXR_LINK") ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(done[0], &c, 1);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    EXPECT_TRUE(NamedMutex::exists("KXR_LINK"));
    (void)!::write(done[1], "x", 1);
    ::waitpid(child, nullptr, 0);
    EXPECT_FALSE(NamedMutex::exists("KXR_LINK"));
}

TEST_F(NamedMutexTest, NamesCannotEscapeTheRuntimeFolder)
{
    auto path = NamedMutex::lockPath("../../etc/evil");
    EXPECT_EQ(path.parent_path(), NamedMutex::lockPath("x").parent_path());
}

// What keeps a lock from being taken when nobody holds it, with the path and the reason; a
// mutex held by another holder or free has none.
TEST_F(NamedMutexTest, AnObstacleIsToldWithItsReason)
{
    EXPECT_EQ(NamedMutex::obstacle("KXR_SHIFT"), "");
    NamedMutex holder;
    ASSERT_TRUE(holder.acquire("KXR_SHIFT"));
    EXPECT_EQ(NamedMutex::obstacle("KXR_SHIFT"), "") << "held is no obstacle";

    // something else stands where the lock file goes (this one stops root too)
    const auto path = NamedMutex::lockPath("KXR-JOY-20240124");
    std::filesystem::create_directory(path);
    NamedMutex own;
    EXPECT_FALSE(own.acquire("KXR-JOY-20240124"));
    EXPECT_FALSE(NamedMutex::exists("KXR-JOY-20240124"));
    EXPECT_EQ(
        NamedMutex::obstacle("KXR-JOY-20240124"), "can't make the lock file " + path.string() + ": Is a directory");
    std::filesystem::remove(path);

    // a runtime folder the user made read-only; root writes it anyway
    if (::geteuid() != 0) {
        const auto folder = path.parent_path();
        std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_FALSE(own.acquire("KXR-JOY-20240124"));
        EXPECT_EQ(NamedMutex::obstacle("KXR-JOY-20240124"),
            "can't make the lock file " + path.string() + ": Permission denied");
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    }
    EXPECT_TRUE(own.acquire("KXR-JOY-20240124"));
}
