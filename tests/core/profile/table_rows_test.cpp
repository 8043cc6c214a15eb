/*
 * Fills a small window of a profile's buttons table with cells that name their own position,
 * applies one row operation to a range inside that window and compares the text of the whole
 * window. Because the window is one row and one column wider than the range on each side, a write
 * that leaks out of the range shows up as a changed neighbour.
 */
#include "core/profile/table_rows.h"

#include <gtest/gtest.h>

#include <string>

using namespace kxr;

namespace {

// a range in the middle of the buttons table, so that cells on every side of it can be watched
constexpr TableRows kRange { TableId::Buttons, 3, 6, 2, 3, "-" };

// cell (r, c) holds "rc"; the result lists rows 2..7 of columns 1..4, rows split by '|'
std::string run(RowOperation operation, std::size_t row, bool *done = nullptr)
{
    ProfileDocument doc;
    for (std::size_t r = 2; r <= 7; ++r)
        for (std::size_t c = 1; c <= 4; ++c)
            doc.setCell(TableId::Buttons, r, c, std::to_string(r) + std::to_string(c));
    const bool applied = applyRowOperation(doc, kRange, operation, row);
    if (done)
        *done = applied;
    std::string out;
    for (std::size_t r = 2; r <= 7; ++r) {
        for (std::size_t c = 1; c <= 4; ++c)
            out += doc.cell(TableId::Buttons, r, c) + (c < 4 ? "," : "");
        out += '|';
    }
    return out;
}

} // namespace

TEST(TableRows, OperationsStayInsideTheirRange)
{
    struct Case {
        const char *what;
        RowOperation operation;
        std::size_t row;
        bool done;
        std::string rows;
    };
    const std::string untouched = "21,22,23,24|31,32,33,34|41,42,43,44|51,52,53,54|61,62,63,64|71,72,73,74|";
    // The range has a fixed size, so rows shift within 3..6. Insert at 4 moves 4 to 5 and 5 to 6,
    // drops the old row 6 and blanks row 4; delete at 4 pulls 5 and 6 up and blanks row 6. Columns
    // 1 and 4 stay put.
    const Case cases[] = {
        { "insert 4", RowOperation::Insert, 4, true,
            "21,22,23,24|31,32,33,34|41,-,-,44|51,42,43,54|61,52,53,64|71,72,73,74|" },
        { "copy 4", RowOperation::Copy, 4, true,
            "21,22,23,24|31,32,33,34|41,42,43,44|51,42,43,54|61,52,53,64|71,72,73,74|" },
        { "delete 4", RowOperation::Delete, 4, true,
            "21,22,23,24|31,32,33,34|41,52,53,44|51,62,63,54|61,-,-,64|71,72,73,74|" },
        { "insert last", RowOperation::Insert, 6, true,
            "21,22,23,24|31,32,33,34|41,42,43,44|51,52,53,54|61,-,-,64|71,72,73,74|" },
        { "up 4", RowOperation::MoveUp, 4, true,
            "21,22,23,24|31,42,43,34|41,32,33,44|51,52,53,54|61,62,63,64|71,72,73,74|" },
        { "down 6", RowOperation::MoveDown, 6, false, untouched },
        { "up 3", RowOperation::MoveUp, 3, false, untouched },
        { "before the range", RowOperation::Delete, 2, false, untouched },
        { "past the range", RowOperation::Insert, 7, false, untouched },
    };
    for (const Case &c : cases) {
        // Starts as the opposite of the expected result, so a run that failed to report back could
        // not pass by luck.
        bool done = !c.done;
        EXPECT_EQ(run(c.operation, c.row, &done), c.rows) << c.what;
        EXPECT_EQ(done, c.done) << c.what;
    }
}
