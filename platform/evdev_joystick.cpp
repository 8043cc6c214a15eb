/*
 * Finds a controller by its ids among the event nodes of a folder and mirrors its state through
 * libevdev. open() hands a matching descriptor and libevdev device to the constructor, which lists
 * the axes and buttons once with their values at that moment. From then on the object owns both,
 * and readEvents() refreshes the values in those lists. The lists themselves don't grow or shrink,
 * so an index into them stays good for the object's life.
 */
#include "platform/evdev_joystick.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <libevdev/libevdev.h>
#include <unistd.h>

namespace kxr {

namespace {

std::string codeName(unsigned type, unsigned code)
{
    const char *n = libevdev_event_code_get_name(type, code);
    return n ? n : std::to_string(code);
}

std::string hex4(std::uint16_t v)
{
    // Digits are filled from the right, so short ids keep their leading zeros: 0xAF gives "00AF".
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string s(4, '0');
    for (int i = 3; i >= 0; --i, v = static_cast<std::uint16_t>(v >> 4))
        s[static_cast<std::size_t>(i)] = kDigits[v & 0xF];
    return s;
}

} // namespace

EvdevJoystick::EvdevJoystick(int fd, libevdev *dev, std::string path)
    : m_fd(fd)
    , m_dev(dev)
    , m_path(std::move(path))
{
    for (unsigned code = 0; code <= ABS_MAX; ++code)
        if (libevdev_has_event_code(m_dev, EV_ABS, code))
            m_axes.push_back({ code, codeName(EV_ABS, code), libevdev_get_event_value(m_dev, EV_ABS, code),
                libevdev_get_abs_minimum(m_dev, code), libevdev_get_abs_maximum(m_dev, code) });
    // Starting at BTN_MISC leaves out the ordinary keyboard keys, whose codes are lower.
    for (unsigned code = BTN_MISC; code <= KEY_MAX; ++code)
        if (libevdev_has_event_code(m_dev, EV_KEY, code))
            m_buttons.push_back({ code, codeName(EV_KEY, code), libevdev_get_event_value(m_dev, EV_KEY, code) != 0 });
}

EvdevJoystick::~EvdevJoystick()
{
    // libevdev_free() doesn't close the descriptor, so that is a step of its own.
    libevdev_free(m_dev);
    if (m_fd >= 0)
        ::close(m_fd);
}

Result<std::unique_ptr<EvdevJoystick>> EvdevJoystick::open(
    std::uint16_t vendorId, std::uint16_t productId, const std::string &folder)
{
    using R = Result<std::unique_ptr<EvdevJoystick>>;
    std::vector<std::filesystem::path> nodes;
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().filename().string().starts_with("event"))
            nodes.push_back(entry.path());
    // A directory is listed in no fixed order; sorting makes the choice repeatable. It goes by
    // text, so event10 comes before event2.
    std::ranges::sort(nodes);
    std::string refused;
    for (const auto &node : nodes) {
        // Without O_NONBLOCK, readEvents() would wait at the end of the queue instead of getting
        // -EAGAIN.
        const int fd = ::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            // The ids of a node that can't be opened stay unknown, so it is only remembered for
            // the message in case no other node matches.
            if (errno == EACCES && refused.empty())
                refused = node.string();
            continue;
        }
        libevdev *dev = nullptr;
        if (libevdev_new_from_fd(fd, &dev) < 0) {
            ::close(fd);
            continue;
        }
        const bool match = libevdev_get_id_vendor(dev) == vendorId && libevdev_get_id_product(dev) == productId
            && (libevdev_has_event_type(dev, EV_ABS) || libevdev_has_event_type(dev, EV_KEY));
        if (match)
            return R(std::unique_ptr<EvdevJoystick>(new EvdevJoystick(fd, dev, node.string())));
        libevdev_free(dev);
        ::close(fd);
    }
    const std::string id = "VID " + hex4(vendorId) + " PID " + hex4(productId);
    if (!refused.empty())
        return R::failure("No readable input device for " + id + ": no permission to read " + refused + ".");
    return R::failure("No input device for " + id + ".");
}

std::string EvdevJoystick::name() const
{
    const char *n = libevdev_get_name(m_dev);
    return n ? n : std::string();
}

bool EvdevJoystick::readEvents()
{
    input_event ev {};
    for (;;) {
        int rc = libevdev_next_event(m_dev, LIBEVDEV_READ_FLAG_NORMAL, &ev);
        if (rc == LIBEVDEV_READ_STATUS_SYNC) {
            // events were dropped: catch up on the device's state
            while (rc == LIBEVDEV_READ_STATUS_SYNC)
                rc = libevdev_next_event(m_dev, LIBEVDEV_READ_FLAG_SYNC, &ev);
        }
        if (rc == -EAGAIN)
            break;
        if (rc < 0)
            return false;
    }
    // The single events are not kept: libevdev tracks the state while they are read. A button
    // pressed and released between two calls therefore shows as not pressed.
    for (Axis &a : m_axes)
        a.value = libevdev_get_event_value(m_dev, EV_ABS, a.code);
    for (Button &b : m_buttons)
        b.pressed = libevdev_get_event_value(m_dev, EV_KEY, b.code) != 0;
    return true;
}

} // namespace kxr
