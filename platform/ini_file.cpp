/*
 * Holds INI text as stored lines plus an index of sections and keys, and writes it back out with
 * edits applied. parse() fills the lines and notes, for the keys it indexes, which line each came
 * from; load() puts a file read in front of that. value() answers from the index alone, while
 * setValue() has to keep index and text in step, changing either a stored line or the section's
 * list of added lines. toText() merges those two again, and save() writes the result to disk.
 */
#include "platform/ini_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <vector>

#include "platform/paths.h"

namespace kxr {

namespace {

std::string lower(std::string_view s)
{
    std::string out(s);
    for (char &c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// quoted values as the Windows functions accept them
std::string_view unquote(std::string_view value)
{
    // The size check keeps a lone quote as it is, since that one character is both front and back.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return value;
}

// a value whose edges would be lost on the next read gets quotes
std::string quoted(std::string_view value)
{
    // parse() trims a value and then strips one pair of quotes, so a value of space and "a"
    // survives only inside quotes. One that itself begins with a quote gets an outer pair, which
    // is the pair unquote() takes off again.
    const bool edges = !value.empty()
        && (std::isspace(static_cast<unsigned char>(value.front()))
            || std::isspace(static_cast<unsigned char>(value.back())) || value.front() == '"');
    return edges ? "\"" + std::string(value) + "\"" : std::string(value);
}

// ini files are small; this one only keeps /dev/zero and the like out
constexpr std::size_t kIniFileLimit = 16u << 20;

} // namespace

// The index entry takes the current size as its position, so it must be made before the push. The
// returned reference is good only until the next section is added, because the vector may move its
// elements.
IniFile::Section &IniFile::addSection(std::string_view name, bool added)
{
    m_sectionIndex.emplace(lower(name), m_sections.size());
    m_sections.push_back({});
    Section &s = m_sections.back();
    s.name = std::string(name);
    s.added = added;
    return s;
}

IniFile IniFile::parse(std::string_view text)
{
    IniFile ini;
    // The lines are stored without their line ends, so this flag is what tells "a" from "a" plus
    // newline when the text is rebuilt.
    ini.m_finalNewline = text.empty() || text.back() == '\n';
    std::size_t current = std::string::npos;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        const std::size_t index = ini.m_lines.size();
        ini.m_lines.emplace_back(raw);
        const std::string_view line = trim(raw);
        // These lines are kept in m_lines but do not move the section's end, so new keys go above
        // blank lines and comments that trail a section.
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            size_t close = line.find(']');
            // Without a closing bracket the rest of the line is the name; anything after a closing
            // one is ignored here but stays in the stored line.
            std::string_view name = trim(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
            auto found = ini.m_sectionIndex.find(lower(name));
            if (found == ini.m_sectionIndex.end()) {
                ini.addSection(name, false);
                current = ini.m_sections.size() - 1;
            } else {
                // A repeated header continues the earlier section: its keys join the same map, and
                // its end moves down to the later block, where new keys will then go.
                current = found->second;
            }
            ini.m_sections[current].end = index + 1;
            continue;
        }
        size_t eq = line.find('=');
        // Keys above the first header and lines without '=' survive as text, but value() cannot
        // find them.
        if (current == std::string::npos || eq == std::string_view::npos)
            continue;
        Section &s = ini.m_sections[current];
        s.end = index + 1;
        // the first of duplicate keys wins, as on Windows; the others stay as they are
        s.entries.try_emplace(
            lower(trim(line.substr(0, eq))), Entry { std::string(unquote(trim(line.substr(eq + 1)))), index, false });
    }
    return ini;
}

Result<IniFile> IniFile::load(const std::filesystem::path &path)
{
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return IniFile();
    Result<std::string> text = paths::readRegularFile(path, kIniFileLimit);
    if (!text)
        return Result<IniFile>::failure(text.error());
    return parse(*text);
}

IniFile::Section *IniFile::findSection(std::string_view name)
{
    auto it = m_sectionIndex.find(lower(name));
    return it == m_sectionIndex.end() ? nullptr : &m_sections[it->second];
}

const IniFile::Section *IniFile::findSection(std::string_view name) const
{
    return const_cast<IniFile *>(this)->findSection(name);
}

std::optional<int> IniFile::toInt(std::string_view s)
{
    // The sign comes off first so that it can stand before a hexadecimal prefix: "-$10" gives -16.
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (!s.empty() && s.front() == '$') {
        base = 16;
        s.remove_prefix(1);
    } else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    long long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    // Trailing characters refuse the whole text, so "12a" gives nothing, and so does a bare "$" or
    // "0x".
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    v = negative ? -v : v;
    // The range is checked after the sign is applied, so -2147483648 passes while 2147483648 is
    // refused.
    if (v < INT32_MIN || v > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(v);
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const
{
    const Section *s = findSection(section);
    if (!s)
        return std::nullopt;
    auto it = s->entries.find(lower(key));
    if (it == s->entries.end())
        return std::nullopt;
    return it->second.value;
}

bool IniFile::storable(std::string_view text)
{
    // Bytes from 0x80 up pass, so UTF-8 text can be stored.
    return std::ranges::none_of(text, [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && c != '\t') || u == 0x7F;
    });
}

bool IniFile::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    // what the file holds already needs no line of its own, whatever it holds
    if (const std::optional<std::string> held = this->value(section, key); held && *held == value)
        return true;
    // parse() trims a line before it looks at its first character, so the trimmed key is tested
    // here: one starting with '[', ';' or '#' would come back as a header or a comment.
    const std::string_view trimmedKey = trim(key);
    if (!storable(section) || !storable(key) || !storable(value) || section.find(']') != std::string_view::npos
        || trimmedKey.empty() || key.find('=') != std::string_view::npos || trimmedKey.front() == '['
        || trimmedKey.front() == ';' || trimmedKey.front() == '#')
        return false;
    // The section is looked up or made only after the checks, so a refused call leaves no empty
    // section behind.
    Section *s = findSection(section);
    if (!s)
        s = &addSection(section, true);
    const std::string line = std::string(key) + "=" + quoted(value);
    auto it = s->entries.find(lower(key));
    if (it == s->entries.end()) {
        // The entry records the list's size as its line number, so it has to be made before the
        // line is pushed.
        s->entries.emplace(lower(key), Entry { std::string(value), s->addedLines.size(), true });
        s->addedLines.push_back(line);
        m_changed = true;
        return true;
    }
    Entry &e = it->second;
    if (e.value == value)
        return true; // the line stays as the user wrote it
    e.value = std::string(value);
    if (e.added) {
        s->addedLines[e.line] = line;
    } else {
        // the key keeps its spelling and a Windows line keeps its CR
        std::string &raw = m_lines[e.line];
        const bool cr = !raw.empty() && raw.back() == '\r';
        const std::size_t eq = raw.find('=');
        // Everything before the first '=' is kept, spaces included: setting "x = 1" to 2 gives "x
        // =2".
        raw = raw.substr(0, eq) + "=" + quoted(value) + (cr ? "\r" : "");
    }
    m_changed = true;
    return true;
}

std::string IniFile::toText() const
{
    // added keys go after the last key of their section, added sections at the end
    std::vector<std::vector<const Section *>> before(m_lines.size() + 1);
    for (const Section &s : m_sections) {
        // A section's end can equal the number of lines when its last key is the last line, hence
        // the extra slot in the table.
        if (!s.added && !s.addedLines.empty())
            before[std::min(s.end, m_lines.size())].push_back(&s);
    }
    std::string out;
    const auto putAdded = [&](std::size_t at) {
        for (const Section *s : before[at]) {
            // a file without a final line end gets one before the new lines
            if (!out.empty() && out.back() != '\n')
                out += "\n";
            for (const std::string &l : s->addedLines)
                out += l + "\n";
        }
    };
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        putAdded(i);
        out += m_lines[i];
        if (i + 1 < m_lines.size() || m_finalNewline)
            out += "\n";
    }
    putAdded(m_lines.size());
    for (const Section &s : m_sections) {
        if (!s.added)
            continue;
        if (!out.empty() && out.back() != '\n')
            out += "\n";
        // A blank line sets an added section apart from what precedes it, but an output that is
        // still empty starts directly with the header.
        if (!out.empty())
            out += "\n";
        out += "[" + s.name + "]\n";
        for (const std::string &l : s.addedLines)
            out += l + "\n";
    }
    return out;
}

Status IniFile::save(const std::filesystem::path &path) const
{
    return paths::writeFileAtomically(path, toText());
}

} // namespace kxr
