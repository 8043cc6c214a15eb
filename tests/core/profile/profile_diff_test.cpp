/*
 * Checks how two profiles are compared and how a change is named. storedDifferences looks at what
 * is left of a profile once it is stored, so the tests that edit a profile start from an already
 * stored one, change a few values and expect just those back.
 */
#include "core/profile/profile_diff.h"

#include "core/buttons/buttons_table.h"
#include "tests/fixtures/random_profile.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace kxr;

namespace {

// The pass through storedProfile first removes what storing would change, so that later only the
// edits count as differences.
ProfileDocument storedRandom(unsigned seed)
{
    std::mt19937 rng(seed);
    return storedProfile(test::randomDocument(rng));
}

std::size_t axisColumn(const char *caption)
{
    // The caption must exist in a new document, as the result is dereferenced at once.
    return *ProfileDocument().columnIndexByCaption(TableId::Axes, caption);
}

TEST(ProfileDiff, AProfileEqualsItselfAndItsStoredForm)
{
    for (unsigned seed : { 1u, 2u, 3u, 4u }) {
        std::mt19937 rng(seed);
        const ProfileDocument doc = test::randomDocument(rng);
        EXPECT_TRUE(documentDifferences(doc, doc).empty()) << seed;
        EXPECT_TRUE(storedDifferences(doc, doc).empty()) << seed;
        EXPECT_TRUE(storedDifferences(doc, storedProfile(doc)).empty()) << seed;
    }
}

TEST(ProfileDiff, NamesTheChangedCellsAndControls)
{
    const ProfileDocument before = storedRandom(5);
    ProfileDocument after = before;
    const std::size_t dz = axisColumn("DZ LOW");
    const std::size_t row = 3;
    const std::string oldDz = before.cell(TableId::Axes, row, dz);
    // Picks entry 2 if the random value is already entry 1, so the cell changes whatever the seed
    // gives.
    const std::string newDz(vocab::kDeadZones.text(oldDz == vocab::kDeadZones.text(1) ? 2 : 1));
    after.setCell(TableId::Axes, row, dz, newDz);
    const std::string oldMode = before.cell(TableId::Buttons, 1, buttons::kMode);
    const std::string newMode(vocab::kButtonModes.offered()[oldMode == vocab::kButtonModes.offered()[1] ? 2 : 1]);
    after.setCell(TableId::Buttons, 1, buttons::kMode, newMode);
    after.setCell(TableId::Axes, 0, dz, "shown in another language"); // captions are no change

    const auto diffs = storedDifferences(before, after);
    // Ends the test here if the count is wrong, before the entries are indexed.
    ASSERT_EQ(diffs.size(), 2u);
    EXPECT_EQ(diffs[0].page, "Axes");
    // rfind from position 0 can match only at the start, so the place must begin with the row's
    // first cell.
    EXPECT_EQ(diffs[0].place.rfind(before.cell(TableId::Axes, row, 0), 0), 0u) << diffs[0].place;
    EXPECT_NE(diffs[0].place.find("DZ LOW"), std::string::npos) << diffs[0].place;
    EXPECT_EQ(diffs[0].before, oldDz);
    EXPECT_EQ(diffs[0].after, newDz);
    EXPECT_EQ(describe(diffs[1]),
        "Buttons: " + before.cell(TableId::Buttons, 1, 0) + ", Mode: " + oldMode + " \u2192 " + newMode);
    EXPECT_FALSE(changesIdentity(diffs));
}

TEST(ProfileDiff, IdentityChangesAreMarked)
{
    struct Case {
        const char *control;
        std::string value;
        bool identity;
    };
    const Case cases[] = {
        { "dev_name", "Renamed stick", true },
        { "dev_vid", "1234", true },
        { "dev_pid", "4321", true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control);
        const ProfileDocument before = storedRandom(6);
        ProfileDocument after = before;
        after.setText(textControl(c.control), c.value);
        const auto diffs = storedDifferences(before, after);
        ASSERT_FALSE(diffs.empty());
        // For a control the place is its plain name, while a table cell is named by its row and
        // column.
        EXPECT_EQ(diffs[0].place, c.control);
        EXPECT_EQ(changesIdentity(diffs), c.identity);
    }
}

} // namespace
