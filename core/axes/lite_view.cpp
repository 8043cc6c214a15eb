/*
 * Links the simplified view's controls to the first eight rows of the axes table, which stays the
 * one source of the values. showTableInLite() copies cells to the row's controls, and the
 * applyLite functions copy an edited control back to its cell. liteCellEffect() tells a caller
 * which part of the view a changed cell touches, so that it can refresh only that part. Rows
 * outside 1..8 are ignored throughout.
 */
#include "core/axes/lite_view.h"

#include "core/axes/axes_table.h"
#include "core/profile/profile_schema.h"
#include "core/profile/vocabulary.h"

#include <cmath>

namespace kxr {

namespace {

constexpr std::string_view kEmpty = "---";

std::string liteName(std::string_view prefix, std::size_t row)
{
    return numberedName(prefix, static_cast<int>(row), 2);
}

} // namespace

LiteLayout liteLayout(const ProfileDocument &doc)
{
    const auto cols = AxesColumns::of(doc);
    LiteLayout out;
    for (std::size_t i = 1; i <= kLiteRows; ++i) {
        out.names[i - 1] = doc.cell(TableId::Axes, i, cols.name);
        out.sources[i - 1] = doc.cell(TableId::Axes, i, cols.source);
        // Only the exact placeholder hides a row; an empty name still counts as named.
        out.rowShown[i - 1] = out.names[i - 1] != kEmpty;
        out.anyNamed = out.anyNamed || out.rowShown[i - 1];
    }
    return out;
}

void showTableInLite(ProfileDocument &doc, std::size_t row)
{
    if (row < 1 || row > kLiteRows)
        return;
    const auto cols = AxesColumns::of(doc);
    const auto zone = [&](std::size_t column) {
        return static_cast<int>(vocab::kDeadZones.indexOf(doc.cell(TableId::Axes, row, column)));
    };
    // Anything but the exact text "True", the placeholder included, shows as not inverted.
    doc.select(
        selectControl(liteName("osi_lite_inv_", row)), doc.cell(TableId::Axes, row, cols.inversion) == "True" ? 1 : 0);
    doc.select(selectControl(liteName("osi_lite_dzb_", row)), zone(cols.dzBeg));
    doc.select(selectControl(liteName("osi_lite_dzl_", row)), zone(cols.dzLow));
    doc.select(selectControl(liteName("osi_lite_dze_", row)), zone(cols.dzEnd));
    // The cell holds whole hundredths, so "25" shows as 0.25. A cell that is not a number shows as
    // 0.
    const long long dyn = parseDecimal(doc.cell(TableId::Axes, row, cols.dzDyn)).value_or(0);
    doc.setDigit(digitControl(liteName("osi_lite_ddz_", row)), static_cast<double>(dyn) / 100.0);
}

void showTableInLite(ProfileDocument &doc)
{
    for (std::size_t i = 1; i <= kLiteRows; ++i)
        showTableInLite(doc, i);
}

LiteCellEffect liteCellEffect(const ProfileDocument &doc, std::size_t row, std::size_t column)
{
    if (row < 1 || row > kLiteRows)
        return {};
    const auto cols = AxesColumns::of(doc);
    // The two flags depend on different columns, so one cell never sets both unless the table
    // resolves two of these captions to the same column.
    return {
        .selectors = column == cols.inversion || column == cols.dzBeg || column == cols.dzLow || column == cols.dzEnd
            || column == cols.dzDyn,
        .layout = column == cols.name || column == cols.source,
    };
}

void applyLiteDeadZones(ProfileDocument &doc, std::size_t row)
{
    if (row < 1 || row > kLiteRows)
        return;
    const auto cols = AxesColumns::of(doc);
    // Each cell is tested for the placeholder on its own, so a row with only some zones available
    // has just those written.
    const std::pair<std::size_t, const char *> zones[] = {
        { cols.dzBeg, "osi_lite_dzb_" },
        { cols.dzLow, "osi_lite_dzl_" },
        { cols.dzEnd, "osi_lite_dze_" },
    };
    for (const auto &[column, prefix] : zones)
        if (doc.cell(TableId::Axes, row, column) != kEmpty)
            doc.setCell(
                TableId::Axes, row, column, std::string(doc.selectedText(selectControl(liteName(prefix, row)))));
}

void applyLiteInversion(ProfileDocument &doc, std::size_t row)
{
    if (row < 1 || row > kLiteRows)
        return;
    const auto cols = AxesColumns::of(doc);
    // The cell is tested rather than the row's name: a placeholder here means there is nothing to
    // invert, and it must survive the edit.
    if (doc.cell(TableId::Axes, row, cols.inversion) != kEmpty)
        doc.setCell(TableId::Axes, row, cols.inversion,
            doc.selected(selectControl(liteName("osi_lite_inv_", row))) == 1 ? "True" : "False");
}

void applyLiteDynamicDeadBand(ProfileDocument &doc, std::size_t row)
{
    if (row < 1 || row > kLiteRows)
        return;
    const auto cols = AxesColumns::of(doc);
    if (doc.cell(TableId::Axes, row, cols.dzDyn) != kEmpty) {
        const double value = doc.digit(digitControl(liteName("osi_lite_ddz_", row)));
        // Rounding matters because the product may fall just short of a whole number: 0.29 * 100.0
        // is slightly below 29 in binary, and truncation would store 28.
        doc.setCell(TableId::Axes, row, cols.dzDyn, std::to_string(std::lround(value * 100.0)));
    }
}

} // namespace kxr
