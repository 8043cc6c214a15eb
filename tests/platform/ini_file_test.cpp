#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include "tests/fixtures/temp_dir.h"

TEST(IniFile, ReadsCaseInsensitivelyAndToleratesNoise)
{
    auto ini = kxr::IniFile::parse(
        "; comment\r\n[main]\r\nPoxLeft = 120\r\nfoo\r\ndebug=1\r\n[USB]\nVID=\"3344\"\nVID=9999\n");
    // Blanks around the equals sign are dropped, and the line foo, which has none, is passed over.
    EXPECT_EQ(ini.value("MAIN", "poxleft"), "120");
    EXPECT_EQ(ini.value("Main", "Debug"), "1");
    EXPECT_EQ(ini.value("USB", "VID"), "3344");
    EXPECT_FALSE(ini.value("USB", "PID"));
    EXPECT_FALSE(ini.value("NONE", "VID"));
}

TEST(IniFile, SetKeepsOtherKeysAndOrder)
{
    auto ini = kxr::IniFile::parse("[MAIN]\nFactory=1\nDebug=0\n");
    ini.setValue("main", "DEBUG", "1");
    ini.setValue("USB", "VID", "3344");
    // The existing key keeps its spelling although it was set as DEBUG; a new section goes to the
    // end after an empty line.
    EXPECT_EQ(ini.toText(), "[MAIN]\nFactory=1\nDebug=1\n\n[USB]\nVID=3344\n");
}

TEST(IniFile, LoadMissingIsEmptySaveRoundTrips)
{
    kxr::test::TempDir dir;
    auto missing = kxr::IniFile::load(dir / "none.ini");
    // A missing file is no error, so the same object can be filled and saved as a new file.
    ASSERT_TRUE(missing.ok());
    EXPECT_EQ(missing->toText(), "");

    missing->setValue("MAIN", "PageGUI", "FormBTN");
    ASSERT_TRUE(missing->save(dir / "a.ini").ok());
    auto back = kxr::IniFile::load(dir / "a.ini");
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->value("MAIN", "PageGUI"), "FormBTN");
}

TEST(IniFile, IntegersAsTheIniFunctionsReadThem)
{
    struct Case {
        const char *text;
        std::optional<int> value;
    };
    for (auto c :
        { Case { "100", 100 }, Case { "-7", -7 }, Case { "$1F", 31 }, Case { "0x20", 32 }, Case { "12x", std::nullopt },
            Case { "", std::nullopt }, Case { "99999999999", std::nullopt }, Case { "fast", std::nullopt },
            // the ends of an int and one past them; "0x" alone is no number
            Case { "2147483647", 2147483647 }, Case { "-2147483648", -2147483647 - 1 },
            Case { "2147483648", std::nullopt }, Case { "-2147483649", std::nullopt }, Case { "0x", std::nullopt } })
        EXPECT_EQ(kxr::IniFile::toInt(c.text), c.value) << c.text;
}

// What the tool does not understand survives a change of another key, and an unchanged file
// gives back its text byte for byte.
TEST(IniFile, ChangesTouchOnlyTheirOwnLine)
{
    const std::string text = "; kept for the next user\r\n[MAIN]\r\nDebug=0\r\nodd line\r\nPageGUI=\"  FormBTN  \"\r\n"
                             "Debug=1\r\n\r\n[USB]\r\nVID = 3344 ; note\r\n";
    auto ini = kxr::IniFile::parse(text);
    EXPECT_EQ(ini.toText(), text);
    EXPECT_FALSE(ini.changed());
    ini.setValue("MAIN", "debug", "0"); // the value it has: nothing changes
    ini.setValue("main", "PageGUI", "  FormBTN  ");
    EXPECT_EQ(ini.toText(), text);
    EXPECT_FALSE(ini.changed());

    // Changes the first Debug line, the one lookups read; the second stays as it is.
    ini.setValue("MAIN", "Debug", "1");
    ini.setValue("MAIN", "ConfigFile", " /home/a b/p.xml ");
    ini.setValue("USB", "PID", "0001");
    EXPECT_TRUE(ini.changed());
    // A new key goes to the end of its section, before the empty line, and ends in a plain line
    // feed while the old lines keep theirs. ConfigFile gets quotes, without which its outer blanks
    // would be lost on reading.
    EXPECT_EQ(ini.toText(),
        "; kept for the next user\r\n[MAIN]\r\nDebug=1\r\nodd line\r\nPageGUI=\"  FormBTN  \"\r\nDebug=1\r\n"
        "ConfigFile=\" /home/a b/p.xml \"\n\r\n[USB]\r\nVID = 3344 ; note\r\nPID=0001\n");
    // spaces kept through quotes; the first of repeated keys still wins
    auto back = kxr::IniFile::parse(ini.toText());
    EXPECT_EQ(back.value("MAIN", "ConfigFile"), " /home/a b/p.xml ");
    EXPECT_EQ(back.value("MAIN", "PageGUI"), "  FormBTN  ");
    EXPECT_EQ(back.value("MAIN", "Debug"), "1");
}

// 100,000 keys took over a minute with a search per key; a hash index makes it linear.
TEST(IniFile, ManyKeysLoadInLinearTime)
{
    std::string text = "[MAIN]\n";
    constexpr int kKeys = 100000;
    for (int i = 0; i < kKeys; ++i)
        text += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    auto ini = kxr::IniFile::parse(text);
    for (int i = 0; i < kKeys; i += 997)
        EXPECT_EQ(ini.value("main", "KEY" + std::to_string(i)), std::to_string(i));
    // Setting each key to the value it has must leave the text alone. No time limit is asserted,
    // so a slow search here shows only as a long run.
    for (int i = 0; i < kKeys; ++i)
        ini.setValue("MAIN", "Key" + std::to_string(i), std::to_string(i));
    EXPECT_EQ(ini.toText(), text);
}

// A value is one line: what would start lines of its own, or make the line another section or
// key, is refused and the file stays as it was. A tab and text that merely looks odd are kept.
TEST(IniFile, RefusesWhatWouldChangeTheFilesStructure)
{
    const std::string original = "[MAIN]\nConfigFile=old.xml\n";
    struct Case {
        const char *section;
        const char *key;
        std::string value;
        bool stored;
    };
    const Case cases[] = {
        { "MAIN", "ConfigFile", "a.xml\n[USB]\nVID=DEAD", false },
        { "MAIN", "ConfigFile", "a.xml\r[USB]", false },
        { "MAIN", "ConfigFile", std::string("a\0b", 3), false },
        { "MAIN", "ConfigFile", "a\x1b[2Jb", false },
        { "MAIN", "ConfigFile", "a\x7f", false },
        { "MAIN", "New\nKey", "1", false },
        { "MAIN", "Con=figFile", "1", false },
        { "MAIN", "[USB]", "1", false },
        { "MAIN", ";Note", "1", false },
        { "MAIN", "", "1", false },
        { "MA]IN", "Key", "1", false },
        { "MAIN\n[USB", "Key", "1", false },
        { "MAIN", "ConfigFile", "tab\tinside.xml", true },
        { "MAIN", "ConfigFile", "[USB] VID=DEAD.xml", true },
        { "MAIN", "ConfigFile", "\xD0\x96.xml", true },
    };
    for (const Case &c : cases) {
        auto ini = kxr::IniFile::parse(original);
        EXPECT_EQ(ini.setValue(c.section, c.key, c.value), c.stored) << c.value;
        const auto back = kxr::IniFile::parse(ini.toText());
        if (c.stored) {
            EXPECT_EQ(back.value(c.section, c.key), c.value);
        } else {
            EXPECT_EQ(ini.toText(), original) << c.value;
            EXPECT_FALSE(ini.changed());
        }
        EXPECT_FALSE(back.value("USB", "VID")) << c.value;
    }
    // a value the file holds already is no change, even one no write could make
    auto odd = kxr::IniFile::parse("[MAIN]\nConfigFile=a\x01b\n");
    EXPECT_TRUE(odd.setValue("MAIN", "ConfigFile", "a\x01b"));
    EXPECT_FALSE(odd.changed());
}
