/*
 * Serves HID calls out of a recorded list of entries instead of hardware. The backend and the
 * devices it opens share one State, whose next index marks how far the run has come; open and
 * transfer look for their entry from there, move next past it and hand back the recorded answer or
 * error. Device lists and closes are taken in on the way by absorb, which queues change events and
 * signals them through an eventfd. State's own methods do not lock, so callers hold its mutex.
 */
#include "sim/replay_backend.h"

#include <algorithm>
#include <deque>
#include <sys/eventfd.h>
#include <unistd.h>

#include "device/protocol/reports.h"
#include "platform/trace.h"
#include "sim/virtual_backend.h"

namespace kxr::sim {

using capture::Entry;

namespace {

// polls follow the clock, not the user
bool loose(const Entry &e)
{
    return (e.kind == Entry::Kind::Get && (e.reportId == report::kStatusId || e.reportId == report::kShiftId))
        || (e.kind == Entry::Kind::Set && e.reportId == report::kShiftId);
}

// the line without its time
std::string shown(const Entry &e)
{
    const std::string line = capture::formatEntry(e);
    const auto space = line.find(' ');
    return space == std::string::npos ? line : line.substr(space + 1);
}

} // namespace

// Shared between the backend and its devices, so a device that outlives the backend still has
// valid entries to read. The entries are not altered after construction, which keeps references
// into them valid while next moves on.
struct ReplayBackend::State {
    std::mutex mutex;
    std::vector<Entry> entries;
    std::size_t next = 0;
    std::vector<HidDeviceInfo> list;
    std::string departure;
    int eventFd = -1;
    std::deque<HidChangeEvent> events;

    // lists and closes are what the run did, not what it asked: taken as they come
    void absorb()
    {
        while (next < entries.size()) {
            const Entry &e = entries[next];
            if (e.kind == Entry::Kind::Close) {
                ++next;
                continue;
            }
            if (e.kind != Entry::Kind::List)
                return;
            // A list that opens the capture is the starting state, not a change, so it raises no
            // event. A later one does, even if it holds the same devices.
            const bool first = next == 0;
            std::vector<HidDeviceInfo> devices;
            ++next;
            while (next < entries.size() && entries[next].kind == Entry::Kind::Device)
                devices.push_back(entries[next++].device);
            list = std::move(devices);
            if (!first)
                announce();
        }
    }

    void announce()
    {
        HidChangeEvent change;
        change.subsystem = "usb";
        events.push_back(change);
        // After the backend is gone the descriptor is -1, and the event is queued without a
        // signal.
        if (eventFd >= 0) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const auto n = ::write(eventFd, &one, sizeof one);
        }
    }

    std::string stopped() const { return "the replay stopped: " + departure; }

    void depart(const std::string &came)
    {
        // Polls may be skipped, so the entry named as expected is the first one behind them.
        // Setting departure is what stops the replay: open and transfer test it before anything
        // else.
        std::size_t at = next;
        while (at < entries.size() && loose(entries[at]))
            ++at;
        if (at < entries.size())
            departure = "at line " + std::to_string(entries[at].line) + " the capture expected \"" + shown(entries[at])
                + "\", and came \"" + came + "\"";
        else
            departure = "after its end the capture expected nothing more, and came \"" + came + "\"";
        Trace::tool("Replay : departs " + departure);
    }
};

namespace {

// A device as the capture recorded it. Its three report calls all go through transfer, and its
// handle is the recorded one, so requests to two open devices are not mistaken for each other.
class ReplayDevice final : public HidDevice {
public:
    ReplayDevice(std::shared_ptr<ReplayBackend::State> state, HidDeviceInfo info, int handle)
        : m_state(std::move(state))
        , m_info(std::move(info))
        , m_handle(handle)
    {
    }

    const HidDeviceInfo &info() const override { return m_info; }
    Status setFeature(std::span<const std::uint8_t> report) override
    {
        std::span<std::uint8_t> none;
        return transfer(Entry::Kind::Set, report, none).status();
    }
    Result<std::size_t> getFeature(std::span<std::uint8_t> report) override
    {
        // The same buffer is request and destination: its first byte names the report before the
        // answer overwrites it.
        return transfer(Entry::Kind::Get, report, report);
    }
    Status setOutputReport(std::span<const std::uint8_t> report) override
    {
        std::span<std::uint8_t> none;
        return transfer(Entry::Kind::Out, report, none).status();
    }

private:
    using R = Result<std::size_t>;

    bool matches(const Entry &e, Entry::Kind kind, std::span<const std::uint8_t> request) const
    {
        if (e.kind != kind || e.handle != m_handle || request.empty() || e.reportId != request[0]
            || e.size != request.size())
            return false;
        // For a read, the rest of the buffer is room for the answer and not part of the request,
        // so id, size and handle decide.
        if (kind == Entry::Kind::Get)
            return true;
        // an identity write's words carry the time it was made
        const bool identityWrite = e.reportId == report::kIdentityId && request.size() > 1
            && request[IdentityReport::kOperationOffset] == IdentityReport::kWrite;
        const std::size_t compared = identityWrite ? IdentityReport::kWordsOffset : request.size();
        return std::equal(request.begin(), request.begin() + static_cast<std::ptrdiff_t>(compared), e.bytes.begin());
    }

    static R answer(const Entry &e, std::span<std::uint8_t> out)
    {
        // A recorded failure is a proper answer: the run gets the same error text and the replay
        // goes on.
        if (!e.error.empty())
            return R::failure(e.error);
        if (e.kind != Entry::Kind::Get)
            return std::size_t { 0 };
        // The copy is limited by the smaller buffer, while the returned count is the one recorded.
        std::copy_n(e.bytes.begin(), std::min(out.size(), e.bytes.size()), out.begin());
        return e.answered;
    }

    R transfer(Entry::Kind kind, std::span<const std::uint8_t> request, std::span<std::uint8_t> out)
    {
        const std::lock_guard lock(m_state->mutex);
        ReplayBackend::State &s = *m_state;
        if (!s.departure.empty())
            return R::failure(s.stopped());
        // Absorbing only after the departure check keeps a stopped replay from moving on or
        // announcing further lists.
        s.absorb();
        Entry asked;
        asked.kind = kind;
        asked.handle = m_handle;
        asked.reportId = request.empty() ? 0 : request[0];
        asked.size = request.size();
        // A copy of the request is kept so that a departure can print it in the same form as a
        // recorded line.
        asked.bytes.assign(request.begin(), request.end());

        if (loose(asked)) {
            // the next recorded one of its kind, if only other polls stand before it
            for (std::size_t at = s.next; at < s.entries.size() && loose(s.entries[at]); ++at) {
                if (matches(s.entries[at], kind, request)) {
                    s.next = at + 1;
                    s.absorb();
                    return answer(s.entries[at], out);
                }
            }
            // else the nearest one recorded, without moving on
            for (std::size_t back = s.next; back-- > 0;)
                if (loose(s.entries[back]) && s.entries[back].kind == kind
                    && s.entries[back].reportId == asked.reportId)
                    return answer(s.entries[back], out);
            // Nothing earlier was found, so a later poll of the same kind and report lends its
            // answer. With neither, the request departs from the capture like any other.
            for (std::size_t at = s.next; at < s.entries.size(); ++at)
                if (loose(s.entries[at]) && s.entries[at].kind == kind && s.entries[at].reportId == asked.reportId)
                    return answer(s.entries[at], out);
        } else {
            std::size_t at = s.next;
            while (at < s.entries.size() && loose(s.entries[at]))
                ++at;
            if (at < s.entries.size() && matches(s.entries[at], kind, request)) {
                // Moving next past the match also drops the polls skipped on the way to it. With
                // polls at 5 and 6 and the match at 7, next becomes 8.
                s.next = at + 1;
                s.absorb();
                return answer(s.entries[at], out);
            }
        }
        if (kind == Entry::Kind::Get)
            asked.answered = asked.size; // shown as a read of the whole report
        s.depart(shown(asked));
        return R::failure(s.stopped());
    }

    std::shared_ptr<ReplayBackend::State> m_state;
    HidDeviceInfo m_info;
    int m_handle;
};

} // namespace

ReplayBackend::ReplayBackend(std::vector<Entry> entries)
    : m_state(std::make_shared<State>())
{
    m_eventFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    m_state->entries = std::move(entries);
    // The descriptor has to be in place before absorb, which may already announce a second list at
    // the head of the capture.
    m_state->eventFd = m_eventFd;
    m_state->absorb();
}

ReplayBackend::~ReplayBackend()
{
    {
        // Devices may still hold the State. Clearing its descriptor under the lock, before the
        // close, keeps a later announce from writing to a closed or reused descriptor.
        const std::lock_guard lock(m_state->mutex);
        m_state->eventFd = -1;
    }
    if (m_eventFd >= 0)
        ::close(m_eventFd);
}

Result<std::unique_ptr<ReplayBackend>> ReplayBackend::load(const std::filesystem::path &file)
{
    auto entries = capture::readCapture(file);
    if (!entries)
        return Result<std::unique_ptr<ReplayBackend>>::failure(entries.error());
    return std::make_unique<ReplayBackend>(std::move(*entries));
}

std::string ReplayBackend::departure() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->departure;
}

bool ReplayBackend::finished() const
{
    const std::lock_guard lock(m_state->mutex);
    // Polls, lists and closes that are left over do not count; an open or any other transfer that
    // is still waiting does.
    return std::ranges::none_of(m_state->entries.begin() + static_cast<std::ptrdiff_t>(m_state->next),
        m_state->entries.end(),
        [](const Entry &e) { return (e.transfer() && !loose(e)) || e.kind == Entry::Kind::Open; });
}

Result<std::vector<HidDeviceInfo>> ReplayBackend::enumerate()
{
    const std::lock_guard lock(m_state->mutex);
    m_state->absorb();
    return m_state->list;
}

Result<std::unique_ptr<HidDevice>> ReplayBackend::open(const HidDeviceInfo &info)
{
    using R = Result<std::unique_ptr<HidDevice>>;
    const std::lock_guard lock(m_state->mutex);
    State &s = *m_state;
    if (!s.departure.empty())
        return R::failure(s.stopped());
    s.absorb();
    std::size_t at = s.next;
    while (at < s.entries.size() && loose(s.entries[at]))
        ++at;
    // Devices are told apart by path alone. A recorded refusal to open also matches, and is used
    // up before its error is returned.
    if (at < s.entries.size() && s.entries[at].kind == Entry::Kind::Open && s.entries[at].device.path == info.path) {
        const Entry &e = s.entries[at];
        s.next = at + 1;
        s.absorb();
        if (!e.error.empty())
            return R::failure(e.error);
        // The device gets the recorded description and handle, not the caller's info, since later
        // entries refer to that handle.
        return R(std::make_unique<ReplayDevice>(m_state, e.device, e.handle));
    }
    Entry asked;
    asked.kind = Entry::Kind::Open;
    asked.device = info;
    s.depart(shown(asked));
    return R::failure(s.stopped());
}

TListUSB ReplayBackend::usbTopology(bool filter)
{
    const std::lock_guard lock(m_state->mutex);
    TListUSB out
        = simulatedRootHub("replay", static_cast<std::uint8_t>(std::min<std::size_t>(m_state->list.size(), 255)), {});
    // one port per interface the capture listed; enough to tell identical controllers apart
    std::uint16_t port = 0;
    for (const auto &d : m_state->list) {
        // Counted before the filter, so a device keeps its port number either way: the second in
        // the list is on port 2 even when the first is filtered out.
        ++port;
        if (filter && !isFamilyVendor(d.vendorId))
            continue;
        TNodeUSB node;
        node.Flags = TNodeUSB::Device;
        node.ParentIndex = 1;
        node.HubIndex = 1;
        node.Port = port;
        node.VendorID = d.vendorId;
        node.ProductID = d.productId;
        node.sProduct = d.productName;
        node.sSerialNumber = d.serialNumber;
        node.ConnectionName = connectionName(1, port);
        node.ConnectionStat = connectionStatusName(1);
        node.DriverKey = "replay-" + std::to_string(port);
        out.push_back(node);
        TNodeUSB child = node;
        child.Flags = TNodeUSB::Child;
        child.LevelIndex = 1;
        // The device node was pushed just above, so size - 1 is its index: with three nodes in the
        // list, the child's parent is 2.
        child.ParentIndex = static_cast<std::int32_t>(out.size() - 1);
        child.DriverKey = d.driverKey;
        out.push_back(child);
    }
    return out;
}

std::vector<HidChangeEvent> ReplayBackend::drainEvents()
{
    const std::lock_guard lock(m_state->mutex);
    if (m_eventFd >= 0) {
        std::uint64_t count = 0;
        // One read resets the eventfd counter, however many changes were signalled, and with none
        // pending it returns at once because the descriptor is non-blocking. The lock keeps the
        // counter and the queue in step.
        [[maybe_unused]] const auto n = ::read(m_eventFd, &count, sizeof count);
    }
    std::vector<HidChangeEvent> out(m_state->events.begin(), m_state->events.end());
    m_state->events.clear();
    return out;
}

} // namespace kxr::sim
