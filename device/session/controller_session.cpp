#include "device/session/controller_session.h"

#include <string>
#include <utility>

#include "platform/trace.h"

namespace kxr {

bool firmwareCurrent(std::string_view firmware, std::string_view required)
{
    // A substring search, so the firmware text may be longer than the required one.
    return firmware.find(required) != std::string_view::npos;
}

bool autoReadDue(const AutoReadInputs &in)
{
    // Both time limits are strict: at exactly 500 ms the read is not due, at 501 ms it can be. An
    // uptime of 0 or 1 and a PCB index of 0 hold it back as well.
    return in.enabled && !in.configLoaded && in.deviceUptime > 1 && in.millisecondsSinceConnect > 500 && in.pcbIndex > 0
        && !in.noProfile && in.readEnabled && in.firmwareCurrent;
}

// Marks the session busy for one transaction and back to idle on every way out.
class ControllerSession::Running {
public:
    Running(ControllerSession &session, SessionState state)
        : m_session(session)
    {
        m_session.m_cancel = false;
        m_session.m_state = state;
        // the last poll's pause comes before whatever this one sleeps or sends
        if (m_session.m_transport)
            m_session.m_transport->settle();
    }
    ~Running() { m_session.m_state = m_session.connected() ? SessionState::Idle : SessionState::Disconnected; }
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;

private:
    ControllerSession &m_session;
};

ControllerSession::ControllerSession(Clock &clock)
    : m_clock(clock)
{
}

ControllerSession::~ControllerSession() = default;

void ControllerSession::attach(std::unique_ptr<HidDevice> device, Pacing pacing)
{
    // The old transport refers to the old device, so it must go before the device is replaced.
    m_transport.reset();
    m_device = std::move(device);
    // The lost flag is cleared here and nowhere else in the session; drop() leaves it alone.
    m_lost = false;
    m_lastStatus = StatusReport();
    // Attaching a null device leaves no transport, and the session stays Disconnected.
    if (m_device)
        m_transport = std::make_unique<Transport>(*m_device, m_clock, pacing);
    m_state = connected() ? SessionState::Idle : SessionState::Disconnected;
}

void ControllerSession::drop()
{
    m_transport.reset();
    m_device.reset();
    m_state = SessionState::Disconnected;
}

Status ControllerSession::deviceLost()
{
    return Status::failure(std::string(kDeviceLostText));
}

TransferObserver ControllerSession::guarded(const TransferObserver &observer) const
{
    TransferObserver o = observer;
    // The flags are read at each call, so a change during the transfer is noticed. The caller's
    // callback is copied and may be empty, but the session is captured by pointer and must outlive
    // the returned observer.
    o.deviceLost = [this, outer = observer.deviceLost] { return m_lost || (outer && outer()); };
    o.cancelled = [this, outer = observer.cancelled] { return m_cancel || (outer && outer()); };
    return o;
}

Result<std::array<std::uint8_t, device::kProfileOptionsSize>> ControllerSession::readOptions()
{
    using R = Result<std::array<std::uint8_t, device::kProfileOptionsSize>>;
    if (!connected() || m_lost)
        return R::failure(std::string(kDeviceLostText));
    const Running running(*this, SessionState::Reading);
    m_transport->pause();
    std::array<std::uint8_t, device::kProfileOptionsSize> bytes {};
    if (auto st = m_transport->readMemory(static_cast<std::uint16_t>(device::kProfileOptionsBegin), bytes); !st)
        return R::failure(st.error());
    return bytes;
}

PollResult ControllerSession::poll()
{
    if (!connected() || m_lost)
        return { deviceLost(), m_lastStatus };
    const Running running(*this, SessionState::Polling);
    StatusReport report;
    auto st = m_transport->pollStatus(report);
    if (st)
        m_lastStatus = report;
    return { std::move(st), m_lastStatus };
}

ReadOutcome ControllerSession::read(ConfigRecord &record, const TransferObserver &observer)
{
    if (!connected() || m_lost)
        return { deviceLost(), false };
    const Running running(*this, SessionState::Reading);
    // The wait lies inside the guard, so the state already shows Reading and a cancel sent during
    // the wait still counts.
    m_clock.sleep(kTransactionPause);
    auto outcome = readConfiguration(*m_transport, record, guarded(observer));
    if (!outcome.status && m_lost)
        outcome = { deviceLost(), false }; // the piece failed because the controller went
    return outcome;
}

Status ControllerSession::write(const ConfigRecord &record, const TransferObserver &observer, int &written)
{
    // Set before the connection test, so a refused write also reports that no piece was begun.
    written = -1;
    if (!connected() || m_lost)
        return deviceLost();
    const Running running(*this, SessionState::Writing);
    m_clock.sleep(kTransactionPause);
    // a write is never stopped half-way by a cancel: only the device going away ends it early
    TransferObserver o = guarded(observer);
    // Removes the caller's cancel callback along with the session's own flag; the device-lost
    // callback stays in place.
    o.cancelled = nullptr;
    auto st = writeConfiguration(*m_transport, record, o, [&written](int piece) { written = piece; });
    // The lost flag changes the error text of a failed write, but never turns a finished write
    // into a failure.
    return !st && m_lost ? deviceLost() : st;
}

Status ControllerSession::apply()
{
    if (!connected() || m_lost)
        return deviceLost();
    const Running running(*this, SessionState::Applying);
    return applyConfiguration(*m_transport);
}

Status ControllerSession::writeOptions(const ProfileOptions &options, bool withPcb)
{
    if (!connected() || m_lost)
        return deviceLost();
    const Running running(*this, SessionState::Writing);
    struct Byte {
        std::size_t address;
        std::uint8_t value;
    };
    // The table order is the write order. The addresses have gaps, such as 1019 and 1021, and
    // single-byte writes leave the bytes there untouched.
    const Byte bytes[] { { device::kProfileOptionsBegin + ProfileOptions::kPcbByte, options.pcb },
        { device::kProfileOptionsBegin + ProfileOptions::kBaseByte, options.base },
        { device::kProfileOptionsBegin + ProfileOptions::kGripByte, options.grip },
        { device::kProfileOptionsBegin + ProfileOptions::kFlagsByte, options.flags },
        { device::kProfileOptionsBegin + ProfileOptions::kPanelByte, options.panel } };
    Status first;
    for (const Byte &b : bytes) {
        if (!withPcb && b.address == device::kProfileOptionsBegin + ProfileOptions::kPcbByte)
            continue;
        Trace::write("KXR_JOY_SETUP : KXR_OPTIONS_SET(). ADR " + std::to_string(b.address));
        const std::uint8_t one[] { b.value };
        // `first` starts as success and takes an error only while it still is one. If the second
        // and fourth writes fail, the second error is returned.
        if (Status st = m_transport->writeMemory(static_cast<std::uint16_t>(b.address), one); !st && first)
            first = std::move(st);
    }
    return !first && m_lost ? deviceLost() : first;
}

Status ControllerSession::writePcb(std::uint8_t pcb)
{
    if (!connected() || m_lost)
        return deviceLost();
    Status first;
    {
        // Ends with the inner block while the transport still exists, so the state passes through
        // Idle before drop() makes it Disconnected.
        const Running running(*this, SessionState::Writing);
        m_clock.sleep(Clock::Duration(250));
        const std::uint8_t one[] { pcb };
        // each step is tried even after a failure: the restart must come whatever happened
        for (Status st : { m_transport->send(request::joystickStop()),
                 m_transport->writeMemory(
                     static_cast<std::uint16_t>(device::kProfileOptionsBegin + ProfileOptions::kPcbByte), one),
                 m_transport->send(request::restart()) }) {
            // All three transfers have run by now: the braced list is evaluated completely, left
            // to right, before the first pass. The loop merely picks the earliest error.
            if (!st && first)
                first = std::move(st);
        }
    }
    drop();
    return first;
}

Status ControllerSession::memoryTest(const TransferObserver &observer)
{
    if (!connected() || m_lost)
        return {}; // without a controller nothing happens
    const Running running(*this, SessionState::MemoryTest);
    m_clock.sleep(kTransactionPause);
    // The qualifier is needed because the member function of the same name hides the free one.
    auto st = kxr::memoryTest(*m_transport, guarded(observer));
    return !st && m_lost ? deviceLost() : st;
}

Status ControllerSession::restart(const std::function<bool()> &statusSeen)
{
    const Running running(*this, SessionState::Restarting);
    m_clock.sleep(kTransactionPause);
    // Tested after the pause, so a controller lost during the wait is noticed before anything is
    // sent.
    if (!connected() || m_lost)
        return deviceLost();
    // The callback is asked before each sleep, so a status already seen costs no wait. Without a
    // callback the full 10 x 250 = 2500 ms pass, and the restart is sent even if no status came.
    for (int i = 0; i < 10 && !(statusSeen && statusSeen()); ++i)
        m_clock.sleep(Clock::Duration(250));
    auto st = m_transport->send(request::restart());
    // Adds a pause after a failed send as well, since send() itself waits only after success.
    m_transport->pause();
    drop();
    return st;
}

// ---- the exchanges the pages start, behind the same guard as a read or a write

namespace {

// what a page's exchange returns once the controller is gone
template <class R> R lostOutcome()
{
    R r;
    r.status = Status::failure(std::string(kDeviceLostText));
    return r;
}

} // namespace

Status ControllerSession::sendLedTest(LedReportBuffer &buffer, const leds::TestBytes &bytes)
{
    if (!connected() || m_lost)
        return deviceLost();
    const Running running(*this, SessionState::Writing);
    return kxr::sendLedTest(*m_transport, buffer, bytes);
}

Status ControllerSession::sendLedDefaults(LedReportBuffer &buffer)
{
    if (!connected() || m_lost)
        return deviceLost();
    const Running running(*this, SessionState::Writing);
    return kxr::sendLedDefaults(*m_transport, buffer);
}

grip::PortCheck ControllerSession::checkGripPort(
    std::uint8_t port, std::optional<std::uint8_t> ledColour, const std::function<bool()> &uptimeKnown)
{
    if (!connected() || m_lost)
        return lostOutcome<grip::PortCheck>();
    const Running running(*this, SessionState::Reading);
    return grip::checkPort(*m_transport, port, ledColour, uptimeKnown);
}

Status ControllerSession::sendGripReports(std::uint16_t port, std::span<const grip::Report> reports)
{
    if (!connected() || m_lost)
        return deviceLost();
    const Running running(*this, SessionState::Writing);
    return grip::sendReports(*m_transport, port, reports);
}

std::vector<std::array<std::uint16_t, StatusReport::kAxes>> ControllerSession::sampleRaw(
    Clock::Duration total, Clock::Duration every)
{
    if (!connected() || m_lost)
        return {};
    const Running running(*this, SessionState::Polling);
    return grip::sampleRaw(*m_transport, total, every);
}

Status ControllerSession::gripCommand(
    std::uint8_t port, grip::BootCommand command, std::span<const std::uint8_t> params)
{
    if (!connected() || m_lost)
        return deviceLost();
    const Running running(*this, SessionState::Writing);
    return grip::sendCommand(*m_transport, port, command, params);
}

Result<GripBootAnswer> ControllerSession::gripVersion(std::uint8_t port)
{
    if (!connected() || m_lost)
        return Result<GripBootAnswer>::failure(std::string(kDeviceLostText));
    const Running running(*this, SessionState::Reading);
    return grip::readVersion(*m_transport, port);
}

Status ControllerSession::gripExitBootloader(std::uint8_t port, std::optional<GripBootAnswer> &answer)
{
    if (!connected() || m_lost)
        return deviceLost();
    const Running running(*this, SessionState::Writing);
    return grip::exitBootloader(*m_transport, port, answer);
}

Status ControllerSession::gripJumpToBootloader(std::uint8_t port)
{
    if (!connected() || m_lost)
        return deviceLost();
    const Running running(*this, SessionState::Writing);
    return m_transport->send(request::gripJumpToBootloader(port), Delay::Feature);
}

grip::FlashOutcome ControllerSession::flashGrip(
    std::uint8_t port, const grip::ImageLoader &load, grip::FlashObserver observer)
{
    if (!connected() || m_lost)
        return {};
    const Running running(*this, SessionState::Writing);
    observer.deviceLost = [this, outer = observer.deviceLost] { return m_lost || (outer && outer()); };
    return grip::flashGrip(*m_transport, port, load, observer);
}

Status ControllerSession::stopJoystick()
{
    if (!connected() || m_lost)
        return deviceLost();
    const Running running(*this, SessionState::Writing);
    return m_transport->send(request::joystickStop(1), Delay::Feature);
}

Status ControllerSession::startJoystick()
{
    if (!connected() || m_lost)
        return deviceLost();
    const Running running(*this, SessionState::Writing);
    return m_transport->send(request::joystickStart(), Delay::Feature);
}

Status ControllerSession::enterBootloader(bool clearProfile, std::string_view deviceName, FirmwareObserver observer)
{
    if (!connected() || m_lost)
        return deviceLost();
    const Running running(*this, SessionState::Restarting);
    observer.deviceLost = [this, outer = observer.deviceLost] { return m_lost || !connected() || (outer && outer()); };
    return kxr::enterBootloader(*m_transport, clearProfile, deviceName, observer);
}

IdentityStamp ControllerSession::resetIdentity(int factory, int workstation)
{
    if (!connected() || m_lost)
        return lostOutcome<IdentityStamp>();
    const Running running(*this, SessionState::Writing);
    return kxr::resetIdentity(*m_transport, factory, workstation);
}

IdentityRead ControllerSession::readIdentity(std::uint8_t block)
{
    if (!connected() || m_lost)
        return lostOutcome<IdentityRead>();
    const Running running(*this, SessionState::Reading);
    return readIdentityBlock(*m_transport, block);
}

IdentityWrite ControllerSession::writeIdentity(
    std::uint8_t block, const std::array<std::uint16_t, kIdentityShownWords> &shown)
{
    if (!connected() || m_lost)
        return lostOutcome<IdentityWrite>();
    const Running running(*this, SessionState::Writing);
    // the controller wants a second of quiet before its identity flash is written, and half
    // of one after
    m_clock.sleep(kFirmwarePause);
    m_clock.sleep(kFirmwarePause);
    auto out = writeIdentityBlock(*m_transport, block, shown);
    m_clock.sleep(kFirmwarePause);
    return out;
}

} // namespace kxr
