// Which language the programs speak when the user has not chosen one: the desktop's.
#include <gtest/gtest.h>

#include "core/app/interface_language.h"

namespace kxr {
namespace {

// The four strings stand in for LANGUAGE, LC_ALL, LC_MESSAGES and LANG, in that order, and a null
// pointer means the variable is not set. The first non-empty one of the last three gives the
// locale, and a LANGUAGE list goes before it unless that locale is C or POSIX. With LANGUAGE
// "de:ru:zh" and LANG "de_DE.UTF-8", de is passed over as none of ours and ru is the first match.
TEST(InterfaceLanguage, TheDesktopsLanguageIsReadAsGettextReadsIt)
{
    struct Case {
        const char *what;
        const char *language, *lcAll, *lcMessages, *lang;
        InterfaceLanguage spoken;
    };
    const auto en = InterfaceLanguage::English, ru = InterfaceLanguage::Russian, zh = InterfaceLanguage::Chinese;
    const Case cases[] = {
        { "nothing set", nullptr, nullptr, nullptr, nullptr, en },
        { "LANG alone", nullptr, nullptr, nullptr, "ru_RU.UTF-8", ru },
        { "Chinese", nullptr, nullptr, nullptr, "zh_CN.UTF-8", zh },
        { "traditional Chinese reads the simplified", nullptr, nullptr, nullptr, "zh_TW.UTF-8", zh },
        { "a language of none of ours", nullptr, nullptr, nullptr, "de_DE.UTF-8", en },
        { "LC_MESSAGES before LANG", nullptr, nullptr, "zh_CN.UTF-8", "ru_RU.UTF-8", zh },
        { "LC_ALL before both", nullptr, "ru_RU.UTF-8", "zh_CN.UTF-8", "de_DE.UTF-8", ru },
        { "an empty LC_ALL does not count", nullptr, "", nullptr, "ru_RU.UTF-8", ru },
        { "LANGUAGE's first of ours", "de:ru:zh", nullptr, nullptr, "de_DE.UTF-8", ru },
        { "English first in LANGUAGE", "en_GB:ru", nullptr, nullptr, "ru_RU.UTF-8", en },
        { "LANGUAGE without the C locale's consent", "ru", nullptr, nullptr, "C.UTF-8", en },
        { "POSIX", "zh_CN", "POSIX", nullptr, nullptr, en },
        { "a modifier", nullptr, nullptr, nullptr, "ru_RU@euro", ru },
        { "a dash as Qt writes it", "zh-CN", nullptr, nullptr, "en_US", zh },
    };
    for (const Case &c : cases)
        EXPECT_EQ(desktopLanguage(desktopLanguages(c.language, c.lcAll, c.lcMessages, c.lang)), c.spoken) << c.what;
}

TEST(InterfaceLanguage, AStoredChoiceWinsOverTheDesktop)
{
    const std::vector<std::string> russianDesktop { "ru_RU.UTF-8" };
    // -1 means nothing is stored, so the desktop decides; ru_RU gives item 1. Items 0 and 2 are
    // valid choices and win over the same desktop.
    EXPECT_EQ(languageItem(-1, russianDesktop), 1);
    EXPECT_EQ(languageItem(0, russianDesktop), 0);
    EXPECT_EQ(languageItem(2, russianDesktop), 2);
    // a value past the list is no choice
    EXPECT_EQ(languageItem(3, russianDesktop), 1);
    // With no choice and no desktop language the answer is item 0, English.
    EXPECT_EQ(languageItem(-1, {}), 0);
}

TEST(InterfaceLanguage, CodesAsTheSettingsHoldThem)
{
    EXPECT_EQ(languageCode(InterfaceLanguage::Russian), "RUS");
    EXPECT_EQ(languageCode(InterfaceLanguage::Chinese), "CHS");
    EXPECT_EQ(languageCode(InterfaceLanguage::English), "EN");
    // Reading a code ignores its case, though the codes are written in capitals.
    EXPECT_EQ(languageFromCode("rus"), InterfaceLanguage::Russian);
    EXPECT_EQ(languageFromCode("CHS"), InterfaceLanguage::Chinese);
    // An unknown code falls back to English and is not reported as an error.
    EXPECT_EQ(languageFromCode("FR"), InterfaceLanguage::English);
}

} // namespace
} // namespace kxr
