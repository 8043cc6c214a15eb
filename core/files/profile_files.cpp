#include "core/files/profile_files.h"

#include "core/files/file_io.h"
#include "core/files/intel_hex.h"
#include "core/image/hex_text.h"
#include "core/profile/vocabulary.h"
#include "platform/paths.h"

#include <algorithm>

namespace kxr {

namespace {

constexpr std::size_t kHexeRecordBytes = 32;

// Selects the key's text in a preset selector, then runs its change action.
void choosePreset(ProfileDocument &doc, const BinImportSteps &steps, std::string_view selector, const Vocabulary &keys,
    std::uint8_t code)
{
    // The code is an index into the key table. When it lies outside, the change action is skipped
    // too, but the caller has already stored the code in its digit control.
    if (code >= keys.size())
        return; // outside the table: the selector stays as reset
    const SelectControl control = selectControl(selector);
    doc.selectText(control, keys.text(code));
    if (steps.presetChanged)
        steps.presetChanged(doc, control);
}

} // namespace

ProfileFileKind profileFileKind(const std::filesystem::path &path)
{
    // The extension is upper-cased once, so the comparisons below need only the capital form and
    // .bin, .Bin and .BIN are the same kind.
    const std::string ext = upperExtension(path);
    if (ext == ".XML")
        return ProfileFileKind::Xml;
    if (ext == ".BIN")
        return ProfileFileKind::Bin;
    if (ext == ".HEXE")
        return ProfileFileKind::Hexe;
    return ProfileFileKind::Other;
}

// Writes the bytes as they stand and does not seal them, unlike saveHexe; the CRCs in the file are
// whatever the record held.
Status saveBinRecord(const ConfigRecord &record, const std::filesystem::path &path)
{
    const auto bytes = record.bytes();
    return paths::writeFileAtomically(
        path, std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
}

Result<ConfigRecord> binRecord(std::string_view bytes)
{
    if (bytes.size() < record::kSize)
        return Result<ConfigRecord>::failure("the file holds " + std::to_string(bytes.size())
            + " bytes; a profile record needs " + std::to_string(record::kSize));
    ConfigRecord record;
    std::copy_n(reinterpret_cast<const std::uint8_t *>(bytes.data()), record::kSize, record.bytes().begin());
    // erased (0xFF) or cleared (0x00) memory is no profile: written to a controller it would
    // wipe it, and no controller answers to such an id
    const auto held = record.bytes();
    if (std::all_of(held.begin(), held.end(), [](std::uint8_t b) { return b == 0; }))
        return Result<ConfigRecord>::failure("not a profile: every byte of the record is 0");
    const std::uint16_t vid = record.get(setup::kVendorId);
    const std::uint16_t pid = record.get(setup::kProductId);
    const auto unusable = [](std::uint16_t id) { return id == 0x0000 || id == 0xFFFF; };
    if (unusable(vid) || unusable(pid))
        return Result<ConfigRecord>::failure("not a profile: VID " + formatHex4(vid) + " PID " + formatHex4(pid)
            + (vid == 0xFFFF || pid == 0xFFFF ? " is erased memory" : " is cleared memory")
            + ", not a controller's identity");
    return record;
}

Result<ConfigRecord> loadBinRecord(const std::filesystem::path &path)
{
    Result<std::string> content = readWholeFile(path, kBinFileLimit);
    if (!content)
        return Result<ConfigRecord>::failure(content.error());
    return binRecord(*content);
}

std::string hexeText(ConfigRecord &record)
{
    // Has to precede the image, which is built from the record and would otherwise carry the old
    // CRCs. It is also why the record is not const.
    record.seal();
    const ConfigImage image = ConfigImage::fromRecord(record);
    const auto bytes = image.bytes();
    std::string text;
    // One line takes a colon, two hex digits for each of 32 data and 5 framing bytes (count, two
    // address bytes, type, checksum) and CR LF: 1 + 74 + 2 = 77 characters. For 1024 bytes that is
    // 32 lines plus one for the shorter end record, so 33 * 77 = 2541 characters are enough.
    text.reserve((1 + 2 * (kHexeRecordBytes + 5) + 2) * (device::kSize / kHexeRecordBytes + 1));
    // device::kSize must be a multiple of the 32-byte line, or the last subspan would run past the
    // image. The last address is 992, well within 16 bits.
    for (std::size_t address = 0; address < device::kSize; address += kHexeRecordBytes) {
        text += hexDataRecord(static_cast<std::uint16_t>(address), bytes.subspan(address, kHexeRecordBytes));
        text += "\r\n";
    }
    text += kHexEndRecord;
    text += "\r\n";
    return text;
}

Status saveHexe(ConfigRecord &record, const std::filesystem::path &path)
{
    return paths::writeFileAtomically(path, hexeText(record));
}

Result<ConfigImage> hexeImage(std::string_view text)
{
    Result<HexImage> read = readIntelHex(text, device::kSize);
    if (!read)
        return Result<ConfigImage>::failure(read.error());
    if (read->badLines > 0)
        return Result<ConfigImage>::failure(std::to_string(read->badLines) + " lines with a wrong checksum");
    // the export writes every byte and the end record: anything less is a file cut short
    if (!read->ended)
        return Result<ConfigImage>::failure(
            "no end record (" + std::string(kHexEndRecord) + "): the file is cut short");
    if (read->covered != device::kSize)
        return Result<ConfigImage>::failure("the records hold " + std::to_string(read->covered) + " of the "
            + std::to_string(device::kSize) + " bytes of the image");
    ConfigImage image;
    std::copy(read->bytes.begin(), read->bytes.end(), image.bytes().begin());
    return image;
}

void applyProfileOptions(
    ProfileDocument &doc, const ProfileOptions &options, const BinImportSteps &steps, bool newPcbToo)
{
    // The code doubles as the list index for both PCB lists. A code outside the table leaves both
    // selections alone.
    if (options.pcb < vocab::kPcbs.size()) {
        doc.select(selectControl("dev_pcb"), options.pcb);
        if (newPcbToo)
            doc.select(selectControl("dev_pcb_new"), options.pcb);
    }

    if (steps.resetPresets)
        steps.resetPresets(doc);
    // The code is stored before the selector is touched, so it stays known even when the list
    // cannot show it. Base comes before grip because its change action may refill the lists that
    // depend on the base.
    doc.setDigit(digitControl("hwd_report_profile_base"), options.base);
    choosePreset(doc, steps, "pfl_base", vocab::kBaseKeys, options.base);
    doc.setDigit(digitControl("hwd_report_profile_grip"), options.grip);
    choosePreset(doc, steps, "pfl_grip", vocab::kGripKeys, options.grip);

    const unsigned flags = options.flags;
    // Entry 0 is set first and stays for any side value other than 1 or 2, or when there is no
    // sideChosen hook; an earlier side cannot linger.
    doc.select(selectControl("dev_side"), 0);
    const unsigned side = ProfileOptions::kSide.get(flags);
    if ((side == 1 || side == 2) && steps.sideChosen)
        steps.sideChosen(doc, static_cast<int>(side));
    doc.select(selectControl("dev_mode"), static_cast<int>(ProfileOptions::kDeviceMode.get(flags)));
    doc.setChecked(checkControl("dev_notwist"), ProfileOptions::kNoTwist.get(flags) != 0);
    doc.setChecked(checkControl("dev_split"), ProfileOptions::kSplit.get(flags) != 0);
    if (steps.checkHelp)
        steps.checkHelp(doc);

    // The panel waits until base and grip have been chosen and their change actions have run.
    doc.setDigit(digitControl("hwd_report_profile_panel"), options.panel);
    choosePreset(doc, steps, "pfl_panel", vocab::kPanelKeys, options.panel);
}

void applyBinOptionBytes(ProfileDocument &doc, const ConfigRecord &record, const BinImportSteps &steps)
{
    // the file's bytes as they are: an erased 0xFF names no item and changes nothing
    const auto block = record.optionsBlock();
    // The five option bytes sit together inside the options block, so each offset counts from
    // kFirstOptionsBlockByte and not from the start of the block.
    const auto byte = [&](std::size_t n) { return block[ProfileOptions::kFirstOptionsBlockByte + n]; };
    ProfileOptions options;
    options.panel = byte(ProfileOptions::kPanelByte);
    options.flags = byte(ProfileOptions::kFlagsByte);
    options.grip = byte(ProfileOptions::kGripByte);
    options.base = byte(ProfileOptions::kBaseByte);
    options.pcb = byte(ProfileOptions::kPcbByte);
    applyProfileOptions(doc, options, steps, true);
}

Status importBinProfile(ProfileDocument &doc, const std::filesystem::path &path, const BinImportSteps &steps)
{
    // Checked even before the file is opened: resetting without a conversion would only empty the
    // profile.
    if (!steps.recordToDocument)
        return Status::failure("reading a .bin profile needs the record conversions, which this build lacks");
    // the whole record is read and checked before the profile is reset
    Result<ConfigRecord> record = loadBinRecord(path);
    if (!record)
        return record.status();
    if (steps.resetProfile)
        steps.resetProfile(doc);
    // The conversion follows the reset, which would otherwise wipe it. The option bytes come last
    // so that their selections and change actions act on the converted profile.
    steps.recordToDocument(*record, doc);
    applyBinOptionBytes(doc, *record, steps);
    return {};
}

} // namespace kxr
