#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kxr {

// Feature report ids and their lengths including the id byte.
namespace report {
inline constexpr std::uint8_t kCommandId = 2;
inline constexpr std::size_t kCommandLength = 37;
inline constexpr std::uint8_t kStatusId = 3;
inline constexpr std::size_t kStatusLength = 209;
inline constexpr std::uint8_t kShiftId = 4;
inline constexpr std::size_t kShiftLength = 3;
inline constexpr std::uint8_t kIdentityId = 255;
inline constexpr std::size_t kIdentityLength = 131;
} // namespace report

// Command codes, byte 1 of the command report.
enum class Command : std::uint8_t {
    ReadMemory = 1,
    WriteMemory = 2,
    Apply = 3,
    Restart = 10,
    EnterBootloader = 11,
    JoystickStop = 13,
    JoystickStart = 14,
    GripExchange = 21,
    PortPassThrough = 22,
    PortAnswer = 23,
    LedRestore = 100,
    LedPreviewStatus = 101,
    LedPreviewMaster = 102,
    LedPreviewSlave = 103,
    LedPreviewExtension = 104,
};

// Sub-commands of the grip exchange (command 21, byte 14).
enum class GripRequest : std::uint8_t { Query = 0, SetValue = 1, JumpToBootloader = 2 };

// Command report, id 2: id, command, 16-bit address (or port, 0), length, 32 payload bytes.
// Always built from zero; unused bytes stay 0.
class CommandReport {
public:
    static constexpr std::size_t kCommandOffset = 1;
    static constexpr std::size_t kAddressOffset = 2; // low byte first; port for 21-23
    static constexpr std::size_t kLengthOffset = 4;
    static constexpr std::size_t kPayloadOffset = 5;
    static constexpr std::size_t kMaxPayload = 32;
    // command 21: sub-command and its argument sit inside the payload area
    static constexpr std::size_t kGripRequestOffset = 14;
    static constexpr std::size_t kGripArgumentOffset = 15;
    static constexpr std::size_t kGripStatusCount = 9;
    static constexpr std::size_t kPortAnswerLength = 6;

    CommandReport() { m_bytes[0] = report::kCommandId; }
    explicit CommandReport(std::span<const std::uint8_t, report::kCommandLength> bytes);

    std::uint8_t command() const { return m_bytes[kCommandOffset]; }
    std::uint16_t address() const;
    std::uint8_t port() const { return m_bytes[kAddressOffset]; }
    std::uint8_t length() const { return m_bytes[kLengthOffset]; }
    std::span<const std::uint8_t> payload() const { return std::span(m_bytes).subspan(kPayloadOffset); }
    std::span<std::uint8_t> payload() { return std::span(m_bytes).subspan(kPayloadOffset); }

    void setCommand(Command c) { m_bytes[kCommandOffset] = static_cast<std::uint8_t>(c); }
    void setAddress(std::uint16_t address);
    void setPort(std::uint8_t port);
    void setLength(std::uint8_t length) { m_bytes[kLengthOffset] = length; }

    std::span<std::uint8_t, report::kCommandLength> bytes() { return m_bytes; }
    std::span<const std::uint8_t, report::kCommandLength> bytes() const { return m_bytes; }

private:
    std::array<std::uint8_t, report::kCommandLength> m_bytes {};
};

// Builders, one per command of the table.
namespace request {
CommandReport readMemory(std::uint16_t address, std::uint8_t length);
// at most 32 bytes of data are taken
CommandReport writeMemory(std::uint16_t address, std::span<const std::uint8_t> data);
CommandReport apply();
CommandReport restart();
CommandReport enterBootloader();
// the firmware page sends it bare, the identity and grip transfers with length 1
CommandReport joystickStop(std::uint8_t length = 0);
CommandReport joystickStart();
CommandReport gripExchange(std::uint8_t port, GripRequest what, std::uint8_t argument = 0, std::uint8_t length = 0);
// the fixed value the grip firmware expects with the jump request
inline constexpr std::uint8_t kGripBootloaderKey = 0xD5;
CommandReport gripJumpToBootloader(std::uint8_t port);
CommandReport portPassThrough(std::uint8_t port, std::span<const std::uint8_t> payload);
CommandReport portAnswer(std::uint8_t port);
// commands 13 and 14 aimed at one port: the controller stops or resumes polling it
CommandReport portPollStop(std::uint8_t port);
CommandReport portPollResume(std::uint8_t port);
// the byte a grip bootloader command n (1..8) travels as: n in the low four bits, then
// (1 + its zero bits) mod 4 and its one bits mod 4 as two 2-bit checks
std::uint8_t gripBootCommand(std::uint8_t n);
CommandReport ledRestore();
// command 101..104 with one colour byte (+128) per LED
CommandReport ledPreview(Command which, std::span<const std::uint8_t> codes);
} // namespace request

// A grip bootloader's status as the port answer (command 23) carries it in bytes 5..10.
struct GripBootAnswer {
    static constexpr std::size_t kTypeOffset = CommandReport::kPayloadOffset;
    static constexpr std::size_t kSubVersionOffset = kTypeOffset + 1;
    static constexpr std::size_t kCrcOffset = kTypeOffset + 2; // low byte first
    static constexpr std::size_t kAddressOffset = kTypeOffset + 4; // low byte first

    std::uint8_t type = 0;
    std::uint8_t subVersion = 0;
    std::uint16_t crc = 0;
    std::uint16_t address = 0;

    static GripBootAnswer from(const CommandReport &answer);
    friend bool operator==(const GripBootAnswer &, const GripBootAnswer &) = default;
};

// Status report, id 3, read only.
class StatusReport {
public:
    static constexpr std::size_t kAxes = 12;
    static constexpr std::size_t kButtons = 128;
    static constexpr std::size_t kChains = 4;

    static constexpr std::size_t kPcbOffset = 1;
    static constexpr std::size_t kUptimeOffset = 2; // hours, minutes, seconds
    static constexpr std::size_t kRawOffset = 5;
    static constexpr std::size_t kOutputOffset = 29;
    static constexpr std::size_t kLinkErrorOffset = 53;
    static constexpr std::size_t kButtonOffset = 65;
    static constexpr std::size_t kShiftOffset = 193;
    static constexpr std::size_t kChainWordOffset = 194;
    static constexpr std::size_t kChainErrorOffset = 202;
    static constexpr std::size_t kVoltageOffset = 206;
    static constexpr std::size_t kLifetimeOffset = 207;

    static constexpr std::uint8_t kButtonPressed = 0x80;
    static constexpr std::uint8_t kCountMask = 0x7F; // bit 7 of error counts is not part of them
    static constexpr std::uint8_t kVoltageAlarm = 0x80;

    StatusReport() { m_bytes[0] = report::kStatusId; }
    explicit StatusReport(std::span<const std::uint8_t, report::kStatusLength> bytes);

    std::uint8_t pcbIndex() const { return m_bytes[kPcbOffset]; }
    std::uint8_t uptimeHours() const { return m_bytes[kUptimeOffset]; }
    std::uint8_t uptimeMinutes() const { return m_bytes[kUptimeOffset + 1]; }
    std::uint8_t uptimeSeconds() const { return m_bytes[kUptimeOffset + 2]; }
    // index 0..11
    std::uint16_t axisRaw(std::size_t axis) const { return word(kRawOffset + 2 * axis); }
    std::uint16_t axisOutput(std::size_t axis) const { return word(kOutputOffset + 2 * axis); }
    std::uint8_t linkErrors(std::size_t axis) const { return m_bytes[kLinkErrorOffset + axis] & kCountMask; }
    // index 0..127
    bool buttonPressed(std::size_t button) const { return m_bytes[kButtonOffset + button] & kButtonPressed; }
    std::uint8_t buttonLines(std::size_t button) const { return m_bytes[kButtonOffset + button] & 0x7F; }
    std::uint8_t shiftState() const { return m_bytes[kShiftOffset]; }
    std::uint16_t chainWord(std::size_t chain) const { return word(kChainWordOffset + 2 * chain); }
    std::uint8_t chainErrors(std::size_t chain) const { return m_bytes[kChainErrorOffset + chain] & kCountMask; }
    std::uint8_t voltageTenths() const { return m_bytes[kVoltageOffset] & 0x7F; }
    bool voltageAlarm() const { return m_bytes[kVoltageOffset] & kVoltageAlarm; }
    std::uint16_t lifetime() const { return word(kLifetimeOffset); }

    void setPcbIndex(std::uint8_t v) { m_bytes[kPcbOffset] = v; }
    void setUptime(std::uint8_t hours, std::uint8_t minutes, std::uint8_t seconds);
    void setAxisRaw(std::size_t axis, std::uint16_t v) { setWord(kRawOffset + 2 * axis, v); }
    void setAxisOutput(std::size_t axis, std::uint16_t v) { setWord(kOutputOffset + 2 * axis, v); }
    void setLinkErrors(std::size_t axis, std::uint8_t raw) { m_bytes[kLinkErrorOffset + axis] = raw; }
    void setButton(std::size_t button, bool pressed, std::uint8_t lines = 0);
    void setShiftState(std::uint8_t v) { m_bytes[kShiftOffset] = v; }
    void setChainWord(std::size_t chain, std::uint16_t v) { setWord(kChainWordOffset + 2 * chain, v); }
    void setChainErrors(std::size_t chain, std::uint8_t raw) { m_bytes[kChainErrorOffset + chain] = raw; }
    void setVoltage(std::uint8_t tenths, bool alarm);
    void setLifetime(std::uint16_t v) { setWord(kLifetimeOffset, v); }

    std::span<std::uint8_t, report::kStatusLength> bytes() { return m_bytes; }
    std::span<const std::uint8_t, report::kStatusLength> bytes() const { return m_bytes; }

private:
    std::uint16_t word(std::size_t at) const { return static_cast<std::uint16_t>(m_bytes[at] | m_bytes[at + 1] << 8); }
    void setWord(std::size_t at, std::uint16_t v);

    std::array<std::uint8_t, report::kStatusLength> m_bytes {};
};

// Shift report, id 4: mode flags and one byte passed along unchanged.
class ShiftReport {
public:
    static constexpr std::uint8_t kShiftLevels = 0x1F; // bits 0-4: levels 1..5
    static constexpr std::uint8_t kDetents = 0x20; // "DTNT"
    static constexpr std::uint8_t kZoom = 0x40; // "ZOOM"
    static constexpr std::uint8_t kTrim = 0x80; // "TRM"

    ShiftReport() { m_bytes[0] = report::kShiftId; }
    explicit ShiftReport(std::span<const std::uint8_t, report::kShiftLength> bytes);

    std::uint8_t flags() const { return m_bytes[1]; }
    std::uint8_t extra() const { return m_bytes[2]; }
    void setFlags(std::uint8_t v) { m_bytes[1] = v; }
    void setExtra(std::uint8_t v) { m_bytes[2] = v; }

    std::span<std::uint8_t, report::kShiftLength> bytes() { return m_bytes; }
    std::span<const std::uint8_t, report::kShiftLength> bytes() const { return m_bytes; }

private:
    std::array<std::uint8_t, report::kShiftLength> m_bytes {};
};

// Identity report, id 255: operation letter, block number 0-4, 64 little-endian words.
class IdentityReport {
public:
    static constexpr std::uint8_t kRead = 'R';
    static constexpr std::uint8_t kWrite = 'W';
    static constexpr std::size_t kOperationOffset = 1;
    static constexpr std::size_t kBlockOffset = 2;
    static constexpr std::size_t kWordsOffset = 3;
    static constexpr std::size_t kWords = 64;
    static constexpr std::uint8_t kBlocks = 5;

    IdentityReport() { m_bytes[0] = report::kIdentityId; }
    explicit IdentityReport(std::span<const std::uint8_t, report::kIdentityLength> bytes);

    std::uint8_t operation() const { return m_bytes[kOperationOffset]; }
    std::uint8_t block() const { return m_bytes[kBlockOffset]; }
    std::uint16_t word(std::size_t i) const;
    std::array<std::uint16_t, kWords> words() const;

    void setOperation(std::uint8_t op) { m_bytes[kOperationOffset] = op; }
    void setBlock(std::uint8_t block) { m_bytes[kBlockOffset] = block; }
    void setWord(std::size_t i, std::uint16_t v);
    void setWords(const std::array<std::uint16_t, kWords> &words);

    std::span<std::uint8_t, report::kIdentityLength> bytes() { return m_bytes; }
    std::span<const std::uint8_t, report::kIdentityLength> bytes() const { return m_bytes; }

private:
    std::array<std::uint8_t, report::kIdentityLength> m_bytes {};
};

// Output reports of the controller's bootloader: a page, leave (start the firmware), and the
// factory reset of the configuration. Byte 0 is the report id 0; unused bytes stay 0.
namespace bootloader {
inline constexpr std::size_t kPageLength = 259;
inline constexpr std::size_t kRecordOffset = 1;
inline constexpr std::size_t kMaxRecord = kPageLength - kRecordOffset; // 258
inline constexpr std::size_t kMarkerOffset = 1; // leave and reset: bytes 1 and 2
inline constexpr std::uint8_t kLeaveMarker = 0xFF;
inline constexpr std::size_t kFactoryResetLength = 131;
inline constexpr std::uint8_t kFactoryResetMarker = 0xEE;

using PageReport = std::array<std::uint8_t, kPageLength>;
using FactoryResetReport = std::array<std::uint8_t, kFactoryResetLength>;

// at most kMaxRecord bytes are taken
PageReport page(std::span<const std::uint8_t> record);
PageReport leave();
FactoryResetReport factoryReset();
} // namespace bootloader

// "02 01 F8 03 ..." for the trace channel
std::string hexDump(std::span<const std::uint8_t> bytes);

} // namespace kxr
