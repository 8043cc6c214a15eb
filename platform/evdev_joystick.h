#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/result.h"

struct libevdev;

namespace kxr {

// A game controller as the operating system's input layer shows it to games: its evdev axes
// and buttons, read through libevdev from /dev/input/event*.
class EvdevJoystick {
public:
    struct Axis {
        unsigned code = 0;
        std::string name; // "ABS_X", ...
        int value = 0;
        int minimum = 0;
        int maximum = 0;
    };
    struct Button {
        unsigned code = 0;
        std::string name; // "BTN_TRIGGER", ...
        bool pressed = false;
    };

    ~EvdevJoystick();
    EvdevJoystick(const EvdevJoystick &) = delete;
    EvdevJoystick &operator=(const EvdevJoystick &) = delete;

    // The first event device in `folder` with this vendor and product id that has axes or
    // buttons. The failure says why (none found, or found but not readable).
    static Result<std::unique_ptr<EvdevJoystick>> open(
        std::uint16_t vendorId, std::uint16_t productId, const std::string &folder = "/dev/input");

    const std::string &path() const { return m_path; }
    std::string name() const;
    int fd() const { return m_fd; }
    // takes what arrived since the last call, without waiting; false when the device is gone
    bool readEvents();
    const std::vector<Axis> &axes() const { return m_axes; }
    const std::vector<Button> &buttons() const { return m_buttons; }

private:
    EvdevJoystick(int fd, libevdev *dev, std::string path);

    int m_fd = -1;
    libevdev *m_dev = nullptr;
    std::string m_path;
    std::vector<Axis> m_axes;
    std::vector<Button> m_buttons;
};

} // namespace kxr
