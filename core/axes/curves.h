#pragma once

#include "core/profile/profile_document.h"

#include <array>
#include <cstddef>

namespace kxr {

// The four response-curve sets of a profile: crv_typ_a..d and crv_eq_a_01..crv_eq_d_11.
namespace curve {
inline constexpr int kSets = 4;
inline constexpr int kPoints = 11; // stored per set
inline constexpr int kEditors = 21; // crv_01..crv_21 on the page
inline constexpr int kCentreEditor = 11; // a symmetrical set's centre
inline constexpr int kMaximum = 200;
inline constexpr int kUnchanged = 100;
inline constexpr int kLinearitySet = 4;
inline constexpr int kMargin = 10; // pixels between the area's edge and the grid
inline constexpr int kHitRange = 8; // a press selects a point closer than this
inline constexpr int kHandRange = 6; // the pointer turns into a hand this close
} // namespace curve

enum class CurveSetType { Normal = 0, Symmetrical = 1 };

struct CurveSet {
    CurveSetType type = CurveSetType::Normal;
    std::array<int, curve::kPoints> points {}; // point 1 at index 0

    friend bool operator==(const CurveSet &, const CurveSet &) = default;
};

// set 1..4; outside that range nothing is read or written
CurveSet curveSet(const ProfileDocument &doc, int set);
void storeCurveSet(ProfileDocument &doc, int set, const CurveSet &curves);

// The point editors crv_01..crv_21 (editor 1 at index 0).
using CurveEditors = std::array<int, curve::kEditors>;

// how many editors a set of that type shows
int shownPoints(CurveSetType type);
// CurveLoad: a Normal set fills editors 1..11 and leaves 12..21 alone; a Symmetrical one puts
// point 1 under the centre editor and mirrors the rest outwards
void loadEditors(const CurveSet &curves, CurveEditors &editors);
// CurveSave: the points the editors hold for a set of that type, within 0..200
CurveSet saveEditors(CurveSetType type, const CurveEditors &editors);
// the other editor a symmetrical edit moves along; 0 for the centre and for a Normal set
int mirrorEditor(CurveSetType type, int editor);

struct CurvePoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const CurvePoint &, const CurvePoint &) = default;
};

// CurveCalc's arithmetic for an area of width x height pixels.
struct CurveLayout {
    int width = 0;
    int height = 0;
    int points = 0; // bmp_points: 0 until a set is shown
    int stepX = 0; // bmp_stp_x
    int stepY = 0; // bmp_stp_y
    std::array<CurvePoint, curve::kEditors> position {}; // Curve: editor i at index i - 1
};
CurveLayout layoutCurve(int width, int height, CurveSetType type, const CurveEditors &editors);
// the y of a value 0..200 and the value a y within the grid stands for
int curveY(int height, int value);
int curveValueAt(int height, int y);

// A selected point and its mirror, 0 meaning none.
struct CurveSelection {
    int a = 0; // bmp_curve_a
    int b = 0; // bmp_curve_b
    friend bool operator==(const CurveSelection &, const CurveSelection &) = default;
};
// the press at (x, y): the last point within range and its mirror; nothing between points
CurveSelection hitCurvePoint(const CurveLayout &layout, CurveSetType type, int x, int y);
// the pointer is a hand over a point
bool nearCurvePoint(const CurveLayout &layout, int x, int y);

// The curves page without its window: the shown set, its editors, their layout and the mouse.
// Every change of an editor goes to the document at once, as the page's handlers do.
class CurveEditor {
public:
    explicit CurveEditor(int width = 700, int height = 400)
        : m_width(width)
        , m_height(height)
    {
        m_editors.fill(curve::kUnchanged);
    }

    // BtnCurveSetClick: load and lay out set 1..4; another number changes nothing
    bool show(const ProfileDocument &doc, int set);
    int activeSet() const { return m_active; }
    CurveSetType type() const { return m_type; }
    const CurveEditors &editors() const { return m_editors; }
    int editor(int number) const { return m_editors[static_cast<std::size_t>(number - 1)]; }
    const CurveLayout &layout() const { return m_layout; }
    const CurveSelection &selection() const { return m_selection; }
    bool dragging() const { return m_dragging; }

    // crv_Change: editor 1..21 takes the value (0..200); a symmetrical set's mirror follows
    void editPoint(ProfileDocument &doc, int number, int value);
    // curve_typeChange: the set takes the new type with the points the editors hold for it
    void changeType(ProfileDocument &doc, CurveSetType type);

    // curve_visualMouseDown / Move / Up; move returns true when it changed a value
    void press(int x, int y);
    bool move(ProfileDocument &doc, int x, int y);
    void release();
    bool handCursor(int x, int y) const { return m_layout.points > 0 && nearCurvePoint(m_layout, x, y); }

    // BtnDeleteCurveClick / BtnDeleteClick
    void clearShown(ProfileDocument &doc);
    void clearAll(ProfileDocument &doc);

private:
    void save(ProfileDocument &doc);
    void relayout();

    int m_width;
    int m_height;
    int m_active = 1;
    CurveSetType m_type = CurveSetType::Normal;
    CurveEditors m_editors {};
    CurveLayout m_layout;
    CurveSelection m_selection;
    bool m_dragging = false;
};

} // namespace kxr
