#include "shift/shift_worker.h"

namespace kxr {

ShiftWorker::ShiftWorker(HidBackend &backend, Mode mode)
    : m_mode(mode)
    , m_link(backend)
    , m_runner(mode == Mode::Inline ? JobRunner::Mode::Inline : JobRunner::Mode::Threaded, QStringLiteral("ShiftLink"))
{
}

ShiftWorker::~ShiftWorker()
{
    stop();
}

void ShiftWorker::submit(Kind kind, std::function<void()> job, std::function<void()> done)
{
    if (m_stopped)
        return;
    ++m_queued;
    // a tick that has not begun when the worker stops is dropped, and its answer with it
    auto ran = std::make_shared<bool>(false);
    m_runner.run(
        [this, kind, ran, job = std::move(job)] {
            if (kind == Kind::Change || !m_stopping.load()) {
                job();
                *ran = true;
            }
            --m_queued;
        },
        [ran, done = std::move(done)] {
            if (*ran && done)
                done();
        });
}

void ShiftWorker::stop(const std::function<void(ShiftLink &)> &last)
{
    if (m_stopped)
        return;
    m_stopping = true;
    // queued behind the running tick: this is the safe point
    m_runner.runAndWait([this, &last] {
        if (last)
            last(m_link);
        m_link.clearDevices();
    });
    m_runner.stop();
    m_stopped = true;
}

} // namespace kxr
