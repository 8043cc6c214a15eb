#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/capture/capturing_backend.h"
#include "device/hid/hid_backend.h"
#include "device/protocol/config_transfer.h"
#include "device/protocol/live_monitor.h"
#include "device/protocol/reports.h"
#include "device/protocol/transport.h"
#include "device/session/controller_session.h"
#include "jobs/job_runner.h"
#include "platform/clock.h"

// The one owner of the configuration tool's controllers: the run-mode session, the bootloader
// device, the worker that does every transfer, the connection and the busy state. The window,
// the pages and the automatic runs reach a controller only through it.
//
// Threads: the object lives on the window thread and every public call is made there. Jobs run
// on the worker and touch only what they captured (the session, a share of the bootloader
// device, the backend); their completions run back on the window thread. The only things the
// worker reads while the window may write them are the session's own atomics (markLost,
// requestCancel) and m_statusSeen. Hot-plug events are drained on the window thread: both
// backends allow that next to a transfer on the worker.
class DeviceController : public QObject {
    Q_OBJECT
public:
    using OptionBytes = std::array<std::uint8_t, kxr::device::kProfileOptionsSize>;

    DeviceController(std::shared_ptr<kxr::HidBackend> backend, kxr::Clock &clock, kxr::JobRunner::Mode mode,
        QObject *parent = nullptr);
    // stops the worker: the running job ends, nothing queued runs, no completion comes back
    ~DeviceController() override;
    void shutdown();

    kxr::Clock &clock() const { return m_clock; }
    // the controllers are the virtual ones of --simulate
    bool simulated() const;

    // --- hot-plug, drained on the window thread
    int changeNotifier() const { return m_backend->changeNotifier(); }
    std::vector<kxr::HidChangeEvent> drainEvents() { return m_backend->drainEvents(); }

    // --- discovery
    struct Enumeration {
        kxr::TListUSB usb;
        kxr::Result<std::vector<kxr::HidDeviceInfo>> found = std::vector<kxr::HidDeviceInfo> {};
    };
    // The interfaces and the USB topology, read on the worker. False, and nothing runs, while
    // a transaction or another enumeration holds the controller: ask again later.
    bool enumerate(bool familyOnly, std::function<void(Enumeration)> done);

    // --- connecting
    struct RunModeConnect {
        bool opened = false;
        std::string error; // why the open failed
        bool permissionDenied = false;
        kxr::Result<OptionBytes> options = kxr::Result<OptionBytes>::failure("not read");
    };
    // Opens the interface on the worker (the backend's retry pause included), hands it to the
    // session and reads the seven profile option bytes. The bootloader is let go. `done` runs
    // only while this connection stands; connected() is emitted before it when the open worked.
    bool connectRunMode(const kxr::HidDeviceInfo &info, kxr::Pacing pacing, std::function<void(RunModeConnect)> done);
    // Opens a controller in its bootloader; the run-mode session is let go.
    bool connectBootloader(const kxr::HidDeviceInfo &info, std::function<void(bool opened)> done);
    // Lets both go (the devices close on the worker, after whatever still uses them there).
    void drop();
    // the controller was unplugged: a running transaction stops before its next piece
    void markLost() { m_session->markLost(); }
    void dropBootloader();

    bool joystickConnected() const { return m_joystick; }
    bool bootloaderConnected() const { return m_boot != nullptr; }
    const kxr::HidDeviceInfo &joystickInfo() const { return m_joyInfo; }
    const kxr::HidDeviceInfo &bootloaderInfo() const { return m_bootInfo; }
    // bumped whenever a connection is made or let go
    quint64 connection() const { return m_connection; }

    // --- transactions
    // a transaction, a connect or an enumeration holds the controller
    bool busy() const { return m_hold != Hold::None; }
    // a transaction (not a connect or an enumeration) holds it: what busyChanged announces
    bool transactionRunning() const { return m_hold == Hold::Transaction; }
    // no job is queued or running, apart from a poll timed for the window's next tick
    bool idle() const { return m_worker.idle(); }
    // not even that
    bool drained() const { return m_worker.pending() == 0; }

    // `job` on the worker with the run-mode session, then `done` here. False, and nothing runs,
    // without a controller in run mode or while anything else holds it.
    template <typename R>
    bool transaction(std::function<R(kxr::ControllerSession &)> job, std::function<void(R)> done = {})
    {
        if (!m_joystick || busy())
            return refuse();
        begin(Hold::Transaction);
        m_worker.run<R>([job = std::move(job), session = m_session.get()] { return job(*session); },
            [this, done = std::move(done)](R result) {
                end();
                if (done)
                    done(std::move(result));
            });
        return true;
    }
    // the same with the controller in its bootloader
    template <typename R>
    bool bootTransaction(std::function<R(kxr::HidDevice &, kxr::Clock &)> job, std::function<void(R)> done = {})
    {
        if (!m_boot || busy())
            return refuse();
        begin(Hold::Transaction);
        m_worker.run<R>([job = std::move(job), device = m_boot, clock = &m_clock] { return job(*device, *clock); },
            [this, done = std::move(done)](R result) {
                end();
                if (done)
                    done(std::move(result));
            });
        return true;
    }
    // stop the running transaction at its next safe point
    void requestCancel() { m_session->requestCancel(); }

    // from a job: `f` runs on the window thread
    void toWindow(std::function<void()> f) { m_worker.toWindow(std::move(f)); }
    // the progress window's part of a transfer, as signals on the window thread
    kxr::TransferObserver progressObserver(bool writing, bool cancellable);

    // --- live status
    // when the window's timer ticks next, and how often it does
    struct Tick {
        std::chrono::steady_clock::time_point next;
        std::chrono::milliseconds every;
    };
    // One status poll; `done` gets the report unless the connection changed meanwhile. False
    // while a poll is out, a job holds the controller or none is connected. For a timer's tick
    // the status is read shortly before the next one and waits for its collect(), so the window
    // wakes once for both.
    bool poll(std::function<void(kxr::PollResult)> done, std::optional<Tick> forTick = std::nullopt);
    // what finished for the window without waking it (a timed poll) runs now
    void collect() { m_worker.collect(); }
    // a status has been shown since connecting (a restart waits for one)
    bool statusSeen() const { return m_statusSeen.load(); }
    // the window decoded a status: every view gets it through status()
    void publishStatus(const kxr::LiveStatus &status);

    // --- recording the device traffic for a bug report
    // Every transfer from now on goes into `file` as well (written on a thread of its own);
    // core's error text when the file cannot be written, else empty.
    std::string startCapture(const QString &file, bool anonymous, const QString &program = "KXR_JOY_SETUP");
    // Stops; `done` gets the file once everything is in it, with core's text of a write or
    // close that failed (on the window thread; never when no capture ran).
    void stopCapture(const std::function<void(const QString &file, const std::string &error)> &done = {});
    // At the program's end: the capture closed before the exit, and what became of it (fine
    // when none ran).
    kxr::Status finishCapture();
    bool capturing() const;
    // the capture a replay plays back: no recording may go over it
    void setReplayedCapture(const std::filesystem::path &file) { m_replayed = file; }

    // a page that wants its live values faster (calibration) asks; 0 gives it back
    void setPollInterval(int milliseconds) { emit pollIntervalRequested(milliseconds); }

signals:
    void connected();
    void dropped();
    // one decoded status report
    void status(const kxr::LiveStatus &status);
    // a transaction began or ended; the short holds of a connect or an enumeration are not
    // announced (they refuse transactions all the same)
    void busyChanged(bool busy);
    // a transfer's progress window, with core's texts
    void progressOpened(const std::string &text, int maximum, bool writing, bool cancellable);
    void progressStep(int position, const std::string &text);
    void progressClosed();
    void pollIntervalRequested(int milliseconds);

private:
    enum class Hold { None, Enumerating, Connecting, Transaction };
    void begin(Hold hold);
    void end();
    bool refuse();
    // the session's device goes on the worker; true when there was one
    void dropJoystick();

    // every transfer passes it; it records only while a capture runs
    std::shared_ptr<kxr::capture::CapturingBackend> m_capture;
    std::filesystem::path m_replayed;
    std::shared_ptr<kxr::HidBackend> m_backend;
    kxr::Clock &m_clock;
    kxr::JobRunner m_worker;
    // used on the worker only, except its atomics
    std::unique_ptr<kxr::ControllerSession> m_session;
    std::shared_ptr<kxr::HidDevice> m_boot; // DevBoot; a running job holds its own share
    kxr::HidDeviceInfo m_joyInfo;
    kxr::HidDeviceInfo m_bootInfo;
    bool m_joystick = false; // DevJoy: the session holds a device
    Hold m_hold = Hold::None;
    bool m_pollOut = false;
    bool m_shutDown = false;
    quint64 m_connection = 0;
    std::atomic<bool> m_statusSeen { false };
};
