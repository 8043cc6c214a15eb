/*
 * Builds and reads the fixed-length byte reports exchanged with the controller, its grips and its
 * bootloader. Builders start from a zeroed report and fill in only the fields their command uses;
 * the caller does the sending. Constructors taking a span copy the bytes without checking the id.
 * Words are put together byte by byte, low byte first, so the layout does not depend on the host's
 * byte order.
 */
#include "device/protocol/reports.h"

#include "core/image/hex_text.h"

#include <algorithm>
#include <bit>

namespace kxr {

CommandReport::CommandReport(std::span<const std::uint8_t, report::kCommandLength> bytes)
{
    std::ranges::copy(bytes, m_bytes.begin());
}

std::uint16_t CommandReport::address() const
{
    // Bytes F8 03 give 0x03F8; the shift binds tighter than the or.
    return static_cast<std::uint16_t>(m_bytes[kAddressOffset] | m_bytes[kAddressOffset + 1] << 8);
}

void CommandReport::setAddress(std::uint16_t address)
{
    m_bytes[kAddressOffset] = static_cast<std::uint8_t>(address & 0xFF);
    m_bytes[kAddressOffset + 1] = static_cast<std::uint8_t>(address >> 8);
}

// The port shares its bytes with the address, so setPort and setAddress overwrite each other.
// Clearing the high byte makes address() equal the port.
void CommandReport::setPort(std::uint8_t port)
{
    m_bytes[kAddressOffset] = port;
    m_bytes[kAddressOffset + 1] = 0;
}

namespace request {

namespace {

CommandReport bare(Command c)
{
    CommandReport r;
    r.setCommand(c);
    return r;
}

} // namespace

CommandReport readMemory(std::uint16_t address, std::uint8_t length)
{
    CommandReport r = bare(Command::ReadMemory);
    r.setAddress(address);
    r.setLength(length);
    return r;
}

// The length byte holds the count after the cut: 40 bytes of data go out as 32, with no sign to
// the caller. Longer data has to be split beforehand, with the address advanced for each part.
CommandReport writeMemory(std::uint16_t address, std::span<const std::uint8_t> data)
{
    CommandReport r = bare(Command::WriteMemory);
    const auto n = std::min(data.size(), CommandReport::kMaxPayload);
    r.setAddress(address);
    r.setLength(static_cast<std::uint8_t>(n));
    std::copy_n(data.begin(), n, r.payload().begin());
    return r;
}

CommandReport apply()
{
    return bare(Command::Apply);
}
CommandReport restart()
{
    return bare(Command::Restart);
}
CommandReport enterBootloader()
{
    return bare(Command::EnterBootloader);
}

CommandReport joystickStop(std::uint8_t length)
{
    CommandReport r = bare(Command::JoystickStop);
    r.setLength(length);
    return r;
}

CommandReport joystickStart()
{
    CommandReport r = bare(Command::JoystickStart);
    r.setLength(1);
    return r;
}

// The sub-command and argument sit at fixed report bytes 14 and 15, which are payload indexes 9
// and 10, whatever the length says.
CommandReport gripExchange(std::uint8_t port, GripRequest what, std::uint8_t argument, std::uint8_t length)
{
    CommandReport r = bare(Command::GripExchange);
    r.setPort(port);
    r.setLength(length);
    r.bytes()[CommandReport::kGripRequestOffset] = static_cast<std::uint8_t>(what);
    r.bytes()[CommandReport::kGripArgumentOffset] = argument;
    return r;
}

CommandReport gripJumpToBootloader(std::uint8_t port)
{
    return gripExchange(port, GripRequest::JumpToBootloader, kGripBootloaderKey, 1);
}

CommandReport portPassThrough(std::uint8_t port, std::span<const std::uint8_t> payload)
{
    CommandReport r = bare(Command::PortPassThrough);
    const auto n = std::min(payload.size(), CommandReport::kMaxPayload);
    r.setPort(port);
    r.setLength(static_cast<std::uint8_t>(n));
    std::copy_n(payload.begin(), n, r.payload().begin());
    return r;
}

// The six bytes asked for match the fields of GripBootAnswer: type, sub-version and two words.
CommandReport portAnswer(std::uint8_t port)
{
    CommandReport r = bare(Command::PortAnswer);
    r.setPort(port);
    r.setLength(CommandReport::kPortAnswerLength);
    return r;
}

// The port is all that sets this apart from a general stop: port 0 yields the same bytes as
// joystickStop(1).
CommandReport portPollStop(std::uint8_t port)
{
    CommandReport r = joystickStop(1);
    r.setPort(port);
    return r;
}

CommandReport portPollResume(std::uint8_t port)
{
    CommandReport r = joystickStart();
    r.setPort(port);
    return r;
}

// For n = 3 there are two one bits: (5 - 2) % 4 = 3 goes to bits 4-5 and 2 to bits 6-7, giving
// 0xB3. At most four bits are counted, so the subtraction cannot wrap below zero.
std::uint8_t gripBootCommand(std::uint8_t n)
{
    const unsigned low = n & 0x0Fu;
    const auto ones = static_cast<unsigned>(std::popcount(low));
    return static_cast<std::uint8_t>(low | ((1 + 4 - ones) % 4) << 4 | (ones % 4) << 6);
}

CommandReport ledRestore()
{
    return bare(Command::LedRestore);
}

// Unlike writeMemory, this leaves the length byte at 0. Codes beyond the 32nd are dropped.
CommandReport ledPreview(Command which, std::span<const std::uint8_t> codes)
{
    CommandReport r = bare(which);
    std::copy_n(codes.begin(), std::min(codes.size(), CommandReport::kMaxPayload), r.payload().begin());
    return r;
}

} // namespace request

// Reads fixed offsets without looking at the command byte, so the caller must know that the report
// is a port answer.
GripBootAnswer GripBootAnswer::from(const CommandReport &answer)
{
    const auto b = answer.bytes();
    const auto word = [&](std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); };
    return { .type = b[kTypeOffset],
        .subVersion = b[kSubVersionOffset],
        .crc = word(kCrcOffset),
        .address = word(kAddressOffset) };
}

StatusReport::StatusReport(std::span<const std::uint8_t, report::kStatusLength> bytes)
{
    std::ranges::copy(bytes, m_bytes.begin());
}

void StatusReport::setUptime(std::uint8_t hours, std::uint8_t minutes, std::uint8_t seconds)
{
    m_bytes[kUptimeOffset] = hours;
    m_bytes[kUptimeOffset + 1] = minutes;
    m_bytes[kUptimeOffset + 2] = seconds;
}

void StatusReport::setButton(std::size_t button, bool pressed, std::uint8_t lines)
{
    m_bytes[kButtonOffset + button] = static_cast<std::uint8_t>((lines & 0x7F) | (pressed ? kButtonPressed : 0));
}

// 50 tenths with the alarm is stored as 0xB2. Only seven bits hold the tenths, so values above 127
// lose their top bit.
void StatusReport::setVoltage(std::uint8_t tenths, bool alarm)
{
    m_bytes[kVoltageOffset] = static_cast<std::uint8_t>((tenths & 0x7F) | (alarm ? kVoltageAlarm : 0));
}

// Writes two bytes, so the offset may be 207 at most; the lifetime word there fills the end of the
// report.
void StatusReport::setWord(std::size_t at, std::uint16_t v)
{
    m_bytes[at] = static_cast<std::uint8_t>(v & 0xFF);
    m_bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

ShiftReport::ShiftReport(std::span<const std::uint8_t, report::kShiftLength> bytes)
{
    std::ranges::copy(bytes, m_bytes.begin());
}

IdentityReport::IdentityReport(std::span<const std::uint8_t, report::kIdentityLength> bytes)
{
    std::ranges::copy(bytes, m_bytes.begin());
}

// The index must be below 64: word 63 takes bytes 129 and 130, the last two of the report.
std::uint16_t IdentityReport::word(std::size_t i) const
{
    const auto at = kWordsOffset + 2 * i;
    return static_cast<std::uint16_t>(m_bytes[at] | m_bytes[at + 1] << 8);
}

std::array<std::uint16_t, IdentityReport::kWords> IdentityReport::words() const
{
    std::array<std::uint16_t, kWords> out {};
    for (std::size_t i = 0; i < kWords; ++i)
        out[i] = word(i);
    return out;
}

void IdentityReport::setWord(std::size_t i, std::uint16_t v)
{
    const auto at = kWordsOffset + 2 * i;
    m_bytes[at] = static_cast<std::uint8_t>(v & 0xFF);
    m_bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void IdentityReport::setWords(const std::array<std::uint16_t, kWords> &words)
{
    for (std::size_t i = 0; i < kWords; ++i)
        setWord(i, words[i]);
}

// The space goes before each byte except the first, so there is none at the end, and empty input
// gives an empty string.
std::string hexDump(std::span<const std::uint8_t> bytes)
{
    std::string out;
    out.reserve(bytes.size() * 3);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i)
            out += ' ';
        out += formatHex2(bytes[i]);
    }
    return out;
}

namespace bootloader {

// The report keeps its full length; a record shorter than 258 bytes is followed by zeros, and a
// longer one is cut.
PageReport page(std::span<const std::uint8_t> record)
{
    PageReport r {};
    const auto n = std::min(record.size(), kMaxRecord);
    std::copy_n(record.begin(), n, r.begin() + kRecordOffset);
    return r;
}

// Same length as a page; the marker stands in the first two record bytes.
PageReport leave()
{
    PageReport r {};
    r[kMarkerOffset] = r[kMarkerOffset + 1] = kLeaveMarker;
    return r;
}

// This report has its own length of 131 bytes, so it cannot be passed where a PageReport is
// expected.
FactoryResetReport factoryReset()
{
    FactoryResetReport r {};
    r[kMarkerOffset] = r[kMarkerOffset + 1] = kFactoryResetMarker;
    return r;
}

} // namespace bootloader

} // namespace kxr
