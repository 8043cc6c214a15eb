/*
 * Runs posted jobs one after another on a thread of its own, or in place in inline mode, and
 * brings each completion back to the thread this object lives on.
 */
#include "tool/session/device_worker.h"

DeviceWorker::DeviceWorker(Mode mode, QObject *parent)
    : QObject(parent)
    , m_mode(mode)
{
    if (m_mode == Mode::Threaded) {
        m_thread.setObjectName("device worker");
        m_context = new QObject;
        m_context->moveToThread(&m_thread);
        connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
        m_thread.start();
    }
}

DeviceWorker::~DeviceWorker()
{
    if (m_mode == Mode::Threaded) {
        m_thread.quit();
        // The running job must return first, as it still posts to this object; a completion left
        // in the queue is dropped with it.
        m_thread.wait();
    }
}

void DeviceWorker::post(std::function<void()> job, std::function<void()> done)
{
    ++m_pending;
    auto finish = [this, done = std::move(done)] {
        if (done)
            done();
        // done comes before the count drops, so a done that posts a follow-up job takes it 1, 2, 1
        // and becameIdle waits for the whole chain.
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

void DeviceWorker::toWindow(std::function<void()> f)
{
    if (m_mode == Mode::Inline || QThread::currentThread() == thread()) {
        f();
        return;
    }
    QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
}
