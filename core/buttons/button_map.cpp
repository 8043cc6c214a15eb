// The physical button map: the controller numbers its inputs matrix first, then direct pins,
// then the four chains, then the virtual buttons of axes and toggles.

#include "core/buttons/buttons_table.h"

#include "core/profile/vocabulary.h"

#include <charconv>
#include <cmath>
#include <string>

namespace kxr {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kAxisRows = 12;

// Range suffixes of the eight virtual buttons an axis row can give.
constexpr std::array<std::string_view, 8> kAxisButtonSuffixes { " at 0%)", " at 50%)", " at 100%)", " range 0-20%)",
    " range 21-40%)", " range 41-60%)", " range 61-80%)", " range 81-100%)" };

std::string decimal(long long n)
{
    return std::to_string(n);
}

// The axis-button limits are spin values in steps of 0.5: "37.5", "40".
std::string decimal(double value)
{
    // to_chars writes the shortest text that reads back as the same value, with a dot in every
    // locale; std::to_string would give "37.500000".
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

// Counts the used pins among the eight selectors, wherever they are; gaps between them do not
// matter. Item 0 and a missing selection both mean unused.
int pinsInUse(const ProfileDocument &doc, std::string_view prefix)
{
    int used = 0;
    for (int n = 1; n <= 8; ++n)
        used += doc.selected(selectControl(numberedName(prefix, n))) > 0 ? 1 : 0;
    return used;
}

// Both ends are included, so the first eight buttons read "[1-8] ".
std::string range(long long first, long long last)
{
    // appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "[" + std::string at -O2
    std::string text = "[";
    text += decimal(first);
    text += "-";
    text += decimal(last);
    text += "] ";
    return text;
}

long long whole(double value)
{
    return static_cast<long long>(std::trunc(value));
}

} // namespace

// n is the last number given out, and each section continues from it, so the order of the sections
// decides every button's number. Four rows, three columns and two direct pins give [1-12] and then
// [13-14]. Besides returning the map, this rewrites the "Axis to Button" cells of the document,
// which is why it takes the document by non-const reference.
ButtonMap calcButtons(ProfileDocument &doc)
{
    ButtonMap map;
    std::string &text = map.text;
    long long n = 0;
    text = "Physical buttons map:";
    text += kLineEnd;
    auto line = [&](const std::string &l) {
        text += l;
        text += kLineEnd;
    };

    const int rows = pinsInUse(doc, "hw_br_");
    const int columns = pinsInUse(doc, "hw_bc_");
    // Rows without columns, or the reverse, form no matrix and use up no numbers.
    if (rows > 0 && columns > 0) {
        line(range(n + 1, n + rows * columns) + "Buttons matrix");
        n += rows * columns;
    }
    const int direct = pinsInUse(doc, "hw_bd_");
    if (direct > 0) {
        line(range(n + 1, n + direct) + "Buttons direct");
        n += direct;
    }

    for (int chain = 1; chain <= 4; ++chain) {
        const long long port = whole(doc.digit(digitControl(numberedName("sr_", chain, 2, "_dat"))));
        const long long bytes = whole(doc.digit(digitControl(numberedName("sr_", chain, 2, "_kol"))));
        // A chain needs both a port and a byte count. Without them it takes no numbers, and its
        // wizardBoards entry keeps its initial value.
        if (port <= 0 || bytes <= 0)
            continue;
        const int type = doc.selected(selectControl(numberedName("sr_", chain, 2, "_typ")));
        // Type 1 is a plain shift register whose length is what the user entered: 3 bytes give 24
        // buttons.
        if (type == 1) {
            const long long k = bytes * 8;
            line(range(n + 1, n + k) + "Shift register (Port " + decimal(port) + ", Btn.Bytes " + decimal(bytes) + ")");
            n += k;
        } else if (type >= 2 && static_cast<std::size_t>(type) < vocab::kAddOnBoards.size()) {
            // a known board brings its own byte count; the user's only has to be non-zero
            map.wizardBoards[static_cast<std::size_t>(chain - 1)] = type;
            // The selector runs one ahead of the board ids, so selector item 2 is board id 1.
            const AddOnBoard &board = vocab::boardOfId(type - 1);
            const long long b = board.bytes;
            line(range(n + 1, n + 8 * b) + std::string(board.name) + " (Port " + decimal(port) + ", Btn.Bytes "
                + decimal(b) + ")");
            n += 8 * b;
        }
    }

    // The columns are looked up by caption and may be absent. A missing AB column counts as
    // unchecked, a missing "Name" gives an empty name, and a missing list column means no list is
    // written.
    const auto nameColumn = doc.columnIndexByCaption(TableId::Axes, "Name");
    const auto listColumn = doc.columnIndexByCaption(TableId::Axes, "Axis to Button");
    std::array<std::optional<std::size_t>, 8> abColumns;
    for (int k = 1; k <= 8; ++k)
        abColumns[static_cast<std::size_t>(k - 1)] = doc.columnIndexByCaption(TableId::Axes, numberedName("AB", k));
    auto axisName
        = [&](std::size_t row) { return nameColumn ? doc.cell(TableId::Axes, row, *nameColumn) : std::string(); };

    for (std::size_t r = 1; r <= kAxisRows; ++r) {
        // The list has one entry for each of the eight columns, so an entry's place tells its
        // column. If n is 14 and only AB1 and AB3 are set, the cell becomes
        // "15;---;16;---;---;---;---;---;".
        std::string list;
        for (std::size_t k = 0; k < 8; ++k) {
            if (abColumns[k] && doc.cell(TableId::Axes, r, *abColumns[k]) == kTrue) {
                ++n;
                list += decimal(n) + ";";
                std::string text = "[";
                text += decimal(n);
                text += "] Axis to button (";
                text += axisName(r);
                text += kAxisButtonSuffixes[k];
                line(text);
            } else {
                list += "---;";
            }
        }
        if (listColumn)
            doc.setCell(TableId::Axes, r, *listColumn, list);
    }

    for (int j = 1; j <= 8; ++j) {
        const long long axis = whole(doc.digit(digitControl(numberedName("ab_axs_", j))));
        if (axis <= 0)
            continue;
        // An entry with an axis number beyond the table still takes a button number; only its name
        // stays empty.
        ++n;
        const bool hardware = doc.selected(selectControl(numberedName("ab_typ_", j))) == 1;
        const std::string begin = decimal(doc.digit(digitControl(numberedName("ab_beg_", j))));
        const std::string end = decimal(doc.digit(digitControl(numberedName("ab_end_", j))));
        const std::string name
            = static_cast<std::size_t>(axis) <= kAxisRows ? axisName(static_cast<std::size_t>(axis)) : std::string();
        std::string text = "[";
        text += decimal(n);
        text += "] Axis to button (";
        text += name;
        text += " range ";
        text += begin;
        text += "-";
        text += end;
        text += hardware ? " HW points)" : " logic %)";
        line(text);
    }

    for (int j = 1; j <= 6; ++j) {
        const double a = doc.digit(digitControl(numberedName("tgl_a_", j, 2)));
        const double b = doc.digit(digitControl(numberedName("tgl_b_", j, 2)));
        // A toggle's middle position exists only when both of its buttons are assigned, and it
        // adds a single button.
        if (a > 0 && b > 0) {
            ++n;
            line("[" + decimal(n) + "] Toggle middle #" + decimal(static_cast<long long>(j)));
        }
    }

    map.count = static_cast<int>(n);
    // The check reads only the logical buttons table and the chain settings, so a problem is
    // reported through checkMessage without withholding the map.
    GUI_CHECKOUT(doc, map.checkMessage);
    return map;
}

// Returns at the first problem, holes before chain ports, so the message describes one fault at a
// time. It is cleared first, and on success it stays empty.
bool GUI_CHECKOUT(const ProfileDocument &doc, std::string &message)
{
    message.clear();
    std::size_t firstFree = 0;
    std::size_t lastUsed = 0;
    for (std::size_t r = 1; r <= buttons::kRows; ++r) {
        const long long number = buttonCellNumber(doc.cell(TableId::Buttons, r, buttons::kPhysical));
        if (number == 0 && firstFree == 0)
            firstFree = r;
        if (number != 0)
            lastUsed = r;
    }
    // With rows 1, 2 and 4 assigned, the first free row is 3 and the last used one is 4, which is
    // a hole. Free rows after the last used one are fine, and so is a wholly empty table.
    if (firstFree > 0 && lastUsed > 0 && firstFree < lastUsed) {
        message = "ERROR, Assigment holes inside logical buttons table ("
            + doc.cell(TableId::Buttons, firstFree, buttons::kLogic) + ").";
        return false;
    }
    // the image keeps a chain's data line as one bit of lines 1..7: port 8 would be stored as
    // no port at all and the chain's buttons would silently vanish from the controller
    for (int n = 1; n <= 4; ++n) {
        // Any selected type counts here, whether or not the chain has a byte count or its check
        // box is set.
        const bool chained = doc.selected(selectControl(numberedName("sr_", n, 2, "_typ"))) > 0;
        if (chained && doc.digit(digitControl(numberedName("sr_", n, 2, "_dat"))) == kUnstorableChainPort) {
            message = "ERROR, Chain " + std::to_string(n)
                + " is on data port 8, which the controller cannot use. "
                  "Choose a port from 1 to 7.";
            return false;
        }
    }
    return true;
}

} // namespace kxr
