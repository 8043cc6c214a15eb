/*
 * Gives a configuration image its CRCs, its 16-bit word access and its conversion into a
 * ConfigRecord.
 */
#include "sim/image_seal.h"

#include <span>

#include "core/image/crc16.h"

namespace kxr::sim {

std::uint16_t imageCrcA(const Image &image)
{
    // First and last both belong to the range, hence the + 1.
    return crc16(std::span(image).subspan(kCrcAFirst, kCrcALast - kCrcAFirst + 1));
}

std::uint16_t imageCrcB(const Image &image)
{
    return crc16(std::span(image).subspan(kCrcBFirst, kCrcBLast - kCrcBFirst + 1));
}

void sealImage(Image &image)
{
    sealSetup(image);
}

std::uint16_t imageWord(const Image &image, std::size_t at)
{
    // Low byte first: 0x44 followed by 0x33 reads as 0x3344, so at + 1 must lie inside the image
    // too.
    return static_cast<std::uint16_t>(image[at] | image[at + 1] << 8);
}

void setImageWord(Image &image, std::size_t at, std::uint16_t value)
{
    image[at] = static_cast<std::uint8_t>(value & 0xFF);
    image[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

ConfigRecord imageRecord(const Image &image)
{
    ConfigRecord record;
    for (std::size_t i = 0; i < record::kSize; ++i)
        record.bytes()[i] = image[deviceAddressOfRecord(i)];
    return record;
}

} // namespace kxr::sim
