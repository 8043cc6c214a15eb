// Whole-image transfers against the virtual controller with the real clock and the default
// 20 ms pacing. The pauses set a floor (transfers x delay); what the tool adds on top of it
// is its own overhead.
#include <array>
#include <chrono>

#include <benchmark/benchmark.h>

#include "device/protocol/transport.h"
#include "platform/clock.h"
#include "sim/virtual_backend.h"

namespace {

using namespace kxr;

constexpr auto kDelay = std::chrono::milliseconds(20);

struct Bench {
    Bench()
        : backend(SystemClock::instance())
    {
        backend.add({});
        device = std::move(*backend.open(backend.enumerate()->front()));
        transport = std::make_unique<Transport>(*device, SystemClock::instance(), Pacing { kDelay, kDelay });
    }
    sim::VirtualBackend backend;
    std::unique_ptr<HidDevice> device;
    std::unique_ptr<Transport> transport;
};

void report(benchmark::State &state, int transfers, std::chrono::steady_clock::time_point start)
{
    const double floorMs = transfers * static_cast<double>(kDelay.count());
    const double elapsedMs
        = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.counters["floor_ms"] = floorMs;
    state.counters["transfers"] = transfers;
    // time per pass over the floor the pauses alone set; 1.02 would be 2 % overhead
    state.counters["ratio"] = elapsedMs / static_cast<double>(state.iterations()) / floorMs;
}

// 29 x 32 setup bytes and 12 x 8 calibration bytes
void BM_FullRead(benchmark::State &state)
{
    Bench b;
    std::array<std::uint8_t, 32> piece {};
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < 29; ++i)
            if (!b.transport->readMemory(static_cast<std::uint16_t>(32 * i), piece))
                state.SkipWithError("read failed");
        for (int i = 1; i <= 12; ++i)
            if (!b.transport->readMemory(static_cast<std::uint16_t>(903 + 8 * i), std::span(piece).first(8)))
                state.SkipWithError("read failed");
    }
    report(state, 2 * (29 + 12), start);
}

// 31 x 32 and 12 x 8, each written and read back
void BM_FullVerifiedWrite(benchmark::State &state)
{
    Bench b;
    std::array<std::uint8_t, 32> piece {};
    piece.fill(0x5A);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < 31; ++i)
            if (!b.transport->writeMemoryVerified(static_cast<std::uint16_t>(32 * i), piece))
                state.SkipWithError("write failed");
        for (int i = 1; i <= 12; ++i)
            if (!b.transport->writeMemoryVerified(static_cast<std::uint16_t>(903 + 8 * i), std::span(piece).first(8)))
                state.SkipWithError("write failed");
    }
    report(state, 3 * (31 + 12), start);
}

BENCHMARK(BM_FullRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FullVerifiedWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
