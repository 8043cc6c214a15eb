#include "platform/paths.h"

#include <fstream>
#include <gtest/gtest.h>

#include "tests/fixtures/temp_dir.h"

using kxr::test::ScopedEnv;
using kxr::test::TempDir;

TEST(Paths, AppDataPrefersLocalAppDataThenXdgThenHome)
{
    ScopedEnv home("HOME", "/home/pilot");
    {
        ScopedEnv local("LOCALAPPDATA", "/data/local");
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(kxr::paths::keldarFolder(), "/data/local/KELDAR");
    }
    {
        ScopedEnv local("LOCALAPPDATA", std::nullopt);
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(kxr::paths::appDataFolder(), "/data/xdg");
    }
    ScopedEnv local("LOCALAPPDATA", std::nullopt);
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(kxr::paths::appDataFolder(), "/home/pilot/.local/share");
}

TEST(Paths, ProgramFolderHoldsTheRunningExecutable)
{
    auto folder = kxr::paths::programFolder();
    EXPECT_TRUE(std::filesystem::exists(folder / "test_platform"));
}

TEST(Paths, AtomicWriteReplacesWholeFileAndLeavesNoTemporary)
{
    TempDir dir;
    auto file = dir / "a.ini";
    ASSERT_TRUE(kxr::paths::writeFileAtomically(file, "long old content\n").ok());
    ASSERT_TRUE(kxr::paths::writeFileAtomically(file, "new\n").ok());
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "new\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(kxr::paths::writeFileAtomically(file, "again\n").ok());
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    auto failed = kxr::paths::writeFileAtomically(dir / "missing/a.ini", "x");
    EXPECT_FALSE(failed.ok());
    EXPECT_NE(failed.error().find("missing"), std::string::npos);
}
