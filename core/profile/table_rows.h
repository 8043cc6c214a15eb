#pragma once

#include "core/profile/profile_document.h"

#include <cstddef>
#include <string_view>

namespace kxr {

// The part of a table the row operations work on: rows first..last move as a whole over
// columns firstColumn..lastColumn; what lies outside (captions, labels, numbering) stays put.
// A row that is made or left empty gets `blank` in each of those cells.
struct TableRows {
    TableId table;
    std::size_t firstRow;
    std::size_t lastRow;
    std::size_t firstColumn;
    std::size_t lastColumn;
    std::string_view blank;

    bool contains(std::size_t row) const { return row >= firstRow && row <= lastRow; }
};

enum class RowOperation { Insert, Copy, Delete, MoveUp, MoveDown };

// Insert: the rows from `row` down shift one down (the last falls off), `row` becomes blank.
// Copy: the same shift, `row` keeps its cells, so the row below is its copy.
// Delete: the rows below `row` shift one up, the last row becomes blank.
// MoveUp / MoveDown: `row` swaps with its neighbour; nothing at the first / last row.
// A row outside the range changes nothing. False when nothing was done.
bool applyRowOperation(ProfileDocument &doc, const TableRows &rows, RowOperation operation, std::size_t row);

// Every cell of the row's moving columns set to one text.
void fillRow(ProfileDocument &doc, const TableRows &rows, std::size_t row, std::string_view text);

} // namespace kxr
