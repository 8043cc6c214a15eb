#pragma once

#include "core/image/colour_code.h"
#include "core/image/config_image.h"
#include "core/profile/profile_document.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kxr {

inline constexpr std::size_t kCalibrationRows = 12;
inline constexpr std::size_t kTurnBins = 16;
inline constexpr std::uint16_t kCalibrationLowStart = 65535; // MIN and C/MAX start here
inline constexpr std::uint16_t kCalibrationHighStart = 0; // MAX and MIN/C start here
inline constexpr int kTurnBinLimit = 10; // a bin counter stops here

inline constexpr Rgb kCalibrationBarNormal { 12, 141, 206 };
inline constexpr Rgb kCalibrationBarAlarm { 255, 0, 0 };

// "----", "90°", "180°", "270°": what OFST shows for a suggestion of 0..3 quarters. "----" is
// not an item of the offsets list: the image stores it as position 0.
std::string_view offsetSuggestionText(int quarters);

// The angle offset (a position of the offsets list) each axis 1..12 has in a configuration
// image: what a controller holding that image adds to its raw values.
using AppliedOffsets = std::array<int, kCalibrationRows>;
AppliedOffsets appliedOffsets(std::span<const std::uint8_t> setup);
inline AppliedOffsets appliedOffsets(const ConfigRecord &record)
{
    return appliedOffsets(record.setup());
}

// Board positions the quarter rules name (positions in the add-on board list).
namespace board {
inline constexpr std::size_t kVesk = 3, kBng = 7, kThrottleLeftV2 = 9, kKrzQ9 = 11, kOrin = 13, kSlave = 14,
                             kOrinVantorL = 20, kOrinVantorR = 21, kThrottleTessel = 23;
}

// Quarter turn in raw units (0: not an angle sensor) and the asymmetry limit in percent.
struct CalibrationRule {
    int quarter = 0;
    int asymmetryLimit = 0;
    friend bool operator==(const CalibrationRule &, const CalibrationRule &) = default;
};
CalibrationRule calibrationRule(std::string_view source, std::size_t boardPosition, long long subPort);

// R(): the nearest whole number, ties to even.
long long roundHalfEven(double v);

// The four most extreme distinct values seen on one side. `largest` sets keep the largest values
// and mark empty entries 0; the others keep the smallest and mark empty entries 65535. A single
// spike is thus averaged with three neighbours.
class ExtremeSet {
public:
    explicit ExtremeSet(bool largest = true) { reset(largest); }
    void reset(bool largest);
    void offer(std::uint16_t v);
    // R(mean) of the entries that are not empty; 0 over none
    long long mean() const;
    const std::array<std::uint16_t, 4> &entries() const { return m_entries; }

private:
    bool m_largest = true;
    std::array<std::uint16_t, 4> m_entries {};
};

// One row of the calibration page.
struct CalibrationRow {
    // copied from the axes table at restart
    std::string name = "---";
    std::string source = "---";
    std::string offsetCell = "---";
    std::string calibrationType;
    long long subPort = 0;
    std::size_t board = 0; // board position on the row's port, 0 for none
    int offsetPosition = 0; // k: the row's "Offset" in the offsets list
    CalibrationRule rule;
    bool shown = false; // has a source
    bool enabled = false; // ENABLE

    // measured
    std::uint16_t raw = 0;
    long long min = kCalibrationLowStart, minC = kCalibrationHighStart, cMax = kCalibrationLowStart,
              max = kCalibrationHighStart;
    std::array<std::optional<long long>, 4> history {}; // newest first
    ExtremeSet maxSet { true }, minSet { false }, minCSet { true }, cMaxSet { false };
    std::array<int, kTurnBins> bins {};

    // shown
    long long barMin = 0, barPosition = 0, barMax = 0, range = 0;
    std::string mag; // "+" visited, "-" not, one per sixteenth of the turn
    int suggestion = 0; // OFST, quarters
    Rgb colour = kCalibrationBarNormal;

    // the sensor field: source and the row's offset
    std::string sensorText() const { return source + " " + offsetCell; }
    // R((MAX + MIN) / 2): where a Hall position reads over the last measurement
    long long midpoint() const;
};

// What one save writes for a row, before the table is touched.
struct CalibrationPoints {
    long long begin = 0, low = 0, high = 0, end = 0;
    std::string offset;
    friend bool operator==(const CalibrationPoints &, const CalibrationPoints &) = default;
};

// The measurement behind the calibration page, fed one raw value per axis per tick. Live values
// stay here: only save() writes the profile.
class CalibrationMeasurement {
public:
    // "Restart calibration": every statistic cleared, rows copied from the axes table. The
    // offset taken back off the raw values is the one the controller applies, when known: the
    // table's "Offset" cell may hold an edit the controller has not been given yet.
    void restart(const ProfileDocument &doc, const std::optional<AppliedOffsets> &applied = std::nullopt);
    // one tick with the raw value of each axis 1..12 (unnamed axes read 0); `developer` adds
    // the asymmetry test
    void tick(const std::array<std::uint16_t, kCalibrationRows> &raw, bool developer);

    const CalibrationRow &row(std::size_t r) const { return m_rows.at(r - 1); } // 1..12
    void setEnabled(std::size_t r, bool on) { m_rows.at(r - 1).enabled = on; }
    int activeRows() const { return m_active; }
    const std::string &debugText() const { return m_debugText; }

    // the points a save gives the row; nothing for an unticked row or while no row is active
    std::optional<CalibrationPoints> points(std::size_t r) const;
    // "Save calibration  to profile": ticked rows only; returns the trace lines (without the
    // program prefix), one per row written
    std::vector<std::string> save(ProfileDocument &doc) const;

    // the last row sourced from a KXR_Stick on an ORIN Vantor board at sub-port 2
    std::optional<std::size_t> triggerRow() const;

private:
    void tickRow(CalibrationRow &row, std::uint16_t raw, bool developer);
    std::array<CalibrationRow, kCalibrationRows> m_rows {};
    int m_active = 0;
    std::string m_debugText;
};

// The offset suggestion from a row's turn histogram: 1 with bin 0 visited and bin 15 not, 2 with
// both, 3 with bin 15 only, 0 with neither (and for sensors that are not angle sensors).
int offsetSuggestion(const CalibrationRow &row);

} // namespace kxr
