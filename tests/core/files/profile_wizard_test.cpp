/*
 * Checks the code that turns a choice of PCB, base, grip and panel into a complete profile, from
 * the preset tables up to batch files. The profile tests fill a ProfileDocument and read it back
 * by control name or table cell. Two helpers carry the broad ones: everyCombination lists what the
 * preset tables offer, and faultOf judges a built document for clashes and numbers out of range.
 * Golden tables pin the written fields of chosen combinations; with KXR_WRITE_GOLDEN set they are
 * rewritten instead of compared. The batch tests work in a temporary folder and collect what
 * happened through observer callbacks.
 */
#include "core/buttons/buttons_table.h"
#include "core/files/eeprom_batch.h"
#include "core/files/profile_presets.h"
#include "core/files/profile_wizard.h"
#include "core/profile/profile_conversion.h"
#include "core/profile/vocabulary.h"

#include "tests/fixtures/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

using namespace kxr;
using identity::Side;

namespace {

// Rows count from 1, since row 0 of the table holds the captions. The column lookup is
// dereferenced unchecked, so the caption must be spelled exactly as the axes table has it.
std::string axisCell(const ProfileDocument &doc, std::size_t row, std::string_view caption)
{
    return doc.cell(TableId::Axes, row, *doc.columnIndexByCaption(TableId::Axes, caption));
}

// The cast to int lets the callers compare the value with counts and keep it in a set<int> without
// mixing number types.
int digit(const ProfileDocument &doc, const std::string &name)
{
    return static_cast<int>(doc.digit(digitControl(name)));
}

// One choice the wizard can be given. An empty panel means that no slave panel is attached.
struct Combination {
    std::string pcb, base, grip, panel;
};

// Walks the offers from PCB to base to grip, so it follows the preset tables without a list of its
// own to maintain. Panels depend on the base alone: a base that offers 3 panels gives 4 entries
// per grip, one without a panel and one for each.
std::vector<Combination> everyCombination()
{
    std::vector<Combination> all;
    // A PCB key that offers no base, such as "---", adds nothing, because the inner loops do not
    // run for it.
    for (std::string_view pcb : vocab::kPcbs.items())
        for (std::string_view base : presets::basesOffered(pcb))
            for (std::string_view grip : presets::gripsOffered(base)) {
                // The entry without a panel comes first and is added even when the base offers no
                // panel.
                all.push_back({ std::string(pcb), std::string(base), std::string(grip), "" });
                for (std::string_view panel : presets::panelsOffered(base))
                    all.push_back({ std::string(pcb), std::string(base), std::string(grip), std::string(panel) });
            }
    return all;
}

// Why a built profile would not work on its hardware; empty when it would.
std::string faultOf(ProfileDocument &doc)
{
    // Only the first fault found is returned. The buttons table goes first, because its check also
    // yields the input count that bounds the numbers tested below.
    const ButtonsCheck check = checkButtonsTable(doc);
    if (!check.map.checkPassed())
        return check.map.checkMessage;
    const int count = check.map.count;
    // Shared by the table rows, the hats and the mode switches, so an input claimed by one of them
    // is refused for the next.
    std::set<int> used;
    for (std::size_t r = 1; r <= buttons::kRows; ++r) {
        // The numbers array starts at 0 while table rows start at 1. A 0 in it means the row has
        // no input.
        const int n = check.numbers[r - 1];
        if (n == 0)
            continue;
        if (n > count)
            return "row " + std::to_string(r) + " uses input " + std::to_string(n) + " of " + std::to_string(count);
        // insert() reports false in second when the number was there already, so one call both
        // tests and claims the input.
        if (!used.insert(n).second)
            return "input " + std::to_string(n) + " twice in the table";
    }
    // Each of the 8 hats has a centre and four directions, each with its own input; 0 leaves that
    // one unassigned.
    for (int hat = 1; hat <= 8; ++hat)
        for (const char *side : { "alps_cnt_", "alps_upp_", "alps_rgt_", "alps_dwn_", "alps_lft_" }) {
            const int n = digit(doc, numberedName(side, hat));
            if (n == 0)
                continue;
            // The range test stands first, so a number beyond the count is never put into the set.
            if (n > count || !used.insert(n).second)
                return "hat " + std::to_string(hat) + " input " + std::to_string(n) + " out of range or taken";
        }
    for (int slot = 1; slot <= 5; ++slot) {
        const int n = digit(doc, numberedName("btn_mode_", slot));
        if (n != 0 && (n > count || !used.insert(n).second))
            return "mode switch " + std::to_string(slot) + " input " + std::to_string(n) + " out of range or taken";
    }
    // Encoders are judged the other way round: they do not claim inputs of their own, their A and
    // B must name inputs claimed before. This loop therefore has to run after the buttons rows
    // have filled the set.
    for (int e = 1; e <= 8; ++e) {
        // Nothing selected or the first choice means the encoder is off, and its two inputs are
        // not looked at.
        if (doc.selected(selectControl(numberedName("enc_m_", e, 2))) <= 0)
            continue;
        for (const char *side : { "enc_a_", "enc_b_" }) {
            const int n = digit(doc, numberedName(side, e, 2));
            // Here 0 is a fault and not "unassigned", because an encoder that is switched on needs
            // both inputs.
            if (n < 1 || n > count || used.count(n) == 0)
                return "encoder " + std::to_string(e) + " input " + std::to_string(n) + " not a table input";
        }
    }
    // Names and inputs are tracked apart: two axes may neither carry the same name nor read the
    // same input.
    std::set<std::string> names;
    std::set<std::string> sources;
    for (std::size_t r = 1; r <= 12; ++r) {
        const std::string name = axisCell(doc, r, "Name");
        const std::string source = axisCell(doc, r, "Source");
        // Both spellings occur for an unused row: a built profile shows "---", while
        // ProfileClrAxis leaves the name empty.
        if (name.empty() || name == "---")
            continue;
        if (!names.insert(name).second)
            return "axis name " + name + " twice";
        // A cell that is no number counts as 0. The range tests below then refuse it as a port,
        // and as a sub-port of a grip axis.
        const auto port = parseDecimal(axisCell(doc, r, "Port")).value_or(0);
        const auto sub = parseDecimal(axisCell(doc, r, "Sub.Port")).value_or(0);
        // The slashes keep the parts apart: port 1 with sub-port 12 gives "KXR_Stick/1/12" and
        // port 11 with sub-port 2 gives "KXR_Stick/11/2", which would be equal without them.
        if (!sources.insert(source + "/" + std::to_string(port) + "/" + std::to_string(sub)).second)
            return "axis " + name + " shares its input";
        if (source == "KXR_Stick") {
            // a grip axis comes from the board on that chain
            const int type = port >= 1 && port <= 4
                ? doc.selected(selectControl(numberedName("sr_", static_cast<int>(port), 2, "_typ")))
                : 0;
            // The slave link has an axis count of its own; the other types index the add-on board
            // table. The max() keeps a negative selection from turning into a huge index, and such
            // a type is still refused by the type < 2 test.
            const int axes = type == presets::kSlaveLinkBoard
                ? presets::kSlaveLinkAxes
                : vocab::kAddOnBoards[static_cast<std::size_t>(std::max(type, 0))].axes;
            // Types below 2 are refused whatever the sub-port is. Otherwise sub-ports run from 1
            // to the number of axes on the board, so a board with 2 axes accepts 1 and 2 but not
            // 3.
            if (type < 2 || sub < 1 || sub > axes)
                return "axis " + name + " has no board axis " + std::to_string(sub) + " on chain "
                    + std::to_string(port);
        } else if (source != "KXR_Sens" && source != "TLE5011" && source != "Analog") {
            return "axis " + name + " has source " + source;
        } else if (port < 1 || port > 8) {
            return "axis " + name + " has port " + std::to_string(port);
        }
    }
    return {};
}

} // namespace

TEST(PresetTables, EveryOfferedKeyIsAKeyWithAPresetAndACode)
{
    // A set, because the same grip is offered by several PCBs and bases, and each should count
    // once in the comparison with the vocabulary.
    std::set<std::string_view> grips;
    for (std::string_view pcb : vocab::kPcbs.items())
        for (std::string_view base : presets::basesOffered(pcb)) {
            EXPECT_TRUE(vocab::kBaseKeys.find(base)) << base;
            EXPECT_NE(presets::basePreset(base), nullptr) << base;
            for (std::string_view grip : presets::gripsOffered(base)) {
                EXPECT_TRUE(vocab::kGripKeys.find(grip)) << grip;
                EXPECT_NE(presets::keyPreset(grip), nullptr) << grip;
                EXPECT_GT(presets::gripProductCode(grip), 0) << grip;
                grips.insert(grip);
            }
        }
    // The keys in the set were checked against the vocabulary above, so a size one smaller means
    // that exactly one vocabulary key is offered by no base.
    EXPECT_EQ(grips.size(), vocab::kGripKeys.size() - 1); // every grip key is offered somewhere
    for (std::string_view panel : presets::panelsOffered("[ROTOR BASE] KXR Rotor HLD Base"))
        EXPECT_NE(presets::keyPreset(panel), nullptr) << panel;
    // The key for "no PCB" has to give an empty list and not fail, since everyCombination and the
    // wizard may both ask for it.
    EXPECT_TRUE(presets::basesOffered("---").empty());
    EXPECT_EQ(presets::gripsOffered("[ROTOR BASE] KXR Rotor HLD Base").size(), 11U);
    // Comparing vectors fixes the order as well as the content. The order matters because stored
    // profiles and batch entries name a grip by its position.
    EXPECT_EQ(presets::gripsOffered("[THROTTLE] KXR Sarvik-20R"),
        (std::vector<std::string_view> {
            "[THROTTLE] KXR Sarvik-20R (5-Way Mode Modifier)", "[THROTTLE] KXR Sarvik-20R (No Mode Modifier)" }));
}

TEST(PresetTables, ProductIdsAndPorts)
{
    const std::string std = "[FLIGHT GRIP] KXR Sarvik-20 (Standard, LH, BE, R)";
    // Product ids are four hex digits. The side is kept in the top bits: the bare 0065 becomes
    // 8065 for LEFT, which is 0x8000 more.
    EXPECT_EQ(presets::productId("[FLIGHT BASE] KXR Sarvik-20", std), "0065");
    EXPECT_EQ(presets::productId("[FLIGHT BASE] KXR Sarvik-20", std, Side::Left), "8065");
    // RIGHT adds 0x4000: 43F4 is 0x4000 + 0x03F4, so the bare id is 1012.
    EXPECT_EQ(
        presets::productId("[FLIGHT BASE] KXR Brannok-D", "[FLIGHT GRIP] KXR Meridian ORIN Vantor R", Side::Right),
        "43F4");
    EXPECT_EQ(
        presets::productId("[THROTTLE] KXR Sarvik-20R3", "[THROTTLE] KXR Sarvik-20R3 (No Mode Modifier)"), "0198");
    // The mode modifier changes the layout of the buttons but not the device, so both variants
    // must give the same product id.
    EXPECT_EQ(
        presets::productId("[ROTOR BASE] KXR Rotor HLD Base", "[COLLECTIVE GRIP] KXR Corvus-70 (No Mode Modifier)"),
        presets::productId("[ROTOR BASE] KXR Rotor HLD Base", "[COLLECTIVE GRIP] KXR Corvus-70 (Hold Modifiers)"));
    // The slave port depends on the base as well as on the PCB: the same V08 gives 5 for one
    // throttle and 7 for another.
    EXPECT_EQ(presets::portPair("KXR.CNT.V08", "[THROTTLE] KXR Sarvik-20R").slave, 5);
    EXPECT_EQ(presets::portPair("KXR.CNT.V08", "[THROTTLE] KXR Sarvik-20R2").slave, 7);
    EXPECT_EQ(presets::portPair("KXR.CNT.V03", "").grip, 6);
    // An unknown PCB yields port 0, the same value that stands for "no port" in a profile.
    EXPECT_EQ(presets::portPair("---", "").grip, 0);
}

TEST(ProfileWizard, EveryOfferedCombinationBuildsAWorkingProfile)
{
    const std::vector<Combination> all = everyCombination();
    // Guards the loop below: if the preset tables offered next to nothing, it would pass without
    // having tested anything.
    ASSERT_GT(all.size(), 200U);
    for (const Combination &c : all) {
        // A fresh document for each combination, so no value left by the one before can hide a
        // field the wizard failed to write.
        ProfileDocument doc;
        WizardChoice choice { c.pcb, c.base, c.grip, c.panel };
        const WizardResult built = buildPresetProfile(doc, choice);
        // A profile that was not built ends the test, since the checks below would read an
        // unfilled document. The checks themselves use EXPECT, so one run lists every faulty
        // combination.
        ASSERT_TRUE(built.built) << c.pcb << " " << c.base << " " << c.grip << ": " << built.message;
        // Comparing with an empty string, instead of testing for one, makes a failure print the
        // fault itself.
        EXPECT_EQ(faultOf(doc), "") << c.pcb << " | " << c.base << " | " << c.grip << " | " << c.panel;
        EXPECT_EQ(doc.text(textControl("dev_vid")), "3344");
        // The choice sets no side, so the id must be the bare one without a LEFT or RIGHT bit.
        EXPECT_EQ(doc.text(textControl("dev_pid")), presets::productId(c.base, c.grip));
        EXPECT_FALSE(doc.text(textControl("dev_name")).empty());
    }
}

TEST(ProfileWizard, IdentityOfModesAndKeys)
{
    // One document takes all three builds in turn, so each build must also overwrite what the
    // previous one left: dev_mode goes from 1 back to 0 and dev_delay from 0 to 1.
    ProfileDocument doc;
    ASSERT_TRUE(buildPresetProfile(
        doc, { "KXR.CNT.V08", "[PANEL] KXR Panel Base", "[PANEL] KXR Toska-30 Panel (OUT Slave mode)", "" })
                    .built);
    EXPECT_EQ(doc.text(textControl("dev_name")), "KXR Toska-30 Panel");
    EXPECT_EQ(doc.text(textControl("dev_pid")), "025E"); // 600 + 6
    EXPECT_EQ(doc.selected(selectControl("dev_mode")), 1);
    EXPECT_EQ(doc.selected(selectControl("dev_delay")), 0);

    ASSERT_TRUE(buildPresetProfile(doc,
        { "KXR.CNT.V07", "[RUDDER] KXR Rudder Pedals Base", "[RUDDER] KXR Dunmar-TX Rudder Pedals (USB Joystick mode)",
            "" })
                    .built);
    EXPECT_EQ(doc.text(textControl("dev_name")), "KXR Dunmar-TX Rudder");
    EXPECT_EQ(doc.selected(selectControl("dev_mode")), 0);
    EXPECT_EQ(doc.selected(selectControl("dev_delay")), 1);

    // Side and twist are not among the four keys, so they are set by name after the aggregate is
    // filled.
    WizardChoice left { "KXR.CNT.LITE5/6", "[FLIGHT BASE] KXR Brannok", "[FLIGHT GRIP] KXR Brannok Grip", "" };
    left.side = Side::Left;
    left.noTwist = true;
    ASSERT_TRUE(buildPresetProfile(doc, left).built);
    EXPECT_EQ(doc.text(textControl("dev_name")), "KXR Stick Brannok");
    EXPECT_EQ(doc.text(textControl("dev_pid")), "80CD"); // 0x8000 + 205
    EXPECT_EQ(doc.selected(selectControl("dev_side")), 1);
    EXPECT_EQ(axisCell(doc, 3, "Source"), "---"); // the twist stays out
    EXPECT_EQ(doc.selected(selectControl("sr_01_typ")), 7);
    EXPECT_EQ(digit(doc, "sr_01_dat"), 5);
    EXPECT_EQ(digit(doc, "sr_01_kol"), 5);
}

// The names of axes-table rows first..last (table rows, 1-based), "---" for an empty one.
std::vector<std::string> axisNames(const ProfileDocument &doc, std::size_t first, std::size_t last)
{
    // Both ends are included: rows 4 to 8 give five names.
    std::vector<std::string> names;
    for (std::size_t r = first; r <= last; ++r)
        names.push_back(axisCell(doc, r, "Name"));
    return names;
}

TEST(ProfileWizard, ThrottleKeysWriteTheirFullRowsFromRowThree)
{
    using Names = std::vector<std::string>;
    // The two layouts a throttle key may write. The "---" entries count too: a key with three axes
    // must leave the last two rows empty.
    const Names threeAxes { "Z", "Slider", "Dial", "---", "---" };
    const Names fiveAxes { "X", "Y", "Z", "Slider", "Dial" };
    int keys = 0;
    for (std::string_view base : presets::basesOffered("KXR.CNT.V08")) {
        // The V08 offers other kinds of base as well, and their keys do not follow this row
        // layout.
        if (!base.starts_with("[THROTTLE]"))
            continue;
        for (std::string_view grip : presets::gripsOffered(base)) {
            SCOPED_TRACE(std::string(grip));
            ProfileDocument doc;
            ASSERT_TRUE(buildPresetProfile(doc, { "KXR.CNT.V08", std::string(base), std::string(grip), "" }).built);
            // preset rows 3-7 are table rows 4-8; the row between the base's and the key's stays empty
            EXPECT_EQ(axisCell(doc, 3, "Name"), "---");
            const Names written = axisNames(doc, 4, 8);
            // The five rows must match one layout as a whole, so axes moved by a row or a mix of
            // the two layouts fail.
            EXPECT_TRUE(written == threeAxes || written == fiveAxes) << testing::PrintToString(written);
            EXPECT_EQ(faultOf(doc), "");
            ++keys;
        }
    }
    // Without this count the test would pass if the "[THROTTLE]" prefix changed and the filter let
    // nothing through.
    EXPECT_EQ(keys, 8);
}

TEST(ProfileWizard, EverySlaveKeyBringsItsAxesThroughTheSlaveLink)
{
    // a flight base whose grip takes rows 0-2, so the panel's rows 6.. stand apart
    for (std::string_view panel : presets::panelsOffered("[FLIGHT BASE] KXR Sarvik-20R3")) {
        SCOPED_TRACE(std::string(panel));
        // The panel's own preset supplies the expected number of axes, so the test follows when a
        // panel gains or loses one.
        const presets::KeyPreset *preset = presets::keyPreset(panel);
        ASSERT_NE(preset, nullptr);
        ASSERT_FALSE(preset->axes.empty()) << "every slave device has axes of its own";
        ProfileDocument doc;
        ASSERT_TRUE(buildPresetProfile(doc,
            { "KXR.CNT.LITE5/6", "[FLIGHT BASE] KXR Sarvik-20R3", "[FLIGHT GRIP] KXR Sarvik-20 (Standard, LH, BE, R)",
                std::string(panel) })
                        .built);
        // The link sits on chain 4, which is why the axes below carry "4" as their port.
        EXPECT_EQ(doc.selected(selectControl("sr_04_typ")), presets::kSlaveLinkBoard);
        EXPECT_EQ(digit(doc, "sr_04_dat"), 6); // the LITE5/6's slave port
        // as many axes as on its own USB, on the link's sub-ports from table row 7 on
        const std::size_t n = preset->axes.size();
        // With four axes, rows 7 to 10 carry sub-ports 1 to 4, and row 11 must then be empty.
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t row = 7 + i;
            EXPECT_EQ(axisCell(doc, row, "Source"), "KXR_Stick") << row;
            EXPECT_EQ(axisCell(doc, row, "Port"), "4") << row;
            EXPECT_EQ(axisCell(doc, row, "Sub.Port"), std::to_string(i + 1)) << row;
        }
        EXPECT_EQ(axisCell(doc, 7 + n, "Name"), "---");
        // Rows 1 to 3 belong to the stick. Checking them shows that the panel's axes were added
        // beside these and did not take their names.
        EXPECT_EQ(axisNames(doc, 1, 3), (std::vector<std::string> { "X", "Y", "Z" })) << "the stick keeps its own";
        EXPECT_EQ(faultOf(doc), "");
    }

    // eight names at most: beside a base and an ORIN (six axes) the panel brings two of its four
    {
        ProfileDocument doc;
        ASSERT_TRUE(buildPresetProfile(doc,
            { "KXR.CNT.LITE5/6", "[FLIGHT BASE] KXR Sarvik-20R3", "[FLIGHT GRIP] KXR Meridian ORIN",
                "[PANEL] KXR Toska-30 Panel (OUT Slave mode)" })
                        .built);
        // Six of the eight names are taken, which leaves rZ and Dial for the panel's first two
        // axes. Its other two find no name, and their rows 9 and 10 stay empty.
        EXPECT_EQ(axisNames(doc, 7, 10), (std::vector<std::string> { "rZ", "Dial", "---", "---" }));
        EXPECT_EQ(faultOf(doc), "");
    }

    // rudder pedals in OUT Slave mode on a throttle: the rudder axis comes along
    ProfileDocument doc;
    ASSERT_TRUE(buildPresetProfile(doc,
        { "KXR.CNT.V08", "[THROTTLE] KXR Sarvik-20R2", "[THROTTLE] KXR Sarvik-20R2 (No Mode Modifier)",
            "[RUDDER] KXR Dunmar-TX Rudder Pedals (OUT Slave mode)" })
                    .built);
    EXPECT_EQ(axisCell(doc, 7, "Name"), "rZ");
    EXPECT_EQ(axisCell(doc, 7, "Calibration"), "With center");
    EXPECT_EQ(digit(doc, "sr_04_dat"), 7); // the V08's slave port
    EXPECT_EQ(faultOf(doc), "");
}

TEST(ProfileWizard, SarvikTwentyRThrottleOnTheV08LightsThroughPortFive)
{
    struct Case {
        std::string pcb;
        int slavePort; // slv_port; 0 where the PCB has no slave port
    };
    // The same throttle and key on both PCBs, so the port and the colour can differ through the
    // PCB alone.
    for (const Case &c : { Case { "KXR.CNT.V08", 5 }, Case { "KXR.CNT.V07", 0 } }) {
        SCOPED_TRACE(c.pcb);
        ProfileDocument doc;
        ASSERT_TRUE(buildPresetProfile(
            doc, { c.pcb, "[THROTTLE] KXR Sarvik-20R", "[THROTTLE] KXR Sarvik-20R (5-Way Mode Modifier)", "" })
                        .built);
        EXPECT_EQ(digit(doc, "slv_port"), c.slavePort);
        // The light is set only where there is a slave port to drive it; without one the colour
        // stays at the default Rgb.
        EXPECT_EQ(doc.colour(colorControl("slv_led_rgb_1")), c.slavePort > 0 ? presets::kTeal : Rgb {});
    }
    // other throttles on the V08 keep the slave port for their slave panel
    ProfileDocument doc;
    ASSERT_TRUE(buildPresetProfile(doc,
        { "KXR.CNT.V08", "[THROTTLE] KXR Sarvik-20R3", "[THROTTLE] KXR Sarvik-20R3 (No Mode Modifier)",
            "[PANEL] KXR Control Panel 1 (OUT Slave mode)" })
                    .built);
    EXPECT_EQ(digit(doc, "slv_port"), 7);
    EXPECT_EQ(digit(doc, "sr_04_dat"), 7);
}

TEST(ProfileWizard, RefusalsChangeNothing)
{
    struct Case {
        WizardChoice choice;
        std::string_view message;
    };
    // The cases follow the order of the checks: PCB, then base, then grip. A key the PCB or base
    // does not offer gets the same message as a missing one: the V03 offers no such throttle, and
    // a flight base takes no throttle key.
    const std::vector<Case> cases {
        { { "---", "[FLIGHT BASE] KXR Sarvik-20", "[FLIGHT GRIP] TM Cougar", "" }, kWizardNoPcb },
        { { "KXR.CNT.V03", "[THROTTLE] KXR Sarvik-20", "[THROTTLE] KXR Sarvik-20 (No Mode Modifier)", "" },
            kWizardNoBase },
        { { "KXR.CNT.V03", "[FLIGHT BASE] KXR Sarvik-20", "[THROTTLE] KXR Sarvik-20 (No Mode Modifier)", "" },
            kWizardNoGrip },
        // a panel is judged against a chosen base and grip only; without them the wizard says what is missing
        { { "KXR.CNT.V03", "", "[FLIGHT GRIP] TM Cougar", "[PANEL] KXR Control Panel 1 (OUT Slave mode)" },
            kWizardNoBase },
        { { "KXR.CNT.V03", "[FLIGHT BASE] KXR Sarvik-20", "", "[PANEL] KXR Control Panel 1 (OUT Slave mode)" },
            kWizardNoGrip },
    };
    for (const Case &c : cases) {
        ProfileDocument doc;
        // A marker in the document: a refusal that had already reset or begun to fill the profile
        // would lose it.
        doc.setText(textControl("dev_name"), "Mine");
        const WizardResult r = buildPresetProfile(doc, c.choice);
        EXPECT_FALSE(r.built);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(doc.text(textControl("dev_name")), "Mine");
    }

    ProfileDocument doc;
    // With a connected device the firmware counts too, so a choice that is otherwise complete is
    // refused for its old version.
    WizardContext old;
    old.deviceConnected = true;
    old.firmware = "KXR-JOY-20200101";
    const WizardResult r
        = buildPresetProfile(doc, { "KXR.CNT.V03", "[FLIGHT BASE] KXR Sarvik-20", "[FLIGHT GRIP] TM Cougar", "" }, old);
    EXPECT_FALSE(r.built);
    // rfind from position 0 can match only at the start, so this tests the beginning of the
    // message and leaves the text after "Current:" open.
    EXPECT_EQ(
        r.message.rfind("WARNING, Outdated firmware. Please update firmware before continuing.\nCurrent:", 0), 0U);
    // Device and firmware stay the same; with developerInfo set, the wizard run has nothing to
    // report.
    old.developerInfo = true;
    EXPECT_EQ(runProfileWizard(doc, old).message, "");
}

TEST(ProfileWizard, ButtonStringShiftsLogicalAndPhysicalNumbers)
{
    ProfileDocument doc;
    // The rows are found by their logic names, and those follow pov_1, so the selection and the
    // renaming must come before any string is applied. With this setting the four POV rows come
    // first and Button n stands in row n + 4.
    doc.select(selectControl("pov_1"), 1);
    (void)setLogicButtonNames(doc);
    // Each entry is logic name, physical number, mode, shift and delay. The 4 moves Button 1 to
    // Button 5, which is row 9, and the 3 moves its input 1 to 4. POV1 U keeps its row, and only
    // its input moves, from 12 to 15. The last piece has no fields and must not disturb the
    // others.
    ProfileSetButtons(doc, "POV1 U=12=Normal=0=0;Button 1=001=Normal=2=True;trailing", 4, 3);
    EXPECT_EQ(doc.cell(TableId::Buttons, 1, buttons::kLogic), "POV1 U");
    EXPECT_EQ(doc.cell(TableId::Buttons, 1, buttons::kPhysical), "015"); // three digits, as the table writes them
    EXPECT_EQ(doc.cell(TableId::Buttons, 9, buttons::kLogic), "Button 5");
    EXPECT_EQ(doc.cell(TableId::Buttons, 9, buttons::kPhysical), "004");
    EXPECT_EQ(doc.cell(TableId::Buttons, 9, buttons::kShift), "S2");
    EXPECT_EQ(doc.cell(TableId::Buttons, 9, buttons::kDelay), "True");
    // shifts 1 and 5 are the ends of S1..S5; a 6 is taken as it is
    ProfileSetButtons(
        doc, "Button 10=010=Normal=1=False;Button 11=011=Normal=5=False;Button 12=012=Normal=6=False;", 0, 0);
    EXPECT_EQ(doc.cell(TableId::Buttons, 14, buttons::kShift), "S1");
    EXPECT_EQ(doc.cell(TableId::Buttons, 15, buttons::kShift), "S5");
    EXPECT_EQ(doc.cell(TableId::Buttons, 16, buttons::kShift), "6");
    // Both ways of writing a number are accepted, "007" and "25", and both end up with three
    // digits. Shift 0 reads "OFF" in the table.
    ProfileSetButtons(doc, "Button 2=007=Normal=0=False;Button 3=25=Normal=0=False;", 0, 0);
    EXPECT_EQ(doc.cell(TableId::Buttons, 6, buttons::kPhysical), "007");
    EXPECT_EQ(doc.cell(TableId::Buttons, 6, buttons::kShift), "OFF");
    EXPECT_EQ(doc.cell(TableId::Buttons, 7, buttons::kPhysical), "025");
}

TEST(ProfileWizard, EveryBuiltProfileWritesPhysicalNumbersAsTheTableDoes)
{
    for (const Combination &c : everyCombination()) {
        ProfileDocument doc;
        ASSERT_TRUE(buildPresetProfile(doc, { c.pcb, c.base, c.grip, c.panel }).built);
        for (std::size_t r = 1; r <= buttons::kRows; ++r) {
            const std::string &physical = doc.cell(TableId::Buttons, r, buttons::kPhysical);
            if (physical == "---")
                continue; // a row the POV mode leaves out
            // Reads the number out of the cell and formats it again: "015" comes back unchanged,
            // while a preset that wrote "15" would come back as "015" and fail.
            EXPECT_EQ(physical, physicalCell(buttonCellNumber(physical)))
                << c.base << " | " << c.grip << " | " << c.panel << " row " << r;
        }
    }
}

// ---- golden tables: every field the wizard writes, per family of base, grip and panel

// One line per control that differs from the empty profile ("name = value"), per axis row
// ("axes 3: Caption=value;..." with the cells that differ) and per assigned buttons row
// ("buttons 9: Logic | Physical | Mode | Shift | Delay"), so a wrong value shows under its
// field's name.
std::vector<std::string> writtenFields(const ProfileDocument &doc)
{
    // The baseline is itself a reset profile and not a list of defaults, so a changed default
    // moves both sides and does not appear as a written field.
    ProfileDocument empty;
    resetProfile(empty);
    std::vector<std::string> lines;
    // Both documents follow the same schema, so index i names the same control in each.
    for (std::size_t i = 0; i < profileSchema().controls.size(); ++i) {
        const std::string &name = doc.definition(i).name;
        if (name.starts_with("pfl_"))
            continue; // the lists the selection was made in, not the profile
        std::string value = doc.data(i);
        // A colour can differ in its tag alone. The tag is added to the line then, or the line
        // would show a value equal to the empty one.
        if (doc.definition(i).kind == ControlKind::Color && doc.tagData(i) != empty.tagData(i))
            value += " tag " + doc.tagData(i);
        if (doc.data(i) != empty.data(i) || doc.tagData(i) != empty.tagData(i))
            lines.push_back(name + " = " + value);
    }
    const TextTable &axes = doc.table(TableId::Axes);
    // Starts at row 1, because row 0 supplies the captions for the line.
    for (std::size_t row = 1; row < axes.rows; ++row) {
        std::string line;
        for (std::size_t column = 1; column < axes.columns; ++column)
            if (axes.at(row, column) != empty.table(TableId::Axes).at(row, column))
                line += axes.at(0, column) + "=" + axes.at(row, column) + ";";
        if (!line.empty())
            lines.push_back("axes " + std::to_string(row) + ": " + line);
    }
    // the empty profile assigns no row; the names follow pov_1
    const TextTable &buttonRows = doc.table(TableId::Buttons);
    for (std::size_t row = 1; row < buttonRows.rows; ++row) {
        // The whole row is put together first and kept only if a cell from the physical number on
        // is set. The logic name does not count, since it is filled in for unassigned rows too.
        bool assigned = false;
        std::string line = buttonRows.at(row, buttons::kLogic);
        for (std::size_t column = buttons::kPhysical; column < buttonRows.columns; ++column) {
            assigned = assigned || buttonRows.at(row, column) != "---";
            line += " | " + buttonRows.at(row, column);
        }
        if (assigned)
            lines.push_back("buttons " + std::to_string(row) + ": " + line);
    }
    return lines;
}

// The name is the file name as well as the trace label, so it must be unique: two families sharing
// one would overwrite each other's table when the tables are written.
struct Family {
    const char *golden; // tests/fixtures/wizard/<golden>.txt
    WizardChoice choice;
};

// One combination per family: each base kind, each grip kind (the throttle keys with and
// without their mode switches), the rudders, the panels in both modes and as slave panels.
std::vector<Family> families()
{
    // These choices need a side, no twist, split or aux, which the four keys in the list below
    // cannot express, so they are made up beforehand.
    WizardChoice vantorLeft { "KXR.CNT.LITE5/6", "[FLIGHT BASE] KXR Brannok-D",
        "[FLIGHT GRIP] KXR Meridian ORIN Vantor L", "[RUDDER] KXR Dunmar-TX Rudder Pedals (OUT Slave mode)" };
    vantorLeft.side = Side::Left;
    WizardChoice brannokNoTwist { "KXR.CNT.LITE", "[FLIGHT BASE] KXR Brannok", "[FLIGHT GRIP] KXR Brannok Grip", "" };
    brannokNoTwist.noTwist = true;
    WizardChoice splitAux { "KXR.CNT.V08", "[FLIGHT BASE] KXR Sarvik-20", "[FLIGHT GRIP] TM Warthog/FA-18", "" };
    splitAux.split = true;
    splitAux.aux = 3;
    return {
        { "flight_sarvik20_standard",
            { "KXR.CNT.V08", "[FLIGHT BASE] KXR Sarvik-20", "[FLIGHT GRIP] KXR Sarvik-20 (Standard, LH, BE, R)", "" } },
        { "flight_sarvik20r2_alps",
            { "KXR.CNT.LITE", "[FLIGHT BASE] KXR Sarvik-20R2", "[FLIGHT GRIP] KXR Sarvik-20R2", "" } },
        { "flight_brannok_no_twist", brannokNoTwist },
        { "flight_vantor_left_rudder_slave", vantorLeft },
        { "flight_vesk_panel_slave",
            { "KXR.CNT.LITE5/6", "[FLIGHT BASE] KXR Sarvik-20R3", "[FLIGHT GRIP] KXR Meridian VESK",
                "[PANEL] KXR Control Panel 2 (OUT Slave mode)" } },
        { "flight_krz_q9", { "KXR.CNT.V07", "[FLIGHT BASE] KXR Sarvik-20", "[FLIGHT GRIP] KXR K.R.Z Q9", "" } },
        { "flight_warthog_split_aux", splitAux },
        { "flight_collective_vireo40",
            { "KXR.CNT.LITE", "[FLIGHT BASE] KXR Sarvik-20R2", "[COLLECTIVE GRIP] KXR Vireo-40", "" } },
        { "rotor_plus_corvus70_toska_slave",
            { "KXR.CNT.LITE5/6", "[ROTOR BASE] KXR Rotor Plus HLD Base",
                "[COLLECTIVE GRIP] KXR Corvus-70 (Hold Modifiers)", "[PANEL] KXR Toska-30 Panel (OUT Slave mode)" } },
        { "rotor_toska30",
            { "KXR.CNT.LITE5/6", "[ROTOR BASE] KXR Rotor HLD Base", "[COLLECTIVE GRIP] KXR Toska-30", "" } },
        { "throttle_sarvik20_5way_v06",
            { "KXR.CNT.V06", "[THROTTLE] KXR Sarvik-20", "[THROTTLE] KXR Sarvik-20 (5-Way Mode Modifier)", "" } },
        { "throttle_sarvik20r_5way_v08",
            { "KXR.CNT.V08", "[THROTTLE] KXR Sarvik-20R", "[THROTTLE] KXR Sarvik-20R (5-Way Mode Modifier)", "" } },
        { "throttle_sarvik20r2_5way_panel_slave",
            { "KXR.CNT.V08", "[THROTTLE] KXR Sarvik-20R2", "[THROTTLE] KXR Sarvik-20R2 (5-Way Mode Modifier)",
                "[PANEL] KXR Control Panel 1 (OUT Slave mode)" } },
        { "throttle_sarvik20r3_5way",
            { "KXR.CNT.V08", "[THROTTLE] KXR Sarvik-20R3", "[THROTTLE] KXR Sarvik-20R3 (5-Way Mode Modifier)", "" } },
        { "throttle_sarvik20r3_no_mode",
            { "KXR.CNT.V08", "[THROTTLE] KXR Sarvik-20R3", "[THROTTLE] KXR Sarvik-20R3 (No Mode Modifier)", "" } },
        { "rudder_fnl_3_axes",
            { "FNL-KXR.RDR", "[RUDDER] KXR-FNL Rudder Pedals", "[RUDDER] KXR-FNL Rudder Pedals (3 axes)", "" } },
        { "rudder_base_dunmar_tx_out",
            { "KXR.CNT.V07", "[RUDDER] KXR Rudder Pedals Base", "[RUDDER] KXR Dunmar-TX Rudder Pedals (OUT Slave mode)",
                "" } },
        { "panel_base_control_panel_1_usb",
            { "KXR.CNT.V08", "[PANEL] KXR Panel Base", "[PANEL] KXR Control Panel 1 (USB Joystick mode)", "" } },
        { "panel_base_toska30_usb",
            { "KXR.CNT.V08", "[PANEL] KXR Panel Base", "[PANEL] KXR Toska-30 Panel (USB Joystick mode)", "" } },
    };
}

std::vector<std::string> goldenLines(const std::filesystem::path &file)
{
    std::vector<std::string> lines;
    // A file that cannot be opened gives no lines. The caller relies on this to tell that a golden
    // table is missing.
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    return lines;
}

// KXR_WRITE_GOLDEN=1 writes the tables anew from what the wizard builds now: for a change of a
// preset made on purpose, to be read line by line before it is committed.
TEST(ProfileWizard, EveryFamilyWritesTheFieldsOfItsGoldenTable)
{
    const std::filesystem::path folder = KXR_FIXTURES_DIR "/wizard";
    // Only the presence of the variable counts, so KXR_WRITE_GOLDEN=0 writes the tables as well.
    const bool write = std::getenv("KXR_WRITE_GOLDEN") != nullptr;
    for (const Family &f : families()) {
        SCOPED_TRACE(f.golden);
        ProfileDocument doc;
        const WizardResult built = buildPresetProfile(doc, f.choice);
        ASSERT_TRUE(built.built) << built.message;
        const std::vector<std::string> lines = writtenFields(doc);
        const std::filesystem::path file = folder / (std::string(f.golden) + ".txt");
        if (write) {
            std::filesystem::create_directories(folder);
            std::ofstream out(file);
            // Both header lines start with "#", which goldenLines skips, so they never take part
            // in the comparison.
            out << "# " << f.choice.pcb << " | " << f.choice.base << " | " << f.choice.grip << " | " << f.choice.panel
                << "\n# every field the wizard writes that the empty profile does not hold\n";
            for (const std::string &l : lines)
                out << l << "\n";
            // A writing run compares nothing and can therefore not fail on a changed field. Only a
            // second run without the variable checks the tables.
            continue;
        }
        const std::vector<std::string> golden = goldenLines(file);
        ASSERT_FALSE(golden.empty()) << file << " is missing; KXR_WRITE_GOLDEN=1 writes it";
        // As sets, the lines are compared without regard to their order. Looking both ways finds
        // missing fields and surplus ones; a changed value shows up twice, once as "expected" with
        // the old value and once as "written" with the new one.
        const std::set<std::string> built_(lines.begin(), lines.end());
        const std::set<std::string> expected(golden.begin(), golden.end());
        for (const std::string &l : golden)
            EXPECT_TRUE(built_.count(l)) << "expected " << l;
        for (const std::string &l : lines)
            EXPECT_TRUE(expected.count(l)) << "written " << l;
    }
}

TEST(ProfileWizard, AxisStringAndNameUniqueness)
{
    ProfileDocument doc;
    // Row 4 is the table's row 5. "Broken" has no "=" and is passed over, and the empty "Name=" at
    // the end must not wipe the Z set before. The string names no Log. field, so the values
    // checked below are filled in by the call.
    ProfileSetAxis(doc, "Name=Z;Source=TLE5011;Broken;Port=3;Sub.Port=0;Name=", 4);
    EXPECT_EQ(axisCell(doc, 5, "Name"), "Z");
    EXPECT_EQ(axisCell(doc, 5, "Port"), "3");
    EXPECT_EQ(axisCell(doc, 5, "Log.END"), "100");
    EXPECT_EQ(axisCell(doc, 5, "Log.HGH"), "50");

    // rows 0 to 11 are the table's 1 to 12; 12 is none
    ProfileSetAxis(doc, "Name=Dial;", 11);
    EXPECT_EQ(axisCell(doc, 12, "Name"), "Dial");
    // A copy of the whole document, so the comparison would also notice a write to some other row
    // or control.
    const ProfileDocument beforeTwelve = doc;
    ProfileSetAxis(doc, "Name=Dial;", 12);
    ProfileClrAxis(doc, 12);
    EXPECT_TRUE(doc == beforeTwelve);
    ProfileClrAxis(doc, 11);
    EXPECT_EQ(axisCell(doc, 12, "Name"), "");
    // Together with the Z still in table row 5 this makes two pairs of equal names, X in rows 1
    // and 2 and Z in rows 3 and 5.
    ProfileSetAxis(doc, "Name=X;", 0);
    ProfileSetAxis(doc, "Name=X;", 1);
    ProfileSetAxis(doc, "Name=Z;", 2);
    // The first axis with a name keeps it and a later one gets a name still free: the second X
    // becomes rX, and the second Z becomes rY.
    ProfileChkAxis(doc);
    EXPECT_EQ(axisCell(doc, 1, "Name"), "X");
    EXPECT_EQ(axisCell(doc, 2, "Name"), "rX");
    EXPECT_EQ(axisCell(doc, 3, "Name"), "Z");
    EXPECT_EQ(axisCell(doc, 5, "Name"), "rY");
}

TEST(ProfileWizard, RestoreFromOptionBytes)
{
    ProfileDocument doc;
    const std::array<std::uint8_t, 7> erased { 255, 255, 255, 255, 255, 255, 255 };
    EXPECT_EQ(restoreCurrentProfile(doc, erased).message, kWizardNoPcb);
    // Only the last byte, the PCB, is set here, so the restore gets one step further than with the
    // erased bytes and stops at the base.
    const std::array<std::uint8_t, 7> noBase { 255, 255, 255, 255, 255, 255, 9 };
    EXPECT_EQ(restoreCurrentProfile(doc, noBase).message, kWizardNoBase);
    EXPECT_EQ(doc.text(textControl("dev_name")), "KXR NO PROFILE");

    // the PCB byte names codes 0 to 9; 10 leaves the PCB as it was
    ProfileDocument pcbs;
    restorePresetSelection(pcbs, std::array<std::uint8_t, 7> { 0, 0, 0, 255, 0, 255, 9 });
    EXPECT_EQ(pcbs.selected(selectControl("dev_pcb")), 9);
    // The selection is 9 from the call before, so a restore that fell back to 0 or took the 10
    // would show.
    restorePresetSelection(pcbs, std::array<std::uint8_t, 7> { 0, 0, 0, 255, 0, 255, 10 });
    EXPECT_EQ(pcbs.selected(selectControl("dev_pcb")), 9);

    // V08, Sarvik-20 stick, standard grip, RIGHT, no-twist
    const std::array<std::uint8_t, 7> stored { 0, 0x12, 2, 255, 1, 255, 9 };
    // The same document that was refused twice above must now take a full profile.
    ASSERT_TRUE(restoreCurrentProfile(doc, stored).built);
    EXPECT_EQ(doc.selectedText(selectControl("pfl_grip")), "[FLIGHT GRIP] KXR Sarvik-20 (Standard, LH, BE, R)");
    // 0x4000 for RIGHT on top of the bare id 0x0065.
    EXPECT_EQ(doc.text(textControl("dev_pid")), "4065");
    EXPECT_TRUE(doc.checked(checkControl("dev_notwist")));
}

TEST(ProfileWizard, SideTogglesReturnToTheBareId)
{
    std::string pid = "0065";
    // Takes the side the id carries now and the one it should get. The old one must be right,
    // because its bit is taken off first: 8065 goes back to 0065 and then becomes 4065.
    pid = identity::pidForSide(pid, Side::None, Side::Left);
    EXPECT_EQ(pid, "8065");
    pid = identity::pidForSide(pid, Side::Left, Side::Right);
    EXPECT_EQ(pid, "4065");
    EXPECT_EQ(identity::pidForSide(pid, Side::Right, Side::None), "0065");
}

TEST(EepromBatch, StopsAtAnEntryWithoutABaseAndKeepsTheFilesBefore)
{
    test::TempDir dir;
    // The stream is a temporary and closes at the end of the statement, so the file is complete on
    // disk before it is read.
    std::ofstream(dir / "EEPROM.CXML") << R"(<?xml version="1.0"?>
<BATCH><EEPROM>
  <STICK_A PCB="9" Base="1" Grip="5" Panel="0" AUX="0"/>
  <STICK_B PCB="9" Base="1" Grip="3"/>
  <STOP PCB="9" Base="0" Grip="1"/>
  <NEVER PCB="9" Base="1" Grip="1"/>
</EEPROM></BATCH>)";
    const auto entries = readBatchDescription(dir / "EEPROM.CXML");
    ASSERT_TRUE(entries);
    // Reading does not stop at the entry without a base; ending the batch there is up to
    // runEepromBatch.
    ASSERT_EQ(entries->size(), 4U);
    ProfileDocument doc;
    ConfigRecord record;
    std::vector<std::string> written;
    std::vector<std::string> shown;
    BatchObserver observer;
    observer.written = [&](const std::filesystem::path &p) { written.push_back(p.filename().string()); };
    observer.entry = [&](std::size_t, std::size_t, const std::string &name) { shown.push_back(name); };
    std::string stop;
    // Starts with the opposite of the expected value, so the check below fails if the callback is
    // never called.
    bool unreadable = true;
    observer.stopped = [&](const std::string &reason, bool u) {
        stop = reason;
        unreadable = u;
    };
    // An early end on a 0 is not an error: the run still returns true and gives its reason through
    // stopped.
    ASSERT_TRUE(runEepromBatch(doc, record, *entries, dir.path(), {}, observer));
    EXPECT_EQ(written, (std::vector<std::string> { "STICK_A.hexe", "STICK_A.bin", "STICK_B.hexe", "STICK_B.bin" }));
    // STOP is announced before its base is judged, so it counts as shown; NEVER is not reached.
    EXPECT_EQ(shown.size(), 3U);
    EXPECT_FALSE(std::filesystem::exists(dir / "NEVER.bin"));
    EXPECT_EQ(stop, "the batch ends at entry 3 (STOP): Base \"0\" is not a number above 0");
    EXPECT_FALSE(unreadable) << "a 0 ends the list on purpose";
    // grip position 3 on the Sarvik-20 is the ORIN
    EXPECT_EQ(doc.selectedText(selectControl("pfl_grip")), "[FLIGHT GRIP] KXR Meridian ORIN");
    EXPECT_EQ(batchProgressText("X"), "Create EEPROM Profiles [X]");
}

// an entry the wizard refuses would get the previous entry's profile under its own name
TEST(EepromBatch, AnEntryTheWizardRefusesGetsNoFilesAndIsNamed)
{
    test::TempDir dir;
    // Base 99 is a number above 0, so it does not end the batch as a 0 would. It fails only in the
    // wizard, which refuses that one entry, and the batch goes on with STICK_C.
    std::ofstream(dir / "EEPROM.CXML") << R"(<BATCH><EEPROM>
  <STICK_A PCB="9" Base="1" Grip="5"/>
  <NO_SUCH_BASE PCB="9" Base="99" Grip="5"/>
  <STICK_C PCB="9" Base="1" Grip="3"/>
</EEPROM></BATCH>)";
    const auto entries = readBatchDescription(dir / "EEPROM.CXML");
    ASSERT_TRUE(entries);
    ProfileDocument doc;
    ConfigRecord record;
    std::vector<std::string> written;
    std::vector<std::string> refused;
    BatchObserver observer;
    observer.written = [&](const std::filesystem::path &p) { written.push_back(p.filename().string()); };
    observer.refused = [&](const std::string &name, const std::string &) { refused.push_back(name); };
    ASSERT_TRUE(runEepromBatch(doc, record, *entries, dir.path(), {}, observer));
    EXPECT_EQ(refused, std::vector<std::string> { "NO_SUCH_BASE" });
    EXPECT_EQ(written, (std::vector<std::string> { "STICK_A.hexe", "STICK_A.bin", "STICK_C.hexe", "STICK_C.bin" }));
    EXPECT_FALSE(std::filesystem::exists(dir / "NO_SUCH_BASE.bin"));
}

TEST(EepromBatch, MissingFileAndMissingNode)
{
    test::TempDir dir;
    EXPECT_EQ(readBatchDescription(dir / "EEPROM.CXML").error(), kBatchFileMissing);
    // Well-formed XML, so the missing EEPROM node is the only thing left to report.
    std::ofstream(dir / "bad.CXML") << "<BATCH><OTHER/></BATCH>";
    EXPECT_EQ(readBatchDescription(dir / "bad.CXML").error(), kBatchNodeMissing);
}

// What cannot be a description says what it is instead of "File not exists" or "EEPROM node not
// exists", and a name given twice is refused before anything is written.
TEST(EepromBatch, DamagedDescriptionsSayWhy)
{
    test::TempDir dir;
    // A folder with a fitting name exists on disk, so a test for existence alone would take it for
    // a description.
    std::filesystem::create_directory(dir / "folder.CXML");
    struct Case {
        std::filesystem::path file;
        const char *text; // written first when set
        const char *mentions;
    };
    // /dev/zero never comes to an end, so it has to be recognised as a device and not read
    // through. In the last case another entry stands between the two SV20, so comparing neighbours
    // would not find them; entries count from 1 in the message.
    const Case cases[] = {
        { dir / "junk.CXML", "not xml at all", "not well-formed XML" },
        { dir / "folder.CXML", nullptr, "it is a folder" },
        { "/dev/zero", nullptr, "it is a device" },
        { dir / "twice.CXML",
            "<B><EEPROM><SV20 PCB=\"9\" Base=\"1\" Grip=\"5\"/><X PCB=\"9\" Base=\"1\" Grip=\"1\"/>"
            "<SV20 PCB=\"9\" Base=\"1\" Grip=\"3\"/></EEPROM></B>",
            "entry SV20 appears twice (entries 1 and 3)" },
    };
    for (const Case &c : cases) {
        // The folder and the device have no text and must not be opened for writing.
        if (c.text)
            std::ofstream(c.file) << c.text;
        const auto read = readBatchDescription(c.file);
        ASSERT_FALSE(read) << c.file;
        // Looks for the telling part only, so the words around it may change.
        EXPECT_NE(read.error().find(c.mentions), std::string::npos) << read.error();
    }
}

TEST(EepromBatch, AnUnreadablePcbEndsTheBatchSaying)
{
    test::TempDir dir;
    // The PCB is given by name where a number is expected.
    std::ofstream(dir / "EEPROM.CXML") << R"(<B><EEPROM><SV20 PCB="V08" Base="1" Grip="5"/></EEPROM></B>)";
    const auto entries = readBatchDescription(dir / "EEPROM.CXML");
    ASSERT_TRUE(entries);
    ProfileDocument doc;
    ConfigRecord record;
    std::string stop;
    bool unreadable = false;
    BatchObserver observer;
    observer.stopped = [&](const std::string &reason, bool u) {
        stop = reason;
        unreadable = u;
    };
    ASSERT_TRUE(runEepromBatch(doc, record, *entries, dir.path(), {}, observer));
    EXPECT_EQ(stop, "the batch ends at entry 1 (SV20): PCB \"V08\" is not a number above 0");
    // The difference from a 0: both end the batch, but only a value that cannot be read as a
    // number is reported as unreadable, so a caller can tell a mistake from an intended end.
    EXPECT_TRUE(unreadable);
}
