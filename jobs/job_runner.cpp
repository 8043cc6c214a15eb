#include "jobs/job_runner.h"

#include <future>

namespace kxr {

JobRunner::JobRunner(Mode mode, const QString &threadName, QObject *parent)
    : QObject(parent)
    , m_mode(mode)
{
    if (m_mode == Mode::Threaded) {
        m_thread.setObjectName(threadName);
        m_context = new QObject;
        m_context->moveToThread(&m_thread);
        connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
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
        m_thread.quit();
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
            QMetaObject::invokeMethod(
                this, [this] { runReturns(); }, Qt::QueuedConnection);
        });
    }
    QMetaObject::invokeMethod(
        m_context, [this] { runJobs(); }, Qt::QueuedConnection);
}

void JobRunner::runJobs()
{
    for (;;) {
        std::function<void()> job;
        {
            const std::lock_guard lock(m_lock);
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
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
    QMetaObject::invokeMethod(
        this, [this] { runReturns(); }, Qt::QueuedConnection);
}

void JobRunner::runAndWait(const std::function<void()> &job)
{
    if (m_stopped)
        return;
    if (m_mode == Mode::Inline || QThread::currentThread() == &m_thread) {
        job();
        return;
    }
    std::promise<void> ran;
    auto done = ran.get_future();
    {
        const std::lock_guard lock(m_lock);
        m_jobs.push_back([&job, &ran] {
            job();
            ran.set_value();
        });
    }
    QMetaObject::invokeMethod(
        m_context, [this] { runJobs(); }, Qt::QueuedConnection);
    done.wait();
}

} // namespace kxr
