#pragma once

#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/result.h"

namespace kxr {

// Where the settings file may be: next to the program (wins when present) or in the user's
// KELDAR folder.
struct SettingsLocation {
    std::filesystem::path programFolder;
    std::filesystem::path userFolder; // .../KELDAR

    static SettingsLocation standard();
};

struct SettingsFileInfo {
    std::filesystem::path path;
    bool local = false;
    bool readOnly = false;

    // appended to the window caption: "", " (local ini file)" or " (read-only local ini file)"
    std::string captionSuffix() const;
};

struct ScreenSize {
    int width = 0; // 0: unknown, positions are taken as they are
    int height = 0;
};

// What a save says of values the settings file could not hold, by "SECTION.Key".
std::string unstorableValues(const std::vector<std::string> &keys);

struct Settings;

// One key of "KXR_JOY_SETUP.ini", typed: its section and name, the member that holds its value
// (whose initial value is the default) and, for a number, the range beyond which a value is a
// mistake (a delay of 2147483647 ms freezes the tool). The file is read and written through
// these, and the tool changes a setting through one of them.
template <typename T> struct SettingKey {
    const char *section;
    const char *name;
    T Settings::*field;
    int min = 0; // numbers only
    int max = 0;
    bool zeroMeansDefault = false; // a 0 stands for the default
    bool readOnly = false; // read, never written
    // the default stands for a choice not made yet: not written while it holds it
    bool unsetAtDefault = false;
};

// The configuration tool's options, one member per key of "KXR_JOY_SETUP.ini".
struct Settings {
    static constexpr const char *kFileName = "KXR_JOY_SETUP.ini";

    // MAIN
    int posLeft = 10; // key PoxLeft
    int posTop = 10;
    int factory = 0; // read, never written
    int workstation = 0; // read, never written
    bool debug = false; // qui_dbg
    bool showPcb = false; // qui_pcb
    bool liteGui = false;
    bool decodeAlps = false; // qui_alps
    bool resetWindowsCalibration = false; // clear_osreg
    bool resetConfigOnFirmwareUpdate = false; // clear_profile
    // SAVE KXR DEVICE lists what changes on the controller and asks first
    bool confirmDeviceWrites = false;
    bool backupConfigChanges = true; // backup_profile; read, never written
    // the newest backups kept per controller after each save; 0 keeps all
    int keepBackups = 0;
    // the maker's web site the logo opens (installation data); read, never written
    std::string makerSite;
    // the item of the language list; -1 until the user chooses one: the desktop's language
    int userLocale = -1;
    int timerInterval = 100;
    int timerIntervalClbr = 50;
    int timerIntervalFirm = 1000;
    std::string firmwareFile;
    std::string gripFirmwareFile;
    int gripFirmwarePort = 5;
    std::string configFile;
    bool autoBindButtons = false;
    bool autoSaveCalibration = true;
    std::string pageGui;
    // USB
    std::string vid = "8888";
    std::string pid = "8888";
    bool autoReadConfig = true;
    bool usbDebug = false; // usb_dbg
    int featureReportDelay = 20;
    int flashFeatureReportDelay = 20;
    bool devListFilter = false;
    bool detectHid = true;
    bool detectDbt = true;

    static SettingsFileInfo locate(const SettingsLocation &where);

    // Reads the file (missing file: defaults; unparsable numbers: the key's default), creates
    // the KELDAR folder, resets off-screen positions and settles the firmware file.
    static Settings load(const SettingsLocation &where, ScreenSize screen = {}, SettingsFileInfo *info = nullptr);
    static Settings fromText(std::string_view iniText);

    // Writes every writable key; a read-only local file is left alone. Keys the tool never
    // writes (and unknown keys) keep whatever the file had. A value the file cannot hold (a
    // line break or another control character) keeps the file's earlier value; the others are
    // written and the failure names the key.
    Status save(const SettingsLocation &where) const;
    // `refused` gets "SECTION.Key" of every value that could not be written
    std::string toText(std::string_view existing = {}, std::vector<std::string> *refused = nullptr) const;

    // "Firmware_kxr_20240124_[CNT-ATMEGA32U4].hexc" in the program folder unless debug keeps
    // a custom file that exists.
    void settleFirmwareFile(const std::filesystem::path &programFolder);

    bool operator==(const Settings &) const = default;

    template <typename T> const T &get(const SettingKey<T> &key) const { return this->*key.field; }
    // A number outside its range, or a 0 that stands for the default, is the default, as when
    // the file holds it. True when the setting changed.
    template <typename T> bool set(const SettingKey<T> &key, T value);
};

// Every key, in the order the file is written; the read-only ones come last.
namespace setting {
// MAIN
inline constexpr SettingKey<int> PosLeft { "MAIN", "PoxLeft", &Settings::posLeft, -32768, 32767 };
inline constexpr SettingKey<int> PosTop { "MAIN", "PosTop", &Settings::posTop, -32768, 32767 };
inline constexpr SettingKey<int> TimerInterval { "MAIN", "TimerInterval", &Settings::timerInterval, 10, 10000, true };
inline constexpr SettingKey<int> TimerIntervalClbr { "MAIN", "TimerIntervalClbr", &Settings::timerIntervalClbr, 10,
    10000, true };
inline constexpr SettingKey<int> TimerIntervalFirm { "MAIN", "TimerIntervalFirm", &Settings::timerIntervalFirm, 10,
    60000, true };
inline constexpr SettingKey<int> UserLocale { "MAIN", "UserLocale", &Settings::userLocale, -1, 2, false, false, true };
inline constexpr SettingKey<bool> Debug { "MAIN", "Debug", &Settings::debug };
inline constexpr SettingKey<bool> LiteGui { "MAIN", "LiteGUI", &Settings::liteGui };
inline constexpr SettingKey<bool> DecodeAlps { "MAIN", "DecodeALPS", &Settings::decodeAlps };
inline constexpr SettingKey<std::string> FirmwareFile { "MAIN", "FirmwareFile", &Settings::firmwareFile };
inline constexpr SettingKey<std::string> GripFirmwareFile { "MAIN", "GripFirmwareFile", &Settings::gripFirmwareFile };
inline constexpr SettingKey<int> GripFirmwarePort { "MAIN", "GripFirmwarePort", &Settings::gripFirmwarePort, 0, 8 };
inline constexpr SettingKey<std::string> ConfigFile { "MAIN", "ConfigFile", &Settings::configFile };
inline constexpr SettingKey<bool> AutoBindButtons { "MAIN", "AutoBindButtons", &Settings::autoBindButtons };
inline constexpr SettingKey<bool> AutoSaveCalibration { "MAIN", "AutoSaveCalibration", &Settings::autoSaveCalibration };
inline constexpr SettingKey<bool> ShowPcb { "MAIN", "ShowPCB", &Settings::showPcb };
inline constexpr SettingKey<std::string> PageGui { "MAIN", "PageGUI", &Settings::pageGui };
inline constexpr SettingKey<bool> ResetWindowsCalibration { "MAIN", "ResetWindowsCalibration",
    &Settings::resetWindowsCalibration };
inline constexpr SettingKey<bool> ResetConfigOnFirmwareUpdate { "MAIN", "ResetConfigOnFirmwareUpdate",
    &Settings::resetConfigOnFirmwareUpdate };
inline constexpr SettingKey<bool> ConfirmDeviceWrites { "MAIN", "ConfirmDeviceWrites", &Settings::confirmDeviceWrites };
inline constexpr SettingKey<int> KeepBackups { "MAIN", "KeepBackups", &Settings::keepBackups, 0, 100000 };
// USB
inline constexpr SettingKey<std::string> Vid { "USB", "VID", &Settings::vid };
inline constexpr SettingKey<std::string> Pid { "USB", "PID", &Settings::pid };
inline constexpr SettingKey<bool> AutoReadConfig { "USB", "AutoReadConfig", &Settings::autoReadConfig };
inline constexpr SettingKey<int> FeatureReportDelay { "USB", "FeatureReportDelay", &Settings::featureReportDelay, 1,
    1000, true };
inline constexpr SettingKey<int> FlashFeatureReportDelay { "USB", "FlashFeatureReportDelay",
    &Settings::flashFeatureReportDelay, 1, 1000, true };
inline constexpr SettingKey<bool> UsbDebug { "USB", "Debug", &Settings::usbDebug };
inline constexpr SettingKey<bool> DevListFilter { "USB", "DevListFilter", &Settings::devListFilter };
inline constexpr SettingKey<bool> DetectHid { "USB", "DetectHID", &Settings::detectHid };
inline constexpr SettingKey<bool> DetectDbt { "USB", "DetectDBT", &Settings::detectDbt };
// read only: installation and factory data
inline constexpr SettingKey<int> Factory { "MAIN", "Factory", &Settings::factory, 0, 255, false, true };
inline constexpr SettingKey<int> Workstation { "MAIN", "Workstation", &Settings::workstation, 0, 255, false, true };
inline constexpr SettingKey<bool> BackupConfigChanges { "MAIN", "BackupConfigChanges", &Settings::backupConfigChanges,
    false, false, false, true };
inline constexpr SettingKey<std::string> MakerSite { "MAIN", "MakerSite", &Settings::makerSite, {}, {}, false, true };
} // namespace setting

// What a number of `key` stands for: its default when outside the range or a 0 that means it.
int settingValue(const SettingKey<int> &key, int value);

template <typename T> bool Settings::set(const SettingKey<T> &key, T value)
{
    if constexpr (std::is_same_v<T, int>)
        value = settingValue(key, value);
    if (this->*key.field == value)
        return false;
    this->*key.field = std::move(value);
    return true;
}

} // namespace kxr
