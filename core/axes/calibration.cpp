/*
 * Measures the travel of twelve axes from live raw values and turns it into calibration points for
 * the axes table. A restart copies the table rows and picks each row's rule, then every tick feeds
 * the limits, the extreme sets, the history and the turn histogram of the ticked rows. The
 * histogram decides how many quarters an angle sensor's travel has to be shifted so that it no
 * longer crosses the zero. The points are worked out from the extreme sets and the history, and
 * the profile changes only when they are saved.
 */
#include "core/axes/calibration.h"

#include "core/axes/axes_table.h"
#include "core/profile/profile_schema.h"
#include "core/profile/vocabulary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kxr {

namespace {

constexpr std::string_view kSuggestions[] = { "----", "90°", "180°", "270°" };

// An empty cell counts like "---", so a row that was not filled in is treated as having no source
// or no name.
bool isNone(std::string_view source)
{
    return source.empty() || source == "---";
}

std::string padded3(long long v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%03lld", v);
    return buf;
}

std::string joined(const std::array<std::uint16_t, 4> &entries)
{
    std::string out;
    for (std::size_t i = 0; i < entries.size(); ++i)
        out += (i ? " " : "") + std::to_string(entries[i]);
    return out;
}

// S(x): shifted by k quarters, wrapping past the full turn
long long shifted(long long x, int quarter, int k)
{
    // One subtraction is enough for a value within the turn, since k is at most 3. With quarter
    // 4000 and k = 1, 15000 becomes 19000 and wraps to 3000. A result of exactly one full turn
    // stays as it is and does not become 0.
    const long long full = 4LL * quarter;
    long long s = x + static_cast<long long>(quarter) * k;
    if (s > full)
        s -= full;
    return s;
}

} // namespace

std::string_view offsetSuggestionText(int quarters)
{
    return quarters >= 0 && quarters < 4 ? kSuggestions[quarters] : kSuggestions[0];
}

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
long long roundHalfEven(double v)
{
    // the default rounding mode is to nearest, ties to even
    return std::llrint(v);
}

// The two sensors tested first have a fixed quarter whatever board they sit on. A KXR_Stick
// depends on board and sub-port: some pairs are angle sensors with a quarter of 4000, others get
// only an asymmetry limit. Everything else gets zeros, which turns the angle steps and the
// asymmetry test off.
CalibrationRule calibrationRule(std::string_view source, std::size_t b, long long subPort)
{
    using namespace board;
    if (source == "KXR_Sens" || source == "TLE5011")
        return { 15000, 0 };
    if (source != "KXR_Stick")
        return {};
    const bool firstSubPort = subPort == 1
        && (b == kVesk || b == kBng || b == kKrzQ9 || b == kOrin || b == kOrinVantorL || b == kOrinVantorR
            || b == kThrottleTessel);
    if (firstSubPort || (b == kSlave && subPort >= 1 && subPort <= 4))
        return { 4000, 0 };
    const bool orinPair = (b == kOrin || b == kOrinVantorL || b == kOrinVantorR) && (subPort == 3 || subPort == 4);
    const bool tessel = b == kThrottleTessel && (subPort == 2 || subPort == 3);
    if (orinPair || tessel)
        return { 0, 45 };
    return {};
}

void ExtremeSet::reset(bool largest)
{
    m_largest = largest;
    m_entries.fill(largest ? kCalibrationHighStart : kCalibrationLowStart);
}

// A value already in the set is dropped, so an axis held still cannot fill all four entries with
// one reading. Empty entries hold the weakest possible value and are therefore replaced first: in
// a new largest set, 500 takes the last entry and a second 500 changes nothing.
void ExtremeSet::offer(std::uint16_t v)
{
    if (std::ranges::find(m_entries, v) != m_entries.end())
        return;
    // the weakest entry goes; on ties the later one
    std::size_t weakest = 0;
    for (std::size_t i = 1; i < m_entries.size(); ++i)
        if (m_largest ? m_entries[i] <= m_entries[weakest] : m_entries[i] >= m_entries[weakest])
            weakest = i;
    if (m_largest ? v > m_entries[weakest] : v < m_entries[weakest])
        m_entries[weakest] = v;
}

// Empty entries are left out, so a set that is not yet full still gives a true mean: 500 and 503
// beside two empty entries give 501.5, rounded to 502.
long long ExtremeSet::mean() const
{
    const std::uint16_t empty = m_largest ? kCalibrationHighStart : kCalibrationLowStart;
    double sum = 0;
    int n = 0;
    for (std::uint16_t e : m_entries)
        if (e != empty) {
            sum += e;
            ++n;
        }
    return n ? roundHalfEven(sum / n) : 0;
}

long long CalibrationRow::midpoint() const
{
    return roundHalfEven(static_cast<double>(max + min) / 2.0);
}

// Only the two end bins matter, because they show on which side the travel touches the zero. With
// quarter 4000, a travel from 15000 over the zero to 1000 visits both; the answer 2 moves it to
// 7000..9000, clear of the wrap.
int offsetSuggestion(const CalibrationRow &row)
{
    if (row.rule.quarter == 0)
        return 0;
    const bool first = row.bins.front() > 0;
    const bool last = row.bins.back() > 0;
    if (first && last)
        return 2;
    if (first)
        return 1;
    if (last)
        return 3;
    return 0;
}

// Rows count from 1 in the image and from 0 in the array. The offset shares its field with other
// settings, so it is extracted from the value read.
AppliedOffsets appliedOffsets(std::span<const std::uint8_t> setup)
{
    AppliedOffsets out {};
    for (std::size_t n = 1; n <= kCalibrationRows; ++n)
        out[n - 1] = static_cast<int>(
            setup::axis::kOffset.get(readField(setup, setup::kAxis.at(n, setup::axis::kSmoothOffsetInvCal))));
    return out;
}

void CalibrationMeasurement::restart(const ProfileDocument &doc, const std::optional<AppliedOffsets> &applied)
{
    const auto cols = AxesColumns::of(doc);
    const auto cell
        = [&](std::size_t r, std::size_t c) -> const std::string & { return doc.cell(TableId::Axes, r, c); };
    m_active = 0;
    m_debugText.clear();
    for (std::size_t r = 1; r <= kCalibrationRows; ++r) {
        // A fresh row brings back the start values of all statistics, so nothing of the last
        // measurement survives a restart.
        CalibrationRow row;
        row.name = cell(r, cols.name);
        row.source = cell(r, cols.source);
        row.subPort = cellNumber(cell(r, cols.subPort)).value_or(0);
        row.calibrationType = cell(r, cols.calibration);
        row.offsetCell = cell(r, cols.offset);
        row.shown = !isNone(row.source);
        row.enabled = row.shown;
        // Counts rows with a source, ticked or not; with none, ticks and points do nothing.
        if (row.shown)
            ++m_active;

        const long long port = cellNumber(cell(r, cols.port)).value_or(0);
        // Only a KXR_Stick on ports 1 to 4 looks up a board. Other rows keep board 0, which
        // matches none of the board rules.
        if (row.source == "KXR_Stick" && port >= 1 && port <= 4) {
            const int chosen = doc.selected(selectControl(numberedName("sr_", static_cast<int>(port), 2, "_typ")));
            row.board = chosen > 0 ? static_cast<std::size_t>(chosen) : 0;
        }
        // Needs the board and the sub-port, so it has to come after both are set.
        row.rule = calibrationRule(row.source, row.board, row.subPort);
        if (row.source == "Virtual") {
            // nothing to measure: the row shows zeros until someone ticks it
            row.enabled = false;
            row.min = row.minC = row.cMax = row.max = 0;
        }
        row.offsetPosition
            = applied ? (*applied)[r - 1] : static_cast<int>(vocab::kOffsets.find(row.offsetCell).value_or(0));
        m_rows[r - 1] = std::move(row);
    }
}

void CalibrationMeasurement::tick(const std::array<std::uint16_t, kCalibrationRows> &raw, bool developer)
{
    m_debugText.clear();
    if (m_active <= 0)
        return;
    // the live monitor hands raw values to named axes only
    for (std::size_t r = 0; r < kCalibrationRows; ++r)
        tickRow(m_rows[r], isNone(m_rows[r].name) ? 0 : raw[r], developer);
}

// Takes the applied offset off the raw value first, then updates the statistics, and last derives
// the bar and its colour from them. The order matters, as the suggestion and the limits used for
// the bar must already include this sample.
void CalibrationMeasurement::tickRow(CalibrationRow &row, std::uint16_t raw, bool developer)
{
    // An unticked row goes back to the start limits on each tick and takes no samples. Its
    // history, bins and extreme sets keep what they held.
    if (!row.enabled) {
        row.raw = 0;
        row.min = kCalibrationLowStart;
        row.minC = kCalibrationHighStart;
        row.max = kCalibrationHighStart;
        row.cMax = kCalibrationLowStart;
        row.range = row.barMin = row.barPosition = row.barMax = 0;
        row.colour = kCalibrationBarNormal;
        return;
    }
    row.raw = raw;
    const int q = row.rule.quarter;
    const long long full = 4LL * q, half = 2LL * q;
    long long v = raw;
    // Undoes what the controller added, so the statistics hold unshifted values: with quarter 4000
    // and position 1, a raw 3000 becomes -1000 and wraps to 15000.
    if (row.offsetPosition > 0 && q > 0) {
        v -= static_cast<long long>(q) * row.offsetPosition;
        if (v < 0)
            v += full;
    }
    // The extreme sets hold 16-bit entries, so the value is clamped before it is narrowed.
    const auto sample = static_cast<std::uint16_t>(std::clamp<long long>(v, 0, 65535));

    std::shift_right(row.history.begin(), row.history.end(), 1);
    row.history[0] = v;

    row.min = std::min(row.min, v);
    row.max = std::max(row.max, v);
    row.minSet.offer(sample);
    row.maxSet.offer(sample);
    // Splits the travel at the half turn: the highest value below it and the lowest above it bound
    // the gap when the travel crosses the zero. A value exactly on the half belongs to neither
    // side. Without a quarter the half is 0, so the lower side stays empty.
    if (v < half) {
        row.minC = std::max(row.minC, v);
        row.minCSet.offer(sample);
    }
    if (v > half) {
        row.cMax = std::min(row.cMax, v);
        row.cMaxSet.offer(sample);
    }

    if (q > 0) {
        // the top half of the last sixteenth rounds to 16, and values past the full turn go
        // further: all of them belong to the last bin
        const long long bin = std::clamp<long long>(roundHalfEven(v / (q / 4.0)), 0, kTurnBins - 1);
        // The counter stops at a limit, as only visited or not visited is read from it.
        row.bins[static_cast<std::size_t>(bin)] = std::min(row.bins[static_cast<std::size_t>(bin)] + 1, kTurnBinLimit);
        row.mag.clear();
        for (int count : row.bins)
            row.mag += count > 0 ? '+' : '-';
    }

    row.barMin = row.min;
    row.barPosition = v;
    row.barMax = row.max;
    const int k = offsetSuggestion(row);
    row.suggestion = k;
    // With quarter 4000, k = 2, C/MAX 15000 and MIN/C 1000, the bar runs from 7000 to 9000, and a
    // value of 15500 shows at 7500. With only one side seen, the bar stays unshifted.
    if (k > 0 && row.minC != kCalibrationHighStart && row.cMax != kCalibrationLowStart) {
        // both sides of the half turn seen: show the travel as it reads once shifted
        row.barMin = shifted(row.cMax, q, k);
        row.barPosition = shifted(v, q, k);
        row.barMax = shifted(row.minC, q, k);
    }
    row.range = row.barMax - row.barMin;

    row.colour = kCalibrationBarNormal;
    if (row.rule.asymmetryLimit == 0) {
        const bool oneDetent = vocab::kCalibrationTypes.find(row.calibrationType) == std::optional<std::size_t>(2);
        // a bar without travel has no position to judge
        if (oneDetent && row.barMax != row.barMin) {
            // The position is in thousandths of the bar, and the normal colour covers the middle
            // 350..650. On a bar of 7000..9000, 7500 gives 250 and raises the alarm.
            const long long p = roundHalfEven(static_cast<double>(row.barPosition - row.barMin)
                / static_cast<double>(row.barMax - row.barMin) * 1000.0);
            if (p < 350 || p > 650)
                row.colour = kCalibrationBarAlarm;
        }
    } else if (developer) {
        // Compares the distances from the current value to both limits. With min 1000, max 3000
        // and v = 1800 they are 800 and 1200, so the longer one is 50 percent larger and passes a
        // limit of 45. A value on a limit gives a distance of 0, which skips the division and
        // alarms directly.
        const long long low = v - row.min, high = row.max - v;
        const long long big = std::max(low, high), small = std::min(low, high);
        long long asym = 0;
        if (small > 0)
            asym = roundHalfEven(static_cast<double>(big) * 100.0 / static_cast<double>(small) - 100.0);
        if (asym > row.rule.asymmetryLimit || small == 0 || big == 0)
            row.colour = kCalibrationBarAlarm;
        m_debugText += row.name + " [" + padded3(row.rule.asymmetryLimit) + "|" + padded3(asym) + "] ";
    }
}

std::optional<CalibrationPoints> CalibrationMeasurement::points(std::size_t r) const
{
    if (m_active <= 0 || r < 1 || r > kCalibrationRows)
        return std::nullopt;
    const CalibrationRow &row = m_rows[r - 1];
    if (!row.enabled)
        return std::nullopt;

    // The resting position is the mean of the last values, at most four, so the axis should be at
    // rest when the points are taken.
    double sum = 0;
    int n = 0;
    for (const auto &h : row.history)
        if (h) {
            sum += static_cast<double>(*h);
            ++n;
        }
    long long o = n ? roundHalfEven(sum / n) : 0;
    long long u = row.minSet.mean(), w = row.maxSet.mean(), b = row.minCSet.mean(), d = row.cMaxSet.mean();

    const int k = offsetSuggestion(row);
    CalibrationPoints p { u, o, o, w, std::string(offsetSuggestionText(k)) };
    // The points must be shifted by the same k that is stored as the offset, or they would not
    // match the readings once it is applied. With quarter 4000, k = 2, C/MAX 15000, rest 15900 and
    // MIN/C 1000, the result is 7000, 7900, 7900, 9000 and "180°".
    if (k >= 1) {
        const int q = row.rule.quarter;
        u = shifted(u, q, k);
        b = shifted(b, q, k);
        o = shifted(o, q, k);
        w = shifted(w, q, k);
        d = shifted(d, q, k);
        if (row.minC != kCalibrationHighStart && row.cMax != kCalibrationLowStart)
            p = { d, o, o, b, p.offset }; // the travel crosses the zero: it runs from C/MAX round to MIN/C
        else
            p = { u, o, o, w, p.offset };
    }
    return p;
}

std::vector<std::string> CalibrationMeasurement::save(ProfileDocument &doc) const
{
    std::vector<std::string> trace;
    const auto cols = AxesColumns::of(doc);
    for (std::size_t r = 1; r <= kCalibrationRows; ++r) {
        const auto p = points(r);
        if (!p)
            continue;
        const CalibrationRow &row = m_rows[r - 1];
        std::string history;
        double sum = 0;
        int n = 0;
        for (std::size_t i = 0; i < row.history.size(); ++i) {
            history += (i ? " " : "") + (row.history[i] ? std::to_string(*row.history[i]) : std::string("none"));
            if (row.history[i]) {
                sum += static_cast<double>(*row.history[i]);
                ++n;
            }
        }
        // Worked out again because the points are already shifted, while the trace shows the
        // values as measured.
        const long long o = n ? roundHalfEven(sum / n) : 0;
        trace.push_back("AXIS CALIBRATION [" + std::to_string(r) + "] R[" + std::to_string(o) + "][" + history + "] L["
            + std::to_string(row.minSet.mean()) + "][" + joined(row.minSet.entries()) + "] H["
            + std::to_string(row.maxSet.mean()) + "][" + joined(row.maxSet.entries()) + "] LC["
            + std::to_string(row.minCSet.mean()) + "][" + joined(row.minCSet.entries()) + "] HC["
            + std::to_string(row.cMaxSet.mean()) + "][" + joined(row.cMaxSet.entries()) + "]");

        doc.setCell(TableId::Axes, r, cols.calBeg, std::to_string(p->begin));
        doc.setCell(TableId::Axes, r, cols.calLow, std::to_string(p->low));
        doc.setCell(TableId::Axes, r, cols.calHgh, std::to_string(p->high));
        doc.setCell(TableId::Axes, r, cols.calEnd, std::to_string(p->end));
        doc.setCell(TableId::Axes, r, cols.offset, p->offset);
    }
    return trace;
}

// The search does not stop at a match, so the highest matching row wins.
std::optional<std::size_t> CalibrationMeasurement::triggerRow() const
{
    std::optional<std::size_t> found;
    for (std::size_t r = 1; r <= kCalibrationRows; ++r) {
        const CalibrationRow &row = m_rows[r - 1];
        if (row.source == "KXR_Stick" && (row.board == board::kOrinVantorL || row.board == board::kOrinVantorR)
            && row.subPort == 2)
            found = r;
    }
    return found;
}

} // namespace kxr
