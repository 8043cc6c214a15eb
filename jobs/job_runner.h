#pragma once

#include <QObject>
#include <QString>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace kxr {

// Runs a program's device work (transfers and the pauses between them) one job after another
// on one thread, and hands each result back to the thread the runner lives on (the window's),
// so the window never waits on a device. Both programs use it. Tests run it inline: a job and
// its completion run at once, on the caller's thread, under the virtual clock.
class JobRunner : public QObject {
    Q_OBJECT
public:
    enum class Mode { Threaded, Inline };

    explicit JobRunner(
        Mode mode, const QString &threadName = QStringLiteral("device worker"), QObject *parent = nullptr);
    // waits for the running job; jobs not yet begun are dropped
    ~JobRunner() override;
    // the same, ahead of the destructor: afterwards nothing runs and no completion comes back
    void stop();

    Mode mode() const { return m_mode; }

    // `job` on the worker, then `done` on the window thread with what it returned
    template <typename R> void run(std::function<R()> job, std::function<void(R)> done)
    {
        auto result = std::make_shared<std::optional<R>>();
        post([job = std::move(job), result] { result->emplace(job()); },
            [done = std::move(done), result] {
                if (done)
                    done(std::move(**result));
            });
    }
    void run(std::function<void()> job, std::function<void()> done = {}) { post(std::move(job), std::move(done)); }
    // Work timed for a tick of this thread's timer: `job` runs on the worker when `due` comes
    // (sooner when another job is queued behind it), and `done` waits, without waking this
    // thread, until the tick's collect() takes it. `every` is how often the tick comes, so the
    // worker, once woken for one, sleeps until the next without being told.
    template <typename R>
    void runBy(std::chrono::steady_clock::time_point due, std::chrono::milliseconds every, std::function<R()> job,
        std::function<void(R)> done)
    {
        auto result = std::make_shared<std::optional<R>>();
        post([job = std::move(job), result] { result->emplace(job()); },
            [done = std::move(done), result] {
                if (done)
                    done(std::move(**result));
            },
            Timing { due, every });
    }
    // on this thread: the timed completions that wait run now; one still on its way comes back
    // by itself, as any other does
    void collect();
    // `job` on the worker after everything queued before it; returns when it has run
    void runAndWait(const std::function<void()> &job);

    // from a job: `f` runs on the window thread (progress, traces that touch widgets)
    void toWindow(std::function<void()> f);

    // jobs queued or running whose completion has not run yet
    int pending() const { return m_pending; }
    // none is, apart from timed work waiting for its tick
    bool idle() const { return m_pending == m_timedPending; }

signals:
    // the last pending job's completion has run
    void becameIdle();
    // the window thread has completions waiting in its queue (emitted on the worker)
    void returnsPosted(QPrivateSignal);

private:
    // the worker: takes jobs from the queue until told to quit
    class Worker final : public QThread {
    public:
        explicit Worker(JobRunner &runner)
            : m_runner(runner)
        {
        }

    protected:
        void run() override { m_runner.workLoop(); }

    private:
        JobRunner &m_runner;
    };

    using TimePoint = std::chrono::steady_clock::time_point;
    struct Timing {
        TimePoint due;
        std::chrono::milliseconds every;
    };
    void post(std::function<void()> job, std::function<void()> done, std::optional<Timing> timing = std::nullopt);
    // on the worker: each job as it comes, until m_quit
    void workLoop();
    // on the window thread: the completions and calls handed back so far, in order
    void runReturns();

    Mode m_mode;
    Worker m_thread { *this };
    int m_pending = 0; // touched on the window thread only
    int m_timedPending = 0; // the timed ones among them
    bool m_stopped = false;
    // What crosses between the threads goes through these two queues under their lock, so the
    // hand-off is one a thread checker sees. The worker waits on m_wake, not on a Qt event loop;
    // the way back is a queued signal that only says "look at your queue".
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_quit = false; // under m_lock
    struct Job {
        std::function<void()> run;
        std::optional<TimePoint> due;
    };
    std::deque<Job> m_jobs; // to the worker
    int m_timedOut = 0; // under m_lock: timed jobs whose completion is not in m_returns yet
    bool m_collectWanted = false; // under m_lock: collect() came before one of them was done
    // under m_lock: when the worker wakes by itself (max: only when told; min: it is working)
    TimePoint m_workerWakes = TimePoint::max();
    std::optional<TimePoint> m_nextTick; // under m_lock: when the next timed job is expected due
    std::deque<std::function<void()>> m_returns; // to the window thread
};

} // namespace kxr
