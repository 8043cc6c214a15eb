/*
 * Holds one axis row as editable values between open, which reads it from the table, and store,
 * which writes it back and runs the table check. List cells become positions in their
 * vocabularies, and numbers are clamped to their limits. In between, the rule methods adjust the
 * values to each other: source and calibration supply default points, inversion mirrors them, and
 * virtual buttons force trim. Edits stay in the editor until store, and checkName compares with
 * the table, so it must be called again after the name changes.
 */
#include "core/axes/axis_editor.h"

#include "core/profile/vocabulary.h"

#include <algorithm>
#include <cmath>

namespace kxr {

namespace {

// These are positions in vocab::kSources, compared with the source value, so they must change
// along with that list.
constexpr int kAnalog = 2;
constexpr int kSensor = 5; // "KXR_Sens"
constexpr int kStick = 6;
// Positions in vocab::kCalibrationTypes, tied to that list's order in the same way.
constexpr int kWithCenter = 1;
constexpr int kOneDetent = 2;
constexpr int kBothDetents = 3;

// Each centre is half its full scale. applySourceRules also uses these numbers to recognise a
// default left by the other kind of source.
constexpr long kSensorFull = 60000;
constexpr long kSensorCentre = 30000;
constexpr long kAnalogFull = 16000;
constexpr long kAnalogCentre = 8000;

// Text not in the list gives -1, which itemText turns into an empty string, so store does not
// bring the unknown text back.
int position(const Vocabulary &list, std::string_view text)
{
    const auto found = list.find(text);
    return found ? static_cast<int>(*found) : -1;
}

// Text that is no number counts as 0. Unlike cellByte, a value too large stops at the limit: "300"
// with a limit of 100 gives 100.
long number(std::string_view text, long maximum)
{
    return std::clamp<long>(static_cast<long>(cellNumber(text).value_or(0)), 0, maximum);
}

std::string itemText(const Vocabulary &list, int index)
{
    return index < 0 ? std::string() : std::string(list.text(static_cast<std::size_t>(index)));
}

// A mirrored point may fall below 0 when it lay beyond the full scale; the field stays in range.
long mirrored(long full, long point)
{
    return std::clamp<long>(full - point, 0, axis_limits::kCalibration);
}

} // namespace

std::string nameClashMessage(std::string_view name, std::string_view rowLabel)
{
    std::string text = "Name \"";
    text += name;
    text += "\" is allready used for axis ";
    text += rowLabel;
    return text;
}

// A bad row returns false and leaves the previously opened row and its values in place. Otherwise
// the values are loaded first, then blank rows are cleared, then defaults are filled in, and the
// name is checked last.
bool AxisEditor::open(const ProfileDocument &doc, std::size_t row)
{
    if (row < 1 || row > kAxisRows)
        return false;
    m_row = row;
    const AxesColumns cols = AxesColumns::of(doc);
    const auto cell = [&](std::size_t column) -> const std::string & { return doc.cell(TableId::Axes, row, column); };
    AxisEditorValues &v = m_values;
    v.name = position(vocab::kAxisNames, cell(cols.name));
    v.source = position(vocab::kSources, cell(cols.source));
    v.port = number(cell(cols.port), axis_limits::kPort);
    v.subPort = number(cell(cols.subPort), axis_limits::kPort);
    v.inversion = cell(cols.inversion) == kTrue;
    v.offset = position(vocab::kOffsets, cell(cols.offset));
    v.smooth = position(vocab::kSmoothing, cell(cols.smooth));
    v.calibration = position(vocab::kCalibrationTypes, cell(cols.calibration));
    v.calBeg = number(cell(cols.calBeg), axis_limits::kCalibration);
    v.calLow = number(cell(cols.calLow), axis_limits::kCalibration);
    v.calHgh = number(cell(cols.calHgh), axis_limits::kCalibration);
    v.calEnd = number(cell(cols.calEnd), axis_limits::kCalibration);
    v.logBeg = number(cell(cols.logBeg), axis_limits::kPercent);
    v.logLow = number(cell(cols.logLow), axis_limits::kPercent);
    v.logHgh = number(cell(cols.logHgh), axis_limits::kPercent);
    v.logEnd = number(cell(cols.logEnd), axis_limits::kPercent);
    v.dzBeg = position(vocab::kDeadZones, cell(cols.dzBeg));
    v.dzLow = position(vocab::kDeadZones, cell(cols.dzLow));
    v.dzHgh = position(vocab::kDeadZones, cell(cols.dzHgh));
    v.dzEnd = position(vocab::kDeadZones, cell(cols.dzEnd));
    // The cell holds hundredths: "25" becomes 0.25 before the clamp, and store multiplies by 100
    // to write it back.
    v.dzDyn = std::clamp(
        static_cast<double>(cellNumber(cell(cols.dzDyn)).value_or(0)) / 100.0, 0.0, axis_limits::kDynamicDeadBand);
    v.curve = position(vocab::kCurveTypes, cell(cols.curve));
    v.zoom = cell(cols.zoom) == kTrue;
    v.trim = cell(cols.trim) == kTrue;
    // Mind the names: column "Vrt.Mid." holds the reset button, while column "Vrt.Reset" holds the
    // value to reset to. store uses the same pairing.
    v.vrtUp = number(cell(cols.vrtInc), axis_limits::kButton);
    v.vrtReset = number(cell(cols.vrtMid), axis_limits::kButton);
    v.vrtDown = number(cell(cols.vrtDec), axis_limits::kButton);
    v.vrtStep = number(cell(cols.vrtStep), axis_limits::kAxisValue);
    v.vrtResetValue = number(cell(cols.vrtReset), axis_limits::kAxisValue);
    v.mixAxis = number(cell(cols.mixAxis), axis_limits::kPort);
    v.mixMode = position(vocab::kMixModes, cell(cols.mixMode));
    v.mixProp = number(cell(cols.mixProp), axis_limits::kPercent);
    v.mixBegin = number(cell(cols.mixBegin), axis_limits::kAxisValue);
    for (std::size_t k = 0; k < 8; ++k)
        v.ab[k] = cell(cols.ab[k]) == kTrue;
    v.shift = position(vocab::kAxisShiftStates, cell(cols.shift));
    v.relative = position(vocab::kRelativeModes, cell(cols.relative));

    // Clearing must come before the source rules, which then set the logical end to 100 again. The
    // calibration end stays 0, as no source is chosen yet.
    if (cell(cols.name) == kEmptyCell && cell(cols.source) == kEmptyCell)
        clear();
    applyCalibrationLayout();
    applySourceRules();
    checkName(doc);
    return true;
}

// Looks only at the open row's group, 1..8 or 9..12, and leaves the error empty when there is no
// clash.
void AxisEditor::checkName(const ProfileDocument &doc)
{
    m_nameError.clear();
    // The test relies on "---" being first and "[service]" last in the list. A name not in the
    // list is -1 and also stops here.
    if (!isOpen() || m_values.name <= 0 || m_values.name == static_cast<int>(vocab::kAxisNames.size()) - 1)
        return; // "---" and "[service]" never clash
    const std::string name(vocab::kAxisNames.text(static_cast<std::size_t>(m_values.name)));
    const AxesColumns cols = AxesColumns::of(doc);
    const bool firstGroup = m_row <= kAxisGroupSplit;
    const std::size_t from = firstGroup ? 1 : kAxisGroupSplit + 1;
    const std::size_t to = firstGroup ? kAxisGroupSplit : kAxisRows;
    // The loop does not stop at the first match, so the message names the last clashing row: with
    // matches in rows 2 and 5 it says "P5". The open row is skipped, because the table still holds
    // its own stored name.
    for (std::size_t r = from; r <= to; ++r) {
        if (r != m_row && doc.cell(TableId::Axes, r, cols.name) == name)
            m_nameError = nameClashMessage(name, doc.cell(TableId::Axes, r, cols.num));
    }
}

// Fills in points that are 0 and replaces a default belonging to the other kind of source; other
// values are kept. It can therefore run after every change, but an end point of 0 does not survive
// it for these sources.
void AxisEditor::applySourceRules()
{
    AxisEditorValues &v = m_values;
    const bool sensor = v.source == kSensor;
    const bool analog = v.source == kAnalog || v.source == kStick;
    const bool centred = v.calibration == kWithCenter;
    if (v.logEnd == 0)
        v.logEnd = 100;
    // Switching from analog to sensor turns an end of 16000 into 60000, while a calibrated 15000
    // stays.
    if (sensor && (v.calEnd == 0 || v.calEnd == kAnalogFull))
        v.calEnd = kSensorFull;
    if (analog && (v.calEnd == 0 || v.calEnd == kSensorFull))
        v.calEnd = kAnalogFull;
    if (centred && v.logLow == 0)
        v.logLow = 50;
    // The centre follows the same idea, 8000 becoming 30000, but only for "With center"; a detent
    // position is not replaced.
    if (sensor && centred && (v.calLow == 0 || v.calLow == kAnalogCentre))
        v.calLow = kSensorCentre;
    if (analog && centred && (v.calLow == 0 || v.calLow == kSensorCentre))
        v.calLow = kAnalogCentre;
}

// The low point serves as centre or as first detent, so its label changes with the type. The high
// point is shown only with two detents, though its label is always set.
CalibrationLayout AxisEditor::calibrationLayout(int calibration)
{
    CalibrationLayout layout;
    layout.highLabel = "Detent #2";
    switch (calibration) {
    case kWithCenter:
        layout.showLow = true;
        layout.lowLabel = "Center";
        break;
    case kOneDetent:
        layout.showLow = true;
        layout.lowLabel = "Detent #1";
        break;
    case kBothDetents:
        layout.showLow = true;
        layout.showHigh = true;
        layout.lowLabel = "Detent #1";
        break;
    default:
        layout.lowLabel = "Center";
        break;
    }
    return layout;
}

// The rules run first because choosing a centre may call for a default centre point, which the
// fields about to be shown should hold.
CalibrationLayout AxisEditor::applyCalibrationLayout()
{
    applySourceRules();
    return calibrationLayout(m_values.calibration);
}

// Mirroring the points keeps the calibration matched to the reversed axis. Nothing happens when
// the state is unchanged, since a second mirroring would turn the points back.
void AxisEditor::setInversion(bool on)
{
    AxisEditorValues &v = m_values;
    if (v.inversion == on)
        return;
    v.inversion = on;
    // Every source other than the sensor is mirrored on the 16000 scale.
    const long full = v.source == kSensor ? kSensorFull : kAnalogFull;
    // The old points are copied first because each new one is built from another's old value. On
    // the 16000 scale, 1000 and 14000 become 2000 and 15000.
    const long b = v.calBeg, l = v.calLow, h = v.calHgh, e = v.calEnd;
    v.calEnd = mirrored(full, b);
    v.calBeg = mirrored(full, e);
    switch (v.calibration) {
    case kWithCenter:
    case kOneDetent:
        v.calLow = mirrored(full, l);
        break;
    case kBothDetents:
        // The detents also trade places so that low stays below high: 4000 and 10000 become 6000
        // and 12000.
        v.calHgh = mirrored(full, l);
        v.calLow = mirrored(full, h);
        break;
    default:
        break;
    }
}

// Applies to sources listed after kVirtual. One assigned virtual button is enough, while a step or
// reset value alone is not. Trim is only switched on here, never off.
void AxisEditor::applyTrimRule()
{
    const AxisEditorValues &v = m_values;
    if (v.source > kVirtual && (v.vrtUp > 0 || v.vrtReset > 0 || v.vrtDown > 0))
        m_values.trim = true;
}

// The row number, mix settings, button flags and shift state are kept. Storing afterwards still
// empties the mix and shift cells, because the name becomes "---" and the table check blanks such
// a row.
void AxisEditor::clear()
{
    AxisEditorValues &v = m_values;
    v.name = v.source = v.offset = v.smooth = v.relative = v.calibration = 0;
    v.dzBeg = v.dzLow = v.dzHgh = v.dzEnd = 0;
    v.curve = 0;
    v.port = v.subPort = 0;
    v.calBeg = v.calLow = v.calHgh = v.calEnd = 0;
    v.logBeg = v.logLow = v.logHgh = v.logEnd = 0;
    v.dzDyn = 0;
    v.vrtUp = v.vrtReset = v.vrtDown = v.vrtStep = v.vrtResetValue = 0;
    v.inversion = v.zoom = v.trim = false;
}

// An empty result means there is nothing to confirm. store does not look at the name error, so the
// caller has to ask before calling it.
std::string AxisEditor::saveWarning() const
{
    if (m_nameError.empty())
        return {};
    // the first letter of the last "CANCEL" is Cyrillic, as the message has always read
    return "Warning, logical setup error " + m_nameError + "\r\n"
        + "Windows DirectX cannot normally detect multiple axes with the same name.\r\n"
        + "press \"OK\" if you shure, \"\xD0\xA1" + "ANCEL\" to return to the setup";
}

// With no row open, only the table check runs. Otherwise the trim rule comes first so that its
// result is among the values written.
AxisNameFlags AxisEditor::store(ProfileDocument &doc)
{
    if (!isOpen())
        return checkAxesTable(doc);
    applyTrimRule();
    const AxisEditorValues &v = m_values;
    const std::size_t row = m_row;

    // The simplified view has controls for rows 1..8 only, and they must agree with the table. The
    // high dead zone has no counterpart there.
    if (row <= kAxisGroupSplit) {
        const int i = static_cast<int>(row);
        doc.select(selectControl(numberedName("osi_lite_inv_", i, 2)), v.inversion ? 1 : 0);
        doc.select(selectControl(numberedName("osi_lite_dzb_", i, 2)), v.dzBeg);
        doc.select(selectControl(numberedName("osi_lite_dzl_", i, 2)), v.dzLow);
        doc.select(selectControl(numberedName("osi_lite_dze_", i, 2)), v.dzEnd);
        doc.setDigit(digitControl(numberedName("osi_lite_ddz_", i, 2)), v.dzDyn);
    }

    const AxesColumns cols = AxesColumns::of(doc);
    const auto set
        = [&](std::size_t column, std::string text) { doc.setCell(TableId::Axes, row, column, std::move(text)); };
    const auto num = [&](std::size_t column, long value) { set(column, std::to_string(value)); };
    const auto flag = [&](std::size_t column, bool on) { set(column, std::string(boolCell(on))); };
    set(cols.name, itemText(vocab::kAxisNames, v.name));
    set(cols.source, itemText(vocab::kSources, v.source));
    num(cols.port, v.port);
    num(cols.subPort, v.subPort);
    flag(cols.inversion, v.inversion);
    set(cols.offset, itemText(vocab::kOffsets, v.offset));
    set(cols.smooth, itemText(vocab::kSmoothing, v.smooth));
    set(cols.calibration, itemText(vocab::kCalibrationTypes, v.calibration));
    // All four points are written whatever the type; the table check below then zeroes those that
    // "With center" or "No center" do not use.
    num(cols.calBeg, v.calBeg);
    num(cols.calLow, v.calLow);
    num(cols.calHgh, v.calHgh);
    num(cols.calEnd, v.calEnd);
    num(cols.logBeg, v.logBeg);
    num(cols.logLow, v.logLow);
    num(cols.logHgh, v.logHgh);
    num(cols.logEnd, v.logEnd);
    set(cols.dzBeg, itemText(vocab::kDeadZones, v.dzBeg));
    set(cols.dzLow, itemText(vocab::kDeadZones, v.dzLow));
    set(cols.dzHgh, itemText(vocab::kDeadZones, v.dzHgh));
    set(cols.dzEnd, itemText(vocab::kDeadZones, v.dzEnd));
    // nearbyint rounds ties to even in the default rounding mode
    num(cols.dzDyn, static_cast<long>(std::nearbyint(v.dzDyn * 100.0)));
    set(cols.curve, itemText(vocab::kCurveTypes, v.curve));
    flag(cols.zoom, v.zoom);
    flag(cols.trim, v.trim);
    // Writes each value to the column open read it from, so the crossed reset names must stay
    // matched.
    num(cols.vrtInc, v.vrtUp);
    num(cols.vrtMid, v.vrtReset);
    num(cols.vrtDec, v.vrtDown);
    num(cols.vrtStep, v.vrtStep);
    num(cols.vrtReset, v.vrtResetValue);
    num(cols.mixAxis, v.mixAxis);
    set(cols.mixMode, itemText(vocab::kMixModes, v.mixMode));
    num(cols.mixProp, v.mixProp);
    num(cols.mixBegin, v.mixBegin);
    for (std::size_t k = 0; k < 8; ++k)
        flag(cols.ab[k], v.ab[k]);
    set(cols.shift, itemText(vocab::kAxisShiftStates, v.shift));
    set(cols.relative, itemText(vocab::kRelativeModes, v.relative));
    // The check may change cells just written, for example the high calibration point under "With
    // center". The editor's values are not read back, so they can differ from the table until open
    // is called again.
    return checkAxesTable(doc);
}

} // namespace kxr
