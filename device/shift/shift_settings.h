#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/settings.h"
#include "platform/result.h"

namespace kxr {

// Where "KXR_SHIFT.INI" was found and whether the window caption has to say so.
struct ShiftSettingsFile {
    std::filesystem::path path;
    bool local = false;

    // "" or " (local ini file)"
    std::string captionSuffix() const;
};

// VID and PID of one device slot as the file holds them: four hexadecimal characters.
struct ShiftSlotTexts {
    std::string vid = "8888";
    std::string pid = "8888";

    bool operator==(const ShiftSlotTexts &) const = default;
};

// The shift tool's options, one member per key of its settings file.
struct ShiftSettings {
    // the user's copy lives in KELDAR, a copy next to the program wins
    static constexpr const char *kUserFileName = "KXR_SHIFT.INI";
    static constexpr const char *kLocalFileName = "KXR_SHIFT.ini";
    static constexpr int kDefaultPollInterval = 200;

    // Main
    int positionX = 10;
    int positionY = 10;
    int pollInterval = kDefaultPollInterval; // ms
    bool debug = false; // kept and written back, nothing else
    bool autoStart = false;
    bool autoHide = false;
    // interface language: "EN", "RUS" or "CHS"; empty until the user chooses one (the
    // desktop's language is spoken then); read at start, kept on save
    std::string language;
    // USB: source, destinations A..D
    std::array<ShiftSlotTexts, 5> deviceIds {};
    bool devListFilter = false;

    static ShiftSettingsFile locate(const SettingsLocation &where);
    // Creates the KELDAR folder, then reads the file; a missing file or an unreadable value
    // gives the default.
    static ShiftSettings load(const SettingsLocation &where, ShiftSettingsFile *file = nullptr);
    static ShiftSettings fromText(std::string_view iniText);

    // Every key but AutoStart and AutoHide comes from this object; those two are read again
    // from `existing` and written back as they were, so the window never changes them.
    // `refused` gets "SECTION.Key" of every value the file cannot hold (a line break or another
    // control character): the file keeps its earlier value of those
    std::string toText(std::string_view existing = {}, std::vector<std::string> *refused = nullptr) const;
    // replaces the file atomically; a refused value is written as the file had it and named in
    // the failure
    Status save(const std::filesystem::path &file) const;
    // The user ticked or unticked AutoStart: only that key changes, at once, so the save at
    // close (which keeps what the file says) keeps it too.
    static Status saveAutoStart(const std::filesystem::path &file, bool autoStart);
    // The user chose a language ("EN", "RUS", "CHS"): only that key changes, at once.
    static Status saveLanguage(const std::filesystem::path &file, std::string_view code);

    bool operator==(const ShiftSettings &) const = default;
};

} // namespace kxr
