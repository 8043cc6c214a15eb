#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "device/protocol/reports.h"
#include "device/protocol/transport.h"
#include "platform/result.h"

namespace kxr::grip {

// The reports that calibrate sensors inside a grip board, sent through the controller to the
// board on a port (command 22). What the codes do is the board firmware's business.
//  D: eight copies of one value, the code three times
//  Z: no data, the code three times
//  T: no data, the code once in the middle
enum class Form { D, Z, T };

inline constexpr std::uint8_t kLength = 12;
inline constexpr std::size_t kDataOffset = CommandReport::kPayloadOffset; // bytes 5..12
inline constexpr std::size_t kDataCopies = 8;
inline constexpr std::size_t kCodeOffset = kDataOffset + kDataCopies; // bytes 13..15

// every code is 0xC0 plus a function number
namespace code {
inline constexpr std::uint8_t kHall1 = 0xC1, kHall2 = 0xC2, kHall3 = 0xC3, kHallPos2 = 0xC4, kHallEnd = 0xC5,
                              kRgb1 = 0xC8, kRgb2 = 0xC9, kTriggerPos1a = 0xCA, kTriggerPos1b = 0xCB,
                              kTriggerPos2 = 0xCC, kTriggerPos3a = 0xCD, kTriggerPos3b = 0xCE, kThrottleLeft = 0xC1,
                              kThrottleRight = 0xC2;
}

struct Report {
    Form form = Form::Z;
    std::uint8_t code = 0;
    std::uint8_t data = 0; // form D only
    friend bool operator==(const Report &, const Report &) = default;
};

CommandReport passThroughReport(std::uint16_t port, const Report &report);

enum class Button {
    SetHall1,
    SetHall2,
    SetHall3,
    SetRgb1,
    SetRgb2,
    HallBegin,
    HallPos2,
    HallEnd,
    ThrottleLeft,
    ThrottleRight,
    TriggerPos1,
    TriggerPos2,
    TriggerPos3,
};

// The reports one button sends, in order. `value` is the field the D-form commands carry;
// H.END takes its two thresholds.
std::vector<Report> reportsFor(Button button, std::uint8_t value = 0, std::uint8_t second = 0);

// The Hall fields keep 2..254.
inline constexpr int kHallMin = 2;
inline constexpr int kHallMax = 254;

// H.END: each threshold is the distance between two captured positions, at most 254, kept in
// the field's range and then taken at 80 %.
struct HallThresholds {
    int hall1 = 0;
    int hall2 = 0;
    friend bool operator==(const HallThresholds &, const HallThresholds &) = default;
};
HallThresholds hallEndThresholds(long long p1, long long p2a, long long p2b, long long p3);

// Pause before each report (the poll has stopped), the report, then the flash delay; a half
// second between two reports. A failed transfer ends the run with its error.
inline constexpr Clock::Duration kPassThroughPause { 500 };
Status sendReports(Transport &transport, std::uint16_t port, std::span<const Report> reports);

// The Hall positions H.POS 1..3 capture, 0 when cleared (H.BEGIN).
struct HallPositions {
    long long p1 = 0, p2a = 0, p2b = 0, p3 = 0;
};
// Axis rows whose mid-travel the H.POS buttons capture.
inline constexpr std::size_t kHallRowA = 6; // P1, P2a
inline constexpr std::size_t kHallRowB = 5; // P2b, P3
// How long an H.POS button measures: 101 ticks of 10 ms.
inline constexpr Clock::Duration kHallMeasureTime { 1010 };

// The raw axis values read from the status report every `every` over `total`: what the
// calibration page sees during an H.POS measurement. Failed reads are left out.
std::vector<std::array<std::uint16_t, StatusReport::kAxes>> sampleRaw(
    Transport &transport, Clock::Duration total, Clock::Duration every);

} // namespace kxr::grip
