// A day of use in seconds: the shift tool's link mirroring a throttle to a stick and pedals, and
// the configuration tool's device controller on a fourth controller, on virtual time, each
// through its program's job runner on a thread of its own. Every device is unplugged and plugged
// back at random every few virtual minutes, and the tool loads and saves at random. It counts
// what went wrong: a crash or a sanitizer report ends it, a device object still open or a job
// still queued at the end, a SAVE neither verified nor reported, mirroring that does not come
// back within one DevTimer period of a replug.
// Usage: soak [HOURS] [SEED]   (default 24 hours, seed 1)

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "device/session/controller_session.h"
#include "device/shift/shift_link.h"
#include "device/shift/shift_settings.h"
#include "jobs/job_runner.h"
#include "platform/clock.h"
#include "sim/image_seal.h"
#include "sim/scenario_json.h"
#include "sim/virtual_backend.h"
#include "tool/session/device_controller.h"

namespace {

using namespace kxr;
using namespace std::chrono_literals;

std::atomic<int> g_openDevices = 0; // opened and closed on both workers

// Counts the device objects alive, whoever holds them.
class CountedDevice final : public HidDevice {
public:
    explicit CountedDevice(std::unique_ptr<HidDevice> inner)
        : m_inner(std::move(inner))
    {
        ++g_openDevices;
    }
    ~CountedDevice() override { --g_openDevices; }
    CountedDevice(const CountedDevice &) = delete;
    CountedDevice &operator=(const CountedDevice &) = delete;
    const HidDeviceInfo &info() const override { return m_inner->info(); }
    Status setFeature(std::span<const std::uint8_t> report) override { return m_inner->setFeature(report); }
    Result<std::size_t> getFeature(std::span<std::uint8_t> report) override { return m_inner->getFeature(report); }
    Status setOutputReport(std::span<const std::uint8_t> report) override { return m_inner->setOutputReport(report); }

private:
    std::unique_ptr<HidDevice> m_inner;
};

class CountedBackend final : public HidBackend {
public:
    explicit CountedBackend(HidBackend &inner)
        : m_inner(inner)
    {
    }
    Result<std::vector<HidDeviceInfo>> enumerate() override { return m_inner.enumerate(); }
    Result<std::unique_ptr<HidDevice>> open(const HidDeviceInfo &info) override
    {
        auto opened = m_inner.open(info);
        if (!opened)
            return opened;
        return Result<std::unique_ptr<HidDevice>>(std::make_unique<CountedDevice>(std::move(*opened)));
    }
    TListUSB usbTopology(bool filter) override { return m_inner.usbTopology(filter); }
    int changeNotifier() const override { return m_inner.changeNotifier(); }
    std::vector<HidChangeEvent> drainEvents() override { return m_inner.drainEvents(); }

private:
    HidBackend &m_inner;
};

constexpr std::uint16_t kToolPid = 0x0104;
constexpr auto kPoll = std::chrono::milliseconds(ShiftSettings::kDefaultPollInterval);
constexpr auto kDevTimer = 500ms;

sim::Scenario soakScenario(std::chrono::hours hours)
{
    sim::Scenario s = sim::defaultShiftScenario();
    // the throttle walks through its states for the whole run, not the demo's four hours
    auto &shifts = s.controllers[0].shifts;
    shifts.clear();
    constexpr std::uint8_t kCycle[] = { 0x01, 0x21, 0x02, 0x42, 0x04, 0x84, 0x08, 0x28, 0x10, 0xF0, 0x00 };
    const auto end = static_cast<std::uint32_t>(std::chrono::milliseconds(hours).count());
    for (std::uint32_t at = 1200, i = 0; at < end; at += 1200, ++i)
        shifts.push_back({ at, kCycle[i % std::size(kCycle)] });
    // the configuration tool's controller
    sim::ControllerScenario base;
    sim::setImageWord(base.image, sim::kProductIdAt, kToolPid);
    sim::sealImage(base.image);
    base.port = 6;
    s.controllers.push_back(base);
    return s;
}

// what a window does between ticks: the completions handed back so far run
void settle(const JobRunner &shift, const DeviceController &tool)
{
    while (!shift.idle() || !tool.idle())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::chrono::hours hours(argc > 1 ? std::atoi(argv[1]) : 24);
    std::mt19937 random(argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1u);
    const auto started = std::chrono::steady_clock::now();

    VirtualClock clock;
    sim::VirtualBackend virtualBackend(soakScenario(hours), clock);
    auto backend = std::make_shared<CountedBackend>(virtualBackend);
    sim::VirtualController &source = virtualBackend.controller(0);
    sim::VirtualController *destinations[] = { &virtualBackend.controller(1), &virtualBackend.controller(2) };
    sim::VirtualController &tool = virtualBackend.controller(3);

    // the shift tool: its link works on its runner's thread
    JobRunner shiftRunner(JobRunner::Mode::Threaded, "shift worker");
    ShiftLink link(*backend);
    link.configure(ShiftSlot::Source, ShiftSlotId::fromTexts("3344", "0102"));
    link.configure(ShiftSlot::A, ShiftSlotId::fromTexts("3344", "0101"));
    link.configure(ShiftSlot::B, ShiftSlotId::fromTexts("3344", "0103"));
    link.start();
    long jobs = 0;
    auto onShiftWorker = [&](std::function<void()> job) {
        ++jobs;
        shiftRunner.run(std::move(job));
    };

    // the configuration tool: its device controller, as the window uses it
    DeviceController controller(backend, clock, JobRunner::Mode::Threaded);
    auto attachTool = [&] {
        controller.enumerate(false, [&](DeviceController::Enumeration e) {
            if (!e.found)
                return;
            for (const HidDeviceInfo &info : *e.found)
                if (info.productId == kToolPid && controller.connectRunMode(info, {}, {}))
                    ++jobs;
        });
        ++jobs;
        settle(shiftRunner, controller); // the enumeration, then the connect it started
    };
    auto dropTool = [&] {
        controller.markLost();
        controller.drop();
        settle(shiftRunner, controller);
    };
    attachTool();

    // what happened
    long cycles = 0, unplugs = 0, loads = 0, loadsFailed = 0, saves = 0, savesVerified = 0, savesReported = 0;
    long mirrorChecks = 0, mirrorLate = 0, refused = 0;
    Clock::Duration worstMirror { 0 };

    // one device goes every 2-6 virtual minutes and comes back after 1-30 s
    auto nextUnplug = clock.now() + std::chrono::minutes(2 + random() % 5);
    sim::VirtualController *out = nullptr;
    Clock::Duration backAt { 0 };
    std::optional<Clock::Duration> awaitingMirror; // since a shift device came back
    auto nextSessionJob = clock.now() + std::chrono::minutes(1 + random() % 5);
    auto nextDevTick = clock.now();
    std::optional<ConfigRecord> lastGood;

    const Clock::Duration end = std::chrono::duration_cast<Clock::Duration>(hours);
    while (clock.now() < end) {
        clock.advance(kPoll);
        const bool devTick = clock.now() >= nextDevTick;
        if (devTick)
            nextDevTick += kDevTimer;
        bool plugged = false;
        if (!out && clock.now() >= nextUnplug) {
            out = &virtualBackend.controller(random() % virtualBackend.controllerCount());
            out->unplug();
            ++unplugs;
            if (out == &tool)
                dropTool();
            backAt = clock.now() + std::chrono::seconds(1 + random() % 30);
            plugged = true;
        } else if (out && clock.now() >= backAt) {
            out->plug();
            if (out == &tool)
                attachTool();
            else
                awaitingMirror = clock.now();
            out = nullptr;
            nextUnplug = clock.now() + std::chrono::minutes(2 + random() % 5);
            plugged = true;
        }
        // one tick of the shift tool's timers: the change notifier, DevTimer, PollTimer
        onShiftWorker([&link, &cycles, devTick, plugged] {
            if (devTick)
                (void)link.devTimerTick();
            if (plugged)
                link.hotPlug();
            if (link.pollTick())
                ++cycles;
        });
        settle(shiftRunner, controller);

        // mirroring is back once every destination shows what the source shows
        if (awaitingMirror && !out) {
            const std::uint8_t flags = source.shiftFlags();
            bool mirrored = true;
            for (const sim::VirtualController *d : destinations)
                mirrored = mirrored && d->shiftFlags() == flags;
            const Clock::Duration waited = clock.now() - *awaitingMirror;
            if (mirrored) {
                ++mirrorChecks;
                worstMirror = std::max(worstMirror, waited);
                awaitingMirror.reset();
            } else if (waited > kDevTimer + kPoll) {
                ++mirrorChecks;
                ++mirrorLate;
                worstMirror = std::max(worstMirror, waited);
                awaitingMirror.reset();
            }
        }

        if (clock.now() < nextSessionJob || !controller.joystickConnected())
            continue;
        nextSessionJob = clock.now() + std::chrono::minutes(1 + random() % 5);
        if (random() % 2 == 0) {
            ++loads;
            ++jobs;
            const bool started = controller.transaction<std::optional<ConfigRecord>>(
                [](ControllerSession &s) -> std::optional<ConfigRecord> {
                    ConfigRecord record;
                    if (s.read(record, {}).status)
                        return record;
                    return std::nullopt;
                },
                [&](std::optional<ConfigRecord> record) {
                    if (record)
                        lastGood = *record;
                    else
                        ++loadsFailed;
                });
            refused += !started;
            settle(shiftRunner, controller);
            continue;
        }
        // a write broken off leaves a profile that fails its check: the last good one goes
        // back, as the window offers
        const std::u32string name = random() % 2 ? U"KXR Soak Base" : U"KXR Soak Base 2";
        // one SAVE in three loses its controller somewhere in the middle
        const bool pulled = random() % 3 == 0;
        if (pulled) {
            sim::Faults f;
            f.unplugAfter = tool.transferCount() + 1 + static_cast<int>(random() % 80);
            tool.setFaults(f);
        }
        struct Saved {
            bool attempted = false;
            Status status;
            std::optional<ConfigRecord> read;
        };
        ++saves;
        ++jobs;
        std::optional<Saved> saved;
        const bool started = controller.transaction<Saved>(
            [fallback = lastGood, name](ControllerSession &s) {
                Saved out;
                ConfigRecord record;
                if (s.read(record, {}).status)
                    out.read = record;
                else if (fallback)
                    record = *fallback;
                else
                    return out;
                record.setDeviceName(name);
                out.attempted = true;
                int written = -1;
                out.status = s.write(record, {}, written);
                if (out.status)
                    out.status = s.apply();
                return out;
            },
            [&](Saved s) { saved = std::move(s); });
        refused += !started;
        settle(shiftRunner, controller);
        if (!saved || !saved->attempted) {
            --saves; // nothing to write back and no profile read
        } else {
            if (saved->read)
                lastGood = saved->read;
            if (saved->status)
                ++savesVerified;
            else if (!saved->status.error().empty())
                ++savesReported;
        }
        if (pulled) {
            tool.setFaults({});
            if (!tool.present()) {
                ++unplugs;
                dropTool();
                tool.plug();
                onShiftWorker([&link] { link.hotPlug(); });
                settle(shiftRunner, controller);
                attachTool();
                continue;
            }
        }
        if (saved && saved->status && controller.joystickConnected()) {
            // the apply makes it come back; the device controller opens it again
            dropTool();
            attachTool();
        }
    }
    onShiftWorker([&link] { link.clearDevices(); });
    controller.drop();
    settle(shiftRunner, controller);
    const int queued = shiftRunner.pending() + (controller.idle() ? 0 : 1);
    controller.shutdown();
    shiftRunner.stop();

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("soak: %lld virtual hours in %.1f s real time\n", static_cast<long long>(hours.count()), seconds);
    std::printf("link cycles %ld, unplugs %ld\n", cycles, unplugs);
    std::printf("mirroring back after a replug: %ld times, late %ld, worst %lld ms (limit %lld ms)\n", mirrorChecks,
        mirrorLate, static_cast<long long>(worstMirror.count()), static_cast<long long>((kDevTimer + kPoll).count()));
    std::printf("LOAD %ld (failed %ld), SAVE %ld: verified %ld, reported %ld, neither %ld\n", loads, loadsFailed, saves,
        savesVerified, savesReported, saves - savesVerified - savesReported);
    std::printf("jobs %ld, refused %ld, still queued at the end %d\n", jobs, refused, queued);
    std::printf("device objects open at the end: %d\n", g_openDevices.load());
    const bool sound = g_openDevices == 0 && queued == 0 && refused == 0 && mirrorLate == 0
        && saves == savesVerified + savesReported;
    std::printf("soak: %s\n", sound ? "sound" : "FAULTS FOUND");
    return sound ? 0 : 1;
}
