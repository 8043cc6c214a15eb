#include "core/app/interface_language.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace kxr {

namespace {

std::string lower(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool set(const char *v)
{
    return v && *v;
}

} // namespace

std::string_view languageCode(InterfaceLanguage language)
{
    switch (language) {
    case InterfaceLanguage::Russian:
        return "RUS";
    case InterfaceLanguage::Chinese:
        return "CHS";
    case InterfaceLanguage::English:
        break;
    }
    return "EN";
}

InterfaceLanguage languageFromCode(std::string_view code)
{
    const std::string c = lower(code);
    if (c == "rus")
        return InterfaceLanguage::Russian;
    if (c == "chs")
        return InterfaceLanguage::Chinese;
    return InterfaceLanguage::English;
}

std::vector<std::string> desktopLanguages(
    const char *language, const char *lcAll, const char *lcMessages, const char *lang)
{
    const char *locale = set(lcAll) ? lcAll : set(lcMessages) ? lcMessages : set(lang) ? lang : nullptr;
    std::vector<std::string> wanted;
    if (!locale)
        return wanted;
    const std::string_view messages(locale);
    // the C locale asks for the untranslated texts, whatever LANGUAGE says
    if (messages == "C" || messages.starts_with("C.") || messages == "POSIX")
        return { std::string(messages) };
    if (set(language)) {
        std::string_view list(language);
        while (!list.empty()) {
            const auto colon = list.find(':');
            const std::string_view item = list.substr(0, colon);
            if (!item.empty())
                wanted.emplace_back(item);
            list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
        }
    }
    wanted.emplace_back(messages);
    return wanted;
}

std::vector<std::string> desktopLanguages()
{
    return desktopLanguages(
        std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

InterfaceLanguage desktopLanguage(const std::vector<std::string> &wanted)
{
    for (const std::string &w : wanted) {
        // the language part before the territory, the codeset and the modifier
        const std::string name = lower(w.substr(0, w.find_first_of("_-.@")));
        if (name == "en" || name == "c" || name == "posix")
            return InterfaceLanguage::English;
        if (name == "ru")
            return InterfaceLanguage::Russian;
        // the one Chinese translation is in simplified characters; a reader of the traditional
        // ones still reads it more easily than English
        if (name == "zh")
            return InterfaceLanguage::Chinese;
    }
    return InterfaceLanguage::English;
}

int languageItem(int stored, const std::vector<std::string> &wanted)
{
    return stored >= 0 && stored <= 2 ? stored : static_cast<int>(desktopLanguage(wanted));
}

} // namespace kxr
