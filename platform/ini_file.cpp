#include "platform/ini_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "platform/paths.h"

namespace kxr {

namespace {

bool sameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

} // namespace

IniFile IniFile::parse(std::string_view text)
{
    IniFile ini;
    Section *current = nullptr;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            size_t close = line.find(']');
            std::string_view name = trim(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
            current = ini.findSection(name);
            if (!current) {
                ini.m_sections.push_back({ std::string(name), {} });
                current = &ini.m_sections.back();
            }
            continue;
        }
        size_t eq = line.find('=');
        if (!current || eq == std::string_view::npos)
            continue;
        std::string_view key = trim(line.substr(0, eq));
        std::string_view value = trim(line.substr(eq + 1));
        // quoted values as the Windows functions accept them
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        auto it = std::find_if(
            current->entries.begin(), current->entries.end(), [&](const Entry &e) { return sameText(e.key, key); });
        if (it == current->entries.end()) // the first of duplicate keys wins, as on Windows
            current->entries.push_back({ std::string(key), std::string(value) });
    }
    return ini;
}

Result<IniFile> IniFile::load(const std::filesystem::path &path)
{
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return IniFile();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Result<IniFile>::failure("Can't read file " + path.string());
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str());
}

IniFile::Section *IniFile::findSection(std::string_view name)
{
    auto it
        = std::find_if(m_sections.begin(), m_sections.end(), [&](const Section &s) { return sameText(s.name, name); });
    return it == m_sections.end() ? nullptr : &*it;
}

const IniFile::Section *IniFile::findSection(std::string_view name) const
{
    return const_cast<IniFile *>(this)->findSection(name);
}

std::optional<int> IniFile::toInt(std::string_view s)
{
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
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    v = negative ? -v : v;
    if (v < INT32_MIN || v > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(v);
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const
{
    const Section *s = findSection(section);
    if (!s)
        return std::nullopt;
    for (const auto &e : s->entries)
        if (sameText(e.key, key))
            return e.value;
    return std::nullopt;
}

void IniFile::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    Section *s = findSection(section);
    if (!s) {
        m_sections.push_back({ std::string(section), {} });
        s = &m_sections.back();
    }
    for (auto &e : s->entries) {
        if (sameText(e.key, key)) {
            e.value = std::string(value);
            return;
        }
    }
    s->entries.push_back({ std::string(key), std::string(value) });
}

std::string IniFile::toText() const
{
    std::string out;
    for (const auto &s : m_sections) {
        if (!out.empty())
            out += "\n";
        out += "[" + s.name + "]\n";
        for (const auto &e : s.entries)
            out += e.key + "=" + e.value + "\n";
    }
    return out;
}

Status IniFile::save(const std::filesystem::path &path) const
{
    return paths::writeFileAtomically(path, toText());
}

} // namespace kxr
