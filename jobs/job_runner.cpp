#include "jobs/job_runner.h"

// Qt's event queues are locked inside Qt, which ThreadSanitizer does not see when Qt is not
// built with it: every hand-off between the window thread and the worker is told to it here,
// as the release and acquire the queue's lock makes.
#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void *address);
extern "C" void __tsan_release(void *address);
#define KXR_HANDOFF(address) __tsan_release(address)
#define KXR_TAKEOVER(address) __tsan_acquire(address)
#else
#define KXR_HANDOFF(address) ((void)(address))
#define KXR_TAKEOVER(address) ((void)(address))
#endif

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
        KXR_TAKEOVER(&m_toWindow);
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
    KXR_HANDOFF(&m_toWorker);
    QMetaObject::invokeMethod(
        m_context,
        [this, job = std::move(job), finish = std::move(finish)]() mutable {
            KXR_TAKEOVER(&m_toWorker);
            job();
            KXR_HANDOFF(&m_toWindow);
            QMetaObject::invokeMethod(
                this,
                [this, finish = std::move(finish)] {
                    KXR_TAKEOVER(&m_toWindow);
                    finish();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void JobRunner::toWindow(std::function<void()> f)
{
    if (m_mode == Mode::Inline || QThread::currentThread() == thread()) {
        f();
        return;
    }
    KXR_HANDOFF(&m_toWindow);
    QMetaObject::invokeMethod(
        this,
        [this, f = std::move(f)] {
            KXR_TAKEOVER(&m_toWindow);
            f();
        },
        Qt::QueuedConnection);
}

void JobRunner::runAndWait(const std::function<void()> &job)
{
    if (m_stopped)
        return;
    if (m_mode == Mode::Inline || QThread::currentThread() == &m_thread) {
        job();
        return;
    }
    KXR_HANDOFF(&m_toWorker);
    QMetaObject::invokeMethod(
        m_context,
        [this, &job] {
            KXR_TAKEOVER(&m_toWorker);
            job();
            KXR_HANDOFF(&m_toWindow);
        },
        Qt::BlockingQueuedConnection);
    KXR_TAKEOVER(&m_toWindow);
}

} // namespace kxr
