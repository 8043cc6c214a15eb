#pragma once

#include "core/profile/caption_translation.h"
#include "core/profile/profile_document.h"
#include "platform/result.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kxr {

// The XML exchange file: every stored control under its own name, both tables whole.

struct XmlExportOptions {
    // The captions the tables show; files always carry the canonical ones. Null: standard language.
    const CaptionTranslation *axesCaptions = nullptr;
    const CaptionTranslation *buttonsCaptions = nullptr;
};

// The file's text: built in one pass, no whitespace between elements, UTF-8.
std::string profileXml(const ProfileDocument &doc, const XmlExportOptions &options = {});
Status saveProfileXml(
    const ProfileDocument &doc, const std::filesystem::path &path, const XmlExportOptions &options = {});

// What the pages would do while an import runs. Empty members do nothing beyond the default noted.
struct XmlImportHooks {
    // `ab_TypeChange`: empty adapts the begin/end ranges to each slot's type (adaptAxisButtonRanges).
    std::function<void(ProfileDocument &)> axisButtonTypeChange;
    // The change action of `pfl_base`, `pfl_grip` or `pfl_panel`, run after its pending selection.
    std::function<void(ProfileDocument &, SelectControl)> presetChanged;
};

struct XmlImportReport {
    // One "Error, can't assing value." text per element that fitted no control.
    std::vector<std::string> errors;
    // Things the file got wrong that the import stepped around (a table shorter than announced).
    std::vector<std::string> warnings;
};

// The file's text in UTF-8: the encoding its declaration names (Windows-1251 in older files) is
// honoured; text that is not what it claims to be is refused rather than read garbled.
Result<std::string> profileTextAsUtf8(std::string_view text);

// Parses the whole text first: a file that is not well-formed changes nothing in the document.
Result<XmlImportReport> importProfileXml(ProfileDocument &doc, std::string_view xml, const XmlImportHooks &hooks = {});
Result<XmlImportReport> loadProfileXml(
    ProfileDocument &doc, const std::filesystem::path &path, const XmlImportHooks &hooks = {});

// The message shown for an element that fits no control.
std::string cantAssignMessage(
    std::string_view section, std::string_view type, std::string_view name, std::string_view data);

// "Logic (%)" slots take 0..100, "Hardware" slots 0..65535; values outside are pulled in.
void adaptAxisButtonRanges(ProfileDocument &doc);

// Files written before encoders had their own settings only marked the two table rows of an
// encoder by their mode text. Pairs of such rows get an encoder slot: an existing one with the
// same inputs, else the first free one.
void repairEncodersFromTable(ProfileDocument &doc);

// Hints of one page: controls that have a hint, in page order.
using PageHints = std::vector<std::pair<std::string, std::string>>;
// The hints file as bytes, Windows-1251 encoded. Characters 1251 lacks come out as "?".
Result<std::string> hintsXml(std::string_view page, const PageHints &hints);
Status saveHintsXml(const std::filesystem::path &path, std::string_view page, const PageHints &hints);

} // namespace kxr
