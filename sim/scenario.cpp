/*
 * Builds the memory contents a simulated controller starts with: a sealed configuration image and
 * an erased identity store.
 */
#include "sim/scenario.h"

#include <algorithm>
#include <string_view>

namespace kxr::sim {

Image ControllerScenario::defaultImage()
{
    Image image;
    image.fill(0xFF);
    // The byte at kCrcBLast is zeroed as well, hence the + 1; what follows stays 0xFF unless it is
    // set below.
    std::fill(image.begin(), image.begin() + kCrcBLast + 1, 0);
    setImageWord(image, kVendorIdAt, 0x3344);
    setImageWord(image, kProductIdAt, 0x0101);
    constexpr std::string_view name = "KXR Virtual Joystick";
    std::copy(name.begin(), name.end(), image.begin() + kNameAt);
    // option bytes: panel 0, flags 0, grip 0, -, base 0, -, PCB 9
    constexpr std::array<std::uint8_t, kOptionBytesCount> options { 0, 0, 0, 0xFF, 0, 0xFF, 9 };
    std::ranges::copy(options, image.begin() + kOptionBytesAt);
    // Sealing comes last, so that the CRCs are computed from the finished bytes.
    sealImage(image);
    return image;
}

std::array<std::array<std::uint16_t, 64>, 5> ControllerScenario::erasedIdentity()
{
    std::array<std::array<std::uint16_t, 64>, 5> blocks {};
    for (auto &b : blocks)
        b.fill(0xFFFF);
    return blocks;
}

} // namespace kxr::sim
