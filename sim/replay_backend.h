#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "device/capture/capture_file.h"
#include "device/hid/hid_backend.h"
#include "platform/result.h"

namespace kxr::sim {

// Answers from a capture, so a user's problem can be played again without the hardware. The
// run must ask what the capture holds, in its order: the first request that departs is
// reported with what was expected and what came, and the replay stops there (every later
// call fails with that text). Status and shift polls follow the clock rather than the user,
// so those are matched loosely: one the capture has and the run skips is passed over, and
// one the run asks for in between is answered with the nearest recorded answer. Identity
// writes are compared without their words, which carry the time of the run.
class ReplayBackend final : public HidBackend {
public:
    explicit ReplayBackend(std::vector<capture::Entry> entries);
    ~ReplayBackend() override;
    ReplayBackend(const ReplayBackend &) = delete;
    ReplayBackend &operator=(const ReplayBackend &) = delete;

    static Result<std::unique_ptr<ReplayBackend>> load(const std::filesystem::path &file);

    // empty while the run follows the capture
    std::string departure() const;
    // every transfer of the capture was asked for
    bool finished() const;

    Result<std::vector<HidDeviceInfo>> enumerate() override;
    Result<std::unique_ptr<HidDevice>> open(const HidDeviceInfo &info) override;
    TListUSB usbTopology(bool filter) override;
    int changeNotifier() const override { return m_eventFd; }
    std::vector<HidChangeEvent> drainEvents() override;
    bool simulated() const override { return true; }

    // for the devices it hands out
    struct State;

private:
    std::shared_ptr<State> m_state;
    int m_eventFd = -1;
};

} // namespace kxr::sim
