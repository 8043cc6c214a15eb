#pragma once

#include <QObject>
#include <functional>
#include <utility>

#include "device/protocol/live_monitor.h"
#include "device/session/controller_session.h"
#include "tool/session/device_worker.h"

// What a page may ask of the connected controller. The main window owns it and hands it to
// the pages, so a page never reaches into the window. A job runs on the device worker as a
// transaction: the status poll waits, a second transaction is refused, and every pause the
// controller wants is slept on the worker, never on the window thread.
class DeviceLink : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<bool()> connected; // a controller in run mode
        std::function<bool()> busy; // a transaction holds it
        std::function<void()> begin; // the poll stops
        std::function<void()> end; // the poll resumes
        std::function<void(int milliseconds)> pollInterval; // 0: the settings' interval
    };

    DeviceLink(DeviceWorker &worker, kxr::ControllerSession &session, Hooks hooks, QObject *parent = nullptr)
        : QObject(parent)
        , m_worker(worker)
        , m_session(session)
        , m_hooks(std::move(hooks))
    {
    }

    bool connected() const { return m_hooks.connected && m_hooks.connected(); }
    bool busy() const { return m_hooks.busy && m_hooks.busy(); }

    // `job` on the worker with the session (its transport() does the transfers), then `done` on
    // the window thread; false, and nothing runs, without a controller or while another
    // transaction holds it
    template <typename R>
    bool transaction(std::function<R(kxr::ControllerSession &)> job, std::function<void(R)> done = {})
    {
        if (!connected() || busy())
            return false;
        if (m_hooks.begin)
            m_hooks.begin();
        m_worker.run<R>([job = std::move(job), session = &m_session] { return job(*session); },
            [this, done = std::move(done)](R result) {
                if (m_hooks.end)
                    m_hooks.end();
                if (done)
                    done(std::move(result));
            });
        return true;
    }

    // a page that wants its live values faster (calibration) sets its interval; 0 gives it back
    void setPollInterval(int milliseconds)
    {
        if (m_hooks.pollInterval)
            m_hooks.pollInterval(milliseconds);
    }

    // the main window's poll hands every decoded status on
    void publishStatus(const kxr::LiveStatus &status) { emit statusArrived(status); }

signals:
    // one decoded status report, after the main window and its pages showed it
    void statusArrived(const kxr::LiveStatus &status);

private:
    DeviceWorker &m_worker;
    kxr::ControllerSession &m_session;
    Hooks m_hooks;
};
