#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include "tests/fixtures/temp_dir.h"

TEST(IniFile, ReadsCaseInsensitivelyAndToleratesNoise)
{
    auto ini = kxr::IniFile::parse(
        "; comment\r\n[main]\r\nPoxLeft = 120\r\nfoo\r\ndebug=1\r\n[USB]\nVID=\"3344\"\nVID=9999\n");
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
    EXPECT_EQ(ini.toText(), "[MAIN]\nFactory=1\nDebug=1\n\n[USB]\nVID=3344\n");
}

TEST(IniFile, LoadMissingIsEmptySaveRoundTrips)
{
    kxr::test::TempDir dir;
    auto missing = kxr::IniFile::load(dir / "none.ini");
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
            Case { "", std::nullopt }, Case { "99999999999", std::nullopt }, Case { "fast", std::nullopt } })
        EXPECT_EQ(kxr::IniFile::toInt(c.text), c.value) << c.text;
}
