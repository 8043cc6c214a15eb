/*
 * Sends the LED preview and restore commands from one buffer that the caller owns and reuses. Each
 * function overwrites only the bytes it needs, then send wraps a copy of the whole buffer in a
 * CommandReport for the transport, so the order of calls decides what the untouched bytes carry.
 */
#include "device/protocol/led_commands.h"

#include <algorithm>
#include <span>

namespace kxr {

namespace {

void head(LedReportBuffer &buffer, Command command)
{
    buffer[0] = report::kCommandId;
    buffer[CommandReport::kCommandOffset] = static_cast<std::uint8_t>(command);
    buffer[CommandReport::kAddressOffset] = 0;
    buffer[CommandReport::kAddressOffset + 1] = 0;
}

Status send(Transport &transport, const LedReportBuffer &buffer)
{
    return transport.send(CommandReport(std::span<const std::uint8_t, report::kCommandLength>(buffer)));
}

} // namespace

Status sendLedTest(Transport &transport, LedReportBuffer &buffer, const leds::TestBytes &bytes)
{
    Status first;
    // The copy is unbounded, so each group must fit the 32 bytes after kPayloadOffset.
    auto one = [&](Command command, std::span<const std::uint8_t> data) {
        head(buffer, command);
        std::ranges::copy(data, buffer.begin() + CommandReport::kPayloadOffset);
        Status s = send(transport, buffer);
        if (!s.ok() && first.ok())
            first = s;
    };
    one(Command::LedPreviewStatus, bytes.grips);
    one(Command::LedPreviewMaster, bytes.onBoard);
    one(Command::LedPreviewSlave, bytes.slave);
    one(Command::LedPreviewExtension, bytes.extra);
    return first;
}

Status sendLedDefaults(Transport &transport, LedReportBuffer &buffer)
{
    buffer[0] = report::kCommandId;
    buffer[CommandReport::kCommandOffset] = static_cast<std::uint8_t>(Command::LedRestore);
    Status s = send(transport, buffer);
    // The pause follows a failed send too; only the send decides the returned status.
    transport.pause();
    return s;
}

} // namespace kxr
