#include "core/app/settings.h"

#include <charconv>
#include <sys/stat.h>
#include <variant>

#include "core/app/app_identity.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/trace.h"

namespace kxr {

namespace fs = std::filesystem;

namespace {

enum class Write { Yes, Never };
enum class Zero { Kept, MeansDefault };

struct IntKey {
    int Settings::*field;
    // beyond these the value is a mistake (a delay of 2147483647 ms freezes the tool)
    int min;
    int max;
};
struct BoolKey {
    bool Settings::*field;
};
struct TextKey {
    std::string Settings::*field;
};

struct KeyDef {
    const char *section;
    const char *key;
    std::variant<IntKey, BoolKey, TextKey> member;
    Write write = Write::Yes;
    Zero zero = Zero::Kept;
};

// In the order the file is written; the never-written keys are read only.
const KeyDef kKeys[] = {
    { "MAIN", "PoxLeft", IntKey { &Settings::posLeft, -32768, 32767 } },
    { "MAIN", "PosTop", IntKey { &Settings::posTop, -32768, 32767 } },
    { "MAIN", "TimerInterval", IntKey { &Settings::timerInterval, 10, 10000 }, Write::Yes, Zero::MeansDefault },
    { "MAIN", "TimerIntervalClbr", IntKey { &Settings::timerIntervalClbr, 10, 10000 }, Write::Yes, Zero::MeansDefault },
    { "MAIN", "TimerIntervalFirm", IntKey { &Settings::timerIntervalFirm, 10, 60000 }, Write::Yes, Zero::MeansDefault },
    { "MAIN", "UserLocale", IntKey { &Settings::userLocale, 0, 2 } },
    { "MAIN", "Debug", BoolKey { &Settings::debug } },
    { "MAIN", "LiteGUI", BoolKey { &Settings::liteGui } },
    { "MAIN", "DecodeALPS", BoolKey { &Settings::decodeAlps } },
    { "MAIN", "FirmwareFile", TextKey { &Settings::firmwareFile } },
    { "MAIN", "GripFirmwareFile", TextKey { &Settings::gripFirmwareFile } },
    { "MAIN", "GripFirmwarePort", IntKey { &Settings::gripFirmwarePort, 0, 8 } },
    { "MAIN", "ConfigFile", TextKey { &Settings::configFile } },
    { "MAIN", "AutoBindButtons", BoolKey { &Settings::autoBindButtons } },
    { "MAIN", "AutoSaveCalibration", BoolKey { &Settings::autoSaveCalibration } },
    { "MAIN", "ShowPCB", BoolKey { &Settings::showPcb } },
    { "MAIN", "PageGUI", TextKey { &Settings::pageGui } },
    { "MAIN", "ResetWindowsCalibration", BoolKey { &Settings::resetWindowsCalibration } },
    { "MAIN", "ResetConfigOnFirmwareUpdate", BoolKey { &Settings::resetConfigOnFirmwareUpdate } },
    { "MAIN", "ConfirmDeviceWrites", BoolKey { &Settings::confirmDeviceWrites } },
    { "MAIN", "KeepBackups", IntKey { &Settings::keepBackups, 0, 100000 } },
    { "USB", "VID", TextKey { &Settings::vid } },
    { "USB", "PID", TextKey { &Settings::pid } },
    { "USB", "AutoReadConfig", BoolKey { &Settings::autoReadConfig } },
    { "USB", "FeatureReportDelay", IntKey { &Settings::featureReportDelay, 1, 1000 }, Write::Yes, Zero::MeansDefault },
    { "USB", "FlashFeatureReportDelay", IntKey { &Settings::flashFeatureReportDelay, 1, 1000 }, Write::Yes,
        Zero::MeansDefault },
    { "USB", "Debug", BoolKey { &Settings::usbDebug } },
    { "USB", "DevListFilter", BoolKey { &Settings::devListFilter } },
    { "USB", "DetectHID", BoolKey { &Settings::detectHid } },
    { "USB", "DetectDBT", BoolKey { &Settings::detectDbt } },
    { "MAIN", "Factory", IntKey { &Settings::factory, 0, 255 }, Write::Never },
    { "MAIN", "Workstation", IntKey { &Settings::workstation, 0, 255 }, Write::Never },
    { "MAIN", "BackupConfigChanges", BoolKey { &Settings::backupConfigChanges }, Write::Never },
    { "MAIN", "MakerSite", TextKey { &Settings::makerSite }, Write::Never },
};

void readInto(Settings &s, const IniFile &ini)
{
    const Settings defaults;
    for (const auto &k : kKeys) {
        auto raw = ini.value(k.section, k.key);
        if (!raw)
            continue;
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, TextKey>) {
                    s.*member.field = *raw;
                } else if constexpr (std::is_same_v<M, IntKey>) {
                    auto v = IniFile::toInt(*raw);
                    if (v && *v != 0 && (*v < member.min || *v > member.max)) {
                        Trace::tool("INI : " + std::string(k.section) + "." + k.key + "[" + *raw + "] out of range "
                            + std::to_string(member.min) + ".." + std::to_string(member.max) + ", default used.");
                        v.reset();
                    }
                    if (!v || (*v == 0 && k.zero == Zero::MeansDefault))
                        s.*member.field = defaults.*member.field;
                    else
                        s.*member.field = *v;
                } else {
                    auto v = IniFile::toInt(*raw);
                    s.*member.field = v ? *v != 0 : defaults.*member.field;
                }
            },
            k.member);
    }
}

bool isReadOnly(const fs::path &p)
{
    // the mode bits, not access(): root may write anything, yet the user marked it read-only
    struct stat st { };
    if (::stat(p.c_str(), &st) != 0)
        return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

SettingsLocation SettingsLocation::standard()
{
    return { paths::programFolder(), paths::keldarFolder() };
}

std::string SettingsFileInfo::captionSuffix() const
{
    if (!local)
        return {};
    return readOnly ? " (read-only local ini file)" : " (local ini file)";
}

SettingsFileInfo Settings::locate(const SettingsLocation &where)
{
    SettingsFileInfo info;
    fs::path local = where.programFolder / kFileName;
    std::error_code ec;
    if (!where.programFolder.empty() && fs::is_regular_file(local, ec)) {
        info.path = local;
        info.local = true;
        info.readOnly = isReadOnly(local);
    } else {
        info.path = where.userFolder / kFileName;
    }
    return info;
}

Settings Settings::fromText(std::string_view iniText)
{
    Settings s;
    readInto(s, IniFile::parse(iniText));
    return s;
}

Settings Settings::load(const SettingsLocation &where, ScreenSize screen, SettingsFileInfo *info)
{
    std::error_code ec;
    fs::create_directories(where.userFolder, ec);
    SettingsFileInfo found = locate(where);
    if (info)
        *info = found;

    Settings s;
    if (auto ini = IniFile::load(found.path))
        readInto(s, *ini);
    if (screen.width > 0 && s.posLeft > screen.width)
        s.posLeft = 10;
    if (screen.height > 0 && s.posTop > screen.height)
        s.posTop = 10;
    s.settleFirmwareFile(where.programFolder);
    return s;
}

void Settings::settleFirmwareFile(const fs::path &programFolder)
{
    const fs::path datedName = "Firmware_kxr_" + std::string(kFirmwareDate) + "_[CNT-ATMEGA32U4].hexc";
    const fs::path undatedName = "Firmware_kxr_[CNT-ATMEGA32U4].hexc";
    // beside the program, or in the data folder of an installed one
    fs::path folder = programFolder;
    for (const fs::path &name : { datedName, undatedName })
        if (const fs::path found = paths::findProgramData(programFolder, name); !found.empty()) {
            folder = found.parent_path();
            break;
        }
    const std::string dated = (folder / datedName).string();
    const std::string undated = (folder / undatedName).string();
    std::error_code ec;
    if (firmwareFile.empty() || !fs::exists(firmwareFile, ec)) {
        firmwareFile = undated;
        if (!fs::exists(firmwareFile, ec))
            firmwareFile = dated;
    }
    if (!debug)
        firmwareFile = dated;
}

std::string Settings::toText(std::string_view existing, std::vector<std::string> *refused) const
{
    IniFile ini = IniFile::parse(existing);
    for (const auto &k : kKeys) {
        if (k.write == Write::Never)
            continue;
        std::string text = std::visit(
            [&](auto member) -> std::string {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, TextKey>)
                    return this->*member.field;
                else if constexpr (std::is_same_v<M, IntKey>)
                    return std::to_string(this->*member.field);
                else
                    return (this->*member.field) ? "1" : "0";
            },
            k.member);
        if (!ini.setValue(k.section, k.key, text) && refused)
            refused->push_back(std::string(k.section) + "." + k.key);
    }
    return ini.toText();
}

std::string unstorableValues(const std::vector<std::string> &keys)
{
    std::string names;
    for (const std::string &k : keys)
        names += (names.empty() ? "" : ", ") + k;
    return names + (keys.size() == 1 ? " keeps its" : " keep their")
        + " earlier value: the new one holds a line break or another control character, which the settings "
          "file cannot hold";
}

Status Settings::save(const SettingsLocation &where) const
{
    SettingsFileInfo found = locate(where);
    if (found.readOnly)
        return {};
    auto existing = IniFile::load(found.path);
    if (!existing)
        return existing.status();
    // an unchanged file is not touched: its time stamp, its links and its layout stay
    const std::string before = existing->toText();
    std::vector<std::string> refused;
    const std::string after = toText(before, &refused);
    std::error_code ec;
    if (after != before || !fs::exists(found.path, ec)) {
        if (Status written = paths::writeFileAtomically(found.path, after); !written)
            return written;
    }
    return refused.empty() ? Status() : Status::failure(found.path.string() + ": " + unstorableValues(refused));
}

} // namespace kxr
