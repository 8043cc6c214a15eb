/*
 * Drives CurveEditor over the four curve sets of a profile, from drawing geometry to stored
 * points. A test stores or clears sets in a ProfileDocument, shows one in the editor, and then
 * presses, drags, types or switches, checking the editor values, the layout and the stored set
 * together. The editor has 21 values: a Normal set uses the first 11, and a Symmetrical one uses
 * them all, with editor i mirrored by 22 - i around the centre 11.
 */
#include "core/axes/curves.h"

#include "core/profile/profile_document.h"
#include "core/profile/profile_schema.h"

#include <gtest/gtest.h>

#include <array>

using namespace kxr;

namespace {

// With a margin of 10 on each side 680 by 380 pixels remain, so 11 points stand 68 apart, 21 stand
// 34 apart, and one unit of value is 1.9 pixels high.
constexpr int kW = 700;
constexpr int kH = 400;

CurveSet setOf(CurveSetType type, std::array<int, 11> points)
{
    return CurveSet { type, points };
}

// a symmetrical set 1 with point p holding 100 + p, so every mapping shows
CurveEditor symmetricalEditor(ProfileDocument &doc)
{
    storeCurveSet(doc, 1, setOf(CurveSetType::Symmetrical, { 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111 }));
    CurveEditor e(kW, kH);
    e.show(doc, 1);
    return e;
}

} // namespace

TEST(CurveSets, ANewProfileShowsSetOneAsAStraightMiddleLine)
{
    ProfileDocument doc;
    CurveEditor e(kW, kH);
    ASSERT_TRUE(e.show(doc, 1));
    EXPECT_EQ(e.type(), CurveSetType::Normal);
    const CurveLayout &l = e.layout();
    ASSERT_EQ(l.points, 11);
    EXPECT_EQ(l.stepX, 68);
    EXPECT_EQ(l.stepY, 19);
    for (int i = 1; i <= 11; ++i) {
        EXPECT_EQ(e.editor(i), 100);
        EXPECT_EQ(l.position[i - 1], (CurvePoint { (i - 1) * 68 + 10, kH / 2 })) << i;
    }
    // A set number outside 1..4 is refused and the shown set stays.
    EXPECT_FALSE(e.show(doc, 5));
    EXPECT_FALSE(e.show(doc, 0));
    EXPECT_EQ(e.activeSet(), 1);
}

TEST(CurveSets, EditorsMirrorASymmetricalSetAndKeepTheirOrderForANormalOne)
{
    ProfileDocument doc;
    CurveEditor e = symmetricalEditor(doc);
    EXPECT_EQ(e.layout().points, 21);
    EXPECT_EQ(e.layout().stepX, 34);
    // editor 11 is the centre (point 1); outwards on both sides the points climb to 11
    const CurveEditors expected { 111, 110, 109, 108, 107, 106, 105, 104, 103, 102, 101, 102, 103, 104, 105, 106, 107,
        108, 109, 110, 111 };
    EXPECT_EQ(e.editors(), expected);
    // Saving a Symmetrical set reads the centre and the right half, so point p comes from editor
    // 10 + p.
    EXPECT_EQ(saveEditors(CurveSetType::Symmetrical, e.editors()), curveSet(doc, 1));

    // a Normal set loads editors 1..11 and leaves the hidden ones as they were
    CurveEditors editors = expected;
    loadEditors(setOf(CurveSetType::Normal, { 0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200 }), editors);
    EXPECT_EQ(editors[0], 0);
    EXPECT_EQ(editors[10], 200);
    EXPECT_EQ(editors[11], 102);
    EXPECT_EQ(editors[20], 111);
}

// The value is the distance up from the lower margin divided by the pixels per unit. On a height
// of 400, y 11 gives 379 / 1.9 = 199.47, so 199, and back again value 150 is drawn at 390 - 285 =
// 105.
TEST(CurveSets, ValuesAndHeightsConvertWithTiesToEven)
{
    struct Case {
        int height;
        int y;
        int value;
    };
    const Case cases[] = {
        { 400, 10, 200 },
        { 400, 390, 0 },
        { 400, 200, 100 },
        { 400, 11, 199 },
        // (y - 10) / 2 on a 420 area: 199.5 rounds to 200, 198.5 to 198
        { 420, 11, 200 },
        { 420, 13, 198 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(curveValueAt(c.height, c.y), c.value) << c.height << " " << c.y;
    EXPECT_EQ(curveY(400, 200), 10);
    EXPECT_EQ(curveY(400, 0), 390);
    EXPECT_EQ(curveY(400, 150), 105);
    EXPECT_EQ(curveY(400, 1), 388); // 388.1
}

TEST(CurveSets, DraggingPointFourOfASymmetricalSetToTheTopMovesItsMirror)
{
    ProfileDocument doc;
    CurveEditor e = symmetricalEditor(doc);
    const CurvePoint p4 = e.layout().position[3];
    // The press is off the point by 3 and 5 pixels, still in range. The move then sets the value
    // from its own y, so this offset does not carry over.
    e.press(p4.x + 3, p4.y - 5);
    EXPECT_EQ(e.selection(), (CurveSelection { 4, 18 }));
    EXPECT_TRUE(e.move(doc, p4.x, 10));
    EXPECT_EQ(e.editor(4), 200);
    EXPECT_EQ(e.editor(18), 200);
    EXPECT_EQ(e.layout().position[3].y, 10);
    EXPECT_EQ(e.layout().position[17].y, 10);
    // point 8 of the stored set is the pair's point; nothing else moved
    const CurveSet stored = curveSet(doc, 1);
    // Left of the centre, editor i belongs to stored point 12 - i, so editor 4 is point 8 at index
    // 7.
    EXPECT_EQ(stored.points[7], 200);
    EXPECT_EQ(stored.points[6], 107);
    EXPECT_EQ(stored.points[0], 101);
    // above the grid the drag stops
    EXPECT_FALSE(e.move(doc, p4.x, 5));
    e.release();
    EXPECT_EQ(e.selection(), CurveSelection {});
    EXPECT_FALSE(e.dragging());
}

TEST(CurveSets, DraggingTheCentreMovesOnlyTheCentre)
{
    ProfileDocument doc;
    CurveEditor e = symmetricalEditor(doc);
    const CurvePoint centre = e.layout().position[10];
    e.press(centre.x, centre.y);
    // The mirror of 11 would be 11 itself, so the second half of the selection stays 0.
    EXPECT_EQ(e.selection(), (CurveSelection { 11, 0 }));
    EXPECT_TRUE(e.move(doc, centre.x, 390));
    EXPECT_EQ(e.editor(11), 0);
    EXPECT_EQ(e.editor(10), 102);
    EXPECT_EQ(e.editor(12), 102);
    EXPECT_EQ(curveSet(doc, 1).points[0], 0);
}

TEST(CurveSets, AClickBetweenPointsSelectsNothingAndTheDragChangesNothing)
{
    ProfileDocument doc;
    CurveEditor e(kW, kH);
    e.show(doc, 1);
    const ProfileDocument before = doc;
    // 34 pixels right of point 1: 26 from point 2
    e.press(10 + 34, 200);
    EXPECT_EQ(e.selection(), CurveSelection {});
    // A press inside the grid starts a drag even when it hits no point; move then has nothing to
    // change and returns false.
    EXPECT_TRUE(e.dragging());
    EXPECT_FALSE(e.move(doc, 44, 50));
    EXPECT_EQ(doc, before);
    // 8 pixels off is outside the range, 7 inside
    e.press(10 + 8, 200);
    EXPECT_EQ(e.selection().a, 0);
    // The range is measured on each axis separately, so 7 pixels off in both directions still
    // hits, though the straight distance is almost 10.
    e.press(10 + 7, 200 + 7);
    EXPECT_EQ(e.selection().a, 1);
    EXPECT_EQ(e.selection().b, 0); // a Normal set has no mirrors
    // a press in the margin is ignored altogether
    e.release();
    e.press(5, 200);
    EXPECT_FALSE(e.dragging());
}

TEST(CurveSets, TheHandShowsCloseToAPoint)
{
    ProfileDocument doc;
    CurveEditor e(kW, kH);
    EXPECT_FALSE(e.handCursor(10, 200)); // nothing shown yet
    e.show(doc, 1);
    // The cursor range is one pixel tighter than the one for a press: 6 pixels off shows the hand,
    // 7 does not, yet a press there selects.
    EXPECT_TRUE(e.handCursor(16, 206));
    EXPECT_FALSE(e.handCursor(17, 200));
}

TEST(CurveSets, SwitchingTheTypeReordersThePoints)
{
    ProfileDocument doc;
    CurveEditor e = symmetricalEditor(doc);
    // Editors 1..11 become the new points from left to right, so the old centre 101 is now the
    // right end. The right half leaves the stored set and survives only in the hidden editors
    // 12..21.
    e.changeType(doc, CurveSetType::Normal);
    EXPECT_EQ(curveSet(doc, 1), setOf(CurveSetType::Normal, { 111, 110, 109, 108, 107, 106, 105, 104, 103, 102, 101 }));
    EXPECT_EQ(e.layout().points, 11);

    // back to Symmetrical takes editors 11..21: 101 from the Normal set, then what 12..21 held
    e.changeType(doc, CurveSetType::Symmetrical);
    EXPECT_EQ(
        curveSet(doc, 1), setOf(CurveSetType::Symmetrical, { 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111 }));
    EXPECT_EQ(e.layout().points, 21);
}

TEST(CurveSets, EditingAPointStoresItAndMirrorsSymmetricalOnes)
{
    ProfileDocument doc;
    CurveEditor e = symmetricalEditor(doc);
    // Editor 20 is mirrored by 2 and stored as point 10, at index 9.
    e.editPoint(doc, 20, 150);
    EXPECT_EQ(e.editor(2), 150);
    EXPECT_EQ(curveSet(doc, 1).points[9], 150);
    EXPECT_EQ(e.layout().position[1].y, curveY(kH, 150));

    e.show(doc, 2); // Normal: the hidden editors are out of reach
    e.editPoint(doc, 15, 0);
    EXPECT_EQ(curveSet(doc, 2), setOf(CurveSetType::Normal, { 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100 }));
    // Values above the range are stored as its top, 200.
    e.editPoint(doc, 3, 250);
    EXPECT_EQ(curveSet(doc, 2).points[2], 200);
}

TEST(CurveSets, ClearingResetsTheShownSetOrAllOfThem)
{
    ProfileDocument doc;
    for (int set = 1; set <= 4; ++set)
        storeCurveSet(doc, set, setOf(CurveSetType::Symmetrical, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }));
    CurveEditor e(kW, kH);
    e.show(doc, 3);
    e.clearShown(doc);
    const CurveSet flat = setOf(CurveSetType::Normal, { 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100 });
    EXPECT_EQ(curveSet(doc, 3), flat);
    EXPECT_EQ(curveSet(doc, 2).type, CurveSetType::Symmetrical);
    EXPECT_EQ(e.activeSet(), 3);
    // All 21 are checked although a Normal set shows 11: a stale hidden value would return on a
    // switch to Symmetrical.
    for (int i = 1; i <= 21; ++i)
        EXPECT_EQ(e.editor(i), 100);

    // Besides clearing the four sets, this goes back to showing set 1, whereas clearShown stays on
    // its set.
    e.clearAll(doc);
    for (int set = 1; set <= 4; ++set)
        EXPECT_EQ(curveSet(doc, set), flat) << set;
    EXPECT_EQ(e.activeSet(), 1);
}
