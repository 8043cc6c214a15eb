/*
 * Gives the program access to HID interfaces through hidapi, and to hot-plug events through a udev
 * monitor. enumerate() joins hidapi's list with what sysfs says about each node; open() turns one
 * of those entries into a HidapiDevice that owns its handle. Separately, changeNotifier() exposes
 * the monitor's descriptor and drainEvents() empties its queue. The two halves start independently
 * in the constructor, so either can be absent while the other works. Failures carry the system's
 * error text when errno was set, else hidapi's.
 */
#include "device/hid/hidapi_backend.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <system_error>
#include <type_traits>
#include <unistd.h>

#include <hidapi/hidapi.h>
#include <libudev.h>

#include "device/hid/hid_descriptor.h"
#include "platform/trace.h"

namespace fs = std::filesystem;

namespace kxr {

namespace {

// Treats each wchar_t as a whole code point, which holds on Linux where it is 32 bits wide. Null
// gives an empty string, so absent USB strings need no check by the caller.
std::string utf8(const wchar_t *text)
{
    std::string out;
    if (!text)
        return out;
    for (; *text; ++text) {
        const auto c = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<wchar_t>>(*text));
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Shifts bind tighter than the bitwise or, so the lead byte takes the top bits: U+20AC
            // becomes E2 82 AC.
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string systemMessage(int error)
{
    return std::system_category().message(error);
}

// errno is taken right after the failing call; hidapi's own text is the fallback
std::string lastError(hid_device *dev, int savedErrno)
{
    if (savedErrno != 0)
        return systemMessage(savedErrno);
    const std::string text = utf8(hid_error(dev));
    return text.empty() ? std::string("unknown error") : text;
}

// Sole owner of the hidapi handle, which the destructor closes; copying is deleted because a
// second owner would close it again.
class HidapiDevice final : public HidDevice {
public:
    HidapiDevice(hid_device *handle, HidDeviceInfo info)
        : m_handle(handle)
        , m_info(std::move(info))
    {
    }
    ~HidapiDevice() override { hid_close(m_handle); }
    HidapiDevice(const HidapiDevice &) = delete;
    HidapiDevice &operator=(const HidapiDevice &) = delete;

    const HidDeviceInfo &info() const override { return m_info; }

    // numbered reports: byte 0 is the report id on the way out, and hidraw counts it in
    // what it returns on both calls
    Status setFeature(std::span<const std::uint8_t> report) override
    {
        // Cleared first so that a nonzero errno afterwards belongs to this call; if it stays 0,
        // lastError falls back to hidapi's text.
        errno = 0;
        const int sent = hid_send_feature_report(m_handle, report.data(), report.size());
        if (sent < 0)
            return Status::failure(lastError(m_handle, errno));
        if (static_cast<std::size_t>(sent) < report.size())
            return Status::failure(
                "short write: " + std::to_string(sent) + " of " + std::to_string(report.size()) + " bytes");
        return {};
    }

    Result<std::size_t> getFeature(std::span<std::uint8_t> report) override
    {
        errno = 0;
        const int got = hid_get_feature_report(m_handle, report.data(), report.size());
        if (got < 0)
            return Result<std::size_t>::failure(lastError(m_handle, errno));
        // A short answer counts as success here, unlike a short write in setFeature; the caller
        // compares the count.
        return static_cast<std::size_t>(got);
    }

    Status setOutputReport(std::span<const std::uint8_t> report) override
    {
        errno = 0;
        if (hid_write(m_handle, report.data(), report.size()) < 0)
            return Status::failure(lastError(m_handle, errno));
        return {};
    }

private:
    hid_device *m_handle;
    HidDeviceInfo m_info;
};

// A file that cannot be opened gives an empty vector, which featureReportLength turns into 0.
std::vector<std::uint8_t> readFile(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// Parsing stops at the first character that is not a hex digit, so "3c/100" gives 0x3C. Null gives
// 0.
std::uint16_t hexWord(const char *text)
{
    return text ? static_cast<std::uint16_t>(std::strtoul(text, nullptr, 16)) : 0;
}

HidChangeEvent::Action actionOf(const char *action)
{
    const std::string_view a = action ? action : "";
    if (a == "add")
        return HidChangeEvent::Action::Add;
    if (a == "remove")
        return HidChangeEvent::Action::Remove;
    // A missing action, or one such as "bind", is still reported, as a plain change.
    return HidChangeEvent::Action::Change;
}

} // namespace

HidapiBackend::HidapiBackend(Clock &clock, fs::path sysfs)
    : m_clock(clock)
    , m_sysfs(std::move(sysfs))
{
    // Failure is remembered rather than thrown: enumerate() and open() then return an error, while
    // topology and hot-plug do not depend on it.
    m_initialized = hid_init() == 0;
    if (!m_initialized)
        Trace::tool("HID : hid_init() failed: " + utf8(hid_error(nullptr)));

    m_udev = udev_new();
    if (m_udev)
        m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (m_monitor) {
        // Takes hidraw nodes of every device type, but for usb only whole devices and not their
        // interfaces. The filters come before receiving is enabled, since that is when libudev
        // installs them.
        const bool ok = udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) >= 0
            && udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "usb", "usb_device") >= 0
            && udev_monitor_enable_receiving(m_monitor) >= 0;
        if (ok) {
            // drainEvents() must never block
            const int fd = udev_monitor_get_fd(m_monitor);
            // Reads the current flags first so that only O_NONBLOCK is added and the others
            // survive.
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        } else {
            udev_monitor_unref(m_monitor);
            // Null is the mark for "no hot-plug" that changeNotifier(), drainEvents() and the
            // destructor test; a stale pointer would be released twice.
            m_monitor = nullptr;
        }
    }
    if (!m_monitor)
        Trace::tool("HID : no udev monitor, hot-plug not available");
}

HidapiBackend::~HidapiBackend()
{
    // Released in reverse order of creation, each only if it was set up.
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_udev)
        udev_unref(m_udev);
    if (m_initialized)
        hid_exit();
}

Result<std::vector<HidDeviceInfo>> HidapiBackend::enumerate()
{
    if (!m_initialized)
        return Result<std::vector<HidDeviceInfo>>::failure("hid_init() failed");

    std::vector<HidDeviceInfo> out;
    // an empty list comes back as null; that is not an error
    hid_device_info *all = hid_enumerate(0, 0);
    // Vendor and product 0 match everything in hid_enumerate, so interfaces of other makers are
    // listed too.
    for (const hid_device_info *d = all; d; d = d->next) {
        HidDeviceInfo info;
        info.path = d->path ? d->path : "";
        info.vendorId = d->vendor_id;
        info.productId = d->product_id;
        info.serialNumber = utf8(d->serial_number);
        info.vendorName = utf8(d->manufacturer_string);
        info.productName = utf8(d->product_string);
        info.interfaceNumber = d->interface_number;
        // "/dev/hidraw3" becomes "hidraw3", which is also the directory name under class/hidraw
        // used just below.
        info.driverKey = fs::path(info.path).filename().string();
        // sysfs serves the descriptor without opening the node, so devices we may not open
        // still show whether they have feature reports
        const auto descriptor = readFile(m_sysfs / "class/hidraw" / info.driverKey / "device/report_descriptor");
        info.featureReportLength = static_cast<int>(featureReportLength(descriptor));
        // Only EACCES sets the flag. A node that vanished in the meantime fails with another errno
        // and stays listed without it. errno must be read directly after access().
        if (::access(info.path.c_str(), R_OK | W_OK) != 0 && errno == EACCES)
            info.permissionDenied = true;
        out.push_back(std::move(info));
    }
    // The strings were copied into the entries above, so the list can go.
    hid_free_enumeration(all);
    return out;
}

Result<std::unique_ptr<HidDevice>> HidapiBackend::open(const HidDeviceInfo &info)
{
    using R = Result<std::unique_ptr<HidDevice>>;
    if (!m_initialized)
        return R::failure("hid_init() failed");

    errno = 0;
    hid_device *handle = hid_open_path(info.path.c_str());
    if (!handle) {
        // Any failure earns one retry, not just a denied one, and the caller is blocked for the
        // delay. Only the second attempt's errno reaches the error text.
        Trace::tool("HID : open " + info.path + " failed, once more");
        m_clock.sleep(kOpenRetryDelay);
        errno = 0;
        handle = hid_open_path(info.path.c_str());
    }
    if (!handle) {
        // Saved before building strings, which may change errno.
        const int error = errno;
        if (error == EACCES)
            return R::failure(systemMessage(EACCES) + ": " + info.path + std::string(kNoAccessAdvice));
        return R::failure(lastError(nullptr, error));
    }
    // From here the device object owns the handle and closes it.
    return R(std::make_unique<HidapiDevice>(handle, info));
}

TListUSB HidapiBackend::usbTopology(bool filter)
{
    TListUSB list;
    BuildUsbTree(filter, list, m_sysfs / "bus/usb/devices");
    return list;
}

int HidapiBackend::changeNotifier() const
{
    // The descriptor belongs to the monitor, so the caller may watch it but must not close it.
    return m_monitor ? udev_monitor_get_fd(m_monitor) : -1;
}

std::vector<HidChangeEvent> HidapiBackend::drainEvents()
{
    std::vector<HidChangeEvent> out;
    if (!m_monitor)
        return out;
    // With the descriptor non-blocking, null comes back once the queue is empty, which ends the
    // loop.
    while (udev_device *dev = udev_monitor_receive_device(m_monitor)) {
        HidChangeEvent e;
        e.action = actionOf(udev_device_get_action(dev));
        const char *subsystem = udev_device_get_subsystem(dev);
        e.subsystem = subsystem ? subsystem : "";
        const char *node = udev_device_get_devnode(dev);
        const char *sysname = udev_device_get_sysname(dev);
        // Prefers the device node and falls back to the sysfs name when the event has none.
        e.node = node ? node : (sysname ? sysname : "");
        // usb_device events carry "PRODUCT=vid/pid/bcd" even on removal
        if (const char *product = udev_device_get_property_value(dev, "PRODUCT")) {
            char *end = nullptr;
            // strtoul leaves end at the first slash: "1a2b/3c/100" gives vendor 0x1A2B, then
            // product 0x3C. Without a slash the product stays 0.
            e.vendorId = static_cast<std::uint16_t>(std::strtoul(product, &end, 16));
            if (end && *end == '/')
                e.productId = hexWord(end + 1);
        }
        out.push_back(std::move(e));
        // The strings read above belong to dev, so it is released only after they were copied into
        // the event.
        udev_device_unref(dev);
    }
    return out;
}

} // namespace kxr
