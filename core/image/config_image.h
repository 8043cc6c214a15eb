#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kxr {

// The controller's 1024-byte memory and the 985-byte record the tool keeps a profile in.
// Every offset later code needs is declared here, once. Multi-byte fields are little-endian.

// A field of the setup region: its offset and width in bytes.
struct Field {
    std::size_t offset;
    std::size_t width = 1;
};

// A run of equal fields numbered from 1 (LED n, axis n, encoder n ...).
struct FieldArray {
    std::size_t offset;
    std::size_t stride;
    std::size_t count;
    std::size_t width = stride;

    // Item n, 1-based like the controls that name them.
    constexpr Field operator[](std::size_t n) const { return Field { offset + (n - 1) * stride, width }; }
    // A sub-field of item n; its offset counts from the start of the item.
    constexpr Field at(std::size_t n, Field sub) const
    {
        return Field { offset + (n - 1) * stride + sub.offset, sub.width };
    }
};

// Some bits of a byte or word.
struct BitField {
    unsigned shift;
    unsigned bits;

    constexpr unsigned mask() const { return ((1u << bits) - 1u) << shift; }
    constexpr unsigned get(unsigned word) const { return (word & mask()) >> shift; }
    constexpr unsigned put(unsigned word, unsigned value) const
    {
        return (word & ~mask()) | ((value << shift) & mask());
    }
};

namespace device {
inline constexpr std::size_t kSize = 1024;
inline constexpr std::size_t kSetupBegin = 0;
inline constexpr std::size_t kSetupSize = 872;
inline constexpr std::size_t kUnusedBegin = 872; // the tool writes 0xFF there
inline constexpr std::size_t kUnusedSize = 39;
inline constexpr std::size_t kCalibrationBegin = 911;
inline constexpr std::size_t kCalibrationSize = 96;
inline constexpr std::size_t kOptionsBegin = 1007;
inline constexpr std::size_t kOptionsSize = 17;
inline constexpr std::size_t kProfileOptionsBegin = 1016;
inline constexpr std::size_t kProfileOptionsSize = 7;
} // namespace device

namespace record {
inline constexpr std::size_t kSize = 985;
inline constexpr std::size_t kSetupBegin = 0;
inline constexpr std::size_t kCalibrationBegin = 872;
inline constexpr std::size_t kOptionsBegin = 968;
} // namespace record

// Record offset of a device address, or nothing for the unused gap 872..910.
std::optional<std::size_t> recordOffsetOfDevice(std::size_t deviceAddress);
// Device address of a record offset (which must be below record::kSize).
std::size_t deviceAddressOfRecord(std::size_t recordOffset);

// Setup region map (device 0..871, record 0..871).
namespace setup {
inline constexpr Field kCrcA { 0, 2 };
inline constexpr Field kCrcARange { 2, 823 }; // bytes 2..824
inline constexpr Field kComposition { 2 };
namespace composition {
inline constexpr BitField kAxes1To8 { 0, 1 }; // or buttons assigned, or POV byte not 0
inline constexpr BitField kAxes9To12 { 1, 1 }; // or split with more than 32 buttons
inline constexpr BitField kMoreThan64 { 2, 1 };
inline constexpr BitField kMoreThan96 { 3, 1 };
inline constexpr BitField kUsageBits { 0, 4 }; // cleared in "OUT Slave" mode
inline constexpr BitField kSplit { 4, 1 };
inline constexpr BitField kOutSlave { 5, 1 };
inline constexpr BitField kBootDelay { 6, 2 };
} // namespace composition

inline constexpr FieldArray kGripLedColour { 3, 1, 4 }; // stk_led_rgb_1..4
inline constexpr FieldArray kMasterLed { 7, 1, 20 }; // cnt_led_rgb_n / cnt_led_typ_n
namespace led {
inline constexpr BitField kColour { 0, 6 };
inline constexpr BitField kType { 6, 2 };
} // namespace led
inline constexpr Field kSlavePort { 27 };
inline constexpr FieldArray kSlaveLed { 28, 1, 20 };
inline constexpr Field kExtPort { 48 };
inline constexpr FieldArray kExtLed { 49, 1, 10 };
inline constexpr FieldArray kDirectPin { 59, 1, 8 }; // hw_bd_n
inline constexpr FieldArray kRowPin { 67, 1, 8 }; // hw_br_n
inline constexpr FieldArray kColumnPin { 75, 1, 8 }; // hw_bc_n
inline constexpr FieldArray kButtonPhysical { 83, 1, 128 }; // 0 = not assigned
inline constexpr FieldArray kButtonBehaviour { 211, 1, 128 };
namespace behaviour {
inline constexpr BitField kMode { 0, 4 };
inline constexpr BitField kShift { 4, 3 };
inline constexpr BitField kDelay { 7, 1 };
} // namespace behaviour
inline constexpr Field kPovHats { 339 };
namespace pov {
inline constexpr BitField kPov1 { 0, 2 };
inline constexpr BitField kPov2 { 2, 2 };
inline constexpr BitField kPovAxes { 4, 4 }; // axes named POV-X or POV-Y
} // namespace pov

// The 16 mode slots share one order: btn_mode_1.._5, the detent, zoom and trim functions,
// then btn_mode_09.._16.
inline constexpr std::size_t kModeSlots = 16;
inline constexpr FieldArray kModeButton { 340, 1, kModeSlots };
inline constexpr FieldArray kModeIndication { 356, 1, kModeSlots }; // led::kColour, led::kType
inline constexpr FieldArray kModeLedTarget { 372, 1, kModeSlots }; // the colour button's tag
inline constexpr Field kMode0LedTarget { 388 };
inline constexpr Field kMode0Colour { 389 };

inline constexpr FieldArray kAlpsHat { 390, 6, 8 };
namespace alps {
inline constexpr Field kMode { 0 };
inline constexpr Field kCentre { 1 };
inline constexpr Field kUp { 2 };
inline constexpr Field kRight { 3 };
inline constexpr Field kDown { 4 };
inline constexpr Field kLeft { 5 };
} // namespace alps
inline constexpr Field kTimers { 438 };
namespace timers {
inline constexpr BitField kEncoder { 0, 4 };
inline constexpr BitField kButton { 4, 4 };
} // namespace timers
inline constexpr Field kLongTimer { 439 };
inline constexpr FieldArray kEncoder { 440, 3, 8 };
namespace encoder {
inline constexpr Field kMode { 0 };
inline constexpr Field kButtonA { 1 };
inline constexpr Field kButtonB { 2 };
} // namespace encoder
inline constexpr FieldArray kTogglePair { 464, 2, 6 };
namespace toggle {
inline constexpr Field kButtonA { 0 };
inline constexpr Field kButtonB { 1 };
// Mode bits of pair n in kToggleModes.
constexpr BitField modeA(unsigned n)
{
    return BitField { 2 * (n - 1), 1 };
}
constexpr BitField modeB(unsigned n)
{
    return BitField { 2 * (n - 1) + 1, 1 };
}
} // namespace toggle
inline constexpr Field kToggleModes { 476, 2 };
inline constexpr FieldArray kChain { 478, 3, 4 };
namespace chain {
inline constexpr Field kDataLine { 0 }; // one-hot: bit k = data line k
inline constexpr Field kType { 1 };
inline constexpr Field kCount { 2 };
inline constexpr BitField kByteCount { 0, 4 };
inline constexpr BitField kEnabled { 7, 1 };
} // namespace chain

inline constexpr FieldArray kAxis { 490, 19, 12 };
namespace axis {
inline constexpr Field kName { 0 }; // bits 0-3
inline constexpr Field kSource { 1 };
inline constexpr Field kPort { 2 }; // port code, see the axes conversion
inline constexpr Field kSubPortRelative { 3 };
inline constexpr BitField kSubPort { 0, 4 };
inline constexpr BitField kRelative { 4, 4 };
inline constexpr Field kSmoothOffsetInvCal { 4 };
inline constexpr BitField kSmooth { 0, 3 };
inline constexpr BitField kOffset { 3, 2 };
inline constexpr BitField kInversion { 5, 1 };
inline constexpr BitField kCalibration { 6, 2 };
inline constexpr Field kCurveZoomTrimShift { 5 };
inline constexpr BitField kCurve { 0, 3 };
inline constexpr BitField kZoom { 3, 1 };
inline constexpr BitField kTrim { 4, 1 };
inline constexpr BitField kShift { 5, 3 };
inline constexpr Field kVrtInc { 6 };
inline constexpr Field kVrtMid { 7 };
inline constexpr Field kVrtDec { 8 };
inline constexpr Field kDeadZoneBegLow { 9 }; // low nibble DZ BEG, high nibble DZ LOW
inline constexpr Field kDeadZoneEndHgh { 10 }; // low nibble DZ END, high nibble DZ HGH
inline constexpr BitField kLowNibble { 0, 4 };
inline constexpr BitField kHighNibble { 4, 4 };
inline constexpr Field kDeadZoneDynamic { 11 };
inline constexpr Field kLogBeg { 12 };
inline constexpr Field kLogLow { 13 };
inline constexpr Field kLogHgh { 14 };
inline constexpr Field kLogEnd { 15 };
inline constexpr Field kMix { 16 };
inline constexpr BitField kMixAxis { 0, 4 };
inline constexpr BitField kMixMode { 4, 4 };
inline constexpr Field kMixProp { 17 };
inline constexpr Field kAxisToButton { 18 }; // bit k-1 = ABk
} // namespace axis

inline constexpr FieldArray kCurveSet { 718, 12, 4 };
namespace curve {
inline constexpr Field kType { 0 };
inline constexpr FieldArray kPoint { 1, 1, 11 };
} // namespace curve
inline constexpr Field kAxisButtonTypes { 766 }; // bit k-1 = type of axis button k
inline constexpr FieldArray kAxisButton { 767, 5, 8 };
namespace axis_button {
inline constexpr Field kAxis { 0 };
inline constexpr Field kBegin { 1, 2 };
inline constexpr Field kEnd { 3, 2 };
} // namespace axis_button
inline constexpr Field kThrottleButton { 807 }; // sf_thr_bnom
inline constexpr Field kThrottleModeDeadZone { 808 };
inline constexpr BitField kThrottleMode { 0, 4 }; // sf_thr_bmod
inline constexpr BitField kThrottleDeadZone { 4, 4 }; // sf_thr_dz
inline constexpr Field kThrottlePrimary { 809 }; // sf_thr_asrc
inline constexpr Field kThrottleSecondary { 810 }; // sf_thr_adsc
inline constexpr Field kDetentPrimaryMode { 811 }; // bits 0-3
inline constexpr Field kDetentPrimaryLow { 812, 2 };
inline constexpr Field kDetentPrimaryHigh { 814, 2 };
inline constexpr Field kDetentSecondaryMode { 816 };
inline constexpr Field kDetentSecondaryLow { 817, 2 };
inline constexpr Field kDetentSecondaryHigh { 819, 2 };
inline constexpr Field kZoomDivider { 821 }; // osi_zm_del
inline constexpr Field kSessionResetButton { 822 }; // osi_rst_knp
inline constexpr Field kSleepPower { 823, 2 };
namespace sleep_power {
inline constexpr BitField kSleepTime { 0, 14 };
inline constexpr BitField kUsbSuspend { 14, 1 };
inline constexpr BitField kVccControl { 15, 1 };
} // namespace sleep_power

inline constexpr Field kCrcB { 825, 2 };
inline constexpr Field kCrcBRange { 827, 45 }; // bytes 827..871
inline constexpr Field kCompositionCopy { 827 };
inline constexpr Field kVendorId { 828, 2 };
inline constexpr Field kProductId { 830, 2 };
inline constexpr Field kDeviceName { 832, 25 };
inline constexpr Field kDeviceOptions { 857 };
namespace device_options {
inline constexpr BitField kSide { 0, 2 };
inline constexpr BitField kOutSlave { 2, 1 };
inline constexpr BitField kNoTwist { 3, 1 };
} // namespace device_options
inline constexpr FieldArray kAxisUsage { 858, 1, 12 }; // '0'..'7' for X..Dial, else 0
namespace axis_usage {
inline constexpr unsigned kNames = 8; // axis names 1..8 (X..Dial) have a usage
inline constexpr unsigned kFirstCode = '0'; // the code of axis name 1
} // namespace axis_usage
inline constexpr Field kAssignedButtons { 870 };
inline constexpr Field kPovHatsCopy { 871 };
} // namespace setup

// Calibration block: four 16-bit slots per axis. A "Virtual" axis keeps Vrt.Step, Mix.Begin and
// Vrt.Reset in slots 1..3 instead.
namespace calibration {
inline constexpr std::size_t kAxes = 12;
inline constexpr std::size_t kBytesPerAxis = 8;
enum class Slot : std::size_t { Begin = 1, Low = 2, High = 3, End = 4 };
// Record offset of a slot of axis n (1..12).
constexpr std::size_t recordOffset(std::size_t axis, Slot slot)
{
    return record::kCalibrationBegin + (axis - 1) * kBytesPerAxis + (static_cast<std::size_t>(slot) - 1) * 2;
}
} // namespace calibration

// The seven profile option bytes (device 1016..1022, options-block bytes 9..15).
struct ProfileOptions {
    std::uint8_t panel = 0; // panel key index
    std::uint8_t flags = 0;
    std::uint8_t grip = 0; // grip key index
    std::uint8_t base = 0; // base key index
    std::uint8_t pcb = 0; // PCB list index

    static constexpr BitField kSide { 0, 2 }; // 1 left, 2 right
    static constexpr BitField kDeviceMode { 2, 2 };
    static constexpr BitField kNoTwist { 4, 1 };
    static constexpr BitField kSplit { 5, 1 };

    // Offsets within the seven bytes as read from device 1016.
    static constexpr std::size_t kPanelByte = 0;
    static constexpr std::size_t kFlagsByte = 1;
    static constexpr std::size_t kGripByte = 2;
    static constexpr std::size_t kBaseByte = 4;
    static constexpr std::size_t kPcbByte = 6;
    static constexpr std::size_t kFirstOptionsBlockByte = 9; // device 1016 within the options block

    // An erased cell reads 0xFF; that means "nothing chosen", i.e. 0.
    static ProfileOptions fromDeviceBytes(std::span<const std::uint8_t, device::kProfileOptionsSize> bytes);
    // The 17-byte options block as the profile page builds it: unused bytes 0xFF, the last 0.
    std::array<std::uint8_t, device::kOptionsSize> optionsBlock() const;

    friend bool operator==(const ProfileOptions &, const ProfileOptions &) = default;
};

std::uint16_t readField(std::span<const std::uint8_t> bytes, Field field);
void writeField(std::span<std::uint8_t> bytes, Field field, std::uint16_t value);

// Which of the two sealed regions check out.
struct CrcCheck {
    bool regionA = false;
    bool regionB = false;
    bool ok() const { return regionA && regionB; }
};

// Seal and check work on anything that starts with the setup region: the record or a
// device-layout image.
void sealSetup(std::span<std::uint8_t> bytes);
CrcCheck checkSetup(std::span<const std::uint8_t> bytes);

// The in-memory configuration record.
class ConfigRecord {
public:
    ConfigRecord() { m_bytes.fill(0); }

    std::span<std::uint8_t, record::kSize> bytes() { return m_bytes; }
    std::span<const std::uint8_t, record::kSize> bytes() const { return m_bytes; }
    std::span<std::uint8_t> setup() { return std::span(m_bytes).first(device::kSetupSize); }
    std::span<const std::uint8_t> setup() const { return std::span(m_bytes).first(device::kSetupSize); }
    std::span<std::uint8_t> calibrationBlock()
    {
        return std::span(m_bytes).subspan(record::kCalibrationBegin, device::kCalibrationSize);
    }
    std::span<std::uint8_t> optionsBlock() { return std::span(m_bytes).subspan(record::kOptionsBegin); }
    std::span<const std::uint8_t> optionsBlock() const { return std::span(m_bytes).subspan(record::kOptionsBegin); }

    std::uint16_t get(Field field) const { return readField(m_bytes, field); }
    void set(Field field, std::uint16_t value) { writeField(m_bytes, field, value); }
    unsigned get(Field field, BitField bits) const { return bits.get(get(field)); }
    void set(Field field, BitField bits, unsigned value)
    {
        set(field, static_cast<std::uint16_t>(bits.put(get(field), value)));
    }

    std::uint16_t calibration(std::size_t axis, calibration::Slot slot) const;
    void setCalibration(std::size_t axis, calibration::Slot slot, std::uint16_t value);

    // One byte per character, low 8 bits of its code, at most 25, 0-padded.
    void setDeviceName(std::u32string_view name);
    // Up to the first 0 byte.
    std::u32string deviceName() const;

    ProfileOptions profileOptions() const;

    void clearSetup(); // the editors-to-record conversion starts from zeros
    void seal() { sealSetup(m_bytes); }
    CrcCheck check() const { return checkSetup(m_bytes); }

    friend bool operator==(const ConfigRecord &, const ConfigRecord &) = default;

private:
    std::array<std::uint8_t, record::kSize> m_bytes;
};

// The controller's memory in device layout.
class ConfigImage {
public:
    ConfigImage() { m_bytes.fill(0xFF); }

    // Unused bytes stay 0xFF.
    static ConfigImage fromRecord(const ConfigRecord &record);
    ConfigRecord toRecord() const;

    std::span<std::uint8_t, device::kSize> bytes() { return m_bytes; }
    std::span<const std::uint8_t, device::kSize> bytes() const { return m_bytes; }
    ProfileOptions profileOptions() const;

    void seal() { sealSetup(m_bytes); }
    CrcCheck check() const { return checkSetup(m_bytes); }

    friend bool operator==(const ConfigImage &, const ConfigImage &) = default;

private:
    std::array<std::uint8_t, device::kSize> m_bytes;
};

} // namespace kxr
