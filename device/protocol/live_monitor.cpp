/*
 * Turns a raw status report into the numbers and texts that the windows show. decodeStatus comes
 * first and fills a LiveStatus; applyAlps may then rewrite its button states in place according to
 * the profile; liveAxisRows joins its axis values with the names in the axes table. Nothing here
 * talks to the device or changes the profile.
 */
#include "device/protocol/live_monitor.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/profile/profile_document.h"
#include "core/profile/table_marks.h"

namespace kxr {

namespace {

constexpr std::uint8_t kQuietErrors = 8; // slaves and panels always count a few

// Zeros are stripped only behind a decimal point, so "50.00" becomes "50" while a plain "100"
// keeps its zeros.
std::string trimmedNumber(double v, int decimals)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    return s;
}

} // namespace

// An output of 60000 is 100%. For 20000 the percent is 33.333..., magnitude 1, so scale 100 rounds
// it to 33.33 and two decimals are printed. Larger outputs are not capped: 65535 gives "109.2%".
std::string percentText(std::uint16_t output)
{
    const double percent = output * 100.0 / 60000.0;
    // Zero has to leave early because log10(0) is minus infinity, which cannot be converted to
    // int.
    if (percent == 0)
        return "0%";
    // four significant digits first, then no more than two decimals
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(percent))));
    // Values of 100 and more get one decimal, smaller ones two. The clamp also covers tiny values:
    // output 1 has magnitude -3 and would ask for six decimals, but prints as "0%".
    const int decimals = std::clamp(3 - magnitude, 0, 2);
    const double scale = std::pow(10.0, 3 - magnitude);
    double rounded = std::round(percent * scale) / scale;
    return trimmedNumber(rounded, decimals) + "%";
}

// Packs the buttons into bits, centre in bit 0 and the directions in bits 1 to 4. Centre alone (1)
// passes in every mode; otherwise the centre bit is dropped. Centre with up (3) therefore becomes
// up (2). Up with right (6) becomes 0 in mode 1, which accepts a single direction only, and stays
// 6 in other modes.
std::array<bool, 5> decodeAlps(int mode, const std::array<bool, 5> &buttons)
{
    unsigned o = 0;
    for (unsigned i = 0; i < 5; ++i)
        if (buttons[i])
            o |= 1u << i;
    if (o != 1) {
        o &= 0x1E;
        if (mode == 1 && o != 2 && o != 4 && o != 8 && o != 16)
            o = 0;
    }
    std::array<bool, 5> out {};
    for (unsigned i = 0; i < 5; ++i)
        out[i] = (o >> i) & 1u;
    return out;
}

LiveStatus decodeStatus(const StatusReport &r, const LiveOptions &options)
{
    LiveStatus s;
    const unsigned h = r.uptimeHours();
    const unsigned m = r.uptimeMinutes();
    const unsigned sec = r.uptimeSeconds();
    const char *sep = (sec % 2) ? "." : ":";
    // The parts are not zero-padded, so 1 h 2 min 4 s reads "1:2:4".
    s.uptimeText = std::to_string(h) + sep + std::to_string(m) + sep + std::to_string(sec);
    s.uptimeSeconds = h * 3600 + m * 60 + sec;
    s.lifetimeText = std::to_string(r.lifetime());
    // The whole byte is tested, alarm bit included, so "---" appears only when both the alarm and
    // the tenths are clear.
    if (r.bytes()[StatusReport::kVoltageOffset] != 0) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.1fv", r.voltageTenths() / 10.0);
        s.voltageText = buf;
    } else {
        s.voltageText = "---";
    }
    s.voltageAlarm = r.voltageAlarm();
    s.pcbIndex = r.pcbIndex();

    // Debug wins over the other options. With slave mode or a panel preset, counts up to 8 show as
    // 0 and 9 shows as 9, not as the excess over the limit.
    auto quiet = [&](std::uint8_t count) -> std::uint8_t {
        if (options.debug)
            return count;
        if (options.slaveMode && count <= kQuietErrors)
            count = 0;
        if (options.panelPreset && count <= kQuietErrors)
            count = 0;
        return count;
    };
    for (std::size_t a = 0; a < StatusReport::kAxes; ++a) {
        s.raw[a] = r.axisRaw(a);
        s.output[a] = r.axisOutput(a);
        s.linkErrors[a] = quiet(r.linkErrors(a));
    }
    for (std::size_t c = 0; c < StatusReport::kChains; ++c)
        s.chainErrors[c] = quiet(r.chainErrors(c));
    // Button numbers start at 1 here but at 0 in the report, so slot 0 of pressed stays unused.
    // Counting upwards leaves the last pressed button as the highest, or 0 when none is pressed.
    for (std::size_t b = 1; b <= StatusReport::kButtons; ++b) {
        s.pressed[b] = r.buttonPressed(b - 1);
        if (s.pressed[b])
            s.highestPressed = static_cast<int>(b);
    }
    s.shift = r.shiftState();
    s.shiftText = "SHIFT [" + std::bitset<8>(s.shift).to_string() + "]";
    for (std::size_t c = 0; c < StatusReport::kChains; ++c) {
        const std::uint16_t w = r.chainWord(c);
        char buf[64];
        // A chain word of 5 reads "d[00005] b[0000000000000101] h[0005]".
        std::snprintf(buf, sizeof buf, "d[%05u] b[%s] h[%04X]", w, std::bitset<16>(w).to_string().c_str(), w);
        s.chainText += buf;
        s.chainText += c < 3 ? "   " : "";
    }
    return s;
}

// Needs the pressed states from decodeStatus. Hats are handled in order on the same array, so a
// button shared by two hats reaches the second one as the first left it.
void applyAlps(LiveStatus &status, const ProfileDocument &doc)
{
    static const char *const kSides[5] = { "alps_cnt_", "alps_upp_", "alps_rgt_", "alps_dwn_", "alps_lft_" };
    for (int hat = 1; hat <= 8; ++hat) {
        const int mode = doc.selected(selectControl(numberedName("alps_mod_", hat)));
        if (mode <= 0)
            continue;
        // All five states are gathered before any is written back, because the decoding depends on
        // the combination. The range check keeps the index inside pressed and leaves unassigned
        // numbers alone.
        std::array<std::size_t, 5> numbers {};
        std::array<bool, 5> buttons {};
        for (std::size_t i = 0; i < 5; ++i) {
            numbers[i] = static_cast<std::size_t>(doc.digit(digitControl(numberedName(kSides[i], hat))));
            buttons[i] = numbers[i] > 0 && numbers[i] <= StatusReport::kButtons && status.pressed[numbers[i]];
        }
        const auto decoded = decodeAlps(mode, buttons);
        for (std::size_t i = 0; i < 5; ++i)
            if (numbers[i] > 0 && numbers[i] <= StatusReport::kButtons)
                status.pressed[numbers[i]] = decoded[i];
    }
    // Decoding may have released the button that was highest, so the value from decodeStatus has
    // to be worked out again.
    status.highestPressed = 0;
    for (std::size_t b = 1; b <= StatusReport::kButtons; ++b)
        if (status.pressed[b])
            status.highestPressed = static_cast<int>(b);
}

// Without a Name column there are no rows. A missing Source or Port column only means that each
// row keeps its own axis error count.
std::vector<LiveAxisRow> liveAxisRows(const ProfileDocument &doc, const LiveStatus &status)
{
    std::vector<LiveAxisRow> rows;
    const auto source = doc.columnIndexByCaption(TableId::Axes, "Source");
    const auto port = doc.columnIndexByCaption(TableId::Axes, "Port");
    const auto name = doc.columnIndexByCaption(TableId::Axes, "Name");
    if (!name)
        return rows;
    // Table rows start at 1 and the status arrays at 0, hence row - 1 below.
    for (std::size_t row = 1; row <= StatusReport::kAxes; ++row) {
        const std::string &axisName = doc.cell(TableId::Axes, row, *name);
        if (axisName.empty() || axisName == kEmptyCell)
            continue;
        LiveAxisRow live;
        live.row = row;
        live.name = axisName;
        live.linkErrors = status.linkErrors[row - 1];
        if (source && port && doc.cell(TableId::Axes, row, *source) == "KXR_Stick") {
            const std::string &p = doc.cell(TableId::Axes, row, *port);
            char *end = nullptr;
            const long chain = std::strtol(p.c_str(), &end, 10);
            // The port text must be a whole number from 1 to 4: "2" picks chainErrors[1], while
            // "2x" or an empty cell leaves the axis count in place.
            if (end && *end == '\0' && chain > 0 && chain <= static_cast<long>(StatusReport::kChains))
                live.linkErrors = status.chainErrors[static_cast<std::size_t>(chain - 1)];
        }
        live.raw = std::to_string(status.raw[row - 1]);
        live.value = std::to_string(status.output[row - 1]);
        live.percent = percentText(status.output[row - 1]);
        rows.push_back(std::move(live));
    }
    return rows;
}

} // namespace kxr
