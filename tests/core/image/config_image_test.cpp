/*
 * Checks the binary form of a setup, which exists as a packed ConfigRecord and as a ConfigImage
 * laid out by device address. Fields are written into the bytes first and seal then stores the
 * CRCs, so a later change makes check fail for the region it touches. The other tests cover the
 * mapping between the two layouts, the packing of numbers, names and option bytes, and the six-bit
 * colour code.
 */
#include "core/image/colour_code.h"
#include "core/image/config_image.h"
#include "core/image/crc16.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace kxr;

namespace {

// The factor 13 is odd, so values modulo 256 repeat only after 256 bytes, and a block copied to a
// slightly wrong offset shows up.
ConfigRecord rampRecord()
{
    ConfigRecord r;
    for (std::size_t i = 0; i < record::kSize; ++i)
        r.bytes()[i] = static_cast<std::uint8_t>(i * 13 + 5);
    return r;
}

} // namespace

TEST(ConfigImage, SealOfAllFfSetupPassesTheCheck)
{
    ConfigImage image; // erased memory: all 0xFF
    EXPECT_FALSE(image.check().regionA);
    image.seal();

    // Region A runs from byte 2 to byte 824, which makes 823 bytes; its CRC sits before it in
    // bytes 0 and 1.
    const std::vector<std::uint8_t> ff(823, 0xFF);
    const std::uint16_t crcA = crc16(ff);
    EXPECT_EQ(image.bytes()[0], crcA & 0xFF) << "low byte first";
    EXPECT_EQ(image.bytes()[1], crcA >> 8);
    EXPECT_TRUE(image.check().ok());
}

TEST(ConfigImage, DamagedCrcBHighByteFailsRegionBOnly)
{
    ConfigRecord r = rampRecord();
    r.seal();
    ASSERT_TRUE(r.check().ok());
    r.bytes()[826] ^= 0x01;
    const CrcCheck c = r.check();
    EXPECT_TRUE(c.regionA);
    EXPECT_FALSE(c.regionB);
    EXPECT_FALSE(c.ok());
}

// Byte 0 is part of CRC A, so damage there fails region A although the data is intact. Byte 900
// lies in neither region, so both still pass.
TEST(ConfigImage, DataChangesFailOnlyTheRegionTheyBelongTo)
{
    struct Case {
        std::size_t offset;
        bool regionA;
        bool regionB;
    };
    // edges of both ranges; 825/826 hold CRC B itself
    for (Case c : { Case { 2, false, true }, Case { 824, false, true }, Case { 827, true, false },
             Case { 871, true, false }, Case { 0, false, true }, Case { 900, true, true } }) {
        // A fresh record for each case, so that damage does not add up.
        ConfigRecord r = rampRecord();
        r.seal();
        r.bytes()[c.offset] ^= 0x80;
        EXPECT_EQ(r.check().regionA, c.regionA) << c.offset;
        EXPECT_EQ(r.check().regionB, c.regionB) << c.offset;
    }
}

TEST(ConfigImage, RecordAndDeviceAddressesMapBlockByBlock)
{
    struct Case {
        std::size_t device;
        std::optional<std::size_t> record;
    };
    // Up to 871 both addresses are equal. Device bytes 872 to 910 have no place in the record, so
    // everything after them is shifted by 39: 911 becomes 872 and 1023 becomes 984.
    for (Case c : { Case { 0, 0 }, Case { 871, 871 }, Case { 872, std::nullopt }, Case { 910, std::nullopt },
             Case { 911, 872 }, Case { 1006, 967 }, Case { 1007, 968 }, Case { 1016, 977 }, Case { 1023, 984 } }) {
        EXPECT_EQ(recordOffsetOfDevice(c.device), c.record) << c.device;
        if (c.record) {
            EXPECT_EQ(deviceAddressOfRecord(*c.record), c.device);
        }
    }

    const ConfigRecord r = rampRecord();
    const ConfigImage image = ConfigImage::fromRecord(r);
    EXPECT_TRUE(std::all_of(
        image.bytes().begin() + 872, image.bytes().begin() + 911, [](std::uint8_t b) { return b == 0xFF; }));
    EXPECT_EQ(image.bytes()[911], r.bytes()[872]);
    EXPECT_EQ(image.toRecord(), r);
}

TEST(ConfigImage, FieldsAreLittleEndianAndBitFieldsStayInTheirBits)
{
    ConfigRecord r;
    r.set(setup::kVendorId, 0x3344);
    EXPECT_EQ(r.bytes()[828], 0x44);
    EXPECT_EQ(r.bytes()[829], 0x33);

    // 14400 is 0x3840 and fits into 14 bits; with the top bit set by kVccControl the word reads
    // 0xB840.
    r.set(setup::kSleepPower, setup::sleep_power::kSleepTime, 14400);
    r.set(setup::kSleepPower, setup::sleep_power::kVccControl, 1);
    EXPECT_EQ(r.get(setup::kSleepPower), 0x8000 + 14400);
    r.set(setup::kSleepPower, setup::sleep_power::kSleepTime, 0xFFFF); // too wide: kept to 14 bits
    EXPECT_EQ(r.get(setup::kSleepPower, setup::sleep_power::kUsbSuspend), 0u);

    // one place for repeated records: axis 12 ends where the curve sets begin
    EXPECT_EQ(setup::kAxis[12].offset + setup::kAxis.stride, setup::kCurveSet[1].offset);
    // Repeated records count from 1: axis 1 starts at 490, and axis 2 lies one stride of 19
    // further.
    EXPECT_EQ(setup::kAxis.at(2, setup::axis::kMixProp).offset, 490u + 19 + 17);
    EXPECT_EQ(setup::kAxisButton.at(8, setup::axis_button::kEnd).offset, 805u);
    EXPECT_EQ(setup::kChain.at(4, setup::chain::kCount).offset, 489u);
    EXPECT_EQ(calibration::recordOffset(12, calibration::Slot::End), 966u);

    // the last word of the record and of the image are fields like any other
    r.set(Field { record::kSize - 2, 2 }, 0xA55A);
    EXPECT_EQ(r.bytes()[record::kSize - 2], 0x5A);
    EXPECT_EQ(r.get(Field { record::kSize - 1, 1 }), 0xA5);
    ConfigImage image;
    writeField(image.bytes(), Field { device::kSize - 2, 2 }, 0x1234);
    EXPECT_EQ(readField(image.bytes(), Field { device::kSize - 1, 1 }), 0x12);
}

TEST(ConfigImage, DeviceNameKeepsTwentyFiveLowBytes)
{
    ConfigRecord r;
    // Marks the 25th and last byte of the name, which the long name has to overwrite.
    r.bytes()[832 + 24] = 0x55;
    r.setDeviceName(U"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234");
    EXPECT_EQ(r.deviceName(), U"ABCDEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_EQ(r.bytes()[857], 0) << "nothing spills into the device options";

    r.setDeviceName(U"\u0416x"); // 0x416 keeps 0x16
    EXPECT_EQ(r.bytes()[832], 0x16);
    // This byte held "C" from the longer name, so a shorter one must clear what was left behind.
    EXPECT_EQ(r.bytes()[834], 0) << "rest is 0-padded";
    EXPECT_EQ(r.deviceName(), U"\x16x");
}

TEST(ConfigImage, ProfileOptionBytesReadErasedAsZero)
{
    ConfigImage image;
    image.bytes()[1016] = 3; // panel
    image.bytes()[1017] = 0x25; // left, split
    image.bytes()[1020] = 14; // base; grip at 1018 stays 0xFF
    const ProfileOptions o = image.profileOptions();
    EXPECT_EQ(o.panel, 3);
    EXPECT_EQ(o.grip, 0);
    EXPECT_EQ(o.base, 14);
    EXPECT_EQ(o.pcb, 0);
    EXPECT_EQ(ProfileOptions::kSide.get(o.flags), 1u);
    EXPECT_EQ(ProfileOptions::kSplit.get(o.flags), 1u);

    // Index 0 of the block stands for device address 1007, so the panel at 1016 is found at index
    // 9 and the base at 1020 at index 13.
    const auto block = o.optionsBlock();
    EXPECT_EQ(block[8], 0xFF);
    EXPECT_EQ(block[9], 3);
    EXPECT_EQ(block[12], 0xFF) << "1019 is unused";
    EXPECT_EQ(block[13], 14);
    EXPECT_EQ(block[16], 0);

    ConfigRecord r;
    std::copy(block.begin(), block.end(), r.optionsBlock().begin());
    EXPECT_EQ(r.profileOptions(), o);
    EXPECT_EQ(ConfigImage::fromRecord(r).profileOptions(), o);
}

// A code uses six bits, so 0x43 reads as 3. Going from code to colour and back is exact for all 64
// codes, while an arbitrary colour may lose detail.
TEST(ColourCode, RoundTripsAndQuantises)
{
    EXPECT_EQ(colourCode(Rgb { 255, 128, 64 }), 27);
    EXPECT_EQ(colourOfCode(27), (Rgb { 255, 128, 64 }));
    EXPECT_EQ(colourCode(Rgb { 200, 0, 0 }), 0) << "200 AND 3 is level 0";
    EXPECT_EQ(colourCode(Rgb { 255, 0, 0 }), 3);
    EXPECT_EQ(colourOfCode(0x40 | 3), (Rgb { 255, 0, 0 })) << "bits above the code are ignored";
    for (std::uint8_t code = 0; code < 64; ++code)
        EXPECT_EQ(colourCode(colourOfCode(code)), code);
}
