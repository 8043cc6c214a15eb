/*
 * Moves configuration data between the 985-byte record and the 1024-byte device layout, and reads,
 * writes and checksums fields in either. One block table drives both the address translation and
 * the copying, so the two cannot disagree. The setup region starts at offset 0 in both layouts,
 * which lets the field and checksum functions serve both. Sealing has to follow the last change to
 * the setup bytes, because a later write leaves the stored checksums stale.
 */
#include "core/image/config_image.h"

#include "core/image/crc16.h"

#include <algorithm>
#include <cassert>

namespace kxr {

namespace {

// Record and device layouts are the same three blocks at different places.
struct Block {
    std::size_t recordBegin;
    std::size_t deviceBegin;
    std::size_t size;
};

constexpr std::array<Block, 3> kBlocks { {
    { record::kSetupBegin, device::kSetupBegin, device::kSetupSize },
    { record::kCalibrationBegin, device::kCalibrationBegin, device::kCalibrationSize },
    { record::kOptionsBegin, device::kOptionsBegin, device::kOptionsSize },
} };

// A changed size or offset stops the build here. The blocks must end exactly at 985 and 1024, and
// each checksum range must end where the next part begins: 2 + 823 = 825 and 827 + 45 = 872.
static_assert(record::kOptionsBegin + device::kOptionsSize == record::kSize);
static_assert(device::kOptionsBegin + device::kOptionsSize == device::kSize);
static_assert(device::kUnusedBegin + device::kUnusedSize == device::kCalibrationBegin);
static_assert(setup::kCrcARange.offset + setup::kCrcARange.width == setup::kCrcB.offset);
static_assert(setup::kCrcBRange.offset + setup::kCrcBRange.width == device::kSetupSize);

std::uint16_t crcOf(std::span<const std::uint8_t> bytes, Field range)
{
    // The range counts from the start of the setup region, so the span has to begin there too.
    return crc16(bytes.subspan(range.offset, range.width));
}

} // namespace

std::optional<std::size_t> recordOffsetOfDevice(std::size_t deviceAddress)
{
    for (const Block &b : kBlocks) {
        // Device address 1016 falls in the options block and gives 968 + (1016 - 1007) = 977.
        if (deviceAddress >= b.deviceBegin && deviceAddress < b.deviceBegin + b.size)
            return b.recordBegin + (deviceAddress - b.deviceBegin);
    }
    return std::nullopt;
}

std::size_t deviceAddressOfRecord(std::size_t recordOffset)
{
    assert(recordOffset < record::kSize);
    for (const Block &b : kBlocks) {
        if (recordOffset >= b.recordBegin && recordOffset < b.recordBegin + b.size)
            return b.deviceBegin + (recordOffset - b.recordBegin);
    }
    // The record blocks cover 0..984 without a gap, so a valid offset has returned by now. The
    // value is one past the last device address.
    return device::kSize;
}

std::uint16_t readField(std::span<const std::uint8_t> bytes, Field field)
{
    assert(field.width == 1 || field.width == 2);
    assert(field.offset + field.width <= bytes.size());
    if (field.width == 1)
        return bytes[field.offset];
    // The low byte comes first: 0x34 followed by 0x12 reads as 0x1234.
    return static_cast<std::uint16_t>(bytes[field.offset] | bytes[field.offset + 1] << 8);
}

void writeField(std::span<std::uint8_t> bytes, Field field, std::uint16_t value)
{
    assert(field.width == 1 || field.width == 2);
    assert(field.offset + field.width <= bytes.size());
    // A one-byte field keeps only the low eight bits, so the caller must make sure the value fits.
    bytes[field.offset] = static_cast<std::uint8_t>(value & 0xFF);
    if (field.width == 2)
        bytes[field.offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

void sealSetup(std::span<std::uint8_t> bytes)
{
    assert(bytes.size() >= device::kSetupSize);
    // Neither range includes the bytes of a checksum, so the two writes do not affect each other
    // and their order is free.
    writeField(bytes, setup::kCrcA, crcOf(bytes, setup::kCrcARange));
    writeField(bytes, setup::kCrcB, crcOf(bytes, setup::kCrcBRange));
}

CrcCheck checkSetup(std::span<const std::uint8_t> bytes)
{
    assert(bytes.size() >= device::kSetupSize);
    CrcCheck result;
    result.regionA = readField(bytes, setup::kCrcA) == crcOf(bytes, setup::kCrcARange);
    result.regionB = readField(bytes, setup::kCrcB) == crcOf(bytes, setup::kCrcBRange);
    return result;
}

ProfileOptions ProfileOptions::fromDeviceBytes(std::span<const std::uint8_t, device::kProfileOptionsSize> bytes)
{
    // A flags byte of 0xFF therefore reads as no flags set, not as all of them.
    auto value = [&](std::size_t i) -> std::uint8_t { return bytes[i] == 0xFF ? 0 : bytes[i]; };
    ProfileOptions o;
    o.panel = value(kPanelByte);
    o.flags = value(kFlagsByte);
    o.grip = value(kGripByte);
    o.base = value(kBaseByte);
    o.pcb = value(kPcbByte);
    return o;
}

std::array<std::uint8_t, device::kOptionsSize> ProfileOptions::optionsBlock() const
{
    std::array<std::uint8_t, device::kOptionsSize> block;
    // The five values land in bytes 9, 10, 11, 13 and 15; bytes 12 and 14 keep this fill.
    block.fill(0xFF);
    block[kFirstOptionsBlockByte + kPanelByte] = panel;
    block[kFirstOptionsBlockByte + kFlagsByte] = flags;
    block[kFirstOptionsBlockByte + kGripByte] = grip;
    block[kFirstOptionsBlockByte + kBaseByte] = base;
    block[kFirstOptionsBlockByte + kPcbByte] = pcb;
    block[device::kOptionsSize - 1] = 0;
    return block;
}

std::uint16_t ConfigRecord::calibration(std::size_t axis, calibration::Slot slot) const
{
    assert(axis >= 1 && axis <= calibration::kAxes);
    // Axis 2, slot High: 872 + 1 * 8 + 2 * 2 = record offset 884.
    return get(Field { calibration::recordOffset(axis, slot), 2 });
}

void ConfigRecord::setCalibration(std::size_t axis, calibration::Slot slot, std::uint16_t value)
{
    assert(axis >= 1 && axis <= calibration::kAxes);
    set(Field { calibration::recordOffset(axis, slot), 2 }, value);
}

void ConfigRecord::setDeviceName(std::u32string_view name)
{
    // Runs over the full width, not the name's length, so that nothing of a longer earlier name
    // stays behind.
    for (std::size_t i = 0; i < setup::kDeviceName.width; ++i)
        m_bytes[setup::kDeviceName.offset + i] = i < name.size() ? static_cast<std::uint8_t>(name[i] & 0xFF) : 0;
}

std::u32string ConfigRecord::deviceName() const
{
    std::u32string name;
    // A name of 25 characters has no 0 after it, so the width has to end the loop.
    for (std::size_t i = 0; i < setup::kDeviceName.width; ++i) {
        std::uint8_t c = m_bytes[setup::kDeviceName.offset + i];
        if (c == 0)
            break;
        name.push_back(c);
    }
    return name;
}

ProfileOptions ConfigRecord::profileOptions() const
{
    return ProfileOptions::fromDeviceBytes(
        std::span(m_bytes)
            .subspan<record::kOptionsBegin + ProfileOptions::kFirstOptionsBlockByte, device::kProfileOptionsSize>());
}

void ConfigRecord::clearSetup()
{
    // Both stored checksums lie in this region and are zeroed with it, so the record needs sealing
    // again; calibration and options stay as they are.
    std::fill_n(m_bytes.begin(), device::kSetupSize, std::uint8_t { 0 });
}

ConfigImage ConfigImage::fromRecord(const ConfigRecord &record)
{
    ConfigImage image;
    for (const Block &b : kBlocks)
        std::copy_n(record.bytes().begin() + b.recordBegin, b.size, image.m_bytes.begin() + b.deviceBegin);
    return image;
}

ConfigRecord ConfigImage::toRecord() const
{
    // Bytes 872..910 have no place in the record and are dropped. Converting back restores the
    // same image only if they held 0xFF.
    ConfigRecord record;
    for (const Block &b : kBlocks)
        std::copy_n(m_bytes.begin() + b.deviceBegin, b.size, record.bytes().begin() + b.recordBegin);
    return record;
}

ProfileOptions ConfigImage::profileOptions() const
{
    return ProfileOptions::fromDeviceBytes(
        std::span(m_bytes).subspan<device::kProfileOptionsBegin, device::kProfileOptionsSize>());
}

} // namespace kxr
