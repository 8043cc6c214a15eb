/*
 * Moves jobs to one worker thread and their completions back to the thread the runner lives on,
 * through two queues under one lock. A posted job is wrapped so that, once run, it puts its own
 * completion in the return queue, and a queued signal then has that queue drained. Timed jobs skip
 * this signal: their completions wait for collect(), which asks for the signal only when a job is
 * still unfinished. Inline mode bypasses thread and queues, running everything in the caller.
 */
#include "jobs/job_runner.h"

#include <future>

namespace kxr {

JobRunner::JobRunner(Mode mode, const QString &threadName, QObject *parent)
    : QObject(parent)
    , m_mode(mode)
{
    if (m_mode == Mode::Threaded) {
        m_thread.setObjectName(threadName);
        // Queued, so a signal emitted on the worker runs the completions from the event loop of
        // the runner's own thread.
        connect(this, &JobRunner::returnsPosted, this, &JobRunner::runReturns, Qt::QueuedConnection);
        m_thread.start();
    }
}

JobRunner::~JobRunner()
{
    // The worker uses the lock and queues, so it has to end before the members are destroyed.
    stop();
}

void JobRunner::stop()
{
    if (m_stopped)
        return;
    m_stopped = true;
    if (m_mode == Mode::Threaded) {
        {
            // Set under the lock, so the worker can't miss it between testing m_quit and going to
            // sleep; the lock is released before the wait below because the worker needs it to
            // finish.
            const std::lock_guard lock(m_lock);
            m_quit = true;
        }
        m_wake.notify_all();
        m_thread.wait();
    }
    // jobs not begun and answers not taken go here, on this thread
    const std::lock_guard lock(m_lock);
    m_jobs.clear();
    m_returns.clear();
}

namespace {

// a tick's timer fires a little early or late: a timed job that close to its time runs as due,
// and does not wake a worker that wakes that close to it anyway
constexpr std::chrono::milliseconds kTickSlack { 5 };

} // namespace

void JobRunner::post(std::function<void()> job, std::function<void()> done, std::optional<Timing> timing)
{
    if (m_stopped)
        return;
    ++m_pending;
    const bool timed = timing.has_value();
    if (timed)
        ++m_timedPending;
    auto finish = [this, timed, done = std::move(done)] {
        if (timed)
            --m_timedPending;
        if (done)
            done();
        // Counted down after done(), so a completion that posts a follow-up job keeps the count
        // above zero and becameIdle waits for that one too.
        if (--m_pending == 0)
            emit becameIdle();
    };
    if (m_mode == Mode::Inline) {
        job();
        finish();
        return;
    }
    bool tell = true;
    {
        const std::lock_guard lock(m_lock);
        std::optional<TimePoint> due;
        if (timing) {
            ++m_timedOut;
            due = timing->due;
            // With the worker due to wake at 1000 ms, a job due at 1000 needs no call (1005 is not
            // below 1000), while one due at 990 does (995 is).
            tell = timing->due + kTickSlack < m_workerWakes;
        }
        auto run = [this, timing, job = std::move(job), finish = std::move(finish)]() mutable {
            job();
            bool wake = true;
            {
                const std::lock_guard lock(m_lock);
                m_returns.push_back(std::move(finish));
                if (timing) {
                    // the tick takes it, unless it already came and asked for it
                    --m_timedOut;
                    wake = m_collectWanted;
                    // The request stands until the last outstanding timed job is done, so each of
                    // them signals its completion.
                    if (m_timedOut == 0)
                        m_collectWanted = false;
                    // A job due at 1000 ms with a tick every 200 ms makes the worker expect the
                    // next at 1200.
                    m_nextTick = timing->due + timing->every;
                }
            }
            if (wake)
                emit returnsPosted(QPrivateSignal());
        };
        m_jobs.push_back({ std::move(run), due });
    }
    if (tell)
        m_wake.notify_one();
}

void JobRunner::collect()
{
    if (m_mode == Mode::Inline || m_stopped)
        return;
    {
        const std::lock_guard lock(m_lock);
        // Under the lock, a timed completion is either queued already and taken below, or its job
        // will see this flag and signal.
        if (m_timedOut > 0)
            m_collectWanted = true;
    }
    runReturns();
}

void JobRunner::workLoop()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_lock);
            for (;;) {
                if (m_quit)
                    return; // jobs not begun are dropped
                const auto now = std::chrono::steady_clock::now();
                if (!m_jobs.empty()) {
                    const Job &first = m_jobs.front();
                    // a timed job waits for its time, unless something queued behind it wants
                    // the worker
                    if (!first.due || m_jobs.size() > 1 || *first.due <= now + kTickSlack)
                        break;
                    m_workerWakes = *first.due;
                } else if (m_nextTick && *m_nextTick > now) {
                    // the next tick's job is on its way: wake for it rather than for its posting
                    m_workerWakes = *m_nextTick;
                } else {
                    m_nextTick.reset();
                    m_workerWakes = TimePoint::max();
                }
                if (m_workerWakes == TimePoint::max())
                    m_wake.wait(lock);
                else if (m_wake.wait_until(lock, m_workerWakes) == std::cv_status::timeout && m_jobs.empty())
                    m_nextTick.reset(); // the ticks stopped
            }
            // The minimum marks the worker as busy: post() then skips the wake-up for timed jobs,
            // as the queue is looked at again before any sleep.
            m_workerWakes = TimePoint::min();
            job = std::move(m_jobs.front().run);
            m_jobs.pop_front();
        }
        job();
    }
}

void JobRunner::runReturns()
{
    for (;;) {
        std::function<void()> call;
        {
            const std::lock_guard lock(m_lock);
            if (m_stopped || m_returns.empty())
                return;
            call = std::move(m_returns.front());
            m_returns.pop_front();
        }
        // Called without the lock, so a completion may itself post, collect or stop; after a stop
        // the next pass returns.
        call();
    }
}

void JobRunner::toWindow(std::function<void()> f)
{
    if (m_mode == Mode::Inline || QThread::currentThread() == thread()) {
        f();
        return;
    }
    {
        const std::lock_guard lock(m_lock);
        // Queued before the running job's own completion, which is added only when the job
        // returns, so progress arrives ahead of the result.
        m_returns.push_back(std::move(f));
    }
    emit returnsPosted(QPrivateSignal());
}

void JobRunner::runAndWait(const std::function<void()> &job)
{
    if (m_stopped)
        return;
    // On the worker itself, queueing and waiting would never end, so the job runs directly.
    if (m_mode == Mode::Inline || QThread::currentThread() == &m_thread) {
        job();
        return;
    }
    std::promise<void> ran;
    auto done = ran.get_future();
    {
        const std::lock_guard lock(m_lock);
        // Capturing by reference holds because this call blocks until the job has run. Being
        // queued behind a timed job also makes that one run at once instead of at its due time.
        m_jobs.push_back({ [&job, &ran] {
                              job();
                              ran.set_value();
                          },
            std::nullopt });
    }
    m_wake.notify_one();
    done.wait();
}

} // namespace kxr
