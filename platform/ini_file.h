#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/result.h"

namespace kxr {

// Stand-in for the INI functions of the original platform: sections and keys match without
// regard to case, and the first of repeated keys wins. The text is kept line for line: a
// change rewrites only its own line (or adds one), so comments, lines we do not understand,
// repeated keys and quotes survive, and an unchanged file gives back its text exactly.
// Look-ups go through an index, so large files load in linear time.
class IniFile {
public:
    static IniFile parse(std::string_view text);
    // a missing file is an empty one; an unreadable one is an error
    static Result<IniFile> load(const std::filesystem::path &path);

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // true when a setValue() changed the text
    bool changed() const { return m_changed; }
    // An integer as the INI functions read it: decimal, or hexadecimal after "$" or "0x"; the
    // whole text must be the number.
    static std::optional<int> toInt(std::string_view text);
    // False, and nothing changes, when the section, key or value holds a line break or another
    // control character (a tab is kept): written out it would start lines of its own, and a
    // file name such as "a.xml\n[USB]\nVID=DEAD" would set other keys at the next start. A
    // key with '=' or a section with ']' is refused for the same reason.
    bool setValue(std::string_view section, std::string_view key, std::string_view value);
    static bool storable(std::string_view text);
    bool contains(std::string_view section, std::string_view key) const { return value(section, key).has_value(); }

    std::string toText() const;
    Status save(const std::filesystem::path &path) const;

private:
    struct Entry {
        std::string value;
        std::size_t line = 0; // in m_lines, or in the section's added lines
        bool added = false;
    };
    struct Section {
        std::string name;
        std::size_t end = 0; // the line new keys go before: after the section's last key
        bool added = false; // made by setValue(): written at the end
        std::vector<std::string> addedLines;
        std::unordered_map<std::string, Entry> entries; // by lower-case key
    };
    Section *findSection(std::string_view name);
    const Section *findSection(std::string_view name) const;
    Section &addSection(std::string_view name, bool added);

    std::vector<std::string> m_lines; // as read, without their '\n'
    bool m_finalNewline = true;
    std::vector<Section> m_sections;
    std::unordered_map<std::string, std::size_t> m_sectionIndex; // by lower-case name
    bool m_changed = false;
};

} // namespace kxr
