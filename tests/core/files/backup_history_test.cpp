#include "core/files/backup_history.h"

#include "core/files/profile_xml.h"

#include "tests/fixtures/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace kxr;
namespace fs = std::filesystem;

namespace {

void writeText(const fs::path &file, const std::string &text)
{
    std::ofstream(file, std::ios::binary) << text;
}

std::vector<std::string> fileNames(const fs::path &folder)
{
    std::vector<std::string> out;
    for (const auto &e : fs::directory_iterator(folder))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

BackupRequest at(
    const test::TempDir &dir, const char *stamp, BackupOrigin origin = BackupOrigin::Save, std::size_t keep = 0)
{
    return { dir.path(), stamp, origin, keep };
}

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
    EXPECT_EQ(backupFileName("20261214-091500", "../Stick", BackupOrigin::FirmwareUpdate),
        "20261214-091500-.._Stick.firmware-update.XML");
    EXPECT_EQ(backupFileName("20261214-091500", "", BackupOrigin::Unknown), "20261214-091500-_.XML");
}

TEST(BackupHistory, ListsNewestFirstWithWhatChangedSinceTheOlderOne)
{
    test::TempDir dir;
    ProfileDocument doc = named("Stick");
    ASSERT_TRUE(writeBackup(doc, at(dir, "20261214-090000")));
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
    EXPECT_EQ(backupSummary(newest), "1 change: Profile dev_split");
    EXPECT_EQ((*list)[1].origin, BackupOrigin::FirmwareUpdate);
    EXPECT_EQ(backupSummary((*list)[1]), "2 changes: Profile dev_vid, Profile sleep_time");
    EXPECT_EQ(backupSummary((*list)[1], 1), "2 changes: Profile dev_vid, \u2026");
    EXPECT_EQ(backupSummary((*list)[1], 2), "2 changes: Profile dev_vid, Profile sleep_time") << "as many as it shows";
    EXPECT_TRUE((*list)[2].first);
    EXPECT_EQ(backupSummary((*list)[2]), "first backup");
}

TEST(BackupHistory, DamagedFilesAreListedAndSkippedInTheComparison)
{
    test::TempDir dir;
    ASSERT_TRUE(writeBackup(named("Old"), at(dir, "20261214-090000")));
    const std::string good = profileXml(named("Old"));
    writeText(dir / "20261214-093000-Cut.save.XML", good.substr(0, good.size() / 2));
    writeText(dir / "20261214-094000-Other.XML", "<NOTES><LINE/></NOTES>");
    fs::create_directory(dir / "20261214-095000-folder.XML");
    writeText(dir / "notes.txt", "not a backup");
    ASSERT_TRUE(writeBackup(named("New"), at(dir, "20261214-100000")));

    const auto list = listBackups(dir.path());
    ASSERT_TRUE(list) << list.error();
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

    EXPECT_TRUE(listBackups(dir / "none")->empty());
}

TEST(BackupHistory, IdenticalSavesLeaveOneFile)
{
    test::TempDir dir;
    const ProfileDocument doc = named("Stick");
    const auto first = writeBackup(doc, at(dir, "20261214-090000"));
    ASSERT_TRUE(first && first->file);
    const auto again = writeBackup(doc, at(dir, "20261214-090500", BackupOrigin::Restore));
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->file);
    EXPECT_EQ(fileNames(dir.path()).size(), 1u);

    // a change and back is two changes, not a repeat
    ASSERT_TRUE(writeBackup(named("Other"), at(dir, "20261214-091000")));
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
    EXPECT_EQ((*list)[0].name, "C");
    EXPECT_EQ((*list)[2].name, "A");
}

TEST(BackupHistory, PruningKeepsTheNewestSavedOnes)
{
    test::TempDir dir;
    writeText(dir / "kept by hand.XML", profileXml(named("Hand")));
    const char *stamps[] = { "20261214-090000", "20261214-090100", "20261214-090200", "20261214-090300" };
    for (std::size_t i = 0; i < 4; ++i)
        ASSERT_TRUE(writeBackup(named(("S" + std::to_string(i)).c_str()), at(dir, stamps[i])));
    const auto pruned = writeBackup(named("S4"), at(dir, "20261214-090400", BackupOrigin::Save, 2));
    ASSERT_TRUE(pruned);
    EXPECT_EQ(pruned->pruned.size(), 3u);
    EXPECT_EQ(fileNames(dir.path()),
        (std::vector<std::string> {
            "20261214-090300-S3.save.XML", "20261214-090400-S4.save.XML", "kept by hand.XML" }));
}

} // namespace
