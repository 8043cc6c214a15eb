/*
 * Turns a calibration button into reports for a grip board, sends them through the controller, and
 * samples the axes that calibration relies on. reportsFor picks the sequence, sendReports wraps
 * each entry with passThroughReport and spaces them out in time. For the end of a Hall
 * calibration, hallEndThresholds supplies the two values that reportsFor takes.
 */
#include "device/protocol/grip_calibration.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kxr::grip {

CommandReport passThroughReport(std::uint16_t port, const Report &report)
{
    CommandReport r;
    r.setCommand(kxr::Command::PortPassThrough);
    r.setAddress(port);
    r.setLength(kLength);
    auto bytes = r.bytes();
    if (report.form == Form::D)
        std::fill_n(bytes.begin() + kDataOffset, kDataCopies, report.data);
    // Form T sets only the middle of the three code bytes; the outer two stay as the new
    // CommandReport left them.
    if (report.form == Form::T) {
        bytes[kCodeOffset + 1] = report.code;
    } else {
        for (std::size_t i = 0; i < 3; ++i)
            bytes[kCodeOffset + i] = report.code;
    }
    return r;
}

// The form matters as much as the code: 0xC1 in form D sets the first Hall value, in form Z it is
// the left throttle. The values are ignored by buttons without a D report, and an unknown button
// gives an empty list.
std::vector<Report> reportsFor(Button button, std::uint8_t value, std::uint8_t second)
{
    using enum Form;
    switch (button) {
    case Button::SetHall1:
        return { { D, code::kHall1, value } };
    case Button::SetHall2:
        return { { D, code::kHall2, value } };
    case Button::SetHall3:
        return { { D, code::kHall3, value } };
    case Button::SetRgb1:
        return { { D, code::kRgb1, value } };
    case Button::SetRgb2:
        return { { D, code::kRgb2, value } };
    case Button::HallBegin:
        return { { Z, code::kHall3 } };
    case Button::HallPos2:
        return { { Z, code::kHallPos2 } };
    case Button::HallEnd:
        // Both thresholds go out before the closing code, so the order of this list must be kept.
        return { { D, code::kHall1, value }, { D, code::kHall2, second }, { Z, code::kHallEnd } };
    case Button::ThrottleLeft:
        return { { Z, code::kThrottleLeft } };
    case Button::ThrottleRight:
        return { { Z, code::kThrottleRight } };
    case Button::TriggerPos1:
        return { { T, code::kTriggerPos1a }, { T, code::kTriggerPos1b } };
    case Button::TriggerPos2:
        return { { T, code::kTriggerPos2 } };
    case Button::TriggerPos3:
        return { { T, code::kTriggerPos3a }, { T, code::kTriggerPos3b } };
    }
    return {};
}

// Positions 100 and 300 are 200 apart and give 160. A distance of 500 is cut to 254 and gives 203;
// equal positions are raised to 2, and 1.6 rounds back to 2.
HallThresholds hallEndThresholds(long long p1, long long p2a, long long p2b, long long p3)
{
    const auto threshold = [](long long a, long long b) {
        const long long distance = std::min<long long>(std::llabs(a - b), kHallMax);
        const long long field = std::clamp<long long>(distance, kHallMin, kHallMax);
        // the default rounding mode is to nearest, ties to even
        return static_cast<int>(
            std::clamp<long long>(std::llrint(static_cast<double>(field) * 0.8), kHallMin, kHallMax));
    };
    return { threshold(p2a, p1), threshold(p2b, p3) };
}

Status sendReports(Transport &transport, std::uint16_t port, std::span<const Report> reports)
{
    for (std::size_t i = 0; i < reports.size(); ++i) {
        // Adds to the pause below, so two reports are a full second apart besides the flash delay,
        // while the first waits only half a second.
        if (i > 0)
            transport.clock().sleep(kPassThroughPause);
        transport.clock().sleep(kPassThroughPause);
        // Stops at the first failure; reports already sent are not taken back.
        if (Status s = transport.send(passThroughReport(port, reports[i]), Delay::Flash); !s)
            return s;
    }
    return {};
}

std::vector<std::array<std::uint16_t, StatusReport::kAxes>> sampleRaw(
    Transport &transport, Clock::Duration total, Clock::Duration every)
{
    std::vector<std::array<std::uint16_t, StatusReport::kAxes>> out;
    // A step of zero or less would keep the loop from ever reaching the total.
    if (every.count() <= 0)
        every = Clock::Duration { 50 };
    // Counts the sleeps asked for, not the time reads take: 1010 ms in steps of 10 makes 101
    // attempts. A failed read uses up its attempt, so the result can be shorter.
    for (Clock::Duration waited { 0 }; waited < total; waited += every) {
        transport.clock().sleep(every);
        StatusReport report;
        if (!transport.readStatus(report))
            continue;
        auto &raw = out.emplace_back();
        for (std::size_t i = 0; i < raw.size(); ++i)
            raw[i] = report.axisRaw(i);
    }
    return out;
}

} // namespace kxr::grip
