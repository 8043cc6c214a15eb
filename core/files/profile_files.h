#pragma once

#include "core/image/config_image.h"
#include "core/profile/profile_document.h"
#include "platform/result.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kxr {

// The profile file kinds, told apart by the extension in any letter case.
enum class ProfileFileKind { Xml, Bin, Hexe, Other };
ProfileFileKind profileFileKind(const std::filesystem::path &path);

// ---- .bin: the 985-byte record byte for byte, no header.

Status saveBinRecord(const ConfigRecord &record, const std::filesystem::path &path);
// Anything shorter than a record is refused; bytes past it are ignored. So is a record that
// cannot be a controller's profile: every byte 0, or a VID or PID of 0000 or FFFF (cleared or
// erased memory). Nothing else is checked: the record holds whatever the file holds.
Result<ConfigRecord> binRecord(std::string_view bytes);
Result<ConfigRecord> loadBinRecord(const std::filesystem::path &path);

// ---- .hexe: the whole 1024-byte image as Intel HEX, for factory use.

// Seals the record's setup region first (the sealed CRCs stay in the record, as the export
// always left them), then writes 32 data records of 32 bytes and the end record, CR LF.
std::string hexeText(ConfigRecord &record);
Status saveHexe(ConfigRecord &record, const std::filesystem::path &path);
// Back into an image, for checking a file; a bad line checksum, a missing end record or a
// byte of the image that no record holds fails it.
Result<ConfigImage> hexeImage(std::string_view text);

// ---- import of a .bin into the document

// What a .bin import needs from elsewhere. `recordToDocument` is the image-to-editors conversion;
// without it nothing can be imported. The others are the profile page's actions; empty ones
// are skipped.
struct BinImportSteps {
    std::function<void(const ConfigRecord &, ProfileDocument &)> recordToDocument; // `CNF_TO_GUI`
    std::function<void(ProfileDocument &)> resetProfile; // `BtnResetProfileClick`
    std::function<void(ProfileDocument &)> resetPresets; // `PflReset`
    std::function<void(ProfileDocument &, SelectControl)> presetChanged; // a preset selector's change action
    std::function<void(ProfileDocument &, int side)> sideChosen; // 1 "LEFT", 2 "RIGHT"
    std::function<void(ProfileDocument &)> checkHelp; // `CHECK_GUI_HELP`
};

// Record first, then reset, conversion and the option bytes: a file that cannot be a profile
// leaves the document as it was.
Status importBinProfile(ProfileDocument &doc, const std::filesystem::path &path, const BinImportSteps &steps);
// The profile option bytes applied to the profile page, as a connect and a .bin import both do:
// PCB (with `newPcbToo` also the SET PCB list), preset selections that exist at this time,
// side, mode, no-twist, split.
void applyProfileOptions(
    ProfileDocument &doc, const ProfileOptions &options, const BinImportSteps &steps, bool newPcbToo);
// The option-byte follow-ups of a .bin import: the record's options block as it stands.
void applyBinOptionBytes(ProfileDocument &doc, const ConfigRecord &record, const BinImportSteps &steps);

} // namespace kxr
