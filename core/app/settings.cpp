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

using AnyKey = std::variant<const SettingKey<int> *, const SettingKey<bool> *, const SettingKey<std::string> *>;

// In the order the file is written; the never-written keys are read only.
const AnyKey kKeys[] = {
    &setting::PosLeft,
    &setting::PosTop,
    &setting::TimerInterval,
    &setting::TimerIntervalClbr,
    &setting::TimerIntervalFirm,
    &setting::UserLocale,
    &setting::Debug,
    &setting::LiteGui,
    &setting::DecodeAlps,
    &setting::FirmwareFile,
    &setting::GripFirmwareFile,
    &setting::GripFirmwarePort,
    &setting::ConfigFile,
    &setting::AutoBindButtons,
    &setting::AutoSaveCalibration,
    &setting::ShowPcb,
    &setting::PageGui,
    &setting::ResetWindowsCalibration,
    &setting::ResetConfigOnFirmwareUpdate,
    &setting::ConfirmDeviceWrites,
    &setting::KeepBackups,
    &setting::Vid,
    &setting::Pid,
    &setting::AutoReadConfig,
    &setting::FeatureReportDelay,
    &setting::FlashFeatureReportDelay,
    &setting::UsbDebug,
    &setting::DevListFilter,
    &setting::DetectHid,
    &setting::DetectDbt,
    &setting::Factory,
    &setting::Workstation,
    &setting::BackupConfigChanges,
    &setting::MakerSite,
};

void readInto(Settings &s, const IniFile &ini)
{
    const Settings defaults;
    for (const AnyKey &any : kKeys) {
        std::visit(
            [&](auto key) {
                using T = std::remove_cvref_t<decltype(defaults.*key->field)>;
                auto raw = ini.value(key->section, key->name);
                if (!raw)
                    return;
                if constexpr (std::is_same_v<T, std::string>) {
                    s.*key->field = *raw;
                } else if constexpr (std::is_same_v<T, int>) {
                    auto v = IniFile::toInt(*raw);
                    if (v && *v != 0 && (*v < key->min || *v > key->max))
                        Trace::tool("INI : " + std::string(key->section) + "." + key->name + "[" + *raw
                            + "] out of range " + std::to_string(key->min) + ".." + std::to_string(key->max)
                            + ", default used.");
                    s.*key->field = v ? settingValue(*key, *v) : defaults.*key->field;
                } else {
                    auto v = IniFile::toInt(*raw);
                    s.*key->field = v ? *v != 0 : defaults.*key->field;
                }
            },
            any);
    }
}

bool isReadOnly(const fs::path &p)
{
    // the mode bits, not access(): root may write anything, yet the user marked it read-only
    struct stat st { };
    // A file whose mode cannot be read counts as writable, so save still goes on to try.
    if (::stat(p.c_str(), &st) != 0)
        return false;
    // One write bit, whoever it belongs to, makes the file writable: mode 0444 is read-only here,
    // 0644 is not.
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

int settingValue(const SettingKey<int> &key, int value)
{
    const bool outside = value != 0 && (value < key.min || value > key.max);
    if (outside || (value == 0 && key.zeroMeansDefault))
        return Settings {}.*key.field;
    return value;
}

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

// Load and save both come through here, so a local file that appears or goes away between them
// changes which file is used. readOnly is worked out for a local file alone; for the user's folder
// it stays false.
SettingsFileInfo Settings::locate(const SettingsLocation &where)
{
    SettingsFileInfo info;
    fs::path local = where.programFolder / kFileName;
    std::error_code ec;
    // An empty program folder would leave the bare file name, which would be looked up in the
    // current directory, hence the first test. A folder of that name does not count as a local
    // file.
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
    // A failure here is ignored: the settings can still be read from a local file or start from
    // the defaults.
    fs::create_directories(where.userFolder, ec);
    SettingsFileInfo found = locate(where);
    if (info)
        *info = found;

    Settings s;
    if (auto ini = IniFile::load(found.path))
        readInto(s, *ini);
    // Only positions past the right or bottom edge are reset: on a screen 1920 wide, 2500 becomes
    // 10 while 1920 and negative values stay.
    if (screen.width > 0 && s.posLeft > screen.width)
        s.posLeft = 10;
    if (screen.height > 0 && s.posTop > screen.height)
        s.posTop = 10;
    // Must follow the reading of the file, because it depends on both debug and firmwareFile.
    s.settleFirmwareFile(where.programFolder);
    return s;
}

void Settings::settleFirmwareFile(const fs::path &programFolder)
{
    const fs::path datedName = "Firmware_kxr_" + std::string(kFirmwareDate) + "_[CNT-ATMEGA32U4].hexc";
    const fs::path undatedName = "Firmware_kxr_[CNT-ATMEGA32U4].hexc";
    // beside the program, or in the data folder of an installed one
    fs::path folder = programFolder;
    // The dated name is tried first, and the first hit fixes the folder for both names. With no
    // hit the program folder stays, so the paths built below are still complete.
    for (const fs::path &name : { datedName, undatedName })
        if (const fs::path found = paths::findProgramData(programFolder, name); !found.empty()) {
            folder = found.parent_path();
            break;
        }
    const std::string dated = (folder / datedName).string();
    const std::string undated = (folder / undatedName).string();
    std::error_code ec;
    // A stored path that still exists is kept at this point. Otherwise the undated file is taken
    // if it is there, else the dated one.
    if (firmwareFile.empty() || !fs::exists(firmwareFile, ec)) {
        firmwareFile = undated;
        if (!fs::exists(firmwareFile, ec))
            firmwareFile = dated;
    }
    // Without debug the choice made above is overruled, even for a custom file that exists.
    if (!debug)
        firmwareFile = dated;
}

std::string Settings::toText(std::string_view existing, std::vector<std::string> *refused) const
{
    IniFile ini = IniFile::parse(existing);
    for (const AnyKey &any : kKeys) {
        std::visit(
            [&](auto key) {
                if (key->readOnly)
                    return;
                using T = std::remove_cvref_t<decltype(this->*key->field)>;
                if (key->unsetAtDefault && this->*key->field == Settings {}.*key->field)
                    return;
                std::string text;
                if constexpr (std::is_same_v<T, std::string>)
                    text = this->*key->field;
                else if constexpr (std::is_same_v<T, int>)
                    text = std::to_string(this->*key->field);
                else
                    text = (this->*key->field) ? "1" : "0";
                if (!ini.setValue(key->section, key->name, text) && refused)
                    refused->push_back(std::string(key->section) + "." + key->name);
            },
            any);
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
    // the rest is in the file: the message must not read as if nothing was saved
    return refused.empty() ? Status()
                           : Status::failure(found.path.string() + ": saved, but " + unstorableValues(refused));
}

} // namespace kxr
