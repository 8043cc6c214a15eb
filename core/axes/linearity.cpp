/*
 * Measures how far one axis departs from another over their calibrated travel and stores the
 * difference as a response curve. start() clears the old result and copies the calibration ends.
 * After that, setRaw() feeds raw readings and each tick() turns them into two bars of 0..1000,
 * recording an offset whenever the corrected bar stands in one of eleven narrow zones. complete()
 * turns true once every zone has been visited, and apply() writes the offsets to curve set 4 and
 * points the corrected axis at it.
 */
#include "core/axes/linearity.h"

#include "core/axes/axes_table.h"
#include "core/axes/curves.h"
#include "core/axes/round_even.h"
#include "core/profile/vocabulary.h"

#include <algorithm>

namespace kxr {

namespace {

constexpr int kDisabled = 0; // "Disabled" in the curve types
constexpr int kLinearity = 4; // "Linearity set"

bool validAxis(int axis)
{
    return axis >= 1 && axis <= linearity::kAxes;
}

std::string nameOf(const ProfileDocument &doc, int axis)
{
    if (!validAxis(axis))
        return {};
    return doc.cell(TableId::Axes, static_cast<std::size_t>(axis), AxesColumns::of(doc).name);
}

} // namespace

// The middle windows are three positions wide: zone 2 takes 99..101 and zone 10 takes 899..901.
// The end zones lie inside the travel, 1..3 and 997..1000. Position 0 belongs to no zone, so a bar
// that has just been reset does not mark zone 1 as reached.
int linearityZone(int d)
{
    if (d > 0 && d < 4)
        return 1;
    if (d > 996 && d <= linearity::kTravel)
        return linearity::kZones;
    for (int z = 2; z <= 10; ++z)
        if (d > 100 * (z - 1) - 2 && d < 100 * (z - 1) + 2)
            return z;
    return 0;
}

// With ends 1000 and 3000 a raw 1500 gives 500 / 2000 * 1000 = 250. Reversed ends work too, since
// both differences change sign: from 3000 to 1000 the same raw gives 750.
int linearityPosition(long raw, long begin, long end)
{
    // an axis never calibrated (equal ends) would divide by zero: it has no position
    if (raw <= 0 || begin <= 0 || end <= 0 || begin == end)
        return -1;
    const int pos = roundEven(double(raw - begin) / double(end - begin) * linearity::kTravel);
    // the bars hold 0..1000; a sensor past its calibrated end stays at the end of the bar
    return std::clamp(pos, 0, linearity::kTravel);
}

void LinearityProcedure::start(ProfileDocument &doc)
{
    reset(doc);
    const AxesColumns cols = AxesColumns::of(doc);
    // Only the calibrated rows are copied below. The other axes keep ends of 0, for which
    // linearityPosition() returns -1, so their bars do not move.
    m_begin.fill(0);
    m_end.fill(0);
    for (std::size_t row = 1; row <= linearity::kCalibratedAxes; ++row) {
        m_begin[row - 1] = cellNumber(doc.cell(TableId::Axes, row, cols.calBeg)).value_or(0);
        m_end[row - 1] = cellNumber(doc.cell(TableId::Axes, row, cols.calEnd)).value_or(0);
    }
    m_running = true;
}

void LinearityProcedure::setRaw(int axis, long raw)
{
    if (validAxis(axis))
        m_raw[static_cast<std::size_t>(axis - 1)] = raw;
}

void LinearityProcedure::tick()
{
    auto position = [this](int axis) {
        const auto i = static_cast<std::size_t>(axis - 1);
        return linearityPosition(m_raw[i], m_begin[i], m_end[i]);
    };
    if (!enabled || !validAxis(source) || !validAxis(corrected))
        return;
    // an axis without a position this tick leaves its bar where it was
    if (const int s = position(source); s >= 0)
        m_sourceBar = s;
    if (const int d = position(corrected); d >= 0)
        m_correctedBar = d;
    // The zone comes from the stored bar, so it is evaluated even when this tick brought no new
    // position. A zone stays reached until reset(), while its offset follows the latest tick spent
    // inside it.
    if (const int zone = linearityZone(m_correctedBar); zone > 0) {
        const auto z = static_cast<std::size_t>(zone - 1);
        m_zones[z] = true;
        // A source at 520 against a corrected axis at 500 gives 520 + 100 - 500 = 120 in zone 6.
        // Equal bars give 100, the neutral value.
        m_offsets[z] = std::clamp(
            m_sourceBar + linearity::kBias - m_correctedBar, -linearity::kOffsetLimit, linearity::kOffsetLimit);
    }
}

void LinearityProcedure::reset(ProfileDocument &doc)
{
    m_sourceBar = 0;
    m_correctedBar = 0;
    m_zones.fill(false);
    m_offsets.fill(0);
    CurveSet flat;
    flat.points.fill(0);
    storeCurveSet(doc, curve::kLinearitySet, flat);
    setCurveType(doc, kDisabled);
}

void LinearityProcedure::apply(ProfileDocument &doc) const
{
    CurveSet measured;
    // Offsets may run from -1000 to 1000, but a curve point holds 0..200: -30 is stored as 0 and
    // 250 as 200. Zones not reached still hold 0 from the reset.
    for (int z = 1; z <= linearity::kZones; ++z)
        measured.points[static_cast<std::size_t>(z - 1)] = std::clamp(offset(z), 0, curve::kMaximum);
    storeCurveSet(doc, curve::kLinearitySet, measured);
    setCurveType(doc, kLinearity);
}

bool LinearityProcedure::complete() const
{
    return std::all_of(m_zones.begin(), m_zones.end(), [](bool z) { return z; });
}

void LinearityProcedure::setCurveType(ProfileDocument &doc, int curveType) const
{
    // axis 0 is no axis: there is no cell to write
    if (!validAxis(corrected))
        return;
    doc.setCell(TableId::Axes, static_cast<std::size_t>(corrected), AxesColumns::of(doc).curve,
        std::string(vocab::kCurveTypes.text(curveType)));
}

std::string LinearityProcedure::sourceName(const ProfileDocument &doc) const
{
    return nameOf(doc, source);
}

std::string LinearityProcedure::correctedName(const ProfileDocument &doc) const
{
    return nameOf(doc, corrected);
}

} // namespace kxr
