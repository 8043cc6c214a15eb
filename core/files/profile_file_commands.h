#pragma once

#include "core/buttons/buttons_table.h"
#include "core/files/profile_xml.h"
#include "core/image/config_image.h"
#include "core/profile/profile_conversion.h"
#include "core/profile/profile_document.h"
#include "platform/result.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kxr {

// The profile page's two file commands without their dialogs (btnWrite_PCClick and
// btnRead_PCClick): what an export writes and what an import runs, for every kind of file.
// The page and kxr_profile both come through here, so a file means the same to both.

inline constexpr std::string_view kNoPcbNotice = "ERROR. Device PCB[f04].";

// BtnProfileMakeClick: the option bytes as the profile page stages them, looked up by the texts
// the selectors show (0 for a text not in its key table). A dev_pcb_new still on "---" takes the
// main window's dev_pcb first. With a controller connected and still no PCB nothing is built.
Result<ProfileOptions> makeProfileOptions(ProfileDocument &doc, bool deviceConnected = false);

// The controller stores the USB name in 25 bytes, one character each; a name that would lose
// characters on the way gives the reason, empty when it fits.
inline constexpr std::size_t kDeviceNameLength = 25;
std::string deviceNameLoss(const ProfileDocument &doc);

struct ProfileExportContext {
    bool deviceConnected = false; // decides whether a missing PCB stops the options block
    bool hidDebugDump = false; // qui_dbg: a .bin export also writes FILE_HID_txt
    XmlExportOptions xml;
    AxesConversion axes = axesConversion();
    // Told when the options block could not be built; the record's previous block goes out.
    std::function<void(std::string_view)> notice;
};

// Writes the document to `path` by its extension. For .bin and .hexe the record is rebuilt first
// (setup region and calibration from the editors, options block from the page) and .hexe seals
// it; the record keeps what was written, as the tool's one record does. .xml writes the controls
// as they stand. Another extension writes nothing and fails.
Status exportProfile(ProfileDocument &doc, ConfigRecord &record, const std::filesystem::path &path,
    const ProfileExportContext &context = {});

// The debug dump the .bin export writes beside the file: the HID debug log, which nothing fills,
// so 1000 empty lines.
std::filesystem::path hidDebugDumpPath(const std::filesystem::path &binPath);

// What the pages would do while an import runs. Empty members are skipped unless noted.
struct ProfileImportHooks {
    AxesConversion axes = axesConversion();
    bool deviceConnected = false; // an .xml import builds the options block, as the export does
    std::function<void(std::string_view)> notice; // as in ProfileExportContext
    // BtnResetProfileClick; empty resets the document to the empty profile
    std::function<void(ProfileDocument &)> resetProfile;
    std::function<void(ProfileDocument &)> resetPresets; // PflReset
    std::function<void(ProfileDocument &, SelectControl)> presetChanged; // a preset selector's change action
    // 1 "LEFT", 2 "RIGHT" after a .bin set dev_side to "-----". Empty selects the side alone; a
    // page hook must not add the side's product-id offset again, the record's id carries it.
    std::function<void(ProfileDocument &, int side)> sideChosen;
    std::function<void(ProfileDocument &)> checkHelp; // CHECK_GUI_HELP
    std::function<void(ProfileDocument &)> axisButtonTypeChange; // ab_TypeChange; empty adapts the ranges
};

struct ProfileImportReport {
    XmlImportReport xml; // what an .xml import stepped around
    ButtonsCheck buttons; // the buttons table check that ends every import
    // The main window's flags after any import: the next device write carries the profile
    // option bytes (bin_profile_with_options) but not the PCB byte (bin_profile_with_options_pcb).
    bool withOptions = true;
    bool withOptionsPcb = false;
};

// Reads `path` (.xml or .bin by extension) into the document and the record's options block,
// then runs the steps that follow every import: the axes table check and the buttons table
// check. A file that cannot be read, is not well-formed or is shorter than a record fails before
// anything is reset: document and record stay as they were.
Result<ProfileImportReport> importProfile(ProfileDocument &doc, ConfigRecord &record, const std::filesystem::path &path,
    const ProfileImportHooks &hooks = {});

} // namespace kxr
