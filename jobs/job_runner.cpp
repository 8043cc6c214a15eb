/*
 * Runs jobs one after another on a worker thread and brings their follow-ups back to the runner's
 * own thread. post() queues a job, workLoop() runs it and puts its follow-up into m_returns, and a
 * queued signal has runReturns() call it. Inline mode does all this directly inside the call.
 * m_lock guards both queues and m_quit.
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
        // Queued, so that a signal emitted on the worker runs runReturns() from the event loop of
        // the runner's thread.
        connect(this, &JobRunner::returnsPosted, this, &JobRunner::runReturns, Qt::QueuedConnection);
        m_thread.start();
    }
}

JobRunner::~JobRunner()
{
    stop();
}

void JobRunner::stop()
{
    if (m_stopped)
        return;
    m_stopped = true;
    if (m_mode == Mode::Threaded) {
        {
            // Setting m_quit under the lock keeps the worker from missing the wake-up between
            // testing its condition and going to sleep.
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

void JobRunner::post(std::function<void()> job, std::function<void()> done)
{
    if (m_stopped)
        return;
    ++m_pending;
    auto finish = [this, done = std::move(done)] {
        if (done)
            done();
        // Lowered after done() has run: if done() posts another job, the count goes from 1 to 2
        // and back to 1, and becameIdle waits for that job.
        if (--m_pending == 0)
            emit becameIdle();
    };
    if (m_mode == Mode::Inline) {
        job();
        finish();
        return;
    }
    {
        const std::lock_guard lock(m_lock);
        m_jobs.push_back([this, job = std::move(job), finish = std::move(finish)]() mutable {
            job();
            {
                const std::lock_guard lock(m_lock);
                m_returns.push_back(std::move(finish));
            }
            emit returnsPosted(QPrivateSignal());
        });
    }
    m_wake.notify_one();
}

void JobRunner::workLoop()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_lock);
            m_wake.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
            if (m_quit)
                return; // jobs not begun are dropped
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Runs without the lock, so others can queue work meanwhile.
        job();
    }
}

void JobRunner::runReturns()
{
    for (;;) {
        std::function<void()> call;
        {
            const std::lock_guard lock(m_lock);
            // Tested on every round, because a call may itself stop the runner. A signal whose
            // work an earlier round already took finds the queue empty.
            if (m_stopped || m_returns.empty())
                return;
            call = std::move(m_returns.front());
            m_returns.pop_front();
        }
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
        m_returns.push_back(std::move(f));
    }
    emit returnsPosted(QPrivateSignal());
}

void JobRunner::runAndWait(const std::function<void()> &job)
{
    if (m_stopped)
        return;
    // On the worker itself, waiting for a queued job would block forever.
    if (m_mode == Mode::Inline || QThread::currentThread() == &m_thread) {
        job();
        return;
    }
    std::promise<void> ran;
    auto done = ran.get_future();
    {
        const std::lock_guard lock(m_lock);
        // Capturing by reference works because this call stays in wait() until the job has run.
        m_jobs.push_back([&job, &ran] {
            job();
            ran.set_value();
        });
    }
    m_wake.notify_one();
    done.wait();
}

} // namespace kxr
