/*
 * Turns a profile document into XML text and reads such text back into a document, and also writes
 * page hints as a separate XML file. Export walks the schema's groups and the two tables into one
 * element per section. Import first brings the text to UTF-8, parses it and checks that it is a
 * profile, all before the document is touched. After that it fills the document in a fixed order
 * through one shared ImportRun, because some values set the ranges or lists that later ones depend
 * on. From that point problems are collected as warnings or errors in the report and the import
 * goes on. Two further helpers set the ranges of the axis button controls and fill encoder slots
 * from the buttons table.
 */
#include "core/files/profile_xml.h"

#include "core/files/file_io.h"
#include "core/files/preset_selection.h"
#include "core/profile/table_marks.h"
#include "platform/paths.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <optional>

#include <iconv.h>

namespace kxr {

namespace {

// Root element of profile and hint files alike; import refuses a text whose root has another name.
constexpr std::string_view kRoot = "KELDAR";
constexpr std::string_view kButtonsPanelGroup = "GroupBox_ButtonsModification";
constexpr std::string_view kWizardGroup = "GroupBox_ProfileWizard";
constexpr std::string_view kAxisButtonGroup = "GroupBox_AxisToButton";
// The order matters twice: a position here is the index into ImportRun::pending, and import
// applies the selections in this order.
const std::array<std::string_view, 3> kPresetSelectors { "pfl_base", "pfl_grip", "pfl_panel" };
// the grids never had more than 101 columns; a file's further captions are not read
constexpr std::size_t kMaxCaptions = 101;

// Lets pugixml save into a string. It holds a reference, so the string must outlive the writer,
// and since pugixml may deliver its output in several pieces, write appends and does not replace.
class StringWriter : public pugi::xml_writer {
public:
    explicit StringWriter(std::string &out)
        : m_out(out)
    {
    }
    void write(const void *data, std::size_t size) override { m_out.append(static_cast<const char *>(data), size); }

private:
    std::string &m_out;
};

// Attribute names count from zero, so the first column is COL0. Writer and reader both build the
// names here and must keep doing so.
std::string colName(std::size_t column)
{
    return "COL" + std::to_string(column);
}

// A count attribute as a number; anything else counts as 0, so nothing is read from it.
std::size_t countOf(const pugi::xml_attribute &attribute)
{
    std::string_view text = attribute.value();
    std::size_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be a number that fits: "12" gives 12, while "12x", "-1", an
    // overflowing value and a missing attribute give 0. A caller that must tell a real "0" from a
    // bad text has to look at the text itself, as readTable does.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return 0;
    return value;
}

// Skips comments and other nodes that are not elements. A null node is fine as input, since
// pugixml gives a null sibling for it, and a null result means the siblings have run out.
pugi::xml_node nextElement(pugi::xml_node node)
{
    node = node.next_sibling();
    while (node && node.type() != pugi::node_element)
        node = node.next_sibling();
    return node;
}

// Section of every stored control: a page finds controls of its other groups too.
const std::vector<std::optional<Section>> &sectionOfControls()
{
    // Built on the first call and kept from then on, so the schema must not change afterwards. A
    // control that no group lists stays without a section, which compares unequal to every
    // section, so readGroup passes over it.
    static const std::vector<std::optional<Section>> sections = [] {
        const ProfileSchema &schema = profileSchema();
        std::vector<std::optional<Section>> out(schema.controls.size());
        for (const GroupDefinition &g : schema.groups) {
            for (std::size_t c : g.controls)
                out[c] = g.section;
        }
        return out;
    }();
    return sections;
}

// ---- writing

void writeGroup(pugi::xml_node section, const ProfileDocument &doc, const GroupDefinition &group)
{
    pugi::xml_node element = section.append_child(group.name.c_str());
    // buttons first, then the controls with a window of their own, each in declaration order
    std::vector<std::size_t> order = group.controls;
    // The partition has to be the stable one: a plain partition could shuffle the controls within
    // the two halves and lose the declaration order.
    std::stable_partition(order.begin(), order.end(),
        [&](std::size_t c) { return profileSchema().controls[c].kind == ControlKind::Color; });
    for (std::size_t c : order) {
        const ControlDefinition &definition = profileSchema().controls[c];
        pugi::xml_node control = element.append_child(definition.name.c_str());
        control.append_attribute("Name").set_value(definition.name.c_str());
        control.append_attribute("Type").set_value(std::string(kindName(definition.kind)).c_str());
        // The preset selectors are written through presetText instead of their plain data; import
        // hands that text to choosePresetText.
        const bool preset
            = std::find(kPresetSelectors.begin(), kPresetSelectors.end(), definition.name) != kPresetSelectors.end();
        const std::string data = preset ? presetText(doc, presetSelectorOf(definition.name)) : doc.data(c);
        control.append_attribute("Data").set_value(data.c_str());
        // Color controls carry a second value besides Data. On reading, a missing Tag arrives as
        // an empty text.
        if (definition.kind == ControlKind::Color)
            control.append_attribute("Tag").set_value(doc.tagData(c).c_str());
    }
}

// Writes TABLE with the counts, COL_CAPTION, then the ROW elements as siblings of TABLE, not as
// its children. readTable walks them by position, so nothing may be put between them. ROWS
// includes the caption row: a grid of 13 rows announces 13, holds its data in ROW 1 to 12 and
// leaves the thirteenth blank.
void writeTable(pugi::xml_node section, const TextTable &grid, const CaptionTranslation &translation)
{
    pugi::xml_node table = section.append_child("TABLE");
    table.append_attribute("COLS").set_value(std::to_string(grid.columns).c_str());
    table.append_attribute("ROWS").set_value(std::to_string(grid.rows).c_str());
    pugi::xml_node captions = section.append_child("COL_CAPTION");
    // Captions are stored in their canonical form, whatever wording the grid shows, because
    // readTable picks its conversions of older values by caption.
    for (std::size_t c = 0; c < grid.columns; ++c)
        captions.append_attribute(colName(c).c_str()).set_value(translation.toCanonical(grid.at(0, c)).c_str());
    // ROW k holds grid row k, with one attribute more than there are columns; the last ROW lies
    // past the grid. Files have always looked like this, so readers expect it.
    for (std::size_t k = 1; k <= grid.rows; ++k) {
        pugi::xml_node row = section.append_child("ROW");
        for (std::size_t c = 0; c <= grid.columns; ++c) {
            // Both limits guard grid.at: k reaches grid.rows and c reaches grid.columns, each one
            // past the end.
            const bool inside = k < grid.rows && c < grid.columns;
            row.append_attribute(colName(c).c_str()).set_value(inside ? grid.at(k, c).c_str() : "");
        }
    }
}

// ---- reading

struct ImportRun {
    // State of one import. The document is the caller's and is changed in place. The struct is
    // filled by position in importProfileXml, so the order of the fields counts.
    ProfileDocument &doc;
    pugi::xml_node root;
    XmlImportReport report;
    // the preset selectors' texts while the wizard group is read; applied afterwards in order
    std::array<std::optional<std::string>, 3> pending;
    // While true, readGroup stores the texts of preset selectors in pending instead of applying
    // them; other controls are still set at once.
    bool collectPending = false;
};

pugi::xml_node findSection(pugi::xml_node root, Section section)
{
    return root.child(std::string(sectionName(section)).c_str());
}

// Every control is one of the five kinds, so the value always finds its place; the report only
// fills if a page ever lets a file name something else.
bool applyValue(ProfileDocument &doc, std::size_t control, std::string_view data, std::string_view tag)
{
    // A new ControlKind needs a case here; without one its values end up as errors in the report
    // and are not stored.
    switch (doc.definition(control).kind) {
    case ControlKind::Text:
    case ControlKind::Digit:
    case ControlKind::Select:
    case ControlKind::Color:
    case ControlKind::Check:
        doc.setData(control, data, tag);
        return true;
    }
    return false;
}

// A value the control could not take as it stands (out of its range, a colour code past 63) is
// taken the control's way, and the report says so.
void noteAdjusted(ImportRun &run, std::size_t control, std::string_view data)
{
    const ControlDefinition &definition = run.doc.definition(control);
    // Must run after the value has been set, since it compares the given number with what the
    // control now holds. If 150 was given and the control holds 100, the warning names both. Text
    // that parseDecimal does not turn into a number adds no warning here.
    const std::optional<long long> given = parseDecimal(data);
    if (definition.kind == ControlKind::Digit && given
        && static_cast<double>(*given) != run.doc.digit(DigitControl { control }))
        run.report.warnings.push_back(
            definition.name + ": " + std::string(data) + " is out of its range; " + run.doc.data(control) + " is used");
    else if (definition.kind == ControlKind::Color && given && (*given < 0 || *given > 63))
        run.report.warnings.push_back(definition.name + ": colour code " + std::string(data) + " is out of 0..63; "
            + run.doc.data(control) + " is used");
}

// Applies one group of the file to the document. A missing section or group leaves the controls as
// they are. Controls are found by the Name attribute, not by the element's own name, and names the
// schema does not know are passed over without a report. It can be called twice for the same
// group, as the import does for the axis buttons, because the list of seen controls lives for one
// call.
void readGroup(ImportRun &run, Section section, std::string_view groupName)
{
    const pugi::xml_node sectionNode = findSection(run.root, section);
    if (!sectionNode)
        return;
    const pugi::xml_node group = sectionNode.child(std::string(groupName).c_str());
    if (!group)
        return;
    const ProfileSchema &schema = profileSchema();
    std::vector<std::size_t> seen;
    for (pugi::xml_node element : group.children()) {
        if (element.type() != pugi::node_element)
            continue;
        const std::string_view name = element.attribute("Name").value();
        std::string_view data = element.attribute("Data").value();
        const std::string_view type = element.attribute("Type").value();
        const std::string_view tag = element.attribute("Tag").value();
        // older files called the shift type "RTR"
        if (section == Section::Buttons && groupName == kButtonsPanelGroup
            && name.find("typ_mode") != std::string_view::npos && data == "RTR")
            data = "ON";
        const std::optional<std::size_t> control = schema.find(name);
        if (!control || sectionOfControls()[*control] != section)
            continue; // not on this page
        // This stands before the duplicate check and applyValue, so a selector met here does not
        // reach the document yet.
        if (run.collectPending) {
            const auto preset = std::find(kPresetSelectors.begin(), kPresetSelectors.end(), name);
            if (preset != kPresetSelectors.end()) {
                run.pending[static_cast<std::size_t>(preset - kPresetSelectors.begin())] = std::string(data);
                continue;
            }
        }
        // Each occurrence is applied as it comes, so the last one stays; the warning is all this
        // check adds.
        if (std::find(seen.begin(), seen.end(), *control) != seen.end())
            run.report.warnings.push_back(
                std::string(groupName) + ": " + std::string(name) + " is given more than once; the last value is used");
        seen.push_back(*control);
        if (!applyValue(run.doc, *control, data, tag))
            run.report.errors.push_back(cantAssignMessage(sectionName(section), type, name, data));
        else
            noteAdjusted(run, *control, data);
    }
}

// Brings captions of older axes tables to the names oldValue tests for. Without it a column headed
// "DZ Min" would keep a plain "5" instead of becoming "5%". Captions not in the list pass
// unchanged.
std::string oldCaption(std::string_view caption)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kRenamed { {
        { "Cal.Min", "Cal.BEG" },
        { "Cal.Mid", "Cal.LOW" },
        { "Cal.Max", "Cal.END" },
        { "DZ Min", "DZ BEG" },
        { "DZ Mid", "DZ LOW" },
        { "DZ Max", "DZ END" },
        { "Dyn.DZ", "DZ DYN" },
    } };
    for (const auto &[from, to] : kRenamed) {
        if (caption == from)
            return std::string(to);
    }
    return std::string(caption);
}

// "1".."last" as a number, else nothing.
std::optional<int> smallNumber(std::string_view text, int last)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number, so "5%" gives nothing. That keeps values already in the
    // present form from being converted again.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 1 || value > last)
        return std::nullopt;
    return value;
}

// Brings a cell of an older file to the present spelling. The caption decides which rule applies:
// under Shift "3" becomes "S3" and "0" becomes "OFF", and under a DZ caption "10" becomes "10%".
// Numbers beyond the limit, such as a Shift of "7", and values already in the present form are
// returned as they are. The caption must be canonical, and for the axes table have gone through
// oldCaption.
std::string oldValue(Section section, std::string_view caption, std::string_view value)
{
    if (section == Section::ButtonsTable && caption == "Shift") {
        if (value == kEmptyCell || value == "0")
            return "OFF";
        if (const auto n = smallNumber(value, 5))
            return "S" + std::to_string(*n);
    } else if (section == Section::AxesTable) {
        if (caption == "DZ BEG" || caption == "DZ LOW" || caption == "DZ HGH" || caption == "DZ END") {
            if (value == kEmptyCell || value == "0")
                return "OFF";
            if (const auto n = smallNumber(value, 15))
                return std::to_string(*n) + "%";
        } else if (caption == "Offset") {
            if (value == kFalse)
                return std::string(kEmptyCell);
            if (value == kTrue)
                return "180°";
        }
    }
    return std::string(value);
}

// Copies a table of the file into the grid by position: cell c of a ROW goes to column c, whatever
// its caption says. The caption only selects the value conversion. A section without a TABLE
// leaves the grid as it is.
void readTable(ImportRun &run, Section section, TableId id)
{
    const pugi::xml_node sectionNode = findSection(run.root, section);
    if (!sectionNode)
        return;
    const pugi::xml_node table = sectionNode.child("TABLE");
    if (!table)
        return;
    const std::size_t columns = countOf(table.attribute("COLS"));
    const std::size_t rows = countOf(table.attribute("ROWS"));
    for (const char *count : { "COLS", "ROWS" }) {
        const std::string_view text = table.attribute(count).value();
        // countOf gives 0 for a bad count and for a real one, so the text is compared too: "12x"
        // brings a warning, "0" does not. With a bad ROWS the row loop does not run, and with a
        // bad COLS it stores no cells.
        if (countOf(table.attribute(count)) == 0 && text != "0")
            run.report.warnings.push_back(std::string(sectionName(section)) + ": " + count + "=\"" + std::string(text)
                + "\" is not a count; the table is not read");
    }

    // The element right after TABLE is taken as the caption row without checking its name; the
    // rows start at the one after it.
    pugi::xml_node node = nextElement(table);
    std::vector<std::string> captions;
    if (node) {
        for (std::size_t c = 0; c < std::min(columns, kMaxCaptions); ++c) {
            const char *caption = node.attribute(colName(c).c_str()).value();
            captions.push_back(section == Section::AxesTable ? oldCaption(caption) : std::string(caption));
        }
    }

    const TextTable &grid = run.doc.table(id);
    for (std::size_t k = 1; k <= rows; ++k) {
        // Moves on before the row is used, since node still stands on the captions when k is 1. If
        // 5 rows are announced and 3 are there, the step at k = 4 finds nothing and the warning
        // says 3.
        node = node ? nextElement(node) : node;
        if (!node) {
            // never read past the last ROW the file holds
            run.report.warnings.push_back(std::string(sectionName(section)) + ": the table announces "
                + std::to_string(rows) + " rows but holds " + std::to_string(k - 1));
            break;
        }
        // Rows past the grid are walked but not stored, so the check for missing rows still covers
        // them. The blank last ROW that writeTable adds ends here.
        if (k >= grid.rows)
            continue;
        // The smaller of both widths keeps a wider file inside the grid and leaves the further
        // columns alone when the file is narrower.
        for (std::size_t c = 0; c < std::min(columns, grid.columns); ++c) {
            const std::string_view caption = c < captions.size() ? std::string_view(captions[c]) : std::string_view();
            run.doc.setCell(id, k, c, oldValue(section, caption, node.attribute(colName(c).c_str()).value()));
        }
    }
}

// Reads a section's groups in schema order. Axes and Profile do not go through here, because their
// groups need an order of their own.
void readGroups(ImportRun &run, Section section)
{
    for (const GroupDefinition &g : profileSchema().groups) {
        if (g.section == section)
            readGroup(run, section, g.name);
    }
}

// `text` from the encoding `from` into `to`; `ok` false when a character had no place there
std::string convertEncoding(std::string_view text, const char *to, const char *from, bool &ok)
{
    // False also when iconv does not know one of the encodings or the input is malformed. After a
    // failure in the loop the result holds the part converted so far, so callers must look at ok
    // before using it.
    ok = false;
    iconv_t cd = ::iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) // NOLINT(performance-no-int-to-ptr): iconv's own error value
        return {};
    std::string out;
    std::string in(text);
    char *inPtr = in.data();
    std::size_t inLeft = in.size();
    std::array<char, 4096> buffer;
    ok = true;
    while (inLeft > 0) {
        char *outPtr = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t done = ::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer.data(), buffer.size() - outLeft);
        // E2BIG only means that the buffer is full: iconv has moved inPtr and inLeft on, and the
        // next round continues there. 10000 bytes of ASCII turned into UTF-8 take three rounds, of
        // 4096, 4096 and 1808 bytes. Other errors end the conversion.
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    ::iconv_close(cd);
    return out;
}

std::string encodeWindows1251(std::string_view utf8, bool &ok)
{
    // The suffix asks iconv to put something similar in place of a character the target encoding
    // lacks, instead of failing on it.
    return convertEncoding(utf8, "WINDOWS-1251//TRANSLIT", "UTF-8", ok);
}

// The encoding the declaration names, or empty.
std::string declaredEncoding(std::string_view text)
{
    // The declaration must be the very first thing in the text, so a byte-order mark has to be
    // removed before this is called.
    if (!text.starts_with("<?xml"))
        return {};
    const std::string_view declaration = text.substr(0, text.find("?>"));
    const std::size_t at = declaration.find("encoding");
    if (at == std::string_view::npos)
        return {};
    const std::size_t open = declaration.find_first_of("\"'", at);
    if (open == std::string_view::npos)
        return {};
    // The closing quote must be of the same sort as the opening one. From encoding="Windows-1251"
    // the result is Windows-1251, with its case kept for the error message.
    const std::size_t close = declaration.find(declaration[open], open + 1);
    if (close == std::string_view::npos)
        return {};
    return std::string(declaration.substr(open + 1, close - open - 1));
}

// Changes the letters a to z alone, independent of the locale, so "utf-8" and "UTF-8" compare
// equal.
std::string upperAscii(std::string text)
{
    for (char &c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// Offset of the first byte that breaks UTF-8, or nothing.
std::optional<std::size_t> firstBadUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The leading bits of the first byte give the length of the sequence; 0 marks a byte that
        // cannot start one. Text in Windows-1251 usually fails soon: 0xCF announces two bytes, but
        // a following 0xF0 is no continuation byte. The offset returned is that of the sequence's
        // first byte, also when the text ends in the middle of a sequence.
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return i;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return i;
        }
        i += length;
    }
    return std::nullopt;
}

std::string convertToUtf8(std::string_view text, const std::string &from, bool &ok)
{
    return convertEncoding(text, "UTF-8", from.c_str(), ok);
}

} // namespace

Result<std::string> profileTextAsUtf8(std::string_view text)
{
    using R = Result<std::string>;
    // a byte-order mark says it all; the parser reads UTF-16 and UTF-32 itself
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    else if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
        return R::failure("the file is UTF-16; save it as UTF-8");
    const std::string encoding = upperAscii(declaredEncoding(text));
    // Without a declared encoding the text must be UTF-8. profileXml writes its declaration
    // without one, so its files take this path.
    if (encoding.empty() || encoding == "UTF-8" || encoding == "UTF8") {
        if (const auto bad = firstBadUtf8(text))
            return R::failure("the text is not UTF-8 (byte " + std::to_string(*bad)
                + "); an older file needs its encoding declared, e.g. encoding=\"Windows-1251\"");
        return std::string(text);
    }
    bool ok = false;
    std::string utf8 = convertToUtf8(text, encoding, ok);
    if (!ok)
        return R::failure(
            "the file cannot be read as " + declaredEncoding(text) + ", the encoding its declaration names");
    return utf8;
}

std::string cantAssignMessage(
    std::string_view section, std::string_view type, std::string_view name, std::string_view data)
{
    // The type and name come from the caller as given; readGroup passes what the file says, not
    // what the schema holds.
    std::string text = "Error, can't assing value.\r\nForm[";
    text += section;
    text += "] Type[";
    text += type;
    text += "] Name[";
    text += name;
    text += "] Data[";
    text += data;
    text += "]";
    return text;
}

std::string profileXml(const ProfileDocument &doc, const XmlExportOptions &options)
{
    const CaptionTranslation standardAxes(kAxesCaptions);
    const CaptionTranslation standardButtons(kButtonsCaptions);

    pugi::xml_document xml;
    pugi::xml_node declaration = xml.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    pugi::xml_node root = xml.append_child(std::string(kRoot).c_str());
    std::array<pugi::xml_node, kSectionNames.size()> sections;
    // Every section element is made before anything is filled in, so the file follows the order of
    // kSectionNames and holds empty sections too. The array is indexed by Section below, so the
    // names must stand in the order of the enumeration.
    for (std::size_t s = 0; s < kSectionNames.size(); ++s)
        sections[s] = root.append_child(std::string(kSectionNames[s]).c_str());

    // the export list; the schema holds the groups in that order
    for (const GroupDefinition &g : profileSchema().groups)
        writeGroup(sections[static_cast<std::size_t>(g.section)], doc, g);
    writeTable(sections[static_cast<std::size_t>(Section::AxesTable)], doc.table(TableId::Axes),
        options.axesCaptions ? *options.axesCaptions : standardAxes);
    writeTable(sections[static_cast<std::size_t>(Section::ButtonsTable)], doc.table(TableId::Buttons),
        options.buttonsCaptions ? *options.buttonsCaptions : standardButtons);

    std::string text;
    StringWriter writer(text);
    // Raw format adds no indentation or line breaks between the elements.
    xml.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return text;
}

Status saveProfileXml(const ProfileDocument &doc, const std::filesystem::path &path, const XmlExportOptions &options)
{
    return paths::writeFileAtomically(path, profileXml(doc, options));
}

Result<XmlImportReport> importProfileXml(ProfileDocument &doc, std::string_view text, const XmlImportHooks &hooks)
{
    using R = Result<XmlImportReport>;
    Result<std::string> utf8 = profileTextAsUtf8(text);
    if (!utf8)
        return R::failure(utf8.error());
    pugi::xml_document xml;
    // The encoding is stated because the text is UTF-8 by now, while its declaration may still
    // name the one it was converted from.
    const pugi::xml_parse_result parsed
        = xml.load_buffer(utf8->data(), utf8->size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
        return R::failure(std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset));
    // a file that holds no profile must not reset the one in the editors (and, unattended,
    // the controller)
    const pugi::xml_node root = xml.document_element();
    if (std::string_view(root.name()) != kRoot)
        return R::failure("not a profile: the root element is <" + std::string(root.name()) + ">, a profile's is <"
            + std::string(kRoot) + ">");
    const bool anySection = std::any_of(kSectionNames.begin(), kSectionNames.end(),
        [&](std::string_view name) { return root.child(std::string(name).c_str()); });
    // One known section is enough. Those that are absent are skipped by the readers, and their
    // values stay as they were in the document.
    if (!anySection)
        return R::failure("not a profile: <" + std::string(kRoot) + "> holds none of the profile's sections");

    // From here on the import no longer fails as a whole; what goes wrong is put in the report.
    ImportRun run { doc, root, {}, {}, false };

    readGroup(run, Section::Axes, kAxisButtonGroup);
    // The ranges depend on the types just read, so this has to stand between the two readings.
    // With a type of "Hardware" an end value of 40000 fits only after the maximum has gone from
    // 100 to 65535. A caller's hook replaces the default and has to adapt the ranges itself.
    if (hooks.axisButtonTypeChange)
        hooks.axisButtonTypeChange(doc);
    else
        adaptAxisButtonRanges(doc);
    // again, so values beyond the old ranges land inside the new ones
    readGroup(run, Section::Axes, kAxisButtonGroup);
    for (const char *g : { "GroupBox_DoubleAxisLock", "GroupBox_AxesZoom", "GroupBox_AxesDetentTrim" })
        readGroup(run, Section::Axes, g);
    readTable(run, Section::AxesTable, TableId::Axes);
    readGroups(run, Section::Buttons);
    readTable(run, Section::ButtonsTable, TableId::Buttons);
    readGroups(run, Section::Curves);
    readGroups(run, Section::Output);
    for (const char *g : { "GroupBox_ProfileUSB", "GroupBox_ResetSession", "GroupBox_SleepUSB" })
        readGroup(run, Section::Profile, g);

    // base before grip before panel: each choice builds the list the next one picks from
    run.collectPending = true;
    readGroup(run, Section::Profile, kWizardGroup);
    run.collectPending = false;
    for (std::size_t i = 0; i < kPresetSelectors.size(); ++i) {
        // A selector the file does not mention keeps its selection, and the hook is not called for
        // it.
        if (!run.pending[i])
            continue;
        const SelectControl selector = selectControl(kPresetSelectors[i]);
        choosePresetText(doc, presetSelectorOf(kPresetSelectors[i]), *run.pending[i]);
        if (hooks.presetChanged)
            hooks.presetChanged(doc, selector);
    }
    return run.report;
}

Result<XmlImportReport> loadProfileXml(
    ProfileDocument &doc, const std::filesystem::path &path, const XmlImportHooks &hooks)
{
    Result<std::string> text = readWholeFile(path, kXmlFileLimit);
    // A file that cannot be read leaves the document unchanged.
    if (!text)
        return Result<XmlImportReport>::failure(text.error());
    return importProfileXml(doc, *text, hooks);
}

// Gives begin and end of each of the eight slots the range that fits the selected type: 0 to 65535
// for "Hardware", 0 to 100 for the others. It has to run again whenever a type changes.
void adaptAxisButtonRanges(ProfileDocument &doc)
{
    for (int slot = 1; slot <= 8; ++slot) {
        const bool hardware = doc.selectedText(selectControl(numberedName("ab_typ_", slot))) == "Hardware";
        const double maximum = hardware ? 65535 : 100;
        doc.setRange(digitControl(numberedName("ab_beg_", slot)), 0, maximum);
        doc.setRange(digitControl(numberedName("ab_end_", slot)), 0, maximum);
    }
}

// Looks for neighbouring rows of the buttons table that are both encoders and enters their
// physical numbers in a free encoder slot, unless a slot already holds the pair. Slots in use are
// not changed, and when none is free the pair is left out.
void repairEncodersFromTable(ProfileDocument &doc)
{
    auto upper = [](std::string text) {
        for (char &c : text) {
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        }
        return text;
    };
    auto physical = [&](std::size_t row) {
        int value = 0;
        const std::string &cell = doc.cell(TableId::Buttons, row, 1);
        const auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
        // A cell that is not entirely a number counts as 0, which the loop treats as having no
        // button.
        return ec == std::errc() && end == cell.data() + cell.size() ? value : 0;
    };
    auto digit = [&](std::string_view prefix, int n) { return digitControl(numberedName(prefix, n, 2)); };
    const std::size_t rows = doc.table(TableId::Buttons).rows;
    // Row 0 holds the captions, so the search starts at 1, and the condition keeps row r + 1
    // inside the table.
    for (std::size_t r = 1; r + 1 < rows;) {
        const int a = physical(r);
        const int b = physical(r + 1);
        const std::string modeA = upper(doc.cell(TableId::Buttons, r, 2));
        const std::string modeB = upper(doc.cell(TableId::Buttons, r + 1, 2));
        if (a == 0 || b == 0 || modeA.find("ENCODER") == std::string::npos
            || modeB.find("ENCODER") == std::string::npos) {
            // Moves one row only, because the second row may itself begin a pair: with a plain
            // button in row 3 and encoders in 4 and 5, the search goes from 3 to 4 and then to 6.
            ++r;
            continue;
        }
        bool known = false;
        for (int i = 1; i <= 8 && !known; ++i) {
            const double ea = doc.digit(digit("enc_a_", i));
            const double eb = doc.digit(digit("enc_b_", i));
            // The order of the two numbers does not matter: a slot with 18 and 17 already covers
            // rows with 17 and 18.
            known = (ea == a && eb == b) || (ea == b && eb == a);
        }
        for (int i = 1; i <= 8 && !known; ++i) {
            const SelectControl mode = selectControl(numberedName("enc_m_", i, 2));
            // A slot is free only if no mode is selected and both numbers are 0, so one that is
            // partly filled in is not overwritten.
            if (doc.selectedText(mode) != "---" || doc.digit(digit("enc_a_", i)) != 0
                || doc.digit(digit("enc_b_", i)) != 0)
                continue;
            // The first row of the pair decides the mode. If it names neither DIAL nor SCROLL, the
            // slot gets its numbers and the mode stays at "---".
            if (modeA.find("DIAL") != std::string::npos)
                doc.selectText(mode, "EncoderDial");
            else if (modeA.find("SCROLL") != std::string::npos)
                doc.selectText(mode, "EncoderScroll");
            doc.setDigit(digit("enc_a_", i), a);
            doc.setDigit(digit("enc_b_", i), b);
            // Ends the loop, so the pair goes into one slot and not into every free one.
            known = true;
        }
        // Both rows are used up; a step of one would pair the second row with the one after it.
        r += 2;
    }
}

Result<std::string> hintsXml(std::string_view page, const PageHints &hints)
{
    pugi::xml_document xml;
    pugi::xml_node declaration = xml.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    // This describes the bytes after the conversion below, not the UTF-8 text pugixml produces
    // first. Both must name the same encoding, or readers would decode the hints wrongly.
    declaration.append_attribute("encoding").set_value("Windows-1251");
    pugi::xml_node pageNode = xml.append_child(std::string(kRoot).c_str()).append_child(std::string(page).c_str());
    for (const auto &[name, hint] : hints) {
        // An element needs a name, and a control without a hint gets no entry.
        if (name.empty() || hint.empty())
            continue;
        pageNode.append_child(name.c_str()).append_attribute("HintENG").set_value(hint.c_str());
    }
    // a file for developers to read: indented
    std::string utf8;
    StringWriter writer(utf8);
    // pugixml has no Windows-1251 output of its own, so it saves as UTF-8 and encodeWindows1251
    // does the rest.
    xml.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    bool ok = false;
    std::string encoded = encodeWindows1251(utf8, ok);
    if (!ok)
        return Result<std::string>::failure("the hints are not valid UTF-8");
    return encoded;
}

Status saveHintsXml(const std::filesystem::path &path, std::string_view page, const PageHints &hints)
{
    Result<std::string> content = hintsXml(page, hints);
    // When the conversion fails, its error is passed on and no file is written.
    if (!content)
        return content.status();
    return paths::writeFileAtomically(path, *content);
}

} // namespace kxr
