/*
 * Times turning a filled profile into XML, reading that XML back, and writing a record as hexe
 * text. Export and import use the same filling, and the import reads text the export itself
 * produced, made once before the loop.
 */
#include "core/files/profile_files.h"
#include "core/files/profile_xml.h"
#include "core/image/config_image.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace kxr;

namespace {

// Every cell and text control filled, so the file is as large as a real profile gets.
ProfileDocument fullProfile()
{
    ProfileDocument doc;
    for (TableId id : { TableId::Axes, TableId::Buttons }) {
        const TextTable &t = doc.table(id);
        for (std::size_t r = 1; r < t.rows; ++r) {
            // Row 12, column 3 gets "cell 1203"; the texts stay distinct within a table up to
            // column 99.
            for (std::size_t c = 1; c < t.columns; ++c)
                doc.setCell(id, r, c, "cell " + std::to_string(r * 100 + c));
        }
    }
    doc.setText(textControl("dev_name"), "KXR BENCH STICK");
    return doc;
}

void BM_ExportXml(benchmark::State &state)
{
    const ProfileDocument doc = fullProfile();
    for (auto _ : state)
        benchmark::DoNotOptimize(profileXml(doc));
    state.SetLabel(std::to_string(profileXml(doc).size()) + " bytes");
}
BENCHMARK(BM_ExportXml)->Unit(benchmark::kMillisecond);

void BM_ImportXml(benchmark::State &state)
{
    const std::string text = profileXml(fullProfile());
    ProfileDocument doc;
    for (auto _ : state) {
        // Timed along with the import, so that each pass starts from the same state and not from
        // the values just imported.
        doc.reset();
        benchmark::DoNotOptimize(importProfileXml(doc, text));
    }
}
BENCHMARK(BM_ImportXml)->Unit(benchmark::kMillisecond);

void BM_ExportHexe(benchmark::State &state)
{
    ConfigRecord record;
    for (auto _ : state)
        benchmark::DoNotOptimize(hexeText(record));
}
BENCHMARK(BM_ExportHexe)->Unit(benchmark::kMicrosecond);

} // namespace
