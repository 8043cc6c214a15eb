// One status poll as the main window runs it, without the transfer: decode the report and
// write the live values into the axes table of a loaded profile. Target: under 50 us.
#include <benchmark/benchmark.h>

#include "core/profile/profile_conversion.h"
#include "core/profile/profile_document.h"
#include "device/protocol/live_monitor.h"
#include "sim/demo_profile.h"

namespace {

kxr::ProfileDocument loadedProfile()
{
    const auto image = kxr::sim::demoProfileImage();
    kxr::ConfigRecord record;
    std::copy_n(image.begin(), kxr::device::kSetupSize, record.setup().begin());
    kxr::ProfileDocument doc;
    kxr::CNF_TO_GUI(record, doc);
    return doc;
}

void BM_PollDecodeAndUpdate(benchmark::State &state)
{
    kxr::ProfileDocument doc = loadedProfile();
    int changes = 0;
    doc.addListener([&](const kxr::DocumentChange &) { ++changes; });
    kxr::StatusReport report;
    report.setUptime(1, 2, 3);
    report.setVoltage(50, false);
    std::uint16_t v = 0;
    for (auto _ : state) {
        // every axis moves between polls, as a pilot's hands do
        for (std::size_t a = 0; a < kxr::StatusReport::kAxes; ++a) {
            report.setAxisRaw(a, static_cast<std::uint16_t>(v + a * 97));
            report.setAxisOutput(a, static_cast<std::uint16_t>((v + a * 131) % 60000));
        }
        v = static_cast<std::uint16_t>(v + 1234);
        const auto live = kxr::decodeStatus(report);
        benchmark::DoNotOptimize(kxr::liveAxisRows(doc, live));
    }
    benchmark::DoNotOptimize(changes);
}
BENCHMARK(BM_PollDecodeAndUpdate);

} // namespace
