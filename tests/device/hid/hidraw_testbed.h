#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "sim/scenario.h"
#include "sim/virtual_controller.h"

typedef struct _UMockdevTestbed UMockdevTestbed;
typedef struct _UMockdevIoctlBase UMockdevIoctlBase;

namespace kxr::test {

// What the wire does to one feature ioctl, whatever the controller behind it answered.
struct WireFault {
    int transfer = 0; // 1-based count of feature ioctls on the testbed; 0: none
    int count = 1; // in a row from there
    int error = 0; // the ioctl fails with this errno
    int answerLength = -1; // a read answers this many bytes (report id included)
    int answerId = -1; // a read answers under this report id
};

// A umockdev testbed holding a USB root hub with virtual controllers (run mode or bootloader)
// and an unrelated mouse on its ports. hidapi's enumeration, our sysfs reads and the libudev
// monitor see it as the kernel's; the hidraw nodes' ioctls and writes reach the controllers
// through umockdev's ioctl emulation. A controller that re-enumerates (apply, bootloader)
// leaves and comes back on the testbed with udev events, at the next pause of the clock.
// Needs the process to run under umockdev's preload (see tests/device/CMakeLists.txt).
class HidrawTestbed {
public:
    explicit HidrawTestbed(VirtualClock &clock);
    ~HidrawTestbed();
    HidrawTestbed(const HidrawTestbed &) = delete;
    HidrawTestbed &operator=(const HidrawTestbed &) = delete;

    sim::VirtualController &addController(sim::ControllerScenario scenario);
    void addMouse(std::uint8_t port);
    sim::VirtualController &controller(std::size_t index);

    // the /dev node of a controller's interface as it is now; empty when it is off the bus
    std::string node(std::size_t index) const;
    // the node disappears from /dev (and sysfs) without the controller knowing
    void removeNode(std::size_t index);
    // the node stays but this user may not open it
    void denyAccess(std::size_t index);
    void setWireFault(WireFault fault);
    int featureTransfers() const { return m_transfers; }

    // called before each udev event goes out, so the listener can empty its queue
    void setBeforeEvent(std::function<void()> hook) { m_beforeEvent = std::move(hook); }

    // applies hot-plug changes the controllers made; the clock's pauses call it too
    void sync();

    // for the hid_open_path wrapper of the test binary
    static bool accessDenied(const std::string &node);

private:
    struct Slot;
    struct Handler;
    void plugIn(Slot &slot);
    void pullOut(Slot &slot);
    void uevent(const std::string &device, const char *action);
    friend struct Calls;

    VirtualClock &m_clock;
    UMockdevTestbed *m_testbed = nullptr;
    std::string m_rootHub;
    std::vector<std::unique_ptr<Slot>> m_slots;
    std::vector<std::unique_ptr<Handler>> m_handlers;
    std::vector<std::string> m_mice;
    unsigned m_nextHidraw = 0;
    unsigned m_nextHid = 1;
    int m_transfers = 0;
    WireFault m_fault;
    std::function<void()> m_beforeEvent;
    mutable std::recursive_mutex m_mutex;
};

} // namespace kxr::test
