#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kxr::sim {

// The few places of the configuration image the controller's firmware itself looks at.
// Kept here until the shared image field map takes them over.
inline constexpr std::size_t kImageSize = 1024;
inline constexpr std::size_t kCrcAAt = 0;
inline constexpr std::size_t kCrcAFirst = 2;
inline constexpr std::size_t kCrcALast = 824;
inline constexpr std::size_t kCrcBAt = 825;
inline constexpr std::size_t kCrcBFirst = 827;
inline constexpr std::size_t kCrcBLast = 871;
inline constexpr std::size_t kVendorIdAt = 828;
inline constexpr std::size_t kProductIdAt = 830;
inline constexpr std::size_t kNameAt = 832;
inline constexpr std::size_t kNameLength = 25;
inline constexpr std::size_t kOptionBytesAt = 1016;
inline constexpr std::size_t kOptionBytesCount = 7;
inline constexpr std::size_t kPcbAt = 1022;

using Image = std::array<std::uint8_t, kImageSize>;

std::uint16_t imageCrcA(const Image &image);
std::uint16_t imageCrcB(const Image &image);
// stores both CRCs, low byte first
void sealImage(Image &image);

std::uint16_t imageWord(const Image &image, std::size_t at);
void setImageWord(Image &image, std::size_t at, std::uint16_t value);

}  // namespace kxr::sim
