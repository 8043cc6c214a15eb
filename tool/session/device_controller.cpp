#include "tool/session/device_controller.h"

#include <QThread>

#include "platform/trace.h"

// m_capture and m_backend point at the same wrapper, so whatever is opened through m_backend can
// be recorded. m_capture must stay declared before m_backend, which is initialised from it.
DeviceController::DeviceController(
    std::shared_ptr<kxr::HidBackend> backend, kxr::Clock &clock, kxr::JobRunner::Mode mode, QObject *parent)
    : QObject(parent)
    , m_capture(std::make_shared<kxr::capture::CapturingBackend>(std::move(backend)))
    , m_backend(m_capture)
    , m_clock(clock)
    , m_worker(mode)
    , m_session(std::make_unique<kxr::ControllerSession>(clock))
{
    setObjectName("DeviceController");
}

DeviceController::~DeviceController()
{
    shutdown();
}

void DeviceController::shutdown()
{
    if (m_shutDown)
        return;
    // Set first, so the destructor's call after an explicit shutdown() does nothing, and
    // enumerations, connects and polls are refused from here on.
    m_shutDown = true;
    // the job running now may still be transferring: ask it to stop at its next piece
    m_session->requestCancel();
    // The worker has to stop before the session is dropped below: that drop runs on this thread,
    // while jobs use the session through a raw pointer.
    m_worker.stop();
    m_boot.reset();
    m_session->drop();
    m_joystick = false;
}

bool DeviceController::simulated() const
{
    return m_backend->simulated();
}

std::string DeviceController::startCapture(const QString &file, bool anonymous, const QString &program)
{
    auto writer = kxr::capture::CaptureWriter::create(
        std::filesystem::path(file.toStdString()), anonymous, program.toStdString(), m_clock, m_replayed);
    if (!writer)
        return writer.error();
    stopCapture();
    m_capture->setWriter(std::move(*writer));
    kxr::Trace::tool("DeviceController : capture " + file.toStdString());
    return {};
}

void DeviceController::stopCapture(const std::function<void(const QString &file, const std::string &error)> &done)
{
    auto writer = m_capture->setWriter(nullptr);
    if (!writer)
        return;
    const QString file = QString::fromStdString(writer->path().string());
    // the last lines may still be on their way to the disk: the window does not wait for them
    auto error = std::make_shared<std::string>();
    QThread *closing = QThread::create([writer, error] {
        if (const kxr::Status s = writer->close(); !s)
            *error = s.error();
    });
    connect(closing, &QThread::finished, closing, &QObject::deleteLater);
    connect(closing, &QThread::finished, this, [done, file, error] {
        if (!error->empty())
            kxr::Trace::tool("DeviceController : capture : " + *error);
        if (done)
            done(file, *error);
    });
    closing->start();
}

kxr::Status DeviceController::finishCapture()
{
    auto writer = m_capture->setWriter(nullptr);
    if (!writer)
        return {};
    kxr::Status closed = writer->close();
    if (!closed)
        kxr::Trace::tool("DeviceController : capture : " + closed.error());
    return closed;
}

bool DeviceController::capturing() const
{
    return m_capture->capturing();
}

bool DeviceController::refuse()
{
    // Callers refuse for a missing controller or for a hold, so without a hold only the first
    // reason is left.
    kxr::Trace::tool(m_hold == Hold::None ? "DeviceController : refused, no controller"
                                          : "DeviceController : refused, the controller is busy");
    return false;
}

void DeviceController::begin(Hold hold)
{
    m_hold = hold;
    if (hold == Hold::Transaction)
        emit busyChanged(true);
}

void DeviceController::end()
{
    const bool transaction = m_hold == Hold::Transaction;
    // Cleared before the signal, so a slot on busyChanged(false) can start the next transaction at
    // once. The kind of hold has to be read before this.
    m_hold = Hold::None;
    if (transaction)
        emit busyChanged(false);
}

bool DeviceController::enumerate(bool familyOnly, std::function<void(Enumeration)> done)
{
    if (busy() || m_shutDown)
        return false;
    begin(Hold::Enumerating);
    m_worker.run<Enumeration>(
        [backend = m_backend, familyOnly] {
            Enumeration e;
            e.usb = backend->usbTopology(familyOnly);
            e.found = backend->enumerate();
            return e;
        },
        [this, done = std::move(done)](Enumeration e) {
            // Released before done runs, so done may itself start a connect or a transaction.
            end();
            if (done)
                done(std::move(e));
        });
    return true;
}

void DeviceController::dropJoystick()
{
    // also while a connect is still on its way: the drop is queued behind it
    if (m_joystick || m_hold == Hold::Connecting) {
        // Makes a pending connect stale: if it started as connection 5, the number is now 6 and
        // its completion returns without setting m_joystick or m_boot. The session drop queued
        // next removes a run-mode device that connect may have attached. No dropped() follows in
        // that case, as connected() was never emitted.
        ++m_connection;
        m_worker.run([session = m_session.get()] { session->drop(); });
    }
    const bool was = m_joystick;
    m_joystick = false;
    m_statusSeen = false;
    m_pollOut = false;
    if (was)
        emit dropped();
}

void DeviceController::dropBootloader()
{
    if (!m_boot)
        return;
    ++m_connection;
    // a job holding its own share closes the device when it ends
    m_boot.reset();
    emit dropped();
}

void DeviceController::drop()
{
    dropJoystick();
    dropBootloader();
}

bool DeviceController::connectRunMode(
    const kxr::HidDeviceInfo &info, kxr::Pacing pacing, std::function<void(RunModeConnect)> done)
{
    if (busy() || m_shutDown)
        return false;
    dropBootloader();
    m_joystick = false; // the session takes the new device; the old one goes with attach()
    m_statusSeen = false;
    m_pollOut = false;
    // Taken after dropBootloader(), which may raise the number itself; taken earlier, the
    // completion would look stale.
    const quint64 connection = ++m_connection;
    begin(Hold::Connecting);
    m_worker.run<RunModeConnect>(
        [backend = m_backend, session = m_session.get(), info, pacing] {
            RunModeConnect c;
            auto opened = backend->open(info);
            if (!opened) {
                c.error = opened.error();
                c.permissionDenied = info.permissionDenied;
                // The session may still hold the previous device, while m_joystick already says
                // there is none.
                session->drop();
                return c;
            }
            c.opened = true;
            session->attach(std::move(*opened), pacing);
            // A failed read does not undo the connection: opened stays true and the failure
            // travels in options.
            c.options = session->readOptions();
            return c;
        },
        [this, connection, info, done = std::move(done)](RunModeConnect c) {
            // Comes before the stale check, because the hold has to end even when the result is
            // discarded; otherwise busy() would stay true.
            end();
            if (connection != m_connection)
                return; // let go meanwhile
            if (c.opened) {
                m_joyInfo = info;
                m_joystick = true;
                emit connected();
            }
            if (done)
                done(std::move(c));
        });
    return true;
}

bool DeviceController::connectBootloader(const kxr::HidDeviceInfo &info, std::function<void(bool opened)> done)
{
    if (busy() || m_shutDown)
        return false;
    // Queues the session's drop ahead of the open below, so the run-mode device is let go before
    // the bootloader is opened.
    dropJoystick();
    dropBootloader();
    const quint64 connection = ++m_connection;
    using Opened = std::shared_ptr<kxr::HidDevice>;
    begin(Hold::Connecting);
    m_worker.run<Opened>(
        [backend = m_backend, info]() -> Opened {
            auto opened = backend->open(info);
            if (!opened)
                return nullptr;
            // Shared ownership lets a running job keep the device after dropBootloader() has given
            // up m_boot.
            return Opened(std::move(*opened));
        },
        [this, connection, info, done = std::move(done)](Opened device) {
            end();
            if (connection != m_connection)
                return;
            const bool opened = device != nullptr;
            if (opened) {
                m_boot = std::move(device);
                m_bootInfo = info;
                emit connected();
            }
            if (done)
                done(opened);
        });
    return true;
}

bool DeviceController::poll(std::function<void(kxr::PollResult)> done, std::optional<Tick> forTick)
{
    if (!m_joystick || busy() || m_pollOut || m_shutDown)
        return false;
    m_pollOut = true;
    const quint64 connection = m_connection;
    std::function<kxr::PollResult()> job = [session = m_session.get()] { return session->poll(); };
    std::function<void(kxr::PollResult)> arrived = [this, connection, done = std::move(done)](kxr::PollResult result) {
        if (connection != m_connection)
            return; // a poll of a controller let go meanwhile
        m_pollOut = false;
        if (done)
            done(std::move(result));
    };
    if (forTick) {
        // read this long before the tick takes it: one transfer, with room for a slow device and
        // a tick a little early
        constexpr std::chrono::milliseconds kReadAhead { 15 };
        m_worker.runBy<kxr::PollResult>(forTick->next - kReadAhead, forTick->every, std::move(job), std::move(arrived));
    } else {
        m_worker.run<kxr::PollResult>(std::move(job), std::move(arrived));
    }
    return true;
}

void DeviceController::publishStatus(const kxr::LiveStatus &status)
{
    // Set before the signal, so receivers already find statusSeen() true.
    m_statusSeen = true;
    // The parameter hides the signal of the same name, hence this->.
    emit this->status(status);
}

kxr::TransferObserver DeviceController::progressObserver(bool writing, bool cancellable)
{
    // called on the worker: each change is handed to the window thread as a signal
    kxr::TransferObserver o;
    o.open = [this, writing, cancellable](std::string_view text, int maximum) {
        toWindow([this, writing, cancellable, text = std::string(text), maximum] {
            emit progressOpened(text, maximum, writing, cancellable);
        });
    };
    o.step = [this](int position, std::string_view text) {
        toWindow([this, position, text = std::string(text)] { emit progressStep(position, text); });
    };
    o.close = [this] { toWindow([this] { emit progressClosed(); }); };
    return o;
}
