/*
 * Runs whole transactions on one attached controller and keeps track of what the link is doing. A
 * transaction first refuses a missing or lost device, then holds a Running guard while it waits
 * and transfers through the transport or the configuration functions. The lost and cancel flags
 * may be set from another thread and reach long transfers through the observer made by guarded().
 * Several methods replace a transfer error with the device-lost text when the lost flag is up.
 * Setting the PCB and restarting both end by dropping the device, so attach() must come before any
 * further transfer.
 */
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
        // Clears a cancel left over from an idle moment, which would otherwise stop this
        // transaction. It comes before the state change so that a cancel sent by a thread that
        // already sees the busy state is kept.
        m_session.m_cancel = false;
        m_session.m_state = state;
    }
    // Asks connected() rather than assuming Idle, since restart() drops the device while its guard
    // is still alive. The lost flag plays no part: a lost device counts as connected until it is
    // dropped.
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
    // Read into a local report, because a failed transfer can leave partial data in it. The stored
    // report changes after a success only.
    StatusReport report;
    auto st = m_transport->readStatus(report);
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

} // namespace kxr
