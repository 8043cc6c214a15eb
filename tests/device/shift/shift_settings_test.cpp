/*
 * Checks how the shift tool's settings are found, read, defaulted and written back, using real
 * files in a temporary folder. Loading prefers an ini file beside the program and otherwise uses
 * the one in the user folder; fromText applies the value rules without touching the disk. Saving
 * merges into what the file holds at that moment, so unknown keys, the auto flags and a language
 * chosen meanwhile survive. Values that would break the file's line structure are refused by name
 * while the other keys are still stored.
 */
#include "device/shift/shift_settings.h"

#include <fstream>
#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "platform/trace.h"
#include "tests/fixtures/temp_dir.h"

namespace kxr {
namespace {

// Returns the whole file as one string; a file that cannot be opened gives an empty string.
std::string readFile(const std::filesystem::path &p)
{
    std::ifstream in(p);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Gives a test its own program and user folders, so a local and a user ini file can exist side by
// side.
class ShiftSettingsTest : public testing::Test {
protected:
    // The user folder is deliberately not created here, because the first test checks that load
    // creates it.
    ShiftSettingsTest() { std::filesystem::create_directories(m_where.programFolder); }
    void write(const std::filesystem::path &p, const std::string &text)
    {
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the test goes on. Existing content is replaced.
        std::ofstream(p) << text;
    }
    std::filesystem::path userFile() const { return m_where.userFolder / "KXR_SHIFT.INI"; }
    // The extension is lower case here and upper case in the user folder; on a case-sensitive file
    // system these spellings matter.
    std::filesystem::path localFile() const { return m_where.programFolder / "KXR_SHIFT.ini"; }

    // Must stay declared before m_where, whose initializer builds its paths from this folder;
    // members are initialized in declaration order.
    test::TempDir m_dir;
    SettingsLocation m_where { m_dir / "program", m_dir / "appdata/KELDAR" };
};

TEST_F(ShiftSettingsTest, MissingFileGivesDefaultsInTheUserFolder)
{
    ShiftSettingsFile file;
    const ShiftSettings s = ShiftSettings::load(m_where, &file);
    EXPECT_TRUE(std::filesystem::is_directory(m_where.userFolder));
    EXPECT_EQ(file.path, userFile());
    EXPECT_EQ(file.captionSuffix(), "");
    EXPECT_EQ(s, ShiftSettings {});
    EXPECT_EQ(s.pollInterval, 200);
    // Slot 4 is the last one, stored as DST_VID_D and DST_PID_D. An unset slot holds 8888 in both
    // texts.
    EXPECT_EQ(s.deviceIds[4], (ShiftSlotTexts { "8888", "8888" }));
}

TEST_F(ShiftSettingsTest, ALocalFileWinsAndIsWhereTheSettingsGo)
{
    // Different positions in the two files show which one was read: 77 means the local file, 500
    // the user's.
    write(userFile(), "[Main]\nPositionX=500\n");
    write(localFile(), "[Main]\nPositionX=77\n");
    ShiftSettingsFile file;
    ShiftSettings s = ShiftSettings::load(m_where, &file);
    EXPECT_EQ(file.path, localFile());
    EXPECT_EQ(file.captionSuffix(), " (local ini file)");
    EXPECT_EQ(s.positionX, 77);

    s.positionX = 78;
    ASSERT_TRUE(s.save(file.path));
    EXPECT_EQ(ShiftSettings::load(m_where).positionX, 78);
    EXPECT_EQ(IniFile::load(userFile())->value("Main", "PositionX"), "500") << "the user's copy is left alone";
}

// One text mixes good, unreadable and missing values, to show that a bad key falls back alone and
// does not spoil its neighbours. Section and key names match in any case.
TEST_F(ShiftSettingsTest, ValuesAndFallbacks)
{
    const ShiftSettings s = ShiftSettings::fromText("[main]\n"
                                                    "positionx=-20\nPositionY=abc\nPollInterval=0\n"
                                                    "Debug=1\nAutoStart=1\nAutoHide=yes\n"
                                                    "[usb]\nSRC_VID=3344\nSRC_PID=0102\nDST_PID_D=beef\n"
                                                    "DevListFilter=$1\n");
    EXPECT_EQ(s.positionX, -20);
    EXPECT_EQ(s.positionY, 10) << "unreadable: default";
    EXPECT_EQ(s.pollInterval, 200) << "a zero timer would spin";
    EXPECT_TRUE(s.debug);
    EXPECT_TRUE(s.autoStart);
    // The text yes is not a number, so the flag keeps its default of off.
    EXPECT_FALSE(s.autoHide);
    EXPECT_EQ(s.deviceIds[0], (ShiftSlotTexts { "3344", "0102" }));
    // The two halves of a slot fall back separately: DST_VID_D is missing and stays 8888, while
    // the product id is kept as typed, in lower case.
    EXPECT_EQ(s.deviceIds[4], (ShiftSlotTexts { "8888", "beef" }));
    // The $ prefix marks a hexadecimal number, so $1 reads as 1 and turns the filter on.
    EXPECT_TRUE(s.devListFilter);
    EXPECT_EQ(ShiftSettings::fromText("[Main]\nPollInterval=-5\n").pollInterval, 200);
    EXPECT_EQ(ShiftSettings::fromText("[Main]\nPollInterval=50\n").pollInterval, 50);
    // out of range: the default, not a frozen mirror or a window far off every screen
    EXPECT_EQ(ShiftSettings::fromText("[Main]\nPollInterval=2147483647\n").pollInterval, 200);
    EXPECT_EQ(ShiftSettings::fromText("[Main]\nPositionX=99999999\n").positionX, ShiftSettings {}.positionX);

    // each range at its ends, and one past them with the trace line that names the range
    struct Key {
        const char *key;
        // A pointer to member lets one loop check three different fields against their own limits.
        int ShiftSettings::*field;
        int min, max;
    };
    for (const Key &k : { Key { "PositionX", &ShiftSettings::positionX, -32768, 32767 },
             Key { "PositionY", &ShiftSettings::positionY, -32768, 32767 },
             Key { "PollInterval", &ShiftSettings::pollInterval, 1, 60000 } }) {
        const auto ini = [&](int v) { return "[Main]\n" + std::string(k.key) + "=" + std::to_string(v) + "\n"; };
        for (const int v : { k.min, k.max })
            EXPECT_EQ(ShiftSettings::fromText(ini(v)).*k.field, v) << k.key << "=" << v;
        for (const int v : { k.min - 1, k.max + 1 }) {
            // Created anew for the value under test, so a trace line left by an earlier value
            // cannot satisfy the check.
            kxr::TraceCapture trace;
            EXPECT_EQ(ShiftSettings::fromText(ini(v)).*k.field, ShiftSettings {}.*k.field) << k.key << "=" << v;
            // 0 ms is no range fault but a timer that would spin: it falls back quietly
            if (v != 0) {
                // For PollInterval the message gives 0 as the lower end although 1 is the smallest
                // value accepted: 60001 is reported as out of range 0..60000. The key is compared
                // as a std::string because comparing two char pointers would compare addresses.
                EXPECT_TRUE(trace.contains("KXR_Shift [INI Main." + std::string(k.key) + "[" + std::to_string(v)
                    + "] out of range " + std::to_string(k.key == std::string("PollInterval") ? 0 : k.min) + ".."
                    + std::to_string(k.max) + ", default used]"))
                    << k.key << "=" << v << ": " << (trace.lines().empty() ? "" : trace.lines().front());
            }
        }
    }
}

// A close that changed nothing leaves the file as the user keeps it.
TEST_F(ShiftSettingsTest, AnUnchangedFileIsNotRewritten)
{
    // This first save writes the full set of keys, so the later one has nothing left to add.
    ShiftSettings s = ShiftSettings::load(m_where);
    ASSERT_TRUE(s.save(userFile()));
    const std::string text = "; mine\n" + readFile(userFile()) + "Unknown=kept\n";
    write(userFile(), text);
    const auto before = std::filesystem::last_write_time(userFile());
    s = ShiftSettings::load(m_where);
    ASSERT_TRUE(s.save(userFile()));
    EXPECT_EQ(readFile(userFile()), text);
    // Equal text alone would also pass if the file were rewritten with the same content; the
    // unchanged time shows that it was not written.
    EXPECT_EQ(std::filesystem::last_write_time(userFile()), before);
}

TEST_F(ShiftSettingsTest, SaveWritesEveryKeyAndLeavesAutoStartAndAutoHideAsTheFileHasThem)
{
    // Future and the Other section mean nothing to the tool and must come through the save.
    write(userFile(), "; kept\n[Main]\nAutoStart=1\nFuture=yes\n[Other]\nx=1\n");
    ShiftSettings s = ShiftSettings::load(m_where);
    ASSERT_TRUE(s.autoStart);
    s.positionX = 300;
    s.pollInterval = 150;
    s.deviceIds[2] = { "3344", "0103" };
    s.devListFilter = true;
    // the window never changes them; whatever the file says at closing time stays
    s.autoStart = false;
    s.autoHide = true;
    write(userFile(), readFile(userFile()) + "AutoHide=0\n");
    ASSERT_TRUE(s.save(userFile()));

    const IniFile ini = *IniFile::load(userFile());
    struct Key {
        const char *section, *key, *value;
    };
    // Slot 0 is stored under the SRC keys, slot 1 under DST without a suffix, and slots 2 to 4
    // under _B, _C and _D. That is why the ids set in slot 2 appear as DST_VID_B and DST_PID_B.
    const Key expected[] = {
        { "Main", "PositionX", "300" },
        { "Main", "PositionY", "10" },
        { "Main", "PollInterval", "150" },
        { "Main", "Debug", "0" },
        { "Main", "AutoStart", "1" },
        { "Main", "AutoHide", "0" },
        { "Main", "Future", "yes" },
        { "Other", "x", "1" },
        { "USB", "SRC_VID", "8888" },
        { "USB", "SRC_PID", "8888" },
        { "USB", "DST_VID", "8888" },
        { "USB", "DST_PID", "8888" },
        { "USB", "DST_VID_B", "3344" },
        { "USB", "DST_PID_B", "0103" },
        { "USB", "DST_VID_C", "8888" },
        { "USB", "DST_PID_C", "8888" },
        { "USB", "DST_VID_D", "8888" },
        { "USB", "DST_PID_D", "8888" },
        { "USB", "DevListFilter", "1" },
    };
    for (const auto &e : expected)
        EXPECT_EQ(ini.value(e.section, e.key), e.value) << e.section << "/" << e.key;

    ShiftSettings back = ShiftSettings::load(m_where);
    // The file kept its own auto flags, which differ from those in s, so they are copied over
    // before the comparison of whole objects.
    back.autoStart = s.autoStart;
    back.autoHide = s.autoHide;
    EXPECT_EQ(back, s) << "everything else reads back as written";
}

TEST_F(ShiftSettingsTest, TheLanguageComesFromTheFileAndSurvivesASave)
{
    // none chosen: the desktop's, and a save does not choose one
    EXPECT_EQ(ShiftSettings().language, "");
    ASSERT_TRUE(ShiftSettings().save(userFile()));
    EXPECT_EQ(readFile(userFile()).find("Language"), std::string::npos);
    EXPECT_EQ(ShiftSettings::fromText("[main]\nlanguage=CHS\n").language, "CHS");
    write(userFile(), "[Main]\nLanguage=RUS\n");
    const ShiftSettings s = ShiftSettings::load(m_where);
    EXPECT_EQ(s.language, "RUS");
    ASSERT_TRUE(s.save(userFile()));
    EXPECT_EQ(ShiftSettings::load(m_where).language, "RUS");
}

TEST_F(ShiftSettingsTest, AChosenLanguageIsStoredAtOnceAndKeptByTheSaveAtClose)
{
    write(userFile(), "[Main]\nPositionX=40\n");
    // This copy is read before the language is chosen, so its language is empty when it is saved
    // later.
    const ShiftSettings open = ShiftSettings::load(m_where);
    ASSERT_TRUE(ShiftSettings::saveLanguage(userFile(), "CHS"));
    EXPECT_EQ(ShiftSettings::load(m_where).language, "CHS");
    EXPECT_EQ(ShiftSettings::load(m_where).positionX, 40);
    // the window read the file before the choice; its save keeps the choice
    ASSERT_TRUE(open.save(userFile()));
    EXPECT_EQ(ShiftSettings::load(m_where).language, "CHS");
    // a code the file cannot hold is refused and named
    const Status refused = ShiftSettings::saveLanguage(userFile(), "RUS\nAutoStart=1");
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("Main.Language"), std::string::npos);
    EXPECT_EQ(ShiftSettings::load(m_where).language, "CHS");
    // Had the text after the line break been written, AutoStart=1 would have become a real key in
    // Main.
    EXPECT_FALSE(ShiftSettings::load(m_where).autoStart);
}

// The slot ids come from edit fields: one that holds a line break cannot add keys or sections.
TEST_F(ShiftSettingsTest, ALineBreakInAValueCannotInjectKeys)
{
    ShiftSettings s;
    // Valid ids in slot 1 are the baseline: after the refused save in the first case, the file
    // must still hold this pair.
    s.deviceIds[1] = { "3344", "0101" };
    ASSERT_TRUE(s.save(userFile()));
    struct Case {
        std::size_t slot;
        ShiftSlotTexts ids;
        const char *key;
    };
    // The third case has no line break; a control character is enough for a refusal.
    const Case cases[] = {
        { 1, { "3344\n[Main]\nAutoStart=1", "0101" }, "USB.DST_VID" },
        { 0, { "3344", "0100\r\n[Main]\r\nPollInterval=1" }, "USB.SRC_PID" },
        { 4, { "33\x01", "0104" }, "USB.DST_VID_D" },
    };
    for (const Case &c : cases) {
        // Loaded again for the next case, so a refused id from the previous one is not carried
        // along and reported instead.
        ShiftSettings changed = ShiftSettings::load(m_where);
        changed.deviceIds[c.slot] = c.ids;
        changed.positionX = 77;
        const Status saved = changed.save(userFile());
        // A failed status does not mean that nothing was written: the refused key keeps its old
        // value and the position is stored all the same.
        ASSERT_FALSE(saved.ok()) << c.key;
        EXPECT_NE(saved.error().find(c.key), std::string::npos) << saved.error();
        EXPECT_NE(saved.error().find(userFile().string()), std::string::npos) << saved.error();

        const ShiftSettings back = ShiftSettings::load(m_where);
        EXPECT_FALSE(back.autoStart) << c.key;
        // An interval of 1 lies within the accepted range, so an injected line would show up here
        // instead of being hidden by the fallback.
        EXPECT_EQ(back.pollInterval, ShiftSettings::kDefaultPollInterval) << c.key;
        EXPECT_EQ(back.deviceIds[1], (ShiftSlotTexts { "3344", "0101" })) << c.key;
        EXPECT_EQ(back.positionX, 77) << "the other keys are saved";
    }
}

TEST_F(ShiftSettingsTest, AbsentAutoKeysAreWrittenAsOff)
{
    ShiftSettings s;
    // The flag is on in memory only. As the file has no such key, the save writes 0 and does not
    // take over this value.
    s.autoStart = true;
    ASSERT_TRUE(s.save(userFile()));
    const IniFile ini = *IniFile::load(userFile());
    EXPECT_EQ(ini.value("Main", "AutoStart"), "0");
    EXPECT_EQ(ini.value("Main", "AutoHide"), "0");
}

} // namespace
} // namespace kxr
