#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "device/shift/shift_link.h"
#include "jobs/job_runner.h"

namespace kxr {

class HidBackend;

// The shift link on the programs' job runner: every transfer, enumeration and pause of the
// tool happens on its thread, in the order it was asked for, and the answers come back to the
// window. Inline, each job runs at once on the caller's thread, so tests stay deterministic
// under the virtual clock. What it adds to the runner: ticks are dropped once it stops, and
// the link it owns outright.
class ShiftWorker {
public:
    enum class Mode { Thread, Inline };
    // ticks are dropped once the worker is stopping; changes still run before the last job
    enum class Kind { Tick, Change };

    ShiftWorker(HidBackend &backend, Mode mode);
    ~ShiftWorker();
    ShiftWorker(const ShiftWorker &) = delete;
    ShiftWorker &operator=(const ShiftWorker &) = delete;

    Mode mode() const { return m_mode; }

    // work(link) runs on the worker; done(result) then runs on the window thread
    template <typename Work, typename Done> void post(Kind kind, Work work, Done done)
    {
        using R = std::invoke_result_t<Work &, ShiftLink &>;
        auto result = std::make_shared<std::optional<R>>();
        submit(
            kind, [this, work = std::move(work), result]() mutable { result->emplace(work(m_link)); },
            [done = std::move(done), result]() mutable {
                if (*result)
                    done(std::move(**result));
            });
    }
    // work(link) runs on the worker; nothing comes back
    template <typename Work> void post(Kind kind, Work work)
    {
        submit(kind, [this, work = std::move(work)]() mutable { work(m_link); }, {});
    }

    // Waits for the running job (and the changes queued behind it), runs last(link), lets the
    // devices go and ends the thread. Nothing touches a device afterwards.
    void stop(const std::function<void(ShiftLink &)> &last = {});
    bool stopping() const { return m_stopping.load(); }
    // jobs handed in and not yet finished
    int queued() const { return m_queued.load(); }

private:
    void submit(Kind kind, std::function<void()> job, std::function<void()> done);

    Mode m_mode;
    ShiftLink m_link;
    JobRunner m_runner;
    std::atomic<bool> m_stopping { false };
    std::atomic<int> m_queued { 0 };
    bool m_stopped = false;
};

} // namespace kxr
