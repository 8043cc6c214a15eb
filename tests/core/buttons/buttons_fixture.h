/*
 * Supplies the button tests with helpers that fill axis and button cells, and with a small
 * AxesConversion that moves just the axis names between document and record. The cell helpers
 * neither check nor relabel anything, so a test that needs labels or forced modes has to run
 * checkButtonsTable afterwards.
 */
#pragma once

#include "core/buttons/buttons_table.h"
#include "core/image/config_image.h"
#include "core/profile/profile_conversion.h"
#include "core/profile/profile_document.h"
#include "core/profile/vocabulary.h"

#include <cstdio>
#include <string>

namespace kxr::test {

// The column lookup is dereferenced unchecked, so the caption must name an existing column of the
// axes table.
inline void setAxisCell(ProfileDocument &doc, std::size_t row, std::string_view caption, std::string text)
{
    doc.setCell(TableId::Axes, row, *doc.columnIndexByCaption(TableId::Axes, caption), std::move(text));
}

// Mode and shift texts go in unvalidated, which lets tests plant values outside the lists. The
// label in column 0 is left alone.
inline void bindRow(ProfileDocument &doc, std::size_t row, int physical, std::string mode = "Normal",
    std::string shift = "OFF", bool delay = false)
{
    doc.setCell(TableId::Buttons, row, buttons::kPhysical, physicalCell(physical));
    doc.setCell(TableId::Buttons, row, buttons::kMode, std::move(mode));
    doc.setCell(TableId::Buttons, row, buttons::kShift, std::move(shift));
    doc.setCell(TableId::Buttons, row, buttons::kDelay, delay ? "True" : "False");
}

// Rows 1..count bound to physical buttons 1..count.
inline void bindFirstRows(ProfileDocument &doc, int count)
{
    for (int r = 1; r <= count; ++r)
        bindRow(doc, static_cast<std::size_t>(r), r);
}

// Stands in for the axes conversion where only the axis names matter: the descriptor fields
// derive from them.
inline AxesConversion axisNamesOnly()
{
    AxesConversion axes;
    axes.toRecord = [](ProfileDocument &doc, ConfigRecord &record) {
        const std::size_t name = *doc.columnIndexByCaption(TableId::Axes, "Name");
        for (std::size_t a = 1; a <= 12; ++a) {
            record.set(setup::kAxis.at(a, setup::axis::kName),
                static_cast<std::uint16_t>(vocab::kAxisNames.indexOf(doc.cell(TableId::Axes, a, name))));
        }
    };
    axes.fromRecord = [](const ConfigRecord &record, ProfileDocument &doc) {
        const std::size_t name = *doc.columnIndexByCaption(TableId::Axes, "Name");
        for (std::size_t a = 1; a <= 12; ++a) {
            // The mask keeps the index between 0 and 15, whatever a random image holds in this
            // field.
            doc.setCell(TableId::Axes, a, name,
                std::string(vocab::kAxisNames.text(record.get(setup::kAxis.at(a, setup::axis::kName)) & 15)));
        }
    };
    return axes;
}

} // namespace kxr::test
