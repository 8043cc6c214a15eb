/*
 * Covers the rules for a device's name and ids: which typed characters are let in, where a text is
 * cut, and how the side buttons change the product id. The filters and cuts depend on their
 * argument alone. The side rules form a chain, in which toggledSide gives the new side, pidForSide
 * rewrites the id from the old and new side, and both results feed the next press.
 */
#include "core/app/device_identity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kxr::identity;

// Character 8 is the backspace and passes both filters. '[' directly follows 'Z' but is accepted
// in names in its own right, so for names it cannot serve as the refused neighbour of the
// upper-case range.
TEST(DeviceIdentity, KeyFilters)
{
    struct Case {
        char32_t key;
        bool name;
        bool hex;
    };
    // each range at both ends and one past them
    const std::vector<Case> cases {
        { U'a', true, true },
        { U'f', true, true },
        { U'g', true, false },
        { U'z', true, false },
        { U'`', false, false },
        { U'{', false, false },
        { U'A', true, true },
        { U'F', true, true },
        { U'G', true, false },
        { U'Z', true, false },
        { U'@', false, false },
        { U'0', true, true },
        { U'9', true, true },
        { U':', false, false },
        { U' ', true, false },
        { U'(', true, false },
        { U')', true, false },
        { U'-', true, false },
        { U'[', true, false },
        { U']', true, false },
        { U'_', true, false },
        { 8, true, true },
        { U'.', false, false },
        { U'#', false, false },
        { U'/', false, false },
        { U'\u00e9', false, false },
        { U'\u0416', false, false },
    };
    for (const Case &c : cases) {
        // The code is printed as a number, since a backspace would not be readable in a failure
        // message.
        SCOPED_TRACE(static_cast<unsigned>(c.key));
        EXPECT_EQ(nameKeyAccepted(c.key), c.name);
        EXPECT_EQ(hexKeyAccepted(c.key), c.hex);
    }
}

// An id keeps its first 4 characters and a name its first 25; shorter texts come back unchanged.
// The names of 25 and 26 characters pin the limit from both sides.
TEST(DeviceIdentity, LengthCuts)
{
    EXPECT_EQ(cutId("33445"), "3344");
    EXPECT_EQ(cutId("3344"), "3344");
    EXPECT_EQ(cutId("33"), "33");
    EXPECT_EQ(cutName(std::string(30, 'x')), std::string(25, 'x'));
    EXPECT_EQ(cutName(std::string(26, 'x')), std::string(25, 'x'));
    EXPECT_EQ(cutName(std::string(25, 'x')), std::string(25, 'x'));
    EXPECT_EQ(cutName("KXR Stick SV-20"), "KXR Stick SV-20");
}

// Left sets 0x8000 in the id and right sets 0x4000, and changing sides clears the old bit: 0065
// becomes 8065, then 4065. Pressing the active side again returns to none and to 0065. The result
// is written as four upper-case hex digits.
TEST(DeviceIdentity, SideButtonsMoveTheProductId)
{
    struct Step {
        Side button;
        Side side;
        const char *pid;
    };
    struct Case {
        const char *name;
        const char *start;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases {
        { "left, right, none returns the id", "0065",
            { { Side::Left, Side::Left, "8065" }, { Side::Right, Side::Right, "4065" },
                { Side::Right, Side::None, "0065" } } },
        { "right, left, none", "0065",
            { { Side::Right, Side::Right, "4065" }, { Side::Left, Side::Left, "8065" },
                { Side::Left, Side::None, "0065" } } },
        { "lower-case text is read", "00ff", { { Side::Right, Side::Right, "40FF" } } },
        { "unreadable text counts as 0", "zz", { { Side::Left, Side::Left, "8000" } } },
        { "an empty id too", "", { { Side::Right, Side::Right, "4000" } } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Side side = Side::None;
        std::string pid = c.start;
        for (const Step &s : c.steps) {
            const Side next = toggledSide(side, s.button);
            EXPECT_EQ(next, s.side);
            // Needs the side before and after the press, so side may be overwritten only after
            // this call.
            pid = pidForSide(pid, side, next);
            side = next;
            EXPECT_EQ(pid, s.pid);
        }
    }
}
