#include "core/files/profile_file_commands.h"

#include "core/profile/profile_conversion.h"

#include "core/axes/axes_table.h"
#include "core/files/file_io.h"
#include "core/files/intel_hex.h"
#include "core/files/preset_selection.h"
#include "core/files/profile_files.h"
#include "core/profile/vocabulary.h"

#include "tests/fixtures/random_profile.h"
#include "tests/fixtures/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace kxr;

namespace {

// Where two documents differ, as control names and table cells, for the failure message.
std::vector<std::string> differences(const ProfileDocument &a, const ProfileDocument &b)
{
    std::vector<std::string> out;
    const ProfileSchema &schema = profileSchema();
    for (std::size_t i = 0; i < schema.controls.size(); ++i) {
        if (!(a.state(i) == b.state(i)))
            out.push_back(schema.controls[i].name + " [" + a.data(i) + "] then [" + b.data(i) + "]");
    }
    for (TableId id : { TableId::Axes, TableId::Buttons }) {
        const TextTable &t = a.table(id);
        for (std::size_t r = 0; r < t.rows; ++r) {
            for (std::size_t c = 0; c < t.columns; ++c) {
                if (t.at(r, c) != b.table(id).at(r, c)) {
                    out.push_back(std::string(id == TableId::Axes ? "TBL_AXS" : "TBL_BTN") + " " + std::to_string(r)
                        + "," + t.at(0, c) + " [" + t.at(r, c) + "] then [" + b.table(id).at(r, c) + "]");
                }
            }
        }
    }
    return out;
}

std::string joined(const std::vector<std::string> &lines)
{
    std::ostringstream out;
    for (std::size_t i = 0; i < lines.size() && i < 40; ++i)
        out << lines[i] << "\n";
    if (lines.size() > 40)
        out << "... " << lines.size() - 40 << " more\n";
    return out.str();
}

// A document as a load leaves it: a random profile through the record and back, so that it
// holds only what the record can say, and the checks have run.
ProfileDocument loadedDocument(std::mt19937 &rng)
{
    ProfileDocument random = test::randomDocument(rng);
    ConfigRecord record;
    GUI_TO_CNF(random, record);
    ProfileDocument doc;
    CNF_TO_GUI(record, doc);
    // the PCB the main window knows travels in the option bytes only
    doc.select(selectControl("dev_pcb"), static_cast<int>(rng() % vocab::kPcbs.size()));
    return doc;
}

// The wizard's selectors offer every key once the presets are reset; which keys a real PCB
// offers is the wizard's business.
ProfileImportHooks everyKeyOffered()
{
    ProfileImportHooks hooks;
    hooks.resetPresets = [](ProfileDocument &doc) {
        auto all = [](const Vocabulary &keys) {
            std::vector<std::string> items;
            for (std::string_view k : keys.items())
                items.emplace_back(k);
            return items;
        };
        doc.setItems(selectControl("pfl_base"), all(vocab::kBaseKeys));
        doc.setItems(selectControl("pfl_grip"), all(vocab::kGripKeys));
        doc.setItems(selectControl("pfl_panel"), all(vocab::kPanelKeys));
    };
    return hooks;
}

const std::vector<std::string> kPresetSelectors { "pfl_base", "pfl_grip", "pfl_panel" };

// a controller's ids: a record of cleared ones is no profile
void withIds(ConfigRecord &record)
{
    record.set(setup::kVendorId, 0x3344);
    record.set(setup::kProductId, 0x0101);
}

TEST(BinRoundTrip, DocumentToBinToDocumentKeepsEverythingTheRecordHolds)
{
    test::TempDir dir;
    std::mt19937 rng(20240612);
    for (int run = 0; run < 40; ++run) {
        ProfileDocument original = loadedDocument(rng);
        // cleared and erased ids make the .bin refused (BinFile.ARecordOfClearedOrErasedIdsIsRefused)
        for (const char *id : { "dev_vid", "dev_pid" }) {
            const std::string &text = original.text(textControl(id));
            if (text == "0000" || text == "FFFF")
                original.setText(textControl(id), "0101");
        }
        ConfigRecord written;
        ASSERT_TRUE(exportProfile(original, written, dir / "p.bin"));

        ProfileDocument read;
        ConfigRecord record;
        const Result<ProfileImportReport> report = importProfile(read, record, dir / "p.bin");
        ASSERT_TRUE(report) << report.error();
        EXPECT_EQ(record, written);
        std::vector<std::string> diff = differences(original, read);
        // The empty profile's preset selectors show their prompt; the option bytes name the key
        // "------", which the prompt lists lack, so they come back with nothing selected.
        std::erase_if(diff, [](const std::string &d) {
            return std::any_of(kPresetSelectors.begin(), kPresetSelectors.end(),
                [&](const std::string &s) { return d.rfind(s + " ", 0) == 0; });
        });
        ASSERT_TRUE(diff.empty()) << "run " << run << "\n" << joined(diff);
    }
}

TEST(BinExport, RecordWithZeroCrcsAndTheOptionsThePageBuilds)
{
    test::TempDir dir;
    ProfileDocument doc;
    doc.setText(textControl("dev_name"), "KXR TEST");
    doc.select(selectControl("dev_pcb"), 9); // dev_pcb_new still "---": takes the main PCB
    doc.select(selectControl("dev_side"), 2);
    doc.select(selectControl("dev_mode"), 1);
    doc.setChecked(checkControl("dev_split"), true);
    ConfigRecord record;
    std::fill(record.bytes().begin(), record.bytes().end(), std::uint8_t { 0x5A });
    ASSERT_TRUE(exportProfile(doc, record, dir / "x.bin"));

    const std::string bytes = readWholeFile(dir / "x.bin", kxr::kXmlFileLimit).value();
    ASSERT_EQ(bytes.size(), 985u);
    for (std::size_t i : { 0u, 1u, 825u, 826u })
        EXPECT_EQ(bytes[i], 0) << "CRC byte " << i << " is left to the device write";
    EXPECT_EQ(bytes.substr(832, 8), "KXR TEST");
    const std::string options = bytes.substr(968);
    EXPECT_EQ(options,
        std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 9) + '\0' + char(2 | 1 << 2 | 1 << 5) + '\0' + '\xFF' + '\0'
            + '\xFF' + char(9) + '\0');
    EXPECT_EQ(doc.selected(selectControl("dev_pcb_new")), 9);
    EXPECT_FALSE(std::filesystem::exists(hidDebugDumpPath(dir / "x.bin")));
}

TEST(BinExport, PresetChoicesGoOutByTheirKeys)
{
    ProfileDocument doc;
    ProfileImportHooks hooks = everyKeyOffered();
    hooks.resetPresets(doc);
    doc.selectText(selectControl("pfl_base"), "[FLIGHT BASE] KXR Brannok");
    doc.selectText(selectControl("pfl_grip"), "[FLIGHT GRIP] TM Cougar");
    doc.selectText(selectControl("pfl_panel"), "[PANEL] KXR Toska-30 Panel (OUT Slave mode)");
    const Result<ProfileOptions> o = makeProfileOptions(doc);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->base, 2);
    EXPECT_EQ(o->grip, 8);
    EXPECT_EQ(o->panel, 3);
    EXPECT_EQ(o->pcb, 0);

    // with a controller and no PCB the page stops, and the export goes on with the old block
    EXPECT_EQ(makeProfileOptions(doc, true).error(), kNoPcbNotice);
    test::TempDir dir;
    ConfigRecord record;
    std::fill(record.optionsBlock().begin(), record.optionsBlock().end(), std::uint8_t { 0x33 });
    ProfileExportContext context;
    context.deviceConnected = true;
    std::vector<std::string> notices;
    context.notice = [&](std::string_view n) { notices.emplace_back(n); };
    context.hidDebugDump = true;
    ASSERT_TRUE(exportProfile(doc, record, dir / "x.bin", context));
    EXPECT_EQ(notices, std::vector<std::string> { std::string(kNoPcbNotice) });
    EXPECT_EQ(readWholeFile(dir / "x.bin", kxr::kXmlFileLimit).value().substr(968), std::string(17, '\x33'));
    EXPECT_EQ(readWholeFile(dir / "x.bin_HID_txt", kxr::kXmlFileLimit).value(), [] {
        std::string lines;
        for (int i = 0; i < 1000; ++i)
            lines += "\r\n";
        return lines;
    }());
}

TEST(HexeExport, ThirtyThreeLinesOfTheSealedRecord)
{
    test::TempDir dir;
    std::mt19937 rng(5);
    ProfileDocument doc = loadedDocument(rng);
    ConfigRecord record;
    ASSERT_TRUE(exportProfile(doc, record, dir / "x.HEXE"));
    EXPECT_TRUE(record.check().ok()) << "the sealed CRCs stay in the record";

    const std::string text = readWholeFile(dir / "x.HEXE", kxr::kXmlFileLimit).value();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 33);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 33);
    EXPECT_EQ(text.substr(0, 9), ":20000000");
    EXPECT_EQ(text.substr(text.size() - 13), ":00000001FF\r\n");
    const Result<ConfigImage> image = hexeImage(text);
    ASSERT_TRUE(image) << image.error();
    EXPECT_TRUE(image->check().ok());
    for (std::size_t a = 872; a <= 910; ++a)
        ASSERT_EQ(image->bytes()[a], 0xFF) << a;
    EXPECT_EQ(image->toRecord(), record);

    // what a .bin of the same document holds, but sealed
    ConfigRecord bin;
    ASSERT_TRUE(exportProfile(doc, bin, dir / "x.bin"));
    bin.seal();
    EXPECT_EQ(bin, record);
}

TEST(BinImport, OptionBytesOutsideTheKeyTablesLeaveTheSelectorsAsReset)
{
    test::TempDir dir;
    ProfileOptions o;
    o.grip = 36; // one past the grip keys
    o.base = 2;
    o.panel = 4;
    ConfigRecord file;
    const auto block = o.optionsBlock();
    std::copy(block.begin(), block.end(), file.optionsBlock().begin());
    withIds(file);
    ASSERT_TRUE(saveBinRecord(file, dir / "p.bin"));

    ProfileDocument doc;
    ConfigRecord record;
    ASSERT_TRUE(importProfile(doc, record, dir / "p.bin", everyKeyOffered()));
    EXPECT_EQ(doc.selectedText(selectControl("pfl_base")), vocab::kBaseKeys.text(2));
    EXPECT_EQ(doc.selected(selectControl("pfl_grip")), -1);
    EXPECT_EQ(doc.digit(digitControl("hwd_report_profile_grip")), 36);
    EXPECT_EQ(doc.selectedText(selectControl("pfl_panel")), vocab::kPanelKeys.text(4));
    EXPECT_EQ(record, file);
}

TEST(ProfileImport, FailuresLeaveDocumentAndRecordAsTheyWere)
{
    test::TempDir dir;
    std::mt19937 rng(9);
    const ProfileDocument mine = loadedDocument(rng);
    ProfileDocument good = mine;
    ConfigRecord goodRecord;
    ASSERT_TRUE(exportProfile(good, goodRecord, dir / "good.xml"));
    ASSERT_TRUE(exportProfile(good, goodRecord, dir / "good.bin"));
    const std::string xml = readWholeFile(dir / "good.xml", kxr::kXmlFileLimit).value();
    const std::string bin = readWholeFile(dir / "good.bin", kxr::kXmlFileLimit).value();
    std::ofstream(dir / "cut.xml", std::ios::binary) << xml.substr(0, xml.size() - 20);
    std::ofstream(dir / "short.bin", std::ios::binary) << bin.substr(0, 984);
    std::ofstream(dir / "p.hexe", std::ios::binary) << "";

    for (const char *name : { "cut.xml", "short.bin", "missing.xml", "missing.bin", "p.hexe", "p.txt" }) {
        ProfileDocument doc;
        doc.setText(textControl("dev_name"), "MINE");
        const ProfileDocument before = doc;
        ConfigRecord record;
        record.bytes()[5] = 5;
        const ConfigRecord recordBefore = record;
        int changes = 0;
        doc.addListener([&](const DocumentChange &) { ++changes; });
        EXPECT_FALSE(importProfile(doc, record, dir / name)) << name;
        EXPECT_TRUE(doc == before) << name;
        EXPECT_EQ(record, recordBefore) << name;
        if (std::string(name) != "cut.xml") { // that one is reset and put back
            EXPECT_EQ(changes, 0) << name;
        }
    }
}

// Files that hold no profile are refused before the profile is reset: an unattended import
// would otherwise write an empty or erased profile to the controller.
TEST(ProfileImport, WhatHoldsNoProfileIsRefusedAndChangesNothing)
{
    test::TempDir dir;
    const std::filesystem::path fixtures = KXR_FIXTURES_DIR "/bad_input";
    std::filesystem::create_directory(dir / "folder.xml");
    std::filesystem::create_symlink("/dev/zero", dir / "zero.bin");
    struct Case {
        std::filesystem::path file;
        const char *mentions;
    };
    const Case cases[] = {
        { fixtures / "not_a_profile.xml", "not a profile: the root element is <FOO>" },
        { fixtures / "empty.xml", "No document element" }, { fixtures / "garbage.xml", "not UTF-8" },
        { fixtures / "erased.bin", "VID FFFF PID FFFF is erased memory" },
        { fixtures / "cyrillic_undeclared.xml", "not UTF-8 (byte " },
        { fixtures / "unknown_encoding.xml", "cannot be read as x-no-such-code" },
        { dir / "folder.xml", "it is a folder" }, { dir / "zero.bin", "it is a device" },
        { "/dev/zero", "not a profile file" }, // no extension: refused by its kind first
    };
    for (const Case &c : cases) {
        ProfileDocument doc;
        doc.setText(textControl("dev_name"), "MINE");
        const ProfileDocument before = doc;
        ConfigRecord record;
        record.bytes()[5] = 5;
        const ConfigRecord recordBefore = record;
        const auto imported = importProfile(doc, record, c.file);
        ASSERT_FALSE(imported) << c.file;
        EXPECT_NE(imported.error().find(c.mentions), std::string::npos) << c.file << ": " << imported.error();
        EXPECT_TRUE(doc == before) << c.file;
        EXPECT_EQ(record, recordBefore) << c.file;
    }
    // a root of the right name with nothing of a profile in it is no profile either
    std::ofstream(dir / "bare.xml") << "<KELDAR><OTHER/></KELDAR>";
    ProfileDocument doc;
    ConfigRecord record;
    const auto bare = importProfile(doc, record, dir / "bare.xml");
    ASSERT_FALSE(bare);
    EXPECT_NE(bare.error().find("none of the profile's sections"), std::string::npos) << bare.error();
}

// The declared encoding is honoured; a name the controller cannot hold is said, not lost quietly;
// values the import had to adjust are reported.
TEST(ProfileImport, EncodingsAndAdjustedValuesAreReported)
{
    const std::filesystem::path fixtures = KXR_FIXTURES_DIR "/bad_input";
    ProfileDocument doc;
    ConfigRecord record;
    const auto cyrillic = importProfile(doc, record, fixtures / "cyrillic_1251.xml");
    ASSERT_TRUE(cyrillic) << cyrillic.error();
    EXPECT_EQ(doc.text(textControl("dev_name")), "Джойстик");
    ASSERT_EQ(cyrillic->xml.warnings.size(), 1u);
    EXPECT_NE(cyrillic->xml.warnings[0].find("dev_name: \"Джойстик\" has characters the controller cannot store"),
        std::string::npos)
        << cyrillic->xml.warnings[0];

    const auto odd = importProfile(doc, record, fixtures / "odd_values.xml");
    ASSERT_TRUE(odd) << odd.error();
    EXPECT_EQ(doc.digit(digitControl("sleep_time")), 14400);
    EXPECT_EQ(doc.digit(digitControl("osi_rst_knp")), 7) << "the last of repeated controls";
    const std::string warnings = joined(odd->xml.warnings);
    for (const char *expected : { "sleep_time: 99999 is out of its range; 14400 is used",
             "GroupBox_ResetSession: osi_rst_knp is given more than once; the last value is used",
             "BUTTONS_TABLE: COLS=\"-5\" is not a count; the table is not read" })
        EXPECT_NE(warnings.find(expected), std::string::npos) << expected << "\n" << warnings;

    doc.setText(textControl("dev_name"), "A name of thirty characters!!");
    EXPECT_NE(deviceNameLoss(doc).find("longer than 25 characters"), std::string::npos);
    doc.setText(textControl("dev_name"), "Gerät Ø");
    EXPECT_EQ(deviceNameLoss(doc), "") << "Latin-1 fits a byte each";
    // at the bounds: 25 characters (one of them two bytes) and U+00FF fit; 26 and U+0100 do not
    doc.setText(textControl("dev_name"), std::string(24, 'x') + "\xC3\xBF");
    EXPECT_EQ(deviceNameLoss(doc), "");
    doc.setText(textControl("dev_name"), std::string(25, 'x') + "\xC3\xBF");
    EXPECT_NE(deviceNameLoss(doc).find("longer than 25 characters"), std::string::npos);
    doc.setText(textControl("dev_name"), "x\xC4\x80");
    EXPECT_NE(deviceNameLoss(doc).find("cannot store"), std::string::npos);
}

TEST(XmlImport, RunsTheTableChecksAndBuildsTheOptionsBlock)
{
    // a hand-made file: an encoder pair from before encoders had settings, a hole in the shift
    // column, an axis row without a name
    const std::string text
        = "<?xml version=\"1.0\"?><KELDAR><AXES_TABLE><TABLE COLS=\"49\" ROWS=\"2\"/>"
          "<COL_CAPTION COL0=\"Num\" COL1=\"Name\" COL21=\"DZ Min\"/>"
          "<ROW COL0=\"1\" COL1=\"---\" COL21=\"3\"/></AXES_TABLE>"
          "<BUTTONS_TABLE><TABLE COLS=\"5\" ROWS=\"4\"/>"
          "<COL_CAPTION COL0=\"Logic\" COL1=\"Physical\" COL2=\"Mode\" COL3=\"Shift\" COL4=\"Delay\"/>"
          "<ROW COL0=\"Button 1\" COL1=\"009\" COL2=\"encoder dial\" COL3=\"0\" COL4=\"False\"/>"
          "<ROW COL0=\"Button 2\" COL1=\"010\" COL2=\"Encoder Dial\" COL3=\"\" COL4=\"False\"/>"
          "<ROW COL0=\"Button 3\" COL1=\"000\" COL2=\"Normal\" COL3=\"2\" COL4=\"True\"/>"
          "</BUTTONS_TABLE><PROFILE><GroupBox_ProfileWizard>"
          "<dev_side Name=\"dev_side\" Type=\"Select\" Data=\"LEFT\"/>"
          "</GroupBox_ProfileWizard></PROFILE></KELDAR>";
    test::TempDir dir;
    std::ofstream(dir / "old.xml", std::ios::binary) << text;
    ProfileDocument doc;
    ConfigRecord record;
    const Result<ProfileImportReport> report = importProfile(doc, record, dir / "old.xml");
    ASSERT_TRUE(report) << report.error();

    EXPECT_EQ(doc.selectedText(selectControl("enc_m_01")), "EncoderDial");
    EXPECT_EQ(doc.digit(digitControl("enc_a_01")), 9);
    EXPECT_EQ(doc.digit(digitControl("enc_b_01")), 10);
    // the buttons table check: encoder inputs get "Encoder", a physical "000" unassigns the row
    const auto row = [&](std::size_t r) {
        const TextTable &t = doc.table(TableId::Buttons);
        return std::vector<std::string> { t.at(r, 1), t.at(r, 2), t.at(r, 3), t.at(r, 4) };
    };
    EXPECT_EQ(row(1), (std::vector<std::string> { "009", "Encoder", "OFF", "False" }));
    EXPECT_EQ(row(2), (std::vector<std::string> { "010", "Encoder", "---", "False" }));
    EXPECT_EQ(row(3), (std::vector<std::string> { "---", "---", "---", "---" }));
    EXPECT_EQ(report->buttons.assignedButtons, 2);
    // the axes table check: an unnamed row holds dashes only, whatever the file said
    const std::size_t dz = *doc.columnIndexByCaption(TableId::Axes, "DZ BEG");
    EXPECT_EQ(doc.cell(TableId::Axes, 1, dz), "---");

    EXPECT_EQ(record.optionsBlock()[10], 1) << "side LEFT in the flags byte";
    EXPECT_TRUE(report->withOptions);
    EXPECT_FALSE(report->withOptionsPcb);
}

bool isUnstored(const std::string &difference)
{
    const std::string name = difference.substr(0, difference.find(' '));
    const ProfileSchema &schema = profileSchema();
    for (std::size_t i = schema.storedCount; i < schema.controls.size(); ++i) {
        if (schema.controls[i].name == name)
            return true;
    }
    return false;
}

// The empty profile as the pages hold it: the table checks have run once. The document as
// constructed has not been through them; its "Axis to Button" cells lack the map's text.
ProfileDocument checkedEmptyProfile()
{
    ProfileDocument doc;
    checkAxesTable(doc);
    checkButtonsTable(doc);
    return doc;
}

// Not quite the identity, and the test says where: an unassigned buttons row holds "---" in its
// Shift cell; the old-file rule reads "---" there as "OFF", and the buttons table check resets
// only rows whose physical cell is empty, "0" or "000", not "---". Both texts store shift 0, so
// the record is the same. The axes table check does put the dashes back in unnamed axis rows,
// so the dead-zone columns come back whole.
TEST(XmlRoundTrip, DocumentToXmlToDocumentIsTheIdentityButForTheShiftOfUnassignedRows)
{
    test::TempDir dir;
    std::mt19937 rng(31);
    for (int run = 0; run < 20; ++run) {
        // the empty profile first, then profiles as a load leaves them
        ProfileDocument original = run == 0 ? checkedEmptyProfile() : loadedDocument(rng);
        ConfigRecord record;
        ASSERT_TRUE(exportProfile(original, record, dir / "p.xml"));
        ProfileDocument read;
        ASSERT_TRUE(importProfile(read, record, dir / "p.xml"));

        std::vector<std::string> diff = differences(original, read);
        std::size_t shiftOff = 0;
        std::erase_if(diff, [&](const std::string &d) {
            if (d.starts_with("TBL_BTN ") && d.find(",Shift [---] then [OFF]") != std::string::npos) {
                ++shiftOff;
                return true;
            }
            return isUnstored(d); // the file holds the stored controls only
        });
        ASSERT_TRUE(diff.empty()) << "run " << run << "\n" << joined(diff);

        std::size_t unassigned = 0;
        for (std::size_t r = 1; r <= buttons::kRows; ++r)
            unassigned += original.cell(TableId::Buttons, r, buttons::kPhysical) == "---" ? 1 : 0;
        EXPECT_EQ(shiftOff, unassigned) << "run " << run;

        ConfigRecord before;
        ConfigRecord after;
        GUI_TO_CNF(original, before);
        GUI_TO_CNF(read, after);
        ASSERT_EQ(before, after) << "run " << run << ": the difference reaches the record";
    }
}

} // namespace

TEST(ResetProfile, LeavesWhatALoadOfItsOwnImageLeaves)
{
    kxr::ProfileDocument doc;
    doc.setCell(kxr::TableId::Axes, 1, 1, "X");
    doc.setText(kxr::textControl("dev_name"), "Old stick");
    kxr::resetProfile(doc);
    EXPECT_EQ(doc.text(kxr::textControl("dev_name")), "KXR NO PROFILE");
    const kxr::ProfileDocument once = doc;
    kxr::ConfigRecord record;
    kxr::GUI_TO_CNF(doc, record);
    kxr::CNF_TO_GUI(record, doc);
    EXPECT_TRUE(doc == once);
    kxr::resetProfile(doc);
    EXPECT_TRUE(doc == once);
}

// ---- the option bytes through a conversion, before the wizard has filled its lists

namespace {

std::vector<ProfileOptions> optionChoices()
{
    std::vector<ProfileOptions> out;
    const auto with = [](auto set) {
        ProfileOptions o;
        o.pcb = 9;
        o.base = 1;
        o.grip = 2;
        set(o);
        return o;
    };
    for (std::uint8_t pcb = 0; pcb < vocab::kPcbs.size(); ++pcb)
        out.push_back(with([&](ProfileOptions &o) { o.pcb = pcb; }));
    for (std::uint8_t base = 0; base < vocab::kBaseKeys.size(); ++base)
        out.push_back(with([&](ProfileOptions &o) { o.base = base; }));
    for (std::uint8_t grip = 0; grip < vocab::kGripKeys.size(); ++grip)
        out.push_back(with([&](ProfileOptions &o) { o.grip = grip; }));
    for (std::uint8_t panel = 0; panel < vocab::kPanelKeys.size(); ++panel)
        out.push_back(with([&](ProfileOptions &o) { o.panel = panel; }));
    for (unsigned side = 0; side <= 2; ++side) {
        for (unsigned mode = 0; mode <= 1; ++mode) {
            for (unsigned bits = 0; bits < 4; ++bits) {
                unsigned flags = ProfileOptions::kSide.put(0, side);
                flags = ProfileOptions::kDeviceMode.put(flags, mode);
                flags = ProfileOptions::kNoTwist.put(flags, bits & 1);
                flags = ProfileOptions::kSplit.put(flags, bits >> 1);
                out.push_back(with([&](ProfileOptions &o) { o.flags = static_cast<std::uint8_t>(flags); }));
            }
        }
    }
    return out;
}

std::string describe(const ProfileOptions &o)
{
    return "pcb " + std::to_string(o.pcb) + " base " + std::to_string(o.base) + " grip " + std::to_string(o.grip)
        + " panel " + std::to_string(o.panel) + " flags " + std::to_string(o.flags);
}

} // namespace

TEST(OptionBytes, SurviveBinToBinAndBinToXmlToBinWithTheListsUnfilled)
{
    test::TempDir dir;
    for (const ProfileOptions &o : optionChoices()) {
        SCOPED_TRACE(describe(o));
        ConfigRecord file;
        const auto block = o.optionsBlock();
        std::copy(block.begin(), block.end(), file.optionsBlock().begin());
        withIds(file);
        ASSERT_TRUE(saveBinRecord(file, dir / "in.bin"));
        const std::string in = readWholeFile(dir / "in.bin", kxr::kXmlFileLimit).value();

        ProfileDocument doc;
        ConfigRecord record;
        ASSERT_TRUE(importProfile(doc, record, dir / "in.bin"));
        ASSERT_TRUE(exportProfile(doc, record, dir / "out.bin"));
        EXPECT_EQ(readWholeFile(dir / "out.bin", kxr::kXmlFileLimit).value().substr(968), in.substr(968));

        // the exchange file keeps the profile's own bytes; the PCB belongs to the controller
        ASSERT_TRUE(exportProfile(doc, record, dir / "mid.xml"));
        ProfileDocument again;
        ConfigRecord againRecord;
        ASSERT_TRUE(importProfile(again, againRecord, dir / "mid.xml"));
        ASSERT_TRUE(exportProfile(again, againRecord, dir / "back.bin"));
        const std::string back = readWholeFile(dir / "back.bin", kxr::kXmlFileLimit).value();
        for (std::size_t offset : { 977u, 978u, 979u, 981u })
            EXPECT_EQ(back[offset], in[offset]) << offset;
    }
}

TEST(OptionBytes, TheListsDecideOnceTheyOfferTheStoredKey)
{
    ProfileDocument doc;
    doc.setDigit(digitControl("hwd_report_profile_base"), 3);
    EXPECT_EQ(presetCode(doc, PresetSelector::Base), 3) << "the prompt alone cannot show it";
    EXPECT_EQ(presetText(doc, PresetSelector::Base), vocab::kBaseKeys.text(3));

    // a filled list showing its prompt is the user's "no base"
    everyKeyOffered().resetPresets(doc);
    doc.select(selectControl("pfl_base"), 0);
    EXPECT_EQ(presetCode(doc, PresetSelector::Base), 0);
    doc.selectText(selectControl("pfl_base"), vocab::kBaseKeys.text(5));
    EXPECT_EQ(presetCode(doc, PresetSelector::Base), 5);

    // the table's first and last codes are codes; one past it is none
    for (const double stored : { 1.0, 14.0, 15.0 }) {
        ProfileDocument kept;
        kept.setDigit(digitControl("hwd_report_profile_base"), stored);
        EXPECT_EQ(presetCode(kept, PresetSelector::Base), stored < 15 ? stored : 0) << stored;
    }
    // a stored code outside the table, as an erased byte gives, means nothing chosen
    ProfileDocument erased;
    erased.setDigit(digitControl("hwd_report_profile_grip"), 255);
    EXPECT_EQ(presetCode(erased, PresetSelector::Grip), 0);

    // a file's key is remembered even where the list cannot show it
    ProfileDocument fromFile;
    choosePresetText(fromFile, PresetSelector::Panel, vocab::kPanelKeys.text(2));
    EXPECT_EQ(fromFile.digit(digitControl("hwd_report_profile_panel")), 2);
    EXPECT_EQ(presetCode(fromFile, PresetSelector::Panel), 2);
    choosePresetText(fromFile, PresetSelector::Panel, "-NO PANEL-");
    EXPECT_EQ(presetCode(fromFile, PresetSelector::Panel), 0);
}
