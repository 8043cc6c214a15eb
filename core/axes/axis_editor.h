#pragma once

#include "core/axes/axes_table.h"
#include "core/profile/profile_document.h"

#include <array>
#include <cstddef>
#include <string>

namespace kxr {

// The controls of the axis editor panel as values. Selectors hold a list position (-1: a cell
// text not in the list left nothing selected); number fields hold whole numbers within their
// control's range.
struct AxisEditorValues {
    int name = 0; // axs_name
    int source = 0; // axs_sorc
    int offset = 0; // axs_ofs
    int smooth = 0; // axs_smth
    int relative = 0; // axs_mode
    int calibration = 0; // axs_clbr
    int curve = 0; // axs_curv
    int shift = 0; // axs_shift
    int mixMode = 0; // axis_mx_mode
    int dzBeg = 0, dzLow = 0, dzHgh = 0, dzEnd = 0; // axs_dz_beg .. axs_dz_end
    long port = 0, subPort = 0; // axs_port, axs_sport
    long calBeg = 0, calLow = 0, calHgh = 0, calEnd = 0; // axs_clbr_beg ..
    long logBeg = 0, logLow = 0, logHgh = 0, logEnd = 0; // axis_lmts_beg ..
    double dzDyn = 0; // axs_dz_dyn, 0..2
    bool inversion = false; // axs_inv
    bool zoom = false; // axs_zoom
    bool trim = false; // axs_trim
    long vrtUp = 0, vrtReset = 0, vrtDown = 0; // axs_vrt_u, axs_vrt_c, axs_vrt_d
    long vrtStep = 0, vrtResetValue = 0; // axs_vrt_s, axs_vrt_r
    long mixAxis = 0, mixProp = 0, mixBegin = 0; // axis_mx_dest, axis_mx_prop, axis_mx_b
    std::array<bool, 8> ab {}; // axis_ab01 .. axis_ab08

    friend bool operator==(const AxisEditorValues &, const AxisEditorValues &) = default;
};

// Ranges of the number fields.
namespace axis_limits {
inline constexpr long kPort = 8;
inline constexpr long kCalibration = 65535;
inline constexpr long kPercent = 100;
inline constexpr long kButton = 128;
inline constexpr long kAxisValue = 60000;
inline constexpr double kDynamicDeadBand = 2.0;
} // namespace axis_limits

// Which rows of the calibration group show and what the centre row is called.
struct CalibrationLayout {
    bool showHigh = false; // "Detent #2"
    bool showLow = false; // centre or "Detent #1"
    std::string lowLabel; // lbl_clbr_low
    std::string highLabel; // lbl_clbr_hgh
};

// The axis editor's rules on one row's copy. The table changes only in store().
class AxisEditor {
public:
    // TBL_AXSDblClick: loads the row, clears an empty slot, then the layout, the source rules
    // and the name check. A row outside 1..12 opens nothing.
    bool open(const ProfileDocument &doc, std::size_t row);
    std::size_t row() const { return m_row; }
    bool isOpen() const { return m_row != 0; }
    void close() { m_row = 0; }

    AxisEditorValues &values() { return m_values; }
    const AxisEditorValues &values() const { return m_values; }

    // axs_nameChange: empty when the name clashes with no other row of the group.
    void checkName(const ProfileDocument &doc);
    const std::string &nameError() const { return m_nameError; }

    // axs_sorcChange
    void applySourceRules();
    bool buttonToAxisEnabled() const { return m_values.source == kVirtual; }
    bool calibrationEnabled() const { return m_values.source != kVirtual; }
    // axs_clbrChange: the layout, then the source rules.
    CalibrationLayout applyCalibrationLayout();
    static CalibrationLayout calibrationLayout(int calibration);

    // axs_invClick: ticking or unticking mirrors the calibration points.
    void setInversion(bool on);
    // axs_vrt_Change
    void applyTrimRule();

    // BtnDeleteClick
    void clear();

    // The question SAVE asks when the name clashes; empty when there is nothing to ask.
    std::string saveWarning() const;
    // SAVE after the question: trim rule, the simplified view's row, the cells, the table check.
    // Nothing happens without an open row.
    AxisNameFlags store(ProfileDocument &doc);

    // SAVE AND NEXT's row after this one: row 1 follows row 12.
    static std::size_t nextRow(std::size_t row) { return row >= kAxisRows ? 1 : row + 1; }

    static constexpr int kVirtual = 1;

private:
    std::size_t m_row = 0;
    AxisEditorValues m_values;
    std::string m_nameError;
};

// "Name "X" is allready used for axis P3"
std::string nameClashMessage(std::string_view name, std::string_view rowLabel);

} // namespace kxr
