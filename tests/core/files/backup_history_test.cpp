/*
 * Checks how profile backups are named, written, listed, compared and pruned, with real files in a
 * temporary folder where a test needs them. The helpers build a small document and a write
 * request; writeBackup turns these into a file, and listBackups reads the folder back as entries,
 * newest first, whose changes backupSummary puts into words. The stamps are fixed by the tests, so
 * the order does not hang on the clock. Within a test the writes build on each other, since a
 * backup is compared with what is already there, so changing their order changes the expected
 * results.
 */
#include "core/files/backup_history.h"

#include "core/files/profile_xml.h"

#include "tests/fixtures/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace kxr;
namespace fs = std::filesystem;

namespace {

void writeText(const fs::path &file, const std::string &text)
{
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete before the next call reads it.
    std::ofstream(file, std::ios::binary) << text;
}

std::vector<std::string> fileNames(const fs::path &folder)
{
    std::vector<std::string> out;
    for (const auto &e : fs::directory_iterator(folder))
        out.push_back(e.path().filename().string());
    // A directory iterator gives entries in no set order; sorting lets callers compare the whole
    // list.
    std::sort(out.begin(), out.end());
    return out;
}

// A keep of 0 prunes nothing, so only the tests that pass a count lose files.
BackupRequest at(
    const test::TempDir &dir, const char *stamp, BackupOrigin origin = BackupOrigin::Save, std::size_t keep = 0)
{
    return { dir.path(), stamp, origin, keep };
}

// Two documents from here differ in dev_name alone, which makes exactly one change between their
// backups.
ProfileDocument named(const char *name)
{
    ProfileDocument doc;
    doc.setText(textControl("dev_name"), name);
    return doc;
}

TEST(BackupHistory, FileNamesCarryStampAndOrigin)
{
    struct Case {
        const char *name;
        const char *stamp;
        BackupOrigin origin;
    };
    // An empty stamp means the name carries no valid one. Stamp and origin are read independently:
    // "x.save.XML" has an origin without a stamp, "20261214-091500-Stick.XML" the reverse. The
    // extension counts in either case of letters.
    const Case cases[] = {
        { "20261214-091500-Stick.save.XML", "20261214-091500", BackupOrigin::Save },
        { "20261214-091500-Stick.restore.XML", "20261214-091500", BackupOrigin::Restore },
        { "20261214-091500-Stick.firmware-update.xml", "20261214-091500", BackupOrigin::FirmwareUpdate },
        { "20261214-091500-Stick.command-line.XML", "20261214-091500", BackupOrigin::CommandLine },
        // written before the origin was recorded
        { "20261214-091500-Stick.XML", "20261214-091500", BackupOrigin::Unknown },
        { "20261214-091500-.save.XML", "20261214-091500", BackupOrigin::Save },
        { "my stick.XML", "", BackupOrigin::Unknown },
        { "2026121-091500-Stick.XML", "", BackupOrigin::Unknown },
        // a stamp is a time that exists: the bounds and one past them
        { "20240229-000000-Leap.XML", "20240229-000000", BackupOrigin::Unknown },
        { "20230229-000000-NotLeap.XML", "", BackupOrigin::Unknown },
        { "20261231-235959-Last.XML", "20261231-235959", BackupOrigin::Unknown },
        { "20261399-996199-Stick.XML", "", BackupOrigin::Unknown },
        { "20260001-000000-Stick.XML", "", BackupOrigin::Unknown },
        { "20261301-000000-Stick.XML", "", BackupOrigin::Unknown },
        { "20260100-000000-Stick.XML", "", BackupOrigin::Unknown },
        { "20260132-000000-Stick.XML", "", BackupOrigin::Unknown },
        { "20260431-000000-Stick.XML", "", BackupOrigin::Unknown },
        { "20260101-240000-Stick.XML", "", BackupOrigin::Unknown },
        { "20260101-236000-Stick.XML", "", BackupOrigin::Unknown },
        { "20260101-235961-Stick.XML", "", BackupOrigin::Unknown },
        // the stamp and its dash are the first 16 characters; an origin follows a name
        { "20261214-091500-", "20261214-091500", BackupOrigin::Unknown },
        { "20261214-091500", "", BackupOrigin::Unknown },
        { "x.save.XML", "", BackupOrigin::Save },
        { ".save.XML", "", BackupOrigin::Unknown },
    };
    for (const Case &c : cases) {
        const BackupName n = parseBackupFileName(c.name);
        EXPECT_EQ(n.stamp, c.stamp) << c.name;
        EXPECT_EQ(n.origin, c.origin) << c.name;
    }
    // The slash becomes "_", so a profile's name cannot lead out of the backup folder. An empty
    // name also becomes "_", and an unknown origin adds no part of its own.
    EXPECT_EQ(backupFileName("20261214-091500", "../Stick", BackupOrigin::FirmwareUpdate),
        "20261214-091500-.._Stick.firmware-update.XML");
    EXPECT_EQ(backupFileName("20261214-091500", "", BackupOrigin::Unknown), "20261214-091500-_.XML");
}

TEST(BackupHistory, ListsNewestFirstWithWhatChangedSinceTheOlderOne)
{
    test::TempDir dir;
    ProfileDocument doc = named("Stick");
    ASSERT_TRUE(writeBackup(doc, at(dir, "20261214-090000")));
    // The same document is changed further between writes, so each backup differs from the one
    // before only by the latest edits: two here, then one for dev_split.
    doc.setText(textControl("dev_vid"), "03EB");
    doc.setDigit(digitControl("sleep_time"), 120);
    ASSERT_TRUE(writeBackup(doc, at(dir, "20261214-100000", BackupOrigin::FirmwareUpdate)));
    doc.setChecked(checkControl("dev_split"), true);
    ASSERT_TRUE(writeBackup(doc, at(dir, "20261214-110000", BackupOrigin::CommandLine)));

    const auto list = listBackups(dir.path());
    ASSERT_TRUE(list) << list.error();
    ASSERT_EQ(list->size(), 3u);
    const BackupEntry &newest = (*list)[0];
    EXPECT_EQ(newest.when, "2026-12-14 11:00:00");
    EXPECT_EQ(newest.origin, BackupOrigin::CommandLine);
    EXPECT_EQ(newest.name, "Stick");
    EXPECT_EQ(newest.vid, "03EB");
    EXPECT_EQ(backupSummary(newest), "1 change: Profile wizard: Split by 32 buttons");
    EXPECT_EQ((*list)[1].origin, BackupOrigin::FirmwareUpdate);
    EXPECT_EQ(backupSummary((*list)[1]), "2 changes: USB device: USB Vendor ID, Stop USB reports: Sleep timer");
    // The limit shortens only the names shown; the count still says 2. The ellipsis appears only
    // when something is left out, so a limit of 2 gives the full text.
    EXPECT_EQ(backupSummary((*list)[1], 1), "2 changes: USB device: USB Vendor ID, \u2026");
    EXPECT_EQ(backupSummary((*list)[1], 2), "2 changes: USB device: USB Vendor ID, Stop USB reports: Sleep timer")
        << "as many as it shows";
    EXPECT_TRUE((*list)[2].first);
    EXPECT_EQ(backupSummary((*list)[2]), "first backup");
}

TEST(BackupHistory, DamagedFilesAreListedAndSkippedInTheComparison)
{
    test::TempDir dir;
    ASSERT_TRUE(writeBackup(named("Old"), at(dir, "20261214-090000")));
    const std::string good = profileXml(named("Old"));
    // Half of a good file is XML that breaks off; the next one is well-formed but no profile. Both
    // must count as damaged.
    writeText(dir / "20261214-093000-Cut.save.XML", good.substr(0, good.size() / 2));
    writeText(dir / "20261214-094000-Other.XML", "<NOTES><LINE/></NOTES>");
    fs::create_directory(dir / "20261214-095000-folder.XML");
    writeText(dir / "notes.txt", "not a backup");
    ASSERT_TRUE(writeBackup(named("New"), at(dir, "20261214-100000")));

    const auto list = listBackups(dir.path());
    ASSERT_TRUE(list) << list.error();
    // Of six things in the folder four are listed: the subfolder is left out despite its
    // backup-like name, and so is the .txt file. Newest first, that is New, Other, Cut, Old.
    ASSERT_EQ(list->size(), 4u);
    EXPECT_FALSE((*list)[0].damaged);
    EXPECT_TRUE((*list)[1].damaged);
    EXPECT_TRUE((*list)[2].damaged);
    EXPECT_FALSE((*list)[2].problem.empty());
    EXPECT_EQ(backupSummary((*list)[2]).rfind("damaged: ", 0), 0u);
    // the newest is compared with the readable one before the damaged ones
    ASSERT_EQ((*list)[0].changes.size(), 1u);
    EXPECT_EQ(describe((*list)[0].changes[0]), "Profile: dev_name: Old \u2192 New");
    EXPECT_FALSE(loadBackup((*list)[1].file));

    // A folder that does not exist is an empty history, not an error.
    EXPECT_TRUE(listBackups(dir / "none")->empty());
}

// What the list shows comes from what exists: an impossible stamp gives way to the time on
// disk, a time on disk past the file clock's end is the year it says, a link that loops is a
// damaged entry with its reason, and a name's line break cannot make two lines of one entry.
TEST(BackupHistory, OddNamesAndTimesAreShownAsTheyAre)
{
    test::TempDir dir;
    // ASSERT_EQ needs a function returning void, and a failure here leaves only the lambda, not
    // the test.
    const auto setTime = [](const fs::path &file, std::int64_t seconds) {
        const timespec times[2] = { { static_cast<time_t>(seconds), 0 }, { static_cast<time_t>(seconds), 0 } };
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0) << file;
    };
    ASSERT_TRUE(writeBackup(named("Stick"), at(dir, "20261214-090000")));
    const fs::path impossible = dir / "20261399-996199-Stick.XML";
    writeText(impossible, profileXml(named("Impossible")));
    setTime(impossible, 1767225600); // 2026-01-01 00:00:00 UTC
    const fs::path future = dir / "copied by hand.XML";
    writeText(future, profileXml(named("Future")));
    // Nanoseconds from 1970 in a signed 64-bit count end at 9223372036 seconds, in 2262, and this
    // value lies beyond. Noon keeps the year at 2300 in time zones down to twelve hours behind
    // UTC.
    setTime(future, 10413835200); // 2300-01-01 12:00:00 UTC
    // The target is relative to the link's own folder, so the link points to itself.
    fs::create_symlink("loop.XML", dir / "loop.XML");
    const fs::path twoLines = dir / "20261214-080000-Two\nLines.XML";
    writeText(twoLines, profileXml(named("Two\nLines")));

    const auto list = listBackups(dir.path());
    ASSERT_TRUE(list) << list.error();
    ASSERT_EQ(list->size(), 5u);
    // Entries are looked up by file name, as their order is not the point here. The pointers lead
    // into the list, which must stay unchanged while they are used.
    std::map<std::string, const BackupEntry *> byFile;
    for (const BackupEntry &e : *list)
        byFile[e.file.filename().string()] = &e;
    ASSERT_EQ(byFile.size(), 5u);
    EXPECT_EQ(list->front().file, future) << "2300 is the newest";
    EXPECT_EQ(byFile["copied by hand.XML"]->when.substr(0, 5), "2300-");
    // the impossible stamp gives way to the file's time, some hour of the first of January
    EXPECT_NE(byFile[impossible.filename().string()]->when, "2026-13-99 99:61:99");
    // Midnight UTC is still 31 December in zones west of Greenwich, so either date passes.
    EXPECT_TRUE(byFile[impossible.filename().string()]->when.starts_with("2026-01-01 ")
        || byFile[impossible.filename().string()]->when.starts_with("2025-12-31 "))
        << byFile[impossible.filename().string()]->when;
    const BackupEntry &loop = *byFile["loop.XML"];
    EXPECT_TRUE(loop.damaged);
    EXPECT_NE(loop.problem.find("Too many levels of symbolic links"), std::string::npos) << loop.problem;
    const BackupEntry &two = *byFile[twoLines.filename().string()];
    EXPECT_FALSE(two.damaged) << two.problem;
    EXPECT_EQ(printable(two.file.filename().string()), "20261214-080000-Two\\nLines.XML");
    EXPECT_EQ(printable(two.name), "Two\\nLines");

    // pruning leaves what is not a regular file, stamped or not
    fs::create_symlink("20261214-070000-Loop.save.XML", dir / "20261214-070000-Loop.save.XML");
    ASSERT_TRUE(writeBackup(named("Newest"), at(dir, "20261215-090000", BackupOrigin::Save, 1)));
    // is_symlink looks at the link itself; a check that followed it would run into the loop.
    EXPECT_TRUE(fs::is_symlink(dir / "20261214-070000-Loop.save.XML"));
    EXPECT_TRUE(fs::is_symlink(dir / "loop.XML"));
}

TEST(BackupHistory, PrintableNamesAreOneLine)
{
    EXPECT_EQ(printable("plain name.XML"), "plain name.XML");
    EXPECT_EQ(printable("a\nb\rc\td"), "a\\nb\\rc\\td");
    // Control characters without a short form become \x and two upper-case hex digits, DEL (7F)
    // included.
    EXPECT_EQ(printable(std::string("\x01\x1f\x7f", 3)), "\\x01\\x1F\\x7F");
    EXPECT_EQ(printable("C:\\new"), "C:\\\\new") << "a backslash is doubled, so \\n stays told apart";
    // Both bytes are above 7F, which a signed char holds as negative numbers; they must not be
    // taken for control characters below 20.
    EXPECT_EQ(printable("\xD0\x96"), "\xD0\x96") << "other characters stay";
}

TEST(BackupHistory, IdenticalSavesLeaveOneFile)
{
    test::TempDir dir;
    const ProfileDocument doc = named("Stick");
    const auto first = writeBackup(doc, at(dir, "20261214-090000"));
    ASSERT_TRUE(first && first->file);
    const auto again = writeBackup(doc, at(dir, "20261214-090500", BackupOrigin::Restore));
    ASSERT_TRUE(again);
    // A repeat is a success with no file. The later stamp and other origin do not make it a new
    // backup, since the content decides.
    EXPECT_FALSE(again->file);
    EXPECT_EQ(fileNames(dir.path()).size(), 1u);

    // a change and back is two changes, not a repeat
    ASSERT_TRUE(writeBackup(named("Other"), at(dir, "20261214-091000")));
    // This equals the oldest backup but not the newest, and only the newest counts, so a third
    // file is written.
    ASSERT_TRUE(writeBackup(doc, at(dir, "20261214-091500")));
    EXPECT_EQ(fileNames(dir.path()).size(), 3u);
}

TEST(BackupHistory, SavesWithinOneSecondKeepBoth)
{
    test::TempDir dir;
    ASSERT_TRUE(writeBackup(named("A"), at(dir, "20261214-090000")));
    ASSERT_TRUE(writeBackup(named("B"), at(dir, "20261214-090000")));
    ASSERT_TRUE(writeBackup(named("C"), at(dir, "20261214-090000")));
    const auto list = listBackups(dir.path());
    ASSERT_EQ(list->size(), 3u);
    // All three share one stamp, yet none replaces another and the last written still comes first.
    EXPECT_EQ((*list)[0].name, "C");
    EXPECT_EQ((*list)[2].name, "A");
}

TEST(BackupHistory, PruningKeepsTheNewestSavedOnes)
{
    test::TempDir dir;
    // Without a stamp this file is neither counted nor pruned.
    writeText(dir / "kept by hand.XML", profileXml(named("Hand")));
    const char *stamps[] = { "20261214-090000", "20261214-090100", "20261214-090200", "20261214-090300" };
    for (std::size_t i = 0; i < 4; ++i)
        ASSERT_TRUE(writeBackup(named(("S" + std::to_string(i)).c_str()), at(dir, stamps[i])));
    // The new backup counts towards the two kept: five stamped files less two leaves three to
    // prune, S0 to S2.
    const auto pruned = writeBackup(named("S4"), at(dir, "20261214-090400", BackupOrigin::Save, 2));
    ASSERT_TRUE(pruned);
    EXPECT_EQ(pruned->pruned.size(), 3u);
    EXPECT_EQ(fileNames(dir.path()),
        (std::vector<std::string> {
            "20261214-090300-S3.save.XML", "20261214-090400-S4.save.XML", "kept by hand.XML" }));
}

} // namespace
