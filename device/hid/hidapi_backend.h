#pragma once

#include <filesystem>
#include <string_view>

#include "device/hid/hid_backend.h"
#include "platform/clock.h"

struct udev;
struct udev_monitor;

namespace kxr {

// Real devices through hidapi's hidraw backend; hot-plug from a libudev monitor.
class HidapiBackend final : public HidBackend {
public:
    // an open right after a hot-plug can fail while udev is still applying the access rule
    static constexpr Clock::Duration kOpenRetryDelay { 250 };
    // follows "Permission denied: <node>" when the node is there but this user may not open it
    static constexpr std::string_view kNoAccessAdvice
        = " is there, but this user may not open it: install the udev rule (packaging/udev/README.md) "
          "and plug the controller in again";

    explicit HidapiBackend(Clock &clock = SystemClock::instance(), std::filesystem::path sysfs = "/sys");
    ~HidapiBackend() override;
    HidapiBackend(const HidapiBackend &) = delete;
    HidapiBackend &operator=(const HidapiBackend &) = delete;

    Result<std::vector<HidDeviceInfo>> enumerate() override;
    Result<std::unique_ptr<HidDevice>> open(const HidDeviceInfo &info) override;
    TListUSB usbTopology(bool filter) override;
    int changeNotifier() const override;
    std::vector<HidChangeEvent> drainEvents() override;

private:
    Clock &m_clock;
    std::filesystem::path m_sysfs;
    bool m_initialized = false;
    ::udev *m_udev = nullptr;
    ::udev_monitor *m_monitor = nullptr;
};

} // namespace kxr
