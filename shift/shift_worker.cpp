#include "shift/shift_worker.h"

#include <QMetaObject>

namespace kxr {

ShiftWorker::ShiftWorker(HidBackend &backend, Mode mode)
    : m_mode(mode)
    , m_link(backend)
    , m_runner(std::make_unique<QObject>())
{
    if (m_mode == Mode::Inline)
        return;
    m_thread.setObjectName(QStringLiteral("ShiftLink"));
    m_runner->moveToThread(&m_thread);
    m_thread.start();
}

ShiftWorker::~ShiftWorker()
{
    stop();
    // the thread has ended; nothing runs on the runner any more
    m_runner.reset();
}

void ShiftWorker::submit(Kind kind, std::function<void()> job)
{
    if (m_stopped)
        return;
    ++m_queued;
    auto run = [this, kind, job = std::move(job)] {
        if (kind == Kind::Change || !m_stopping.load())
            job();
        --m_queued;
    };
    if (m_mode == Mode::Inline)
        run();
    else
        QMetaObject::invokeMethod(m_runner.get(), std::move(run), Qt::QueuedConnection);
}

void ShiftWorker::deliver(QObject *receiver, std::function<void()> call)
{
    // the receiver outlives the thread: its owner stops the worker before it goes
    if (m_mode == Mode::Inline)
        call();
    else
        QMetaObject::invokeMethod(receiver, std::move(call), Qt::QueuedConnection);
}

void ShiftWorker::stop(const std::function<void(ShiftLink &)> &last)
{
    if (m_stopped)
        return;
    m_stopping = true;
    const auto finish = [this, &last] {
        if (last)
            last(m_link);
        m_link.clearDevices();
    };
    if (m_mode == Mode::Inline) {
        finish();
    } else {
        // queued behind the running tick: this is the safe point
        QMetaObject::invokeMethod(m_runner.get(), finish, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    m_stopped = true;
}

} // namespace kxr
