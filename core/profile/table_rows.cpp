/*
 * Inserts, copies, deletes and moves rows of a document table within the window a TableRows
 * describes. applyRowOperation() checks the row, then either shifts rows, copying cells out with
 * rowCells() and writing them back with setRowCells(), or has the document swap two neighbours.
 * Cells are written through the document's own methods, not into the table directly.
 */
#include "core/profile/table_rows.h"

#include <string>
#include <vector>

namespace kxr {

namespace {

std::vector<std::string> rowCells(const ProfileDocument &doc, const TableRows &rows, std::size_t row)
{
    std::vector<std::string> cells;
    cells.reserve(rows.lastColumn - rows.firstColumn + 1);
    for (std::size_t c = rows.firstColumn; c <= rows.lastColumn; ++c)
        cells.push_back(doc.cell(rows.table, row, c));
    return cells;
}

void setRowCells(ProfileDocument &doc, const TableRows &rows, std::size_t row, std::vector<std::string> cells)
{
    for (std::size_t c = rows.firstColumn; c <= rows.lastColumn; ++c)
        doc.setCell(rows.table, row, c, std::move(cells[c - rows.firstColumn]));
}

// Each row from the last up to below `row` takes the cells of the row above it.
void shiftDown(ProfileDocument &doc, const TableRows &rows, std::size_t row)
{
    // From the bottom up, so each row is read before it is overwritten: with rows 1 to 4 and row
    // 2, row 4 takes 3, then 3 takes 2. Top down, row 2 would spread over all below it.
    for (std::size_t r = rows.lastRow; r > row; --r)
        setRowCells(doc, rows, r, rowCells(doc, rows, r - 1));
}

} // namespace

void fillRow(ProfileDocument &doc, const TableRows &rows, std::size_t row, std::string_view text)
{
    for (std::size_t c = rows.firstColumn; c <= rows.lastColumn; ++c)
        doc.setCell(rows.table, row, c, std::string(text));
}

bool applyRowOperation(ProfileDocument &doc, const TableRows &rows, RowOperation operation, std::size_t row)
{
    // With the first and last row tests below, this keeps row - 1 and row + 1 inside the window.
    if (!rows.contains(row))
        return false;
    switch (operation) {
    case RowOperation::Insert:
        shiftDown(doc, rows, row);
        fillRow(doc, rows, row, rows.blank);
        return true;
    case RowOperation::Copy:
        shiftDown(doc, rows, row);
        return true;
    case RowOperation::Delete:
        // Top down here, for the same reason; at the last row only the blanking remains.
        for (std::size_t r = row; r < rows.lastRow; ++r)
            setRowCells(doc, rows, r, rowCells(doc, rows, r + 1));
        fillRow(doc, rows, rows.lastRow, rows.blank);
        return true;
    case RowOperation::MoveUp:
        if (row == rows.firstRow)
            return false;
        doc.swapRowCells(rows.table, row - 1, row, rows.firstColumn, rows.lastColumn);
        return true;
    case RowOperation::MoveDown:
        if (row == rows.lastRow)
            return false;
        doc.swapRowCells(rows.table, row, row + 1, rows.firstColumn, rows.lastColumn);
        return true;
    }
    return false;
}

} // namespace kxr
