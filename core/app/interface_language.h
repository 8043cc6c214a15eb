#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kxr {

// The interface languages of both programs, as the configuration tool's language list orders
// them, with the codes their settings use.
enum class InterfaceLanguage { English = 0, Russian = 1, Chinese = 2 };

// "EN", "RUS", "CHS"
std::string_view languageCode(InterfaceLanguage language);
// a code as the shift tool's settings file holds it, in any letter case; empty: none given
// (an unknown code is English, as the program has always read it)
InterfaceLanguage languageFromCode(std::string_view code);

// The languages the desktop asks for, most wanted first, as gettext reads them: the locale of
// messages from LC_ALL, LC_MESSAGES or LANG (the first that is set), and before it the list in
// LANGUAGE, which counts only when that locale is not "C" or "POSIX".
std::vector<std::string> desktopLanguages(
    const char *language, const char *lcAll, const char *lcMessages, const char *lang);
// the same from this process's environment
std::vector<std::string> desktopLanguages();

// The first of `wanted` ("ru_RU.UTF-8", "zh-CN", "de") that the programs speak; English when
// none is.
InterfaceLanguage desktopLanguage(const std::vector<std::string> &wanted);

// The item of the language list the configuration tool speaks: the one stored (UserLocale), or
// the desktop's while none is.
int languageItem(int stored, const std::vector<std::string> &wanted);

} // namespace kxr
