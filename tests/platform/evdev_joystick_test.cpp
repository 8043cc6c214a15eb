/*
 * Checks that opening a joystick by vendor and product ID fails with a readable error when the
 * folder holds no matching input device.
 */
#include "platform/evdev_joystick.h"

#include <fstream>
#include <gtest/gtest.h>

#include "tests/fixtures/temp_dir.h"

namespace kxr {
namespace {

TEST(EvdevJoystickTest, NamesTheControllerItCouldNotFind)
{
    test::TempDir dir;
    // not an input device: skipped, not a crash
    std::ofstream(dir / "event0") << "plain file";
    std::ofstream(dir / "mouse0") << "plain file";
    const auto opened = EvdevJoystick::open(0x3344, 0x0a01, dir.path().string());
    ASSERT_FALSE(opened);
    // The IDs appear as four upper-case hexadecimal digits: 0x0a01 becomes 0A01.
    EXPECT_EQ(opened.error(), "No input device for VID 3344 PID 0A01.");
    EXPECT_FALSE(EvdevJoystick::open(0x3344, 0x0101, (dir / "missing").string()));
}

} // namespace
} // namespace kxr
