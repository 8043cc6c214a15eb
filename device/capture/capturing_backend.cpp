/*
 * Records HID traffic by wrapping a backend and the devices it opens, and writes it as text lines
 * on a separate thread. The backend and its devices share one mutex-guarded block with the current
 * writer, the open handles and the last device list. Enumerations, opens and transfers go to the
 * wrapped object first, and the result is then turned into an entry. CaptureWriter::add formats
 * the entry on the calling thread and queues the line, and run() drains the queue to the file.
 */
#include "device/capture/capturing_backend.h"

#include <chrono>
#include <ctime>

namespace kxr::capture {

namespace {

// Compares pair by pair, so the same devices in another order count as a changed list. Only the
// six fields below matter.
bool sameList(const std::vector<HidDeviceInfo> &a, const std::vector<HidDeviceInfo> &b)
{
    return std::ranges::equal(a, b, [](const HidDeviceInfo &x, const HidDeviceInfo &y) {
        return x.path == y.path && x.vendorId == y.vendorId && x.productId == y.productId
            && x.serialNumber == y.serialNumber && x.productName == y.productName
            && x.permissionDenied == y.permissionDenied;
    });
}

// The count goes first: two devices give a head with count 2 and then two Device entries, an empty
// list gives a head with count 0 alone. The devices are copied, so masking in add leaves the
// caller's list as it was.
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
        // Erasing the handle and writing its close line under one lock keeps a capture started
        // meanwhile from listing this device as open without a close. The body runs before m_inner
        // is destroyed, so the line comes before the real close.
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
        Status s = m_inner->setFeature(report);
        record(Entry::Kind::Set, report, s.error(), 0);
        return s;
    }
    Result<std::size_t> getFeature(std::span<std::uint8_t> report) override
    {
        auto got = m_inner->getFeature(report);
        // The whole buffer is recorded with the answer's length beside it: if 20 bytes came into a
        // 64-byte buffer, size is 64 and answered is 20.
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
        std::shared_ptr<CaptureWriter> w;
        {
            // The lock covers only the pointer copy. The copy keeps the writer alive if setWriter
            // swaps it out meanwhile; if it is closed by then, add drops the entry.
            const std::lock_guard lock(m_shared->mutex);
            w = m_shared->writer;
        }
        // An empty buffer has no byte 0 to take the report id from.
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

Result<std::shared_ptr<CaptureWriter>> CaptureWriter::create(
    const std::filesystem::path &file, bool anonymous, std::string_view program, Clock &clock)
{
    using R = Result<std::shared_ptr<CaptureWriter>>;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out)
        return R::failure("cannot write " + file.string());
    const std::time_t now = std::time(nullptr);
    char started[32] = {};
    std::strftime(started, sizeof started, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&now));
    // The header is written before the constructor starts the thread, so the stream needs no lock
    // here.
    out << kFirstLine << "\n# program " << program << "\n# started " << started << "\n# anonymous "
        << (anonymous ? "yes" : "no") << "\n";
    if (!out)
        return R::failure("cannot write " + file.string());
    // std::make_shared cannot reach the private constructor.
    return std::shared_ptr<CaptureWriter>(new CaptureWriter(file, std::move(out), anonymous, clock));
}

CaptureWriter::CaptureWriter(std::filesystem::path path, std::ofstream out, bool anonymous, Clock &clock)
    : m_path(std::move(path))
    , m_out(std::move(out))
    , m_anonymous(anonymous)
    , m_clock(clock)
    , m_start(clock.now())
{
    // Started in the body, once the members that run() uses are built.
    m_thread = std::thread([this] { run(); });
}

CaptureWriter::~CaptureWriter()
{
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
        // Dropped without an error, since the thread may already have taken its last batch.
        if (m_closing)
            return;
        m_queue.push_back(std::move(line));
    }
    m_wake.notify_one();
}

// A second call finds no thread to join and no open file, and gives the same result. The join has
// to come before the stream and m_failed are used here, because run() works on both.
Status CaptureWriter::close()
{
    {
        const std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
    if (m_out.is_open()) {
        m_out.close();
        m_failed = m_failed || m_out.fail();
    }
    return m_failed ? Status::failure("cannot write " + m_path.string()) : Status();
}

void CaptureWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_closing || !m_queue.empty(); });
        std::deque<std::string> batch;
        batch.swap(m_queue);
        // Read under the same lock as the swap: once it is true, add queues nothing more and this
        // batch is the last. If close() comes while a batch is being written, last is still false
        // and the loop makes one more round for the rest.
        const bool last = m_closing;
        lock.unlock();
        for (const auto &line : batch)
            m_out << line << '\n';
        // a crash of the program must not lose what went before it
        m_out.flush();
        lock.lock();
        m_failed = m_failed || !m_out;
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
    // The old writer is handed back, not released here, as its destructor joins a thread and could
    // do so with the lock held.
    auto previous = std::exchange(m_shared->writer, std::move(writer));
    // An empty last list is not replayed below; the flag then stays false, and the next enumerate
    // writes its list even if nothing changed.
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
    // Remembered without a writer too, so that a later capture can begin with it.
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
    // A failed open uses up a number as well: if the first open fails it is recorded as 1, and the
    // next one gets 2.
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
    // Done under the same lock as the open line, so a writer set from another thread gets one open
    // line for this handle, not two or none.
    m_shared->open[handle] = info;
    return Result<std::unique_ptr<HidDevice>>(std::make_unique<CapturingDevice>(std::move(*opened), handle, m_shared));
}

} // namespace kxr::capture
