#include "jobs/job_runner.h"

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
}

void JobRunner::post(std::function<void()> job, std::function<void()> done)
{
    if (m_stopped)
        return;
    ++m_pending;
    auto finish = [this, done = std::move(done)] {
        if (m_stopped)
            return;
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
    QMetaObject::invokeMethod(
        m_context,
        [this, job = std::move(job), finish = std::move(finish)]() mutable {
            job();
            QMetaObject::invokeMethod(this, std::move(finish), Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void JobRunner::toWindow(std::function<void()> f)
{
    if (m_mode == Mode::Inline || QThread::currentThread() == thread()) {
        f();
        return;
    }
    QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
}

void JobRunner::runAndWait(const std::function<void()> &job)
{
    if (m_stopped)
        return;
    if (m_mode == Mode::Inline || QThread::currentThread() == &m_thread) {
        job();
        return;
    }
    QMetaObject::invokeMethod(m_context, job, Qt::BlockingQueuedConnection);
}

} // namespace kxr
