/*
 * Exercises saving and loading of controller profiles as sealed hex text and raw binary records,
 * plus the import of a binary record into a profile document. Most format tests start from one
 * patterned record, write or corrupt it, and check both the value read back and the wording of the
 * refusal. The limit test drives four loaders at their exact size boundary. The import tests pass
 * in a set of callbacks that log their names, so that the order of steps, and their absence after
 * a refusal, can be compared as a list of strings.
 */
#include "core/files/profile_files.h"

#include "core/files/eeprom_batch.h"
#include "core/files/file_io.h"
#include "core/files/intel_hex.h"
#include "core/files/profile_xml.h"
#include "core/image/hex_text.h"
#include "core/profile/vocabulary.h"

#include "tests/fixtures/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace kxr;

namespace {

// Fills the record with 3, 10, 17 and so on, modulo 256. Because 7 is odd, any 256 consecutive
// bytes all differ, so a shifted or swapped byte shows up in a comparison. The pattern also
// contains a zero (byte 219: 219 * 7 + 3 = 1536 = 6 * 256), which catches code that treats a
// record as a C string.
ConfigRecord sampleRecord()
{
    ConfigRecord record;
    for (std::size_t i = 0; i < record::kSize; ++i)
        record.bytes()[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return record;
}

// Splits at CRLF only, so a lone LF stays inside its line. Text after the last CRLF becomes a line
// of its own, while a CRLF at the very end adds no empty line.
std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            out.push_back(text.substr(at));
            break;
        }
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// bytes are on hand for a loader called next, and binary mode keeps line-end bytes from being
// translated.
void writeBytes(const std::filesystem::path &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(ProfileFileKind, ByExtensionInAnyCase)
{
    EXPECT_EQ(profileFileKind("a/b.xml"), ProfileFileKind::Xml);
    EXPECT_EQ(profileFileKind("b.XmL"), ProfileFileKind::Xml);
    EXPECT_EQ(profileFileKind("b.Bin"), ProfileFileKind::Bin);
    EXPECT_EQ(profileFileKind("b.HEXE"), ProfileFileKind::Hexe);
    // A .hexb file is not a profile kind here, although its name differs from .hexe by one letter.
    // The next case shows that a bare "xml" without a dot has no extension at all.
    EXPECT_EQ(profileFileKind("b.hexb"), ProfileFileKind::Other);
    EXPECT_EQ(profileFileKind("xml"), ProfileFileKind::Other);
    // In ASCII the backquote comes just before 'a' and the brace just after 'z', so a range check
    // that is off by one at either end would alter them.
    EXPECT_EQ(upperExtension("f.az{`"), ".AZ{`") << "a to z only";
}

TEST(HexeFile, ThirtyThreeLinesOfTheSealedImage)
{
    ConfigRecord record = sampleRecord();
    const std::string text = hexeText(record);
    // hexeText works on the caller's record: the sample pattern was written without regard to
    // CRCs, yet afterwards the record itself passes its check.
    EXPECT_TRUE(record.check().ok()) << "the record keeps the CRCs the file carries";

    ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
    const std::vector<std::string> all = lines(text.substr(0, text.size() - 2));
    ASSERT_EQ(all.size(), 33u);
    // The Intel HEX end record: count 00, address 0000, type 01, and checksum FF, which brings the
    // byte sum to 0x100, that is 0 modulo 256.
    EXPECT_EQ(all.back(), ":00000001FF");
    ConfigImage fromText;
    for (std::size_t n = 0; n < 32; ++n) {
        const std::string &line = all[n];
        // A colon, then two digits for each byte of count (1), address (2), type (1), data (32)
        // and checksum (1): 1 + 2 * 37 = 75 characters.
        ASSERT_EQ(line.size(), 1u + 2 * (1 + 2 + 1 + 32 + 1)) << n;
        EXPECT_TRUE(hexLineValid(line)) << line;
        EXPECT_EQ(line.find_first_of("abcdef"), std::string::npos) << line;
        char prefix[16];
        // Count 20 is 32 in hex, and the address grows by 32 a line. The last data line, n = 31,
        // starts at 992 and so begins with ":2003E000". These nine characters are why the data
        // digits are read from position 9.
        std::snprintf(prefix, sizeof prefix, ":20%04zX00", n * 32);
        EXPECT_EQ(line.substr(0, 9), prefix);
        for (std::size_t i = 0; i < 32; ++i)
            fromText.bytes()[n * 32 + i] = static_cast<std::uint8_t>(std::stoi(line.substr(9 + 2 * i, 2), nullptr, 16));
    }
    EXPECT_TRUE(fromText.check().ok());
    // These 39 addresses, 872 to 910 inclusive, equal the difference between the 1024 bytes of the
    // image and the 985 of the record. They must read as erased memory.
    for (std::size_t a = 872; a <= 910; ++a)
        EXPECT_EQ(fromText.bytes()[a], 0xFF) << a;
    EXPECT_EQ(fromText, ConfigImage::fromRecord(record));

    const Result<ConfigImage> read = hexeImage(text);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, fromText);
}

TEST(HexeFile, ReadingRefusesLinesWithABadChecksum)
{
    ConfigRecord record = sampleRecord();
    std::string text = hexeText(record);
    // Choosing between '0' and '1' guarantees a different digit that is still valid hex. A changed
    // high digit moves the byte by a multiple of 16 below 256, so the old checksum can't match.
    text[9] = text[9] == '0' ? '1' : '0'; // first data digit of the first line
    EXPECT_FALSE(hexeImage(text));
}

// A .hexe is the whole image and its end record: a file cut short, or with a digit that no
// checksum covers, is refused rather than read as an image with erased holes.
TEST(HexeFile, ReadingRefusesAFileCutShortOrWithADigitLeftOver)
{
    ConfigRecord record = sampleRecord();
    const std::string text = hexeText(record);
    const std::vector<std::string> all = lines(text.substr(0, text.size() - 2));
    ASSERT_EQ(all.size(), 33u);
    const auto join = [](const std::vector<std::string> &parts) {
        std::string out;
        for (const std::string &l : parts)
            out += l + "\r\n";
        return out;
    };
    // Sixteen data lines of 32 bytes make 512. Without an end record this is reported as cut
    // short; with one added, the reader gets further and reports the missing bytes instead.
    const std::vector<std::string> half(all.begin(), all.begin() + 16);
    std::vector<std::string> halfEnded = half;
    halfEnded.push_back(all.back());
    const std::vector<std::string> noEnd(all.begin(), all.end() - 1);
    std::vector<std::string> oddDigit = all;
    // The fourth line grows from 74 digits after the colon to 75, which can't be paired into
    // bytes.
    oddDigit[3] += "0";
    std::vector<std::string> longer = all;
    // The zero byte goes in just before the two checksum digits and adds nothing to the sum. Only
    // the count gives it away: 76 digits are 38 bytes, while a count of 32 calls for 1 + 2 + 1 +
    // 32 + 1 = 37.
    longer[5].insert(longer[5].size() - 2, "00"); // the checksum still holds
    struct Case {
        std::string text;
        const char *error; // empty: read
    };
    const Case cases[] = {
        { text, "" },
        { join(half), "no end record (:00000001FF): the file is cut short" },
        { join(noEnd), "no end record (:00000001FF): the file is cut short" },
        { join(halfEnded), "the records hold 512 of the 1024 bytes of the image" },
        { join(oddDigit), "line 4: an odd number of hex digits (75) in " },
        { join(longer), "line 6: the record holds 38 bytes, its count makes it 37" },
    };
    for (const Case &c : cases) {
        const Result<ConfigImage> read = hexeImage(c.text);
        if (*c.error == 0) {
            EXPECT_TRUE(read) << read.error();
            continue;
        }
        ASSERT_FALSE(read) << c.error;
        // Compares the beginning only, since the odd-digit message goes on after "in " with text
        // the table leaves out.
        EXPECT_EQ(read.error().rfind(c.error, 0), 0u) << read.error();
    }
}

TEST(BinFile, RecordByteForByte)
{
    test::TempDir dir;
    const ConfigRecord record = sampleRecord();
    ASSERT_TRUE(saveBinRecord(record, dir / "p.bin"));
    // The binary file is the bare record, with no header, padding or trailer; any addition to the
    // format would change this size.
    EXPECT_EQ(std::filesystem::file_size(dir / "p.bin"), 985u);
    const Result<ConfigRecord> read = loadBinRecord(dir / "p.bin");
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, record);
}

TEST(BinFile, ShortFileRefusedLongerFileCut)
{
    const std::string bytes(984, '\x11');
    const Result<ConfigRecord> shortOne = binRecord(bytes);
    ASSERT_FALSE(shortOne);
    EXPECT_EQ(shortOne.error(), "the file holds 984 bytes; a profile record needs 985");
    // Bytes past the 985th are dropped without an error. Index 984 is the last byte of the record
    // and must come from the fill, not from the tail.
    const Result<ConfigRecord> longOne = binRecord(std::string(985, '\x22') + "tail");
    ASSERT_TRUE(longOne);
    EXPECT_EQ(longOne->bytes()[984], 0x22);
}

// Cleared and erased memory are no profile, whatever else the record holds; the ids next to
// them are.
TEST(BinFile, ARecordOfClearedOrErasedIdsIsRefused)
{
    struct Case {
        std::uint16_t vid;
        std::uint16_t pid;
        const char *error; // empty: read
    };
    // One bad id is enough to refuse the record, even when the other is plausible. The pairs with
    // 0001 and FFFE sit right beside the refused values, so a check widened by one would fail
    // here.
    const Case cases[] = {
        { 0x0000, 0x0101, "not a profile: VID 0000 PID 0101 is cleared memory, not a controller's identity" },
        { 0x3344, 0x0000, "not a profile: VID 3344 PID 0000 is cleared memory, not a controller's identity" },
        { 0xFFFF, 0xFFFF, "not a profile: VID FFFF PID FFFF is erased memory, not a controller's identity" },
        { 0xFFFF, 0x0101, "not a profile: VID FFFF PID 0101 is erased memory, not a controller's identity" },
        { 0x3344, 0xFFFF, "not a profile: VID 3344 PID FFFF is erased memory, not a controller's identity" },
        { 0x0001, 0xFFFE, "" },
        { 0xFFFE, 0x0001, "" },
        { 0x3344, 0x0101, "" },
    };
    for (const Case &c : cases) {
        ConfigRecord record = sampleRecord();
        record.set(setup::kVendorId, c.vid);
        record.set(setup::kProductId, c.pid);
        const auto bytes = record.bytes();
        // The view carries an explicit length, so the zero bytes within the sample don't end it
        // early.
        const Result<ConfigRecord> read
            = binRecord(std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
        SCOPED_TRACE(formatHex4(c.vid) + "/" + formatHex4(c.pid));
        if (*c.error) {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error(), c.error);
        } else {
            ASSERT_TRUE(read) << read.error();
            EXPECT_EQ(*read, record);
        }
    }
    // The ids are zero here too, yet the message is the one for a wholly empty record, so that
    // test has to come before the one on the ids.
    const Result<ConfigRecord> zeros = binRecord(std::string(record::kSize, '\0'));
    ASSERT_FALSE(zeros);
    EXPECT_EQ(zeros.error(), "not a profile: every byte of the record is 0");
}

// Each kind of file is read up to its limit: a file of exactly that size is read (whatever its
// content then says), one byte more is refused as too large, saying the limit.
TEST(FileLimits, EveryKindIsReadUpToItsLimitAndRefusedOneBytePast)
{
    test::TempDir dir;
    // Captured by reference in the .hexb loader below, so it has to outlive the table of kinds.
    const ChipProfile chip = *chipProfile(2);
    struct Kind {
        const char *name;
        std::size_t limit;
        // Reduces loaders with different result types to one string, which lets a single loop
        // drive them all.
        std::function<std::string(const std::filesystem::path &)> load; // the error, empty when read
    };
    const Kind kinds[] = {
        { "p.bin", kBinFileLimit,
            [](const std::filesystem::path &p) {
                const auto r = loadBinRecord(p);
                return r ? std::string() : r.error();
            } },
        { "p.xml", kXmlFileLimit,
            [](const std::filesystem::path &p) {
                ProfileDocument doc;
                const auto r = loadProfileXml(doc, p);
                return r ? std::string() : r.error();
            } },
        { "g.hexb", kHexFileLimit,
            [&chip](const std::filesystem::path &p) {
                const auto r = loadHexImageFile(p, chip);
                return r ? std::string() : r.error();
            } },
        { "EEPROM.CXML", kBatchDescriptionLimit,
            [](const std::filesystem::path &p) {
                const auto r = readBatchDescription(p);
                return r ? std::string() : r.error();
            } },
    };
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.name);
        const std::filesystem::path file = dir / k.name;
        // a record's worth of 0x11 (an identity that is no erased memory), then spaces
        std::string bytes(record::kSize, '\x11');
        bytes.resize(k.limit, ' ');
        writeBytes(file, bytes);
        const std::string atLimit = k.load(file);
        // The filler is not valid content for each kind, so another error is acceptable here; only
        // the complaint about size is ruled out.
        EXPECT_EQ(atLimit.find("larger than"), std::string::npos) << atLimit;
        writeBytes(file, bytes + " ");
        EXPECT_EQ(k.load(file),
            "Can't read file " + file.string() + ": it is larger than " + std::to_string(k.limit)
                + " bytes, too large for its kind");
    }
}

// Options block as the profile page builds it, with the given meaningful bytes.
ConfigRecord withOptions(std::uint8_t panel, std::uint8_t flags, std::uint8_t grip, std::uint8_t base, std::uint8_t pcb)
{
    ProfileOptions o;
    o.panel = panel;
    o.flags = flags;
    o.grip = grip;
    o.base = base;
    o.pcb = pcb;
    ConfigRecord record;
    const auto block = o.optionsBlock();
    std::copy(block.begin(), block.end(), record.optionsBlock().begin());
    return record;
}

// Stands in for the callbacks of an import and logs each call in order. The lambdas hold a pointer
// to this object, so it must stay alive and in place while the steps are in use.
struct Recorder {
    std::vector<std::string> calls;
    BinImportSteps steps()
    {
        BinImportSteps s;
        // Logs only and leaves the document alone, so what the tests then find in it doesn't come
        // from a conversion.
        s.recordToDocument = [this](const ConfigRecord &, ProfileDocument &) { calls.push_back("convert"); };
        // Really resets the document as well as logging, so an import that reset too early would
        // lose text set beforehand.
        s.resetProfile = [this](ProfileDocument &doc) {
            calls.push_back("reset");
            doc.reset();
        };
        // the wizard offers every key once presets are reset
        s.resetPresets = [this](ProfileDocument &doc) {
            calls.push_back("presets");
            // The prompt takes index 0 of the list, so the first key sits at index 1.
            auto all = [](const Vocabulary &keys, std::string_view prompt) {
                std::vector<std::string> items { std::string(prompt) };
                for (std::string_view k : keys.items())
                    items.emplace_back(k);
                return items;
            };
            doc.setItems(selectControl("pfl_base"), all(vocab::kBaseKeys, "-SELECT BASE-"));
            doc.setItems(selectControl("pfl_grip"), all(vocab::kGripKeys, "-SELECT GRIP-"));
            doc.setItems(selectControl("pfl_panel"), all(vocab::kPanelKeys, "-NO PANEL-"));
        };
        s.presetChanged = [this](ProfileDocument &doc, SelectControl c) {
            // Logs the control's name with the text selected at that moment, for example
            // "pfl_base=" and a key. This shows that the selection was made before the callback
            // ran.
            calls.push_back(doc.definition(c.index).name + "=" + std::string(doc.selectedText(c)));
        };
        s.sideChosen = [this](ProfileDocument &, int side) { calls.push_back("side" + std::to_string(side)); };
        s.checkHelp = [this](ProfileDocument &) { calls.push_back("help"); };
        return s;
    }
};

TEST(BinImport, OptionBytesChooseWhatExistsInTheirTables)
{
    ProfileDocument doc;
    Recorder r;
    // flags: left, device mode 1, no twist, split
    const ConfigRecord record = withOptions(4, 0x01 | 0x04 | 0x10 | 0x20, 36, 2, 3);
    applyBinOptionBytes(doc, record, r.steps());
    // The order matters as much as the content: presets first, then base, side, help and panel. No
    // entry for the grip appears, because a value without a key makes no selection and so triggers
    // no change.
    EXPECT_EQ(r.calls,
        (std::vector<std::string> { "presets", "pfl_base=" + std::string(vocab::kBaseKeys.text(2)), "side1", "help",
            "pfl_panel=" + std::string(vocab::kPanelKeys.text(4)) }));
    EXPECT_EQ(doc.selected(selectControl("pfl_grip")), -1) << "grip 36 is past the table: left as reset";
    // The raw grip number is still kept in its digit field, even though the list has no key for
    // it.
    EXPECT_EQ(doc.digit(digitControl("hwd_report_profile_grip")), 36);
    EXPECT_EQ(doc.selected(selectControl("dev_pcb")), 3);
    EXPECT_EQ(doc.selected(selectControl("dev_pcb_new")), 3);
    EXPECT_EQ(doc.selected(selectControl("dev_mode")), 1);
    EXPECT_EQ(doc.selected(selectControl("dev_side")), 0);
    EXPECT_TRUE(doc.checked(checkControl("dev_notwist")));
    EXPECT_TRUE(doc.checked(checkControl("dev_split")));
}

// The PCB list holds codes 0 to 9: the last is chosen, one past leaves the choice as it was.
TEST(BinImport, TheLastPcbCodeIsChosenAndOnePastIsNot)
{
    for (const std::uint8_t pcb : { 9, 10 }) {
        // A new document for each code, so that the run with 10 starts from choice 0 rather than
        // from the 9 chosen before.
        ProfileDocument doc;
        Recorder r;
        applyBinOptionBytes(doc, withOptions(0, 0, 1, 1, pcb), r.steps());
        EXPECT_EQ(doc.selected(selectControl("dev_pcb")), pcb == 9 ? 9 : 0) << int(pcb);
    }
}

TEST(BinImport, ErasedOptionBytesChooseNothing)
{
    ProfileDocument doc;
    // A choice other than the initial 0, so that "left alone" can be told apart from "set back to
    // the default".
    doc.select(selectControl("dev_pcb"), 5);
    Recorder r;
    ConfigRecord record;
    std::fill(record.optionsBlock().begin(), record.optionsBlock().end(), 0xFF);
    record.optionsBlock()[10] = 0;
    applyBinOptionBytes(doc, record, r.steps());
    EXPECT_EQ(doc.selected(selectControl("dev_pcb")), 5);
    // Presets and help run regardless of the bytes, while no base, grip, panel or side is reported
    // for erased values.
    EXPECT_EQ(r.calls, (std::vector<std::string> { "presets", "help" }));
}

TEST(BinImport, ShortFileIsRefusedBeforeTheProfileIsReset)
{
    test::TempDir dir;
    // The content is all zeros as well as short, and the error must speak of the size: length is
    // judged before content.
    writeBytes(dir / "short.bin", std::string(900, '\0'));
    ProfileDocument doc;
    doc.setText(textControl("dev_name"), "MINE");
    Recorder r;
    const Status status = importBinProfile(doc, dir / "short.bin", r.steps());
    ASSERT_FALSE(status);
    EXPECT_NE(status.error().find("900 bytes"), std::string::npos) << status.error();
    EXPECT_TRUE(r.calls.empty());
    EXPECT_EQ(doc.text(textControl("dev_name")), "MINE");

    // A file that can't be opened follows the same rule. The recorder is shared with the attempt
    // above, so its empty list covers both.
    EXPECT_FALSE(importBinProfile(doc, dir / "missing.bin", r.steps()));
    EXPECT_TRUE(r.calls.empty());
}

TEST(BinImport, WithoutTheConversionNothingIsTouched)
{
    test::TempDir dir;
    ASSERT_TRUE(saveBinRecord(sampleRecord(), dir / "p.bin"));
    ProfileDocument doc;
    doc.setText(textControl("dev_name"), "MINE");
    // Every step is empty here. The import has to notice this before it changes anything, since a
    // reset followed by no conversion would leave the user with a blank profile.
    const Status status = importBinProfile(doc, dir / "p.bin", BinImportSteps {});
    ASSERT_FALSE(status);
    EXPECT_EQ(doc.text(textControl("dev_name")), "MINE");

    Recorder r;
    ASSERT_TRUE(importBinProfile(doc, dir / "p.bin", r.steps()));
    // Stops the test before the indexing below could run past the end. Later calls are not
    // compared, as they depend on whatever option bytes the sample pattern happens to produce.
    ASSERT_GE(r.calls.size(), 3u);
    // The reset precedes the conversion, which would otherwise be wiped out, and the option bytes
    // are applied last, starting with the presets.
    EXPECT_EQ(r.calls[0], "reset");
    EXPECT_EQ(r.calls[1], "convert");
    EXPECT_EQ(r.calls[2], "presets");
}

} // namespace
