// What the tool may change of a setting: a number keeps to its key's range, as the file does.
#include <gtest/gtest.h>

#include "core/app/settings.h"

namespace kxr {
namespace {

TEST(SettingKeys, ANumberIsTakenAtItsBoundsAndTheDefaultBeyondThem)
{
    struct Case {
        const char *what;
        const SettingKey<int> &key;
        int value;
        int stored;
    };
    const Settings defaults;
    const Case cases[] = {
        { "timer at its minimum", setting::TimerInterval, 10, 10 },
        { "timer below it", setting::TimerInterval, 9, defaults.timerInterval },
        { "timer at its maximum", setting::TimerInterval, 10000, 10000 },
        { "timer above it", setting::TimerInterval, 10001, defaults.timerInterval },
        { "a timer of 0 is the default", setting::TimerInterval, 0, defaults.timerInterval },
        { "report delay at its minimum", setting::FeatureReportDelay, 1, 1 },
        { "report delay above its maximum", setting::FeatureReportDelay, 1001, defaults.featureReportDelay },
        { "keeping every backup is 0", setting::KeepBackups, 0, 0 },
        { "a port at its bound", setting::GripFirmwarePort, 8, 8 },
        { "a port past it", setting::GripFirmwarePort, 9, defaults.gripFirmwarePort },
        { "a language past the last", setting::UserLocale, 3, defaults.userLocale },
    };
    for (const Case &c : cases) {
        Settings s;
        s.set(c.key, 4); // something else first, so the change can be seen
        s.set(c.key, c.value);
        EXPECT_EQ(s.get(c.key), c.stored) << c.what;
        // the file takes the same value the same way
        const Settings read = Settings::fromText(
            std::string("[") + c.key.section + "]\n" + c.key.name + "=" + std::to_string(c.value) + "\n");
        EXPECT_EQ(read.get(c.key), c.stored) << c.what << " from the file";
    }
}

TEST(SettingKeys, SetSaysWhetherTheSettingChanged)
{
    Settings s;
    EXPECT_FALSE(s.set(setting::Debug, false));
    EXPECT_TRUE(s.set(setting::Debug, true));
    EXPECT_TRUE(s.debug);
    EXPECT_TRUE(s.set(setting::ConfigFile, std::string("/a.xml")));
    EXPECT_FALSE(s.set(setting::ConfigFile, std::string("/a.xml")));
    // a value out of range that falls back to the default that is already there changes nothing
    EXPECT_FALSE(s.set(setting::TimerInterval, 5));
}

TEST(SettingKeys, EveryWritableKeyGoesToTheFileAndComesBack)
{
    Settings s;
    s.set(setting::PosLeft, -5);
    s.set(setting::TimerIntervalFirm, 60000);
    s.set(setting::LiteGui, true);
    s.set(setting::PageGui, std::string("FormBTN"));
    s.set(setting::Vid, std::string("3344"));
    s.set(setting::DetectDbt, false);
    const Settings back = Settings::fromText(s.toText());
    EXPECT_EQ(back, s);
    // a read-only key is read, never written
    Settings factory;
    factory.set(setting::Factory, 7);
    EXPECT_EQ(factory.toText().find("Factory"), std::string::npos);
    EXPECT_EQ(Settings::fromText("[MAIN]\nFactory=7\n").get(setting::Factory), 7);
}

TEST(SettingKeys, NoLanguageIsWrittenUntilOneIsChosen)
{
    Settings s;
    EXPECT_EQ(s.userLocale, -1);
    EXPECT_EQ(s.toText().find("UserLocale"), std::string::npos);
    // English chosen is a choice: it is written, and read back as such
    s.set(setting::UserLocale, 0);
    EXPECT_NE(s.toText().find("UserLocale=0"), std::string::npos);
    EXPECT_EQ(Settings::fromText(s.toText()).userLocale, 0);
    // the file's own "not chosen" stays that
    EXPECT_EQ(Settings::fromText("[MAIN]\nUserLocale=-1\n").userLocale, -1);
    EXPECT_EQ(Settings::fromText("[MAIN]\nUserLocale=2\n").userLocale, 2);
    EXPECT_EQ(Settings::fromText("[MAIN]\nUserLocale=3\n").userLocale, -1);
}

} // namespace
} // namespace kxr
