/*
 * Checks the profile schema and the document that holds its values. The schema lists groups,
 * controls and tables; the document keeps the values, reached through typed handles such as
 * digitControl or, for the texts of a file, through the plain index. Number setters keep a value
 * within its range, and real changes are reported to listeners. Snapshots capture the whole state,
 * so that restore can bring it back and report what differs. Order matters in the schema: stored
 * controls come first and are counted by position.
 */
#include "core/profile/profile_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kxr;

namespace {

// Written out apart from the schema's own helpers, so a slip in either shows.
std::vector<std::string> run(
    const std::string &prefix, int first, int last, int width = 1, const std::string &suffix = "")
{
    // For example, run("sr_", 1, 4, 2, "_typ") gives sr_01_typ to sr_04_typ; with width 1 no zeros
    // are added.
    std::vector<std::string> out;
    for (int n = first; n <= last; ++n) {
        std::string number = std::to_string(n);
        while (static_cast<int>(number.size()) < width)
            number.insert(0, "0");
        out.push_back(prefix + number + suffix);
    }
    return out;
}

// Keeps the order of the parts, which matters because the schema test compares whole lists.
std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> out;
    for (const auto &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// One group as the schema should declare it, with its controls in the same order.
struct ExpectedGroup {
    Section section;
    std::string name;
    std::vector<std::string> controls;
};

// Returns all 17 groups in schema order. A stored control that is added, renamed or moved in the
// schema has to be changed here as well.
std::vector<ExpectedGroup> expectedSchema()
{
    // Gives twelve names for a curve letter: for a, crv_typ_a and then crv_eq_a_01 to crv_eq_a_11.
    auto curves = [](const std::string &l) { return join({ { "crv_typ_" + l }, run("crv_eq_" + l + "_", 1, 11, 2) }); };
    return {
        { Section::Axes, "GroupBox_AxisToButton",
            join({ run("ab_typ_", 1, 8), run("ab_end_", 1, 8), run("ab_beg_", 1, 8), run("ab_axs_", 1, 8) }) },
        { Section::Axes, "GroupBox_DoubleAxisLock",
            { "sf_zon_prm_rgb", "sf_thr_bmod", "sf_zon_prm_mod", "sf_zon_sec_mod", "sf_zon_prm_typ", "sf_thr_bnom",
                "sf_thr_asrc", "sf_thr_adsc", "sf_thr_dz", "sf_zon_prm_btn", "sf_zon_prm_sw_low", "sf_zon_prm_sw_hgh",
                "sf_zon_sec_sw_low", "sf_zon_sec_sw_hgh" } },
        { Section::Axes, "GroupBox_AxesZoom", { "sf_zoom_rgb", "osi_zm_del", "sf_zoom_btn", "sf_zoom_typ" } },
        { Section::Axes, "GroupBox_AxesDetentTrim", { "sf_trim_rgb", "sf_trim_typ", "sf_trim_btn" } },
        { Section::Buttons, "GroupBox_ButtonsHardware",
            join({ { "PnlGripWiz_Open" }, run("sr_", 1, 4, 2, "_typ"), run("sr_", 1, 4, 2, "_chk"), run("hw_bd_", 1, 8),
                run("hw_br_", 1, 8), run("hw_bc_", 1, 8), run("sr_", 1, 4, 2, "_dat"), run("sr_", 1, 4, 2, "_kol"),
                run("sr_", 1, 4, 2, "_err") }) },
        { Section::Buttons, "GroupBox_ButtonsModification",
            join({ { "enc_timer", "btn_timer", "long_timer" }, run("tgl_a_", 1, 6, 2), run("tgl_b_", 1, 6, 2),
                run("tgl_am_", 1, 6, 2), run("tgl_bm_", 1, 6, 2), run("enc_m_", 1, 8, 2), run("enc_a_", 1, 8, 2),
                run("enc_b_", 1, 8, 2), run("alps_mod_", 1, 8), run("alps_cnt_", 1, 8), run("alps_upp_", 1, 8),
                run("alps_rgt_", 1, 8), run("alps_dwn_", 1, 8), run("alps_lft_", 1, 8), run("rgb_mode_", 0, 5),
                run("btn_mode_", 1, 5), run("typ_mode_", 1, 5), { "pov_1", "pov_2" } }) },
        { Section::Curves, "grp_crv_1", curves("a") },
        { Section::Curves, "grp_crv_2", curves("b") },
        { Section::Curves, "grp_crv_3", curves("c") },
        { Section::Curves, "grp_crv_4", curves("d") },
        { Section::Output, "GroupBox_LedsOnMaster",
            join({ run("cnt_led_rgb_", 1, 20), { "cnt_led_rgb_all" }, run("cnt_led_typ_", 1, 20) }) },
        { Section::Output, "GroupBox_LedsOnSlave",
            join({ run("stk_led_rgb_", 1, 4), run("slv_led_rgb_", 1, 20), { "slv_led_rgb_all" },
                run("ext_led_rgb_", 1, 10), { "JvTransparentButton1", "slv_port", "ext_port" } }) },
        { Section::Output, "GroupBox_SimpleIndication",
            join({ run("rgb_mode_", 9, 16, 2), run("btn_mode_", 9, 16, 2), run("typ_mode_", 9, 16, 2) }) },
        { Section::Profile, "GroupBox_ProfileWizard",
            { "btn_side_right", "btn_side_left", "BtnProfileSet", "pfl_base", "pfl_grip", "pfl_panel", "dev_side",
                "dev_notwist", "dev_split" } },
        { Section::Profile, "GroupBox_ProfileUSB",
            { "btn_mode_out", "btn_mode_usb", "dev_delay", "dev_name", "dev_vid", "dev_pid", "dev_vcc_control",
                "dev_usb_suspend", "dev_mode" } },
        { Section::Profile, "GroupBox_ResetSession", { "osi_rst_knp" } },
        { Section::Profile, "GroupBox_SleepUSB", { "sleep_time" } },
    };
}

} // namespace

TEST(ProfileSchema, GroupsAndStoredControlsInDeclarationOrder)
{
    const ProfileSchema &schema = profileSchema();
    const auto expected = expectedSchema();
    ASSERT_EQ(schema.groups.size(), 17u);
    // Both sizes are asserted first, because the loop below indexes the two lists together.
    ASSERT_EQ(expected.size(), schema.groups.size());

    // Adds up the controls of all groups. The sum must equal storedCount and also marks where the
    // controls that are not stored begin.
    std::size_t stored = 0;
    for (std::size_t g = 0; g < expected.size(); ++g) {
        const GroupDefinition &group = schema.groups[g];
        EXPECT_EQ(group.name, expected[g].name);
        EXPECT_EQ(group.section, expected[g].section) << group.name;
        std::vector<std::string> actual;
        for (std::size_t index : group.controls) {
            actual.push_back(schema.controls[index].name);
            EXPECT_TRUE(schema.controls[index].stored) << schema.controls[index].name;
        }
        EXPECT_EQ(actual, expected[g].controls) << group.name;
        stored += actual.size();
    }
    EXPECT_EQ(schema.storedCount, stored);

    // the rest are read and written by the conversions only, and no name is used twice
    for (std::size_t i = stored; i < schema.controls.size(); ++i)
        EXPECT_FALSE(schema.controls[i].stored) << schema.controls[i].name;
    for (const char *name : { "sft_act", "dev_pcb", "dev_pcb_new" })
        EXPECT_TRUE(schema.find(name).has_value()) << name;
    // find gives one index for a name, so a name used twice would fail at one of its two places.
    for (std::size_t i = 0; i < schema.controls.size(); ++i)
        EXPECT_EQ(schema.find(schema.controls[i].name), i) << schema.controls[i].name;

    EXPECT_EQ(schema.table(TableId::Axes).columns, 49u);
    // Row 0 holds the captions, which leaves 12 rows for axes here and 128 for buttons below.
    EXPECT_EQ(schema.table(TableId::Axes).rows, 13u);
    EXPECT_EQ(schema.table(TableId::Buttons).columns, 5u);
    EXPECT_EQ(schema.table(TableId::Buttons).rows, 129u);
}

TEST(ProfileSchema, KindsItemsRangesAndResetValues)
{
    // A new document already carries the reset values, so nothing is set before they are read.
    ProfileDocument doc;
    EXPECT_EQ(doc.selectedText(selectControl("ab_typ_1")), "Logic (%)");
    EXPECT_EQ(doc.items(selectControl("sf_thr_bmod")), (std::vector<std::string> { "--", "ON", "OFF" }));
    EXPECT_EQ(doc.selectedText(selectControl("enc_timer")), "100 ms (default)");
    EXPECT_EQ(doc.selectedText(selectControl("long_timer")), "96 ms (default)");
    // typ_mode_09 and typ_mode_1 look alike but belong to different groups and have item lists of
    // different lengths.
    EXPECT_EQ(doc.items(selectControl("typ_mode_09")).size(), 3u);
    EXPECT_EQ(doc.items(selectControl("typ_mode_1")).size(), 4u);
    EXPECT_EQ(doc.items(selectControl("sr_03_typ")).size(), 28u);
    EXPECT_EQ(doc.selectedText(selectControl("pfl_grip")), "-SELECT GRIP OR MODIFICATION-");
    EXPECT_EQ(doc.digit(digitControl("crv_eq_c_07")), 100);
    EXPECT_EQ(doc.text(textControl("dev_name")), "KXR NO PROFILE");
    EXPECT_EQ(doc.text(textControl("dev_vid")), "3344");
    EXPECT_TRUE(doc.checked(checkControl("dev_usb_suspend")));
    EXPECT_FALSE(doc.checked(checkControl("dev_vcc_control")));
    EXPECT_EQ(doc.colour(colorControl("BtnProfileSet")), (Rgb { 0, 0, 0 }));

    struct Range {
        const char *name;
        double minimum, maximum;
    };
    for (Range r : { Range { "sleep_time", 0, 14400 }, Range { "osi_rst_knp", 0, 128 }, Range { "slv_port", 0, 8 },
             Range { "sr_02_kol", 0, 13 }, Range { "sf_zon_sec_sw_hgh", 0, 60000 }, Range { "crv_eq_a_01", 0, 200 } }) {
        // The limits are read from the document's own state, not from the schema, because setRange
        // can change them for one document.
        const ControlState &s = doc.state(digitControl(r.name).index);
        EXPECT_EQ(s.minimum, r.minimum) << r.name;
        EXPECT_EQ(s.maximum, r.maximum) << r.name;
    }
}

TEST(ProfileDocument, ValueKindsAsAFileWritesAndReadsThem)
{
    ProfileDocument doc;
    // data and setData take the plain index because they serve every kind of control with texts;
    // the typed setters need the handle.
    const std::size_t beg = digitControl("ab_beg_1").index;
    doc.setDigit(digitControl("ab_beg_1"), 37.5);
    EXPECT_EQ(doc.data(beg), "37") << "truncated toward zero";
    doc.setData(beg, "12");
    EXPECT_EQ(doc.digit(digitControl("ab_beg_1")), 12);
    // Trailing letters spoil the whole number, so the result is 0 and not the 12 in front of them.
    doc.setData(beg, "12abc");
    EXPECT_EQ(doc.digit(digitControl("ab_beg_1")), 0) << "not a number reads as 0";
    doc.setData(beg, "250");
    EXPECT_EQ(doc.digit(digitControl("ab_beg_1")), 100) << "kept within range";

    const std::size_t split = checkControl("dev_split").index;
    doc.setData(split, "true");
    EXPECT_EQ(doc.data(split), "true");
    // The box is ticked before this, so a wrong letter case must clear it and not merely leave it
    // as it was.
    doc.setData(split, "True");
    EXPECT_FALSE(doc.checked(checkControl("dev_split"))) << "only the exact text ticks it";
    EXPECT_EQ(doc.data(split), "false");

    const SelectControl timer = selectControl("enc_timer");
    doc.setData(timer.index, "20 MS");
    EXPECT_EQ(doc.selected(timer), 1) << "letter case ignored";
    EXPECT_EQ(doc.data(timer.index), "20 ms") << "written as the item shows";
    // A text that matches no item clears the selection instead of keeping 20 ms, and having no
    // selection is written as an empty text.
    doc.setData(timer.index, "25 ms");
    EXPECT_EQ(doc.selected(timer), -1);
    EXPECT_EQ(doc.data(timer.index), "");

    const ColorControl led = colorControl("rgb_mode_1");
    // The levels 3, 2 and 1 give the code 3 + 4 * 2 + 16 * 1 = 27; the tag is a second text beside
    // it.
    doc.setColour(led, Rgb { 255, 128, 64 });
    doc.setTag(led, 5);
    EXPECT_EQ(doc.data(led.index), "27");
    EXPECT_EQ(doc.tagData(led.index), "5");
    ProfileDocument read;
    read.setData(led.index, "27", "5");
    EXPECT_EQ(read.colour(led), (Rgb { 255, 128, 64 }));
    EXPECT_EQ(read.tag(led), 5);
    // The tag was 5 until now, so the empty text has to overwrite it.
    read.setData(led.index, "3", "");
    EXPECT_EQ(read.tag(led), 0) << "missing tag reads as 0";
    EXPECT_EQ(read.colour(led), (Rgb { 255, 0, 0 }));
    // 200 is not one of the level values and is written as level 0, so the file text is that of
    // black.
    doc.setColour(led, Rgb { 200, 0, 0 });
    EXPECT_EQ(doc.data(led.index), "0");

    doc.setData(textControl("dev_name").index, "My Stick");
    EXPECT_EQ(doc.data(textControl("dev_name").index), "My Stick");
}

TEST(ProfileDocument, SelectorsAndRangesChangeAtRunTime)
{
    ProfileDocument doc;
    const SelectControl base = selectControl("pfl_base");
    doc.setItems(base, { "-SELECT BASE-", "[FLIGHT BASE] KXR Sarvik-20" });
    EXPECT_EQ(doc.selected(base), -1) << "new items clear the selection";
    // The item is found without regard to letter case, like a text read through setData.
    EXPECT_TRUE(doc.selectText(base, "[flight base] kxr sarvik-20"));
    EXPECT_EQ(doc.selected(base), 1);
    // The list has items 0 and 1 only. Index 7 selects nothing; it is neither ignored nor moved to
    // the last item.
    doc.select(base, 7);
    EXPECT_EQ(doc.selected(base), -1);

    const DigitControl end = digitControl("ab_end_2");
    // The range has to be widened before the value is set, because a value is cut to the range in
    // force at that moment.
    doc.setRange(end, 0, 65535);
    doc.setDigit(end, 40000);
    EXPECT_EQ(doc.digit(end), 40000);
    // Narrowing the range pulls the present value in as well, here from 40000 to 100.
    doc.setRange(end, 0, 100);
    EXPECT_EQ(doc.digit(end), 100);
}

// GoogleTest runs suites whose names end in DeathTest before the others, so the suite name should
// keep that ending.
TEST(ProfileDocumentDeathTest, MisnamedOrMistypedControlsFailLoudly)
{
    // Each such statement runs in a child process that has to die with the given text in its error
    // output; the test itself goes on.
    EXPECT_DEATH(digitControl("sf_zoom_btm"), "no control named \"sf_zoom_btm\"");
    EXPECT_DEATH(textControl("sf_zoom_btn"), "is a Digit, not a Text");
    ProfileDocument doc;
    // Rows run from 0 to 128, so 129 is the first one outside.
    EXPECT_DEATH(doc.setCell(TableId::Buttons, 129, 0, "x"), "no cell 129,0 in TBL_BTN");
}

TEST(ProfileDocument, TablesAndColumnLookupByCaption)
{
    ProfileDocument doc;
    EXPECT_EQ(doc.cell(TableId::Axes, 0, 25), "DZ DYN");
    EXPECT_EQ(doc.cell(TableId::Axes, 8, 0), "P8");
    EXPECT_EQ(doc.cell(TableId::Axes, 9, 0), "S1");
    EXPECT_EQ(doc.cell(TableId::Axes, 12, 48), "---");
    EXPECT_EQ(doc.cell(TableId::Buttons, 128, 0), "Button 128");
    EXPECT_EQ(doc.cell(TableId::Buttons, 1, 4), "---");

    // The lookup searches the captions in row 0 as they are at present. A caption that is absent,
    // such as DZ Min, gives no value.
    EXPECT_EQ(doc.columnIndexByCaption(TableId::Axes, "Num"), 0u);
    EXPECT_EQ(doc.columnIndexByCaption(TableId::Axes, "Relative"), 48u);
    EXPECT_EQ(doc.columnIndexByCaption(TableId::Axes, "AB8"), 46u);
    EXPECT_EQ(doc.columnIndexByCaption(TableId::Axes, "DZ Min"), std::nullopt);
    EXPECT_EQ(doc.columnIndexByCaption(TableId::Buttons, "Delay"), 4u);

    CaptionTranslation axes(kAxesCaptions);
    axes.setShown("Name", "Nom");
    axes.setShown("Source", "Name"); // a shown text may collide with another canonical one
    EXPECT_EQ(axes.toCanonical("Nom"), "Name");
    // Name is now the shown text of Source, so a shown text has to win over an equal canonical
    // one.
    EXPECT_EQ(axes.toCanonical("Name"), "Source");
    EXPECT_EQ(axes.toShown("Name"), "Nom");
    // Captions without a translation pass through unchanged both ways.
    EXPECT_EQ(axes.toCanonical("Unbekannt"), "Unbekannt");
    EXPECT_EQ(axes.toShown("Unbekannt"), "Unbekannt");

    const ProfileDocument::State canonical = doc.snapshot();
    // Overwrites the captions in row 0. From here on a lookup needs the shown text, which toShown
    // supplies for a canonical one.
    doc.applyCaptions(TableId::Axes, axes);
    EXPECT_EQ(doc.columnIndexByCaption(TableId::Axes, axes.toShown("Name")), 1u);
    EXPECT_EQ(doc.columnIndexByCaption(TableId::Axes, axes.toShown("Source")), 4u);
    EXPECT_EQ(doc.columnIndexByCaption(TableId::Axes, "Num"), 0u);

    // a caption shown twice is found in its first column; every way a caption changes is seen
    doc.setCell(TableId::Axes, 0, 30, "Nom");
    EXPECT_EQ(doc.columnIndexByCaption(TableId::Axes, "Nom"), 1u);
    // Column 1 no longer matches, so the search must move on to the same caption in column 30.
    doc.setCell(TableId::Axes, 0, 1, "Nome");
    EXPECT_EQ(doc.columnIndexByCaption(TableId::Axes, "Nom"), 30u);
    // Taken while column 1 still reads Nome, to prove below that restoring doc leaves the captions
    // of the copy alone.
    ProfileDocument copy = doc;
    doc.restore(canonical); // nobody listens: the state is taken whole
    EXPECT_EQ(doc.columnIndexByCaption(TableId::Axes, "Nom"), std::nullopt);
    EXPECT_EQ(doc.columnIndexByCaption(TableId::Axes, "Name"), 1u);
    EXPECT_EQ(copy.columnIndexByCaption(TableId::Axes, "Nome"), 1u);
    // Assignment must renew the lookup together with the cells, or Nome would still be found in
    // the copy.
    copy = doc;
    EXPECT_EQ(copy.columnIndexByCaption(TableId::Axes, "Nome"), std::nullopt);
    EXPECT_EQ(copy.columnIndexByCaption(TableId::Axes, "Name"), 1u);
}

TEST(ProfileDocument, ReportsEveryChangeWithOldAndNewValue)
{
    ProfileDocument doc;
    std::vector<DocumentChange> changes;
    // The listener keeps a reference to changes, which therefore has to stay alive while doc can
    // still report to it.
    const auto id = doc.addListener([&](const DocumentChange &c) { changes.push_back(c); });

    doc.setDigit(digitControl("sleep_time"), 600);
    doc.setDigit(digitControl("sleep_time"), 600); // unchanged: no report
    doc.setCell(TableId::Buttons, 3, 1, "005");
    ASSERT_EQ(changes.size(), 2u);
    // std::get throws if the report is of the other kind, so the order of the two changes is
    // checked as well.
    const auto &control = std::get<ControlChange>(changes[0]);
    EXPECT_EQ(control.control, digitControl("sleep_time").index);
    EXPECT_EQ(control.before.value.number, 0);
    EXPECT_EQ(control.after.value.number, 600);
    const auto &cell = std::get<CellChange>(changes[1]);
    EXPECT_EQ(cell.table, TableId::Buttons);
    EXPECT_EQ(cell.row, 3u);
    EXPECT_EQ(cell.column, 1u);
    EXPECT_EQ(cell.before, "---");
    EXPECT_EQ(cell.after, "005");

    doc.removeListener(id);
    // The value does change, from 600 to 1, so only the removal can explain that no report
    // arrives.
    doc.setDigit(digitControl("sleep_time"), 1);
    EXPECT_EQ(changes.size(), 2u);
}

TEST(ProfileDocument, SnapshotsRestoreAndReportTheDifference)
{
    ProfileDocument doc;
    const ProfileDocument::State before = doc.snapshot();
    doc.setText(textControl("dev_name"), "KXR Stick SV-20");
    // The items go in before the selection, because setItems clears it and the old list has just
    // one item.
    doc.setItems(selectControl("pfl_grip"), { "-SELECT GRIP OR MODIFICATION-", "[FLIGHT GRIP] KXR Meridian ORIN" });
    doc.select(selectControl("pfl_grip"), 1);
    doc.setCell(TableId::Axes, 1, 1, "X");
    const ProfileDocument::State edited = doc.snapshot();
    EXPECT_FALSE(before == edited);

    std::vector<DocumentChange> changes;
    // Added after the edits, so it hears only what restore changes.
    doc.addListener([&](const DocumentChange &c) { changes.push_back(c); });
    doc.restore(before);
    EXPECT_TRUE(doc.snapshot() == before);
    // Four calls made the edits, but restore compares two states and reports each control or cell
    // once.
    EXPECT_EQ(changes.size(), 3u) << "name, grip selector (items and selection at once), one cell";
    EXPECT_EQ(doc.items(selectControl("pfl_grip")).size(), 1u);

    // A snapshot can be restored in either direction. The items come back with it, so the
    // selection of item 1 is valid again.
    doc.restore(edited);
    EXPECT_EQ(doc.selectedText(selectControl("pfl_grip")), "[FLIGHT GRIP] KXR Meridian ORIN");

    // copies compare by content and leave the listeners behind
    ProfileDocument copy = doc;
    EXPECT_TRUE(copy == doc);
    // Clears the reports left by the second restore, so that the next check sees only the effect
    // of editing the copy.
    changes.clear();
    copy.setCell(TableId::Axes, 1, 1, "Y");
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(copy == doc);

    // The name, the grip selector and the cell still hold their edited values here, so reset has
    // something to undo.
    doc.reset();
    EXPECT_TRUE(doc == ProfileDocument());
    EXPECT_EQ(doc.cell(TableId::Axes, 1, 1), "---");
}
