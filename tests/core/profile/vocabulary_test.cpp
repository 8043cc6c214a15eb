/*
 * Pins down the fixed word lists of the profile format, where the position of an item is the code
 * that gets stored. The checks cover the length and uniqueness of the lists, the lookup from text
 * to code and back, and the tables built on them for add-on boards and LED targets. A failure here
 * usually means that an item was added, removed or moved, which would change the meaning of codes
 * already stored.
 */
#include "core/profile/vocabulary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace kxr;

TEST(Vocabulary, ListsHaveTheirLengthsAndUniqueItems)
{
    // the positions are stored codes, so the lengths are part of the format
    const std::vector<std::pair<const Vocabulary *, std::size_t>> expected {
        { &vocab::kAxisNames, 12 },
        { &vocab::kSources, 7 },
        { &vocab::kCalibrationTypes, 4 },
        { &vocab::kCurveTypes, 5 },
        { &vocab::kSmoothing, 8 },
        { &vocab::kRelativeModes, 4 },
        { &vocab::kMixModes, 4 },
        { &vocab::kAxisShiftStates, 7 },
        { &vocab::kOffsets, 4 },
        { &vocab::kDeadZones, 16 },
        { &vocab::kAxisButtonTypes, 2 },
        { &vocab::kThrottleLockModes, 3 },
        { &vocab::kDetentModes, 3 },
        { &vocab::kCurveSetTypes, 2 },
        { &vocab::kLiteInversion, 2 },
        { &vocab::kButtonModes, 16 },
        { &vocab::kButtonShifts, 8 },
        { &vocab::kDelayTimers, 8 },
        { &vocab::kClickTimers, 15 },
        { &vocab::kToggleModes, 2 },
        { &vocab::kEncoderModes, 3 },
        { &vocab::kAlpsModes, 3 },
        { &vocab::kModeTypes, 4 },
        { &vocab::kPovModes, 4 },
        { &vocab::kPins, 49 },
        { &vocab::kAddOnBoardTypes, 28 },
        { &vocab::kAddOnBoardNames, 28 },
        { &vocab::kLedTypes, 3 },
        { &vocab::kIndicationTypes, 3 },
        { &vocab::kDeviceSides, 3 },
        { &vocab::kBootDelays, 4 },
        { &vocab::kDeviceModes, 2 },
        { &vocab::kPcbs, 10 },
        { &vocab::kBaseKeys, 15 },
        { &vocab::kGripKeys, 36 },
        { &vocab::kPanelKeys, 5 },
        { &vocab::kBaseChoiceFirst, 1 },
        { &vocab::kGripChoiceFirst, 1 },
        { &vocab::kPanelChoiceFirst, 1 },
    };
    // Compares with the full register of lists, so a new vocabulary fails here until its length is
    // entered in the table above.
    ASSERT_EQ(expected.size(), vocab::all().size()) << "a list without a length check";

    std::set<std::string_view> names;
    for (const auto &[list, size] : expected) {
        EXPECT_EQ(list->size(), size) << list->name();
        // The second member of the insert result is false when the name was already in the set.
        EXPECT_TRUE(names.insert(list->name()).second) << "two lists named " << list->name();
        // reserved trailing codes are empty; every offered item is a distinct, non-empty text
        std::set<std::string_view> seen;
        for (std::string_view item : list->offered()) {
            EXPECT_FALSE(item.empty()) << list->name();
            EXPECT_TRUE(seen.insert(item).second) << list->name() << ": " << item;
        }
        // offered() is the leading part of items(), so this walks the reserved tail. For
        // kButtonModes that is 16 - 11 = 5 codes, which keep their places in the format but have
        // no text to choose.
        for (std::string_view item : list->items().subspan(list->offered().size()))
            EXPECT_TRUE(item.empty()) << list->name();
    }
    EXPECT_EQ(vocab::kButtonModes.offered().size(), 11u);
    EXPECT_EQ(vocab::kButtonShifts.offered().size(), 7u);
}

// Lookup is by exact text, including case. Unknown text gives 0, which is also the position of the
// first item, so a caller can't tell the two apart by the code alone.
TEST(Vocabulary, CodesOfKnownItemsAndZeroForUnknownText)
{
    struct Case {
        const Vocabulary *list;
        std::string_view text;
        std::size_t code;
    };
    for (const Case &c : {
             Case { &vocab::kAxisNames, "[service]", 11 },
             Case { &vocab::kSources, "KXR_Stick", 6 },
             Case { &vocab::kSources, "KXR_Sens2", 0 }, // not a list item, though the port rules know it
             Case { &vocab::kOffsets, "270°", 3 },
             Case { &vocab::kDeadZones, "15%", 15 },
             Case { &vocab::kDeadZones, "7%", 7 },
             Case { &vocab::kButtonModes, "Press and hold", 10 },
             Case { &vocab::kButtonModes, "normal", 0 }, // exact match only
             Case { &vocab::kButtonShifts, "S5", 6 },
             Case { &vocab::kDelayTimers, "100 ms (default)", 5 },
             Case { &vocab::kClickTimers, "96 ms (default)", 6 },
             Case { &vocab::kClickTimers, "224 ms", 14 },
             Case { &vocab::kPins, "F7", 48 },
             Case { &vocab::kPins, "C3", 20 },
             Case { &vocab::kPcbs, "KXR.CNT.V08", 9 },
             Case { &vocab::kBaseKeys, "[FLIGHT BASE] KXR Brannok-D", 14 },
             Case { &vocab::kGripKeys, "[COLLECTIVE GRIP] KXR Corvus-70 (Hold Modifiers)", 35 },
             Case { &vocab::kGripKeys, "[FLIGHT GRIP] KXR Meridian ORIN", 19 },
             Case { &vocab::kPanelKeys, "[RUDDER] KXR Dunmar-TX Rudder Pedals (OUT Slave mode)", 4 },
             Case { &vocab::kPanelKeys, "no such panel", 0 },
         }) {
        EXPECT_EQ(c.list->indexOf(c.text), c.code) << c.list->name() << ": " << c.text;
    }
    // A code past the end, here 99 in a list of 7, yields empty text instead of reading outside
    // the list.
    EXPECT_EQ(vocab::kSources.text(99), "");
}

TEST(Vocabulary, AddOnBoardsByIdAndLedTargets)
{
    // pin item k is port (k - 1) / 8, pin (k - 1) % 8
    for (std::size_t k = 1; k < vocab::kPins.size(); ++k) {
        // Item 0 is not a pin, hence the k - 1. For k = 20, 19 / 8 = 2 gives 'C' and 19 % 8 = 3
        // gives '3', so the text is "C3", the same pair as in the lookup test above.
        const std::string expected { static_cast<char>('A' + (k - 1) / 8), static_cast<char>('0' + (k - 1) % 8) };
        EXPECT_EQ(vocab::kPins.text(k), expected);
    }

    // A board's id and its position in the list are different numbers: id 1 sits at position 2 and
    // id 26 at 27, the last of the 28. An id without a board falls back to position 0.
    EXPECT_EQ(vocab::boardIndexOfId(0), 0u);
    EXPECT_EQ(vocab::boardIndexOfId(1), 2u);
    EXPECT_EQ(vocab::boardIndexOfId(26), 27u);
    EXPECT_EQ(vocab::boardIndexOfId(27), 0u);
    EXPECT_EQ(vocab::boardOfId(12).name, "KXR-ORIN");
    EXPECT_EQ(vocab::boardOfId(12).length, 12);
    // An unknown id still gives a usable entry, recognisable by its zero byte count.
    EXPECT_EQ(vocab::boardOfId(40).bytes, 0);

    // The values passed are positions in the board list and not ids: 27 names a board below,
    // although no board has that id. A 0 makes the slot "not used".
    const auto targets = vocab::ledTargets({ 0, 0, 3, 27 });
    ASSERT_EQ(targets.size(), vocab::kLedTargets);
    EXPECT_EQ(targets[0], "LED Disabled/Click to select");
    EXPECT_EQ(targets[2], "[G2] not used");
    EXPECT_EQ(targets[3], "[G3] [VESK] KXR Meridian VESK Grip");
    EXPECT_EQ(targets[4], "[G4] [THRPNLV4] KXR SV-20 Throttle Panel v4");
    // The checks sit at the first and last entries of the blocks, so one entry too many or too few
    // shifts a later index. On-board LED n is at 4 + n, which puts #20 at 24 and the first slave
    // at 25.
    EXPECT_EQ(targets[5], "[B01] On-board #01");
    EXPECT_EQ(targets[24], "[B20] On-board #20");
    EXPECT_EQ(targets[25], "[S01] Slave #01");
    EXPECT_EQ(targets[54], "[X10] ExGrp #10");
    EXPECT_EQ(targets[55], "[ALL] All RGB LEDs");
    EXPECT_EQ(targets[59], "[EXT] All ExGrp");
}
