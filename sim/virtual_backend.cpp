#include "sim/virtual_backend.h"

#include <cerrno>
#include <charconv>
#include <string>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>

namespace kxr::sim {

namespace {

constexpr std::string_view kPathPrefix = "virtual:";

std::string pathOf(std::size_t controller, int interface)
{
    return std::string(kPathPrefix) + std::to_string(controller) + "/" + std::to_string(interface);
}

std::string driverKeyOf(std::size_t controller, int interface)
{
    return "vhid" + std::to_string(controller) + "." + std::to_string(interface);
}

class VirtualDevice final : public HidDevice {
public:
    VirtualDevice(
        VirtualController &controller, int interface, HidDeviceInfo info, std::shared_ptr<std::recursive_mutex> mutex)
        : m_mutex(std::move(mutex))
        , m_controller(controller)
        , m_interface(interface)
        , m_generation(controller.generation())
        , m_info(std::move(info))
    {
    }

    const HidDeviceInfo &info() const override { return m_info; }
    Status setFeature(std::span<const std::uint8_t> report) override
    {
        const std::lock_guard lock(*m_mutex);
        return alive() ? m_controller.setFeature(m_interface, report) : gone();
    }
    Result<std::size_t> getFeature(std::span<std::uint8_t> report) override
    {
        const std::lock_guard lock(*m_mutex);
        const Status s = alive() ? m_controller.getFeature(m_interface, report) : gone();
        if (!s)
            return Result<std::size_t>::failure(s.error());
        return report.size();
    }
    Status setOutputReport(std::span<const std::uint8_t> report) override
    {
        const std::lock_guard lock(*m_mutex);
        return alive() ? m_controller.setOutputReport(m_interface, report) : gone();
    }

private:
    // a handle does not survive the device re-enumerating, just as on real hardware
    bool alive() const { return m_controller.generation() == m_generation; }
    static Status gone() { return Status::failure(std::system_category().message(ENODEV)); }

    std::shared_ptr<std::recursive_mutex> m_mutex; // the backend's; outlives a dropped backend
    VirtualController &m_controller;
    int m_interface;
    std::uint32_t m_generation;
    HidDeviceInfo m_info;
};

} // namespace

VirtualBackend::VirtualBackend(Clock &clock)
    : m_clock(clock)
{
    m_eventFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

VirtualBackend::VirtualBackend(const Scenario &scenario, Clock &clock)
    : VirtualBackend(clock)
{
    for (const auto &c : scenario.controllers)
        add(c);
}

VirtualBackend::~VirtualBackend()
{
    if (m_eventFd >= 0)
        ::close(m_eventFd);
}

VirtualController &VirtualBackend::add(ControllerScenario scenario)
{
    const std::lock_guard lock(*m_mutex);
    const std::size_t index = m_controllers.size();
    m_controllers.push_back(std::make_unique<VirtualController>(std::move(scenario), m_clock));
    VirtualController &c = *m_controllers.back();
    c.setChangeHook([this, index, &c](HidChangeEvent::Action action) {
        HidChangeEvent e;
        e.action = action;
        e.subsystem = "usb";
        e.node = pathOf(index, 0);
        if (const auto ifaces = c.interfaces(); !ifaces.empty()) {
            e.vendorId = ifaces.front().vendorId;
            e.productId = ifaces.front().productId;
        }
        m_events.push_back(std::move(e));
        if (m_eventFd >= 0) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const auto n = ::write(m_eventFd, &one, sizeof one);
        }
    });
    return c;
}

Result<std::vector<HidDeviceInfo>> VirtualBackend::enumerate()
{
    const std::lock_guard lock(*m_mutex);
    std::vector<HidDeviceInfo> out;
    for (std::size_t i = 0; i < m_controllers.size(); ++i) {
        const VirtualController &c = *m_controllers[i];
        if (!c.present())
            continue;
        for (auto info : c.interfaces()) {
            info.path = pathOf(i, info.interfaceNumber);
            info.driverKey = driverKeyOf(i, info.interfaceNumber);
            info.permissionDenied = c.scenario().faults.noAccess;
            out.push_back(std::move(info));
        }
    }
    return out;
}

Result<std::unique_ptr<HidDevice>> VirtualBackend::open(const HidDeviceInfo &info)
{
    const std::lock_guard lock(*m_mutex);
    using R = Result<std::unique_ptr<HidDevice>>;
    std::string_view path = info.path;
    std::size_t index = 0;
    int interface = 0;
    if (path.substr(0, kPathPrefix.size()) == kPathPrefix) {
        path.remove_prefix(kPathPrefix.size());
        const auto slash = path.find('/');
        const auto a = std::from_chars(path.data(), path.data() + std::min(slash, path.size()), index);
        const auto b = slash == std::string_view::npos
            ? std::from_chars_result { nullptr, std::errc::invalid_argument }
            : std::from_chars(path.data() + slash + 1, path.data() + path.size(), interface);
        if (a.ec == std::errc() && b.ec == std::errc() && index < m_controllers.size()) {
            VirtualController &c = *m_controllers[index];
            if (c.present() && c.scenario().faults.noAccess)
                return R::failure(std::system_category().message(EACCES));
            if (c.present()) {
                for (auto current : c.interfaces()) {
                    if (current.interfaceNumber != interface)
                        continue;
                    current.path = info.path;
                    current.driverKey = driverKeyOf(index, interface);
                    return R(std::make_unique<VirtualDevice>(c, interface, std::move(current), m_mutex));
                }
            }
        }
    }
    return R::failure(std::system_category().message(ENOENT));
}

TListUSB simulatedRootHub(const std::string &hostKey, std::uint8_t hubPorts, const std::string &hubKey)
{
    TListUSB list;
    TNodeUSB host;
    host.Flags = TNodeUSB::HostController;
    host.HubPorts = 1;
    host.ConnectionName = hostConnectionName(0);
    host.ConnectionStat = connectionStatusName(1);
    host.DriverKey = hostKey;
    list.push_back(host);

    TNodeUSB hub;
    hub.Flags = TNodeUSB::RootHub;
    hub.ParentIndex = 0;
    hub.HubIndex = 1;
    hub.HubPorts = hubPorts;
    hub.ConnectionName = connectionName(0, 0);
    hub.ConnectionStat = connectionStatusName(1);
    hub.DriverKey = hubKey;
    list.push_back(hub);
    return list;
}

TListUSB VirtualBackend::usbTopology(bool filter)
{
    const std::lock_guard lock(*m_mutex);
    TListUSB list = simulatedRootHub("virtual", kRootHubPorts, "vusb1");

    for (std::uint8_t port = 1; port <= kRootHubPorts; ++port) {
        TNodeUSB node;
        node.ParentIndex = 1;
        node.HubIndex = 1;
        node.Port = port;
        node.ConnectionName = connectionName(1, port);
        node.ConnectionStat = connectionStatusName(0);
        bool occupied = false;
        for (std::size_t i = 0; i < m_controllers.size() && !occupied; ++i) {
            const VirtualController &c = *m_controllers[i];
            if (c.scenario().port != port || !c.present())
                continue;
            occupied = true;
            const auto ifaces = c.interfaces();
            node.Flags = TNodeUSB::Device;
            node.ConnectionStat = connectionStatusName(1);
            node.VendorID = ifaces.front().vendorId;
            node.ProductID = ifaces.front().productId;
            node.sManufacturer = ifaces.front().vendorName;
            node.sProduct = ifaces.front().productName;
            node.sSerialNumber = ifaces.front().serialNumber;
            node.DriverKey = "1-" + std::to_string(port);
            if (filter && !isFamilyVendor(node.VendorID))
                break;
            list.push_back(node);
            const auto parent = static_cast<std::int32_t>(list.size() - 1);
            for (const auto &iface : ifaces) {
                TNodeUSB child = node;
                child.Flags = TNodeUSB::Child;
                child.LevelIndex = 1;
                child.ParentIndex = parent;
                child.DriverKey = driverKeyOf(i, iface.interfaceNumber);
                list.push_back(child);
            }
        }
        if (!occupied)
            list.push_back(node);
    }
    return list;
}

std::vector<HidChangeEvent> VirtualBackend::drainEvents()
{
    const std::lock_guard lock(*m_mutex);
    if (m_eventFd >= 0) {
        std::uint64_t count = 0;
        [[maybe_unused]] const auto n = ::read(m_eventFd, &count, sizeof count);
    }
    std::vector<HidChangeEvent> out(m_events.begin(), m_events.end());
    m_events.clear();
    return out;
}

} // namespace kxr::sim
