/*
 * Checks how the paths functions choose the data folder from the environment, find the running
 * program's folder, replace files whole and read regular files up to a size limit. The file tests
 * each work in a TempDir, write through writeFileAtomically and then look at the result from
 * outside: content, permissions, inode, link type and the number of directory entries. That count
 * is what exposes a leftover temporary file, so an entry added to a test's folder has to be added
 * to its expected number too. Refusals are recognised by a piece of their error text, which ties
 * these tests to the wording.
 */
#include "platform/paths.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/fixtures/temp_dir.h"

using kxr::test::ScopedEnv;
using kxr::test::TempDir;

namespace {

// Gives an empty string for a file that can't be opened, so a missing file fails a comparison with
// non-empty text instead of stopping the test.
std::string fileText(const std::filesystem::path &p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

} // namespace

TEST(Paths, AppDataPrefersLocalAppDataThenXdgThenHome)
{
    // HOME stays set through all three cases, which shows that it loses whenever one of the other
    // two variables has a value.
    ScopedEnv home("HOME", "/home/pilot");
    {
        ScopedEnv local("LOCALAPPDATA", "/data/local");
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        // keldarFolder() is the data folder plus KELDAR, here /data/local/KELDAR, while the cases
        // below expect the bare folder from appDataFolder().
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
    // Ties the test to the name of its own executable: renaming the test_platform binary means
    // changing it here as well.
    EXPECT_TRUE(std::filesystem::exists(folder / "test_platform"));
}

TEST(Paths, AtomicWriteReplacesWholeFileAndLeavesNoTemporary)
{
    TempDir dir;
    auto file = dir / "a.ini";
    // The first content is the longer one on purpose: writing "new\n" over it in place without
    // truncating would leave "new\n old content\n".
    ASSERT_TRUE(kxr::paths::writeFileAtomically(file, "long old content\n").ok());
    ASSERT_TRUE(kxr::paths::writeFileAtomically(file, "new\n").ok());
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "new\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    // The mode is narrowed to owner read and write before the third write, so a replacement that
    // took default permissions instead of the old file's would show.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(kxr::paths::writeFileAtomically(file, "again\n").ok());
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // The parent folder doesn't exist, so no temporary file can be made beside the target; the
    // error must still name the target.
    auto failed = kxr::paths::writeFileAtomically(dir / "missing/a.ini", "x");
    EXPECT_FALSE(failed.ok());
    EXPECT_NE(failed.error().find("missing/a.ini: No such file"), std::string::npos) << failed.error();
    EXPECT_EQ(failed.error().find(".tmp"), std::string::npos) << "the temporary file means nothing to the user";
}

// The temporary file must fit the file system's limit where the name itself does, up to the
// longest name there is; one byte more is the file system's refusal, naming the file.
TEST(Paths, AtomicWriteTakesNamesUpToTheFileSystemsLimit)
{
    TempDir dir;
    // pathconf gives -1 on an error or where there is no limit. The assertion below catches that
    // and also keeps length - 9 from wrapping around.
    const long limit = ::pathconf(dir.path().c_str(), _PC_NAME_MAX);
    ASSERT_GT(limit, 20);
    const auto length = static_cast<std::size_t>(limit);
    // two-byte characters up to the limit: the temporary name is cut between characters
    std::string cyrillic;
    // Stops at the last whole character that fits: with a limit of 255 the name ends at 254 bytes,
    // which is 127 characters.
    while (cyrillic.size() + 2 <= length)
        cyrillic += "\xD0\x96";
    // With a limit of 255 the names have 246, 255 and 254 bytes. Each is written twice, once as a
    // new file and once over an existing one, and the three different names account for the three
    // entries counted below.
    for (const std::string &name : { std::string(length - 9, 'a'), std::string(length, 'b'), cyrillic }) {
        const auto file = dir / name;
        const kxr::Status written = kxr::paths::writeFileAtomically(file, "content");
        ASSERT_TRUE(written.ok()) << name.size() << ": " << written.error();
        EXPECT_EQ(fileText(file), "content");
        ASSERT_TRUE(kxr::paths::writeFileAtomically(file, "again").ok()) << name.size();
        EXPECT_EQ(fileText(file), "again");
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3) << "no temporary file is left";

    const std::string tooLong(length + 1, 'd');
    const kxr::Status refused = kxr::paths::writeFileAtomically(dir / tooLong, "x");
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find(tooLong + ": File name too long"), std::string::npos) << refused.error();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3);
}

// One rule for every writer: only regular files are replaced, links are followed, read-only
// files stay as they are. Whatever was refused is unchanged afterwards.
TEST(Paths, AtomicWriteRefusesWhatIsNotARegularFileItMayWrite)
{
    namespace fs = std::filesystem;
    TempDir dir;
    // A blocking open of a FIFO for writing waits for a reader, and there is none here, so the
    // refusal has to come before any such open.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    ASSERT_TRUE(kxr::paths::writeFileAtomically(dir / "locked", "keep").ok());
    // The folder itself stays writable, so a rename over this file would succeed; only a check of
    // the file can keep it.
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    struct Case {
        fs::path target;
        const char *reason;
    };
    for (const Case &c : { Case { "/dev/null", "device" }, Case { dir / "folder", "folder" },
             Case { dir / "fifo", "FIFO" }, Case { dir / "locked", "read-only" } }) {
        struct stat before { };
        // lstat looks at the entry itself. A changed inode would mean it was replaced, a changed
        // mode that its type or permissions were touched.
        ASSERT_EQ(::lstat(c.target.c_str(), &before), 0);
        const kxr::Status s = kxr::paths::writeFileAtomically(c.target, "x");
        EXPECT_FALSE(s.ok()) << c.target;
        EXPECT_NE(s.error().find(c.reason), std::string::npos) << s.error();
        struct stat after { };
        ASSERT_EQ(::lstat(c.target.c_str(), &after), 0);
        EXPECT_EQ(before.st_ino, after.st_ino) << c.target;
        EXPECT_EQ(before.st_mode, after.st_mode) << c.target;
    }
    EXPECT_EQ(fileText(dir / "locked"), "keep");
    // nothing half-written is left beside the refused targets
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 3);
}

TEST(Paths, AtomicWriteFollowsALinkAndKeepsIt)
{
    namespace fs = std::filesystem;
    TempDir dir;
    fs::create_directory(dir / "real");
    ASSERT_TRUE(kxr::paths::writeFileAtomically(dir / "real/settings.ini", "old").ok());
    fs::permissions(dir / "real/settings.ini", fs::perms::owner_read | fs::perms::owner_write);
    // A relative target is resolved from the folder that holds the link, not from the working
    // directory; the dangling link below has an absolute one.
    fs::create_symlink("real/settings.ini", dir / "link.ini");
    // a link to a file not there yet makes the file
    fs::create_symlink(dir / "real/new.ini", dir / "dangling.ini");

    ASSERT_TRUE(kxr::paths::writeFileAtomically(dir / "link.ini", "new").ok());
    ASSERT_TRUE(kxr::paths::writeFileAtomically(dir / "dangling.ini", "made").ok());

    // A rename onto the link's own path would leave a regular file there and the old content in
    // real/settings.ini.
    EXPECT_TRUE(fs::is_symlink(dir / "link.ini"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.ini"));
    EXPECT_EQ(fileText(dir / "real/settings.ini"), "new");
    EXPECT_EQ(fileText(dir / "real/new.ini"), "made");
    EXPECT_EQ(fs::status(dir / "real/settings.ini").permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write);
}

TEST(Paths, ReadingRefusesFoldersDevicesAndWhatIsTooLarge)
{
    namespace fs = std::filesystem;
    TempDir dir;
    ASSERT_TRUE(kxr::paths::writeFileAtomically(dir / "ten", "0123456789").ok());
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // The name looks like an ordinary file, so the kind must be judged after following the link.
    // /dev/zero never ends, and reading it to the end would not return.
    fs::create_symlink("/dev/zero", dir / "zero.xml");

    struct Case {
        fs::path file;
        const char *reason; // null: read
    };
    for (const Case &c : { Case { dir / "ten", nullptr }, Case { dir.path(), "folder" }, Case { "/dev/zero", "device" },
             Case { dir / "zero.xml", "device" }, Case { dir / "fifo", "FIFO" },
             Case { dir / "missing", "No such file" } }) {
        // The limit is inclusive: the ten bytes of "ten" pass with 10 and are refused with 9
        // further down.
        const auto read = kxr::paths::readRegularFile(c.file, 10);
        if (!c.reason) {
            ASSERT_TRUE(read.ok()) << read.error();
            EXPECT_EQ(*read, "0123456789");
        } else {
            ASSERT_FALSE(read.ok()) << c.file;
            EXPECT_NE(read.error().find(c.reason), std::string::npos) << read.error();
        }
    }
    const auto large = kxr::paths::readRegularFile(dir / "ten", 9);
    ASSERT_FALSE(large.ok());
    EXPECT_NE(large.error().find("larger than 9 bytes"), std::string::npos) << large.error();
}
