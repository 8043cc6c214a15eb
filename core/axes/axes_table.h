#pragma once

#include "core/profile/profile_document.h"
#include "core/profile/table_marks.h"
#include "core/profile/table_rows.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kxr {

inline constexpr std::size_t kAxisRows = 12; // rows 1..12 of TBL_AXS, caption row 0 aside
inline constexpr std::size_t kAxisGroupSplit = 8; // rows 1..8 and 9..12 are separate groups

// Column widths of TBL_AXS in pixels, in creation order.
extern const std::array<int, 49> kAxesColumnWidths;

// Every column of the axes table, found by caption once. Pages and conversions never count
// columns: a file or a translation may have moved them.
struct AxesColumns {
    std::size_t num, name, value, valuePercent, source, port, subPort, inversion, offset, smooth, rawValue, linkError,
        calibration, calBeg, calLow, calHgh, calEnd, logBeg, logLow, logHgh, logEnd, dzBeg, dzLow, dzHgh, dzEnd, dzDyn,
        curve, zoom, trim, vrtInc, vrtMid, vrtDec, vrtStep, vrtReset, mixAxis, mixMode, mixProp, mixBegin, axisToButton,
        shift, relative;
    std::array<std::size_t, 8> ab;

    static AxesColumns of(const ProfileDocument &doc);
};

// The columns a status writes ten times a second, without looking up the other forty-odd.
struct LiveAxesColumns {
    std::size_t rawValue, value, valuePercent, linkError;

    static LiveAxesColumns of(const ProfileDocument &doc);
};

// A decimal whole number from a cell: nothing when the text is not one.
std::optional<long long> cellNumber(std::string_view text);
// What the image conversion stores from a cell: 0 when it is not a number, then the low bits
// that fit the field.
std::uint8_t cellByte(std::string_view text);
std::uint16_t cellWord(std::string_view text);

// "P1".."P8", "S1".."S4".
std::string rowLabel(std::size_t row);

// The row's settings as a preset string: caption "=" cell ";" from "Name" to "Relative".
std::string axisPresetString(const ProfileDocument &doc, std::size_t row);

// Rows whose name repeats another's in the same group (index 0 is row 1).
using AxisNameFlags = std::array<bool, kAxisRows>;

// BtnChkTblAxsClick: labels, empty rows, calibration-type defaults, the duplicate flags,
// controller-wide consistency, then the axis-button ranges.
AxisNameFlags checkAxesTable(ProfileDocument &doc);

// ab_TypeChange: "Hardware" slots range 0..65535, "Logic (%)" slots 0..100.
void applyAxisButtonTypes(ProfileDocument &doc);
// The spin step a slot's range fields use for its type.
double axisButtonStep(const ProfileDocument &doc, int slot);

// sf_zon_prm_modChange / sf_zon_sec_modChange: "---" clears the set.
void applyPrimaryDetentMode(ProfileDocument &doc);
void applySecondaryDetentMode(ProfileDocument &doc);

// BtnResetAxesClick: every cell but "Num" empty, controller-wide controls back to none.
void resetAxes(ProfileDocument &doc);

// The rows the row operations move: 1..12, every column but "Num", emptied to "---".
TableRows axisRows(const ProfileDocument &doc);
// Row operations on rows 1..12 (columns 1..48); each ends with the table check. A row outside
// 1..12 changes nothing.
AxisNameFlags axisRowOperation(ProfileDocument &doc, RowOperation operation, std::size_t row);
AxisNameFlags insertAxisRow(ProfileDocument &doc, std::size_t row);
AxisNameFlags copyAxisRow(ProfileDocument &doc, std::size_t row);
AxisNameFlags deleteAxisRow(ProfileDocument &doc, std::size_t row);
AxisNameFlags moveAxisRowUp(ProfileDocument &doc, std::size_t row);
AxisNameFlags moveAxisRowDown(ProfileDocument &doc, std::size_t row);

// TBL_AXSDrawCell: the cells painted red.
bool axisCellHighlighted(const ProfileDocument &doc, const AxesColumns &cols, std::size_t row, std::size_t column,
    const AxisNameFlags &nameErrors, const AxisNameFlags &linkErrors);

} // namespace kxr
