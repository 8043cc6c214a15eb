#pragma once

#include "core/image/colour_code.h"
#include "core/profile/profile_document.h"
#include "core/profile/table_marks.h"
#include "core/profile/table_rows.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kxr {

// The buttons table TBL_BTN: 128 logical buttons bound to physical numbers, with a mode, a
// shift state and the delay flag. Row r (1..128) is logical button r; column 0 is its label.
namespace buttons {
inline constexpr std::size_t kRows = 128;
enum Column : std::size_t { kLogic = 0, kPhysical = 1, kMode = 2, kShift = 3, kDelay = 4 };
inline constexpr std::size_t kColumns = 5;
inline constexpr std::array<int, kColumns> kColumnWidths { 70, 45, 105, 30, 40 };
// the rows the row operations move: columns 1..4, the labels stay; a blank row is unassigned
inline constexpr TableRows kMovingRows { TableId::Buttons, 1, kRows, kPhysical, kDelay, kEmptyCell };
} // namespace buttons

// A cell read as a whole decimal number; 0 when it is not one, as every reader of the table does.
long long buttonCellNumber(std::string_view text);
// Empty, "0" and "000" leave a row unassigned.
bool isUnassignedPhysical(std::string_view text);
// "007": the physical cell's form.
std::string physicalCell(long long number);

// The labels of rows 1..128: the POV directions the two POV settings reserve, then
// "Button 1", "Button 2" ... for the rest.
std::array<std::string, buttons::kRows> logicalButtonNames(int pov1, int pov2);
// pov_2 is offered only once pov_1 is on.
bool pov2Enabled(const ProfileDocument &doc);

// The physical button map (CalcButtons): the numbered ranges of the inputs in the order the
// controller numbers them, the total count, and the profile check's verdict.
struct ButtonMap {
    std::string text; // "Physical buttons map:" and one CR LF ended line per range
    int count = 0; // the last physical number given out
    std::string checkMessage; // empty when GUI_CHECKOUT passes
    // board index each chain's wizard name selector follows (-1: left alone)
    std::array<int, 4> wizardBoards { -1, -1, -1, -1 };

    bool checkPassed() const { return checkMessage.empty(); }
    // what both memos show: the map, or the message, a line end and the map
    std::string memoText() const { return checkPassed() ? text : checkMessage + "\r\n" + text; }
};

// Recomputes the map from the hardware group, the toggle throws and the axes table, writes the
// "Axis to Button" column of the axes table, and runs GUI_CHECKOUT.
ButtonMap calcButtons(ProfileDocument &doc);

// A chain data port files may hold but the image cannot: its one-hot byte has lines 1..7 only.
inline constexpr int kUnstorableChainPort = 8;

// The profile check: the rows up to the last assigned one must all be assigned, and no chain may
// sit on a port the image cannot hold. On failure the message names the first hole by its label,
// or the chain by its number.
bool GUI_CHECKOUT(const ProfileDocument &doc, std::string &message);

// What a table check leaves behind for the page.
struct ButtonsCheck {
    std::array<int, buttons::kRows> numbers {}; // btn_num: the physical number of each row, 0 unassigned
    int assignedButtons = 0; // rows named "Button ..." with a physical number above 0
    ButtonMap map;
};

// BtnChkTblBtnClick: clears unused ALPS hats and chains, resets the colours of unused shift
// buttons, normalises the rows, forces "Encoder" on encoder inputs, renames the rows and
// recomputes the map.
ButtonsCheck checkButtonsTable(ProfileDocument &doc);
// BtnSetLogicBtnNamesClick: label the rows after the POV settings, then recompute the map.
ButtonMap setLogicButtonNames(ProfileDocument &doc);

// Row operations on the selected row (1..128); columns 1..4 move, the labels stay. Each ends
// with the map, without a table check. A row outside 1..128 changes nothing.
ButtonMap buttonRowOperation(ProfileDocument &doc, RowOperation operation, std::size_t row);
ButtonMap insertButtonRow(ProfileDocument &doc, std::size_t row);
ButtonMap copyButtonRow(ProfileDocument &doc, std::size_t row);
ButtonMap deleteButtonRow(ProfileDocument &doc, std::size_t row);
ButtonMap moveButtonRowUp(ProfileDocument &doc, std::size_t row);
ButtonMap moveButtonRowDown(ProfileDocument &doc, std::size_t row);

// BtnResetLogicClick: every row unassigned.
ButtonsCheck resetButtonsLogic(ProfileDocument &doc);
// BtnResetPhysicalClick: hardware, decoding panels and POV back to their first items.
ButtonsCheck resetButtonsPhysical(ProfileDocument &doc);

// The row editor works on a copy of one row and writes it back on SAVE.
struct ButtonEditor {
    std::size_t row = 0; // 0: no row
    std::string name; // shown only
    long long number = 0;
    int mode = -1; // index into the offered modes, -1 none
    int shift = -1; // index into the offered shifts, -1 none
    bool delay = false;
};

// TBL_BTNDblClick: the row's cells; a mode or shift text not offered leaves no selection.
ButtonEditor openButtonEditor(const ProfileDocument &doc, std::size_t row);
// BtnSaveClick: write the row (the label is not written) and run the table check.
ButtonsCheck saveButtonEditor(ProfileDocument &doc, const ButtonEditor &editor);
// BtnDeleteClick: number 0, "Normal", "OFF"; the delay flag stays. Nothing is written.
void clearButtonEditor(ButtonEditor &editor);
// BtnSaveNextClick: the row edited next, 0 past the last row.
std::size_t rowAfter(std::size_t row);

// rgb_mode_0Click..rgb_mode_5Click: the picker's choice for shift state n (0..5).
void applyShiftColour(ProfileDocument &doc, int state, Rgb colour, int ledTarget);

// The strip of 128 physical indicators and its statistics: a button lights red while pressed
// and stays blue once released, until the statistics are reset.
enum class IndicatorState { Idle, Pressed, Released };
inline constexpr Rgb kIndicatorIdle { 37, 37, 37 };
inline constexpr Rgb kIndicatorPressed { 200, 40, 40 };
inline constexpr Rgb kIndicatorReleased { 12, 141, 206 };
Rgb indicatorColour(IndicatorState state);

class ButtonIndicators {
public:
    static constexpr std::size_t kCount = 128;

    // physical button n (1..128) is pressed when pressed[n - 1]
    void update(std::span<const bool> pressed);
    // BtnResetStatBtnsClick
    void reset();
    IndicatorState state(std::size_t button) const; // 1..128

private:
    std::array<bool, kCount> m_pressed {};
    std::array<bool, kCount> m_seen {}; // the tag: pressed at least once
};

// btn_act: rows whose physical button is pressed right now.
std::array<bool, buttons::kRows> activeRows(
    const std::array<int, buttons::kRows> &numbers, std::span<const bool> pressed);

// The shift indicators joy_mode_00..05 light only while a shift button was set when the
// profile was loaded (sft_act): 00 while bits 0-4 of the shift byte are all clear, 0k while
// bit k-1 is set.
bool shiftIndicatorLit(const ProfileDocument &doc, int state, unsigned shiftByte);

// Auto-bind: with "Auto-bind pressed button" ticked and a row in the editor, the highest pressed
// physical button is proposed for it; 0 when nothing is to be proposed.
int autoBindNumber(bool ticked, std::size_t activeRow, int highestPressed);

} // namespace kxr
