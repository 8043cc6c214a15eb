#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "device/hid/hid_backend.h"
#include "platform/clock.h"
#include "sim/scenario.h"
#include "sim/virtual_controller.h"

namespace kxr::sim {

// The host controller and root hub every simulated bus starts with; devices hang on the hub
// (index 1).
TListUSB simulatedRootHub(const std::string &hostKey, std::uint8_t hubPorts, const std::string &hubKey);

// Serves virtual controllers through the same interface as the real backend. Each controller
// hangs on a port of one virtual root hub; hot-plug is signalled through an eventfd.
class VirtualBackend final : public HidBackend {
public:
    explicit VirtualBackend(Clock &clock);
    VirtualBackend(const Scenario &scenario, Clock &clock);
    ~VirtualBackend() override;
    VirtualBackend(const VirtualBackend &) = delete;
    VirtualBackend &operator=(const VirtualBackend &) = delete;

    VirtualController &add(ControllerScenario scenario);
    VirtualController &controller(std::size_t index) { return *m_controllers.at(index); }
    std::size_t controllerCount() const { return m_controllers.size(); }

    Result<std::vector<HidDeviceInfo>> enumerate() override;
    Result<std::unique_ptr<HidDevice>> open(const HidDeviceInfo &info) override;
    TListUSB usbTopology(bool filter) override;
    int changeNotifier() const override { return m_eventFd; }
    std::vector<HidChangeEvent> drainEvents() override;
    bool simulated() const override { return true; }

    static constexpr std::uint8_t kRootHubPorts = 8;

    // The tool's device worker and its window thread both reach the controllers (transfers on
    // one, enumeration and hot-plug on the other): every entry point holds this lock. A test
    // that changes a controller while a worker runs holds it too.
    std::recursive_mutex &mutex() const { return *m_mutex; }

private:
    Clock &m_clock;
    std::vector<std::unique_ptr<VirtualController>> m_controllers;
    std::deque<HidChangeEvent> m_events;
    std::shared_ptr<std::recursive_mutex> m_mutex = std::make_shared<std::recursive_mutex>();
    int m_eventFd = -1;
};

} // namespace kxr::sim
