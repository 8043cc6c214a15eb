#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/image/config_image.h"

namespace kxr::sim {

// The few places of the configuration image the controller's firmware itself looks at,
// taken from the shared field map.
inline constexpr std::size_t kImageSize = device::kSize;
inline constexpr std::size_t kCrcAAt = setup::kCrcA.offset;
inline constexpr std::size_t kCrcAFirst = setup::kCrcARange.offset;
inline constexpr std::size_t kCrcALast = setup::kCrcARange.offset + setup::kCrcARange.width - 1;
inline constexpr std::size_t kCrcBAt = setup::kCrcB.offset;
inline constexpr std::size_t kCrcBFirst = setup::kCrcBRange.offset;
inline constexpr std::size_t kCrcBLast = setup::kCrcBRange.offset + setup::kCrcBRange.width - 1;
inline constexpr std::size_t kVendorIdAt = setup::kVendorId.offset;
inline constexpr std::size_t kProductIdAt = setup::kProductId.offset;
inline constexpr std::size_t kNameAt = setup::kDeviceName.offset;
inline constexpr std::size_t kNameLength = setup::kDeviceName.width;
inline constexpr std::size_t kOptionBytesAt = device::kProfileOptionsBegin;
inline constexpr std::size_t kOptionBytesCount = device::kProfileOptionsSize;
inline constexpr std::size_t kPcbAt = device::kProfileOptionsBegin + ProfileOptions::kPcbByte;

using Image = std::array<std::uint8_t, kImageSize>;

std::uint16_t imageCrcA(const Image &image);
std::uint16_t imageCrcB(const Image &image);
// stores both CRCs, low byte first
void sealImage(Image &image);

std::uint16_t imageWord(const Image &image, std::size_t at);
void setImageWord(Image &image, std::size_t at, std::uint16_t value);

// the profile the image holds, as the record a file or a write carries it
ConfigRecord imageRecord(const Image &image);

} // namespace kxr::sim
