/*
 * Checks how a profile is written to XML and read back, including the old and hand-made forms the
 * reader has to accept. Writing tests turn a ProfileDocument into text with profileXml and inspect
 * it through pugixml. Reading tests mostly assemble small inputs from file and control, pass them
 * to importProfileXml and look at the document and the report. The round trip joins both
 * directions through a real file in a temporary folder. Encoder repair, the assignment message and
 * the hints file are tested beside these.
 */
#include "core/files/profile_xml.h"

#include "tests/fixtures/temp_dir.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace kxr;

namespace {

// A parse failure is recorded but does not end the test. Nodes are handles into the returned
// document, so the caller has to keep it in a variable for as long as it uses them.
pugi::xml_document parse(const std::string &text)
{
    pugi::xml_document xml;
    EXPECT_TRUE(xml.load_string(text.c_str())) << text.substr(0, 200);
    return xml;
}

// Names come out in document order, so comparing the list checks order, count and duplicates at
// once. A text node would appear as an empty name and fail the comparison too.
std::vector<std::string> childNames(pugi::xml_node node)
{
    std::vector<std::string> out;
    for (pugi::xml_node c : node.children())
        out.emplace_back(c.name());
    return out;
}

std::vector<std::string> attributeNames(pugi::xml_node node)
{
    std::vector<std::string> out;
    for (pugi::xml_attribute a : node.attributes())
        out.emplace_back(a.name());
    return out;
}

// A file around the given body of the root, as old and hand-made files look.
std::string file(const std::string &body)
{
    return "<?xml version=\"1.0\"?>\n<KELDAR>\n" + body + "\n</KELDAR>\n";
}

// The name serves as both the element and its Name attribute. Nothing is escaped, so values must
// not contain quotes, ampersands or angle brackets. An empty tag leaves the attribute out
// altogether.
std::string control(
    const std::string &name, const std::string &type, const std::string &data, const std::string &tag = "")
{
    std::string e = "<" + name + " Name=\"" + name + "\" Type=\"" + type + "\" Data=\"" + data + "\"";
    if (!tag.empty())
        e += " Tag=\"" + tag + "\"";
    return e + "/>";
}

// Every stored control and every data cell set away from the empty profile, with values a
// file must carry through unchanged.
ProfileDocument editedDocument()
{
    ProfileDocument doc;
    const ProfileSchema &schema = profileSchema();
    for (std::size_t i = 0; i < schema.storedCount; ++i) {
        const ControlDefinition &definition = schema.controls[i];
        switch (definition.kind) {
        case ControlKind::Text:
            // Mixes characters that XML has to escape with a two-byte UTF-8 letter; the index
            // makes swapped controls differ.
            doc.setText(TextControl { i }, "t<&\"'>" + std::to_string(i) + " \xC3\xA9");
            break;
        case ControlKind::Digit:
            // inside the control's own range, away from the empty profile where the range allows
            doc.setDigit(DigitControl { i }, definition.minimum + static_cast<double>((i % 97) + 1));
            break;
        case ControlKind::Check:
            doc.setChecked(CheckControl { i }, !definition.reset.checked);
            break;
        case ControlKind::Select: {
            // Takes item i modulo the count and moves on by one if that is the reset choice: with
            // 3 items and reset index 1, control 4 lands on 1 and is pushed to 2. A list of one
            // item stays at 0. The count is a divisor, so a select needs at least one item here.
            const int count = static_cast<int>(definition.items->size());
            doc.select(SelectControl { i },
                static_cast<int>(i) % count == definition.reset.index && count > 1
                    ? (definition.reset.index + 1) % count
                    : static_cast<int>(i) % count);
            break;
        }
        case ControlKind::Color:
            // Colours come from the 64 codes a file can hold; an arbitrary Rgb could be rounded on
            // writing and would not compare equal afterwards.
            doc.setColour(ColorControl { i }, colourOfCode(static_cast<std::uint8_t>(i % 64)));
            doc.setTag(ColorControl { i }, static_cast<int>(i % 61));
            break;
        }
    }
    // the axes page adapts the ranges whenever a slot's type changes
    adaptAxisButtonRanges(doc);
    // Row 0 holds the captions and is left alone. Each text names its own row and column, so a
    // shifted cell shows, and none is an old value such as "---" or "0" that the reader would
    // translate.
    for (TableId id : { TableId::Axes, TableId::Buttons }) {
        const TextTable &t = doc.table(id);
        for (std::size_t r = 1; r < t.rows; ++r) {
            for (std::size_t c = 0; c < t.columns; ++c)
                doc.setCell(id, r, c, "r" + std::to_string(r) + "c" + std::to_string(c) + " <&>\"");
        }
    }
    return doc;
}

TEST(ProfileXmlWrite, SevenSectionsInOrderEvenWhenEmptyAndNoWhitespace)
{
    const std::string text = profileXml(ProfileDocument());
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\"?><KELDAR><AXES>", 0), 0u) << text.substr(0, 80);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    const pugi::xml_document xml = parse(text);
    EXPECT_EQ(childNames(xml.document_element()),
        (std::vector<std::string> { "AXES", "AXES_TABLE", "CURVES", "BUTTONS", "BUTTONS_TABLE", "OUTPUT", "PROFILE" }));
    EXPECT_EQ(childNames(xml.document_element().child("PROFILE")),
        (std::vector<std::string> {
            "GroupBox_ProfileWizard", "GroupBox_ProfileUSB", "GroupBox_ResetSession", "GroupBox_SleepUSB" }));
    EXPECT_EQ(childNames(xml.document_element().child("CURVES")),
        (std::vector<std::string> { "grp_crv_1", "grp_crv_2", "grp_crv_3", "grp_crv_4" }));
}

TEST(ProfileXmlWrite, ControlElementsCarryNameTypeDataTagInOrderButtonsFirst)
{
    ProfileDocument doc;
    doc.setColour(colorControl("rgb_mode_1"), Rgb { 255, 0, 0 });
    doc.setTag(colorControl("rgb_mode_1"), 5);
    const pugi::xml_document xml = parse(profileXml(doc));
    const pugi::xml_node group = xml.document_element().child("BUTTONS").child("GroupBox_ButtonsModification");
    // the colour buttons sit after the timers in the page, but files list them first
    EXPECT_EQ(std::string(group.first_child().name()), "rgb_mode_0");
    const pugi::xml_node colour = group.child("rgb_mode_1");
    EXPECT_EQ(attributeNames(colour), (std::vector<std::string> { "Name", "Type", "Data", "Tag" }));
    EXPECT_STREQ(colour.attribute("Type").value(), "Color");
    // Data holds the colour code and not the three components; full red alone is code 3.
    EXPECT_STREQ(colour.attribute("Data").value(), "3");
    EXPECT_STREQ(colour.attribute("Tag").value(), "5");
    EXPECT_FALSE(colour.first_child());
    const pugi::xml_node timer = group.child("enc_timer");
    EXPECT_EQ(attributeNames(timer), (std::vector<std::string> { "Name", "Type", "Data" }));
    EXPECT_STREQ(timer.attribute("Data").value(), "100 ms (default)");
    EXPECT_STREQ(group.child("tgl_a_01").attribute("Type").value(), "Digit");
    EXPECT_STREQ(group.child("tgl_a_01").attribute("Data").value(), "0");
    const pugi::xml_node check
        = xml.document_element().child("PROFILE").child("GroupBox_ProfileUSB").child("dev_usb_suspend");
    EXPECT_STREQ(check.attribute("Data").value(), "true");
}

// The two counts of 129 differ in meaning. ROWS counts the grid: one caption row and 128 button
// rows. The captions go to COL_CAPTION, so the 129 ROW elements are the 128 buttons and one blank
// row at the end.
TEST(ProfileXmlWrite, ButtonsTableHasCaptionRowAnd129RowsWithOneSpareAttribute)
{
    ProfileDocument doc;
    doc.setCell(TableId::Buttons, 1, 1, "005");
    doc.setCell(TableId::Buttons, 128, 4, "False");
    const pugi::xml_document xml = parse(profileXml(doc));
    const pugi::xml_node section = xml.document_element().child("BUTTONS_TABLE");
    const std::vector<std::string> names = childNames(section);
    ASSERT_EQ(names.size(), 2u + 129u);
    EXPECT_EQ(names[0], "TABLE");
    EXPECT_EQ(names[1], "COL_CAPTION");
    EXPECT_STREQ(section.child("TABLE").attribute("COLS").value(), "5");
    EXPECT_STREQ(section.child("TABLE").attribute("ROWS").value(), "129");
    EXPECT_EQ(attributeNames(section.child("COL_CAPTION")),
        (std::vector<std::string> { "COL0", "COL1", "COL2", "COL3", "COL4" }));
    EXPECT_STREQ(section.child("COL_CAPTION").attribute("COL3").value(), "Shift");

    std::vector<pugi::xml_node> rows;
    for (pugi::xml_node row : section.children("ROW"))
        rows.push_back(row);
    ASSERT_EQ(rows.size(), 129u);
    for (const pugi::xml_node &row : rows) {
        // One attribute more than there are columns, and it stays empty; the axes table below
        // likewise has 50 attributes for 49 columns.
        EXPECT_EQ(attributeNames(row), (std::vector<std::string> { "COL0", "COL1", "COL2", "COL3", "COL4", "COL5" }));
        EXPECT_STREQ(row.attribute("COL5").value(), "");
    }
    // Grid row r is written as rows[r - 1], so the cell set in row 128 turns up at index 127, and
    // index 128 is the blank row.
    EXPECT_STREQ(rows[0].attribute("COL0").value(), "Button 1");
    EXPECT_STREQ(rows[0].attribute("COL1").value(), "005");
    EXPECT_STREQ(rows[127].attribute("COL4").value(), "False");
    for (pugi::xml_attribute a : rows[128].attributes())
        EXPECT_STREQ(a.value(), "");

    const pugi::xml_node axes = xml.document_element().child("AXES_TABLE");
    EXPECT_STREQ(axes.child("TABLE").attribute("COLS").value(), "49");
    EXPECT_STREQ(axes.child("TABLE").attribute("ROWS").value(), "13");
    EXPECT_EQ(attributeNames(axes.child("ROW")).size(), 50u);
}

// applyCaptions puts the translated word into row 0 of the document, so the writer needs the same
// translation to turn "Umschalt" back into "Shift".
TEST(ProfileXmlWrite, ShownCaptionsAreWrittenCanonical)
{
    CaptionTranslation buttons(kButtonsCaptions);
    buttons.setShown("Shift", "Umschalt");
    ProfileDocument doc;
    doc.applyCaptions(TableId::Buttons, buttons);
    ASSERT_EQ(doc.cell(TableId::Buttons, 0, 3), "Umschalt");
    XmlExportOptions options;
    options.buttonsCaptions = &buttons;
    const pugi::xml_document xml = parse(profileXml(doc, options));
    EXPECT_STREQ(xml.document_element().child("BUTTONS_TABLE").child("COL_CAPTION").attribute("COL3").value(), "Shift");
}

// Starts from editedDocument because a control left at its empty value would compare equal even if
// the reader had skipped it.
TEST(ProfileXmlRoundTrip, DocumentToFileToDocumentIsTheIdentity)
{
    const ProfileDocument original = editedDocument();
    test::TempDir dir;
    const auto path = dir / "profile.xml";
    ASSERT_TRUE(saveProfileXml(original, path));

    ProfileDocument read;
    const Result<XmlImportReport> report = loadProfileXml(read, path);
    ASSERT_TRUE(report) << report.error();
    EXPECT_TRUE(report->errors.empty());
    EXPECT_TRUE(report->warnings.empty());
    const ProfileSchema &schema = profileSchema();
    for (std::size_t i = 0; i < schema.storedCount; ++i)
        EXPECT_EQ(read.data(i), original.data(i)) << schema.controls[i].name;
    EXPECT_TRUE(read == original);
    // and again: the second file is byte for byte the first
    EXPECT_EQ(profileXml(read), profileXml(original));
}

TEST(ProfileXmlRoundTrip, EmptyProfileComesBackExceptTheDashesOldFilesMeantAsOff)
{
    // Unassigned rows hold "---" everywhere; the old-value rules read "---" in the shift and
    // dead-zone columns as "OFF". This reader alone runs no checks. Of the checks that follow an
    // import, the axes table check puts the dashes back in unnamed rows; the buttons table check
    // leaves the Shift "OFF" of rows whose physical cell is "---" (same stored byte): see the
    // file commands' round trip.
    ProfileDocument read;
    ASSERT_TRUE(importProfileXml(read, profileXml(ProfileDocument())));
    const ProfileDocument empty;
    for (TableId id : { TableId::Axes, TableId::Buttons }) {
        const TextTable &t = read.table(id);
        for (std::size_t r = 0; r < t.rows; ++r) {
            for (std::size_t c = 0; c < t.columns; ++c) {
                const std::string &caption = t.at(0, c);
                // In the axes table the prefix "DZ " picks the dead-zone columns, and "DZ DYN" is
                // taken out because it keeps its dashes. Row 0 is excluded since captions are not
                // values.
                const bool off = r > 0
                    && (id == TableId::Buttons ? caption == "Shift"
                                               : caption.rfind("DZ ", 0) == 0 && caption != "DZ DYN");
                EXPECT_EQ(t.at(r, c), off ? "OFF" : empty.cell(id, r, c)) << r << "," << c;
            }
        }
    }
    // Goes through the whole control list and not just the first storedCount entries, so controls
    // outside the file must still be in their empty state too.
    for (std::size_t i = 0; i < profileSchema().controls.size(); ++i)
        EXPECT_TRUE(read.state(i) == empty.state(i)) << profileSchema().controls[i].name;
}

TEST(ProfileXmlRoundTrip, ColourQuantisedToTheCodeComesBackExactly)
{
    ProfileDocument doc;
    // These components are levels the code can express, so nothing is lost. Code 27 is 3 + 2 * 4 +
    // 1 * 16: red 3 in the lowest two bits, then 2 and 1 in the next two pairs.
    doc.setColour(colorControl("cnt_led_rgb_3"), Rgb { 255, 128, 64 });
    const pugi::xml_document xml = parse(profileXml(doc));
    EXPECT_STREQ(xml.document_element()
                     .child("OUTPUT")
                     .child("GroupBox_LedsOnMaster")
                     .child("cnt_led_rgb_3")
                     .attribute("Data")
                     .value(),
        "27");
    ProfileDocument read;
    ASSERT_TRUE(importProfileXml(read, profileXml(doc)));
    EXPECT_EQ(read.colour(colorControl("cnt_led_rgb_3")), (Rgb { 255, 128, 64 }));
}

TEST(ProfileXmlRead, ValueKindsReadByTheirOwnRules)
{
    ProfileDocument doc;
    doc.setChecked(checkControl("dev_notwist"), true);
    doc.setChecked(checkControl("dev_split"), true);
    const std::string xml = file("<PROFILE><GroupBox_ProfileWizard>" + control("dev_notwist", "Check", "True")
        + control("dev_split", "Check", "true") + control("dev_side", "Select", "left") + "</GroupBox_ProfileWizard>"
        + "<GroupBox_ProfileUSB>" + control("dev_delay", "Select", "3 sec") + control("dev_name", "Text", " My Stick ")
        + "</GroupBox_ProfileUSB><GroupBox_SleepUSB>" + control("sleep_time", "Digit", "12a")
        + "</GroupBox_SleepUSB></PROFILE>" + "<OUTPUT><GroupBox_LedsOnMaster>"
        + control("cnt_led_rgb_1", "Color", "27", "x") + control("cnt_led_rgb_2", "Color", "63", "42")
        + "</GroupBox_LedsOnMaster></OUTPUT>");
    // Both start away from the expected outcome, so a reader that skipped bad data would be
    // noticed. Text that fits no item must clear the choice to -1, and "12a" must give 0, not 12
    // or the earlier 300.
    doc.select(selectControl("dev_delay"), 2);
    doc.setDigit(digitControl("sleep_time"), 300);
    ASSERT_TRUE(importProfileXml(doc, xml));
    EXPECT_FALSE(doc.checked(checkControl("dev_notwist"))) << "only \"true\" ticks a box";
    EXPECT_TRUE(doc.checked(checkControl("dev_split")));
    EXPECT_EQ(doc.selectedText(selectControl("dev_side")), "LEFT");
    EXPECT_EQ(doc.selected(selectControl("dev_delay")), -1) << "an item not in the list selects nothing";
    EXPECT_EQ(doc.text(textControl("dev_name")), " My Stick ");
    EXPECT_EQ(doc.digit(digitControl("sleep_time")), 0);
    EXPECT_EQ(doc.tag(colorControl("cnt_led_rgb_1")), 0);
    EXPECT_EQ(doc.colour(colorControl("cnt_led_rgb_1")), (Rgb { 255, 128, 64 }));
    EXPECT_EQ(doc.tag(colorControl("cnt_led_rgb_2")), 42);
}

// What counts is the section element and the control's name; how Data is read follows from the
// control itself. So slv_port reads as a number although its Type says Text, and names that do not
// belong here are passed over without an error.
TEST(ProfileXmlRead, ElementsAreFoundByNameOnTheWholePageWhateverTheirType)
{
    ProfileDocument doc;
    // a wrong Type, an element under another group of the same page, a name of another page and
    // an unknown name
    const std::string xml = file("<OUTPUT><GroupBox_LedsOnMaster>" + control("slv_port", "Text", "4")
        + control("cnt_led_typ_1", "Digit", "GRB") + control("sleep_time", "Digit", "99")
        + control("no_such_control", "Text", "x") + "</GroupBox_LedsOnMaster></OUTPUT>");
    const Result<XmlImportReport> report = importProfileXml(doc, xml);
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->errors.empty());
    EXPECT_EQ(doc.digit(digitControl("slv_port")), 4);
    EXPECT_EQ(doc.selectedText(selectControl("cnt_led_typ_1")), "GRB");
    EXPECT_EQ(doc.digit(digitControl("sleep_time")), 0) << "a control of the profile page is not on the LED page";
}

// RTR is an old word for ON in one group alone. In the output section it is text that matches no
// item, so the choice made beforehand is cleared to -1.
TEST(ProfileXmlRead, LegacyShiftTypeRtrReadsOnOnlyInTheButtonsPanelGroup)
{
    ProfileDocument doc;
    const std::string xml = file("<BUTTONS><GroupBox_ButtonsModification>" + control("typ_mode_2", "Select", "RTR")
        + "</GroupBox_ButtonsModification></BUTTONS><OUTPUT><GroupBox_SimpleIndication>"
        + control("typ_mode_09", "Select", "RTR") + "</GroupBox_SimpleIndication></OUTPUT>");
    doc.select(selectControl("typ_mode_09"), 1);
    ASSERT_TRUE(importProfileXml(doc, xml));
    EXPECT_EQ(doc.selectedText(selectControl("typ_mode_2")), "ON");
    EXPECT_EQ(doc.selected(selectControl("typ_mode_09")), -1);
}

// One old table cell: where it stands in the file, and what the grid must hold after the import.
struct LegacyCell {
    const char *section;
    const char *caption; // as the old file names the column
    std::size_t column; // where the value lands
    const char *stored;
    const char *read;
};

class ProfileXmlLegacyCells : public testing::TestWithParam<LegacyCell> { };

// Builds a file with one data row in which every cell is "x" except the one under test, then
// checks that cell, a neighbour and the caption row.
TEST_P(ProfileXmlLegacyCells, OldValuesReadAsTodays)
{
    const LegacyCell &c = GetParam();
    const bool axes = std::string(c.section) == "AXES_TABLE";
    const std::size_t columns = axes ? 49 : 5;
    std::string captions = "<COL_CAPTION";
    std::string row = "<ROW";
    for (std::size_t i = 0; i < columns; ++i) {
        const std::string caption
            = i == c.column ? std::string(c.caption) : std::string(axes ? kAxesCaptions[i] : kButtonsCaptions[i]);
        captions += " COL" + std::to_string(i) + "=\"" + caption + "\"";
        row += " COL" + std::to_string(i) + "=\"" + (i == c.column ? c.stored : "x") + "\"";
    }
    // ROWS is 2 because it counts the caption row as well; the empty ROW at the end matches the
    // blank one the writer adds.
    const std::string xml = file(std::string("<") + c.section + "><TABLE COLS=\"" + std::to_string(columns)
        + "\" ROWS=\"2\"/>" + captions + "/>" + row + "/><ROW/></" + c.section + ">");
    ProfileDocument doc;
    ASSERT_TRUE(importProfileXml(doc, xml));
    const TableId id = axes ? TableId::Axes : TableId::Buttons;
    EXPECT_EQ(doc.cell(id, 1, c.column), c.read);
    EXPECT_EQ(doc.cell(id, 1, c.column == 1 ? 2 : 1), "x");
    // captions of the grid are the page's, never the file's
    EXPECT_EQ(doc.cell(id, 0, c.column), axes ? kAxesCaptions[c.column] : kButtonsCaptions[c.column]);
}

// Numbers just past the old ranges come through as they are, such as shift 6 and dead zone 16, and
// so does a value already in today's form, such as "S3".
INSTANTIATE_TEST_SUITE_P(Cases, ProfileXmlLegacyCells,
    testing::Values(LegacyCell { "BUTTONS_TABLE", "Shift", 3, "0", "OFF" },
        LegacyCell { "BUTTONS_TABLE", "Shift", 3, "---", "OFF" }, LegacyCell { "BUTTONS_TABLE", "Shift", 3, "2", "S2" },
        LegacyCell { "BUTTONS_TABLE", "Shift", 3, "6", "6" }, LegacyCell { "BUTTONS_TABLE", "Shift", 3, "S3", "S3" },
        // the ends of the old numbers: shifts 1 to 5, dead zones 1 to 15
        LegacyCell { "BUTTONS_TABLE", "Shift", 3, "1", "S1" }, LegacyCell { "BUTTONS_TABLE", "Shift", 3, "5", "S5" },
        LegacyCell { "AXES_TABLE", "DZ Min", 21, "1", "1%" }, LegacyCell { "AXES_TABLE", "DZ Max", 24, "16", "16" },
        LegacyCell { "AXES_TABLE", "DZ Min", 21, "3", "3%" }, LegacyCell { "AXES_TABLE", "DZ Max", 24, "15", "15%" },
        LegacyCell { "AXES_TABLE", "DZ HGH", 23, "0", "OFF" }, LegacyCell { "AXES_TABLE", "DZ Mid", 22, "16", "16" },
        LegacyCell { "AXES_TABLE", "Dyn.DZ", 25, "3", "3" }, // not one of the four dead-zone columns
        LegacyCell { "AXES_TABLE", "Offset", 8, "True", "180°" },
        LegacyCell { "AXES_TABLE", "Offset", 8, "False", "---" },
        // a shift column in the axes table keeps its values
        LegacyCell { "AXES_TABLE", "Shift", 47, "0", "0" }));

// ROWS promises 129 but a single ROW follows. Absent rows must leave the grid as it was, hence the
// marker put into row 2 beforehand, and the mismatch has to surface as exactly one warning.
TEST(ProfileXmlRead, TableNeverReadsPastTheLastRowPresent)
{
    ProfileDocument doc;
    doc.setCell(TableId::Buttons, 2, 1, "keep");
    const std::string xml = file("<BUTTONS_TABLE><TABLE COLS=\"5\" ROWS=\"129\"/><COL_CAPTION COL0=\"Logic\" "
                                 "COL1=\"Physical\" COL2=\"Mode\" COL3=\"Shift\" COL4=\"Delay\"/>"
                                 "<ROW COL0=\"A\" COL1=\"001\" COL2=\"Normal\" COL3=\"S1\" COL4=\"True\"/>"
                                 "</BUTTONS_TABLE>");
    const Result<XmlImportReport> report = importProfileXml(doc, xml);
    ASSERT_TRUE(report);
    EXPECT_EQ(doc.cell(TableId::Buttons, 1, 1), "001");
    EXPECT_EQ(doc.cell(TableId::Buttons, 2, 1), "keep");
    ASSERT_EQ(report->warnings.size(), 1u);
    EXPECT_NE(report->warnings[0].find("holds 1"), std::string::npos) << report->warnings[0];
}

// The file is too large both ways, with 140 rows against 128 and 8 columns against 5. Row 128 of
// the file, not row 140, ends up in the last grid row. COL1 is missing from each ROW and reads as
// empty text.
TEST(ProfileXmlRead, TableLargerThanTheGridIsCutAndMissingCellsReadEmpty)
{
    ProfileDocument doc;
    std::string rows;
    for (int r = 1; r <= 140; ++r)
        rows += "<ROW COL0=\"n" + std::to_string(r) + "\" COL2=\"m\" COL7=\"far\"/>";
    const std::string xml
        = file("<BUTTONS_TABLE><TABLE COLS=\"8\" ROWS=\"140\"/><COL_CAPTION/>" + rows + "</BUTTONS_TABLE>");
    ASSERT_TRUE(importProfileXml(doc, xml));
    EXPECT_EQ(doc.cell(TableId::Buttons, 128, 0), "n128");
    EXPECT_EQ(doc.cell(TableId::Buttons, 128, 1), "");
    EXPECT_EQ(doc.cell(TableId::Buttons, 128, 2), "m");
}

// The document is edited while the file is an empty profile, so even a partial import would show
// as a difference.
TEST(ProfileXmlRead, FileThatIsNotWellFormedChangesNothing)
{
    ProfileDocument doc = editedDocument();
    const ProfileDocument before = doc;
    // the first groups are fine; the damage comes late
    std::string xml = profileXml(ProfileDocument());
    // The closing PROFILE and KELDAR tags take 19 characters, so cutting 20 also breaks the end of
    // the last group. A reader that applied values while parsing would have changed the document
    // by then.
    xml.resize(xml.size() - 20);
    const Result<XmlImportReport> report = importProfileXml(doc, xml);
    EXPECT_FALSE(report);
    EXPECT_FALSE(report.error().empty());
    EXPECT_TRUE(doc == before);

    test::TempDir dir;
    EXPECT_FALSE(loadProfileXml(doc, dir / "missing.xml"));
    EXPECT_TRUE(doc == before);
}

// Types have to take effect before values are limited, whatever their order in the file. ab_end_2
// becomes Hardware, whose range admits 40000. ab_end_3 gets no type from the file, keeps the range
// of a new document and is limited to 100.
TEST(ProfileXmlRead, AxisButtonValuesLandInTheRangeOfTheTypeReadWithThem)
{
    ProfileDocument doc;
    // the value comes before its type in the file, and is beyond the "Logic (%)" range
    const std::string xml = file("<AXES><GroupBox_AxisToButton>" + control("ab_end_2", "Digit", "40000")
        + control("ab_typ_2", "Select", "Hardware") + control("ab_end_3", "Digit", "40000")
        + "</GroupBox_AxisToButton></AXES>");
    ASSERT_TRUE(importProfileXml(doc, xml));
    EXPECT_EQ(doc.digit(digitControl("ab_end_2")), 40000);
    EXPECT_EQ(doc.digit(digitControl("ab_end_3")), 100);
}

// The file lists the selectors in the reverse of the order needed. The hook for one selector fills
// the list of the next, so choosing the grip or panel first would look for an item that is not
// there yet.
TEST(ProfileXmlRead, PresetSelectorsAreChosenLastBaseThenGripThenPanel)
{
    ProfileDocument doc;
    std::vector<std::string> calls;
    XmlImportHooks hooks;
    // stands in for the wizard: choosing a base offers grips, a grip offers panels
    hooks.presetChanged = [&](ProfileDocument &d, SelectControl s) {
        const std::string name = d.definition(s.index).name;
        calls.push_back(name + "=" + std::string(d.selectedText(s)));
        if (name == "pfl_base")
            d.setItems(selectControl("pfl_grip"), { "-SELECT GRIP-", "GRIP-A" });
        if (name == "pfl_grip")
            d.setItems(selectControl("pfl_panel"), { "-NO PANEL-", "PANEL-A" });
    };
    // No selector comes before the base to fill its list, so the list must be ready before the
    // import starts.
    doc.setItems(selectControl("pfl_base"), { "-SELECT BASE-", "BASE-A" });
    const std::string xml = file("<PROFILE><GroupBox_ProfileWizard>" + control("pfl_panel", "Select", "PANEL-A")
        + control("pfl_grip", "Select", "grip-a") + control("pfl_base", "Select", "BASE-A")
        + "</GroupBox_ProfileWizard></PROFILE>");
    ASSERT_TRUE(importProfileXml(doc, xml, hooks));
    EXPECT_EQ(calls, (std::vector<std::string> { "pfl_base=BASE-A", "pfl_grip=GRIP-A", "pfl_panel=PANEL-A" }));
}

// A new pair takes the lowest free slot, a known pair takes none, and a row without a usable
// partner is passed over. Rows 5 and 6 get slot 2; rows 40 and 41 get slot 4, because 1 to 3 are
// occupied by then.
TEST(EncoderRepair, RowPairsMarkedAsEncodersGetTheFirstFreeSlot)
{
    ProfileDocument doc;
    // slot 1 is taken by another encoder; slot 3 already holds the pair of rows 20 and 21
    doc.select(selectControl("enc_m_01"), 2);
    doc.setDigit(digitControl("enc_a_01"), 1);
    doc.setDigit(digitControl("enc_b_01"), 2);
    // Stored as 31 and 30, the reverse of the table rows, so the pair has to be recognised in
    // either order. The mode of this slot is not set here; the two numbers are enough to mark it
    // as taken.
    doc.setDigit(digitControl("enc_a_03"), 31);
    doc.setDigit(digitControl("enc_b_03"), 30);
    auto row = [&](std::size_t r, const char *physical, const char *mode) {
        doc.setCell(TableId::Buttons, r, 1, physical);
        doc.setCell(TableId::Buttons, r, 2, mode);
    };
    // Case is ignored in the mode, and the "+" and "-" rows together make one EncoderDial.
    row(5, "009", "Encoder dial +");
    row(6, "010", "encoder DIAL -");
    row(20, "030", "Encoder Scroll");
    row(21, "031", "Encoder Scroll");
    // three encoder rows in a row: only the first two pair up, the third needs a partner
    row(40, "041", "ENCODER SCROLL");
    row(41, "042", "ENCODER SCROLL");
    row(42, "043", "ENCODER SCROLL");
    // The first of these two rows has dashes instead of a physical button. Neither may take a
    // slot, which is why slot 5 is expected to stay empty.
    row(50, "---", "ENCODER");
    row(51, "052", "ENCODER");
    repairEncodersFromTable(doc);
    EXPECT_EQ(doc.selectedText(selectControl("enc_m_02")), "EncoderDial");
    EXPECT_EQ(doc.digit(digitControl("enc_a_02")), 9);
    EXPECT_EQ(doc.digit(digitControl("enc_b_02")), 10);
    EXPECT_EQ(doc.digit(digitControl("enc_a_03")), 31) << "a known pair is left alone";
    EXPECT_EQ(doc.selectedText(selectControl("enc_m_04")), "EncoderScroll");
    EXPECT_EQ(doc.digit(digitControl("enc_a_04")), 41);
    EXPECT_EQ(doc.digit(digitControl("enc_b_04")), 42);
    EXPECT_EQ(doc.digit(digitControl("enc_a_05")), 0);
    EXPECT_EQ(doc.selectedText(selectControl("enc_m_05")), "---");
}

// Compared as a whole, so the spelling, the brackets and the carriage return before the line feed
// must stay as they are.
TEST(ProfileXmlRead, CantAssignMessageKeepsTheSystemText)
{
    EXPECT_EQ(cantAssignMessage("OUTPUT", "Text", "lbl_x", "1"),
        "Error, can't assing value.\r\nForm[OUTPUT] Type[Text] Name[lbl_x] Data[1]");
}

// The input is UTF-8 and the output has one byte per character, so D0 96 comes out as C6. Entries
// without a text or without a name are left out.
TEST(HintsFile, WrittenInWindows1251)
{
    const Result<std::string> bytes
        = hintsXml("FormBTN", { { "btn_a", "Press \xD0\x96" }, { "btn_b", "" }, { "", "orphan" } });
    ASSERT_TRUE(bytes) << bytes.error();
    EXPECT_EQ(bytes->rfind("<?xml version=\"1.0\" encoding=\"Windows-1251\"?>", 0), 0u);
    // Cyrillic capital Zhe is 0xC6 in Windows-1251
    EXPECT_NE(bytes->find("HintENG=\"Press \xC6\""), std::string::npos) << *bytes;
    EXPECT_EQ(bytes->find("btn_b"), std::string::npos);
    EXPECT_EQ(bytes->find("orphan"), std::string::npos);
    EXPECT_NE(bytes->find("<KELDAR>"), std::string::npos);
    EXPECT_NE(bytes->find("<FormBTN>"), std::string::npos);
    // The byte FF cannot occur in UTF-8, so the call must fail as a whole instead of returning a
    // damaged hint.
    EXPECT_FALSE(hintsXml("FormBTN", { { "x", "bad \xFF utf-8" } }));
}

} // namespace
