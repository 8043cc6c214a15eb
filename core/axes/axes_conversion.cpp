/*
 * Translates the axes part of a profile between the packed device record and the document with its
 * table cells, selectors and spin edits. axesRecordToDocument and axesDocumentToRecord are mirror
 * images: each handles the axis rows first, through readAxis and writeAxis, then curves, axis
 * buttons, throttle, detents and the zoom divider. Both must agree on every bit position and
 * scale, so a change on one side needs its counterpart on the other. The record fields not named
 * here are left as they are.
 */
#include "core/axes/axes_conversion.h"

#include "core/axes/axes_table.h"
#include "core/profile/vocabulary.h"

#include <algorithm>
#include <string>

namespace kxr {

namespace {

// codes for shown ports 1..8 and 1..6
constexpr std::array<std::uint8_t, 8> kAnalogCodes { 8, 7, 6, 5, 2, 1, 12, 14 };
// The position in a list is the shown port less one, and shownPort searches the same list
// backwards, so a code may occur once per list. Neither list holds 0, which is left free to mean
// no port.
constexpr std::array<std::uint8_t, 6> kSensorCodes { 128, 64, 32, 16, 2, 1 };

// An empty span tells the callers that the source has no code list and its port is stored as a
// plain number.
std::span<const std::uint8_t> codesOf(std::string_view source)
{
    if (source == "Analog")
        return kAnalogCodes;
    if (source == "KXR_Sens" || source == "KXR_Sens2")
        return kSensorCodes;
    return {};
}

std::string decimal(unsigned value)
{
    return std::to_string(value);
}

// Spin edits hold whole numbers; the image takes them truncated to the field.
std::uint8_t digitByte(const ProfileDocument &doc, std::string_view name)
{
    // The step through long long drops the fraction and then keeps the low eight bits: 12.9 gives
    // 12, 300 gives 44 and -1 gives 255. Converting a negative or too large double straight to the
    // byte would be undefined.
    return static_cast<std::uint8_t>(static_cast<long long>(doc.digit(digitControl(name))));
}

// The same for sixteen bits: 25.5 gives 25 and 70000 gives 4464. It takes the value itself, not a
// control name, so that the caller can scale it first.
std::uint16_t digitWord(double value)
{
    return static_cast<std::uint16_t>(static_cast<long long>(value));
}

// A selector with nothing chosen stores its first item rather than a stray all-ones code.
unsigned selectedIndex(const ProfileDocument &doc, std::string_view name)
{
    return static_cast<unsigned>(std::max(doc.selected(selectControl(name)), 0));
}

// Fills row n, counted from 1, from the record. Packed numbers become list texts, decimal text or
// boolean cells, so the table holds text throughout.
void readAxis(const ConfigRecord &rec, ProfileDocument &doc, const AxesColumns &cols, std::size_t n)
{
    using namespace setup;
    using calibration::Slot;
    const auto byte = [&](Field f) { return rec.get(kAxis.at(n, f)); };
    const auto bits = [&](Field f, BitField b) { return rec.get(kAxis.at(n, f), b); };
    const auto set
        = [&](std::size_t column, std::string_view text) { doc.setCell(TableId::Axes, n, column, std::string(text)); };

    set(cols.name, vocab::kAxisNames.text(bits(axis::kName, BitField { 0, 4 })));
    set(cols.source, vocab::kSources.text(byte(axis::kSource)));
    // Read back from the cell because the port and the Virtual handling depend on the source's
    // text. It is a copy, since the calls below go on changing the document.
    const std::string source = doc.cell(TableId::Axes, n, cols.source);
    const bool isVirtual = source == "Virtual";

    // For a source with a code list the port is shown as its position in that list: an Analog axis
    // with code 6 shows port 3. A code that is not in the list shows 0.
    const auto port = static_cast<std::uint8_t>(byte(axis::kPort));
    set(cols.port, std::to_string(codesOf(source).empty() ? port : shownPort(source, port)));
    set(cols.subPort, decimal(bits(axis::kSubPortRelative, axis::kSubPort)));
    set(cols.inversion, boolCell(bits(axis::kSmoothOffsetInvCal, axis::kInversion) != 0));
    set(cols.offset, vocab::kOffsets.text(bits(axis::kSmoothOffsetInvCal, axis::kOffset)));
    set(cols.smooth, vocab::kSmoothing.text(bits(axis::kSmoothOffsetInvCal, axis::kSmooth)));
    set(cols.relative, vocab::kRelativeModes.text(bits(axis::kSubPortRelative, axis::kRelative)));
    set(cols.calibration, vocab::kCalibrationTypes.text(bits(axis::kSmoothOffsetInvCal, axis::kCalibration)));

    set(cols.calBeg, decimal(rec.calibration(n, Slot::Begin)));
    set(cols.calLow, decimal(rec.calibration(n, Slot::Low)));
    set(cols.calHgh, decimal(rec.calibration(n, Slot::High)));
    set(cols.calEnd, decimal(rec.calibration(n, Slot::End)));
    set(cols.logBeg, decimal(byte(axis::kLogBeg)));
    set(cols.logLow, decimal(byte(axis::kLogLow)));
    set(cols.logHgh, decimal(byte(axis::kLogHgh)));
    set(cols.logEnd, decimal(byte(axis::kLogEnd)));

    // Two dead zones share a byte, and the second byte pairs End with Hgh, not in the order of the
    // columns. A first byte of 83 is 5 * 16 + 3, so Beg is item 3 and Low is item 5.
    const unsigned dzBeg = bits(axis::kDeadZoneBegLow, axis::kLowNibble);
    const unsigned dzLow = bits(axis::kDeadZoneBegLow, axis::kHighNibble);
    const unsigned dzEnd = bits(axis::kDeadZoneEndHgh, axis::kLowNibble);
    const unsigned dzHgh = bits(axis::kDeadZoneEndHgh, axis::kHighNibble);
    const unsigned dzDyn = byte(axis::kDeadZoneDynamic);
    set(cols.dzBeg, vocab::kDeadZones.text(dzBeg));
    set(cols.dzLow, vocab::kDeadZones.text(dzLow));
    set(cols.dzHgh, vocab::kDeadZones.text(dzHgh));
    set(cols.dzEnd, vocab::kDeadZones.text(dzEnd));
    set(cols.dzDyn, decimal(dzDyn));

    // The first axes also have controls of their own beside the table row. They are copies:
    // writeAxis takes its values from the table cells, so a change made in these controls has to
    // reach the row before it can be stored.
    if (n <= kAxisGroupSplit) {
        const int i = static_cast<int>(n);
        doc.select(selectControl(numberedName("osi_lite_dzb_", i, 2)), static_cast<int>(dzBeg));
        doc.select(selectControl(numberedName("osi_lite_dzl_", i, 2)), static_cast<int>(dzLow));
        doc.select(selectControl(numberedName("osi_lite_dze_", i, 2)), static_cast<int>(dzEnd));
        doc.select(selectControl(numberedName("osi_lite_inv_", i, 2)),
            static_cast<int>(bits(axis::kSmoothOffsetInvCal, axis::kInversion)));
        // The spin edit shows hundredths of the stored byte, so 25 appears as 0.25, while the
        // table cell keeps 25.
        doc.setDigit(digitControl(numberedName("osi_lite_ddz_", i, 2)), dzDyn / 100.0);
    }

    set(cols.value, kEmptyCell);
    set(cols.rawValue, kEmptyCell);

    set(cols.curve, vocab::kCurveTypes.text(bits(axis::kCurveZoomTrimShift, axis::kCurve)));
    set(cols.zoom, boolCell(bits(axis::kCurveZoomTrimShift, axis::kZoom) != 0));
    set(cols.trim, boolCell(bits(axis::kCurveZoomTrimShift, axis::kTrim) != 0));
    set(cols.vrtInc, decimal(byte(axis::kVrtInc)));
    set(cols.vrtMid, decimal(byte(axis::kVrtMid)));
    set(cols.vrtDec, decimal(byte(axis::kVrtDec)));
    // only a Virtual axis keeps these in the image; other rows keep what the table held
    if (isVirtual) {
        set(cols.vrtStep, decimal(rec.calibration(n, Slot::Begin)));
        set(cols.vrtReset, decimal(rec.calibration(n, Slot::High)));
        set(cols.mixBegin, decimal(rec.calibration(n, Slot::Low)));
    }
    set(cols.mixAxis, decimal(bits(axis::kMix, axis::kMixAxis)));
    set(cols.mixMode, vocab::kMixModes.text(bits(axis::kMix, axis::kMixMode)));
    set(cols.mixProp, decimal(byte(axis::kMixProp)));
    // Bit k belongs to column ab[k]: a byte of 5 ticks the first and the third.
    const unsigned ab = byte(axis::kAxisToButton);
    for (std::size_t k = 0; k < 8; ++k)
        set(cols.ab[k], boolCell((ab >> k) & 1u));
    set(cols.shift, vocab::kAxisShiftStates.text(bits(axis::kCurveZoomTrimShift, axis::kShift)));

    // Has to come after the calibration cells were filled above: for a Virtual axis those slots
    // hold the step, mix begin and reset, which would otherwise show up as calibration values.
    if (isVirtual) {
        for (std::size_t c :
            { cols.calBeg, cols.calLow, cols.calHgh, cols.calEnd, cols.logBeg, cols.logLow, cols.logHgh, cols.logEnd })
            set(c, "0");
    }
}

// The reverse of readAxis for row n. It builds each packed byte from several cells and replaces it
// whole, so no earlier bits of the row's bytes survive.
void writeAxis(const ProfileDocument &doc, ConfigRecord &rec, const AxesColumns &cols, std::size_t n)
{
    using namespace setup;
    using calibration::Slot;
    const auto cell = [&](std::size_t column) -> const std::string & { return doc.cell(TableId::Axes, n, column); };
    // Keeps the low eight bits of the sum, so what a field's top part carries past bit 7 is
    // dropped.
    const auto put = [&](Field f, unsigned value) { rec.set(kAxis.at(n, f), static_cast<std::uint8_t>(value)); };
    const auto index
        = [&](const Vocabulary &list, std::size_t column) { return static_cast<unsigned>(list.indexOf(cell(column))); };

    put(axis::kName, index(vocab::kAxisNames, cols.name));
    put(axis::kSource, index(vocab::kSources, cols.source));
    const std::string &source = cell(cols.source);
    const bool isVirtual = source == "Virtual";
    // Text that is not a number counts as port 0, which portCode turns into code 0 for the sources
    // with a list.
    const long long port = cellNumber(cell(cols.port)).value_or(0);
    put(axis::kPort, codesOf(source).empty() ? static_cast<std::uint8_t>(port) : portCode(source, port));

    // a sub-port above 15 runs into the relative bits, as the firmware has always been sent it
    put(axis::kSubPortRelative, cellByte(cell(cols.subPort)) + index(vocab::kRelativeModes, cols.relative) * 16);
    // Smoothing takes bits 0 to 2, offset 3 and 4, inversion 5 and calibration 6 and 7. Smoothing
    // 2, offset 1, inverted, calibration 1 gives 2 + 8 + 32 + 64 = 106. The masks stop one field
    // from running into the next.
    put(axis::kSmoothOffsetInvCal,
        (cell(cols.inversion) == kTrue ? 32u : 0u) + (index(vocab::kOffsets, cols.offset) & 3u) * 8
            + (index(vocab::kSmoothing, cols.smooth) & 7u)
            + ((index(vocab::kCalibrationTypes, cols.calibration) * 64) & 0xC0u));

    rec.setCalibration(n, Slot::Begin, cellWord(cell(cols.calBeg)));
    rec.setCalibration(n, Slot::Low, cellWord(cell(cols.calLow)));
    rec.setCalibration(n, Slot::High, cellWord(cell(cols.calHgh)));
    rec.setCalibration(n, Slot::End, cellWord(cell(cols.calEnd)));
    put(axis::kLogBeg, cellByte(cell(cols.logBeg)));
    put(axis::kLogLow, cellByte(cell(cols.logLow)));
    put(axis::kLogHgh, cellByte(cell(cols.logHgh)));
    put(axis::kLogEnd, cellByte(cell(cols.logEnd)));

    // Beg is masked to its four bits; Low needs no mask because put cuts off whatever passes bit
    // 7. Items 3 and 5 give 3 + 5 * 16 = 83.
    put(axis::kDeadZoneBegLow,
        (index(vocab::kDeadZones, cols.dzBeg) & 15u) + index(vocab::kDeadZones, cols.dzLow) * 16);
    put(axis::kDeadZoneEndHgh,
        (index(vocab::kDeadZones, cols.dzEnd) & 15u) + index(vocab::kDeadZones, cols.dzHgh) * 16);
    put(axis::kDeadZoneDynamic, cellByte(cell(cols.dzDyn)));

    // The curve takes bits 0 to 2, zoom is 8, trim is 16 and the shift state starts at 32. Curve 1
    // with zoom and shift state 2 gives 1 + 8 + 64 = 73. The curve's index is added without a
    // mask, so it must stay below 8 or it would change the zoom bit.
    put(axis::kCurveZoomTrimShift,
        index(vocab::kCurveTypes, cols.curve) + (cell(cols.zoom) == kTrue ? 8u : 0u)
            + (cell(cols.trim) == kTrue ? 16u : 0u) + index(vocab::kAxisShiftStates, cols.shift) * 32);
    put(axis::kVrtInc, cellByte(cell(cols.vrtInc)));
    put(axis::kVrtMid, cellByte(cell(cols.vrtMid)));
    put(axis::kVrtDec, cellByte(cell(cols.vrtDec)));
    // Must stay after the calibration writes above, because a Virtual axis reuses three of those
    // slots and its step, reset and mix begin have to win. The End slot keeps what calEnd gave.
    if (isVirtual) {
        rec.setCalibration(n, Slot::Begin, cellWord(cell(cols.vrtStep)));
        rec.setCalibration(n, Slot::High, cellWord(cell(cols.vrtReset)));
        rec.setCalibration(n, Slot::Low, cellWord(cell(cols.mixBegin)));
    }

    // The axis number sits in the low four bits and the mode above it: axis 3 with mode 2 gives
    // 35. An axis number above 15 would change the mode.
    put(axis::kMix, cellByte(cell(cols.mixAxis)) + ((index(vocab::kMixModes, cols.mixMode) * 16) & 0xF0u));
    put(axis::kMixProp, cellByte(cell(cols.mixProp)));
    unsigned ab = 0;
    for (std::size_t k = 0; k < 8; ++k)
        if (cell(cols.ab[k]) == kTrue)
            ab |= 1u << k;
    put(axis::kAxisToButton, ab);
}

} // namespace

// Analog port 1 gives 8 and port 3 gives 6; port 9 is past the list and gives 0. A source without
// a list keeps the low eight bits of the number.
std::uint8_t portCode(std::string_view source, long long port)
{
    const auto codes = codesOf(source);
    if (codes.empty())
        return static_cast<std::uint8_t>(port);
    if (port < 1 || port > static_cast<long long>(codes.size()))
        return 0;
    return codes[static_cast<std::size_t>(port - 1)];
}

// Undoes portCode for listed sources: Analog code 12 is port 7. Since 0 is in neither list, a port
// stored as 0 comes back as 0.
int shownPort(std::string_view source, std::uint8_t code)
{
    const auto codes = codesOf(source);
    if (codes.empty())
        return code;
    const auto it = std::find(codes.begin(), codes.end(), code);
    return it == codes.end() ? 0 : static_cast<int>(it - codes.begin()) + 1;
}

// Overwrites the document's axes part from the record and reports each axis as idle, with the
// report's entry n - 1 belonging to row n.
AxesReadReport axesRecordToDocument(const ConfigRecord &rec, ProfileDocument &doc)
{
    using namespace setup;
    const AxesColumns cols = AxesColumns::of(doc);
    AxesReadReport report;
    for (std::size_t n = 1; n <= kAxisRows; ++n) {
        readAxis(rec, doc, cols, n);
        report.axisStatusColours[n - 1] = kAxisStatusIdle;
    }

    const char *letters = "abcd";
    // Curve sets 1 to 4 carry the letters a to d in their control names, and their points are
    // counted from 1 to 11. The writer builds the same names.
    for (std::size_t s = 1; s <= 4; ++s) {
        const std::string letter(1, letters[s - 1]);
        doc.select(selectControl("crv_typ_" + letter), rec.get(kCurveSet.at(s, curve::kType)));
        for (std::size_t p = 1; p <= 11; ++p)
            doc.setDigit(digitControl(numberedName("crv_eq_" + letter + "_", static_cast<int>(p), 2)),
                rec.get(kCurveSet.at(s, curve::kPoint[p])));
    }

    // One bit per axis button, with button k in bit k - 1: a value of 5 sets buttons 1 and 3 to
    // the second item.
    const unsigned types = rec.get(kAxisButtonTypes);
    for (int k = 1; k <= 8; ++k)
        doc.select(selectControl(numberedName("ab_typ_", k)), static_cast<int>((types >> (k - 1)) & 1u));
    // This call is given nothing but the document, so the types can reach it only through the
    // selectors set just above. The begin and end values follow after it.
    applyAxisButtonTypes(doc);
    for (int k = 1; k <= 8; ++k) {
        const auto slot = static_cast<std::size_t>(k);
        const bool hardware = ((types >> (k - 1)) & 1u) != 0;
        // Types with a clear bit store begin and end in half steps: 25 in the record shows as
        // 12.5, and the writer doubles it back to 25. With the bit set the number is shown as
        // stored.
        const double scale = hardware ? 1.0 : 0.5;
        doc.setDigit(digitControl(numberedName("ab_axs_", k)), rec.get(kAxisButton.at(slot, axis_button::kAxis)));
        doc.setDigit(
            digitControl(numberedName("ab_beg_", k)), rec.get(kAxisButton.at(slot, axis_button::kBegin)) * scale);
        doc.setDigit(
            digitControl(numberedName("ab_end_", k)), rec.get(kAxisButton.at(slot, axis_button::kEnd)) * scale);
    }

    doc.setDigit(digitControl("sf_thr_bnom"), rec.get(kThrottleButton));
    doc.select(selectControl("sf_thr_bmod"), static_cast<int>(rec.get(kThrottleModeDeadZone, kThrottleMode)));
    doc.setDigit(digitControl("sf_thr_dz"), rec.get(kThrottleModeDeadZone, kThrottleDeadZone));
    doc.setDigit(digitControl("sf_thr_asrc"), rec.get(kThrottlePrimary));
    doc.setDigit(digitControl("sf_thr_adsc"), rec.get(kThrottleSecondary));
    doc.select(selectControl("sf_zon_prm_mod"), static_cast<int>(rec.get(kDetentPrimaryMode, BitField { 0, 4 })));
    doc.setDigit(digitControl("sf_zon_prm_sw_low"), rec.get(kDetentPrimaryLow));
    doc.setDigit(digitControl("sf_zon_prm_sw_hgh"), rec.get(kDetentPrimaryHigh));
    doc.select(selectControl("sf_zon_sec_mod"), static_cast<int>(rec.get(kDetentSecondaryMode, BitField { 0, 4 })));
    doc.setDigit(digitControl("sf_zon_sec_sw_low"), rec.get(kDetentSecondaryLow));
    doc.setDigit(digitControl("sf_zon_sec_sw_hgh"), rec.get(kDetentSecondaryHigh));
    doc.setDigit(digitControl("osi_zm_del"), rec.get(kZoomDivider));
    return report;
}

// Not const on the document because it also puts the empty mark into the value and raw value cells
// of each row, as reading does. Those two columns have no field in the record.
void axesDocumentToRecord(ProfileDocument &doc, ConfigRecord &rec)
{
    using namespace setup;
    const AxesColumns cols = AxesColumns::of(doc);
    for (std::size_t n = 1; n <= kAxisRows; ++n) {
        writeAxis(doc, rec, cols, n);
        doc.setCell(TableId::Axes, n, cols.value, std::string(kEmptyCell));
        doc.setCell(TableId::Axes, n, cols.rawValue, std::string(kEmptyCell));
    }

    const char *letters = "abcd";
    for (std::size_t s = 1; s <= 4; ++s) {
        const std::string letter(1, letters[s - 1]);
        rec.set(kCurveSet.at(s, curve::kType), static_cast<std::uint8_t>(selectedIndex(doc, "crv_typ_" + letter)));
        for (std::size_t p = 1; p <= 11; ++p)
            rec.set(kCurveSet.at(s, curve::kPoint[p]),
                digitByte(doc, numberedName("crv_eq_" + letter + "_", static_cast<int>(p), 2)));
    }

    unsigned types = 0;
    for (int k = 1; k <= 8; ++k) {
        const auto slot = static_cast<std::size_t>(k);
        // Only the second item, index 1, counts as hardware; with nothing chosen the button gets a
        // clear bit and the doubled scale.
        const bool hardware = doc.selected(selectControl(numberedName("ab_typ_", k))) == 1;
        if (hardware)
            types |= 1u << (k - 1);
        // Scaling comes before the cut to whole numbers, so half steps survive: 12.5 becomes 25,
        // while 12.3 becomes 24.6 and is stored as 24.
        const double scale = hardware ? 1.0 : 2.0;
        rec.set(kAxisButton.at(slot, axis_button::kAxis), digitByte(doc, numberedName("ab_axs_", k)));
        rec.set(kAxisButton.at(slot, axis_button::kBegin),
            digitWord(doc.digit(digitControl(numberedName("ab_beg_", k))) * scale));
        rec.set(kAxisButton.at(slot, axis_button::kEnd),
            digitWord(doc.digit(digitControl(numberedName("ab_end_", k))) * scale));
    }
    // Written after the loop, once all eight bits have been collected.
    rec.set(kAxisButtonTypes, static_cast<std::uint8_t>(types));

    rec.set(kThrottleButton, digitByte(doc, "sf_thr_bnom"));
    // The mode fills the low four bits and the dead zone the high four: mode 2 with dead zone 3
    // gives 50. The cast drops what does not fit, so a dead zone of 17 would be stored as 1.
    rec.set(kThrottleModeDeadZone,
        static_cast<std::uint8_t>((selectedIndex(doc, "sf_thr_bmod") & 15u) + digitByte(doc, "sf_thr_dz") * 16u));
    rec.set(kThrottlePrimary, digitByte(doc, "sf_thr_asrc"));
    rec.set(kThrottleSecondary, digitByte(doc, "sf_thr_adsc"));
    // a detent set without a mode keeps zeros in the image, whatever its fields hold
    const auto detent = [&](const char *prefix, Field mode, Field low, Field high) {
        const int chosen = doc.selected(selectControl(std::string(prefix) + "_mod"));
        // Covers both a selector with nothing chosen and its first item, index 0. Such a set reads
        // back with zero limits, so the values typed into its fields do not outlast a write and a
        // read.
        const bool active = chosen > 0;
        rec.set(mode, static_cast<std::uint8_t>(active ? chosen : 0));
        rec.set(low, active ? digitWord(doc.digit(digitControl(std::string(prefix) + "_sw_low"))) : 0);
        rec.set(high, active ? digitWord(doc.digit(digitControl(std::string(prefix) + "_sw_hgh"))) : 0);
    };
    // The prefix must match the control names used when reading: sf_zon_prm becomes
    // sf_zon_prm_mod, sf_zon_prm_sw_low and sf_zon_prm_sw_hgh.
    detent("sf_zon_prm", kDetentPrimaryMode, kDetentPrimaryLow, kDetentPrimaryHigh);
    detent("sf_zon_sec", kDetentSecondaryMode, kDetentSecondaryLow, kDetentSecondaryHigh);
    rec.set(kZoomDivider, digitByte(doc, "osi_zm_del"));
}

} // namespace kxr
