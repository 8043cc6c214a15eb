/*
 * Runs the built kxr_profile program as a child process and checks it from outside, by exit
 * status, the two output streams and the files it leaves. A test puts its inputs into a temporary
 * folder, through the core library or as raw bytes, calls run() with a command line and compares
 * the Outcome with fixed text or with what the library itself computes. The statuses expected
 * throughout are 0 for success, 1 for a finished check or diff that found something, and 2 for a
 * request that was refused. Both streams go to the same two files on each run, so an Outcome holds
 * copies and earlier results stay usable.
 */
#include "core/files/backup_history.h"
#include "core/files/file_io.h"
#include "core/files/intel_hex.h"
#include "core/files/profile_file_commands.h"
#include "core/files/profile_files.h"
#include "core/files/profile_xml.h"
#include "core/image/colour_code.h"
#include "core/profile/profile_conversion.h"
#include "core/profile/vocabulary.h"

#include "core/profile/profile_diff.h"

#include "tests/fixtures/random_profile.h"
#include "tests/fixtures/temp_dir.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace kxr;

namespace {

// The result of one run. The status starts at -1, a value the program's own exit codes cannot
// take, so a run that never ended normally cannot pass for 0, 1 or 2.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// googletest builds a new fixture object for each test, so m_dir and the files in it are not
// shared between tests. Within one test the files stay, and later steps rely on what earlier steps
// wrote.
class KxrProfile : public testing::Test {
protected:
    // Goes through the shell, because std::system takes one string and the redirections are needed
    // to tell stdout from stderr. The calls are synchronous, so the output files are complete when
    // they are read back.
    Outcome run(const std::vector<std::string> &args)
    {
        // KXR_PROFILE_EXE has to be a string literal, since it is joined to the quotes at compile
        // time. Single quotes keep spaces, brackets and parentheses of keys such as "[FLIGHT GRIP]
        // KXR Sarvik-20 (Standard, LH, BE, R)" away from the shell; an argument must therefore not
        // contain a single quote itself.
        std::string command = "'" KXR_PROFILE_EXE "'";
        for (const std::string &a : args)
            command += " '" + a + "'";
        command += " >'" + (m_dir / "out.txt").string() + "' 2>'" + (m_dir / "err.txt").string() + "'";
        const int raw = std::system(command.c_str());
        Outcome r;
        // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
        // 512, and WEXITSTATUS turns it back into 2. If the shell itself was ended by a signal
        // there is no exit code and the result is -1.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = readWholeFile(m_dir / "out.txt", kxr::kXmlFileLimit).value();
        r.err = readWholeFile(m_dir / "err.txt", kxr::kXmlFileLimit).value();
        return r;
    }
    std::string path(const std::string &name) const { return (m_dir / name).string(); }
    void write(const std::string &name, const std::string &bytes) const
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before a following run() opens it. Binary mode keeps "\r\n" and
        // zero bytes exactly as given.
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
    }
    std::string read(const std::string &name) const { return readWholeFile(m_dir / name, kxr::kXmlFileLimit).value(); }

    test::TempDir m_dir;
};

// a controller's ids: a .bin of the reset editors' PID 0000 is refused as cleared memory
void giveIds(ConfigRecord &record)
{
    record.set(setup::kVendorId, 0x3344);
    record.set(setup::kProductId, 0x0101);
}

// The common input of many tests, and their expected values depend on it: the name, PID 0101,
// button 1 on physical 005 with shift S2, and the colour that is later expected as code 27. It
// sets no vendor id; the 3344 seen in the history tests comes from the document's defaults.
// Changing a value here means changing those expectations too.
ProfileDocument sampleProfile()
{
    ProfileDocument doc;
    doc.setText(textControl("dev_name"), "KXR TEST STICK");
    doc.setText(textControl("dev_pid"), "0101");
    doc.setCell(TableId::Buttons, 1, 1, "005");
    doc.setCell(TableId::Buttons, 1, 2, "Normal");
    doc.setCell(TableId::Buttons, 1, 3, "S2");
    doc.setCell(TableId::Buttons, 1, 4, "False");
    doc.setColour(colorControl("cnt_led_rgb_3"), Rgb { 255, 128, 64 });
    return doc;
}

// Counts line ends, not lines of text. A last line without '\n' is not counted, so an expected
// count of 1 also demands that the message ends with a newline.
int lineCount(const std::string &text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The command must give the same bytes as an import and export done in this process. The
// upper-case OUT.XML also shows that the format is found from the extension whatever its case.
TEST_F(KxrProfile, ConvertXmlToXmlWritesWhatTheExportWould)
{
    const ProfileDocument doc = sampleProfile();
    ASSERT_TRUE(saveProfileXml(doc, path("in.xml")));
    const Outcome r = run({ "convert", path("in.xml"), path("OUT.XML") });
    EXPECT_EQ(r.status, 0) << r.err;
    // what the page would do: import the file with its checks, export the document
    ProfileDocument imported;
    ConfigRecord record;
    ASSERT_TRUE(importProfile(imported, record, path("in.xml")));
    // EXPECT_TRUE around == instead of EXPECT_EQ keeps a failure from printing two whole XML
    // files.
    EXPECT_TRUE(read("OUT.XML") == profileXml(imported));

    // a hand-made old file: legacy values are read as today's and written so
    write("old.xml",
        "<?xml version=\"1.0\"?>\n<KELDAR>\n  <BUTTONS_TABLE>\n    <TABLE COLS=\"5\" ROWS=\"3\"/>\n"
        "    <COL_CAPTION COL0=\"Logic\" COL1=\"Physical\" COL2=\"Mode\" COL3=\"Shift\" COL4=\"Delay\"/>\n"
        "    <ROW COL0=\"Button 1\" COL1=\"001\" COL2=\"Normal\" COL3=\"2\" COL4=\"False\"/>\n  </BUTTONS_TABLE>\n"
        "</KELDAR>\n");
    const Outcome old = run({ "convert", path("old.xml"), path("new.xml") });
    EXPECT_EQ(old.status, 0) << old.err;
    EXPECT_NE(old.err.find("holds 1"), std::string::npos) << "the short table is reported: " << old.err;
    ProfileDocument back;
    ASSERT_TRUE(loadProfileXml(back, path("new.xml")));
    EXPECT_EQ(back.cell(TableId::Buttons, 1, 3), "S2");
}

// Each refusal has to give status 2, exactly one line on stderr that names the file at fault, and
// no change to an output file that was there before.
TEST_F(KxrProfile, ConvertRefusesAndLeavesOutputUntouched)
{
    ASSERT_TRUE(saveProfileXml(sampleProfile(), path("good.xml")));
    std::string damaged = read("good.xml");
    // Half of a good file leaves its elements unclosed, so the XML cannot be parsed to the end.
    damaged.resize(damaged.size() / 2);
    write("damaged.xml", damaged);
    ASSERT_EQ(run({ "convert", path("good.xml"), path("good.bin") }).status, 0);
    // One byte less than the 985 of a whole .bin, the nearest wrong size from below.
    write("short.bin", read("good.bin").substr(0, 984));
    // Only the end record: each line is valid Intel HEX, yet there is no data to make an image
    // from.
    write("old.hexe", ":00000001FF\r\n");
    // These files exist before the runs, so a program that opened its output before it had checked
    // the input would empty them and be caught by the last loop.
    const std::vector<std::string> outputs { "keep.xml", "keep.bin", "keep.hexe" };
    for (const std::string &o : outputs)
        write(o, "precious");

    struct Case {
        std::string in;
        std::string out;
        std::string named; // the file the message names
    };
    // In these three the input is good and the output is at fault, by an unknown extension or a
    // folder that does not exist, so the message has to name the output.
    std::vector<Case> cases {
        { "good.xml", "keep.txt", "keep.txt" },
        { "good.xml", "no-such-folder/out.bin", "no-such-folder/out.bin" },
        { "good.bin", "no-such-folder/out.hexe", "no-such-folder/out.hexe" },
    };
    // Each bad input is tried against each output format, 6 times 3, which makes 21 cases with the
    // three above. The message must name the input here. The missing files and good.txt are never
    // written.
    for (const std::string &o : outputs) {
        for (const char *in : { "damaged.xml", "missing.xml", "short.bin", "missing.bin", "old.hexe", "good.txt" })
            cases.push_back({ in, o, in });
    }
    for (const Case &c : cases) {
        const Outcome r = run({ "convert", path(c.in), path(c.out) });
        EXPECT_EQ(r.status, 2) << c.in << " -> " << c.out;
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        // rfind with start position 0 can only match at the very beginning, so this is a prefix
        // test: the line must open with the program name and the full path.
        EXPECT_EQ(r.err.rfind("kxr_profile: " + path(c.named) + ": ", 0), 0u) << r.err;
    }
    for (const std::string &o : outputs)
        EXPECT_EQ(read(o), "precious") << o;
    EXPECT_FALSE(std::filesystem::exists(path("keep.txt")));
    const Outcome shortOne = run({ "convert", path("short.bin"), path("keep.xml") });
    EXPECT_NE(shortOne.err.find("984 bytes"), std::string::npos) << shortOne.err;
}

// Checks fixed offsets of the 985 byte record and then goes back to XML and to .bin again. The
// offsets are positions in the file, so a change in the record's layout shows up here.
TEST_F(KxrProfile, ConvertXmlToBinToXmlKeepsTheRecord)
{
    ASSERT_TRUE(saveProfileXml(sampleProfile(), path("in.xml")));
    Outcome r = run({ "convert", path("in.xml"), path("a.BIN") });
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string bin = read("a.BIN");
    ASSERT_EQ(bin.size(), 985u);
    // The record in a .bin carries zeros at both CRC places. The CRCs belong to the 1024 byte
    // image, which the check command reads from a .hexe or a raw image.
    for (std::size_t i : { 0u, 1u, 825u, 826u })
        EXPECT_EQ(bin[i], 0) << "CRC byte " << i;
    EXPECT_EQ(bin.substr(832, 14), "KXR TEST STICK");
    EXPECT_EQ(bin[83], 5) << "logical button 1 on physical 5";
    // The shift is stored in the upper half of the byte as its index in the list OFF, S0, S1, S2.
    // S2 has index 3, so the byte is 3 << 4 = 48.
    EXPECT_EQ(bin[211], 3 << 4) << "shift S2: the list starts OFF, S0";

    r = run({ "convert", path("a.BIN"), path("back.xml") });
    ASSERT_EQ(r.status, 0) << r.err;
    ProfileDocument back;
    ASSERT_TRUE(loadProfileXml(back, path("back.xml")));
    EXPECT_EQ(back.text(textControl("dev_name")), "KXR TEST STICK");
    EXPECT_EQ(back.cell(TableId::Buttons, 1, 1), "005");
    EXPECT_EQ(back.cell(TableId::Buttons, 1, 3), "S2");
    EXPECT_EQ(colourCode(back.colour(colorControl("cnt_led_rgb_3"))), 27);

    // and once more through the record: nothing drifts
    r = run({ "convert", path("back.xml"), path("b.bin") });
    ASSERT_EQ(r.status, 0) << r.err;
    // The second .bin is compared with the first byte for byte, which also covers the fields that
    // the single checks above do not look at.
    EXPECT_TRUE(read("b.bin") == bin);
}

// An image made from XML and one made from a .bin must both pass the program's own check command,
// so writer and checker have to agree on where the CRCs are and how they are computed.
TEST_F(KxrProfile, ConvertToHexeWritesAnImageThatChecks)
{
    ASSERT_TRUE(saveProfileXml(sampleProfile(), path("in.xml")));
    ASSERT_EQ(run({ "convert", path("in.xml"), path("a.bin") }).status, 0);
    for (const std::string &in : { std::string("in.xml"), std::string("a.bin") }) {
        const Outcome r = run({ "convert", path(in), path("x.hexe") });
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string text = read("x.hexe");
        // 1024 bytes at 32 per record are 32 data lines, and the end record makes 33.
        EXPECT_EQ(lineCount(text), 33) << in;
        // The end record has 11 characters and its "\r\n" two more, which gives the 13 taken from
        // the end of the text.
        EXPECT_EQ(text.substr(text.size() - 13), ":00000001FF\r\n");
        const Outcome checked = run({ "check", path("x.hexe") });
        EXPECT_EQ(checked.status, 0) << in << ": " << checked.out;
        EXPECT_EQ(checked.out, "CRC A ok\nCRC B ok\n");
    }
}

TEST_F(KxrProfile, ShowListsTheOptionBytesOfABin)
{
    ConfigRecord record;
    ProfileOptions o;
    o.base = 2;
    o.grip = 36; // past the grip keys
    o.pcb = 9;
    // Bit 0 is the side LEFT and bit 4 is no twist, so the byte is 1 + 16 = 17, the number
    // expected after "flags" below.
    o.flags = 1 | 1 << 4;
    const auto block = o.optionsBlock();
    // The options are packed into their byte block first and then copied over the record's own
    // block, so that the .bin holds them exactly as given, including a grip number without a key.
    std::copy(block.begin(), block.end(), record.optionsBlock().begin());
    giveIds(record);
    ASSERT_TRUE(saveBinRecord(record, path("p.bin")));
    const Outcome r = run({ "show", path("p.bin") });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Option bytes\n"
                         "  base 2  [FLIGHT BASE] KXR Brannok\n"
                         "  grip 36  (not in the list)\n"
                         "  panel 0  ------\n"
                         "  PCB 9  KXR.CNT.V08\n"
                         "  flags 17  side 1  mode 0  no twist 1  split by 32 0\n"),
        std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("side LEFT"), std::string::npos) << "the side from the option bytes: " << r.out;

    // An XML profile has no option bytes, so the whole section must be absent instead of being
    // shown with zeros.
    ASSERT_TRUE(saveProfileXml(sampleProfile(), path("p.xml")));
    EXPECT_EQ(run({ "show", path("p.xml") }).out.find("Option bytes"), std::string::npos);
}

// Checks the JSON by its counts as well as by samples, so that a group, control or row that is
// left out fails even if no single check names it.
TEST_F(KxrProfile, ShowJsonHoldsTheWholeDocument)
{
    ASSERT_TRUE(saveProfileXml(sampleProfile(), path("p.xml")));
    const Outcome r = run({ "show", path("p.xml"), "--json" });
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    ASSERT_EQ(j["groups"].size(), 17u);
    std::size_t controls = 0;
    // Control names serve as keys, so a name that occurs in two groups would keep only the later
    // entry. The count is therefore taken from the arrays and not from this map.
    std::map<std::string, nlohmann::json> byName;
    for (const auto &g : j["groups"]) {
        controls += g["controls"].size();
        for (const auto &c : g["controls"])
            byName[c["name"]] = c;
    }
    EXPECT_EQ(controls, profileSchema().storedCount);
    // each kind once, looked up so that a control missing from the output fails too
    const auto value = [&](const std::string &name) {
        return byName.count(name) ? byName[name]["value"] : nlohmann::json("(missing)");
    };
    EXPECT_EQ(byName["dev_name"]["kind"], "Text");
    EXPECT_EQ(value("dev_name"), "KXR TEST STICK");
    EXPECT_EQ(value("cnt_led_rgb_3")["code"], 27);
    EXPECT_EQ(value("dev_usb_suspend"), true);
    EXPECT_EQ(value("crv_eq_a_01"), 100);
    EXPECT_EQ(value("dev_mode"), "USB Joystick") << "the first item is a choice like the others";
    // Row 0 of a table holds the captions, as the "Shift" check shows, so 129 rows are 128 buttons
    // and the 13 rows further down are 12 axes.
    ASSERT_EQ(j["tables"]["TBL_BTN"].size(), 129u);
    EXPECT_EQ(j["tables"]["TBL_BTN"][0][3], "Shift");
    EXPECT_EQ(j["tables"]["TBL_BTN"][1][1], "005");
    ASSERT_EQ(j["tables"]["TBL_AXS"].size(), 13u);
    EXPECT_EQ(j["tables"]["TBL_AXS"][0].size(), 49u);

    const Outcome summary = run({ "show", path("p.xml") });
    ASSERT_EQ(summary.status, 0) << summary.err;
    EXPECT_NE(summary.out.find("KXR TEST STICK"), std::string::npos);
    EXPECT_NE(summary.out.find("Button 1  physical 005  Normal  shift S2"), std::string::npos) << summary.out;
    EXPECT_NE(summary.out.find("cnt_led_rgb_3  colour code 27"), std::string::npos) << summary.out;
}

// Separates a wrong CRC, which is a result with status 1, from a file that cannot be read as an
// image, which is an error with status 2.
TEST_F(KxrProfile, CheckReportsBothCrcsOfAnImage)
{
    ConfigRecord record;
    record.bytes()[100] = 7;
    const std::string hexe = hexeText(record);
    write("good.hexe", hexe);
    Outcome r = run({ "check", path("good.hexe") });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "CRC A ok\nCRC B ok\n");

    // a byte of region B changed, the line's own checksum made right again
    ConfigImage image = ConfigImage::fromRecord(record);
    // Only one bit of region B is turned over after the image and its CRCs were made, so CRC A
    // must stay ok while CRC B turns bad.
    image.bytes()[830] ^= 0x01;
    std::string text;
    for (std::size_t a = 0; a < 1024; a += 32)
        text += hexDataRecord(static_cast<std::uint16_t>(a), image.bytes().subspan(a, 32)) + "\r\n";
    write("b.hexe", text + ":00000001FF\r\n");
    r = run({ "check", path("b.hexe") });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "CRC A ok\nCRC B bad\n");

    // the same image as 1024 raw bytes
    write("b.img", std::string(reinterpret_cast<const char *>(image.bytes().data()), 1024));
    r = run({ "check", path("b.img") });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "CRC A ok\nCRC B bad\n");

    std::string spoiled = hexe;
    // The first line begins with ':', two digits of count, four of address and two of type, so
    // data starts at index 9 and index 12 is the second digit of the second data byte. The line's
    // checksum is left as it was and no longer fits, so the file is refused before any CRC is
    // looked at.
    spoiled[12] = spoiled[12] == '0' ? '1' : '0';
    write("spoiled.hexe", spoiled);
    r = run({ "check", path("spoiled.hexe") });
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(lineCount(r.err), 1) << r.err;

    // 985 bytes is the size of a .bin record, not of the 1024 byte image expected under this
    // extension.
    write("odd.img", std::string(985, '\0'));
    EXPECT_EQ(run({ "check", path("odd.img") }).status, 2);
}

TEST_F(KxrProfile, CheckListsEveryLineOfAHexb)
{
    // The checksum is the two's complement of the sum of the bytes before it: 03+00+30+00+02+33+7A
    // is E2, and 100 - E2 is 1E. The second line ends in 1F and is the bad one. One bad line gives
    // status 1, but the lines after it are still listed.
    write("fw.hexb", ":0300300002337A1E\r\n:0300300002337A1F\r\n:00000001FF\r\n");
    Outcome r = run({ "check", path("fw.hexb") });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
        ":0300300002337A1E calc_crc[1E] check_crc[OK]\n"
        ":0300300002337A1F calc_crc[1E] check_crc[BAD]\n"
        ":00000001FF calc_crc[00] check_crc[OK]\n");
    // Line ends of a lone '\n' have to be accepted as well as "\r\n".
    write("ok.hexb", ":0300300002337A1E\n:00000001FF\n");
    EXPECT_EQ(run({ "check", path("ok.hexb") }).status, 0);
}

// The comparison works on what the controller would hold, so the same profile as .xml, .bin and
// .hexe must show no difference in any pairing.
TEST_F(KxrProfile, DiffComparesProfilesAsTheControllerStoresThem)
{
    std::mt19937 rng(21);
    // A random document may hold values the record cannot keep. storedProfile brings it to the
    // stored form first, because otherwise the .bin and .hexe could differ from the XML by
    // rounding alone. The fixed seed repeats the same document on each run.
    const ProfileDocument doc = storedProfile(test::randomDocument(rng));
    ASSERT_TRUE(saveProfileXml(doc, path("a.xml")));
    ASSERT_EQ(run({ "convert", path("a.xml"), path("a.bin") }).status, 0);
    ASSERT_EQ(run({ "convert", path("a.xml"), path("a.hexe") }).status, 0);
    for (const char *other : { "a.xml", "a.bin", "a.hexe" }) {
        const Outcome r = run({ "diff", path("a.xml"), path(other) });
        EXPECT_EQ(r.status, 0) << other << ": " << r.err;
        EXPECT_EQ(r.out, "") << other;
    }

    // one dead zone changed: one line naming the axis and the column
    ProfileDocument changed = doc;
    const std::size_t dz = *doc.columnIndexByCaption(TableId::Axes, "DZ LOW");
    const std::string before = doc.cell(TableId::Axes, 2, dz);
    // Picks a value that surely differs from the present one: entry 1 of the dead zone list, or
    // entry 2 if entry 1 is already set. Both are list entries, so the conversion to .bin keeps
    // them.
    const std::string after(vocab::kDeadZones.text(before == vocab::kDeadZones.text(1) ? 2 : 1));
    changed.setCell(TableId::Axes, 2, dz, after);
    ASSERT_TRUE(saveProfileXml(changed, path("b.xml")));
    ASSERT_EQ(run({ "convert", path("b.xml"), path("b.bin") }).status, 0);
    Outcome r = run({ "diff", path("a.bin"), path("b.bin") });
    EXPECT_EQ(r.status, 1) << r.err;
    ASSERT_EQ(lineCount(r.out), 1) << r.out;
    // The place in the message is built from the first two cells of the axis row, as "cell 0 (cell
    // 1)". It is taken from the document because the random profile decides what stands there.
    const std::string axis = doc.cell(TableId::Axes, 2, 0) + " (" + doc.cell(TableId::Axes, 2, 1) + ")";
    EXPECT_EQ(r.out, "Axes: " + axis + ", DZ LOW: " + before + " -> " + after + "\n");

    r = run({ "diff", path("a.hexe"), path("b.xml"), "--json" });
    EXPECT_EQ(r.status, 1) << r.err;
    const nlohmann::json json = nlohmann::json::parse(r.out);
    ASSERT_EQ(json.size(), 1u);
    EXPECT_EQ(json[0]["page"], "Axes");
    EXPECT_EQ(json[0]["before"], before);
    EXPECT_EQ(json[0]["after"], after);
    EXPECT_EQ(json[0]["identity"], false);

    EXPECT_EQ(run({ "diff", path("a.xml"), path("missing.xml") }).status, 2);
    // A single file is a usage error and must not count as "no difference".
    EXPECT_EQ(run({ "diff", path("a.xml") }).status, 2);
}

// A .bin carries option bytes, an exchange file only the wizard's choices: a .bin and its own
// conversion to .xml are equal, and so are the .xml and a .hexe; two records still compare theirs.
TEST_F(KxrProfile, DiffComparesOptionBytesOnlyWhereBothFilesCarryThem)
{
    const Outcome made
        = run({ "make", path("stick.bin"), "--pcb", "KXR.CNT.V08", "--base", "[FLIGHT BASE] KXR Sarvik-20", "--grip",
            "[FLIGHT GRIP] KXR Sarvik-20 (Standard, LH, BE, R)", "--side", "LEFT" });
    ASSERT_EQ(made.status, 0) << made.err;
    ASSERT_EQ(run({ "convert", path("stick.bin"), path("stick.xml") }).status, 0);
    ASSERT_EQ(run({ "convert", path("stick.bin"), path("stick.hexe") }).status, 0);
    // The pairs are tried in both orders for .bin and .xml, since the rule must hold whichever
    // side lacks the option bytes.
    for (const auto &[a, b] : { std::pair { "stick.bin", "stick.xml" }, std::pair { "stick.xml", "stick.bin" },
             std::pair { "stick.xml", "stick.hexe" }, std::pair { "stick.bin", "stick.hexe" } }) {
        const Outcome r = run({ "diff", path(a), path(b) });
        EXPECT_EQ(r.status, 0) << a << " " << b << "\n" << r.out << r.err;
        EXPECT_EQ(r.out, "") << a << " " << b;
    }
    std::string other = read("stick.bin");
    // The options block starts at 968, and the PCB is its byte 15, so 968 + 15 = 983. Only this
    // byte changes, which is why exactly one line is expected below.
    other[983] = 7; // PCB KXR.CNT.V07
    write("other.bin", other);
    const Outcome records = run({ "diff", path("stick.bin"), path("other.bin") });
    EXPECT_EQ(records.status, 1);
    EXPECT_EQ(records.out, "Option bytes: PCB: KXR.CNT.V08 -> KXR.CNT.V07\n");
}

TEST_F(KxrProfile, DiffListsTheOptionBytesUnderTheirOwnPage)
{
    // the same profile twice; the option bytes alone differ
    ConfigRecord a;
    ProfileDocument doc = sampleProfile();
    // Fills the record from the document before it is copied, so that a and b share all profile
    // data and differ only in the options block written later.
    GUI_TO_CNF(doc, a);
    ConfigRecord b = a;
    ProfileOptions first;
    first.pcb = 9;
    first.base = 1;
    first.grip = 2;
    first.flags = 1 | 1 << 4; // LEFT, no twist
    ProfileOptions second = first;
    second.pcb = 7;
    second.grip = 36; // past the grip keys
    second.panel = 3;
    // The flags add up to 2 + 4 + 32 + 64 = 0x66, against 1 + 16 = 0x11 in the first. The bit 1 <<
    // 6 has no named field, so only the raw "Flags" line can show it.
    second.flags = 2 | 1 << 2 | 1 << 5 | 1 << 6; // RIGHT, OUT Slave, split, and a bit no field names
    // The pairs hold pointers to the records, so the copy below changes a and b themselves and not
    // copies made for the loop.
    for (auto [record, options] : { std::pair { &a, first }, std::pair { &b, second } }) {
        const auto block = options.optionsBlock();
        std::copy(block.begin(), block.end(), record->optionsBlock().begin());
    }
    ASSERT_TRUE(saveBinRecord(a, path("a.bin")));
    ASSERT_TRUE(saveBinRecord(b, path("b.bin")));

    Outcome r = run({ "diff", path("a.bin"), path("b.bin") });
    EXPECT_EQ(r.status, 1) << r.err;
    // an import takes the flags into the profile page too; the bytes themselves follow on their own page
    EXPECT_EQ(r.out,
        "Profile: dev_side: LEFT -> RIGHT\n"
        "Profile: dev_notwist: true -> false\n"
        "Profile: dev_split: false -> true\n"
        "Profile: dev_mode: USB Joystick -> OUT Slave\n"
        "Option bytes: PCB: KXR.CNT.V08 -> KXR.CNT.V07\n"
        "Option bytes: Grip: [FLIGHT GRIP] KXR Sarvik-20 (Standard, LH, BE, R) -> 36\n"
        "Option bytes: Panel: ------ -> [PANEL] KXR Toska-30 Panel (OUT Slave mode)\n"
        "Option bytes: Side: LEFT -> RIGHT\n"
        "Option bytes: Device mode: USB Joystick -> OUT Slave\n"
        "Option bytes: No twist grip: true -> false\n"
        "Option bytes: Split by 32 buttons: false -> true\n"
        "Option bytes: Flags: 0x11 -> 0x66\n");

    r = run({ "diff", path("a.bin"), path("b.bin"), "--json" });
    const nlohmann::json json = nlohmann::json::parse(r.out);
    ASSERT_EQ(json.size(), 12u);
    // Four profile entries come first, at 0 to 3, and eight option entries follow, so index 4 is
    // the first on the option page and the total is 12.
    EXPECT_EQ(json[4]["page"], "Option bytes");
    EXPECT_EQ(json[4]["place"], "PCB");
    EXPECT_EQ(json[4]["after"], "KXR.CNT.V07");
    EXPECT_EQ(run({ "diff", path("a.bin"), path("a.bin") }).status, 0);
}

// The order comes from the time stamp in the file name and not from the file system: the 08:00
// file is written last here and must still be listed last.
TEST_F(KxrProfile, HistoryListsBackupsNewestFirstWithWhatChanged)
{
    const std::filesystem::path folder = path("PROFILES");
    ProfileDocument doc = sampleProfile();
    ASSERT_TRUE(writeBackup(doc, { folder, "20261214-090000", BackupOrigin::Save }));
    doc.setText(textControl("dev_pid"), "8001");
    ASSERT_TRUE(writeBackup(doc, { folder, "20261214-100000", BackupOrigin::CommandLine }));
    // An element that is never closed makes the file unreadable, and its name carries no origin.
    // Such a backup still gets a row, with "-" for the origin, or null in JSON.
    std::ofstream(folder / "20261214-080000-Old.XML") << "<KXR>";

    const Outcome plain = run({ "history", folder.string() });
    EXPECT_EQ(plain.status, 0) << plain.err;
    // The 09:00 entry reads "first backup" although the damaged one is older, because a file that
    // cannot be read offers nothing to compare with.
    const std::vector<std::string> lines = {
        "2026-12-14 10:00:00  command line  KXR TEST STICK 3344:8001  20261214-100000-KXR TEST STICK.command-line.XML"
        "  1 change: USB device: USB Product ID",
        "2026-12-14 09:00:00  SAVE  KXR TEST STICK 3344:0101  20261214-090000-KXR TEST STICK.save.XML  first backup",
    };
    // A result of 0 means the output begins with this text. The third line is checked only up to
    // "damaged", which leaves the reason and the file name after it open.
    EXPECT_EQ(plain.out.find(lines[0] + "\n" + lines[1] + "\n2026-12-14 08:00:00  -  damaged  "), 0u) << plain.out;

    const Outcome json = run({ "history", folder.string(), "--json" });
    EXPECT_EQ(json.status, 0);
    const auto rows = nlohmann::json::parse(json.out);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]["origin"], "command line");
    EXPECT_EQ(rows[0]["changes"][0]["after"], "8001");
    EXPECT_TRUE(rows[2]["damaged"].get<bool>());
    EXPECT_TRUE(rows[2]["origin"].is_null());

    // Neither a missing folder nor a file given in place of one may look like an empty history, so
    // both are status 2.
    EXPECT_EQ(run({ "history", path("none") }).status, 2);
    EXPECT_EQ(run({ "history", (folder / "20261214-080000-Old.XML").string() }).status, 2);
}

// one line per backup, whatever its file name or USB name holds
TEST_F(KxrProfile, HistoryPrintsOneLinePerBackup)
{
    const std::filesystem::path folder = path("PROFILES");
    ProfileDocument doc = sampleProfile();
    doc.setText(textControl("dev_name"), "Two\nLines");
    ASSERT_TRUE(writeBackup(doc, { folder, "20261214-090000", BackupOrigin::Save }));
    // The link points to itself, so opening it fails with too many levels of links. It must take
    // up one damaged row and not stop the listing.
    std::filesystem::create_symlink("loop.XML", folder / "loop.XML");
    const Outcome r = run({ "history", folder.string() });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lineCount(r.out), 2) << r.out;
    // The newline inside the USB name is printed as the two characters \n, while in the file name
    // an underscore stands for it. Printed raw, it would split the row in two.
    EXPECT_NE(r.out.find("  SAVE  Two\\nLines 3344:0101  20261214-090000-Two_Lines.save.XML  first backup\n"),
        std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  -  damaged  loop.XML  damaged: "), std::string::npos) << r.out;
}

// Asking for help is a success and prints to stdout; a missing or unknown command, or too few
// arguments, is status 2.
TEST_F(KxrProfile, HelpForEveryCommand)
{
    for (const std::vector<std::string> &args : std::vector<std::vector<std::string>> { { "--help" },
             { "convert", "--help" }, { "show", "--help" }, { "check", "--help" }, { "help", "show" },
             { "diff", "--help" }, { "help", "diff" }, { "history", "--help" }, { "help", "history" } }) {
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 0) << args[0];
        EXPECT_EQ(r.out.rfind("Usage: kxr_profile", 0), 0u) << r.out;
    }
    EXPECT_EQ(run({}).status, 2);
    EXPECT_EQ(run({ "frobnicate" }).status, 2);
    const Outcome version = run({ "--version" });
    EXPECT_EQ(version.status, 0) << version.err;
    // Only the leading "kxr_profile 2" is fixed, so the rest of the version may change without
    // touching this test.
    EXPECT_EQ(version.out.rfind("kxr_profile 2", 0), 0u) << version.out;
    EXPECT_EQ(lineCount(version.out), 1) << version.out;
    EXPECT_EQ(run({ "convert", "only-one.xml" }).status, 2);
}

} // namespace

TEST_F(KxrProfile, ConvertKeepsTheOptionBytes)
{
    ProfileOptions o;
    o.panel = 3;
    o.flags = 2 | (1 << 4) | (1 << 5);
    o.grip = 19;
    o.base = 13;
    o.pcb = 8;
    ConfigRecord file;
    const auto block = o.optionsBlock();
    std::copy(block.begin(), block.end(), file.optionsBlock().begin());
    giveIds(file);
    ASSERT_TRUE(saveBinRecord(file, path("in.bin")));
    const std::string in = read("in.bin");

    ASSERT_EQ(run({ "convert", path("in.bin"), path("out.bin") }).status, 0);
    // Everything from 968 to the end, 17 bytes, must pass from .bin to .bin unchanged, the PCB at
    // 983 included.
    EXPECT_EQ(read("out.bin").substr(968), in.substr(968));

    // through the exchange file: the profile's own bytes; the PCB stays with the controller
    ASSERT_EQ(run({ "convert", path("in.bin"), path("mid.xml") }).status, 0);
    EXPECT_NE(read("mid.xml").find(std::string(vocab::kBaseKeys.text(13))), std::string::npos);
    ASSERT_EQ(run({ "convert", path("mid.xml"), path("back.bin") }).status, 0);
    const std::string back = read("back.bin");
    // These are panel, flags, grip and base. The PCB at 983 is left out on purpose, because XML
    // does not carry it.
    for (std::size_t offset : { 977u, 978u, 979u, 981u })
        EXPECT_EQ(back[offset], in[offset]) << offset;
}

TEST_F(KxrProfile, MakeWritesTheWizardsProfileWithItsIdentityAndOptionBytes)
{
    const Outcome made = run({ "make", path("stick.bin"), "--pcb", "KXR.CNT.LITE5/6", "--base",
        "[ROTOR BASE] KXR Rotor Plus HLD Base", "--grip", "[FLIGHT GRIP] KXR Meridian VESK", "--panel",
        "[PANEL] KXR Control Panel 2 (OUT Slave mode)", "--side", "LEFT", "--split" });
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string bin = read("stick.bin");
    ASSERT_EQ(bin.size(), 985U);
    // options block from 968: device 1016 .. 1022 at 977 .. 983
    const auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bin[i])); };
    EXPECT_EQ(byte(977), 2U); // panel key 2
    // LEFT is bit 0 and split is bit 5, so 1 + 32 = 33, which is 0x21.
    EXPECT_EQ(byte(978), 0x21U); // LEFT, split
    EXPECT_EQ(byte(979), 1U); // grip VESK
    EXPECT_EQ(byte(980), 255U);
    EXPECT_EQ(byte(981), 11U); // Rotor Plus
    EXPECT_EQ(byte(983), 8U); // LITE5/6
    const Outcome shown = run({ "show", path("stick.bin") });
    EXPECT_NE(shown.out.find("name \"KXR Rotor HLD PLUS\"  VID 3344  PID 8324"), std::string::npos) << shown.out;
}

TEST_F(KxrProfile, MakeRefusesWhatTheWizardRefusesAndLeavesOutputUntouched)
{
    write("keep.bin", "mine");
    // The first four cases are choices the wizard itself turns down, each with the message
    // expected for it; the last two are command lines that end before a value.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases {
        { { "--pcb", "---", "--base", "[FLIGHT BASE] KXR Sarvik-20", "--grip", "[FLIGHT GRIP] TM Cougar" },
            "ERROR. Device PCB[f05]." },
        { { "--pcb", "KXR.CNT.V03", "--base", "[PANEL] KXR Panel Base", "--grip", "[FLIGHT GRIP] TM Cougar" },
            "ERROR. Select Base." },
        { { "--pcb", "KXR.CNT.V03", "--base", "[FLIGHT BASE] KXR Sarvik-20", "--grip",
              "[RUDDER] KXR-FNL Rudder Pedals (1 axis)" },
            "ERROR. Select Grip or modification." },
        { { "--pcb", "KXR.CNT.V03", "--base", "[FLIGHT BASE] KXR Sarvik-20", "--grip", "[FLIGHT GRIP] TM Cougar",
              "--panel", "[PANEL] KXR Control Panel 1 (OUT Slave mode)" },
            "not offered" },
        // a value missing at the very end, and one before the next option
        { { "--pcb", "KXR.CNT.V03", "--base", "[FLIGHT BASE] KXR Sarvik-20", "--grip" }, "--grip needs a KEY" },
        { { "--pcb" }, "--pcb needs a PCB" },
    };
    for (const auto &[options, message] : cases) {
        std::vector<std::string> args { "make", path("keep.bin") };
        args.insert(args.end(), options.begin(), options.end());
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        // Read again after every case, so that a failure points to the case that overwrote the
        // file.
        EXPECT_EQ(read("keep.bin"), "mine");
    }
    const Outcome listed = run({ "make", "--list", "--pcb", "KXR.CNT.V06" });
    EXPECT_EQ(listed.out, "[FLIGHT BASE] KXR Sarvik-20\n[THROTTLE] KXR Sarvik-20\n");
}

// What cannot be listed, and an option whose value is missing or another option, is status 2
// with the reason; nothing printed with 0 would read as an empty list. OUT stays untouched.
TEST_F(KxrProfile, MakeRefusesAnUnknownChoiceAndAnOptionWithoutItsValue)
{
    write("keep.bin", "mine");
    const std::string sarvik = "[FLIGHT BASE] KXR Sarvik-20";
    struct Case {
        std::vector<std::string> args;
        const char *mentions;
    };
    // Each args list is everything after "make". The --list cases take no output file; the ones
    // with keep.bin do, and show that a missing value stops the command before it writes.
    const Case cases[] = {
        { { "--list", "--pcb", "NOPE" }, "no PCB \"NOPE\" in the list" },
        { { "--list", "--pcb", "---" }, "the PCB \"---\" offers no base" },
        { { "--list", "--pcb", "KXR.CNT.V06", "--base", "[PANEL] KXR Panel Base" },
            "offers no base \"[PANEL] KXR Panel Base\"" },
        { { "--list", "--base", sarvik }, "--base needs --pcb" },
        { { "--list", "--pcb" }, "--pcb needs a PCB" },
        { { "--list", "--pcb", "--base", sarvik }, "--pcb needs a PCB, not the option --base" },
        { { "--list", "--frobnicate" }, "not \"--frobnicate\"" },
        { { path("keep.bin"), "--pcb", "KXR.CNT.V06", "--base", "--grip", "[FLIGHT GRIP] TM Cougar" },
            "--base needs a KEY, not the option --grip" },
        { { path("keep.bin"), "--pcb", "KXR.CNT.V06", "--base", sarvik, "--grip", "[FLIGHT GRIP] TM Cougar", "--side" },
            "--side needs a LEFT or RIGHT" },
    };
    for (const Case &c : cases) {
        std::vector<std::string> args { "make" };
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 2) << c.mentions << "\n" << r.out;
        // stdout must stay empty on refusal, so that a script reading the list cannot take an
        // error text for a key.
        EXPECT_EQ(r.out, "") << c.mentions;
        EXPECT_EQ(r.err.rfind("kxr_profile: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    }
    EXPECT_EQ(read("keep.bin"), "mine");
}

TEST_F(KxrProfile, BatchWritesEachEntryAndStopsAtAnEntryWithoutABase)
{
    std::filesystem::create_directory(m_dir / "out");
    // ONE is complete and TWO has Base 0, which ends the batch. That is a normal end with status
    // 0, and only the two files of ONE are printed, the .hexe before the .bin.
    write("EEPROM.CXML", R"(<B><EEPROM><ONE PCB="3" Base="1" Grip="2"/><TWO PCB="3" Base="0" Grip="1"/></EEPROM></B>)");
    const Outcome r = run({ "batch", path("EEPROM.CXML"), path("out") });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, path("out/ONE.hexe") + "\n" + path("out/ONE.bin") + "\n");
    EXPECT_EQ(run({ "batch", path("none.CXML"), path("out") }).status, 2);
    write("bad.CXML", "<B/>");
    const Outcome bad = run({ "batch", path("bad.CXML"), path("out") });
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("EEPROM node not exists"), std::string::npos);
}

// Wrong paths and damaged files end as one line on stderr and status 2, never as an abort; an
// output that is not a regular file the user may write is left as it is.
TEST_F(KxrProfile, WrongPathsAndDamagedFilesAreOneLineNotAnAbort)
{
    ASSERT_TRUE(saveProfileXml(sampleProfile(), path("good.xml")));
    // A folder with a profile's extension passes any test of the name alone, so it has to be
    // recognised by its file type.
    std::filesystem::create_directory(m_dir / "folder.xml");
    write("locked.bin", "precious");
    // Replaces all permission bits with read for the owner, so the file can still be read back at
    // the end to show that its content is unchanged.
    std::filesystem::permissions(m_dir / "locked.bin", std::filesystem::perms::owner_read);
    const std::string fixtures = KXR_FIXTURES_DIR "/bad_input/";
    struct Case {
        std::vector<std::string> args;
        const char *mentions;
    };
    // /dev/zero never reaches an end of file, so it has to be turned away by its type and not by
    // reading it until some limit.
    const Case cases[] = {
        { { "show", path("folder.xml") }, "it is a folder" },
        { { "show", path("folder.xml"), "--json" }, "it is a folder" },
        { { "check", path("folder.xml") }, "it is a folder" },
        { { "check", "/dev/zero" }, "it is a device" },
        { { "convert", path("folder.xml"), path("out.bin") }, "it is a folder" },
        { { "convert", path("good.xml"), path("folder.xml") }, "it is a folder" },
        { { "convert", path("good.xml"), path("locked.bin") }, "it is read-only" },
        { { "diff", path("good.xml"), path("folder.xml") }, "it is a folder" },
        { { "show", fixtures + "not_a_profile.xml" }, "not a profile" },
        { { "show", fixtures + "cyrillic_undeclared.xml", "--json" }, "not UTF-8" },
        { { "convert", fixtures + "erased.bin", path("out.xml") }, "erased memory" },
        // a capture is a file like the others: not "empty" for a folder, the reason for a missing one
        { { "capture", "show", path("folder.xml") }, "it is a folder" },
        { { "capture", "show", path("missing.capture") }, "missing.capture: No such file or directory" },
        { { "capture", "show", "/dev/zero" }, "it is a device" },
    };
    for (const Case &c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args[0] << " " << c.args[1] << "\n" << r.err;
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    }
    // Neither the refused existing output nor the two new names may show any trace of the failed
    // conversions.
    EXPECT_EQ(read("locked.bin"), "precious");
    EXPECT_FALSE(std::filesystem::exists(m_dir / "out.bin"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "out.xml"));
}

// A profile declared Windows-1251 prints as JSON with its name; out-of-range values and repeated
// controls are reported on stderr while the conversion succeeds.
TEST_F(KxrProfile, OldProfilesPrintAndTheirOddValuesAreReported)
{
    const std::string fixtures = KXR_FIXTURES_DIR "/bad_input/";
    const Outcome json = run({ "show", fixtures + "cyrillic_1251.xml", "--json" });
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("Джойстик"), std::string::npos);
    EXPECT_NE(json.err.find("cannot store"), std::string::npos) << json.err;
    // Warnings have to go to stderr alone. One line of them on stdout would make the text unfit to
    // parse as JSON, although the status is 0.
    EXPECT_TRUE(nlohmann::json::accept(json.out));

    // Three kinds of odd value in one file, each with its own message: a number out of range, a
    // control given twice and a negative column count.
    const Outcome odd = run({ "convert", fixtures + "odd_values.xml", path("odd.xml") });
    ASSERT_EQ(odd.status, 0) << odd.err;
    EXPECT_NE(odd.err.find("sleep_time: 99999 is out of its range"), std::string::npos) << odd.err;
    EXPECT_NE(odd.err.find("osi_rst_knp is given more than once"), std::string::npos) << odd.err;
    EXPECT_NE(odd.err.find("COLS=\"-5\" is not a count"), std::string::npos) << odd.err;
}

// Here the description itself is at fault, which is an error with status 2, unlike an entry with
// Base 0 that ends a batch normally.
TEST_F(KxrProfile, BatchSaysWhyItStopsAndRefusesADamagedDescription)
{
    std::filesystem::create_directory(m_dir / "out");
    write("pcb.CXML", R"(<B><EEPROM><ONE PCB="x" Base="1" Grip="2"/></EEPROM></B>)");
    const Outcome unreadable = run({ "batch", path("pcb.CXML"), path("out") });
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_NE(unreadable.err.find("PCB \"x\" is not a number above 0"), std::string::npos) << unreadable.err;
    write("twice.CXML", R"(<B><EEPROM><ONE PCB="3" Base="1" Grip="2"/><ONE PCB="3" Base="1" Grip="1"/></EEPROM></B>)");
    const Outcome twice = run({ "batch", path("twice.CXML"), path("out") });
    EXPECT_EQ(twice.status, 2);
    EXPECT_NE(twice.err.find("entry ONE appears twice"), std::string::npos) << twice.err;
    // The first entry ONE in twice.CXML is valid by itself, so an empty folder shows that the
    // whole description is checked before the first file is written.
    EXPECT_TRUE(std::filesystem::is_empty(m_dir / "out"));
    std::filesystem::create_directory(m_dir / "folder.CXML");
    const Outcome folder = run({ "batch", path("folder.CXML"), path("out") });
    EXPECT_EQ(folder.status, 2);
    EXPECT_NE(folder.err.find("it is a folder"), std::string::npos) << folder.err;
}

namespace {

// Two memory reads, a short answer and a failed write, as a capture holds them.
const char *const kCapture = "# KXR device capture 1\n"
                             "# program test\n"
                             "0 list 1\n"
                             "0 device \"/dev/hidraw0\" 3344:0101 if=0 feature=209 key=\"hidraw0\" "
                             "serial=\"KXR-JOY-20240124\" vendor=\"KELDAR\" product=\"KXR Stick\"\n"
                             "12 open #1 \"/dev/hidraw0\" 3344:0101 if=0 feature=209 key=\"hidraw0\" "
                             "serial=\"KXR-JOY-20240124\" vendor=\"KELDAR\" product=\"KXR Stick\" ok\n";

// Builds one transfer line of a capture: time, direction, handle, report number 2, length 37,
// result and the bytes in hex. A read request at 1016 for 7 bytes begins "20 set #1 2 37 ok : 02
// 01 f8 03 07" and is filled up with zeros. The data must not exceed 32 bytes, the room left after
// the five header bytes.
std::string commandLine(const char *kind, int ms, const std::string &result, std::uint16_t address, std::uint8_t length,
    const std::vector<std::uint8_t> &data = {})
{
    std::vector<std::uint8_t> bytes(37, 0);
    bytes[0] = 2;
    // Byte 1 is the command, 2 for a memory write and 1 for a read. Only "get" becomes a get line,
    // so a "write" is sent as a set line and differs from a read request just by this byte.
    bytes[1] = kind[0] == 'w' ? 2 : 1;
    // The address goes low byte first: 1016 is 0x03F8 and becomes f8 03.
    bytes[2] = static_cast<std::uint8_t>(address & 0xFF);
    bytes[3] = static_cast<std::uint8_t>(address >> 8);
    bytes[4] = length;
    std::copy(data.begin(), data.end(), bytes.begin() + 5);
    std::string line = std::to_string(ms) + (kind[0] == 'g' ? " get" : " set") + " #1 2 37 " + result + " :";
    // Room for a space, two hex digits and the closing zero that snprintf adds.
    char hex[4];
    for (const auto b : bytes) {
        std::snprintf(hex, sizeof hex, " %02x", b);
        line += hex;
    }
    return line + "\n";
}

} // namespace

TEST_F(KxrProfile, CaptureShowSaysWhatEachTransferMeant)
{
    // Each get follows the set that asked for it, with the same address and length. The second
    // answer reports only 20 of its 37 bytes although the line holds them all, so the shortage has
    // to be found from the result and not from the bytes.
    write("run.capture",
        std::string(kCapture) + commandLine("set", 20, "ok", 1016, 7)
            + commandLine("get", 40, "ok=37", 1016, 7, { 1, 2, 3, 4, 5, 6, 7 }) + commandLine("set", 60, "ok", 911, 8)
            + commandLine("get", 80, "ok=20", 911, 8) + commandLine("write", 100, "error=\"Broken pipe\"", 0, 32));
    const Outcome shown = run({ "capture", "show", path("run.capture") });
    // A short or failed transfer is part of what the capture tells, so showing it succeeds with
    // status 0. Only a capture that cannot be read is an error.
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.out.find("       20 ms  write #1  read memory at 03F8 (1016), 7 bytes, profile options\n"),
        std::string::npos)
        << shown.out;
    EXPECT_NE(shown.out.find("read  #1  read memory at 03F8 (1016), 7 bytes, profile options: 01 02 03 04 05 06 07"),
        std::string::npos)
        << shown.out;
    EXPECT_NE(shown.out.find("calibration block:"), std::string::npos);
    EXPECT_NE(shown.out.find("SHORT: 20 of 37 bytes"), std::string::npos);
    EXPECT_NE(
        shown.out.find("write memory at 0000 (0), 32 bytes, setup region  FAILED: Broken pipe"), std::string::npos)
        << shown.out;
    EXPECT_NE(shown.out.find("open #1 /dev/hidraw0 (KXR Stick)"), std::string::npos);

    // The line announces 37 bytes and holds one. The message has to give the number of the line,
    // counted from 1 with the two '#' lines included.
    write("bad.capture", std::string(kCapture) + "30 set #1 2 37 ok : 02\n");
    const Outcome bad = run({ "capture", "show", path("bad.capture") });
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("line 6: the line holds 1 bytes, not 37"), std::string::npos) << bad.err;
    // profile.xml is not written in this test, so this is one more missing file.
    EXPECT_EQ(run({ "capture", "show", path("profile.xml") }).status, 2);
}
