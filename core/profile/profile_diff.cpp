/*
 * Compares two profiles and lists what differs as page, place, old text and new text.
 * storedDifferences() first sends both documents through the record and back, then
 * documentDifferences() compares the results control by control and cell by cell, as text.
 * optionDifferences() builds the same kind of list from the option bytes, which are passed in
 * separately.
 */
#include "core/profile/profile_diff.h"

#include "core/image/config_image.h"
#include "core/image/hex_text.h"
#include "core/profile/caption_translation.h"
#include "core/profile/profile_conversion.h"
#include "core/profile/table_marks.h"
#include "core/profile/vocabulary.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace kxr {

namespace {

std::string pageOf(Section section)
{
    switch (section) {
    case Section::Axes:
    case Section::AxesTable:
        return "Axes";
    case Section::Curves:
        return "Curves";
    case Section::Buttons:
    case Section::ButtonsTable:
        return "Buttons";
    case Section::Output:
        return "LEDs";
    case Section::Profile:
        return "Profile";
    }
    return "Profile";
}

// controls the image conversions keep without an exchange-file group show under the profile page
std::vector<std::string> controlPages()
{
    const ProfileSchema &schema = profileSchema();
    std::vector<std::string> pages(schema.controls.size(), "Profile");
    // A control that stands in several groups gets the page of the last one.
    for (const GroupDefinition &group : schema.groups) {
        for (std::size_t c : group.controls)
            pages[c] = pageOf(group.section);
    }
    return pages;
}

bool isIdentity(std::string_view name)
{
    constexpr std::array<std::string_view, 4> kIdentity { "dev_name", "dev_vid", "dev_pid", "dev_side" };
    return std::find(kIdentity.begin(), kIdentity.end(), name) != kIdentity.end();
}

// Names a row by its first cell. An axes row adds column 1 in brackets, as in P3 (X), unless that
// cell is blank or holds the empty mark.
std::string rowName(const ProfileDocument &doc, TableId id, std::size_t row)
{
    std::string name = doc.cell(id, row, 0);
    if (id == TableId::Axes) {
        const std::string &axis = doc.cell(id, row, 1);
        if (axis != kEmptyCell && !axis.empty())
            name += " (" + axis + ")";
    }
    return name;
}

// a code by its list's text, the number itself where the list has none
std::string listText(const Vocabulary &list, unsigned code)
{
    // A code may lie past the end of its list: 9 in a list of 5 entries gives the text 9.
    return code < list.size() ? std::string(list.text(code)) : std::to_string(code);
}

std::string flagText(bool on)
{
    return on ? "true" : "false";
}

} // namespace

std::string describe(const ProfileDifference &d)
{
    return d.page + ": " + d.place + ": " + d.before + " \u2192 " + d.after;
}

ProfileDocument storedProfile(const ProfileDocument &doc)
{
    // GUI_TO_CNF() takes a document it may change, so it works on a copy and the caller's stays as
    // it was.
    ProfileDocument source = doc;
    ConfigRecord record;
    GUI_TO_CNF(source, record);
    // Starts as the empty profile, so a control the conversion leaves alone reads the same for
    // both documents being compared.
    ProfileDocument stored;
    (void)CNF_TO_GUI(record, stored);
    return stored;
}

std::vector<ProfileDifference> documentDifferences(const ProfileDocument &before, const ProfileDocument &after)
{
    // Built on the first call and kept, since the pages depend on the schema alone.
    static const std::vector<std::string> pages = controlPages();
    const ProfileSchema &schema = profileSchema();
    std::vector<ProfileDifference> out;
    // the others mirror the tables (the simplified view) or the device's option bytes
    for (std::size_t c = 0; c < schema.storedCount; ++c) {
        // A colour reads as code and tag, so code 12 with tag 3 gives 12/3; other kinds have no
        // tag and no slash. data() drops a digit's fraction, so 2.1 and 2.9 count as equal.
        const std::string a = before.data(c) + (before.tagData(c).empty() ? "" : "/" + before.tagData(c));
        const std::string b = after.data(c) + (after.tagData(c).empty() ? "" : "/" + after.tagData(c));
        if (a != b)
            out.push_back({ pages[c], schema.controls[c].name, a, b, isIdentity(schema.controls[c].name) });
    }
    for (TableId id : { TableId::Axes, TableId::Buttons }) {
        const TextTable &ta = before.table(id);
        const TextTable &tb = after.table(id);
        const auto captions = id == TableId::Axes ? std::span<const std::string_view>(kAxesCaptions)
                                                  : std::span<const std::string_view>(kButtonsCaptions);
        // Row 0 holds the captions; starting at 1 keeps a translated caption from counting as a
        // change to the profile.
        for (std::size_t r = 1; r < ta.rows; ++r) {
            for (std::size_t col = 0; col < ta.columns; ++col) {
                if (ta.at(r, col) == tb.at(r, col))
                    continue;
                // Uses the standard captions and not row 0, which applyCaptions() may have
                // translated. A column past the list shows its number.
                const std::string caption = col < captions.size() ? std::string(captions[col]) : std::to_string(col);
                // The row takes its name from the earlier document, so a renamed axis appears
                // under its old name.
                out.push_back({ id == TableId::Axes ? "Axes" : "Buttons", rowName(before, id, r) + ", " + caption,
                    ta.at(r, col), tb.at(r, col), false });
            }
        }
    }
    return out;
}

std::vector<ProfileDifference> storedDifferences(const ProfileDocument &before, const ProfileDocument &after)
{
    return documentDifferences(storedProfile(before), storedProfile(after));
}

std::vector<ProfileDifference> optionDifferences(const ProfileOptions &before, const ProfileOptions &after)
{
    using O = ProfileOptions;
    std::vector<ProfileDifference> out;
    // Takes both texts by value and keeps them only if they differ, so equal option bytes give an
    // empty list.
    const auto add = [&](std::string_view place, std::string a, std::string b) {
        if (a != b)
            out.push_back({ std::string(kOptionBytesPage), std::string(place), std::move(a), std::move(b), false });
    };
    add("PCB", listText(vocab::kPcbs, before.pcb), listText(vocab::kPcbs, after.pcb));
    add("Base", listText(vocab::kBaseKeys, before.base), listText(vocab::kBaseKeys, after.base));
    add("Grip", listText(vocab::kGripKeys, before.grip), listText(vocab::kGripKeys, after.grip));
    add("Panel", listText(vocab::kPanelKeys, before.panel), listText(vocab::kPanelKeys, after.panel));
    add("Side", listText(vocab::kDeviceSides, O::kSide.get(before.flags)),
        listText(vocab::kDeviceSides, O::kSide.get(after.flags)));
    add("Device mode", listText(vocab::kDeviceModes, O::kDeviceMode.get(before.flags)),
        listText(vocab::kDeviceModes, O::kDeviceMode.get(after.flags)));
    add("No twist grip", flagText(O::kNoTwist.get(before.flags) != 0), flagText(O::kNoTwist.get(after.flags) != 0));
    add("Split by 32 buttons", flagText(O::kSplit.get(before.flags) != 0), flagText(O::kSplit.get(after.flags) != 0));
    // bits no field names still make the byte differ
    constexpr unsigned kNamedBits = O::kSide.mask() | O::kDeviceMode.mask() | O::kNoTwist.mask() | O::kSplit.mask();
    // The texts show the whole byte, so a named flag that changed as well shows up both in its own
    // entry and in this one.
    if ((before.flags & ~kNamedBits) != (after.flags & ~kNamedBits))
        add("Flags", "0x" + formatHex2(before.flags), "0x" + formatHex2(after.flags));
    return out;
}

bool changesIdentity(const std::vector<ProfileDifference> &differences)
{
    // An empty list gives false.
    return std::any_of(differences.begin(), differences.end(), [](const auto &d) { return d.identity; });
}

} // namespace kxr
