// One link cycle of the shift tool with four destinations: 1 read of report 4 and 4 writes.
// The stub devices answer at once, so that figure is the tool's own cost per cycle; the
// virtual controllers add what a device model costs, and the calls alone are measured too so
// the difference can be read off.
#include <array>
#include <memory>

#include <benchmark/benchmark.h>

#include "device/shift/shift_link.h"
#include "platform/clock.h"
#include "sim/image_seal.h"
#include "sim/virtual_backend.h"

namespace {

using namespace kxr;

// Answers without keeping any state: writes are accepted and discarded, and each read gives the
// same flags.
class StubDevice final : public HidDevice {
public:
    explicit StubDevice(HidDeviceInfo info)
        : m_info(std::move(info))
    {
    }
    const HidDeviceInfo &info() const override { return m_info; }
    Status setFeature(std::span<const std::uint8_t>) override { return {}; }
    Result<std::size_t> getFeature(std::span<std::uint8_t> report) override
    {
        // Needs a buffer of at least two bytes. Only byte 1 is set, yet the full length is
        // returned, so the caller sees a complete read.
        report[1] = 0x21;
        return report.size();
    }
    Status setOutputReport(std::span<const std::uint8_t>) override { return {}; }

private:
    HidDeviceInfo m_info;
};

class StubBackend final : public HidBackend {
public:
    StubBackend()
    {
        for (std::uint16_t pid = 0x0100; pid <= 0x0104; ++pid) {
            HidDeviceInfo d;
            // The number is printed in decimal, so 0x0100 gives "stub:256"; it only has to differ
            // between the five devices.
            d.path = "stub:" + std::to_string(pid);
            d.vendorId = 0x3344;
            d.productId = pid;
            d.serialNumber = "KXR-JOY-20240124";
            d.vendorName = "KELDAR";
            d.productName = "Stub";
            d.featureReportLength = 209;
            m_devices.push_back(d);
        }
    }
    Result<std::vector<HidDeviceInfo>> enumerate() override { return m_devices; }
    Result<std::unique_ptr<HidDevice>> open(const HidDeviceInfo &info) override
    {
        return Result<std::unique_ptr<HidDevice>>(std::make_unique<StubDevice>(info));
    }
    TListUSB usbTopology(bool) override { return {}; }
    int changeNotifier() const override { return -1; }
    std::vector<HidChangeEvent> drainEvents() override { return {}; }

private:
    std::vector<HidDeviceInfo> m_devices;
};

// Gives slot i the product id text "010" plus i, so slot 3 gets "0103", matching a device with id
// 0x0103. One digit is appended, which holds for up to ten slots. The ids must be set before the
// link enumerates, and the backend must already have its devices.
void configureFive(ShiftLink &link)
{
    for (std::size_t i = 0; i < kShiftSlotCount; ++i) {
        const std::string pid = "010" + std::to_string(i);
        link.configure(kShiftSlots[i], ShiftSlotId::fromTexts("3344", pid));
    }
    link.enumerate();
}

void BM_LinkCycleStubDevices(benchmark::State &state)
{
    StubBackend backend;
    ShiftLink link(backend);
    configureFive(link);
    for (auto _ : state) {
        const ShiftCycle c = link.linkCycle();
        // A cycle that skips a destination does less work and would pass for a faster one, so it
        // fails the benchmark.
        if (c.written != 4)
            state.SkipWithError("not all destinations written");
        benchmark::DoNotOptimize(c);
    }
}

struct VirtualRig {
    VirtualRig()
        : backend(clock)
        , link(backend)
    {
        for (std::uint16_t i = 0; i < 5; ++i) {
            sim::ControllerScenario c;
            sim::setImageWord(c.image, sim::kProductIdAt, static_cast<std::uint16_t>(0x0100 + i));
            // Sealed after the product id is set, so that the seal is made over the final
            // contents.
            sim::sealImage(c.image);
            c.port = static_cast<std::uint8_t>(i + 1);
            // Only the first controller has a shift state, the same 0x21 the stub reports. Nothing
            // advances the virtual clock here, so the entry at time 0 holds for the whole run.
            if (i == 0)
                c.shifts = { { 0, 0x21 } };
            backend.add(c);
        }
        // Comes after the loop because it enumerates, and all five controllers have to be there by
        // then.
        configureFive(link);
    }
    // The order of these members matters: the backend is built on the clock and the link on the
    // backend, and they are destroyed in reverse.
    VirtualClock clock;
    sim::VirtualBackend backend;
    ShiftLink link;
};

void BM_LinkCycleVirtualControllers(benchmark::State &state)
{
    VirtualRig rig;
    for (auto _ : state) {
        const ShiftCycle c = rig.link.linkCycle();
        if (c.written != 4)
            state.SkipWithError("not all destinations written");
        benchmark::DoNotOptimize(c);
    }
}

// the same five transfers straight on the virtual controllers' handles
void BM_DeviceCallsOnly(benchmark::State &state)
{
    VirtualRig rig;
    std::vector<std::unique_ptr<HidDevice>> handles;
    const auto found = rig.backend.enumerate();
    // Opened once, before the timing. The handles keep the enumeration order, and the loop below
    // reads from the first and writes to the others.
    for (const auto &info : *found)
        handles.push_back(std::move(*rig.backend.open(info)));
    std::array<std::uint8_t, 3> buffer { 4, 0, 0 };
    for (auto _ : state) {
        // Clears what the last pass read, so the flags written below come from this pass's read.
        buffer[1] = 0;
        bool ok = static_cast<bool>(handles[0]->getFeature(buffer));
        // The transfer stands to the left of && so that it runs even after an earlier failure;
        // each pass makes all its writes.
        for (std::size_t i = 1; i < handles.size(); ++i)
            ok = static_cast<bool>(handles[i]->setFeature(buffer)) && ok;
        if (!ok)
            state.SkipWithError("transfer failed");
        benchmark::DoNotOptimize(buffer);
    }
}

BENCHMARK(BM_LinkCycleStubDevices)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_LinkCycleVirtualControllers)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_DeviceCallsOnly)->Unit(benchmark::kNanosecond);

} // namespace
