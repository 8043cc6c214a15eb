/*
 * Checks the logic behind the buttons table. calcButtons numbers the physical inputs source by
 * source and writes the map, GUI_CHECKOUT rejects a profile with holes in the table or a chain on
 * an impossible port, and checkButtonsTable labels the 128 rows and tidies bindings and unused
 * controls. Row operations, resets and the row editor change the same table, while the indicators
 * follow the pressed buttons. The tests set controls by name in a new document and compare cells,
 * whole rows or the exact map text.
 */
#include "core/buttons/buttons_table.h"

#include "tests/core/buttons/buttons_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace kxr;
using namespace kxr::test;

namespace {

// Joins the label and the four binding cells with a bar after each, so one comparison covers
// label, number, mode, shift and delay.
std::string row(const ProfileDocument &doc, std::size_t r)
{
    std::string s;
    for (std::size_t c = 0; c < buttons::kColumns; ++c)
        s += doc.cell(TableId::Buttons, r, c) + "|";
    return s;
}

// Puts CR LF after each line, the last one included, because the map text ends that way too.
std::string lines(std::initializer_list<const char *> ls)
{
    std::string s;
    for (const char *l : ls)
        s += std::string(l) + "\r\n";
    return s;
}

// Fills the numbered pin boxes from 1 on in the order given: A0 and A1 under hw_br_ go to hw_br_1
// and hw_br_2. Boxes past the list keep what they had.
void pins(ProfileDocument &doc, const char *prefix, std::initializer_list<const char *> names)
{
    int n = 1;
    for (const char *name : names)
        doc.select(selectControl(numberedName(prefix, n++)), static_cast<int>(vocab::kPins.indexOf(name)));
}

// Sets up chain n, whose controls carry a two-digit number such as sr_01_typ. Type 0 means no
// board and port 0 no connection; calcButtons leaves out a chain with either.
void chain(ProfileDocument &doc, int n, int type, int port, int bytes)
{
    doc.select(selectControl(numberedName("sr_", n, 2, "_typ")), type);
    doc.setDigit(digitControl(numberedName("sr_", n, 2, "_dat")), port);
    doc.setDigit(digitControl(numberedName("sr_", n, 2, "_kol")), bytes);
}

// ---- the physical map

TEST(ButtonMap, NoInputsGiveOnlyTheTitle)
{
    ProfileDocument doc;
    pins(doc, "hw_br_", { "A0", "A1" }); // rows without columns make no matrix
    const ButtonMap map = calcButtons(doc);
    EXPECT_EQ(map.text, lines({ "Physical buttons map:" }));
    EXPECT_EQ(map.count, 0);
    EXPECT_TRUE(map.checkPassed());
}

// Each source brings buttons from its first pin or byte on: a matrix wants both a row and a
// column, a chain both a port and a byte.
TEST(ButtonMap, EachSourceCountsFromItsFirstPinOrByte)
{
    // A chain brings eight buttons for each byte. The board of type 8 has a fixed four bytes, so
    // the single byte given for it still makes 4 * 8 = 32.
    struct Case {
        const char *name;
        std::function<void(ProfileDocument &)> wire;
        int count;
    };
    const std::vector<Case> cases {
        { "columns without rows",
            [](ProfileDocument &d) {
                pins(d, "hw_bc_", { "B0", "B1" });
            },
            0 },
        { "one row, one column",
            [](ProfileDocument &d) {
                pins(d, "hw_br_", { "A0" });
                pins(d, "hw_bc_", { "B0" });
            },
            1 },
        { "one direct pin", [](ProfileDocument &d) { pins(d, "hw_bd_", { "C0" }); }, 1 },
        { "a chain of no bytes", [](ProfileDocument &d) { chain(d, 1, 1, 1, 0); }, 0 },
        { "a chain of one byte", [](ProfileDocument &d) { chain(d, 1, 1, 1, 1); }, 8 },
        { "a chain on port 0", [](ProfileDocument &d) { chain(d, 2, 1, 0, 1); }, 0 },
        { "a board on port 1", [](ProfileDocument &d) { chain(d, 3, 8, 1, 1); }, 32 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProfileDocument doc;
        c.wire(doc);
        const ButtonMap map = calcButtons(doc);
        EXPECT_EQ(map.count, c.count);
        // a source that brings nothing has no line in the map either
        EXPECT_EQ(std::count(map.text.begin(), map.text.end(), '\n'), c.count > 0 ? 2 : 1) << map.text;
    }
}

TEST(ButtonMap, MatrixDirectPlainChainAndToggle)
{
    ProfileDocument doc;
    // Sources are numbered one after another without gaps: 3 * 4 matrix buttons take 1 to 12, the
    // two direct pins 13 and 14, and the two chain bytes 15 to 30. The first toggle has both
    // throws, so its middle position becomes button 31.
    pins(doc, "hw_br_", { "A0", "A1", "A2" });
    pins(doc, "hw_bc_", { "B0", "B1", "B2", "B3" });
    pins(doc, "hw_bd_", { "C0", "C1" });
    chain(doc, 1, 1, 1, 2);
    doc.setDigit(digitControl("tgl_a_01"), 3);
    doc.setDigit(digitControl("tgl_b_01"), 4);
    doc.setDigit(digitControl("tgl_a_02"), 5); // one throw only: no middle
    const ButtonMap map = calcButtons(doc);
    EXPECT_EQ(map.text,
        lines({ "Physical buttons map:", "[1-12] Buttons matrix", "[13-14] Buttons direct",
            "[15-30] Shift register (Port 1, Btn.Bytes 2)", "[31] Toggle middle #1" }));
    EXPECT_EQ(map.count, 31);
}

TEST(ButtonMap, KnownBoardsBringTheirOwnByteCounts)
{
    ProfileDocument doc;
    pins(doc, "hw_br_", { "A0", "A1" });
    pins(doc, "hw_bc_", { "B0", "B1" });
    // After the four matrix buttons each of the two boards adds 32, giving 5 to 36 and 37 to 68.
    // The chains that are left out use up no numbers.
    chain(doc, 1, 13, 2, 1); // ORIN: 4 bytes whatever the user gave
    chain(doc, 2, 2, 0, 3); // no port: left out
    chain(doc, 3, 8, 5, 9); // SV-20 V2: 4 bytes
    chain(doc, 4, 0, 3, 3); // no board
    const ButtonMap map = calcButtons(doc);
    EXPECT_EQ(map.text,
        lines({ "Physical buttons map:", "[1-4] Buttons matrix", "[5-36] KXR-ORIN (Port 2, Btn.Bytes 4)",
            "[37-68] KXR-SV20v2 (Port 5, Btn.Bytes 4)" }));
    EXPECT_EQ(map.count, 68);
    // Holds the type of each chain that counts and -1 for the others. Chain 2 has a type but no
    // port, so it is -1 just like chain 4.
    EXPECT_EQ(map.wizardBoards, (std::array<int, 4> { 13, -1, 8, -1 }));
}

TEST(ButtonMap, AxisButtonsAndRanges)
{
    ProfileDocument doc;
    pins(doc, "hw_bd_", { "A0", "A1", "A2" });
    setAxisCell(doc, 1, "Name", "X");
    setAxisCell(doc, 2, "Name", "Y");
    // Ticked AB cells are numbered first, axis by axis, and the ab_ slots after them. Behind three
    // direct pins X gets 4 and 5, the unnamed axis 3 gets 6 and shows as ---, and slots 1 and 3
    // get 7 and 8.
    setAxisCell(doc, 1, "AB2", "True");
    setAxisCell(doc, 1, "AB5", "True");
    setAxisCell(doc, 3, "AB8", "True");
    doc.setDigit(digitControl("ab_axs_1"), 1);
    // Entry 1 makes the limits of this slot hardware points; slot 3 is left alone and appears in
    // logic percent.
    doc.select(selectControl("ab_typ_1"), 1);
    // The ranges are set before the values so that 100 and 2000 lie inside them.
    doc.setRange(digitControl("ab_beg_1"), 0, 65535);
    doc.setRange(digitControl("ab_end_1"), 0, 65535);
    doc.setDigit(digitControl("ab_beg_1"), 100);
    doc.setDigit(digitControl("ab_end_1"), 2000);
    doc.setDigit(digitControl("ab_axs_3"), 2);
    doc.setDigit(digitControl("ab_beg_3"), 37.5);
    doc.setDigit(digitControl("ab_end_3"), 60);
    const ButtonMap map = calcButtons(doc);
    EXPECT_EQ(map.text,
        lines({ "Physical buttons map:", "[1-3] Buttons direct", "[4] Axis to button (X at 50%)",
            "[5] Axis to button (X range 21-40%)", "[6] Axis to button (--- range 81-100%)",
            "[7] Axis to button (X range 100-2000 HW points)", "[8] Axis to button (Y range 37.5-60 logic %)" }));
    EXPECT_EQ(map.count, 8);
    const std::size_t list = *doc.columnIndexByCaption(TableId::Axes, "Axis to Button");
    // The column holds one part for each of AB1 to AB8. Axis 2 has a slot button but no ticked
    // cell, so its list stays empty: slot buttons are not entered here.
    EXPECT_EQ(doc.cell(TableId::Axes, 1, list), "---;4;---;---;5;---;---;---;");
    EXPECT_EQ(doc.cell(TableId::Axes, 2, list), "---;---;---;---;---;---;---;---;");
    EXPECT_EQ(doc.cell(TableId::Axes, 3, list), "---;---;---;---;---;---;---;6;");

    // the last axis a slot can name (8) has its name in the map; a toggle wants both throws
    ProfileDocument edges;
    setAxisCell(edges, 8, "Name", "Dial");
    // Naming an axis is enough for a slot to count, even with both limits at 0.
    edges.setDigit(digitControl("ab_axs_1"), 8);
    edges.setDigit(digitControl("tgl_b_02"), 5);
    EXPECT_EQ(
        calcButtons(edges).text, lines({ "Physical buttons map:", "[1] Axis to button (Dial range 0-0 logic %)" }));
}

// ---- the profile check

TEST(Checkout, HolesInTheTable)
{
    struct Case {
        const char *name;
        std::vector<std::size_t> rows;
        bool passes;
        std::string message;
    };
    std::vector<std::size_t> tenRows { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
    std::vector<std::size_t> allRows;
    for (std::size_t r = 1; r <= 128; ++r)
        allRows.push_back(r);
    // A hole is a free row with an assigned row somewhere below it, and the first such row is the
    // one named. Free rows at the end are allowed, so rows 1 to 127 pass, whereas binding row 128
    // alone makes row 1 the hole.
    const std::vector<Case> cases {
        { "empty", {}, true, "" },
        { "rows 1..10", tenRows, true, "" },
        { "every row", allRows, true, "" }, // no free row, so no hole
        { "rows 1..127", { allRows.begin(), allRows.end() - 1 }, true, "" },
        { "rows 1..3 and 5", { 1, 2, 3, 5 }, false, "ERROR, Assigment holes inside logical buttons table (Button 4)." },
        { "only row 128", { 128 }, false, "ERROR, Assigment holes inside logical buttons table (Button 1)." },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProfileDocument doc;
        for (std::size_t r : c.rows)
            bindRow(doc, r, static_cast<int>(r));
        // Starts with old text, so a passing check has to clear the message and not just leave it
        // alone.
        std::string message = "stale";
        EXPECT_EQ(GUI_CHECKOUT(doc, message), c.passes);
        EXPECT_EQ(message, c.message);
    }

    // the hole is named by its label, which follows the POV rows
    ProfileDocument doc;
    doc.select(selectControl("pov_1"), 1);
    // Has to run after pov_1 changes, because it writes the new labels. Rows 1 and 2 are free
    // above the bound row 3, and row 1 is now labelled POV1 U.
    checkButtonsTable(doc);
    bindRow(doc, 3, 1);
    const ButtonMap map = calcButtons(doc);
    EXPECT_EQ(map.checkMessage, "ERROR, Assigment holes inside logical buttons table (POV1 U).");
    EXPECT_EQ(map.memoText(), map.checkMessage + "\r\n" + map.text);
}

// ---- the table check and naming

TEST(ButtonsTable, FreshTableIsNamedAndUnassigned)
{
    ProfileDocument doc;
    const ButtonsCheck check = checkButtonsTable(doc);
    for (std::size_t r = 1; r <= buttons::kRows; ++r)
        ASSERT_EQ(row(doc, r), "Button " + std::to_string(r) + "|---|---|---|---|");
    EXPECT_EQ(check.assignedButtons, 0);
    EXPECT_TRUE(check.map.checkPassed());
}

TEST(ButtonsTable, PovNamesMoveLabelsNotBindings)
{
    ProfileDocument doc;
    // Entry 3 of pov_1 names eight rows and entry 1 of pov_2 four, so Button 1 is row 13. Of the
    // 14 bound rows 2 count as buttons, and row 128 becomes Button 128 - 12 = 116. The numbers
    // stay in their rows: row 13 keeps 013 under its new label.
    bindFirstRows(doc, 14);
    doc.select(selectControl("pov_1"), 3);
    doc.select(selectControl("pov_2"), 1);
    const ButtonsCheck check = checkButtonsTable(doc);
    const std::vector<std::string> expected { "POV1 U", "POV1 UR", "POV1 R", "POV1 DR", "POV1 D", "POV1 DL", "POV1 L",
        "POV1 UL", "POV2 U", "POV2 R", "POV2 D", "POV2 L", "Button 1", "Button 2", "Button 3" };
    for (std::size_t r = 1; r <= expected.size(); ++r)
        EXPECT_EQ(doc.cell(TableId::Buttons, r, 0), expected[r - 1]);
    EXPECT_EQ(doc.cell(TableId::Buttons, 13, 1), "013");
    EXPECT_EQ(check.assignedButtons, 2);
    EXPECT_EQ(doc.cell(TableId::Buttons, 128, 0), "Button 116");

    // pov_2 keeps naming rows while pov_1 is off, but is not offered
    doc.select(selectControl("pov_1"), 0);
    // With pov_1 off, the four rows of pov_2 start at row 1 and Button 1 moves to row 5.
    setLogicButtonNames(doc);
    EXPECT_FALSE(pov2Enabled(doc));
    EXPECT_EQ(doc.cell(TableId::Buttons, 1, 0), "POV2 U");
    EXPECT_EQ(doc.cell(TableId::Buttons, 5, 0), "Button 1");
}

TEST(ButtonsTable, EncoderInputsForceEncoderMode)
{
    ProfileDocument doc;
    // Makes physical button 9 an encoder input. A row using it cannot keep Normal and is turned to
    // Encoder, while a mode that is already an encoder mode stays. Row 3 uses button 10 and keeps
    // Normal; its empty shift becomes ---.
    doc.setDigit(digitControl("enc_b_03"), 9);
    bindRow(doc, 1, 9, "Normal");
    bindRow(doc, 2, 9, "Encoder(Buffer)");
    bindRow(doc, 3, 10, "Normal", "");
    const ButtonsCheck check = checkButtonsTable(doc);
    EXPECT_EQ(row(doc, 1), "Button 1|009|Encoder|OFF|False|");
    EXPECT_EQ(row(doc, 2), "Button 2|009|Encoder(Buffer)|OFF|False|");
    EXPECT_EQ(row(doc, 3), "Button 3|010|Normal|---|False|");
    // numbers counts from 0, so entry 0 belongs to row 1. The value 0 marks an unassigned row.
    EXPECT_EQ(check.numbers[0], 9);
    EXPECT_EQ(check.numbers[3], 0);
}

TEST(ButtonsTable, UnusedDecodersAreCleared)
{
    ProfileDocument doc;
    // Decoder 2 has no mode and loses its input number; decoder 3 has mode 1 and keeps it. Chain 2
    // has no type, so its port and count are cleared as well.
    doc.setDigit(digitControl("alps_upp_2"), 7);
    doc.select(selectControl("alps_mod_3"), 1);
    doc.setDigit(digitControl("alps_upp_3"), 8);
    doc.setDigit(digitControl("sr_02_dat"), 2);
    doc.setDigit(digitControl("sr_02_kol"), 3);
    // shift 1 unused, shift 2 has a number: only S1's colour is reset, S0 keeps its own
    for (int s = 0; s <= 2; ++s) {
        doc.setColour(colorControl(numberedName("rgb_mode_", s)), Rgb { 255, 0, 0 });
        doc.setTag(colorControl(numberedName("rgb_mode_", s)), 5);
    }
    doc.setDigit(digitControl("btn_mode_2"), 4);
    checkButtonsTable(doc);
    EXPECT_EQ(doc.digit(digitControl("alps_upp_2")), 0);
    EXPECT_EQ(doc.digit(digitControl("alps_upp_3")), 8);
    EXPECT_EQ(doc.digit(digitControl("sr_02_dat")), 0);
    EXPECT_EQ(doc.digit(digitControl("sr_02_kol")), 0);
    EXPECT_EQ(doc.colour(colorControl("rgb_mode_1")), Rgb {});
    EXPECT_EQ(doc.tag(colorControl("rgb_mode_1")), 0);
    EXPECT_EQ(doc.tag(colorControl("rgb_mode_2")), 5);
    EXPECT_EQ(doc.tag(colorControl("rgb_mode_0")), 5);

    // This was the last shift with a number. With none left, the colour and tag of S0 are reset
    // too.
    doc.setDigit(digitControl("btn_mode_2"), 0);
    checkButtonsTable(doc);
    EXPECT_EQ(doc.tag(colorControl("rgb_mode_0")), 0);
    EXPECT_EQ(doc.colour(colorControl("rgb_mode_0")), Rgb {});
}

TEST(ButtonsTable, RowOperations)
{
    // Row r is bound to button r, so a number tells which row it came from. With all 128 rows in
    // use, an insertion has to push a binding off the end.
    auto filled = [] {
        ProfileDocument doc;
        for (std::size_t r = 1; r <= buttons::kRows; ++r)
            bindRow(doc, r, static_cast<int>(r));
        return doc;
    };
    {
        ProfileDocument doc = filled();
        // At the last row an insertion has nothing to move down: it blanks the row, and binding
        // 128 is lost.
        insertButtonRow(doc, 128);
        EXPECT_EQ(row(doc, 128), "Button 128|---|---|---|---|");
        EXPECT_EQ(row(doc, 127), "Button 127|127|Normal|OFF|False|");
    }
    {
        ProfileDocument doc = filled();
        // Rows from 2 on move down by one, so row 128 takes over binding 127 and its own drops
        // out.
        insertButtonRow(doc, 2);
        EXPECT_EQ(doc.cell(TableId::Buttons, 2, 1), "---");
        EXPECT_EQ(doc.cell(TableId::Buttons, 3, 1), "002");
        EXPECT_EQ(doc.cell(TableId::Buttons, 128, 1), "127");
    }
    {
        ProfileDocument doc = filled();
        // The copy goes in below its source and the following rows move down, so old row 3 is now
        // row 4.
        copyButtonRow(doc, 2);
        EXPECT_EQ(doc.cell(TableId::Buttons, 2, 1), "002");
        EXPECT_EQ(doc.cell(TableId::Buttons, 3, 1), "002");
        EXPECT_EQ(doc.cell(TableId::Buttons, 4, 1), "003");
    }
    {
        ProfileDocument doc = filled();
        // The rows below move up and the free row appears at the end, where it is no hole, so the
        // returned map passes. Labels belong to the position: row 1 is still Button 1 but now
        // holds 002.
        const ButtonMap map = deleteButtonRow(doc, 1);
        EXPECT_EQ(row(doc, 1), "Button 1|002|Normal|OFF|False|");
        EXPECT_EQ(row(doc, 128), "Button 128|---|---|---|---|");
        EXPECT_TRUE(map.checkPassed());
    }
    {
        ProfileDocument doc = filled();
        // The first row cannot go up and the last cannot go down; both calls leave the bindings in
        // place.
        moveButtonRowUp(doc, 1);
        moveButtonRowDown(doc, 128);
        EXPECT_EQ(doc.cell(TableId::Buttons, 1, 1), "001");
        EXPECT_EQ(doc.cell(TableId::Buttons, 128, 1), "128");
        // A move swaps the bindings of two neighbours and leaves their labels, so moving row 4
        // down afterwards restores the order.
        moveButtonRowUp(doc, 5);
        EXPECT_EQ(doc.cell(TableId::Buttons, 4, 1), "005");
        EXPECT_EQ(doc.cell(TableId::Buttons, 5, 1), "004");
        EXPECT_EQ(doc.cell(TableId::Buttons, 5, 0), "Button 5");
        moveButtonRowDown(doc, 4);
        EXPECT_EQ(doc.cell(TableId::Buttons, 4, 1), "004");
    }
    {
        ProfileDocument doc = filled();
        const ProfileDocument before = doc;
        // Rows 0 and 129 lie outside the table and are ignored. Comparing the whole table catches
        // a change in any row.
        insertButtonRow(doc, 0);
        deleteButtonRow(doc, 129);
        EXPECT_EQ(doc.table(TableId::Buttons), before.table(TableId::Buttons));
    }
}

TEST(ButtonsTable, Resets)
{
    ProfileDocument doc;
    bindFirstRows(doc, 5);
    doc.select(selectControl("hw_br_1"), 3);
    doc.select(selectControl("sr_01_typ"), 2);
    doc.setChecked(checkControl("sr_01_chk"), false);
    doc.select(selectControl("enc_timer"), 5);
    doc.select(selectControl("long_timer"), 9);
    doc.setDigit(digitControl("tgl_a_03"), 4);
    // Puts pins, chains, toggles and the encoder timer back, which includes ticking the chain's
    // box again. long_timer keeps its 9.
    resetButtonsPhysical(doc);
    EXPECT_EQ(doc.selected(selectControl("hw_br_1")), 0);
    EXPECT_EQ(doc.selected(selectControl("sr_01_typ")), 0);
    EXPECT_TRUE(doc.checked(checkControl("sr_01_chk")));
    EXPECT_EQ(doc.selectedText(selectControl("enc_timer")), "No Delay");
    EXPECT_EQ(doc.selected(selectControl("long_timer")), 9);
    EXPECT_EQ(doc.digit(digitControl("tgl_a_03")), 0);
    EXPECT_EQ(doc.cell(TableId::Buttons, 1, 1), "001"); // the logic setup stays

    // Frees the rows that the physical reset left bound, and returns a check that counts no
    // assigned button.
    const ButtonsCheck check = resetButtonsLogic(doc);
    EXPECT_EQ(row(doc, 1), "Button 1|---|---|---|---|");
    EXPECT_EQ(check.assignedButtons, 0);
}

// ---- the row editor

TEST(ButtonEditorModel, OpenSaveClear)
{
    ProfileDocument doc;
    bindRow(doc, 4, 12, "toggle on", "S2", true);
    // The editor is a copy of the row, and changes reach the table only through saveButtonEditor.
    // Mode and shift are list positions counted from 0, so both toggle on and S2 open as 3.
    ButtonEditor editor = openButtonEditor(doc, 4);
    EXPECT_EQ(editor.name, "Button 4");
    EXPECT_EQ(editor.number, 12);
    EXPECT_EQ(editor.mode, 3); // letter case ignored
    EXPECT_EQ(editor.shift, 3);
    EXPECT_TRUE(editor.delay);

    editor.number = 7;
    editor.mode = 9;
    saveButtonEditor(doc, editor);
    EXPECT_EQ(row(doc, 4), "Button 4|007|Long click|S2|True|");

    // Clearing puts number, mode and shift to 0 but leaves the delay ticked.
    clearButtonEditor(editor);
    EXPECT_EQ(editor.number, 0);
    EXPECT_EQ(editor.mode, 0);
    EXPECT_EQ(editor.shift, 0);
    EXPECT_TRUE(editor.delay);
    EXPECT_EQ(row(doc, 4), "Button 4|007|Long click|S2|True|"); // nothing written before SAVE

    editor.mode = 2;
    saveButtonEditor(doc, editor); // number 0 unassigns whatever the mode
    EXPECT_EQ(row(doc, 4), "Button 4|---|---|---|---|");

    // Texts outside the lists open as -1. Saving then writes an empty mode and --- for the shift,
    // so the unknown texts do not survive a save, while the number does.
    bindRow(doc, 5, 3, "Mystery", "S7");
    editor = openButtonEditor(doc, 5);
    EXPECT_EQ(editor.mode, -1);
    EXPECT_EQ(editor.shift, -1);
    saveButtonEditor(doc, editor);
    EXPECT_EQ(row(doc, 5), "Button 5|003||---|False|");

    // Row 0 does not exist in the editor, so 0 tells that no row follows the last one.
    EXPECT_EQ(rowAfter(127), 128u);
    EXPECT_EQ(rowAfter(128), 0u);
}

// ---- indicators

TEST(ButtonIndicatorsModel, PressedReleasedReset)
{
    ButtonIndicators strip;
    std::array<bool, 128> pressed {};
    // The array counts from 0 and the buttons from 1, so pressed[2] is button 3.
    pressed[2] = true;
    strip.update(pressed);
    EXPECT_EQ(strip.state(3), IndicatorState::Pressed);
    EXPECT_EQ(strip.state(4), IndicatorState::Idle);
    // A button that was pressed and let go turns Released, not Idle, and the reset below is what
    // makes it Idle again.
    pressed[2] = false;
    strip.update(pressed);
    EXPECT_EQ(strip.state(3), IndicatorState::Released);
    EXPECT_EQ(indicatorColour(strip.state(3)), (Rgb { 12, 141, 206 }));
    strip.reset();
    EXPECT_EQ(strip.state(3), IndicatorState::Idle);
    EXPECT_EQ(indicatorColour(strip.state(3)), (Rgb { 37, 37, 37 }));

    std::array<int, 128> numbers {};
    // Row 1 names button 3, which is pressed, and row 2 names button 4, which is not.
    numbers[0] = 3;
    numbers[1] = 4;
    pressed[2] = true;
    const auto active = activeRows(numbers, pressed);
    EXPECT_TRUE(active[0]);
    EXPECT_FALSE(active[1]);
}

// Buttons 1 to 128 have indicators, as many as the status gave are read, and a row shows the
// button its number names: each at its first and last one and one past.
TEST(ButtonIndicatorsModel, FirstAndLastButtonAndOnePast)
{
    std::array<bool, 128> all {};
    all.fill(true);
    ButtonIndicators strip;
    strip.update(all);
    EXPECT_EQ(strip.state(0), IndicatorState::Idle);
    EXPECT_EQ(strip.state(1), IndicatorState::Pressed);
    EXPECT_EQ(strip.state(128), IndicatorState::Pressed);
    EXPECT_EQ(strip.state(129), IndicatorState::Idle);

    const std::array<bool, 10> ten { true, true, true, true, true, true, true, true, true, true };
    // Clears the presses of the full status, so that button 11 can be expected to be Idle after
    // the short one.
    strip.reset();
    strip.update(ten);
    EXPECT_EQ(strip.state(10), IndicatorState::Pressed);
    EXPECT_EQ(strip.state(11), IndicatorState::Idle) << "a short status presses nothing beyond its end";

    std::array<int, 128> numbers {};
    // Number 0 marks an unassigned row and must not be looked up as index -1. Button 10 is the
    // last one in the short status; 11 lies past its end and counts as not pressed.
    numbers[0] = 0;
    numbers[1] = 1;
    numbers[2] = 10;
    numbers[3] = 11;
    const auto active = activeRows(numbers, ten);
    EXPECT_FALSE(active[0]);
    EXPECT_TRUE(active[1]);
    EXPECT_TRUE(active[2]);
    EXPECT_FALSE(active[3]);
}

// The editor opens on rows 1 to 128, and reads a mode in capitals (A and Z are letters too).
TEST(ButtonEditorModel, OpensOnTheFirstAndLastRowOnlyAndIgnoresCase)
{
    ProfileDocument doc;
    bindRow(doc, 1, 9, "NORMAL", "S1");
    bindRow(doc, 128, 12, "Normal", "OFF");
    // An editor with row 0 means that none was opened; row 129 gives the same result below.
    EXPECT_EQ(openButtonEditor(doc, 0).row, 0u);
    const ButtonEditor first = openButtonEditor(doc, 1);
    EXPECT_EQ(first.row, 1u);
    EXPECT_EQ(first.mode, 0) << "NORMAL is Normal";
    const ButtonEditor last = openButtonEditor(doc, 128);
    EXPECT_EQ(last.row, 128u);
    EXPECT_EQ(last.number, 12);
    EXPECT_EQ(openButtonEditor(doc, 129).row, 0u);
}

TEST(ButtonEditorModel, TheLastOfferedModeIsSavedAndOnePastIsNone)
{
    const auto offered = vocab::kButtonModes.offered();
    ProfileDocument doc;
    ButtonEditor editor = openButtonEditor(doc, 1);
    // The number has to be set, because saving with number 0 unassigns the row and the mode would
    // not be written.
    editor.number = 3;
    editor.mode = static_cast<int>(offered.size()) - 1;
    saveButtonEditor(doc, editor);
    EXPECT_EQ(doc.cell(TableId::Buttons, 1, buttons::kMode), offered.back());
    editor.mode = static_cast<int>(offered.size());
    saveButtonEditor(doc, editor);
    EXPECT_EQ(doc.cell(TableId::Buttons, 1, buttons::kMode), "");
}

} // namespace

TEST(Checkout, ChainsOnAPortTheImageCannotHold)
{
    // Port p is stored as the single bit 1 << p: port 7 is 0x80, and port 8 would be 0x100, more
    // than a byte holds. The port matters only for a chain with a type, so an 8 left beside type 0
    // passes.
    struct Case {
        const char *name;
        int chain;
        int type;
        int port;
        bool passes;
    };
    const std::vector<Case> cases {
        { "chain 1 on port 8", 1, 2, 8, false },
        { "chain 4 on port 8", 4, 1, 8, false },
        { "chain 3 on port 7", 3, 2, 7, true },
        { "no chain, port 8 left behind", 2, 0, 8, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProfileDocument doc;
        const std::string n = std::to_string(c.chain);
        doc.select(selectControl("sr_0" + n + "_typ"), c.type);
        doc.setDigit(digitControl("sr_0" + n + "_dat"), c.port);
        std::string message;
        EXPECT_EQ(GUI_CHECKOUT(doc, message), c.passes);
        if (!c.passes) {
            // Compares only the parts that identify the chain and the port, so the rest of the
            // wording may change. The space after the number keeps chain 1 from matching a longer
            // number.
            EXPECT_NE(message.find("Chain " + n + " "), std::string::npos) << message;
            EXPECT_NE(message.find("port 8"), std::string::npos) << message;
        } else {
            EXPECT_EQ(message, "");
        }
    }

    // holes are named first: they are the older and the commoner fault
    ProfileDocument doc;
    // Gives the profile both faults at once: row 1 is free above the bound row 2, and chain 1 sits
    // on port 8. Only the hole is reported.
    bindRow(doc, 2, 2);
    doc.select(selectControl("sr_01_typ"), 2);
    doc.setDigit(digitControl("sr_01_dat"), 8);
    std::string message;
    EXPECT_FALSE(GUI_CHECKOUT(doc, message));
    EXPECT_EQ(message, "ERROR, Assigment holes inside logical buttons table (Button 1).");
}

// the editor's row and the pressed button at their ends
TEST(ButtonsAutoBind, ProposesTheHighestPressedButtonForARowInTheEditor)
{
    // The pressed button is proposed when the box is ticked and the row lies from 1 to 128;
    // otherwise the result is 0. A pressed value of 0 means no button and gives 0 as well.
    struct Case {
        bool ticked;
        std::size_t row;
        int pressed;
        int proposed;
    };
    const Case cases[] = {
        { true, 1, 9, 9 },
        { true, 128, 128, 128 },
        { true, 1, 1, 1 },
        { true, 1, 0, 0 },
        { true, 0, 9, 0 },
        { true, 129, 9, 0 },
        { false, 1, 9, 0 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(autoBindNumber(c.ticked, c.row, c.pressed), c.proposed)
            << c.ticked << " " << c.row << " " << c.pressed;
}
