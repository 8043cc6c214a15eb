#pragma once

#include "core/profile/profile_document.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kxr {

namespace linearity {
inline constexpr int kZones = 11;
inline constexpr int kAxes = 12;
inline constexpr int kCalibratedAxes = 8; // the procedure copies "Cal.BEG"/"Cal.END" of rows 1..8
inline constexpr int kTravel = 1000; // the bars show per mille of travel
inline constexpr int kOffsetLimit = 1000; // thr_src_01..11 range -1000..1000
inline constexpr int kBias = 100; // an offset of 100 leaves the corrected axis alone
} // namespace linearity

// The zone 1..11 whose window holds the corrected axis's position, 0 for none.
int linearityZone(int corrected);
// Position of a raw value within the calibrated travel in per mille; nothing usable (-1) when
// the raw value or either end is 0 or the ends are equal.
int linearityPosition(long raw, long begin, long end);

// The throttle linearity procedure: the second axis is measured against the first at eleven
// points of travel, and set 4 stores the correction. A Qt-free model of the page's group.
class LinearityProcedure {
public:
    // BtnCurveSet4Click: reset, copy the calibration ends of rows 1..8, run
    void start(ProfileDocument &doc);
    void stop() { m_running = false; }
    bool running() const { return m_running; }

    // thr_enable
    bool enabled = false;
    // thr_src_numb, thr_dst_numb: 0 means no axis
    int source = 1;
    int corrected = 2;

    // osi_acal_r: the poll's raw value of axis 1..12
    void setRaw(int axis, long raw);
    // FormClbrUpdaterTimer: bars from the raw values, then the zones the corrected axis is in
    void tick();

    // BtnThrResetCurveClick: bars, zones and offsets cleared, set 4 flat at 0, the corrected axis
    // stops using a curve until Apply
    void reset(ProfileDocument &doc);
    // BtnThrSaveCurveClick: set 4 from the offsets, the corrected axis on "Linearity set"
    void apply(ProfileDocument &doc) const;
    // "Apply Linearity set" is usable
    bool complete() const;

    // thr_src_name / thr_dst_name: the "Name" cells of the two rows, empty for axis 0
    std::string sourceName(const ProfileDocument &doc) const;
    std::string correctedName(const ProfileDocument &doc) const;

    int sourceBar() const { return m_sourceBar; }
    int correctedBar() const { return m_correctedBar; }
    bool zoneReached(int zone) const { return m_zones[static_cast<std::size_t>(zone - 1)]; }
    int offset(int zone) const { return m_offsets[static_cast<std::size_t>(zone - 1)]; }
    long calibrationBegin(int axis) const { return m_begin[static_cast<std::size_t>(axis - 1)]; }
    long calibrationEnd(int axis) const { return m_end[static_cast<std::size_t>(axis - 1)]; }

private:
    void setCurveType(ProfileDocument &doc, int curveType) const;

    bool m_running = false;
    std::array<long, linearity::kAxes> m_begin {}; // osi_acal_b
    std::array<long, linearity::kAxes> m_end {}; // osi_acal_e
    std::array<long, linearity::kAxes> m_raw {}; // osi_acal_r
    int m_sourceBar = 0; // thr_src_track
    int m_correctedBar = 0; // thr_dst_track
    std::array<bool, linearity::kZones> m_zones {}; // thr_zone_01..11
    std::array<int, linearity::kZones> m_offsets {}; // thr_src_01..11
};

} // namespace kxr
