#include "core/profile/undo_history.h"

#include "core/buttons/buttons_table.h"
#include "tests/fixtures/random_profile.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace kxr;

namespace {

// The edit must really change the document loaded from seed 1, since the test that runs these
// cases stops at one that leaves the snapshot as it was.
struct EditCase {
    const char *name;
    std::function<void(ProfileDocument &)> edit;
};

// Every kind of change the pages make: one control of each kind, a cell, a row operation, a
// run of many changes (wizard, editor SAVE, calibration) and a whole import.
std::vector<EditCase> editCases()
{
    return {
        { "text", [](ProfileDocument &d) { d.setText(textControl("dev_name"), "Left stick"); } },
        { "digit", [](ProfileDocument &d) { d.setDigit(digitControl("sf_zon_prm_sw_low"), 17); } },
        { "range",
            [](ProfileDocument &d) {
                // 30 lies above the upper bound of 10 set next, so undo has to bring back both the
                // bounds and the value as it was before the step.
                d.setDigit(digitControl("ab_end_1"), 30);
                d.setRange(digitControl("ab_end_1"), 0, 10);
            } },
        { "check",
            [](ProfileDocument &d) {
                // Flips the present state instead of setting a fixed one, which could equal the
                // random document's value and change nothing.
                d.setChecked(checkControl("sr_01_chk"), !d.checked(checkControl("sr_01_chk")));
            } },
        { "select",
            [](ProfileDocument &d) {
                const auto c = selectControl("ab_typ_1");
                // Takes the next item and wraps at the end: with 5 items, selection 4 gives (4 +
                // 1) % 5 = 0. The list needs at least two items for this to be a change.
                d.select(c, (d.selected(c) + 1) % static_cast<int>(d.items(c).size()));
            } },
        { "selector items",
            [](ProfileDocument &d) {
                d.setItems(selectControl("ab_typ_1"), { "a", "b" });
            } },
        { "colour and tag",
            [](ProfileDocument &d) {
                d.setColour(colorControl("rgb_mode_0"), Rgb { 1, 2, 3 });
                d.setTag(colorControl("rgb_mode_0"), 3);
            } },
        { "axis cell", [](ProfileDocument &d) { d.setCell(TableId::Axes, 3, 5, "12"); } },
        { "button row swap",
            [](ProfileDocument &d) {
                d.setCell(TableId::Buttons, 1, buttons::kMode, "Toggle");
                d.swapRowCells(TableId::Buttons, 1, 2, buttons::kPhysical, buttons::kDelay);
            } },
        { "import",
            [](ProfileDocument &d) {
                // The seed must differ from the 1 used to load the document, or the import would
                // bring in the same content and leave nothing to undo.
                std::mt19937 rng(7);
                d.restore(test::randomDocument(rng).snapshot());
            } },
    };
}

ProfileDocument loaded(unsigned seed)
{
    std::mt19937 rng(seed);
    return test::randomDocument(rng);
}

TEST(UndoHistory, EveryKindOfEditUndoesAndRedoesExactly)
{
    for (const EditCase &c : editCases()) {
        SCOPED_TRACE(c.name);
        ProfileDocument doc = loaded(1);
        // Built after the document is filled, so the loaded content is the starting point and not
        // a step of its own.
        UndoHistory history(doc);
        const auto before = doc.snapshot();
        {
            // The inner scope matters: the step closes in its destructor, and the snapshot and the
            // count below need it closed.
            EditStep step(history);
            c.edit(doc);
        }
        const auto after = doc.snapshot();
        ASSERT_NE(before, after);
        EXPECT_EQ(history.undoCount(), 1u);
        history.undo();
        EXPECT_EQ(doc.snapshot(), before);
        EXPECT_FALSE(history.canUndo());
        history.redo();
        EXPECT_EQ(doc.snapshot(), after);
        EXPECT_FALSE(history.canRedo());
    }
}

// The history is carried through the whole test, so the expected undo counts build on each other:
// 0, 1, 2, 4 and at last 5. A block added or moved here shifts the numbers after it.
TEST(UndoHistory, StepsGroupNestAndLeaveNoEmptyTrace)
{
    ProfileDocument doc;
    UndoHistory history(doc);
    int pendingCalls = 0;
    history.setPendingHandler([&] { ++pendingCalls; });

    { // an empty step, and one that changes a cell back and forth
        EditStep step(history);
    }
    {
        EditStep step(history);
        doc.setCell(TableId::Axes, 1, 2, "5");
        // Puts back the text that the cell of a fresh document holds. The step then has no net
        // change and must leave no entry, although two writes took place.
        doc.setCell(TableId::Axes, 1, 2, std::string(kEmptyCell));
    }
    EXPECT_EQ(history.undoCount(), 0u);

    { // nested steps are one step, a drag of many moves too
        EditStep outer(history);
        // Each inner step ends inside the loop, yet only the end of the outer one records
        // anything, so fifty moves cost a single undo.
        for (int i = 0; i < 50; ++i) {
            EditStep inner(history);
            doc.setDigit(digitControl("sf_zon_prm_sw_low"), i);
        }
    }
    EXPECT_EQ(history.undoCount(), 1u);
    EXPECT_EQ(pendingCalls, 0);

    // changes outside a step wait for commit(); the owner hears once
    doc.setText(textControl("dev_name"), "a");
    doc.setText(textControl("dev_name"), "ab");
    // The second edit joins the changes already waiting, so the handler is not called again. It
    // was not called for edits made inside steps either, as the check for 0 above shows.
    EXPECT_EQ(pendingCalls, 1);
    EXPECT_TRUE(history.canUndo());
    history.commit();
    EXPECT_EQ(history.undoCount(), 2u);

    // a step begun while changes wait closes them first
    doc.setText(textControl("dev_name"), "abc");
    {
        EditStep step(history);
        doc.setDigit(digitControl("sf_zon_prm_sw_low"), 3);
    }
    // Two entries were there before. Opening the step closes the waiting "abc" as the third, and
    // the step itself becomes the fourth.
    EXPECT_EQ(history.undoCount(), 4u);

    // undo closes what waits too, then a new edit drops the redo branch
    doc.setChecked(checkControl("dev_split"), true);
    // The waiting check mark is first closed as the fifth step and then undone, which leaves four
    // steps to undo and one to redo.
    history.undo();
    EXPECT_FALSE(doc.checked(checkControl("dev_split")));
    EXPECT_EQ(history.redoCount(), 1u);
    doc.setDigit(digitControl("sf_zon_prm_sw_hgh"), 9);
    history.commit();
    EXPECT_EQ(history.redoCount(), 0u);
    EXPECT_EQ(history.undoCount(), 5u);
}

// With a limit of 3, the steps that wrote 1 and 2 fall out and those for 3, 4 and 5 stay. Undoing
// them all therefore stops at 2, the value before the oldest step kept, and not at the value of a
// fresh document.
TEST(UndoHistory, KeepsOnlyTheNewestStepsUpToItsLimit)
{
    ProfileDocument doc;
    UndoHistory history(doc, 3);
    for (int i = 1; i <= 5; ++i) {
        EditStep step(history);
        doc.setDigit(digitControl("sf_zon_prm_sw_low"), i);
    }
    EXPECT_EQ(history.undoCount(), 3u);
    while (history.canUndo())
        history.undo();
    EXPECT_EQ(doc.digit(digitControl("sf_zon_prm_sw_low")), 2);
}

TEST(UndoHistory, ModifiedFollowsTheSavedPoint)
{
    ProfileDocument doc;
    UndoHistory history(doc);
    doc.restore(loaded(3).snapshot()); // a load
    // The restore above happened under the history's eyes and would count as an edit. The reset
    // makes the loaded state the new saved point with nothing to undo.
    history.reset();
    EXPECT_FALSE(history.modified());
    EXPECT_FALSE(history.canUndo());

    doc.setCell(TableId::Axes, 2, 3, "9");
    EXPECT_TRUE(history.modified());
    history.undo();
    EXPECT_FALSE(history.modified());
    history.redo();
    EXPECT_TRUE(history.modified());
    history.markSaved(); // written to the controller
    EXPECT_FALSE(history.modified());
    EXPECT_TRUE(history.canUndo()); // a save keeps the history
    history.undo();
    // The saved point now lies one step ahead, on the redo side, so going back from it counts as a
    // modification too.
    EXPECT_TRUE(history.modified());

    // the captions follow the language: no edit, no step
    history.redo();
    // Row 0 of the axes table holds the captions. Changing one through applyCaptions must not
    // leave a change for commit() to record, or a switch of language would mark the profile as
    // unsaved.
    CaptionTranslation translation(kAxesCaptions);
    translation.setShown(doc.cell(TableId::Axes, 0, 2), "Zweite");
    doc.applyCaptions(TableId::Axes, translation);
    history.commit();
    EXPECT_FALSE(history.modified());
    EXPECT_EQ(history.redoCount(), 0u);
    // Takes back the "9" written to cell (2, 3). The caption has to keep its new text, so undo may
    // not simply put back a full copy of the old table.
    history.undo();
    EXPECT_EQ(doc.cell(TableId::Axes, 0, 2), "Zweite");
}

// what the program puts in the document itself is neither a step nor unsaved; the user's edits
// before and after it keep both
TEST(UndoHistory, AnAbsorbedChangeIsNoEditAndLeavesTheUsersOnesAlone)
{
    ProfileDocument doc;
    UndoHistory history(doc);
    doc.restore(loaded(3).snapshot());
    history.reset();
    const auto pcb = selectControl("dev_pcb");
    const int pcbBefore = doc.selected(pcb);

    history.absorb([&] { doc.select(pcb, pcbBefore + 1); });
    EXPECT_FALSE(history.modified());
    EXPECT_FALSE(history.canUndo());

    doc.setText(textControl("dev_name"), "Mine"); // waiting for its step
    history.absorb([&] { doc.select(pcb, pcbBefore + 2); });
    EXPECT_TRUE(history.modified());
    ASSERT_EQ(history.undoCount(), 1u);
    history.undo();
    EXPECT_FALSE(history.modified()) << "only the user's edit was unsaved";
    EXPECT_NE(doc.text(textControl("dev_name")), "Mine");
    EXPECT_EQ(doc.selected(pcb), pcbBefore + 2) << "the undo leaves what the program put there";
    history.redo();
    EXPECT_EQ(doc.text(textControl("dev_name")), "Mine");
    EXPECT_EQ(doc.selected(pcb), pcbBefore + 2);
}

TEST(UndoHistory, DescribesTheNextStepsAndTheUnsavedPages)
{
    ProfileDocument doc;
    UndoHistory history(doc);
    EXPECT_FALSE(history.nextUndo());
    {
        EditStep step(history);
        doc.setText(textControl("dev_name"), "Left stick");
    }
    doc.setCell(TableId::Buttons, 1, buttons::kMode, "Toggle");
    doc.setCell(TableId::Buttons, 2, buttons::kMode, "Toggle");
    // not yet closed: undo would take these back first
    auto next = history.nextUndo();
    // Stops the test before the lines below dereference an empty result.
    ASSERT_TRUE(next && next->first);
    EXPECT_EQ(next->changes, 2u);
    EXPECT_EQ(next->first->page, "Buttons");
    history.commit();
    {
        EditStep step(history, "Restore backup");
        // The inner step joins the outer one, and the outer label is the one that is kept.
        EditStep inner(history, "ignored");
        doc.setText(textControl("dev_vid"), "03EB");
    }
    EXPECT_EQ(history.nextUndo()->label, "Restore backup");
    EXPECT_FALSE(history.nextRedo());

    history.undo();
    history.undo();
    // Two undos took back the labelled restore and then the pair of button cells, so the pair is
    // the next redo and the dev_name step the next undo.
    EXPECT_EQ(history.nextRedo()->changes, 2u);
    next = history.nextUndo();
    ASSERT_TRUE(next && next->first);
    EXPECT_TRUE(next->label.empty());
    EXPECT_EQ(describe(*next->first), "Profile: dev_name: KXR NO PROFILE \u2192 Left stick");

    // The comparison is with the saved point, here the fresh document. The undone steps no longer
    // count, which leaves dev_name as the single difference.
    const auto unsaved = history.unsavedDifferences();
    ASSERT_EQ(unsaved.size(), 1u);
    EXPECT_EQ(unsaved[0].place, "dev_name");
    history.markSaved();
    EXPECT_TRUE(history.unsavedDifferences().empty());
}

// Two hundred random edits, some grouped, some outside a step, undone to the start.
TEST(UndoHistory, RandomHistoryUndoesToTheLoadedProfile)
{
    for (unsigned seed : { 11u, 12u, 13u }) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        // Both bounds are included, hence the "- 1" wherever a size is the limit. Document and
        // edits draw from the same generator, so a failing seed can be run again.
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        ProfileDocument doc = test::randomDocument(rng);
        UndoHistory history(doc);
        const auto start = doc.snapshot();
        const ProfileSchema &schema = profileSchema();

        auto oneChange = [&] {
            // Draws 3 to 6 all reach the default, so four in seven changes hit a control and the
            // rest are spread over cells, row swaps and whole imports.
            switch (pick(0, 6)) {
            case 0: {
                const auto table = pick(0, 1) ? TableId::Axes : TableId::Buttons;
                const TextTable &t = doc.table(table);
                // Rows start at 1 because row 0 holds the captions, which are not part of the undo
                // history.
                doc.setCell(table, static_cast<std::size_t>(pick(1, static_cast<int>(t.rows) - 1)),
                    static_cast<std::size_t>(pick(0, static_cast<int>(t.columns) - 1)), std::to_string(pick(0, 99)));
                break;
            }
            case 1:
                doc.swapRowCells(TableId::Buttons, static_cast<std::size_t>(pick(1, 127)),
                    static_cast<std::size_t>(pick(1, 128)), buttons::kPhysical, buttons::kDelay);
                break;
            case 2:
                doc.restore(test::randomDocument(rng).snapshot());
                break;
            default: {
                const std::size_t i = static_cast<std::size_t>(pick(0, static_cast<int>(schema.controls.size()) - 1));
                doc.setData(i, std::to_string(pick(0, 40)), std::to_string(pick(0, 3)));
                break;
            }
            }
        };

        // states[n] is the document after n recorded steps, so the list stays one longer than the
        // undo count.
        std::vector<ProfileDocument::State> states { start };
        for (int edit = 0; edit < 200; ++edit) {
            if (pick(0, 3) == 0) {
                oneChange();
                history.commit();
            } else {
                EditStep step(history);
                for (int n = pick(1, 4); n > 0; --n)
                    oneChange();
            }
            // An edit can end where it began, for instance by swapping a row with itself. The
            // history records no step for that, so no state may be added here either.
            if (doc.snapshot() != states.back())
                states.push_back(doc.snapshot());
            // The last entry of states is the present document, so one undo must give the entry
            // before it. The redo brings the document back in line with the list before the next
            // edit.
            if (pick(0, 9) == 0 && history.canUndo()) { // now and then back one step and on again
                history.undo();
                EXPECT_EQ(doc.snapshot(), states[states.size() - 2]);
                history.redo();
            }
        }
        // This also needs the default limit to be large enough for up to 200 steps, as a dropped
        // step would make the count too small.
        ASSERT_EQ(history.undoCount(), states.size() - 1);
        for (std::size_t s = states.size() - 1; s > 0; --s) {
            history.undo();
            ASSERT_EQ(doc.snapshot(), states[s - 1]) << "step " << s;
        }
        EXPECT_EQ(doc.snapshot(), start);
        // The history was created on the start state, so undoing everything also leads back to the
        // saved point.
        EXPECT_FALSE(history.modified());
        while (history.canRedo())
            history.redo();
        EXPECT_EQ(doc.snapshot(), states.back());
    }
}

} // namespace
