#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "device/protocol/reports.h"

namespace kxr {

class ProfileDocument;

// One status report as the windows show it.
struct LiveStatus {
    std::string uptimeText; // "1.2.3": the separator blinks with the seconds
    std::uint32_t uptimeSeconds = 0;
    std::string lifetimeText;
    std::string voltageText; // "5.0v", or "---" when the controller does not measure it
    bool voltageAlarm = false;
    std::uint8_t pcbIndex = 0;
    std::array<std::uint16_t, StatusReport::kAxes> raw {};
    std::array<std::uint16_t, StatusReport::kAxes> output {};
    std::array<std::uint8_t, StatusReport::kAxes> linkErrors {};
    std::array<std::uint8_t, StatusReport::kChains> chainErrors {};
    std::array<bool, StatusReport::kButtons + 1> pressed {}; // 1..128
    int highestPressed = 0; // knpautoset_num
    std::uint8_t shift = 0;
    std::string shiftText; // "SHIFT [00100001]"
    std::string chainText; // the debug strip's chain words
};

struct LiveOptions {
    bool debug = false; // qui_dbg: show every error count as it is
    bool slaveMode = false; // dev_mode above item 0
    bool panelPreset = false; // pfl_panel above item 0

    bool operator==(const LiveOptions &) const = default;
};

LiveStatus decodeStatus(const StatusReport &report, const LiveOptions &options = {});

// "50%", "100%", "33.33%": four significant digits, at most two decimals
std::string percentText(std::uint16_t output);

// ALPS hat decoding on the tool side: the five buttons (centre, up, right, down, left) of one
// hat as seen by the controller; returns them as the tool reports them. `mode` 1 keeps one
// direction at a time and no centre, 2 drops the centre whenever a direction is pressed.
std::array<bool, 5> decodeAlps(int mode, const std::array<bool, 5> &buttons);

// Tool-side ALPS decoding for every hat whose mode is above item 0: rewrites the pressed
// state of its five buttons (a number 0 counts as not pressed).
void applyAlps(LiveStatus &status, const ProfileDocument &document);

// What the poll shows of one named axis row: the live columns of the axes table, the debug
// strip's box and the link-error count that colours it. Live values are a display layer over
// the profile: the document is only read.
struct LiveAxisRow {
    std::size_t row = 0; // 1..12
    std::string name;
    std::string raw;
    std::string value;
    std::string percent;
    std::uint8_t linkErrors = 0; // a stick on a chain port reports through that chain

    // the debug strip's box: Name raw [percent]
    std::string stripText() const { return name + " " + raw + " [" + percent + "]"; }
};
std::vector<LiveAxisRow> liveAxisRows(const ProfileDocument &document, const LiveStatus &status);

} // namespace kxr
