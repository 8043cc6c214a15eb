#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "device/capture/capture_file.h"
#include "device/hid/hid_backend.h"
#include "platform/clock.h"
#include "platform/result.h"

namespace kxr::capture {

// A capture file written by its own thread: adding a line never waits for the disk, so the
// window and the device worker go on at their pace.
class CaptureWriter {
public:
    // The same rules as every other writer: only a regular file the user may write is replaced
    // (a folder, a device, a FIFO or a read-only file is refused), and the head of the file
    // must reach the disk. `replayed`, when given, is the capture the run plays back: recording
    // over it would destroy what is being replayed, so it is refused too.
    static Result<std::shared_ptr<CaptureWriter>> create(const std::filesystem::path &file, bool anonymous,
        std::string_view program, Clock &clock, const std::filesystem::path &replayed = {});
    ~CaptureWriter();
    CaptureWriter(const CaptureWriter &) = delete;
    CaptureWriter &operator=(const CaptureWriter &) = delete;

    // stamps the entry with the time since the start, masks it when anonymous, queues it
    void add(Entry entry);
    // writes what is queued and closes the file; the first write, flush or close error (a
    // full disk), naming the file and the system's reason. Called again it gives the same.
    Status close();
    // the first error so far, empty while every line reached the file
    std::string failure() const;

    const std::filesystem::path &path() const { return m_path; }
    bool anonymous() const { return m_anonymous; }

private:
    CaptureWriter(std::filesystem::path path, int fd, bool anonymous, Clock &clock);
    void run();
    void fail(const std::string &why); // the first one stays; m_mutex held

    std::filesystem::path m_path;
    int m_fd;
    bool m_anonymous;
    Clock &m_clock;
    Clock::Duration m_start;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::string> m_queue;
    bool m_closing = false;
    std::string m_failure;
    std::thread m_thread;
};

// True when both name the same file (through links, "..", or another spelling); a file not
// there yet is compared by its absolute, normal path.
bool sameFile(const std::filesystem::path &a, const std::filesystem::path &b);
// Why `capture` may not be recorded while `replayed` plays back, empty when it may: the
// recording would overwrite the capture being replayed.
std::string replayedCaptureError(const std::filesystem::path &capture, const std::filesystem::path &replayed);

// Puts itself between the programs and their backend: every enumeration, open and transfer
// goes through unchanged and, while a writer is set, also into the capture. Devices opened
// before a capture started are recorded from then on, with an open line of their own.
class CapturingBackend final : public HidBackend {
public:
    explicit CapturingBackend(std::shared_ptr<HidBackend> inner);
    ~CapturingBackend() override;

    // starts a capture, or stops it with nullptr; gives the writer that was running
    std::shared_ptr<CaptureWriter> setWriter(std::shared_ptr<CaptureWriter> writer);
    bool capturing() const;
    HidBackend &inner() { return *m_inner; }

    Result<std::vector<HidDeviceInfo>> enumerate() override;
    Result<std::unique_ptr<HidDevice>> open(const HidDeviceInfo &info) override;
    TListUSB usbTopology(bool filter) override { return m_inner->usbTopology(filter); }
    int changeNotifier() const override { return m_inner->changeNotifier(); }
    std::vector<HidChangeEvent> drainEvents() override { return m_inner->drainEvents(); }
    bool simulated() const override { return m_inner->simulated(); }

    // what the devices share with their backend, which may go before them
    struct Shared {
        std::mutex mutex;
        std::shared_ptr<CaptureWriter> writer;
        int nextHandle = 1;
        std::map<int, HidDeviceInfo> open; // the handles alive now
        std::vector<HidDeviceInfo> lastList;
        bool listWritten = false;
    };

private:
    std::shared_ptr<HidBackend> m_inner;
    std::shared_ptr<Shared> m_shared;
};

} // namespace kxr::capture
