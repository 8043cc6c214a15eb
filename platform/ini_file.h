#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace kxr {

// Stand-in for the INI functions of the original platform: sections and keys match without
// regard to case, a save keeps every key it did not touch (keys that are read but never
// written survive), and files are replaced atomically.
class IniFile {
public:
    static IniFile parse(std::string_view text);
    // a missing file is an empty one; an unreadable one is an error
    static Result<IniFile> load(const std::filesystem::path &path);

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // An integer as the INI functions read it: decimal, or hexadecimal after "$" or "0x"; the
    // whole text must be the number.
    static std::optional<int> toInt(std::string_view text);
    void setValue(std::string_view section, std::string_view key, std::string_view value);
    bool contains(std::string_view section, std::string_view key) const { return value(section, key).has_value(); }

    std::string toText() const;
    Status save(const std::filesystem::path &path) const;

private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    Section *findSection(std::string_view name);
    const Section *findSection(std::string_view name) const;

    std::vector<Section> m_sections;
};

} // namespace kxr
