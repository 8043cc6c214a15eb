#pragma once

#include "core/files/profile_wizard.h"
#include "core/image/config_image.h"
#include "core/profile/profile_document.h"
#include "platform/result.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kxr {

// The EEPROM batch maker: every entry of a description file through the profile wizard and out
// as an EEPROM-structure file and an image file, for the programmer on the production line.

inline constexpr std::string_view kBatchDescriptionFile = "EEPROM.CXML";
inline constexpr std::string_view kBatchFileMissing = "File not exists";
inline constexpr std::string_view kBatchNodeMissing = "EEPROM node not exists";
inline constexpr std::string_view kBatchProgress = "Create EEPROM Profiles";
inline constexpr std::size_t kBatchDescriptionLimit = 1u << 20;

// One child of "EEPROM": its element name and attribute texts (missing ones empty).
struct BatchEntry {
    std::string name;
    std::string pcb, base, grip, panel, aux, notwist; // p_pcb .. p_notwist
};

// The entries in document order; fails with kBatchFileMissing, kBatchNodeMissing, or the reason
// a file that is there cannot be one (a folder, a device, not well-formed, an entry name twice).
Result<std::vector<BatchEntry>> readBatchDescription(const std::filesystem::path &file);
// the same on the file's text
Result<std::vector<BatchEntry>> parseBatchDescription(std::string_view text);

// "Create EEPROM Profiles [" + name + "]"
std::string batchProgressText(std::string_view name);

struct BatchObserver {
    std::function<void(std::size_t index, std::size_t count, const std::string &name)> entry;
    std::function<void(const std::string &message)> wizardMessage; // shown, the batch goes on
    // the wizard would not build this entry: it gets no files, and the batch goes on
    std::function<void(const std::string &name, const std::string &message)> refused;
    std::function<void(const std::filesystem::path &file)> written;
    // the Ctrl look at an entry before it is built
    std::function<void(const std::string &details)> inspect;
    // the entry that ended the batch and why; `unreadable` when its PCB, Base or Grip is no number
    std::function<void(const std::string &reason, bool unreadable)> stopped;
};

// Runs the entries until one without a name or without a positive PCB, Base and Grip; the files
// written before it stay. An entry the wizard refuses gets no files (they would hold the previous
// entry's profile). An export failure stops the batch and is returned.
Status runEepromBatch(ProfileDocument &doc, ConfigRecord &record, const std::vector<BatchEntry> &entries,
    const std::filesystem::path &folder, const WizardContext &context = {}, const BatchObserver &observer = {});

} // namespace kxr
