/*
 * Loads, edits, draws up and stores curve sets, each a type and a row of points kept in the
 * profile document. Editors are the points as shown: a Normal set shows its points directly, a
 * Symmetrical one shows them twice, mirrored around the centre editor. The editor object keeps
 * type, editors and layout in step, and each edit writes the whole set back at once. A drag runs
 * through press, move and release, and its moves end in the same edit step as a typed value.
 */
#include "core/axes/curves.h"

#include "core/axes/round_even.h"
#include "core/profile/profile_schema.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace kxr {

namespace {

bool validSet(int set)
{
    return set >= 1 && set <= curve::kSets;
}

// Sets are lettered in the control names: 1 gives "a", 2 gives "b".
std::string letter(int set)
{
    return std::string(1, static_cast<char>('a' + set - 1));
}

SelectControl typeControl(int set)
{
    return selectControl("crv_typ_" + letter(set));
}

DigitControl pointControl(int set, int point)
{
    return digitControl(numberedName("crv_eq_" + letter(set) + "_", point, 2));
}

std::size_t at(int number)
{
    return static_cast<std::size_t>(number - 1);
}

} // namespace

// A set number out of range gives a set with all points at kUnchanged and does not read the
// document.
CurveSet curveSet(const ProfileDocument &doc, int set)
{
    CurveSet out;
    out.points.fill(curve::kUnchanged);
    if (!validSet(set))
        return out;
    // a file may leave the selector empty; the page then shows it as Normal
    out.type = doc.selected(typeControl(set)) == 1 ? CurveSetType::Symmetrical : CurveSetType::Normal;
    for (int p = 1; p <= curve::kPoints; ++p)
        out.points[at(p)] = roundEven(doc.digit(pointControl(set, p)));
    return out;
}

// Values are clamped here as well, so the document gets points within 0..kMaximum whoever calls. A
// set number out of range writes nothing.
void storeCurveSet(ProfileDocument &doc, int set, const CurveSet &curves)
{
    if (!validSet(set))
        return;
    doc.select(typeControl(set), static_cast<int>(curves.type));
    for (int p = 1; p <= curve::kPoints; ++p)
        doc.setDigit(pointControl(set, p), std::clamp(curves.points[at(p)], 0, curve::kMaximum));
}

int shownPoints(CurveSetType type)
{
    return type == CurveSetType::Symmetrical ? curve::kEditors : curve::kPoints;
}

void loadEditors(const CurveSet &curves, CurveEditors &editors)
{
    if (curves.type == CurveSetType::Normal) {
        for (int j = 1; j <= curve::kPoints; ++j)
            editors[at(j)] = curves.points[at(j)];
        return;
    }
    // Point 1 sits in the centre: editor 11 takes point 1, and editors 1 and 21 both take point
    // 11. The second loop starts at 12 so that the centre is not loaded twice.
    for (int j = 1; j <= curve::kCentreEditor; ++j)
        editors[at(j)] = curves.points[at(12 - j)];
    for (int j = 12; j <= curve::kEditors; ++j)
        editors[at(j)] = curves.points[at(j - 10)];
}

CurveSet saveEditors(CurveSetType type, const CurveEditors &editors)
{
    CurveSet out;
    out.type = type;
    // A Symmetrical set is read from the centre to the right, editors 11..21 to points 1..11. The
    // left half is only its mirror and is not read.
    const int first = type == CurveSetType::Normal ? 1 : curve::kCentreEditor;
    for (int j = 1; j <= curve::kPoints; ++j)
        out.points[at(j)] = std::clamp(editors[at(first + j - 1)], 0, curve::kMaximum);
    return out;
}

// Partners add up to 22, such as 3 and 19. 0 means no partner: the centre, a Normal set or a
// number out of range.
int mirrorEditor(CurveSetType type, int editor)
{
    if (type != CurveSetType::Symmetrical || editor == curve::kCentreEditor || editor < 1 || editor > curve::kEditors)
        return 0;
    return 22 - editor;
}

// Screen y grows downwards, so kMaximum lies on the upper margin and 0 on the lower one.
int curveY(int height, int value)
{
    return roundEven(curve::kMargin + (curve::kMaximum - value) * (height - 2.0 * curve::kMargin) / curve::kMaximum);
}

// The inverse of curveY apart from rounding; the height has to be larger than both margins
// together.
int curveValueAt(int height, int y)
{
    return roundEven(curve::kMaximum - (y - curve::kMargin) * double(curve::kMaximum) / (height - 2 * curve::kMargin));
}

CurveLayout layoutCurve(int width, int height, CurveSetType type, const CurveEditors &editors)
{
    CurveLayout l;
    l.width = width;
    l.height = height;
    l.points = shownPoints(type);
    // The step is a whole number of pixels, so the last point can miss the right margin slightly:
    // 504 usable pixels and 11 points give steps of 50 and end at 500.
    l.stepX = roundEven((width - 2.0 * curve::kMargin) / (l.points - 1));
    l.stepY = roundEven((height - 2.0 * curve::kMargin) / 20);
    for (int i = 1; i <= l.points; ++i)
        l.position[at(i)] = CurvePoint { (i - 1) * l.stepX + curve::kMargin, curveY(height, editors[at(i)]) };
    return l;
}

// Where hit areas overlap, the point with the highest number wins, as the loop runs on after a
// match. A miss returns the default selection.
CurveSelection hitCurvePoint(const CurveLayout &layout, CurveSetType type, int x, int y)
{
    CurveSelection s;
    for (int i = 1; i <= layout.points; ++i) {
        const CurvePoint &p = layout.position[at(i)];
        if (std::abs(x - p.x) < curve::kHitRange && std::abs(y - p.y) < curve::kHitRange)
            s = CurveSelection { i, mirrorEditor(type, i) };
    }
    return s;
}

bool nearCurvePoint(const CurveLayout &layout, int x, int y)
{
    for (int i = 1; i <= layout.points; ++i) {
        const CurvePoint &p = layout.position[at(i)];
        if (std::abs(x - p.x) <= curve::kHandRange && std::abs(y - p.y) <= curve::kHandRange)
            return true;
    }
    return false;
}

// An invalid set leaves the shown one untouched. The layout comes last because it is computed from
// the type and the editors.
bool CurveEditor::show(const ProfileDocument &doc, int set)
{
    if (!validSet(set))
        return false;
    m_active = set;
    const CurveSet curves = curveSet(doc, set);
    m_type = curves.type;
    loadEditors(curves, m_editors);
    relayout();
    return true;
}

void CurveEditor::relayout()
{
    m_layout = layoutCurve(m_width, m_height, m_type, m_editors);
}

void CurveEditor::save(ProfileDocument &doc)
{
    storeCurveSet(doc, m_active, saveEditors(m_type, m_editors));
}

void CurveEditor::editPoint(ProfileDocument &doc, int number, int value)
{
    // a Normal set keeps editors 12..21 hidden; only what is shown can be edited
    if (number < 1 || number > shownPoints(m_type))
        return;
    value = std::clamp(value, 0, curve::kMaximum);
    // The partner gets the same value, which keeps both halves equal. Only y is updated, since x
    // does not depend on the value.
    for (int e : { number, mirrorEditor(m_type, number) }) {
        if (e == 0)
            continue;
        m_editors[at(e)] = value;
        m_layout.position[at(e)].y = curveY(m_height, value);
    }
    save(doc);
}

void CurveEditor::changeType(ProfileDocument &doc, CurveSetType type)
{
    // The type is set before saving, so the editors are read by the new type's rule: from
    // Symmetrical to Normal, editors 1..11 become the points. Showing the set again then reloads
    // the editors to match.
    m_type = type;
    save(doc);
    show(doc, m_active);
}

void CurveEditor::press(int x, int y)
{
    if (m_layout.points == 0)
        return;
    if (x < curve::kMargin || x > m_width - curve::kMargin || y < curve::kMargin || y > m_height - curve::kMargin)
        return;
    // A press that hits no point still starts a drag, but move ignores it because nothing is
    // selected.
    m_dragging = true;
    m_selection = hitCurvePoint(m_layout, m_type, x, y);
}

// Points move only vertically, so the x argument is unused. The result tells whether a new value
// was written.
bool CurveEditor::move(ProfileDocument &doc, int, int y)
{
    if (m_layout.points == 0 || !m_dragging || m_selection.a == 0)
        return false;
    if (y < curve::kMargin || y > m_height - curve::kMargin)
        return false;
    const int value = curveValueAt(m_height, y);
    // Several pixels can stand for one value, so an unchanged value is not stored again.
    if (value == editor(m_selection.a))
        return false;
    editPoint(doc, m_selection.a, value);
    return true;
}

void CurveEditor::release()
{
    m_selection = {};
    m_dragging = false;
}

void CurveEditor::clearShown(ProfileDocument &doc)
{
    // Loading a Normal set fills only editors 1..11, so the hidden ones have to be reset here.
    m_editors.fill(curve::kUnchanged);
    CurveSet cleared;
    cleared.points.fill(curve::kUnchanged);
    storeCurveSet(doc, m_active, cleared);
    show(doc, m_active);
}

void CurveEditor::clearAll(ProfileDocument &doc)
{
    m_editors.fill(curve::kUnchanged);
    CurveSet cleared;
    cleared.points.fill(curve::kUnchanged);
    for (int set = 1; set <= curve::kSets; ++set)
        storeCurveSet(doc, set, cleared);
    // Whichever set was shown before, the editor ends on set 1.
    show(doc, 1);
}

} // namespace kxr
