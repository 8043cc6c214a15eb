/*
 * Keeps the button half of a profile document consistent: edits, resets and row moves change cells
 * and controls, and a table check or a recalculation of the button map then follows. The document
 * is the shared state, so the order matters: rows are settled first, logical names written next,
 * and the map is calculated from the result. The editor functions copy one row out into a
 * ButtonEditor and back in again. The last part turns live pressed states into indicator colours,
 * active rows, lit shift states and a number for automatic binding, without writing to the
 * document.
 */
#include "core/buttons/buttons_table.h"

#include "core/profile/vocabulary.h"

#include <charconv>
#include <cstdio>
#include <utility>

namespace kxr {

namespace {

using namespace buttons;

// These counts drive loops that build control names from 1 upwards, so each must agree with the
// number of such controls the profile holds.
constexpr int kEncoders = 8;
constexpr int kAlpsHats = 8;
constexpr int kToggles = 6;
constexpr int kChains = 4;
constexpr int kShiftButtons = 5;

bool isUnassignedShift(std::string_view text)
{
    return text.empty() || text == "0";
}

// The cells array is indexed by column minus one, so the columns from kPhysical to kDelay must
// stay consecutive and in the order of the array.
void setRowCells(ProfileDocument &doc, std::size_t row, const std::array<std::string, 4> &cells)
{
    for (std::size_t c = kPhysical; c <= kDelay; ++c)
        doc.setCell(TableId::Buttons, row, c, cells[c - 1]);
}

bool validRow(std::size_t row)
{
    return row >= 1 && row <= kRows;
}

// Position of the text among the offered items, or -1 when none matches. Only the letters A to Z
// are folded; other characters must match exactly.
int offeredIndex(const Vocabulary &list, std::string_view text)
{
    // letter case ignored, as the editor's selectors match
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    const auto items = list.offered();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string_view item = items[i];
        if (item.size() != text.size())
            continue;
        bool same = true;
        for (std::size_t k = 0; k < item.size() && same; ++k)
            same = lower(item[k]) == lower(text[k]);
        if (same)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

// Text that does not parse as a decimal number counts as 0, the same value an unassigned button
// has.
long long buttonCellNumber(std::string_view text)
{
    return parseDecimal(text).value_or(0);
}

bool isUnassignedPhysical(std::string_view text)
{
    return text.empty() || text == "0" || text == "000";
}

// Pads to three digits: 7 becomes "007" and 128 stays "128". Zero gives "000", which
// isUnassignedPhysical recognises, so saving number 0 clears an assignment.
std::string physicalCell(long long number)
{
    char digits[24];
    std::snprintf(digits, sizeof digits, "%03lld", number);
    return digits;
}

// POV directions take the first rows and plain buttons are numbered from 1 after them. With pov1 =
// 3 and pov2 = 1, rows 1 to 8 are POV1, rows 9 to 12 are POV2, and row 13 is "Button 1". Any mode
// outside 1 to 3 adds no rows. Both POVs together can take 16 rows, and kRows must not be smaller,
// as addPov does not check the bound.
std::array<std::string, kRows> logicalButtonNames(int pov1, int pov2)
{
    static constexpr std::array<std::string_view, 4> kFour { "U", "R", "D", "L" };
    static constexpr std::array<std::string_view, 8> kEight { "U", "UR", "R", "DR", "D", "DL", "L", "UL" };
    std::array<std::string, kRows> names;
    std::size_t row = 0;
    auto addPov = [&](int mode, std::string_view prefix) {
        std::span<const std::string_view> directions;
        if (mode == 1 || mode == 2)
            directions = kFour;
        else if (mode == 3)
            directions = kEight;
        for (std::string_view d : directions)
            names[row++] = std::string(prefix) + std::string(d);
    };
    addPov(pov1, "POV1 ");
    addPov(pov2, "POV2 ");
    for (int button = 1; row < kRows; ++button)
        names[row++] = "Button " + std::to_string(button);
    return names;
}

bool pov2Enabled(const ProfileDocument &doc)
{
    return doc.selected(selectControl("pov_1")) > 0;
}

// The names are written before calcButtons runs, so the returned map reflects the current POV
// selection.
ButtonMap setLogicButtonNames(ProfileDocument &doc)
{
    const auto names = logicalButtonNames(doc.selected(selectControl("pov_1")), doc.selected(selectControl("pov_2")));
    for (std::size_t r = 1; r <= kRows; ++r)
        doc.setCell(TableId::Buttons, r, kLogic, names[r - 1]);
    return calcButtons(doc);
}

// Normalises dependent controls first, then the rows, then the names, and returns the physical
// numbers, the map and the count of assigned buttons. It writes to the document, so callers run it
// after their own changes.
ButtonsCheck checkButtonsTable(ProfileDocument &doc)
{
    // a selector without a selection is stored as its first item, so it is treated as one here
    for (int n = 1; n <= kAlpsHats; ++n) {
        if (doc.selected(selectControl(numberedName("alps_mod_", n))) > 0)
            continue;
        for (const char *side : { "alps_cnt_", "alps_upp_", "alps_rgt_", "alps_dwn_", "alps_lft_" })
            doc.setDigit(digitControl(numberedName(side, n)), 0);
    }
    for (int n = 1; n <= kChains; ++n) {
        if (doc.selected(selectControl(numberedName("sr_", n, 2, "_typ"))) > 0)
            continue;
        doc.setDigit(digitControl(numberedName("sr_", n, 2, "_dat")), 0);
        doc.setDigit(digitControl(numberedName("sr_", n, 2, "_kol")), 0);
    }

    bool allShiftsUnused = true;
    for (int n = 1; n <= kShiftButtons; ++n) {
        // A shift is unused only when it has neither a type nor a button; with just one of them
        // set it keeps its colour and tag.
        const bool unused = doc.selected(selectControl(numberedName("typ_mode_", n))) <= 0
            && doc.digit(digitControl(numberedName("btn_mode_", n))) == 0;
        if (!unused) {
            allShiftsUnused = false;
            continue;
        }
        const ColorControl colour = colorControl(numberedName("rgb_mode_", n));
        doc.setColour(colour, Rgb {});
        doc.setTag(colour, 0);
    }
    // The colour of state 0, where no shift is held, is cleared only when all five shifts are
    // unused.
    if (allShiftsUnused) {
        doc.setColour(colorControl("rgb_mode_0"), Rgb {});
        doc.setTag(colorControl("rgb_mode_0"), 0);
    }

    std::array<long long, 2 * kEncoders> encoderInputs {};
    for (int i = 1; i <= kEncoders; ++i) {
        encoderInputs[2 * (i - 1)] = static_cast<long long>(doc.digit(digitControl(numberedName("enc_a_", i, 2))));
        encoderInputs[2 * (i - 1) + 1] = static_cast<long long>(doc.digit(digitControl(numberedName("enc_b_", i, 2))));
    }

    ButtonsCheck check;
    for (std::size_t r = 1; r <= kRows; ++r) {
        const std::string physical = doc.cell(TableId::Buttons, r, kPhysical);
        const long long number = buttonCellNumber(physical);
        check.numbers[r - 1] = static_cast<int>(number);
        if (isUnassignedPhysical(physical))
            fillRow(doc, kMovingRows, r, kEmptyCell);
        // Encoder inputs left at 0 are unset. Without this test a row numbered 0 would match them
        // and be forced into an encoder mode.
        if (number != 0) {
            for (long long input : encoderInputs) {
                if (input != number)
                    continue;
                // A row that uses an encoder's A or B input must have an encoder mode.
                // "Encoder(Buffer)" is kept as chosen; anything else becomes "Encoder".
                const std::string &mode = doc.cell(TableId::Buttons, r, kMode);
                if (mode != "Encoder" && mode != "Encoder(Buffer)")
                    doc.setCell(TableId::Buttons, r, kMode, "Encoder");
            }
        }
        if (isUnassignedShift(doc.cell(TableId::Buttons, r, kShift)))
            doc.setCell(TableId::Buttons, r, kShift, std::string(kEmptyCell));
    }
    check.map = setLogicButtonNames(doc);
    // counted on the labels just written: before the renaming a POV change would count stale names
    for (std::size_t r = 1; r <= kRows; ++r) {
        if (doc.cell(TableId::Buttons, r, kLogic).find("Button") != std::string::npos && check.numbers[r - 1] > 0)
            ++check.assignedButtons;
    }
    return check;
}

// Only the map is recalculated here; the full table check is not run after a row operation.
ButtonMap buttonRowOperation(ProfileDocument &doc, RowOperation operation, std::size_t row)
{
    applyRowOperation(doc, kMovingRows, operation, row);
    return calcButtons(doc);
}

ButtonMap insertButtonRow(ProfileDocument &doc, std::size_t row)
{
    return buttonRowOperation(doc, RowOperation::Insert, row);
}

ButtonMap copyButtonRow(ProfileDocument &doc, std::size_t row)
{
    return buttonRowOperation(doc, RowOperation::Copy, row);
}

ButtonMap deleteButtonRow(ProfileDocument &doc, std::size_t row)
{
    return buttonRowOperation(doc, RowOperation::Delete, row);
}

ButtonMap moveButtonRowUp(ProfileDocument &doc, std::size_t row)
{
    return buttonRowOperation(doc, RowOperation::MoveUp, row);
}

ButtonMap moveButtonRowDown(ProfileDocument &doc, std::size_t row)
{
    return buttonRowOperation(doc, RowOperation::MoveDown, row);
}

// Rows are blanked first, and the check then replaces the blanks with kEmptyCell. Encoder, POV and
// shift controls are not reset here.
ButtonsCheck resetButtonsLogic(ProfileDocument &doc)
{
    for (std::size_t r = 1; r <= kRows; ++r)
        fillRow(doc, kMovingRows, r, {});
    return checkButtonsTable(doc);
}

// Resets the hardware controls but does not clear the table's assignments. Chain sizes, hat inputs
// and shift colours are not listed because the closing check clears them once their types are back
// at the first item.
ButtonsCheck resetButtonsPhysical(ProfileDocument &doc)
{
    auto first = [&](const std::string &name) { doc.select(selectControl(name), 0); };
    auto zero = [&](const std::string &name) { doc.setDigit(digitControl(name), 0); };
    for (int n = 1; n <= kChains; ++n) {
        first(numberedName("sr_", n, 2, "_typ"));
        doc.setChecked(checkControl(numberedName("sr_", n, 2, "_chk")), true);
    }
    for (int n = 1; n <= 8; ++n) {
        first(numberedName("hw_bd_", n));
        first(numberedName("hw_br_", n));
        first(numberedName("hw_bc_", n));
    }
    first("pov_1");
    first("pov_2");
    for (int n = 1; n <= kShiftButtons; ++n) {
        first(numberedName("typ_mode_", n));
        zero(numberedName("btn_mode_", n));
    }
    for (int n = 1; n <= kAlpsHats; ++n)
        first(numberedName("alps_mod_", n));
    for (int n = 1; n <= kEncoders; ++n) {
        first(numberedName("enc_m_", n, 2));
        zero(numberedName("enc_a_", n, 2));
        zero(numberedName("enc_b_", n, 2));
    }
    for (int n = 1; n <= kToggles; ++n) {
        first(numberedName("tgl_am_", n, 2));
        first(numberedName("tgl_bm_", n, 2));
        zero(numberedName("tgl_a_", n, 2));
        zero(numberedName("tgl_b_", n, 2));
    }
    // "No Delay"; the click timer keeps its value
    first("enc_timer");
    first("btn_timer");
    return checkButtonsTable(doc);
}

// An invalid row returns a default editor. A mode or shift text that is not offered opens as -1,
// meaning no selection.
ButtonEditor openButtonEditor(const ProfileDocument &doc, std::size_t row)
{
    ButtonEditor editor;
    if (!validRow(row))
        return editor;
    editor.row = row;
    editor.name = doc.cell(TableId::Buttons, row, kLogic);
    editor.number = buttonCellNumber(doc.cell(TableId::Buttons, row, kPhysical));
    editor.mode = offeredIndex(vocab::kButtonModes, doc.cell(TableId::Buttons, row, kMode));
    editor.shift = offeredIndex(vocab::kButtonShifts, doc.cell(TableId::Buttons, row, kShift));
    editor.delay = doc.cell(TableId::Buttons, row, kDelay) == kTrue;
    return editor;
}

// An invalid row writes nothing, but the check still runs and its result is returned.
ButtonsCheck saveButtonEditor(ProfileDocument &doc, const ButtonEditor &editor)
{
    if (validRow(editor.row)) {
        // an unselected mode or shift writes an empty text; the table check settles it
        auto text = [](const Vocabulary &list, int index) {
            return index >= 0 && static_cast<std::size_t>(index) < list.offered().size()
                ? std::string(list.offered()[static_cast<std::size_t>(index)])
                : std::string();
        };
        setRowCells(doc, editor.row,
            { physicalCell(editor.number), text(vocab::kButtonModes, editor.mode),
                text(vocab::kButtonShifts, editor.shift), std::string(boolCell(editor.delay)) });
    }
    return checkButtonsTable(doc);
}

// Row, name and delay stay as they are, and the document is unchanged until the editor is saved.
void clearButtonEditor(ButtonEditor &editor)
{
    editor.number = 0;
    editor.mode = 0;
    editor.shift = 0;
}

// Returns 0 after the last row, which the editor functions treat as no row.
std::size_t rowAfter(std::size_t row)
{
    return row < kRows ? row + 1 : 0;
}

void applyShiftColour(ProfileDocument &doc, int state, Rgb colour, int ledTarget)
{
    const ColorControl button = colorControl(numberedName("rgb_mode_", state));
    doc.setColour(button, colour);
    doc.setTag(button, ledTarget);
}

Rgb indicatorColour(IndicatorState state)
{
    switch (state) {
    case IndicatorState::Pressed:
        return kIndicatorPressed;
    case IndicatorState::Released:
        return kIndicatorReleased;
    case IndicatorState::Idle:
        break;
    }
    return kIndicatorIdle;
}

// Buttons beyond the end of a short span count as not pressed. The seen flag stays set until
// reset, which is how a released button differs from one never touched.
void ButtonIndicators::update(std::span<const bool> pressed)
{
    for (std::size_t i = 0; i < kCount; ++i) {
        m_pressed[i] = i < pressed.size() && pressed[i];
        if (m_pressed[i])
            m_seen[i] = true;
    }
}

void ButtonIndicators::reset()
{
    m_pressed.fill(false);
    m_seen.fill(false);
}

// Buttons count from 1, and a number out of range reads as idle. Pressed takes precedence over
// seen.
IndicatorState ButtonIndicators::state(std::size_t button) const
{
    if (button < 1 || button > kCount)
        return IndicatorState::Idle;
    if (m_pressed[button - 1])
        return IndicatorState::Pressed;
    return m_seen[button - 1] ? IndicatorState::Released : IndicatorState::Idle;
}

// Maps physical presses to table rows: if row 5 holds number 7, it is active when pressed[6] is
// true. Rows sharing a number light together, and numbers below 1 or past the span stay inactive.
std::array<bool, kRows> activeRows(const std::array<int, kRows> &numbers, std::span<const bool> pressed)
{
    std::array<bool, kRows> active {};
    for (std::size_t r = 0; r < kRows; ++r) {
        const int n = numbers[r];
        active[r] = n >= 1 && static_cast<std::size_t>(n) <= pressed.size() && pressed[static_cast<std::size_t>(n) - 1];
    }
    return active;
}

bool shiftIndicatorLit(const ProfileDocument &doc, int state, unsigned shiftByte)
{
    // the schema is fixed: found by name once, not six times a status
    static const CheckControl shiftActive = checkControl("sft_act");
    if (!doc.checked(shiftActive))
        return false;
    // State 0 is lit when none of the five low bits is set. State n reads bit n - 1, so state 3 is
    // lit by 0x04.
    if (state == 0)
        return (shiftByte & 0x1F) == 0;
    return (shiftByte >> (state - 1)) & 1u;
}

// Returns 0 when there is nothing to bind: the option is off, no valid row is active, or no button
// is pressed.
int autoBindNumber(bool ticked, std::size_t activeRow, int highestPressed)
{
    if (!ticked || activeRow == 0 || activeRow > buttons::kRows || highestPressed <= 0)
        return 0;
    return highestPressed;
}

} // namespace kxr
