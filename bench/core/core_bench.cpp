/*
 * Times in-memory work on configuration records and profile documents: checksum, seal and check,
 * and copying, comparing and resetting a document. The record benchmarks share one byte pattern
 * and the document benchmarks one edited document, both built before the timed loop. Results go
 * through DoNotOptimize so that the compiler cannot drop work nobody reads.
 */
#include "core/image/config_image.h"
#include "core/image/crc16.h"
#include "core/profile/profile_document.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kxr;

ConfigRecord filledRecord()
{
    ConfigRecord r;
    // The sum wraps at 256: byte 0 is 7, byte 1 is 38, byte 9 is 286 - 256 = 30.
    for (std::size_t i = 0; i < record::kSize; ++i)
        r.bytes()[i] = static_cast<std::uint8_t>(i * 31 + 7);
    return r;
}

void BM_Crc16SetupRegion(benchmark::State &state)
{
    const ConfigRecord r = filledRecord();
    for (auto _ : state)
        benchmark::DoNotOptimize(crc16(r.setup()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * device::kSetupSize);
}
BENCHMARK(BM_Crc16SetupRegion);

void BM_SealAndCheck(benchmark::State &state)
{
    ConfigRecord r = filledRecord();
    for (auto _ : state) {
        // Both calls are timed, and from the second pass on the seal works on a record already
        // sealed.
        r.seal();
        benchmark::DoNotOptimize(r.check().ok());
    }
}
BENCHMARK(BM_SealAndCheck);

// a document with every table cell and a spread of controls changed
ProfileDocument editedDocument()
{
    ProfileDocument doc;
    for (std::size_t r = 1; r < 129; ++r)
        doc.setCell(TableId::Buttons, r, 1, std::to_string(r));
    // 128 button cells above and 12 x 48 = 576 axis cells here; index 0 is skipped in both tables.
    for (std::size_t r = 1; r < 13; ++r) {
        for (std::size_t c = 1; c < 49; ++c)
            doc.setCell(TableId::Axes, r, c, "1");
    }
    doc.setText(textControl("dev_name"), "KXR Stick SV-20R3");
    doc.setDigit(digitControl("sleep_time"), 600);
    return doc;
}

void BM_DocumentCopy(benchmark::State &state)
{
    const ProfileDocument doc = editedDocument();
    for (auto _ : state) {
        ProfileDocument copy = doc;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_DocumentCopy);

void BM_DocumentCompare(benchmark::State &state)
{
    const ProfileDocument a = editedDocument();
    // Equal contents leave the comparison no difference to stop at early.
    const ProfileDocument b = a;
    for (auto _ : state)
        benchmark::DoNotOptimize(a == b);
}
BENCHMARK(BM_DocumentCompare);

void BM_DocumentResetWithoutListeners(benchmark::State &state)
{
    const ProfileDocument edited = editedDocument();
    ProfileDocument doc;
    for (auto _ : state) {
        state.PauseTiming();
        // The reset clears the edits, so each pass needs them again; putting them back is kept out
        // of the timing.
        doc = edited;
        state.ResumeTiming();
        doc.reset();
    }
}
BENCHMARK(BM_DocumentResetWithoutListeners);

// with a listener the reset reports every differing control and cell, as undo will
void BM_DocumentResetWithListener(benchmark::State &state)
{
    const ProfileDocument edited = editedDocument();
    ProfileDocument doc;
    std::size_t changes = 0;
    doc.addListener([&](const DocumentChange &) { ++changes; });
    for (auto _ : state) {
        state.PauseTiming();
        doc.restore(edited.snapshot());
        state.ResumeTiming();
        doc.reset();
    }
    benchmark::DoNotOptimize(changes);
}
BENCHMARK(BM_DocumentResetWithListener);

} // namespace
