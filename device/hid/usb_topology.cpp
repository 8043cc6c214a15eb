/*
 * Flattens the USB tree of a sysfs-style folder into a list where each parent stands before its
 * descendants, and leads from hidraw nodes back to their ports. BuildUsbTree empties the list and
 * runs a Walker, which adds a host controller and a root hub per bus and then goes down port by
 * port. Nodes name their parent by list index, so reordering the list or erasing from it breaks
 * those links. usbDeviceOfHidraw turns a hidraw path into a device name, and connectionNameFor
 * finds that name's port in a finished list. Attribute files that cannot be read give empty text
 * or zero, not an error.
 */
#include "device/hid/usb_topology.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace kxr {

namespace {

// The width pads but never cuts: 4 gives "004" and 1234 gives "1234".
std::string threeDigits(unsigned n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03u", n);
    return buf;
}

// A file that cannot be opened gives an empty string, so callers need no existence check. Only
// trailing white space is cut; leading blanks stay for the number readers to skip.
std::string readLine(const fs::path &file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    // The cast is needed because isspace is undefined for negative values, which non-ASCII bytes
    // have where char is signed.
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.pop_back();
    return line;
}

// from_chars does not skip blanks itself, so parsing starts at the first non-space. Text without a
// leading number, or a number too large for unsigned, leaves the result at 0.
unsigned readNumber(const fs::path &file, int base)
{
    std::string text = readLine(file);
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return 0;
    unsigned value = 0;
    std::from_chars(text.data() + first, text.data() + text.size(), value, base);
    return value;
}

// sysfs writes bcdUSB as " 2.00"
std::uint16_t readBcdVersion(const fs::path &file)
{
    const std::string text = readLine(file);
    unsigned major = 0, minor = 0;
    // The minor part is scanned as hex because its digits are BCD: " 2.10" gives 2 and 0x10,
    // stored as 0x0210. A major number alone is accepted, with minor 0.
    if (std::sscanf(text.c_str(), " %u.%x", &major, &minor) < 1)
        return 0;
    return static_cast<std::uint16_t>(major << 8 | (minor & 0xFF));
}

bool isUsbDeviceName(std::string_view name)
{
    // "1-4", "1-4.2"; interfaces ("1-4:1.0") and root hubs ("usb1") are not
    const auto dash = name.find('-');
    if (dash == 0 || dash == std::string_view::npos || name.find(':') != std::string_view::npos)
        return false;
    return std::ranges::all_of(
        name, [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.'; });
}

// Made for one walk. It keeps a reference to the caller's list, and its hub counter runs on across
// all buses, so a hub number is unique in the whole list and not just on its bus.
class Walker {
public:
    Walker(bool filter, TListUSB &list, const fs::path &root)
        : m_filter(filter)
        , m_list(list)
        , m_root(root)
    {
    }

    void run()
    {
        std::vector<std::pair<unsigned, std::string>> buses;
        std::error_code ec;
        // With the error code, a root that cannot be opened yields an end iterator, and the list
        // simply stays empty.
        for (const auto &entry : fs::directory_iterator(m_root, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("usb", 0) != 0)
                continue;
            unsigned bus = 0;
            auto [end, err] = std::from_chars(name.data() + 3, name.data() + name.size(), bus);
            // The number must reach the end of the name: "usb12" is taken, "usb12x" is not.
            if (err == std::errc() && end == name.data() + name.size())
                buses.emplace_back(bus, name);
        }
        // Pairs compare by bus number first, so usb2 comes before usb10. This makes host and hub
        // numbers independent of the directory order.
        std::ranges::sort(buses);

        unsigned host = 0;
        for (const auto &[bus, name] : buses) {
            TNodeUSB hc;
            hc.Flags = TNodeUSB::HostController;
            hc.HubPorts = 1;
            hc.ParentIndex = -1;
            // Hosts count from 0 in sorted order, whatever the bus number: buses 1 and 3 become
            // Host000 and Host001.
            hc.ConnectionName = hostConnectionName(host++);
            hc.ConnectionStat = connectionStatusName(1);
            std::error_code ignored;
            // Resolving the link shows the directory the root hub sits in, whose name becomes the
            // controller's key. If that fails the path is empty and so is the key.
            const fs::path rootHub = fs::canonical(m_root / name, ignored);
            if (!rootHub.empty())
                hc.DriverKey = rootHub.parent_path().filename().string();
            const auto hcIndex = append(std::move(hc));

            TNodeUSB rh = describe(name);
            rh.Flags = TNodeUSB::RootHub;
            rh.ParentIndex = hcIndex;
            // Incrementing first makes hub numbers start at 1. The controller node keeps HubIndex
            // 0, which is why a root hub is named Hub000Port000.
            rh.HubIndex = static_cast<std::uint16_t>(++m_hubs);
            rh.ConnectionName = connectionName(m_list[static_cast<std::size_t>(hcIndex)].HubIndex, 0);
            rh.ConnectionStat = connectionStatusName(1);
            const auto rhIndex = append(std::move(rh));
            // The prefix comes from the bus number because devices on usb1 are called "1-1", "1-2"
            // and so on, not after the hub's own name.
            walkHub(name, std::to_string(bus) + "-", 0, rhIndex);
        }
    }

private:
    // Returns an index because a reference would dangle once a later push_back reallocates the
    // list.
    std::int32_t append(TNodeUSB node)
    {
        m_list.push_back(std::move(node));
        return static_cast<std::int32_t>(m_list.size() - 1);
    }

    TNodeUSB describe(const std::string &name) const
    {
        const fs::path dir = m_root / name;
        TNodeUSB n;
        n.VendorID = static_cast<std::uint16_t>(readNumber(dir / "idVendor", 16));
        n.ProductID = static_cast<std::uint16_t>(readNumber(dir / "idProduct", 16));
        n.VersionID = static_cast<std::uint16_t>(readNumber(dir / "bcdDevice", 16));
        n.bcdUSB = readBcdVersion(dir / "version");
        n.DriverKey = name;
        std::error_code ec;
        n.HardwarePath = fs::canonical(dir, ec).string();
        n.sManufacturer = readLine(dir / "manufacturer");
        n.sProduct = readLine(dir / "product");
        n.sSerialNumber = readLine(dir / "serial");
        // string indexes are only in the raw device descriptor
        std::ifstream raw(dir / "descriptors", std::ios::binary);
        std::array<char, 18> desc {};
        // The indexes are taken only from a complete 18-byte descriptor; a shorter read leaves
        // them at 0. The casts to an unsigned byte stop values from 128 up being sign-extended
        // into the 16-bit fields.
        if (raw.read(desc.data(), desc.size())) {
            n.iManufacturer = static_cast<std::uint8_t>(desc[14]);
            n.iProduct = static_cast<std::uint8_t>(desc[15]);
            n.iSerialNumber = static_cast<std::uint8_t>(desc[16]);
        }
        return n;
    }

    // Depth first: a hub's whole subtree is appended before its next port. The hub's own node must
    // already be in the list, since its port count is filled in here.
    void walkHub(const std::string &hubName, const std::string &childPrefix, std::uint16_t level, std::int32_t hubIndex)
    {
        const unsigned ports = readNumber(m_root / hubName / "maxchild", 10);
        m_list[static_cast<std::size_t>(hubIndex)].HubPorts = static_cast<std::uint8_t>(ports);
        const std::uint16_t hubNumber = m_list[static_cast<std::size_t>(hubIndex)].HubIndex;

        for (unsigned port = 1; port <= ports; ++port) {
            const std::string child = childPrefix + std::to_string(port);
            std::error_code ec;
            // A port without a device folder is taken as empty and still gets a node, so a hub
            // shows all its ports.
            if (!fs::is_directory(m_root / child, ec)) {
                TNodeUSB empty;
                empty.Flags = TNodeUSB::EmptyPort;
                empty.LevelIndex = level;
                empty.ParentIndex = hubIndex;
                empty.HubIndex = hubNumber;
                empty.Port = static_cast<std::uint16_t>(port);
                empty.ConnectionName = connectionName(hubNumber, port);
                empty.ConnectionStat = connectionStatusName(0);
                append(std::move(empty));
                continue;
            }

            TNodeUSB node = describe(child);
            node.LevelIndex = level;
            node.ParentIndex = hubIndex;
            node.Port = static_cast<std::uint16_t>(port);
            node.ConnectionName = connectionName(hubNumber, port);
            node.ConnectionStat = connectionStatusName(1);

            // Hubs are recognised before the vendor filter applies; otherwise a wanted device
            // behind another vendor's hub would be lost.
            if (readNumber(m_root / child / "bDeviceClass", 16) == kHubClass) {
                node.Flags = TNodeUSB::ExternalHub;
                node.HubIndex = static_cast<std::uint16_t>(++m_hubs);
                const auto index = append(std::move(node));
                // Below an external hub the port is added after a dot: port 2 of "1-4" is "1-4.2".
                walkHub(child, child + ".", static_cast<std::uint16_t>(level + 1), index);
                continue;
            }
            if (m_filter && !isFamilyVendor(node.VendorID))
                continue;
            node.Flags = TNodeUSB::Device;
            node.HubIndex = hubNumber;
            // Copied before the move below, which leaves the strings of node unspecified.
            const TNodeUSB parent = node;
            const auto index = append(std::move(node));
            addChildren(child, parent, index, static_cast<std::uint16_t>(level + 1));
        }
    }

    // the hidraw nodes of the device's interfaces, so a HID device finds its port
    void addChildren(const std::string &device, const TNodeUSB &parent, std::int32_t parentIndex, std::uint16_t level)
    {
        std::vector<fs::path> found;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(m_root / device, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            // Links are passed over because in sysfs they lead out of the device's own subtree.
            if (!it->is_directory(ec) || it->is_symlink(ec))
                continue;
            const std::string name = it->path().filename().string();
            // A nested USB device has its own port, so its hidraw nodes must not be credited to
            // this one.
            if (isUsbDeviceName(name)) {
                it.disable_recursion_pending();
                continue;
            }
            // Matches the entry "hidraw/hidraw3" but not the "hidraw" folder that holds it.
            if (name.rfind("hidraw", 0) == 0 && it->path().parent_path().filename() == "hidraw")
                found.push_back(it->path());
        }
        // Directory order is unspecified; sorting by path makes it repeatable, though as text, so
        // hidraw10 precedes hidraw2.
        std::ranges::sort(found);
        for (const auto &path : found) {
            // Starting from a copy keeps the device's port, IDs and connection name, so looking up
            // "hidraw3" yields the port of its device.
            TNodeUSB c = parent;
            c.Flags = TNodeUSB::Child;
            c.LevelIndex = level;
            c.ParentIndex = parentIndex;
            c.DriverKey = path.filename().string();
            c.HardwarePath = fs::weakly_canonical(path, ec).string();
            append(std::move(c));
        }
    }

    static constexpr unsigned kHubClass = 0x09;

    bool m_filter;
    TListUSB &m_list;
    fs::path m_root;
    unsigned m_hubs = 0;
};

} // namespace

std::string connectionName(unsigned hub, unsigned port)
{
    return "Hub" + threeDigits(hub) + "Port" + threeDigits(port);
}

std::string hostConnectionName(unsigned host)
{
    return "Host" + threeDigits(host);
}

std::string connectionStatusName(int code)
{
    static constexpr const char *kNames[] = {
        "NoDeviceConnected",
        "DeviceConnected",
        "DeviceFailedEnumeration",
        "DeviceGeneralFailure",
        "DeviceCausedOvercurrent",
        "DeviceNotEnoughPower",
        "DeviceNotEnoughBandwidth",
    };
    // Valid codes are 0 to 6, the positions in the table; -1 or 7 gives "NULL".
    if (code < 0 || code >= static_cast<int>(std::size(kNames)))
        return "NULL";
    return kNames[code];
}

void BuildUsbTree(bool filter, TListUSB &list, const fs::path &root)
{
    list.clear();
    Walker(filter, list, root).run();
}

std::string connectionNameFor(const TListUSB &list, const std::string &driverKey)
{
    // Empty ports have an empty DriverKey, so without this check an empty key would match the
    // first of them.
    if (driverKey.empty())
        return {};
    for (const auto &node : list)
        if (node.DriverKey == driverKey)
            return node.ConnectionName;
    return {};
}

std::string usbDeviceOfHidraw(const fs::path &hidrawSysPath)
{
    std::error_code ec;
    const fs::path resolved = fs::weakly_canonical(hidrawSysPath, ec);
    std::string device;
    for (const auto &part : ec ? hidrawSysPath : resolved) {
        const std::string name = part.string();
        // The last match wins because the path runs from the bus outwards:
        // ".../1-4/1-4.2/1-4.2:1.0/..." gives "1-4.2", the device itself and not the hub above it.
        if (isUsbDeviceName(name))
            device = name;
    }
    return device;
}

} // namespace kxr
