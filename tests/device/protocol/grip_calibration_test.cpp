/*
 * Pins down the grip calibration commands from button press to wire bytes. reportsFor turns a
 * button and two values into a sequence of reports, and passThroughReport wraps each one for a
 * port. One test compares the wrapped bytes with a layout built by hand, another the sequence per
 * button and the range of its codes. The last covers the arithmetic that derives the two hall
 * thresholds from measured positions.
 */
#include "device/protocol/grip_calibration.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace kxr;
using namespace kxr::grip;

namespace {

// Builds the layout independently of the code under test. The port goes low byte first, so 0x0102
// becomes 0x02, 0x01; data fills bytes 5 to 12, codes bytes 13 to 15, and whatever follows stays
// zero.
std::array<std::uint8_t, report::kCommandLength> expectedBytes(
    std::uint16_t port, std::array<std::uint8_t, 8> data, std::array<std::uint8_t, 3> codes)
{
    std::array<std::uint8_t, report::kCommandLength> b {};
    b[0] = 2;
    b[1] = 22;
    b[2] = static_cast<std::uint8_t>(port & 0xFF);
    b[3] = static_cast<std::uint8_t>(port >> 8);
    b[4] = 12;
    std::copy(data.begin(), data.end(), b.begin() + 5);
    std::copy(codes.begin(), codes.end(), b.begin() + 13);
    return b;
}

TEST(GripCalibration, ReportFormsLayOutDataAndCode)
{
    struct Case {
        std::uint16_t port;
        Report report;
        std::array<std::uint8_t, 8> data;
        std::array<std::uint8_t, 3> codes;
    };
    // Form D repeats its value over the eight data bytes. The 77 and 9 given to Z and T must not
    // reach the wire, and T puts its code in the middle slot only.
    const Case cases[] = {
        { 5, { Form::D, 0xC1, 128 }, { 128, 128, 128, 128, 128, 128, 128, 128 }, { 0xC1, 0xC1, 0xC1 } },
        { 0x0102, { Form::Z, 0xC4, 77 }, {}, { 0xC4, 0xC4, 0xC4 } }, // Z carries no data
        { 8, { Form::T, 0xCA, 9 }, {}, { 0, 0xCA, 0 } },
    };
    for (const Case &c : cases) {
        const CommandReport r = passThroughReport(c.port, c.report);
        const auto bytes = r.bytes();
        // The temporary array lives until the end of the full expression, so its iterator stays
        // valid while std::equal runs.
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), expectedBytes(c.port, c.data, c.codes).begin()))
            << "code " << int(c.report.code);
    }
}

TEST(GripCalibration, EachButtonSendsItsReports)
{
    struct Case {
        Button command;
        std::vector<Report> reports;
    };
    using enum Form;
    // Vector comparison checks order and count too. The first value is 40 and the second 50, so
    // the HallEnd row shows which report takes which, with the Z report last.
    const Case cases[] = {
        { Button::SetHall1, { { D, 0xC1, 40 } } },
        { Button::SetHall2, { { D, 0xC2, 40 } } },
        { Button::SetHall3, { { D, 0xC3, 40 } } },
        { Button::SetRgb1, { { D, 0xC8, 40 } } },
        { Button::SetRgb2, { { D, 0xC9, 40 } } },
        { Button::HallBegin, { { Z, 0xC3, 0 } } },
        { Button::HallPos2, { { Z, 0xC4, 0 } } },
        { Button::HallEnd, { { D, 0xC1, 40 }, { D, 0xC2, 50 }, { Z, 0xC5, 0 } } },
        { Button::ThrottleLeft, { { Z, 0xC1, 0 } } },
        { Button::ThrottleRight, { { Z, 0xC2, 0 } } },
        { Button::TriggerPos1, { { T, 0xCA, 0 }, { T, 0xCB, 0 } } },
        { Button::TriggerPos2, { { T, 0xCC, 0 } } },
        { Button::TriggerPos3, { { T, 0xCD, 0 }, { T, 0xCE, 0 } } },
    };
    for (const Case &c : cases) {
        const std::vector<Report> sent = reportsFor(c.command, 40, 50);
        EXPECT_EQ(sent, c.reports) << static_cast<int>(c.command);
        // on the wire every code is 0xC0 plus a function number 1..14
        for (const Report &r : sent) {
            const CommandReport report = passThroughReport(5, r); // bytes() views the report
            const auto bytes = report.bytes();
            // Form T leaves the first code byte at 0, so reading it there would fail the range
            // check below.
            const std::uint8_t code = r.form == Form::T ? bytes[kCodeOffset + 1] : bytes[kCodeOffset];
            EXPECT_GE(code, 0xC1) << static_cast<int>(c.command);
            EXPECT_LE(code, 0xCE) << static_cast<int>(c.command);
        }
    }
}

TEST(GripCalibration, HallThresholdsAreTheDistanceAtEightyPercentWithinTheFieldRange)
{
    struct Case {
        long long p1, p2a, p2b, p3;
        HallThresholds expected;
    };
    // The first threshold comes from the distance p1 to p2a, the second from p2b to p3. In the
    // first row these are 100 and 50, giving 80 and 40. A distance of 1000 is cut to 254 before
    // scaling: 203.2 becomes 203. Equal positions give 0, which is raised to 2.
    const Case cases[] = {
        { 100, 200, 300, 250, { 80, 40 } },
        { 200, 100, 250, 300, { 80, 40 } }, // distance either way
        { 0, 1000, 0, 300, { 203, 203 } }, // at most 254, then 80 %
        { 100, 100, 7, 7, { 2, 2 } }, // the field keeps 2 at least
        { 0, 5, 0, 3, { 4, 2 } }, // 4.0 and R(2.4)
        { 0, 25, 0, 15, { 20, 12 } },
        { 0, 15, 0, 5, { 12, 4 } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(hallEndThresholds(c.p1, c.p2a, c.p2b, c.p3), c.expected) << c.p1 << " " << c.p2a;
}

} // namespace
