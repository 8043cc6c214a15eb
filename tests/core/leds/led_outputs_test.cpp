#include "core/leds/led_outputs.h"

#include "core/files/profile_xml.h"
#include "core/profile/profile_conversion.h"
#include "core/profile/vocabulary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace kxr;
using namespace kxr::leds;

namespace {

// Gives add-on chain n, counted from 1, a board type and a data port; for n = 2 it writes
// sr_02_typ and sr_02_dat.
void chain(ProfileDocument &doc, int n, int boardType, int dataPort)
{
    doc.select(selectControl(numberedName("sr_", n, 2, "_typ")), boardType);
    doc.setDigit(digitControl(numberedName("sr_", n, 2, "_dat")), dataPort);
}

// Takes the expected board text from the vocabulary, so the tests do not depend on its wording.
std::string boardText(int type)
{
    return std::string(vocab::kAddOnBoardTypes.text(static_cast<std::size_t>(type)));
}

TEST(LedNames, GripEntriesNameTheBoardOrSayNotUsed)
{
    ProfileDocument doc;
    chain(doc, 1, 13, 5);
    chain(doc, 2, 0, 0);
    chain(doc, 4, 2, 6);
    const LedNames names = ledNames(doc);
    ASSERT_EQ(names.targets.size(), vocab::kLedTargets);
    EXPECT_EQ(names.targets[1], "[G1] " + boardText(13));
    EXPECT_EQ(names.targets[2], "[G2] not used");
    EXPECT_EQ(names.targets[4], "[G4] " + boardText(2));
    EXPECT_EQ(names.gripLabels[1], "[G2] not used");
    EXPECT_EQ(names.gripLabels[3], names.targets[4]);
    EXPECT_EQ(names.targets[5], "[B01] On-board #01");
    EXPECT_EQ(names.targets[59], "[EXT] All ExGrp");
    // the first and last targets by their tag, and one past each end
    ASSERT_FALSE(names.targets[0].empty());
    EXPECT_EQ(names.targetText(0), names.targets[0]);
    EXPECT_EQ(names.targetText(59), "[EXT] All ExGrp");
    EXPECT_EQ(names.targetText(60), "");
    EXPECT_EQ(names.targetText(-1), "");
}

TEST(LedNames, ChangeWithTheirSourcesOnly)
{
    // the pages refresh the names for these controls alone: each must be in the list, and a
    // control outside it must leave every name as it was
    const std::vector<std::size_t> sources = ledNameSources();
    const auto listed = [&](std::size_t control) { return std::ranges::find(sources, control) != sources.end(); };
    // Puts all the names into one list, so that a single comparison notices a change in whichever
    // it is.
    const auto everything = [](const ProfileDocument &doc) {
        const LedNames n = ledNames(doc);
        std::vector<std::string> all(n.gripLabels.begin(), n.gripLabels.end());
        all.push_back(n.slaveLabel);
        all.insert(all.end(), n.targets.begin(), n.targets.end());
        return all;
    };
    ProfileDocument doc;
    // Chain 2 is on data port 4 so that setting the slave port to 4 below gives the slave label a
    // chain to name.
    chain(doc, 2, 13, 4);
    auto before = everything(doc);
    doc.select(selectControl("sr_03_typ"), 5);
    EXPECT_NE(everything(doc), before);
    EXPECT_TRUE(listed(selectControl("sr_03_typ").index));
    // Taken again, or the board change above would hide whether the slave port changes anything.
    before = everything(doc);
    doc.setDigit(digitControl("slv_port"), 4);
    EXPECT_NE(everything(doc), before);
    EXPECT_TRUE(listed(digitControl("slv_port").index));
    EXPECT_TRUE(listed(digitControl("sr_02_dat").index));
    // For the colours only their place in the list is checked, not a change of a name.
    for (const char *colour : { "rgb_mode_0", "rgb_mode_5", "rgb_mode_16", "sf_zoom_rgb" })
        EXPECT_TRUE(listed(colorControl(colour).index)) << colour;

    before = everything(doc);
    // None of these three enters a name, so they must neither change one nor be listed.
    doc.setDigit(digitControl("sr_02_kol"), 3);
    doc.select(selectControl("pov_1"), 1);
    doc.setDigit(digitControl("btn_mode_1"), 7);
    EXPECT_EQ(everything(doc), before);
    for (std::size_t control :
        { digitControl("sr_02_kol").index, selectControl("pov_1").index, digitControl("btn_mode_1").index })
        EXPECT_FALSE(listed(control)) << control;
}

TEST(LedNames, SlaveLabelNamesTheLastChainOnTheSlavePort)
{
    struct Case {
        const char *what;
        int slavePort;
        // Entry 0 belongs to chain 1, entry 3 to chain 4.
        std::array<int, 4> dataPorts;
        std::string expected;
    };
    const Case cases[] = {
        { "port 0: not used even when a chain sits on 0", 0, { 0, 3, 3, 0 },
            "Slave device Port and Colors (not used)" },
        { "no chain on the port", 3, { 1, 2, 4, 5 }, "Slave device Port and Colors (not used)" },
        { "chains 1 and 4 on port 3: chain 4 wins", 3, { 3, 2, 4, 3 },
            "Slave device Port and Colors ( [G4] " + boardText(4) + " )" },
        { "one chain", 2, { 3, 2, 4, 3 }, "Slave device Port and Colors ( [G2] " + boardText(2) + " )" },
    };
    for (const Case &c : cases) {
        ProfileDocument doc;
        // Chain n gets board type n, so the board text in the label shows which chain was chosen.
        for (int n = 1; n <= 4; ++n)
            chain(doc, n, n, c.dataPorts[static_cast<std::size_t>(n - 1)]);
        doc.setDigit(digitControl("slv_port"), c.slavePort);
        EXPECT_EQ(ledNames(doc).slaveLabel, c.expected) << c.what;
    }
}

TEST(LedOutputs, DataByteIsTheColourCodeWithBitSeven)
{
    // Bit 7 adds 128 to the code: red is code 3, so 131, and white is 63, so 191.
    EXPECT_EQ(ledDataByte(Rgb { 255, 0, 0 }), 131);
    EXPECT_EQ(ledDataByte(Rgb { 0, 0, 0 }), 128);
    EXPECT_EQ(ledDataByte(Rgb { 255, 255, 255 }), 128 + 63);
    EXPECT_EQ(ledDataByte(Rgb { 0, 128, 64 }), 128 + 24);
}

TEST(LedOutputs, TestColoursByTargetFillTheirGroupsInLedOrder)
{
    TestColours colours;
    const Rgb red { 255, 0, 0 };
    // These are the first and last target of each group. atTarget must give a pointer for each of
    // them, since the result is dereferenced at once.
    for (int target : { 1, 4, 5, 24, 25, 44, 45, 54 })
        *colours.atTarget(target) = red;
    // None of these numbers stands for a single LED, so there is no colour to point at; 59, for
    // one, is the whole extra group.
    for (int target : { 0, 55, 59, -1 })
        EXPECT_EQ(colours.atTarget(target), nullptr) << target;
    // The index within a group is the target less the group's first target, so target 24 lands in
    // onBoard[19].
    const TestBytes bytes = testBytes(colours);
    EXPECT_EQ(bytes.grips[0], 131);
    EXPECT_EQ(bytes.grips[3], 131);
    // An LED left alone is black, which still carries bit 7.
    EXPECT_EQ(bytes.grips[1], 128);
    EXPECT_EQ(bytes.onBoard[0], 131);
    EXPECT_EQ(bytes.onBoard[19], 131);
    EXPECT_EQ(bytes.slave[0], 131);
    EXPECT_EQ(bytes.slave[19], 131);
    EXPECT_EQ(bytes.extra[0], 131);
    EXPECT_EQ(bytes.extra[9], 131);
    EXPECT_EQ(bytes.extra[5], 128);
}

TEST(LedOutputs, SetAllOnBoardSkipsLedsThatAreNotFitted)
{
    ProfileDocument doc;
    const Rgb before { 64, 0, 0 };
    const Rgb after { 0, 0, 255 };
    for (int n = 1; n <= kOnBoard; ++n) {
        doc.setColour(colorControl(numberedName("cnt_led_rgb_", n)), before);
        // Every third LED, 3, 6 and so on up to 18, gets the type for not fitted and must keep its
        // old colour.
        doc.select(selectControl(numberedName("cnt_led_typ_", n)), n % 3); // "---", "RGB", "GRB"
    }
    setAllOnBoard(doc, after);
    for (int n = 1; n <= kOnBoard; ++n)
        EXPECT_EQ(doc.colour(colorControl(numberedName("cnt_led_rgb_", n))), n % 3 == 0 ? before : after) << n;

    // Slave and extra LEDs are all set, without such an exception.
    setAllSlave(doc, after);
    setAllExtra(doc, after);
    for (int n = 1; n <= kSlave; ++n)
        EXPECT_EQ(doc.colour(colorControl(numberedName("slv_led_rgb_", n))), after);
    for (int n = 1; n <= kExtra; ++n)
        EXPECT_EQ(doc.colour(colorControl(numberedName("ext_led_rgb_", n))), after);
}

TEST(LedOutputs, PickTakesTheTargetOnlyForIndicationsAndNothingChangesNothing)
{
    ProfileDocument doc;
    const ColorControl stored = colorControl("cnt_led_rgb_3");
    const ColorControl indication = colorControl("rgb_mode_09");
    doc.setTag(stored, 7);
    doc.setTag(indication, 30);
    doc.setColour(indication, Rgb { 64, 64, 64 });

    // Without a pick the call returns false and leaves both the colour and the target alone.
    EXPECT_FALSE(applyPick(doc, indication, std::nullopt, true));
    EXPECT_EQ(doc.tag(indication), 30);
    EXPECT_EQ(doc.colour(indication), (Rgb { 64, 64, 64 }));

    // The last argument says whether the control is an indication. For a stored LED colour the
    // picked target 12 is dropped and tag 7 stays.
    EXPECT_TRUE(applyPick(doc, stored, ColourPick { Rgb { 255, 0, 0 }, 12 }, false));
    EXPECT_EQ(doc.tag(stored), 7);
    EXPECT_EQ(doc.colour(stored), (Rgb { 255, 0, 0 }));

    // reset in the picker: black and target 0
    EXPECT_TRUE(applyPick(doc, indication, ColourPick { Rgb {}, 0 }, true));
    // An indication does take the target, so 0 replaces 30.
    EXPECT_EQ(doc.tag(indication), 0);
    EXPECT_EQ(doc.colour(indication), Rgb {});
}

TEST(LedOutputs, StoredLedGroupsSurviveTheImageAndTheExchangeFile)
{
    // The fixed seed makes a failing run repeatable; the run number is printed with each mismatch.
    std::mt19937 rng(5);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int run = 0; run < 20; ++run) {
        ProfileDocument doc;
        // Drawn from the 64 codes, since other colours would not come back unchanged from storage.
        auto colour = [&] { return colourOfCode(static_cast<std::uint8_t>(pick(0, 63))); };
        for (int n = 1; n <= kOnBoard; ++n) {
            doc.setColour(colorControl(numberedName("cnt_led_rgb_", n)), colour());
            doc.select(selectControl(numberedName("cnt_led_typ_", n)), pick(0, 2));
        }
        for (int n = 1; n <= kSlave; ++n)
            doc.setColour(colorControl(numberedName("slv_led_rgb_", n)), colour());
        for (int n = 1; n <= kExtra; ++n)
            doc.setColour(colorControl(numberedName("ext_led_rgb_", n)), colour());
        for (int n = 1; n <= kGrips; ++n)
            doc.setColour(colorControl(numberedName("stk_led_rgb_", n)), colour());
        // Indications 9 to 16 have two-digit names such as rgb_mode_09. Each has a colour, a
        // target kept in the colour's tag, a number from 0 to 128 and a type.
        for (int n = 9; n <= 16; ++n) {
            doc.setColour(colorControl(numberedName("rgb_mode_", n, 2)), colour());
            doc.setTag(colorControl(numberedName("rgb_mode_", n, 2)), pick(0, 59));
            doc.setDigit(digitControl(numberedName("btn_mode_", n, 2)), pick(0, 128));
            doc.select(selectControl(numberedName("typ_mode_", n, 2)), pick(0, 2));
        }
        doc.setDigit(digitControl("slv_port"), pick(0, 8));
        doc.setDigit(digitControl("ext_port"), pick(0, 8));

        ConfigRecord record;
        GUI_TO_CNF(doc, record);
        ProfileDocument fromImage;
        CNF_TO_GUI(record, fromImage);
        // The file is written from the document that came back from the record, so both steps have
        // to hold for fromFile to match.
        ProfileDocument fromFile;
        ASSERT_TRUE(importProfileXml(fromFile, profileXml(fromImage)));

        for (const ProfileDocument *back : { &fromImage, &fromFile }) {
            // Walks the schema rather than the names used above, so a control added to these
            // groups later is compared too.
            for (const GroupDefinition &group : profileSchema().groups) {
                if (group.name != "GroupBox_LedsOnMaster" && group.name != "GroupBox_LedsOnSlave"
                    && group.name != "GroupBox_SimpleIndication")
                    continue;
                for (std::size_t c : group.controls) {
                    const std::string &name = profileSchema().controls[c].name;
                    if (name.ends_with("_all") || name == "JvTransparentButton1")
                        continue; // SET ALL buttons, not stored in the image
                    // Both results are held against the original document, not against each other,
                    // so a loss that they share is still found.
                    ASSERT_EQ(back->data(c), doc.data(c)) << "run " << run << " " << name;
                    ASSERT_EQ(back->tagData(c), doc.tagData(c)) << "run " << run << " " << name;
                }
            }
        }
    }
}

} // namespace
