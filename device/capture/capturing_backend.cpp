/*
 * Passes HID calls through to another backend and, while a writer is set, records their results as
 * entries of a capture file. The backend and the devices it hands out hold one shared state, whose
 * mutex guards the current writer, the last device list and the map of open handles. Entries are
 * stamped, masked and formatted on the calling thread, then queued as text for the writer's own
 * thread, which puts them on disk. A writer comes from create() and has to be closed to learn
 * whether its data got there.
 */
#include "device/capture/capturing_backend.h"

#include "platform/paths.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace kxr::capture {

namespace {

// Compares in order, so the same devices listed in a different order count as a change.
bool sameList(const std::vector<HidDeviceInfo> &a, const std::vector<HidDeviceInfo> &b)
{
    return std::ranges::equal(a, b, [](const HidDeviceInfo &x, const HidDeviceInfo &y) {
        return x.path == y.path && x.vendorId == y.vendorId && x.productId == y.productId
            && x.serialNumber == y.serialNumber && x.productName == y.productName
            && x.permissionDenied == y.permissionDenied;
    });
}

// The head says how many device entries follow, so an empty list is recorded too, as a head with
// count 0.
void writeList(CaptureWriter &w, const std::vector<HidDeviceInfo> &list)
{
    Entry head;
    head.kind = Entry::Kind::List;
    head.count = list.size();
    w.add(head);
    for (const auto &d : list) {
        Entry e;
        e.kind = Entry::Kind::Device;
        e.device = d;
        w.add(std::move(e));
    }
}

class CapturingDevice final : public HidDevice {
public:
    CapturingDevice(std::unique_ptr<HidDevice> inner, int handle, std::shared_ptr<CapturingBackend::Shared> shared)
        : m_inner(std::move(inner))
        , m_handle(handle)
        , m_shared(std::move(shared))
    {
    }
    ~CapturingDevice() override
    {
        // Erasing the handle and writing its close entry share one lock, so a writer set at the
        // same moment gets either an open and a close for this device or neither. The inner device
        // is destroyed after this body.
        const std::lock_guard lock(m_shared->mutex);
        m_shared->open.erase(m_handle);
        if (m_shared->writer) {
            Entry e;
            e.kind = Entry::Kind::Close;
            e.handle = m_handle;
            m_shared->writer->add(std::move(e));
        }
    }
    CapturingDevice(const CapturingDevice &) = delete;
    CapturingDevice &operator=(const CapturingDevice &) = delete;

    const HidDeviceInfo &info() const override { return m_inner->info(); }

    Status setFeature(std::span<const std::uint8_t> report) override
    {
        // The transfer runs without the shared mutex, so a slow device does not hold up the
        // others. The entry's time is that of the end of the transfer.
        Status s = m_inner->setFeature(report);
        record(Entry::Kind::Set, report, s.error(), 0);
        return s;
    }
    Result<std::size_t> getFeature(std::span<std::uint8_t> report) override
    {
        auto got = m_inner->getFeature(report);
        // The whole buffer is recorded beside the count the inner call returned: a 64-byte request
        // answered with 20 bytes gives size 64 and answered 20.
        record(Entry::Kind::Get, report, got ? std::string() : got.error(), got ? *got : 0);
        return got;
    }
    Status setOutputReport(std::span<const std::uint8_t> report) override
    {
        Status s = m_inner->setOutputReport(report);
        record(Entry::Kind::Out, report, s.error(), 0);
        return s;
    }

private:
    void record(Entry::Kind kind, std::span<const std::uint8_t> bytes, const std::string &error, std::size_t answered)
    {
        // The copied pointer keeps the writer alive once the lock is released, even if setWriter()
        // swaps it out meanwhile. If it has been closed by then, add() drops the entry.
        std::shared_ptr<CaptureWriter> w;
        {
            const std::lock_guard lock(m_shared->mutex);
            w = m_shared->writer;
        }
        if (!w || bytes.empty())
            return;
        Entry e;
        e.kind = kind;
        e.handle = m_handle;
        e.reportId = bytes[0];
        e.size = bytes.size();
        e.answered = answered;
        e.error = error;
        e.bytes.assign(bytes.begin(), bytes.end());
        // an error leaves the buffer as the request was, so byte 0 stays the report id
        if (!e.bytes.empty())
            e.bytes[0] = e.reportId;
        w->add(std::move(e));
    }

    std::unique_ptr<HidDevice> m_inner;
    int m_handle;
    std::shared_ptr<CapturingBackend::Shared> m_shared;
};

} // namespace

bool sameFile(const std::filesystem::path &a, const std::filesystem::path &b)
{
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec))
        return true;
    const auto normal = [](const std::filesystem::path &p) {
        std::error_code e;
        // Resolves the part of the path that exists and tidies the rest: with a plain folder
        // /data, /data/new/../a.cap becomes /data/a.cap. This decides for files not there yet,
        // where equivalent() fails.
        const auto full = std::filesystem::weakly_canonical(std::filesystem::absolute(p, e), e);
        return e ? std::filesystem::absolute(p, e).lexically_normal() : full;
    };
    return normal(a) == normal(b);
}

namespace {

std::string writeError(const std::filesystem::path &file, const std::string &why)
{
    return "Can't write file " + file.string() + ": " + why;
}

} // namespace

std::string replayedCaptureError(const std::filesystem::path &capture, const std::filesystem::path &replayed)
{
    if (capture.empty() || replayed.empty() || !sameFile(capture, replayed))
        return {};
    return writeError(capture, "it is the capture being played back; record to another file");
}

namespace {

// every byte or the system's reason
std::string writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        // write() may take less than asked: if it accepts 60 of 100 bytes, the loop goes on with
        // the other 40. An interrupting signal is no error, hence the retry.
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::strerror(errno);
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

} // namespace

Result<std::shared_ptr<CaptureWriter>> CaptureWriter::create(const std::filesystem::path &file, bool anonymous,
    std::string_view program, Clock &clock, const std::filesystem::path &replayed)
{
    using R = Result<std::shared_ptr<CaptureWriter>>;
    if (std::string why = replayedCaptureError(file, replayed); !why.empty())
        return R::failure(std::move(why));
    const Result<paths::OpenedForWriting> opened = paths::openForWriting(file);
    if (!opened)
        return R::failure(opened.error());
    const int fd = opened->fd;
    // The reason arrives as text made from errno before close() and unlink() can overwrite it. A
    // file that was there before this call is not deleted.
    const auto refuse = [&](const std::string &why) {
        ::close(fd);
        // a capture that could not even start leaves no empty file behind
        if (opened->created)
            ::unlink(file.c_str());
        return R::failure(writeError(file, why));
    };
    const std::time_t now = std::time(nullptr);
    char started[32] = {};
    std::strftime(started, sizeof started, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&now));
    const std::string head = std::string(kFirstLine) + "\n# program " + std::string(program) + "\n# started " + started
        + "\n# anonymous " + (anonymous ? "yes" : "no") + "\n";
    // a disk that is full already is told now, not by an empty capture at the end
    if (const std::string why = writeAll(fd, head); !why.empty())
        return refuse(why);
    if (::fdatasync(fd) != 0)
        return refuse(std::strerror(errno));
    return std::shared_ptr<CaptureWriter>(new CaptureWriter(file, fd, anonymous, clock));
}

CaptureWriter::CaptureWriter(std::filesystem::path path, int fd, bool anonymous, Clock &clock)
    : m_path(std::move(path))
    , m_fd(fd)
    , m_anonymous(anonymous)
    , m_clock(clock)
    , m_start(clock.now())
{
    // Started in the body, when the mutex, queue and flags that run() uses are initialised.
    m_thread = std::thread([this] { run(); });
}

CaptureWriter::~CaptureWriter()
{
    // Destroying a joinable thread would end the program, so close() must run here if nobody
    // called it. The status is lost; whoever needs it calls close() first.
    [[maybe_unused]] const Status s = close();
}

void CaptureWriter::add(Entry entry)
{
    entry.ms = (m_clock.now() - m_start).count();
    if (m_anonymous)
        anonymise(entry);
    std::string line = formatEntry(entry);
    {
        const std::lock_guard lock(m_mutex);
        // Entries that arrive after close() has begun are dropped silently, since the thread may
        // already have taken its last batch.
        if (m_closing)
            return;
        m_queue.push_back(std::move(line));
    }
    m_wake.notify_one();
}

void CaptureWriter::fail(const std::string &why)
{
    if (m_failure.empty())
        m_failure = writeError(m_path, why);
}

std::string CaptureWriter::failure() const
{
    const std::lock_guard lock(m_mutex);
    return m_failure;
}

Status CaptureWriter::close()
{
    {
        // Set under the mutex, or the thread could test its condition, miss the change and sleep
        // through the notification. The join waits until the lock is released, because run() needs
        // the mutex to finish.
        const std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
    const std::lock_guard lock(m_mutex);
    if (m_fd >= 0) {
        // what the disk could not take shows at the latest here
        if (::fsync(m_fd) != 0)
            fail(std::strerror(errno));
        if (::close(m_fd) != 0)
            fail(std::strerror(errno));
        // Makes a second call skip the block and return the stored result.
        m_fd = -1;
    }
    return m_failure.empty() ? Status() : Status::failure(m_failure);
}

void CaptureWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_closing || !m_queue.empty(); });
        std::deque<std::string> batch;
        batch.swap(m_queue);
        // Read under the same lock as the swap: once m_closing is set, add() queues nothing more,
        // so this batch is the final one. If close() comes during a write, last is still false and
        // one more round takes what was queued meanwhile.
        const bool last = m_closing;
        const bool failed = !m_failure.empty();
        lock.unlock();
        std::string text;
        for (const auto &line : batch)
            text += line + '\n';
        // written at once, so a crash of the program does not lose what went before it; after
        // a failure nothing more is tried, and the first reason stands
        const std::string why = failed ? std::string() : writeAll(m_fd, text);
        lock.lock();
        if (!why.empty())
            fail(why);
        if (last && m_queue.empty())
            return;
    }
}

CapturingBackend::CapturingBackend(std::shared_ptr<HidBackend> inner)
    : m_inner(std::move(inner))
    , m_shared(std::make_shared<Shared>())
{
}

CapturingBackend::~CapturingBackend() = default;

std::shared_ptr<CaptureWriter> CapturingBackend::setWriter(std::shared_ptr<CaptureWriter> writer)
{
    const std::lock_guard lock(m_shared->mutex);
    auto previous = std::exchange(m_shared->writer, std::move(writer));
    // The new file has no list yet. If none is known either, this makes the next successful
    // enumerate() write one.
    m_shared->listWritten = false;
    if (CaptureWriter *w = m_shared->writer.get()) {
        // what the run already knows, so the capture stands on its own
        if (!m_shared->lastList.empty()) {
            writeList(*w, m_shared->lastList);
            m_shared->listWritten = true;
        }
        for (const auto &[handle, info] : m_shared->open) {
            Entry e;
            e.kind = Entry::Kind::Open;
            e.handle = handle;
            e.device = info;
            w->add(std::move(e));
        }
    }
    return previous;
}

bool CapturingBackend::capturing() const
{
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->writer != nullptr;
}

Result<std::vector<HidDeviceInfo>> CapturingBackend::enumerate()
{
    auto list = m_inner->enumerate();
    if (!list)
        return list;
    const std::lock_guard lock(m_shared->mutex);
    // the programs enumerate at every hot-plug and timer: only a changed list is written
    const bool changed = !sameList(*list, m_shared->lastList);
    m_shared->lastList = *list;
    if (m_shared->writer && (changed || !m_shared->listWritten)) {
        writeList(*m_shared->writer, *list);
        m_shared->listWritten = true;
    }
    return list;
}

Result<std::unique_ptr<HidDevice>> CapturingBackend::open(const HidDeviceInfo &info)
{
    auto opened = m_inner->open(info);
    const std::lock_guard lock(m_shared->mutex);
    // A failed open uses up a number too: if handle 1 fails, the next open gets 2. Successful ones
    // alone enter the map of open handles.
    const int handle = m_shared->nextHandle++;
    if (m_shared->writer) {
        Entry e;
        e.kind = Entry::Kind::Open;
        e.handle = handle;
        e.device = info;
        e.error = opened ? std::string() : opened.error();
        m_shared->writer->add(std::move(e));
    }
    if (!opened)
        return opened;
    m_shared->open[handle] = info;
    return Result<std::unique_ptr<HidDevice>>(std::make_unique<CapturingDevice>(std::move(*opened), handle, m_shared));
}

} // namespace kxr::capture
