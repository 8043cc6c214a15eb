// A whole controller flash against the virtual controller with the real clock and the default
// pacing: the restart into the bootloader with the configuration cleared, 224 pages read from a
// firmware file, and the leave. The pauses set the floor; the rest is the tool's own overhead.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "device/firmware/controller_flash.h"
#include "device/protocol/transport.h"
#include "platform/clock.h"
#include "sim/virtual_backend.h"

namespace {

using namespace kxr;
using namespace std::chrono_literals;

// a 28 KB application area in 128-byte pages
constexpr int kPages = 224;
constexpr auto kDelay = Pacing::kDefault;

std::filesystem::path writeFirmware()
{
    const auto path
        = std::filesystem::temp_directory_path() / ("kxr-flash-bench-" + std::to_string(::getpid()) + ".hexc");
    std::ofstream out(path);
    for (int p = 0; p < kPages; ++p)
        out << "BGN" << std::string(2 * 132, 'C') << "END\r\n";
    return path;
}

void BM_FullControllerFlash(benchmark::State &state)
{
    const auto file = writeFirmware();
    Clock &clock = SystemClock::instance();
    sim::VirtualBackend backend(clock);
    backend.add({});
    const FirmwareObserver quiet;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto joystick = std::move(*backend.open(backend.enumerate()->front()));
        Transport transport(*joystick, clock, Pacing { kDelay, kDelay });
        if (!enterBootloader(transport, true, "bench", quiet))
            state.SkipWithError("restart failed");
        auto boot = std::move(*backend.open(backend.enumerate()->front()));
        if (!flashFirmwareFile(*boot, clock, file, quiet))
            state.SkipWithError("flash failed");
        if (!leaveBootloader(*boot, clock, Pacing { kDelay, kDelay }, "bench", quiet))
            state.SkipWithError("leave failed");
    }
    const double elapsedMs
        = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // 500 ms before restarting, 29 clearing writes and the restart, the pages, the leave
    const double floorMs
        = static_cast<double>((kFirmwarePause + (kClearBlocks + 2) * kDelay + kPages * kPagePause + kDelay).count());
    state.counters["floor_ms"] = floorMs;
    state.counters["ratio"] = elapsedMs / static_cast<double>(state.iterations()) / floorMs;
    std::filesystem::remove(file);
}
BENCHMARK(BM_FullControllerFlash)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
