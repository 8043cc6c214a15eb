#include <vector>

#include <gtest/gtest.h>

#include "device/hid/hid_descriptor.h"

namespace kxr {
namespace {

// A controller interface: a joystick input report plus vendor feature reports 2 (36 data
// bytes), 3 (208), 4 (2) and 255 (130). The longest, 3, gives 209 with its id byte.
const std::vector<std::uint8_t> kController = {
    0x05,
    0x01,
    0x09,
    0x04,
    0xA1,
    0x01, // Generic Desktop, Joystick, Application
    0x85,
    0x01,
    0x09,
    0x30,
    0x09,
    0x31,
    0x15,
    0x00,
    0x27,
    0x60,
    0xEA,
    0x00,
    0x00,
    0x75,
    0x10,
    0x95,
    0x02,
    0x81,
    0x02, // report 1: two 16-bit axes, input
    0x06,
    0x00,
    0xFF,
    0x09,
    0x01, // vendor page
    0x15,
    0x00,
    0x26,
    0xFF,
    0x00,
    0x75,
    0x08,
    0x85,
    0x02,
    0x95,
    0x24,
    0xB1,
    0x02, // report 2: 36 bytes feature
    0x85,
    0x03,
    0x95,
    0xD0,
    0xB1,
    0x02, // report 3: 208 bytes
    0x85,
    0x04,
    0x95,
    0x02,
    0xB1,
    0x02, // report 4: 2 bytes
    0x85,
    0xFF,
    0x96,
    0x82,
    0x00,
    0xB1,
    0x02, // report 255: 130 bytes, two-byte count
    0xC0,
};

// A mouse: inputs only.
const std::vector<std::uint8_t> kMouse = {
    0x05,
    0x01,
    0x09,
    0x02,
    0xA1,
    0x01,
    0x09,
    0x01,
    0xA1,
    0x00,
    0x05,
    0x09,
    0x19,
    0x01,
    0x29,
    0x03,
    0x15,
    0x00,
    0x25,
    0x01,
    0x95,
    0x03,
    0x75,
    0x01,
    0x81,
    0x02,
    0x95,
    0x01,
    0x75,
    0x05,
    0x81,
    0x03,
    0x05,
    0x01,
    0x09,
    0x30,
    0x09,
    0x31,
    0x15,
    0x81,
    0x25,
    0x7F,
    0x75,
    0x08,
    0x95,
    0x02,
    0x81,
    0x06,
    0xC0,
    0xC0,
};

// No report ids, a feature split over two main items of 8 and 4 bits x 3, and a
// push/pop pair that must not leak its report size.
const std::vector<std::uint8_t> kNoIdsWithPushPop = {
    0x06,
    0x00,
    0xFF,
    0x09,
    0x01,
    0xA1,
    0x01,
    0x75,
    0x08,
    0x95,
    0x04,
    0xB1,
    0x02, // 32 bits
    0xA4,
    0x75,
    0x20,
    0x95,
    0x01,
    0x81,
    0x02,
    0xB4, // push, 32-bit input, pop
    0x75,
    0x04,
    0x95,
    0x03,
    0xB1,
    0x02, // 12 more bits: 44 -> 6 bytes
    0xC0,
};

TEST(HidDescriptor, FeatureReportLengthIncludesTheIdByte)
{
    struct Case {
        const char *what;
        const std::vector<std::uint8_t> &bytes;
        std::size_t expected;
    };
    const Case cases[] = {
        { "controller", kController, 209 },
        { "mouse without feature reports", kMouse, 0 },
        { "no report ids, push/pop", kNoIdsWithPushPop, 7 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(featureReportLength(c.bytes), c.expected) << c.what;
}

TEST(HidDescriptor, TruncatedOrEmptyDescriptorsDoNotReadPastTheEnd)
{
    EXPECT_EQ(featureReportLength({}), 0u);
    // cut inside the 255 item: the reports before it still count
    std::vector<std::uint8_t> cut(kController.begin(), kController.end() - 6);
    EXPECT_EQ(featureReportLength(cut), 209u);
    const std::vector<std::uint8_t> longItem = { 0xFE, 0x40 };
    EXPECT_EQ(featureReportLength(longItem), 0u);
}

} // namespace
} // namespace kxr
