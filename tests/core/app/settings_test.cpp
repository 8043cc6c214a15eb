/*
 * Checks how settings travel between the ini file and the Settings structure: parsing with
 * defaults and ranges, choosing between the local and the user file, and saving without disturbing
 * what the user wrote. The fixture gives each test a temporary program folder and a path for a
 * user folder, and the tests write ini text there, load it, change fields and save. Parsing rules
 * are tested on plain text through fromText, the rest through load and save on real files. Refused
 * numbers show up as trace lines, so a TraceCapture has to exist before the text is parsed.
 */
#include "core/app/settings.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/ini_file.h"
#include "platform/trace.h"
#include "tests/fixtures/temp_dir.h"

using kxr::Settings;
using kxr::SettingsLocation;

namespace {

// Copies the file character by character through stream buffer iterators, so spaces and line ends
// arrive as stored and texts can be compared whole. A file that cannot be opened gives an empty
// string.
std::string readFile(const std::filesystem::path &p)
{
    std::ifstream in(p);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

class SettingsTest : public testing::Test {
protected:
    // Makes the program folder but not the user folder: one test checks that load creates the
    // latter.
    SettingsTest() { std::filesystem::create_directories(m_where.programFolder); }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the next call reads it. Opening it truncates, so a second write replaces the first.
    void writeLocal(const std::string &text) { std::ofstream(m_where.programFolder / Settings::kFileName) << text; }
    // Creates the folder first, because an ofstream does not make missing directories and the
    // write would be lost without a word.
    void writeUser(const std::string &text)
    {
        std::filesystem::create_directories(m_where.userFolder);
        std::ofstream(m_where.userFolder / Settings::kFileName) << text;
    }

    // Must stay above m_where: members are initialised in the order they are declared, and both
    // paths of m_where are built from this folder.
    kxr::test::TempDir m_dir;
    SettingsLocation m_where { m_dir / "program", m_dir / "appdata/KELDAR" };
};

} // namespace

// Neither folder holds an ini file here, so each value checked is a built-in default, and the
// reported path is the one in the user folder.
TEST_F(SettingsTest, MissingFileGivesDefaultsAndCreatesUserFolder)
{
    kxr::SettingsFileInfo info;
    Settings s = Settings::load(m_where, {}, &info);
    EXPECT_TRUE(std::filesystem::is_directory(m_where.userFolder));
    // The name is spelled out instead of taken from kFileName, so renaming the constant fails
    // here; users' existing files depend on the name.
    EXPECT_EQ(info.path, m_where.userFolder / "KXR_JOY_SETUP.ini");
    EXPECT_EQ(info.captionSuffix(), "");
    EXPECT_EQ(s.timerInterval, 100);
    EXPECT_EQ(s.vid, "8888");
    EXPECT_TRUE(s.autoReadConfig);
    EXPECT_TRUE(s.backupConfigChanges);
    EXPECT_TRUE(s.autoSaveCalibration);
    EXPECT_EQ(s.gripFirmwarePort, 5);
}

// Each row holds a text, the field it should reach and the value expected there. The pointer to
// member lets one loop check different fields.
TEST_F(SettingsTest, ValuesAsStored)
{
    struct Case {
        const char *ini;
        int Settings::*field;
        int expected;
    };
    // The rule for 0 differs by key: a timer or report delay of 0 means the default, while 0 is
    // kept as a window position. Text that is not wholly a number, such as "12x", gives the
    // default too, and a leading $ is accepted, so "$8" reads as 8.
    const Case cases[] = {
        { "[MAIN]\nTimerInterval=0\n", &Settings::timerInterval, 100 }, // 0 means default
        { "[MAIN]\nTimerInterval=250\n", &Settings::timerInterval, 250 },
        { "[MAIN]\nTimerInterval=fast\n", &Settings::timerInterval, 100 }, // unparsable
        { "[MAIN]\nTimerIntervalClbr=0\n", &Settings::timerIntervalClbr, 50 },
        { "[MAIN]\nTimerIntervalFirm=0\n", &Settings::timerIntervalFirm, 1000 },
        { "[USB]\nFeatureReportDelay=0\n", &Settings::featureReportDelay, 20 },
        { "[USB]\nFlashFeatureReportDelay=0\n", &Settings::flashFeatureReportDelay, 20 },
        { "[USB]\nFeatureReportDelay=5\n", &Settings::featureReportDelay, 5 },
        { "[MAIN]\nPoxLeft=0\n", &Settings::posLeft, 0 }, // 0 is a real position
        { "[MAIN]\nPoxLeft=12x\n", &Settings::posLeft, 10 },
        { "[MAIN]\nGripFirmwarePort=$8\n", &Settings::gripFirmwarePort, 8 },
        { "[MAIN]\nFactory=2\n", &Settings::factory, 2 },
        // out of range: the default, with a trace line
        { "[USB]\nFeatureReportDelay=2147483647\n", &Settings::featureReportDelay, 20 },
        { "[USB]\nFlashFeatureReportDelay=-5\n", &Settings::flashFeatureReportDelay, 20 },
        { "[USB]\nFeatureReportDelay=1000\n", &Settings::featureReportDelay, 1000 },
        { "[MAIN]\nTimerInterval=2147483647\n", &Settings::timerInterval, 100 },
        { "[MAIN]\nTimerIntervalClbr=3\n", &Settings::timerIntervalClbr, 50 },
        { "[MAIN]\nTimerIntervalFirm=-1000\n", &Settings::timerIntervalFirm, 1000 },
        { "[MAIN]\nGripFirmwarePort=9\n", &Settings::gripFirmwarePort, 5 },
        { "[MAIN]\nUserLocale=7\n", &Settings::userLocale, -1 },
        { "[MAIN]\nPosTop=99999999\n", &Settings::posTop, 10 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(Settings::fromText(c.ini).*c.field, c.expected) << c.ini;

    // Debug exists in both sections and fills two separate fields. A non-zero number such as 7
    // counts as true, while the word "yes" is not understood.
    Settings b = Settings::fromText("[MAIN]\nDebug=1\nLiteGUI=yes\nAutoSaveCalibration=0\n[USB]\nDebug=7\nVID=ANY\n");
    EXPECT_TRUE(b.debug);
    EXPECT_FALSE(b.liteGui); // unparsable Boolean keeps its default
    EXPECT_FALSE(b.autoSaveCalibration);
    EXPECT_TRUE(b.usbDebug);
    EXPECT_EQ(b.vid, "ANY");
}

// Every number key at each end of its range and one past it: the end is kept, one past gives
// the default and a trace line that names the key and the range. (Where one below the range is
// 0, 0 means the default without a word.)
TEST_F(SettingsTest, EveryRangeHoldsAtItsEndsAndRefusesOnePast)
{
    struct Key {
        const char *section;
        const char *key;
        int Settings::*field;
        int min;
        int max;
        int defaultValue;
    };
    // Ranges and defaults are repeated here as literals, so a changed range has to be changed in
    // this table as well.
    const Key keys[] = {
        { "MAIN", "PoxLeft", &Settings::posLeft, -32768, 32767, 10 },
        { "MAIN", "PosTop", &Settings::posTop, -32768, 32767, 10 },
        { "MAIN", "TimerInterval", &Settings::timerInterval, 10, 10000, 100 },
        { "MAIN", "TimerIntervalClbr", &Settings::timerIntervalClbr, 10, 10000, 50 },
        { "MAIN", "TimerIntervalFirm", &Settings::timerIntervalFirm, 10, 60000, 1000 },
        { "MAIN", "UserLocale", &Settings::userLocale, -1, 2, -1 }, // -1: no choice stored yet
        { "MAIN", "GripFirmwarePort", &Settings::gripFirmwarePort, 0, 8, 5 },
        { "MAIN", "KeepBackups", &Settings::keepBackups, 0, 100000, 0 },
        { "USB", "FeatureReportDelay", &Settings::featureReportDelay, 1, 1000, 20 },
        { "USB", "FlashFeatureReportDelay", &Settings::flashFeatureReportDelay, 1, 1000, 20 },
        { "MAIN", "Factory", &Settings::factory, 0, 255, 0 },
        { "MAIN", "Workstation", &Settings::workstation, 0, 255, 0 },
    };
    for (const Key &k : keys) {
        // Builds a file with one key, for example "[USB]\nFeatureReportDelay=1001\n", so that a
        // trace line can come from no other key.
        const auto ini = [&](int value) {
            return "[" + std::string(k.section) + "]\n" + k.key + "=" + std::to_string(value) + "\n";
        };
        // The full trace line, compared word for word. For 1001 it ends in
        // "USB.FeatureReportDelay[1001] out of range 1..1000, default used."
        const auto refusal = [&](int value) {
            return "KXR_JOY_SETUP : INI : " + std::string(k.section) + "." + k.key + "[" + std::to_string(value)
                + "] out of range " + std::to_string(k.min) + ".." + std::to_string(k.max) + ", default used.";
        };
        for (const int value : { k.min, k.max }) {
            SCOPED_TRACE(ini(value));
            // A new capture for each value, so that lines left by an earlier value are not
            // counted.
            kxr::TraceCapture trace;
            EXPECT_EQ(Settings::fromText(ini(value)).*k.field, value);
            // The message after << is evaluated on failure alone, so front() is not called on an
            // empty list.
            EXPECT_TRUE(trace.lines().empty()) << trace.lines().front();
        }
        // One step outside cannot overflow, since the ranges in the table lie far inside int.
        for (const int value : { k.min - 1, k.max + 1 }) {
            SCOPED_TRACE(ini(value));
            kxr::TraceCapture trace;
            EXPECT_EQ(Settings::fromText(ini(value)).*k.field, k.defaultValue);
            // Of the values tried here, 0 comes up where the minimum is 1, that is for the two
            // report delays. It asks for the default and leaves no trace line; -1 for KeepBackups,
            // in contrast, is a refusal and does.
            const std::vector<std::string> told
                = value == 0 ? std::vector<std::string> {} : std::vector<std::string> { refusal(value) };
            EXPECT_EQ(trace.lines(), told);
        }
    }
}

// Only a position beyond a known screen comes back; one on its edge stays.
TEST_F(SettingsTest, PositionOnTheScreenEdgeStaysOnePastComesBackAt10)
{
    struct Case {
        int left, top;
        kxr::ScreenSize screen;
        int expectedLeft, expectedTop;
    };
    // The comparison is strict: 1920 on a screen 1920 wide stays, 1921 goes back to 10. A screen
    // of 0 x 0 stands for an unknown size and switches the check off, so 3000 stays.
    const Case cases[] = {
        { 1920, 1080, { 1920, 1080 }, 1920, 1080 }, { 1921, 1081, { 1920, 1080 }, 10, 10 },
        { 3000, 3000, { 0, 0 }, 3000, 3000 }, // no screen known: nothing to compare with
    };
    for (const Case &c : cases) {
        writeUser("[MAIN]\nPoxLeft=" + std::to_string(c.left) + "\nPosTop=" + std::to_string(c.top) + "\n");
        Settings s = Settings::load(m_where, c.screen);
        EXPECT_EQ(s.posLeft, c.expectedLeft) << c.left;
        EXPECT_EQ(s.posTop, c.expectedTop) << c.top;
    }
}

// The two coordinates are judged separately: 3000 is past 1920 and becomes 10, while 700 is within
// 1080 and is kept.
TEST_F(SettingsTest, OffScreenPositionComesBackAt10)
{
    writeUser("[MAIN]\nPoxLeft=3000\nPosTop=700\n");
    Settings s = Settings::load(m_where, { 1920, 1080 });
    EXPECT_EQ(s.posLeft, 10);
    EXPECT_EQ(s.posTop, 700);
}

// Both folders hold a file with a different page, so the value loaded tells which one was read.
TEST_F(SettingsTest, LocalFileWinsAtLoadAndSave)
{
    writeUser("[MAIN]\nPageGUI=FormBTN\n");
    writeLocal("[MAIN]\nPageGUI=FormOUT\n");
    kxr::SettingsFileInfo info;
    Settings s = Settings::load(m_where, {}, &info);
    EXPECT_EQ(s.pageGui, "FormOUT");
    EXPECT_TRUE(info.local);
    EXPECT_EQ(info.captionSuffix(), " (local ini file)");

    s.pageGui = "FormHELP";
    ASSERT_TRUE(s.save(m_where).ok());
    EXPECT_EQ(Settings::load(m_where).pageGui, "FormHELP");
    // The user's file must be untouched after the save; writing to both would overwrite settings
    // that apply again once the local file is removed.
    EXPECT_EQ(readFile(m_where.userFolder / Settings::kFileName), "[MAIN]\nPageGUI=FormBTN\n");
}

TEST_F(SettingsTest, ReadOnlyLocalFileIsReadButNeverWritten)
{
    writeLocal("[MAIN]\nLiteGUI=1\n");
    auto local = m_where.programFolder / Settings::kFileName;
    // Replaces the permissions with read bits alone, so no write bit is left for anyone.
    std::filesystem::permissions(local, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    kxr::SettingsFileInfo info;
    Settings s = Settings::load(m_where, {}, &info);
    EXPECT_TRUE(s.liteGui);
    EXPECT_EQ(info.captionSuffix(), " (read-only local ini file)");
    // A real change, so that save has something it would otherwise write. It still returns ok, and
    // the file text shows that nothing was stored.
    s.liteGui = false;
    EXPECT_TRUE(s.save(m_where).ok());
    EXPECT_EQ(readFile(local), "[MAIN]\nLiteGUI=1\n");
}

// Factory and Custom start out in the file and must survive the save, the first because it is a
// read-only key, the second because the program does not know it. Workstation was not there and
// must not be added.
TEST_F(SettingsTest, SaveWritesOneZeroAndNeverTheReadOnlyKeys)
{
    writeUser("[MAIN]\nFactory=1\nCustom=keep\n");
    Settings s = Settings::load(m_where);
    s.backupConfigChanges = false; // lasts only until the program closes
    s.debug = true;
    ASSERT_TRUE(s.save(m_where).ok());
    // Reads the file back through IniFile and not through Settings, so that the stored text itself
    // is seen: a Boolean is "1" or "0", and a key that is absent can be told from one holding its
    // default.
    auto ini = kxr::IniFile::load(m_where.userFolder / Settings::kFileName);
    ASSERT_TRUE(ini.ok());
    EXPECT_EQ(ini->value("MAIN", "Debug"), "1");
    EXPECT_EQ(ini->value("USB", "DetectDBT"), "1");
    EXPECT_EQ(ini->value("USB", "Debug"), "0");
    EXPECT_EQ(ini->value("MAIN", "Factory"), "1");
    EXPECT_EQ(ini->value("MAIN", "Custom"), "keep");
    EXPECT_FALSE(ini->contains("MAIN", "BackupConfigChanges"));
    EXPECT_FALSE(ini->contains("MAIN", "Workstation"));
    // The false set above was not stored, so the next load gives the default, true.
    EXPECT_TRUE(Settings::load(m_where).backupConfigChanges);
}

TEST_F(SettingsTest, OutOfRangeIsTraced)
{
    kxr::TraceCapture trace;
    (void)Settings::fromText("[USB]\nFeatureReportDelay=2147483647\n");
    ASSERT_EQ(trace.lines().size(), 1u);
    // Searches for the part with key, value and range, so this test does not depend on the prefix
    // of the trace line.
    EXPECT_NE(trace.lines()[0].find("USB.FeatureReportDelay[2147483647] out of range 1..1000"), std::string::npos)
        << trace.lines()[0];
}

// A run that changed nothing leaves the file alone: its comments, unknown lines, repeated keys,
// quotes and even its inode stay. A change rewrites only the changed line.
TEST_F(SettingsTest, SaveRewritesOnlyOnChange)
{
    // There is no file yet: this load gives the defaults, and the save below creates the file that
    // is then edited by hand.
    Settings s = Settings::load(m_where);
    // The spaces at both ends belong to the value and have to come back from the file unchanged.
    s.configFile = "  /home/pilot/p.xml  ";
    ASSERT_TRUE(s.save(m_where).ok());
    const auto file = m_where.userFolder / Settings::kFileName;
    std::string text = readFile(file);
    // Adds what a plain rewrite from the fields would drop: a comment, a line that is no key, and
    // a second [MAIN] section that repeats Debug.
    text = "; my notes\n" + text + "Unknown line\n[MAIN]\nDebug=1\n";
    writeUser(text);
    struct stat before { };
    ASSERT_EQ(::stat(file.c_str(), &before), 0);

    Settings loaded = Settings::load(m_where);
    EXPECT_EQ(loaded.configFile, "  /home/pilot/p.xml  ");
    ASSERT_TRUE(loaded.save(m_where).ok());
    struct stat after { };
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    // Writing a new file and renaming it over the old one would give another inode, so an equal
    // number shows that save did not replace the file even with the same text.
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(readFile(file), text);

    loaded.pageGui = "FormBTN";
    ASSERT_TRUE(loaded.save(m_where).ok());
    std::string changed = text;
    // "PageGUI=" is 8 characters long and has no value after it in a file of defaults, so
    // replacing those 8 gives the whole new line. Everything else must match byte for byte.
    changed.replace(changed.find("PageGUI="), 8, "PageGUI=FormBTN");
    EXPECT_EQ(readFile(file), changed);
}

// A profile name that tries to start a section of its own: the file keeps the earlier name,
// every other key is saved, the next start reads the USB ids as they were, and the failure
// names the key and the settings file, not a temporary one.
TEST_F(SettingsTest, AValueWithALineBreakCannotInjectASection)
{
    // Puts known good values in the file first, so that each case below can show that they are
    // still there after the refused save.
    Settings s = Settings::load(m_where);
    s.configFile = "/home/pilot/old.xml";
    s.vid = "3344";
    ASSERT_TRUE(s.save(m_where).ok());

    struct Case {
        std::string Settings::*field;
        const char *key;
        std::string value;
    };
    // Covers a line feed, a carriage return and a null character. The last needs an explicit
    // length, because a string built from a bare literal would end at the null; 14 counts the
    // literal's closing null as well.
    const Case cases[] = {
        { &Settings::configFile, "MAIN.ConfigFile", "/home/pilot/a.xml\n[USB]\nVID=DEAD\nPID=BEEF" },
        { &Settings::configFile, "MAIN.ConfigFile", "/home/pilot/a.xml\r[USB]\rVID=DEAD" },
        { &Settings::pageGui, "MAIN.PageGUI", "FormBTN\n[USB]\nVID=DEAD" },
        { &Settings::firmwareFile, "MAIN.FirmwareFile", std::string("fw.hexc\0[USB]", 14) },
    };
    for (const Case &c : cases) {
        // Loads again for each case, so the value refused in the previous one is not carried over.
        Settings changed = Settings::load(m_where);
        changed.*c.field = c.value;
        changed.timerInterval = 250;
        const kxr::Status saved = changed.save(m_where);
        // The status is a failure although the other keys were written; a caller must not take it
        // to mean that nothing was saved.
        ASSERT_FALSE(saved.ok()) << c.key;
        EXPECT_NE(saved.error().find(c.key), std::string::npos) << saved.error();
        EXPECT_NE(saved.error().find((m_where.userFolder / Settings::kFileName).string()), std::string::npos)
            << saved.error();
        EXPECT_EQ(saved.error().find(".tmp"), std::string::npos) << saved.error();
        EXPECT_NE(saved.error().find(": saved, but "), std::string::npos) << "the rest was saved: " << saved.error();

        // A fresh load plays the next start of the program. The pid of 8888 is the default, so
        // neither it nor the vid was taken from the injected lines.
        const Settings next = Settings::load(m_where);
        EXPECT_EQ(next.vid, "3344") << c.key;
        EXPECT_EQ(next.pid, "8888") << c.key;
        EXPECT_EQ(next.configFile, "/home/pilot/old.xml") << c.key;
        EXPECT_EQ(next.timerInterval, 250) << "the other keys are saved";
        EXPECT_EQ(readFile(m_where.userFolder / Settings::kFileName).find("DEAD"), std::string::npos);
        // What was read back contains no refused value, so saving it succeeds.
        ASSERT_TRUE(Settings(next).save(m_where).ok());
    }
}

TEST_F(SettingsTest, SaveOrderOfAFreshFile)
{
    Settings s;
    // UserLocale is left out while no language is chosen; choosing item 0 makes it appear so that
    // its place can be checked.
    s.set(kxr::setting::UserLocale, 0);
    std::string text = s.toText();
    // "TimerInterval=" carries its equals sign because the bare name also begins the two names
    // after it. Debug is listed twice, once for each section, and two entries fix their default
    // value too.
    const char *order[] = { "PoxLeft", "PosTop", "TimerInterval=", "TimerIntervalClbr", "TimerIntervalFirm",
        "UserLocale", "Debug", "LiteGUI", "DecodeALPS", "FirmwareFile", "GripFirmwareFile", "GripFirmwarePort",
        "ConfigFile", "AutoBindButtons", "AutoSaveCalibration", "ShowPCB", "PageGUI", "ResetWindowsCalibration",
        "ResetConfigOnFirmwareUpdate", "ConfirmDeviceWrites=0", "KeepBackups=0", "[USB]", "VID", "PID",
        "AutoReadConfig", "FeatureReportDelay", "FlashFeatureReportDelay", "Debug", "DevListFilter", "DetectHID",
        "DetectDBT" };
    // Each search starts one character after the previous match, so a key that moved ahead of its
    // neighbour is not found. This is also how the second Debug is matched behind [USB].
    size_t pos = 0;
    for (const char *key : order) {
        size_t found = text.find(key, pos);
        ASSERT_NE(found, std::string::npos) << key;
        pos = found + 1;
    }
}

// Follows the choice of firmware file step by step: a stored path counts only with Debug on and
// only if the file exists, otherwise a name in the program folder is used.
TEST_F(SettingsTest, FirmwareFileIsBuiltInUnlessDebugKeepsAnExistingOne)
{
    auto custom = m_dir / "custom.hexc";
    // The content does not matter to load here, only that the file exists.
    std::ofstream(custom) << ":";
    const auto dated = (m_where.programFolder / "Firmware_kxr_20240124_[CNT-ATMEGA32U4].hexc").string();
    const auto undated = (m_where.programFolder / "Firmware_kxr_[CNT-ATMEGA32U4].hexc").string();

    writeUser("[MAIN]\nFirmwareFile=" + custom.string() + "\n");
    // The dated name is given even though no such file has been made; it is the answer when
    // neither name exists.
    EXPECT_EQ(Settings::load(m_where).firmwareFile, dated);

    writeUser("[MAIN]\nDebug=1\nFirmwareFile=" + custom.string() + "\n");
    EXPECT_EQ(Settings::load(m_where).firmwareFile, custom.string());

    writeUser("[MAIN]\nDebug=1\nFirmwareFile=/nowhere.hexc\n");
    EXPECT_EQ(Settings::load(m_where).firmwareFile, dated);
    std::ofstream(undated) << ":";
    // Now the undated file exists and the dated one does not, so the undated one is taken.
    EXPECT_EQ(Settings::load(m_where).firmwareFile, undated);
}

TEST_F(SettingsTest, AnInstalledProgramFindsItsFirmwareInItsDataFolder)
{
    // bin/ beside share/kxr/, as the package lays it out
    SettingsLocation where = m_where;
    where.programFolder = m_dir / "usr" / "bin";
    // This folder is reached from the program folder by going up from bin and down into share/kxr.
    const auto data = m_dir / "usr" / "share" / "kxr";
    std::filesystem::create_directories(where.programFolder);
    std::filesystem::create_directories(data);
    const auto dated = data / "Firmware_kxr_20240124_[CNT-ATMEGA32U4].hexc";
    std::ofstream(dated) << ":";
    EXPECT_EQ(Settings::load(where).firmwareFile, dated.string());

    // one beside the program wins
    const auto beside = where.programFolder / "Firmware_kxr_20240124_[CNT-ATMEGA32U4].hexc";
    std::ofstream(beside) << ":";
    // Both files exist now, and the packaged one stays in place, so this shows the order of the
    // search and not a missing file.
    EXPECT_EQ(Settings::load(where).firmwareFile, beside.string());
}
