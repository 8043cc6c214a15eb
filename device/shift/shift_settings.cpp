#include "device/shift/shift_settings.h"

#include <charconv>
#include <optional>

#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/trace.h"

namespace kxr {

namespace fs = std::filesystem;

namespace {

constexpr const char *kMain = "Main";
constexpr const char *kUsb = "USB";

struct SlotKeys {
    const char *vid;
    const char *pid;
};
// Same order as ShiftSettings::deviceIds: source, then A to D. Reading and writing use one index
// for both, so rows and slots must be changed together.
constexpr SlotKeys kSlotKeys[] = {
    { "SRC_VID", "SRC_PID" },
    { "DST_VID", "DST_PID" },
    { "DST_VID_B", "DST_PID_B" },
    { "DST_VID_C", "DST_PID_C" },
    { "DST_VID_D", "DST_PID_D" },
};

// out of range falls back, with a trace line: a poll of 2147483647 ms would freeze the mirror
int readInt(const IniFile &ini, const char *section, const char *key, int fallback, int min, int max)
{
    const auto raw = ini.value(section, key);
    const auto v = raw ? IniFile::toInt(*raw) : std::nullopt;
    // Both limits are allowed values. Text that is not a number also gives the fallback, but
    // without a trace line.
    if (v && (*v < min || *v > max)) {
        Trace::shift(std::string("INI ") + section + "." + key + "[" + *raw + "] out of range " + std::to_string(min)
            + ".." + std::to_string(max) + ", default used");
        return fallback;
    }
    return v ? *v : fallback;
}

bool readBool(const IniFile &ini, const char *section, const char *key, bool fallback)
{
    const auto raw = ini.value(section, key);
    const auto v = raw ? IniFile::toInt(*raw) : std::nullopt;
    // Any number other than 0 counts as true.
    return v ? *v != 0 : fallback;
}

void writeBool(IniFile &ini, const char *section, const char *key, bool v)
{
    ini.setValue(section, key, v ? "1" : "0"); // a digit is always storable
}

void writeText(
    IniFile &ini, const char *section, const char *key, std::string_view v, std::vector<std::string> *refused)
{
    if (!ini.setValue(section, key, v) && refused)
        refused->push_back(std::string(section) + "." + key);
}

// Each member serves as the fallback for its own key, so a missing key leaves s as it came in.
void readInto(ShiftSettings &s, const IniFile &ini)
{
    s.positionX = readInt(ini, kMain, "PositionX", s.positionX, -32768, 32767);
    s.positionY = readInt(ini, kMain, "PositionY", s.positionY, -32768, 32767);
    // 60001 is out of range and falls back with a trace line; 0 passes this check silently and
    // becomes 200 below.
    s.pollInterval = readInt(ini, kMain, "PollInterval", s.pollInterval, 0, 60000);
    // a timer of 0 ms or less would spin; the old toolkit's timer simply never fired
    if (s.pollInterval <= 0)
        s.pollInterval = ShiftSettings::kDefaultPollInterval;
    s.debug = readBool(ini, kMain, "Debug", s.debug);
    s.autoStart = readBool(ini, kMain, "AutoStart", s.autoStart);
    s.autoHide = readBool(ini, kMain, "AutoHide", s.autoHide);
    s.language = ini.value(kMain, "Language").value_or(s.language);
    for (std::size_t i = 0; i < s.deviceIds.size(); ++i) {
        // Stored as text without a check. VID and PID are looked up separately, so a missing one
        // keeps its own default.
        if (auto v = ini.value(kUsb, kSlotKeys[i].vid))
            s.deviceIds[i].vid = *v;
        if (auto v = ini.value(kUsb, kSlotKeys[i].pid))
            s.deviceIds[i].pid = *v;
    }
    s.devListFilter = readBool(ini, kUsb, "DevListFilter", s.devListFilter);
}

} // namespace

std::string ShiftSettingsFile::captionSuffix() const
{
    return local ? " (local ini file)" : "";
}

ShiftSettingsFile ShiftSettings::locate(const SettingsLocation &where)
{
    ShiftSettingsFile file;
    const fs::path local = where.programFolder / kLocalFileName;
    std::error_code ec;
    // With an empty program folder the path would be the bare file name, looked up in the current
    // directory. The ec overload makes a failed lookup count as no local file instead of throwing.
    if (!where.programFolder.empty() && fs::is_regular_file(local, ec)) {
        file.path = local;
        file.local = true;
    } else {
        file.path = where.userFolder / kUserFileName;
    }
    return file;
}

ShiftSettings ShiftSettings::fromText(std::string_view iniText)
{
    ShiftSettings s;
    readInto(s, IniFile::parse(iniText));
    return s;
}

ShiftSettings ShiftSettings::load(const SettingsLocation &where, ShiftSettingsFile *file)
{
    std::error_code ec;
    fs::create_directories(where.userFolder, ec);
    // The caller gets the chosen path even when the file cannot be loaded, and the settings then
    // stay at their defaults.
    const ShiftSettingsFile found = locate(where);
    if (file)
        *file = found;
    ShiftSettings s;
    if (auto ini = IniFile::load(found.path))
        readInto(s, *ini);
    return s;
}

std::string ShiftSettings::toText(std::string_view existing, std::vector<std::string> *refused) const
{
    IniFile ini = IniFile::parse(existing);
    // what the file says now, not what was read at start-up
    const bool keepAutoStart = readBool(ini, kMain, "AutoStart", false);
    const bool keepAutoHide = readBool(ini, kMain, "AutoHide", false);

    writeText(ini, kMain, "PositionX", std::to_string(positionX), refused);
    writeText(ini, kMain, "PositionY", std::to_string(positionY), refused);
    writeText(ini, kMain, "PollInterval", std::to_string(pollInterval), refused);
    writeBool(ini, kMain, "Debug", debug);
    writeBool(ini, kMain, "AutoStart", keepAutoStart);
    writeBool(ini, kMain, "AutoHide", keepAutoHide);
    for (std::size_t i = 0; i < deviceIds.size(); ++i) {
        writeText(ini, kUsb, kSlotKeys[i].vid, deviceIds[i].vid, refused);
        writeText(ini, kUsb, kSlotKeys[i].pid, deviceIds[i].pid, refused);
    }
    writeBool(ini, kUsb, "DevListFilter", devListFilter);
    return ini.toText();
}

Status ShiftSettings::saveAutoStart(const fs::path &file, bool autoStart)
{
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // The whole file is loaded so that the other keys are written back with the changed one; if
    // loading fails, nothing is written.
    auto ini = IniFile::load(file);
    if (!ini)
        return ini.status();
    writeBool(*ini, kMain, "AutoStart", autoStart);
    return paths::writeFileAtomically(file, ini->toText());
}

Status ShiftSettings::saveLanguage(const fs::path &file, std::string_view code)
{
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    auto ini = IniFile::load(file);
    if (!ini)
        return ini.status();
    std::vector<std::string> refused;
    writeText(*ini, kMain, "Language", code, &refused);
    if (!refused.empty())
        return Status::failure(file.string() + ": " + unstorableValues(refused));
    return paths::writeFileAtomically(file, ini->toText());
}

Status ShiftSettings::save(const fs::path &file) const
{
    // the folder may have gone while the tool ran
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // a file we cannot read is not replaced: its other keys would be lost
    auto current = IniFile::load(file);
    if (!current)
        return current.status();
    // an unchanged file is not touched
    const std::string before = current->toText();
    std::vector<std::string> refused;
    const std::string after = toText(before, &refused);
    if (after != before || !fs::exists(file, ec)) {
        if (Status written = paths::writeFileAtomically(file, after); !written)
            return written;
    }
    return refused.empty() ? Status() : Status::failure(file.string() + ": " + unstorableValues(refused));
}

} // namespace kxr
