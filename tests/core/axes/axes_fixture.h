/*
 * Helpers for tests of the Axes table: cells are found by column caption rather than by index,
 * read or written one row at a time, and a whole sensor row can be filled in one call.
 */
#pragma once

#include "core/axes/axes_table.h"
#include "core/profile/profile_document.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kxr::test {

using Cells = std::vector<std::pair<std::string_view, std::string>>;

// An unknown caption records a test failure but does not stop the test; column 0 then stands in,
// so a write through setAxisCells would land in the first column.
inline std::size_t axesColumn(const ProfileDocument &doc, std::string_view caption)
{
    const auto c = doc.columnIndexByCaption(TableId::Axes, caption);
    EXPECT_TRUE(c.has_value()) << caption;
    return c.value_or(0);
}

inline const std::string &axisCell(const ProfileDocument &doc, std::size_t row, std::string_view caption)
{
    return doc.cell(TableId::Axes, row, axesColumn(doc, caption));
}

inline void setAxisCells(ProfileDocument &doc, std::size_t row, const Cells &cells)
{
    for (const auto &[caption, text] : cells)
        doc.setCell(TableId::Axes, row, axesColumn(doc, caption), text);
}

// A sensor row the way a saved editor leaves it: every column filled.
inline void fillSensorRow(ProfileDocument &doc, std::size_t row, std::string name)
{
    const auto cols = AxesColumns::of(doc);
    // Order matters: every column past the first gets "0", then the eight ab columns and the named
    // ones overwrite it. A column not named below, such as Cal.LOW, keeps "0".
    for (std::size_t c = 1; c < doc.table(TableId::Axes).columns; ++c)
        doc.setCell(TableId::Axes, row, c, "0");
    for (std::size_t k = 0; k < 8; ++k)
        doc.setCell(TableId::Axes, row, cols.ab[k], "False");
    setAxisCells(doc, row,
        { { "Name", std::move(name) }, { "Source", "KXR_Sens" }, { "Port", "1" }, { "Inversion", "False" },
            { "Offset", "---" }, { "Smooth", "---" }, { "Calibration", "No center" }, { "Cal.END", "60000" },
            { "Log.END", "100" }, { "DZ BEG", "OFF" }, { "DZ LOW", "OFF" }, { "DZ HGH", "OFF" }, { "DZ END", "OFF" },
            { "Curve type", "Disabled" }, { "Zoom", "False" }, { "Trim", "False" }, { "Mix.Mode", "---" },
            { "Shift", "OFF" }, { "Relative", "Absolute" }, { "Value", "---" }, { "Raw Value", "---" } });
}

} // namespace kxr::test
