/*
 * Builds a USB bus in a umockdev testbed and puts virtual controllers behind its hidraw nodes, so
 * that hidapi, sysfs reads and a udev monitor find them like real devices. plugIn makes the device
 * tree, the node and a handler per interface, and pullOut takes the tree away. Calls carries
 * feature ioctls and writes from a handler to its controller under m_mutex. A controller that
 * restarts or leaves just sets flags in its Slot, and sync plays them on the bus, called by a test
 * or by a sleep of the clock. Handlers live as long as the testbed, and their generation number
 * cuts off handles from an earlier plug-in.
 */
#include "tests/device/hid/hidraw_testbed.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <span>
#include <sys/ioctl.h>
#include <system_error>

#include <linux/hidraw.h>
#include <umockdev.h>

#include "device/protocol/reports.h"

namespace kxr::test {

namespace {

// Shared by the whole process, because hid_open_path has a path to ask about but no testbed
// object.
std::set<std::string> &deniedNodes()
{
    static std::set<std::string> nodes;
    return nodes;
}

// Lower case with leading zeros, as sysfs writes idVendor: 0x0101 gives "0101".
std::string hex4(std::uint16_t v)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04x", v);
    return text;
}

// Upper case, as the kernel writes ids in HID device names: 0x046D gives "046D".
std::string upperHex4(std::uint16_t v)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", v);
    return text;
}

// A vendor collection with one report per (id, length); the length counts the id byte.
// `main` is 0xB1 for feature reports, 0x91 for output reports.
std::vector<std::uint8_t> descriptor(
    std::initializer_list<std::pair<std::uint8_t, std::uint16_t>> reports, std::uint8_t main)
{
    // The opening sets a field size of 8 bits for all reports, so the report count that follows is
    // a number of bytes.
    std::vector<std::uint8_t> d { 0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08 };
    for (const auto &[id, length] : reports) {
        // The id byte is not part of the count in a descriptor. A length of 209 becomes 208,
        // written low byte first as D0 00 after the two-byte count item 0x96.
        const auto count = static_cast<std::uint16_t>(length - 1);
        d.insert(d.end(),
            { 0x85, id, 0x96, static_cast<std::uint8_t>(count & 0xFF), static_cast<std::uint8_t>(count >> 8), 0x09,
                0x01, main, 0x02 });
    }
    d.push_back(0xC0);
    return d;
}

const std::vector<std::uint8_t> &runModeDescriptor()
{
    // Static because each Handler keeps a bare pointer to its descriptor, which has to stay valid
    // until the testbed is gone.
    static const auto d
        = descriptor({ { report::kCommandId, report::kCommandLength }, { report::kStatusId, report::kStatusLength },
                         { report::kShiftId, report::kShiftLength }, { report::kIdentityId, report::kIdentityLength } },
            0xB1);
    return d;
}

const std::vector<std::uint8_t> &bootloaderDescriptor()
{
    // Has one output report and no feature report, so its feature report length is read as 0.
    static const auto d = descriptor({ { 0, bootloader::kPageLength } }, 0x91);
    return d;
}

const std::vector<std::uint8_t> &mouseDescriptor()
{
    // a boot mouse: buttons and X/Y, input only
    static const std::vector<std::uint8_t> d { 0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x09, 0x01, 0xA1, 0x00, 0x05, 0x09,
        0x19, 0x01, 0x29, 0x03, 0x15, 0x00, 0x25, 0x01, 0x95, 0x03, 0x75, 0x01, 0x81, 0x02, 0x95, 0x01, 0x75, 0x05,
        0x81, 0x01, 0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x02, 0x81, 0x06,
        0xC0, 0xC0 };
    return d;
}

// how long the kernel's answer to a feature read of this report is
std::size_t answerLength(std::uint8_t id)
{
    // The buffer a caller offers may be longer than the report, so the answer length has to come
    // from the id. An unknown id gives 0, which reads as an empty answer.
    switch (id) {
    case report::kCommandId:
        return report::kCommandLength;
    case report::kStatusId:
        return report::kStatusLength;
    case report::kShiftId:
        return report::kShiftLength;
    case report::kIdentityId:
        return report::kIdentityLength;
    default:
        return 0;
    }
}

// the virtual controller speaks in the system's texts; the kernel in errno values
int errnoOf(const std::string &text)
{
    // Turns the text back into a number by comparing it with the system's message for each
    // candidate. A text that matches none becomes EIO.
    for (const int e : { ENODEV, EIO, EPIPE, EINVAL, ENOENT, EACCES })
        if (text == std::system_category().message(e))
            return e;
    return EIO;
}

} // namespace

// One controller and what it has on the bus at present. Slots are held by pointer, so their
// address stays the same when more are added; the change hook and the handlers rely on that.
struct HidrawTestbed::Slot {
    std::unique_ptr<sim::VirtualController> controller;
    std::size_t index = 0;
    bool onBus = false;
    // The controller's generation at its last plug-in. sync compares the two to notice a
    // controller that has come back since.
    std::uint32_t generation = 0;
    std::string usbDevice, interface, hid, hidraw, node;
    // Stay empty when the controller has a single interface.
    std::string extraInterface, extraHid, extraHidraw;
    // Set by the change hook, and cleared by sync once the change has been played.
    bool pendingOut = false;
    bool pendingIn = false;
};

// What a node's callbacks need to know, one for each interface and plug-in. It outlives the node
// on purpose, since a client may still hold the old handle.
struct HidrawTestbed::Handler {
    HidrawTestbed *testbed = nullptr;
    Slot *slot = nullptr;
    std::uint32_t generation = 0;
    int interface = 0;
    const std::vector<std::uint8_t> *descriptor = nullptr;
    UMockdevIoctlBase *base = nullptr;
    std::string node;
};

// umockdev runs these on its own thread while the caller waits in its ioctl or write
struct Calls {
    // Answers the two descriptor requests and feature transfers; other requests get ENOTTY. Each
    // path completes the client once, since the caller stays blocked until then, and returns TRUE
    // to say that the request was handled.
    static gboolean ioctl(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer data)
    {
        auto &h = *static_cast<HidrawTestbed::Handler *>(data);
        HidrawTestbed &tb = *h.testbed;
        const std::lock_guard lock(tb.m_mutex);
        const gulong request = umockdev_ioctl_client_get_request(client);
        // The buffer length is encoded in the request number itself, so a feature read into 37
        // bytes carries 37 here.
        const unsigned size = _IOC_SIZE(request);
        // Feature requests differ with their length and cannot be compared with one constant.
        // Type, number and direction are compared instead: 0x06 sets a feature report and 0x07
        // gets one.
        const bool feature = _IOC_TYPE(request) == 'H' && (_IOC_NR(request) == 0x06 || _IOC_NR(request) == 0x07)
            && _IOC_DIR(request) == (_IOC_READ | _IOC_WRITE);
        if (request == HIDIOCGRDESCSIZE || request == HIDIOCGRDESC) {
            // hid_open_path asks for the descriptor size to tell a hidraw node from others
            const auto &desc = *h.descriptor;
            GError *error = nullptr;
            // The argument is a pointer in the client's memory. Resolving it gives a local view of
            // size bytes, and a bad pointer is answered with EFAULT as the kernel would.
            UMockdevIoctlData *arg
                = umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(client), 0, size, &error);
            if (!arg) {
                g_clear_error(&error);
                umockdev_ioctl_client_complete(client, -1, EFAULT);
                return TRUE;
            }
            if (request == HIDIOCGRDESCSIZE) {
                const int n = static_cast<int>(desc.size());
                std::memcpy(arg->data, &n, sizeof n);
            } else {
                auto *out = reinterpret_cast<hidraw_report_descriptor *>(arg->data);
                out->size = static_cast<__u32>(desc.size());
                std::ranges::copy(desc, out->value);
            }
            umockdev_ioctl_client_complete(client, 0, 0);
            g_object_unref(arg);
            return TRUE;
        }
        if (!feature) {
            umockdev_ioctl_client_complete(client, -1, ENOTTY);
            return TRUE;
        }
        GError *error = nullptr;
        UMockdevIoctlData *arg = umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(client), 0, size, &error);
        if (!arg) {
            g_clear_error(&error);
            umockdev_ioctl_client_complete(client, -1, EFAULT);
            return TRUE;
        }
        const std::span<std::uint8_t> bytes(arg->data, size);
        const bool get = _IOC_NR(request) == 0x07;
        // Counts sets and gets alike, failed ones too, starting from 1 after setWireFault.
        const int n = ++tb.m_transfers;
        const WireFault &f = tb.m_fault;
        // A fault at transfer 3 with a count of 2 covers 3 and 4. Transfer 0 turns faults off.
        const bool faulty = f.transfer > 0 && n >= f.transfer && n < f.transfer + f.count;

        sim::VirtualController &c = *h.slot->controller;
        long result = -1;
        int err = 0;
        // Tested before the faults: a handle from before a restart, or to an unplugged controller,
        // fails with ENODEV whatever fault is set.
        if (c.generation() != h.generation || !c.present()) {
            err = ENODEV;
        } else if (faulty && f.error != 0) {
            // The transfer does not reach the controller, so its state is unchanged and a retry
            // can still succeed.
            err = f.error;
        } else if (!get) {
            const Status s = c.setFeature(h.interface, bytes);
            result = s ? static_cast<long>(size) : -1;
            err = s ? 0 : errnoOf(s.error());
        } else {
            // Read before the call, because the answer is written over the same buffer.
            const std::uint8_t id = bytes.empty() ? 0 : bytes[0];
            const Status s = c.getFeature(h.interface, bytes);
            // Like the kernel, reports how many bytes the answer has and not how large the buffer
            // is.
            result = s ? static_cast<long>(std::min<std::size_t>(size, answerLength(id))) : -1;
            err = s ? 0 : errnoOf(s.error());
            // Applied after a real read, so the controller has answered and just the reported
            // length is wrong. Values from 0 up are used, and 0 stands for an empty answer.
            if (s && faulty && f.answerLength >= 0)
                result = f.answerLength;
            // Replaces the id byte alone; the data behind it is still that of the report asked
            // for.
            if (s && faulty && f.answerId >= 0)
                bytes[0] = static_cast<std::uint8_t>(f.answerId);
        }
        umockdev_ioctl_client_complete(client, result, err);
        g_object_unref(arg);
        return TRUE;
    }

    // Carries hid_write to the controller, which is how bootloader pages arrive. For a write the
    // client's argument is the data itself, so nothing has to be resolved.
    static gboolean write(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer data)
    {
        auto &h = *static_cast<HidrawTestbed::Handler *>(data);
        const std::lock_guard lock(h.testbed->m_mutex);
        UMockdevIoctlData *arg = umockdev_ioctl_client_get_arg(client);
        sim::VirtualController &c = *h.slot->controller;
        // The same check as for ioctls: an old handle must not write to the controller that came
        // back.
        if (c.generation() != h.generation || !c.present()) {
            umockdev_ioctl_client_complete(client, -1, ENODEV);
            return TRUE;
        }
        const Status s = c.setOutputReport(h.interface, std::span(arg->data, static_cast<std::size_t>(arg->data_len)));
        // Success returns the number of bytes written, as write() does.
        umockdev_ioctl_client_complete(client, s ? arg->data_len : -1, s ? 0 : errnoOf(s.error()));
        return TRUE;
    }
};

HidrawTestbed::HidrawTestbed(VirtualClock &clock)
    : m_clock(clock)
    , m_testbed(umockdev_testbed_new())
{
    // The first list holds sysfs attributes and the second uevent properties, each closed by a
    // nullptr. Leaving one out would make umockdev read past the arguments.
    gchar *pci = umockdev_testbed_add_device(
        m_testbed, "pci", "0000:00:14.0", nullptr, "vendor", "0x8086", nullptr, "PCI_CLASS", "C0330", nullptr);
    gchar *hub = umockdev_testbed_add_device(m_testbed, "usb", "usb1", pci, "idVendor", "1d6b", "idProduct", "0002",
        "bDeviceClass", "09", "bcdDevice", "0601", "version", " 2.00", "maxchild", "8", "busnum", "1", "devnum", "1",
        "manufacturer", "Linux xhci-hcd", "product", "xHCI Host Controller", nullptr, "DEVTYPE", "usb_device",
        "PRODUCT", "1d6b/2/601", nullptr);
    // Copied before the string is freed; the devices added later hang below this path.
    m_rootHub = hub;
    g_free(hub);
    g_free(pci);
    // Code that waits for a controller to come back sleeps on this clock, so pending changes
    // appear during the wait. The hook runs on the sleeping thread, outside of any ioctl.
    m_clock.setOnSleep([this](Clock::Duration) { sync(); });
}

HidrawTestbed::~HidrawTestbed()
{
    // The clock outlives the testbed, and its hook would otherwise call into a destroyed object.
    m_clock.setOnSleep({});
    // Covers the handlers of every plug-in so far. Detaching comes before the release, so that a
    // node has no callback left when its handler is freed.
    for (auto &h : m_handlers) {
        umockdev_testbed_detach_ioctl(m_testbed, h->node.c_str(), nullptr);
        g_object_unref(h->base);
    }
    // Node numbers start over in the next testbed, where an old entry would block a node of the
    // same name.
    deniedNodes().clear();
    g_object_unref(m_testbed);
}

// Creates the controller and plugs it in at once if its scenario has it present; otherwise sync
// does so when it appears. The reference returned stays valid as long as the testbed.
sim::VirtualController &HidrawTestbed::addController(sim::ControllerScenario scenario)
{
    const std::lock_guard lock(m_mutex);
    auto slot = std::make_unique<Slot>();
    slot->index = m_slots.size();
    slot->controller = std::make_unique<sim::VirtualController>(std::move(scenario), m_clock);
    Slot *s = slot.get();
    // the controller's own hot-plug (apply, bootloader, unplug) is played on the testbed later,
    // from the caller's thread: umockdev is not to be changed from inside an ioctl
    s->controller->setChangeHook([this, s](HidChangeEvent::Action action) {
        // The hook can fire while Calls::ioctl holds this mutex on the same thread, so it has to
        // be a mutex that its owner may lock again.
        const std::lock_guard lock(m_mutex);
        if (action == HidChangeEvent::Action::Remove)
            s->pendingOut = true;
        else
            s->pendingIn = true;
    });
    m_slots.push_back(std::move(slot));
    if (s->controller->present())
        plugIn(*s);
    return *s->controller;
}

// Adds a device for enumeration alone: it gets no file under /dev and no handler, so it can be
// listed but not opened. No uevent is sent for it.
void HidrawTestbed::addMouse(std::uint8_t port)
{
    const std::string name = "1-" + std::to_string(port);
    gchar *usb = umockdev_testbed_add_device(m_testbed, "usb", name.c_str(), m_rootHub.c_str(), "idVendor", "046d",
        "idProduct", "c077", "bDeviceClass", "00", "bcdDevice", "7200", "version", " 2.00", "manufacturer", "Logitech",
        "product", "USB Optical Mouse", "busnum", "1", "devnum", "9", nullptr, "DEVTYPE", "usb_device", "PRODUCT",
        "46d/c077/7200", nullptr);
    gchar *intf = umockdev_testbed_add_device(m_testbed, "usb", (name + ":1.0").c_str(), usb, "bInterfaceNumber", "00",
        "bInterfaceClass", "03", nullptr, "DEVTYPE", "usb_interface", nullptr);
    const std::string hidName = "0003:046D:C077." + upperHex4(static_cast<std::uint16_t>(m_nextHid++));
    gchar *hid = umockdev_testbed_add_device(m_testbed, "hid", hidName.c_str(), intf, nullptr, "HID_ID",
        "0003:0000046D:0000C077", "HID_NAME", "Logitech USB Optical Mouse", "HID_UNIQ", "", nullptr);
    const auto &d = mouseDescriptor();
    umockdev_testbed_set_attribute_binary(
        m_testbed, hid, "report_descriptor", const_cast<guint8 *>(d.data()), static_cast<gint>(d.size()));
    const std::string raw = "hidraw" + std::to_string(m_nextHidraw++);
    // substr(6) cuts off "hidraw" to get the minor number, so hidraw7 has the device number 243:7.
    gchar *hidraw = umockdev_testbed_add_device(m_testbed, "hidraw", ("hidraw/" + raw).c_str(), hid, "dev",
        ("243:" + raw.substr(6)).c_str(), nullptr, "DEVNAME", ("/dev/" + raw).c_str(), nullptr);
    // Two levels up from hidraw/hidrawN is the HID device, which is where the kernel's own link
    // leads.
    umockdev_testbed_set_attribute_link(m_testbed, hidraw, "device", "../..");
    m_mice.push_back(hidraw);
    g_free(hidraw);
    g_free(hid);
    g_free(intf);
    g_free(usb);
}

// Expects a controller that is present and not on the bus, with m_mutex held by the caller. Ids,
// names and interfaces are read from the controller each time, since they change between run mode
// and bootloader and after an apply.
void HidrawTestbed::plugIn(Slot &s)
{
    sim::VirtualController &c = *s.controller;
    const auto ifaces = c.interfaces();
    const HidDeviceInfo &main = ifaces.front();
    const bool boot = c.mode() == sim::VirtualController::Mode::Bootloader;
    const std::string name = "1-" + std::to_string(c.scenario().port);
    // Grows with the HID devices made so far, so a controller that comes back has a new device
    // number, as on a real bus.
    const std::string devnum = std::to_string(10 + m_nextHid);
    char product[32];
    // PRODUCT has no leading zeros, unlike the sysfs ids: 0x3344 and 0x0101 give "3344/101/100".
    std::snprintf(product, sizeof product, "%x/%x/100", main.vendorId, main.productId);

    gchar *usb = umockdev_testbed_add_device(m_testbed, "usb", name.c_str(), m_rootHub.c_str(), "idVendor",
        hex4(main.vendorId).c_str(), "idProduct", hex4(main.productId).c_str(), "bDeviceClass", "00", "bcdDevice",
        "0100", "version", " 2.00", "manufacturer", main.vendorName.c_str(), "product", main.productName.c_str(),
        "serial", main.serialNumber.c_str(), "busnum", "1", "devnum", devnum.c_str(), nullptr, "DEVTYPE", "usb_device",
        "PRODUCT", product, nullptr);
    s.usbDevice = usb;

    // Bus 0003 is USB, and the ids are padded to eight digits: "0003:00003344:00000101".
    const std::string hidId = "0003:0000" + upperHex4(main.vendorId) + ":0000" + upperHex4(main.productId);
    const std::string hidName = main.vendorName + " " + main.productName;
    // Adds one interface from the USB level down to the hidraw node and hands the three paths back
    // for pullOut. The descriptor is kept by address in the handler, so pass one that lives as
    // long as the testbed.
    const auto addInterface = [&](const HidDeviceInfo &info, const std::vector<std::uint8_t> &desc,
                                  std::string &intfPath, std::string &hidPath, std::string &rawPath) {
        const std::string number = "0" + std::to_string(info.interfaceNumber);
        gchar *intf = umockdev_testbed_add_device(m_testbed, "usb",
            (name + ":1." + std::to_string(info.interfaceNumber)).c_str(), usb, "bInterfaceNumber", number.c_str(),
            "bInterfaceClass", "03", nullptr, "DEVTYPE", "usb_interface", nullptr);
        const std::string hidDir = "0003:" + upperHex4(main.vendorId) + ":" + upperHex4(main.productId) + "."
            + upperHex4(static_cast<std::uint16_t>(m_nextHid++));
        gchar *hid = umockdev_testbed_add_device(m_testbed, "hid", hidDir.c_str(), intf, nullptr, "HID_ID",
            hidId.c_str(), "HID_NAME", hidName.c_str(), "HID_UNIQ", main.serialNumber.c_str(), nullptr);
        umockdev_testbed_set_attribute_binary(
            m_testbed, hid, "report_descriptor", const_cast<guint8 *>(desc.data()), static_cast<gint>(desc.size()));
        // The number goes up with every plug-in and is not used again, so a controller that
        // returns gets a new path.
        const std::string raw = "hidraw" + std::to_string(m_nextHidraw++);
        const std::string node = "/dev/" + raw;
        gchar *hidraw = umockdev_testbed_add_device(m_testbed, "hidraw", ("hidraw/" + raw).c_str(), hid, "dev",
            ("243:" + raw.substr(6)).c_str(), nullptr, "DEVNAME", node.c_str(), nullptr);
        umockdev_testbed_set_attribute_link(m_testbed, hidraw, "device", "../..");
        intfPath = intf;
        hidPath = hid;
        rawPath = hidraw;
        g_free(hidraw);
        g_free(hid);
        g_free(intf);

        // the node itself, answered through umockdev's ioctl emulation
        const std::filesystem::path file
            = std::filesystem::path(umockdev_testbed_get_root_dir(m_testbed)) / "dev" / raw;
        // An empty file is enough for the path to exist; its traffic is answered by the handler
        // attached below.
        g_file_set_contents(file.c_str(), "", 0, nullptr);
        auto handler = std::make_unique<Handler>();
        handler->testbed = this;
        handler->slot = &s;
        // Fixed at this plug-in, so that a later restart of the controller makes this handler
        // answer ENODEV.
        handler->generation = c.generation();
        handler->interface = info.interfaceNumber;
        handler->descriptor = &desc;
        handler->node = node;
        handler->base = umockdev_ioctl_base_new();
        // The signal gets a bare pointer to the handler, which m_handlers keeps alive until the
        // destructor has detached the node.
        g_signal_connect(handler->base, "handle-ioctl", G_CALLBACK(Calls::ioctl), handler.get());
        g_signal_connect(handler->base, "handle-write", G_CALLBACK(Calls::write), handler.get());
        GError *error = nullptr;
        if (!umockdev_testbed_attach_ioctl(m_testbed, node.c_str(), handler->base, &error))
            g_clear_error(&error);
        m_handlers.push_back(std::move(handler));
        return node;
    };
    s.node = addInterface(main, boot ? bootloaderDescriptor() : runModeDescriptor(), s.interface, s.hid, s.hidraw);
    if (ifaces.size() > 1) {
        // the second interface has no feature reports
        static const auto none = descriptor({ { 0, 9 } }, 0x91);
        addInterface(ifaces[1], none, s.extraInterface, s.extraHid, s.extraHidraw);
    }
    g_free(usb);
    s.onBus = true;
    s.generation = c.generation();
    // Sent when the tree and the handlers are complete, because a listener may look at the device
    // straight away. The parent is announced before its hidraw node.
    uevent(s.usbDevice, "add");
    uevent(s.hidraw, "add");
}

void HidrawTestbed::pullOut(Slot &s)
{
    // Makes a second call harmless, for instance when a node was removed by hand and the
    // controller is unplugged afterwards.
    if (!s.onBus)
        return;
    // The reverse order of plugIn, sent while the sysfs entries still exist.
    uevent(s.hidraw, "remove");
    uevent(s.usbDevice, "remove");
    // Listed from the leaves up to the USB device, so that a child is removed before its parent.
    for (const std::string *path :
        { &s.extraHidraw, &s.extraHid, &s.extraInterface, &s.hidraw, &s.hid, &s.interface, &s.usbDevice }) {
        if (!path->empty())
            umockdev_testbed_remove_device(m_testbed, path->c_str());
    }
    // The next plug-in may have one interface and would leave these paths unset, and pullOut would
    // then try to remove devices long gone. The main paths are written again by each plugIn.
    s.extraHidraw.clear();
    s.extraHid.clear();
    s.extraInterface.clear();
    s.node.clear();
    s.onBus = false;
}

// Indexes follow the order of addController; mice are not counted, and an index out of range
// throws.
sim::VirtualController &HidrawTestbed::controller(std::size_t index)
{
    return *m_slots.at(index)->controller;
}

void HidrawTestbed::uevent(const std::string &device, const char *action)
{
    // the listener's queue holds only a few messages, and umockdev gives up on a full one
    if (m_beforeEvent)
        m_beforeEvent();
    umockdev_testbed_uevent(m_testbed, device.c_str(), action);
}

// Returns a copy taken under the lock. It is empty while the controller is off the bus.
std::string HidrawTestbed::node(std::size_t index) const
{
    const std::lock_guard lock(m_mutex);
    return m_slots.at(index)->node;
}

// Takes the node away while the controller itself stays present. Its generation does not change,
// so sync does not plug it in again until the controller restarts.
void HidrawTestbed::removeNode(std::size_t index)
{
    const std::lock_guard lock(m_mutex);
    Slot &s = *m_slots.at(index);
    // Worked out first, because pullOut clears s.node.
    const std::filesystem::path file = std::filesystem::path(umockdev_testbed_get_root_dir(m_testbed)) / "dev"
        / std::filesystem::path(s.node).filename();
    umockdev_testbed_detach_ioctl(m_testbed, s.node.c_str(), nullptr);
    std::error_code ec;
    std::filesystem::remove(file, ec);
    pullOut(s);
}

// Closes the file's mode for ordinary users and notes the node for root. The ban is tied to the
// node's name, so a controller that comes back under a new number can be opened again.
void HidrawTestbed::denyAccess(std::size_t index)
{
    const std::lock_guard lock(m_mutex);
    const std::string node = m_slots.at(index)->node;
    const std::filesystem::path file = std::filesystem::path(umockdev_testbed_get_root_dir(m_testbed)) / "dev"
        / std::filesystem::path(node).filename();
    std::error_code ec;
    std::filesystem::permissions(file, std::filesystem::perms::none, ec);
    // root opens whatever the mode says; the test binary's hid_open_path asks here
    deniedNodes().insert(node);
}

bool HidrawTestbed::accessDenied(const std::string &node)
{
    return deniedNodes().contains(node);
}

void HidrawTestbed::setWireFault(WireFault fault)
{
    const std::lock_guard lock(m_mutex);
    m_fault = fault;
    // The next feature transfer is number 1 again. Fault and counter change together under the
    // lock, as the ioctl thread reads both.
    m_transfers = 0;
}

// Brings the bus in line with the controllers. It has to run on the caller's thread and not within
// an ioctl callback.
void HidrawTestbed::sync()
{
    const std::lock_guard lock(m_mutex);
    for (auto &slot : m_slots) {
        Slot &s = *slot;
        // Removal goes first: a restart sets both flags, and a single call then plays it as out
        // and in again.
        if (s.pendingOut) {
            s.pendingOut = false;
            pullOut(s);
        }
        // The second half catches a controller that is present and off the bus with a generation
        // not yet plugged in, even if no flag was set.
        if (s.pendingIn || (!s.onBus && s.controller->present() && s.generation != s.controller->generation())) {
            s.pendingIn = false;
            // A return without a removal before it still has the old tree in place, which must go
            // before the new one is built.
            if (s.onBus)
                pullOut(s);
            // The controller may have left again since the flag was set, and then nothing is
            // plugged in.
            if (s.controller->present())
                plugIn(s);
        }
    }
}

} // namespace kxr::test
