/*
 * Moves feature reports to and from one HID device, checks the answers and spaces the transfers
 * out in time. Transport methods build a report, hand it to the private read or write helper,
 * which first sleeps off an owed pause, and then go through the free functions for the retry,
 * tracing and error text. The shared state is the owed deadline: a status poll sets it and the
 * next transfer or pause clears it. Failures come back as a Status.
 */
#include "device/protocol/transport.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/app/settings.h"
#include "platform/trace.h"

namespace kxr {

namespace {

void traceTransfer(std::string_view what, std::span<const std::uint8_t> bytes)
{
    // Leaves before the hex dump is built, so transfers cost no string work while tracing is off.
    if (!Trace::enabled())
        return;
    std::string line(what);
    line += " [";
    line += hexDump(bytes);
    line += "]";
    Trace::tool(line);
}

std::string failure(std::string_view prefix, std::string_view text)
{
    std::string out(prefix);
    out += text;
    return out;
}

} // namespace

Status featureWrite(HidDevice &device, std::span<const std::uint8_t> report, std::string_view prefix)
{
    traceTransfer("SetFeature", report);
    try {
        if (device.setFeature(report))
            return {};
        // The second try carries one extra zero byte, so a 37-byte command goes out as 38. If it
        // fails too, its error is the one reported and the first is dropped.
        std::vector<std::uint8_t> longer(report.begin(), report.end());
        longer.push_back(0);
        const Status second = device.setFeature(longer);
        if (second)
            return {};
        return Status::failure(failure(prefix, second.error()));
    } catch (...) {
        return Status::failure(failure(prefix, kExceptionText));
    }
}

// The size checks come before the id check because byte 0 only counts as the device's once a full
// report has arrived. For example, 100 bytes of a status report fail with "short answer to report
// 3: 100 of 209 bytes".
Status wholeAnswer(std::span<const std::uint8_t> report, std::size_t got, std::uint8_t asked)
{
    const std::string id = std::to_string(asked);
    if (got == 0)
        return Status::failure("empty answer to report " + id);
    if (got < report.size())
        return Status::failure("short answer to report " + id + ": " + std::to_string(got) + " of "
            + std::to_string(report.size()) + " bytes");
    if (report[0] != asked)
        return Status::failure("answer to report " + id + " came as report " + std::to_string(report[0]));
    return {};
}

namespace {

Status checkAnswer(std::string_view prefix, std::span<const std::uint8_t> report, std::size_t got, std::uint8_t asked)
{
    if (Status s = wholeAnswer(report, got, asked); !s)
        return Status::failure(failure(prefix, s.error()));
    // Only answers that passed the check are traced, whereas writes are traced before they are
    // attempted.
    traceTransfer("GetFeature", report);
    return {};
}

} // namespace

Status featureRead(HidDevice &device, std::span<std::uint8_t> report, std::string_view prefix)
{
    try {
        // The id must be taken before the transfer, since the answer overwrites the same buffer.
        const std::uint8_t asked = report.empty() ? 0 : report[0];
        if (const auto got = device.getFeature(report))
            return checkAnswer(prefix, report, *got, asked);
        std::vector<std::uint8_t> longer(report.size() + 1, 0);
        std::ranges::copy(report, longer.begin());
        const auto second = device.getFeature(longer);
        if (!second)
            return Status::failure(failure(prefix, second.error()));
        // Copied back before the check, so even a rejected answer ends up in the caller's buffer.
        // The count is capped at the report's own size: 210 bytes received for a 209-byte report
        // count as 209.
        std::copy_n(longer.begin(), report.size(), report.begin());
        return checkAnswer(prefix, report, std::min(*second, report.size()), asked);
    } catch (...) {
        return Status::failure(failure(prefix, kExceptionText));
    }
}

Clock::Duration Pacing::fromStored(int milliseconds)
{
    return milliseconds == 0 ? kDefault : Clock::Duration(milliseconds);
}

Pacing Pacing::fromSettings(const Settings &settings)
{
    return { fromStored(settings.featureReportDelay), fromStored(settings.flashFeatureReportDelay) };
}

Transport::Transport(HidDevice &device, Clock &clock, Pacing pacing)
    : m_device(device)
    , m_clock(clock)
    , m_pacing(pacing)
{
}

void Transport::settle()
{
    if (!m_owedUntil)
        return;
    const Clock::Duration until = *m_owedUntil;
    // Cleared before sleeping, so one poll's pause is paid at most once. With a deadline of 1020
    // ms, a transfer at 1012 waits 8 ms and one at 1030 goes out at once.
    m_owedUntil.reset();
    if (const Clock::Duration now = m_clock.now(); now < until)
        m_clock.sleep(until - now);
}

Status Transport::readReport(std::span<std::uint8_t> report, std::string_view prefix)
{
    settle();
    return featureRead(m_device, report, prefix);
}

Status Transport::writeReport(std::span<const std::uint8_t> report)
{
    settle();
    return featureWrite(m_device, report);
}

void Transport::pause(Delay delay)
{
    // An owed pause is finished first and the full new one added after it; the two do not overlap.
    settle();
    m_clock.sleep(delay == Delay::Flash ? m_pacing.flash : m_pacing.feature);
}

Status Transport::send(const CommandReport &request, Delay delay)
{
    Status s = writeReport(request.bytes());
    if (!s)
        return s;
    pause(delay);
    return s;
}

Status Transport::exchange(CommandReport &request, Delay delay)
{
    const CommandReport sent = request;
    if (Status s = send(sent, delay); !s)
        return s;
    // The read buffer starts as the request itself, so byte 0 holds the command report id that the
    // answer is checked against.
    request = sent;
    if (Status s = readReport(request.bytes()); !s)
        return s;
    pause(delay);
    return {};
}

Status Transport::readMemory(std::uint16_t address, std::span<std::uint8_t> out)
{
    // A span longer than 32 bytes gets only its first 32 filled; on failure none of it is touched.
    const auto n = static_cast<std::uint8_t>(std::min(out.size(), CommandReport::kMaxPayload));
    CommandReport r = request::readMemory(address, n);
    if (Status s = exchange(r); !s)
        return s;
    std::copy_n(r.payload().begin(), n, out.begin());
    return {};
}

Status Transport::writeMemory(std::uint16_t address, std::span<const std::uint8_t> data)
{
    return send(request::writeMemory(address, data));
}

Status Transport::writeMemoryVerified(std::uint16_t address, std::span<const std::uint8_t> data)
{
    // The same clipped count drives the write, the read back and the comparison, so bytes past 32
    // are neither sent nor compared.
    const auto n = std::min(data.size(), CommandReport::kMaxPayload);
    if (Status s = writeMemory(address, data.first(n)); !s)
        return s;
    std::array<std::uint8_t, CommandReport::kMaxPayload> back {};
    if (Status s = readMemory(address, std::span(back).first(n)); !s)
        return s;
    if (!std::equal(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n), back.begin()))
        return Status::failure(std::string(kVerificationError));
    return {};
}

Status Transport::readStatus(StatusReport &report, std::string_view prefix)
{
    report.bytes()[0] = report::kStatusId;
    Status s = readReport(report.bytes(), prefix);
    // Pauses after a failed read as well, unlike the shift and identity transfers, which return
    // without one.
    pause();
    return s;
}

Status Transport::pollStatus(StatusReport &report)
{
    report.bytes()[0] = report::kStatusId;
    Status s = readReport(report.bytes(), kStatusPollPrefix);
    // Counted from the end of the read and set whether or not it succeeded.
    m_owedUntil = m_clock.now() + m_pacing.feature;
    return s;
}

Status Transport::readShift(ShiftReport &report)
{
    report.bytes()[0] = report::kShiftId;
    Status s = readReport(report.bytes());
    if (s)
        pause();
    return s;
}

Status Transport::writeShift(const ShiftReport &report)
{
    Status s = writeReport(report.bytes());
    if (s)
        pause();
    return s;
}

Status Transport::readIdentity(std::uint8_t block, IdentityReport &answer)
{
    IdentityReport ask;
    ask.setOperation(IdentityReport::kRead);
    ask.setBlock(block);
    if (Status s = writeReport(ask.bytes()); !s)
        return s;
    pause(Delay::Flash);
    // A fresh report clears the caller's old words and puts the identity id in byte 0 for the
    // read.
    answer = IdentityReport();
    if (Status s = readReport(answer.bytes()); !s)
        return s;
    pause(Delay::Flash);
    return {};
}

Status Transport::writeIdentity(std::uint8_t block, const std::array<std::uint16_t, IdentityReport::kWords> &words)
{
    IdentityReport r;
    r.setOperation(IdentityReport::kWrite);
    r.setBlock(block);
    r.setWords(words);
    if (Status s = writeReport(r.bytes()); !s)
        return s;
    pause(Delay::Flash);
    return {};
}

} // namespace kxr
