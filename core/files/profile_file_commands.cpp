/*
 * Moves a profile between the page's document, the device record and a file, taking the route the
 * file's extension selects. An export to .bin or .hexe converts the document into the record,
 * stages the option bytes over it and writes the result, while .xml goes straight from document to
 * file. An import resets the document, applies the file and ends with the table checks for either
 * format. Document and record are changed in place, so the order matters: option bytes follow the
 * conversion on export, and the reset comes before the file's values on import.
 */
#include "core/files/profile_file_commands.h"

#include "core/files/file_io.h"
#include "core/files/preset_selection.h"
#include "core/files/profile_files.h"
#include "core/profile/vocabulary.h"
#include "platform/paths.h"

#include <algorithm>
#include <string>

namespace kxr {

namespace {

constexpr std::string_view kNoPcb = "---";
constexpr int kHidDebugLines = 1000;

// The options block the page builds, or the record's own when it cannot be built.
void stageOptions(ProfileDocument &doc, ConfigRecord &record, bool deviceConnected,
    const std::function<void(std::string_view)> &notice)
{
    const Result<ProfileOptions> options = makeProfileOptions(doc, deviceConnected);
    // The failure is not passed on: the caller carries on with the block already in the record,
    // and the notice is the one sign of it.
    if (!options) {
        if (notice)
            notice(options.error());
        return;
    }
    // The length comes from the source block, so the record's block must be at least as long.
    const auto block = options->optionsBlock();
    std::copy(block.begin(), block.end(), record.optionsBlock().begin());
}

// A hook that is set replaces doc.reset() rather than adding to it, so it has to do the whole
// clearing itself.
void resetProfile(ProfileDocument &doc, const ProfileImportHooks &hooks)
{
    if (hooks.resetProfile)
        hooks.resetProfile(doc);
    else
        doc.reset();
}

// The side from the option bytes, without the side buttons' product-id offset: the record's
// product id carries it already, and adding it again would push the id past four digits.
void chooseSideOnly(ProfileDocument &doc, int side)
{
    doc.select(selectControl("dev_side"), side);
}

} // namespace

std::string deviceNameLoss(const ProfileDocument &doc)
{
    const std::string &name = doc.text(textControl("dev_name"));
    std::size_t characters = 0;
    bool wide = false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // UTF-8 continuation bytes look like 10xxxxxx and are not counted. The letter é is C3 A9
        // and counts once, so a name of 25 such letters passes although it takes 50 bytes.
        if ((c & 0xC0) == 0x80)
            continue; // inside a character
        ++characters;
        // U+0100 and above take more than two bytes' lead: 0xC4 is the first such lead byte
        wide = wide || c >= 0xC4;
    }
    // Tested before the length, so a name that is both too long and has wide characters reports
    // the characters.
    if (wide)
        return "dev_name: \"" + name + "\" has characters the controller cannot store (one byte each, "
            + "U+0000..U+00FF); they would be lost";
    if (characters > kDeviceNameLength)
        return "dev_name: \"" + name + "\" is longer than " + std::to_string(kDeviceNameLength)
            + " characters; the controller keeps the first " + std::to_string(kDeviceNameLength);
    return {};
}

// Can change the document as well as read it, because the SET PCB list may be filled in from the
// main window's list first.
Result<ProfileOptions> makeProfileOptions(ProfileDocument &doc, bool deviceConnected)
{
    const SelectControl pcbNew = selectControl("dev_pcb_new");
    const SelectControl pcbMain = selectControl("dev_pcb");
    const auto noPcb = [&](SelectControl c) {
        const std::string_view text = doc.selectedText(c);
        return text.empty() || text == kNoPcb;
    };
    // The index is copied, not the text, so both lists must hold the same PCBs in the same order.
    if (noPcb(pcbNew) && !noPcb(pcbMain))
        doc.select(pcbNew, doc.selected(pcbMain));
    // Without a controller a missing PCB is let through to the lookup below, so a profile can
    // still be written offline.
    if (deviceConnected && noPcb(pcbNew))
        return Result<ProfileOptions>::failure(std::string(kNoPcbNotice));

    ProfileOptions o;
    o.pcb = static_cast<std::uint8_t>(vocab::kPcbs.indexOf(doc.selectedText(pcbNew)));
    // The presets go through presetCode and not through a lookup of the shown text, so a stored
    // code that the list cannot show yet is kept.
    o.base = presetCode(doc, PresetSelector::Base);
    o.grip = presetCode(doc, PresetSelector::Grip);
    o.panel = presetCode(doc, PresetSelector::Panel);
    unsigned flags = 0;
    // A negative index cast to unsigned would become a huge number and put false bits into the
    // field, so it counts as entry 0. The mode below is treated the same way.
    flags
        = ProfileOptions::kSide.put(flags, static_cast<unsigned>(std::max(0, doc.selected(selectControl("dev_side")))));
    flags = ProfileOptions::kDeviceMode.put(
        flags, static_cast<unsigned>(std::max(0, doc.selected(selectControl("dev_mode")))));
    flags = ProfileOptions::kNoTwist.put(flags, doc.checked(checkControl("dev_notwist")) ? 1 : 0);
    flags = ProfileOptions::kSplit.put(flags, doc.checked(checkControl("dev_split")) ? 1 : 0);
    o.flags = static_cast<std::uint8_t>(flags);
    return o;
}

std::filesystem::path hidDebugDumpPath(const std::filesystem::path &binPath)
{
    // Appending with += adds no separator and keeps the extension: stick.bin gives
    // stick.bin_HID_txt in the same folder.
    std::filesystem::path dump = binPath;
    dump += "_HID_txt";
    return dump;
}

Status exportProfile(
    ProfileDocument &doc, ConfigRecord &record, const std::filesystem::path &path, const ProfileExportContext &context)
{
    const ProfileFileKind kind = profileFileKind(path);
    if (kind == ProfileFileKind::Xml)
        return saveProfileXml(doc, path, context.xml);
    // Refused before the conversion, so an unknown extension leaves the record untouched.
    if (kind == ProfileFileKind::Other)
        return Status::failure("not a profile file: use .xml, .bin or .hexe");

    // the setup region starts from zeros; the axes bring the calibration block with them
    GUI_TO_CNF(doc, record, context.axes);
    stageOptions(doc, record, context.deviceConnected, context.notice);
    // Comes after the conversion and the options because saveHexe seals the record, and a setup
    // byte changed later would no longer match its CRCs.
    if (kind == ProfileFileKind::Hexe)
        return saveHexe(record, path);

    if (Status written = saveBinRecord(record, path); !written)
        return written;
    // The .bin is already on disk here; a dump that cannot be written still makes the whole export
    // report failure.
    if (context.hidDebugDump) {
        std::string lines;
        for (int i = 0; i < kHidDebugLines; ++i)
            lines += "\r\n";
        return paths::writeFileAtomically(hidDebugDumpPath(path), lines);
    }
    return {};
}

Result<ProfileImportReport> importProfile(
    ProfileDocument &doc, ConfigRecord &record, const std::filesystem::path &path, const ProfileImportHooks &hooks)
{
    ProfileImportReport report;
    const ProfileFileKind kind = profileFileKind(path);
    if (kind == ProfileFileKind::Bin) {
        BinImportSteps steps;
        ConfigRecord read;
        // Keeps a copy of the record that was read, since importBinProfile itself hands back only
        // a status.
        steps.recordToDocument = [&](const ConfigRecord &r, ProfileDocument &d) {
            read = r;
            CNF_TO_GUI(r, d, hooks.axes);
        };
        steps.resetProfile = [&](ProfileDocument &d) { resetProfile(d, hooks); };
        steps.resetPresets = hooks.resetPresets;
        steps.presetChanged = hooks.presetChanged;
        steps.sideChosen = hooks.sideChosen ? hooks.sideChosen : chooseSideOnly;
        steps.checkHelp = hooks.checkHelp;
        if (Status status = importBinProfile(doc, path, steps); !status)
            return Result<ProfileImportReport>::failure(status.error());
        // Reached only on success, so a refused .bin leaves the caller's record as it was.
        record = read;
    } else if (kind == ProfileFileKind::Xml) {
        Result<std::string> text = readWholeFile(path, kXmlFileLimit);
        if (!text)
            return Result<ProfileImportReport>::failure(text.error());
        // the parser sees the whole file before anything is applied; a bad file undoes the reset
        const ProfileDocument::State before = doc.snapshot();
        resetProfile(doc, hooks);
        XmlImportHooks xmlHooks;
        xmlHooks.axisButtonTypeChange = hooks.axisButtonTypeChange;
        xmlHooks.presetChanged = hooks.presetChanged;
        Result<XmlImportReport> xml = importProfileXml(doc, *text, xmlHooks);
        if (!xml) {
            // Undoes both the reset and whatever the import had applied. The record needs no undo,
            // as its options are staged only after this point.
            doc.restore(before);
            return Result<ProfileImportReport>::failure(xml.error());
        }
        report.xml = std::move(*xml);
        // A name the controller cannot hold in full is only a warning; the document keeps the text
        // from the file.
        if (std::string lost = deviceNameLoss(doc); !lost.empty())
            report.xml.warnings.push_back(std::move(lost));
        // Only the options block of the record follows an .xml import here; exportProfile rebuilds
        // the rest when a .bin or .hexe is written.
        stageOptions(doc, record, hooks.deviceConnected, hooks.notice);
        repairEncodersFromTable(doc);
    } else {
        return Result<ProfileImportReport>::failure(kind == ProfileFileKind::Hexe
                ? ".hexe files are written only; read the .xml or .bin the image came from"
                : "not a profile file: use .xml or .bin");
    }

    // what follows every import; the buttons table check also runs after any change of the table
    if (hooks.axes.checkTable)
        hooks.axes.checkTable(doc);
    // Runs after the checkTable hook so that the report describes the table as that hook left it.
    report.buttons = checkButtonsTable(doc);
    return report;
}

} // namespace kxr
