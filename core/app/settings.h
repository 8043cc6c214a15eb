#pragma once

#include <filesystem>
#include <string>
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
    int userLocale = 0;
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
};

} // namespace kxr
