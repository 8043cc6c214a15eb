#pragma once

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
