#include "core/axes/lite_view.h"

#include "core/axes/axes_table.h"
#include "core/profile/profile_schema.h"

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
        out.rowShown[i - 1] = out.names[i - 1] != kEmpty;
        out.anyNamed = out.anyNamed || out.rowShown[i - 1];
    }
    return out;
}

void applyLiteDeadZones(ProfileDocument &doc)
{
    const auto cols = AxesColumns::of(doc);
    for (std::size_t i = 1; i <= kLiteRows; ++i) {
        const std::pair<std::size_t, const char *> zones[] = {
            { cols.dzBeg, "osi_lite_dzb_" },
            { cols.dzLow, "osi_lite_dzl_" },
            { cols.dzEnd, "osi_lite_dze_" },
        };
        for (const auto &[column, prefix] : zones)
            if (doc.cell(TableId::Axes, i, column) != kEmpty)
                doc.setCell(
                    TableId::Axes, i, column, std::string(doc.selectedText(selectControl(liteName(prefix, i)))));
    }
}

void applyLiteInversion(ProfileDocument &doc)
{
    const auto cols = AxesColumns::of(doc);
    for (std::size_t i = 1; i <= kLiteRows; ++i)
        if (doc.cell(TableId::Axes, i, cols.inversion) != kEmpty)
            doc.setCell(TableId::Axes, i, cols.inversion,
                doc.selected(selectControl(liteName("osi_lite_inv_", i))) == 1 ? "True" : "False");
}

void applyLiteDynamicDeadBand(ProfileDocument &doc)
{
    const auto cols = AxesColumns::of(doc);
    for (std::size_t i = 1; i <= kLiteRows; ++i)
        if (doc.cell(TableId::Axes, i, cols.dzDyn) != kEmpty) {
            const double value = doc.digit(digitControl(liteName("osi_lite_ddz_", i)));
            doc.setCell(TableId::Axes, i, cols.dzDyn, std::to_string(std::lround(value * 100.0)));
        }
}

} // namespace kxr
