#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kxr::test {

// One cell of a fault matrix: what the user is told and what its checks found wrong.
struct MatrixCell {
    std::string result; // "ok" or the error
    std::vector<std::string> faults;
};

using MatrixCells = std::map<std::pair<std::string, std::string>, MatrixCell>; // (fault, transaction)

// A cell whose fault the user must be told of, and what the cell must say.
struct MatrixTold {
    const char *fault;
    const char *transaction;
    const char *told;
};

// What the cells say where they should have told something else; cells not run are left out.
inline std::vector<std::string> untold(const MatrixCells &cells, const std::vector<MatrixTold> &expected)
{
    std::vector<std::string> wrong;
    for (const MatrixTold &t : expected) {
        const auto found = cells.find({ t.fault, t.transaction });
        if (found != cells.end() && found->second.result != t.told)
            wrong.push_back(std::string(t.fault) + " x " + t.transaction + " says \"" + found->second.result
                + "\", not \"" + t.told + "\"");
    }
    return wrong;
}

// KXR_FAULT_MATRIX_SHARD="K/N": this run plays the rows i with i % N == K - 1 (0-based), so a
// long matrix runs as N ctest entries side by side; the table leaves the other rows' cells "-".
inline bool matrixRowInShard(std::size_t row)
{
    const char *shard = std::getenv("KXR_FAULT_MATRIX_SHARD");
    unsigned k = 0, n = 0;
    if (!shard || std::sscanf(shard, "%u/%u", &k, &n) != 2 || n == 0 || k < 1 || k > n)
        return true;
    return row % n == k - 1;
}

// The markdown table scripts/fault-matrix puts into the document.
inline void writeMatrixTable(const std::string &path, const std::vector<std::string> &faults,
    const std::vector<std::string> &transactions, const MatrixCells &cells)
{
    std::ofstream table(path);
    table << "| Fault |";
    for (const std::string &t : transactions)
        table << " " << t << " |";
    table << "\n|---|";
    for (std::size_t i = 0; i < transactions.size(); ++i)
        table << "---|";
    table << "\n";
    for (const std::string &fault : faults) {
        table << "| " << fault << " |";
        for (const std::string &t : transactions) {
            const auto found = cells.find({ fault, t });
            if (found == cells.end()) {
                table << " - |";
                continue;
            }
            const MatrixCell &c = found->second;
            table << " " << (c.faults.empty() ? "pass" : "**FAIL**") << ": " << c.result << " |";
        }
        table << "\n";
    }
}

} // namespace kxr::test
