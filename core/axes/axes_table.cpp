/*
 * Keeps the axes table of a profile consistent: it finds columns by caption, turns cell text into
 * numbers to store, and edits, resets and checks the twelve rows together with their related
 * controls. The state lives in the ProfileDocument passed in, and nothing is kept here between
 * calls. A row edit goes through axisRowOperation, which changes the rows and then runs
 * checkAxesTable; the flags it returns feed axisCellHighlighted. The check also writes to the
 * document, and resetAxes does not run it.
 */
#include "core/axes/axes_table.h"

#include "core/profile/caption_translation.h"

#include <algorithm>
#include <charconv>

namespace kxr {

const std::array<int, 49> kAxesColumnWidths { 25, 35, 40, 40, 60, 30, 40, 40, 40, 40, 50, 40, 60, 45, 45, 45, 45, 45,
    45, 45, 45, 45, 45, 45, 45, 45, 55, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40,
    40, 40 };

namespace {

// The caption must be one of kAxesCaptions: if neither the table nor that list has it, the result
// is the list's size, which is no listed column.
std::size_t column(const ProfileDocument &doc, std::string_view caption)
{
    if (auto c = doc.columnIndexByCaption(TableId::Axes, caption))
        return *c;
    // a translated caption row: the columns are still created in the one order
    const auto it = std::find(kAxesCaptions.begin(), kAxesCaptions.end(), caption);
    return static_cast<std::size_t>(it - kAxesCaptions.begin());
}

std::size_t lastColumn(const ProfileDocument &doc)
{
    return doc.table(TableId::Axes).columns - 1;
}

bool emptyOrDash(std::string_view text)
{
    return text.empty() || text == kEmptyCell;
}

// Row 0 holds the captions, and the flag arrays are indexed with row - 1, which would wrap round
// for it.
bool validRow(std::size_t row)
{
    return row >= 1 && row <= kAxisRows;
}

} // namespace

// Each field costs a caption lookup, so take the set once per operation. The indexes must be taken
// again if the table's columns change.
AxesColumns AxesColumns::of(const ProfileDocument &doc)
{
    auto c = [&](std::string_view caption) { return column(doc, caption); };
    AxesColumns cols {};
    cols.num = c("Num");
    cols.name = c("Name");
    cols.value = c("Value");
    cols.valuePercent = c("Value(%)");
    cols.source = c("Source");
    cols.port = c("Port");
    cols.subPort = c("Sub.Port");
    cols.inversion = c("Inversion");
    cols.offset = c("Offset");
    cols.smooth = c("Smooth");
    cols.rawValue = c("Raw Value");
    cols.linkError = c("Link error");
    cols.calibration = c("Calibration");
    cols.calBeg = c("Cal.BEG");
    cols.calLow = c("Cal.LOW");
    cols.calHgh = c("Cal.HGH");
    cols.calEnd = c("Cal.END");
    cols.logBeg = c("Log.BEG");
    cols.logLow = c("Log.LOW");
    cols.logHgh = c("Log.HGH");
    cols.logEnd = c("Log.END");
    cols.dzBeg = c("DZ BEG");
    cols.dzLow = c("DZ LOW");
    cols.dzHgh = c("DZ HGH");
    cols.dzEnd = c("DZ END");
    cols.dzDyn = c("DZ DYN");
    cols.curve = c("Curve type");
    cols.zoom = c("Zoom");
    cols.trim = c("Trim");
    cols.vrtInc = c("Vrt.Inc.");
    cols.vrtMid = c("Vrt.Mid.");
    cols.vrtDec = c("Vrt.Dec.");
    cols.vrtStep = c("Vrt.Step");
    cols.vrtReset = c("Vrt.Reset");
    cols.mixAxis = c("Mix.Axis");
    cols.mixMode = c("Mix.Mode");
    cols.mixProp = c("Mix.Prop");
    cols.mixBegin = c("Mix.Begin");
    cols.axisToButton = c("Axis to Button");
    for (int k = 1; k <= 8; ++k)
        cols.ab[static_cast<std::size_t>(k - 1)] = c(numberedName("AB", k));
    cols.shift = c("Shift");
    cols.relative = c("Relative");
    return cols;
}

LiveAxesColumns LiveAxesColumns::of(const ProfileDocument &doc)
{
    return { column(doc, "Raw Value"), column(doc, "Value"), column(doc, "Value(%)"), column(doc, "Link error") };
}

std::optional<long long> cellNumber(std::string_view text)
{
    return parseDecimal(text);
}

// A number too large for the byte keeps its low eight bits: "300" gives 44.
std::uint8_t cellByte(std::string_view text)
{
    return static_cast<std::uint8_t>(cellNumber(text).value_or(0));
}

// The same rule with sixteen bits: "70000" gives 4464.
std::uint16_t cellWord(std::string_view text)
{
    return static_cast<std::uint16_t>(cellNumber(text).value_or(0));
}

// Rows past the split count from one again: row 9 gives 9 - 8, so "S1".
std::string rowLabel(std::size_t row)
{
    return row <= kAxisGroupSplit ? numberedName("P", static_cast<int>(row))
                                  : numberedName("S", static_cast<int>(row - kAxisGroupSplit));
}

std::string axisPresetString(const ProfileDocument &doc, std::size_t row)
{
    const AxesColumns cols = AxesColumns::of(doc);
    std::string out;
    // Walks table positions, so "Relative" must stand after "Name", and whatever column lies
    // between them is included. Captions come from row 0 as the table shows them: "50" under
    // "Zoom" adds "Zoom=50;".
    for (std::size_t c = cols.name; c <= cols.relative; ++c) {
        out += doc.cell(TableId::Axes, 0, c);
        out += '=';
        out += doc.cell(TableId::Axes, row, c);
        out += ';';
    }
    return out;
}

AxisNameFlags checkAxesTable(ProfileDocument &doc)
{
    const AxesColumns cols = AxesColumns::of(doc);
    const auto cell
        = [&](std::size_t r, std::size_t c) -> const std::string & { return doc.cell(TableId::Axes, r, c); };
    const auto set = [&](std::size_t r, std::size_t c, std::string_view text) {
        doc.setCell(TableId::Axes, r, c, std::string(text));
    };
    const auto setIfEmpty = [&](std::size_t r, std::size_t c, std::string_view text) {
        if (emptyOrDash(cell(r, c)))
            set(r, c, text);
    };

    for (std::size_t r = 1; r <= kAxisRows; ++r) {
        set(r, cols.num, rowLabel(r));
        if (emptyOrDash(cell(r, cols.name))) {
            // "Axis to Button" is the button map's to write (a list of eight "---;" here); blanking
            // it too would flip it back and forth with every page shown
            for (std::size_t c = 0; c <= lastColumn(doc); ++c)
                if (c != cols.num && c != cols.axisToButton)
                    set(r, c, kEmptyCell);
            // An unused slot has to stay blank, so the calibration defaults below are skipped.
            continue;
        }
        const std::string &calibration = cell(r, cols.calibration);
        if (calibration == "With center") {
            // Limits already entered are kept and gaps become 0, 50 and 100. The high point does
            // not apply to this type and is forced to 0 even if it held a value.
            setIfEmpty(r, cols.logBeg, "0");
            setIfEmpty(r, cols.logLow, "50");
            setIfEmpty(r, cols.logEnd, "100");
            set(r, cols.logHgh, "0");
            set(r, cols.calHgh, "0");
        } else if (calibration == "No center") {
            // Just the two ends matter here: the limits "10", "40", "60", "---" become "10", "0",
            // "0", "100".
            setIfEmpty(r, cols.logBeg, "0");
            setIfEmpty(r, cols.logEnd, "100");
            for (std::size_t c : { cols.logLow, cols.calLow, cols.logHgh, cols.calHgh })
                set(r, c, "0");
        }
    }

    AxisNameFlags flags {};
    const auto countsForClash = [](std::string_view name) { return !emptyOrDash(name) && name != "[service]"; };
    for (std::size_t a = 1; a <= kAxisRows; ++a) {
        // Starting at a + 1 meets each pair once, and both rows of a clash are marked. The same
        // name in rows 2 and 5 sets flags 1 and 4; in rows 8 and 9 it sets none, since the groups
        // differ.
        for (std::size_t b = a + 1; b <= kAxisRows; ++b) {
            const bool sameGroup = (a <= kAxisGroupSplit) == (b <= kAxisGroupSplit);
            const std::string &name = cell(a, cols.name);
            if (sameGroup && countsForClash(name) && name == cell(b, cols.name))
                flags[a - 1] = flags[b - 1] = true;
        }
    }

    const DigitControl detentButton = digitControl("sf_zon_prm_btn");
    const DigitControl lockButton = digitControl("sf_thr_bnom");
    const DigitControl stickyDeadZone = digitControl("sf_thr_dz");
    const DigitControl primary = digitControl("sf_thr_asrc");
    const DigitControl secondary = digitControl("sf_thr_adsc");
    const SelectControl lockMode = selectControl("sf_thr_bmod");
    // With both buttons and the dead zone at 0 nothing uses the sources, so they are cleared along
    // with the mode.
    if (doc.digit(detentButton) == 0 && doc.digit(lockButton) == 0 && doc.digit(stickyDeadZone) == 0) {
        doc.select(lockMode, 0);
        doc.setDigit(primary, 0);
        doc.setDigit(secondary, 0);
    }
    // The reverse dependency: one source is enough to keep the settings, but none clears them.
    // With the detent button at 5 and both sources 0, the block above does nothing and this one
    // sets the button to 0.
    if (doc.digit(primary) == 0 && doc.digit(secondary) == 0) {
        doc.select(lockMode, 0);
        doc.setDigit(lockButton, 0);
        doc.setDigit(stickyDeadZone, 0);
        doc.setDigit(detentButton, 0);
    }
    for (const char *set : { "prm", "sec" }) {
        const std::string prefix = std::string("sf_zon_") + set;
        if (doc.selected(selectControl(prefix + "_mod")) == 0) {
            doc.setDigit(digitControl(prefix + "_sw_low"), 0);
            doc.setDigit(digitControl(prefix + "_sw_hgh"), 0);
        }
    }

    applyAxisButtonTypes(doc);
    return flags;
}

void applyAxisButtonTypes(ProfileDocument &doc)
{
    for (int slot = 1; slot <= 8; ++slot) {
        // Position 1 alone counts as hardware; any other selection gets the percent range.
        const bool hardware = doc.selected(selectControl(numberedName("ab_typ_", slot))) == 1;
        const double maximum = hardware ? 65535 : 100;
        for (const char *prefix : { "ab_beg_", "ab_end_" })
            doc.setRange(digitControl(numberedName(prefix, slot)), 0, maximum);
    }
}

double axisButtonStep(const ProfileDocument &doc, int slot)
{
    return doc.selected(selectControl(numberedName("ab_typ_", slot))) == 1 ? 1.0 : 0.5;
}

// A mode other than position 0 leaves the document untouched. For position 0 checkAxesTable clears
// just the two switch points; the button, type and colour are reset here as well.
void applyPrimaryDetentMode(ProfileDocument &doc)
{
    if (doc.selected(selectControl("sf_zon_prm_mod")) != 0)
        return;
    doc.setDigit(digitControl("sf_zon_prm_btn"), 0);
    doc.select(selectControl("sf_zon_prm_typ"), 0);
    doc.setTag(colorControl("sf_zon_prm_rgb"), 0);
    doc.setColour(colorControl("sf_zon_prm_rgb"), Rgb {});
    doc.setDigit(digitControl("sf_zon_prm_sw_low"), 0);
    doc.setDigit(digitControl("sf_zon_prm_sw_hgh"), 0);
}

void applySecondaryDetentMode(ProfileDocument &doc)
{
    if (doc.selected(selectControl("sf_zon_sec_mod")) != 0)
        return;
    doc.setDigit(digitControl("sf_zon_sec_sw_low"), 0);
    doc.setDigit(digitControl("sf_zon_sec_sw_hgh"), 0);
}

TableRows axisRows(const ProfileDocument &doc)
{
    // Starting at column 1 keeps the row labels in place, and reading the last column from the
    // table covers its present width.
    return TableRows { TableId::Axes, 1, kAxisRows, 1, lastColumn(doc), kEmptyCell };
}

void resetAxes(ProfileDocument &doc)
{
    const TableRows rows = axisRows(doc);
    for (std::size_t r = rows.firstRow; r <= rows.lastRow; ++r)
        fillRow(doc, rows, r, rows.blank);
    // The types return to position 0 before applyAxisButtonTypes runs at the end, so all eight
    // slots finish with the range 0..100.
    for (int slot = 1; slot <= 8; ++slot) {
        doc.setDigit(digitControl(numberedName("ab_axs_", slot)), 0);
        doc.select(selectControl(numberedName("ab_typ_", slot)), 0);
        doc.setDigit(digitControl(numberedName("ab_beg_", slot)), 0);
        doc.setDigit(digitControl(numberedName("ab_end_", slot)), 0);
    }
    for (const char *colour : { "sf_zoom_rgb", "sf_zon_prm_rgb", "sf_trim_rgb" }) {
        doc.setTag(colorControl(colour), 0);
        doc.setColour(colorControl(colour), Rgb {});
    }
    for (const char *digit :
        { "sf_zoom_btn", "osi_zm_del", "sf_thr_bnom", "sf_thr_asrc", "sf_thr_adsc", "sf_thr_dz", "sf_zon_prm_btn",
            "sf_zon_prm_sw_low", "sf_zon_prm_sw_hgh", "sf_zon_sec_sw_low", "sf_zon_sec_sw_hgh", "sf_trim_btn" })
        doc.setDigit(digitControl(digit), 0);
    for (const char *select :
        { "sf_zoom_typ", "sf_thr_bmod", "sf_zon_prm_typ", "sf_zon_prm_mod", "sf_zon_sec_mod", "sf_trim_typ" })
        doc.select(selectControl(select), 0);
    applyAxisButtonTypes(doc);
}

// The check must follow the change: flags go by row position, so those from before a move could
// mark the wrong rows. Callers need to replace their old flags with the result.
AxisNameFlags axisRowOperation(ProfileDocument &doc, RowOperation operation, std::size_t row)
{
    applyRowOperation(doc, axisRows(doc), operation, row);
    return checkAxesTable(doc);
}

AxisNameFlags insertAxisRow(ProfileDocument &doc, std::size_t row)
{
    return axisRowOperation(doc, RowOperation::Insert, row);
}

AxisNameFlags copyAxisRow(ProfileDocument &doc, std::size_t row)
{
    return axisRowOperation(doc, RowOperation::Copy, row);
}

AxisNameFlags deleteAxisRow(ProfileDocument &doc, std::size_t row)
{
    return axisRowOperation(doc, RowOperation::Delete, row);
}

AxisNameFlags moveAxisRowUp(ProfileDocument &doc, std::size_t row)
{
    return axisRowOperation(doc, RowOperation::MoveUp, row);
}

AxisNameFlags moveAxisRowDown(ProfileDocument &doc, std::size_t row)
{
    return axisRowOperation(doc, RowOperation::MoveDown, row);
}

// Relies on the flags as passed in and recomputes nothing, so nameErrors must come from the latest
// table check.
bool axisCellHighlighted(const ProfileDocument &doc, const AxesColumns &cols, std::size_t row, std::size_t column,
    const AxisNameFlags &nameErrors, const AxisNameFlags &linkErrors)
{
    if (!validRow(row))
        return false;
    // The flag alone is not enough: with linkErrors[3] set, row 4 is painted while its cell shows
    // "7", but not while it shows "0" or "---".
    if (column == cols.linkError) {
        const std::string &text = doc.cell(TableId::Axes, row, column);
        return linkErrors[row - 1] && text != "0" && text != kEmptyCell;
    }
    return column == cols.name && nameErrors[row - 1];
}

} // namespace kxr
