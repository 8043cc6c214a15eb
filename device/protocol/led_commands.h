#pragma once

#include <array>
#include <cstdint>

#include "core/leds/led_outputs.h"
#include "device/protocol/reports.h"
#include "device/protocol/transport.h"
#include "platform/result.h"

namespace kxr {

// One command buffer serves every LED command and keeps what the last one left: command 104
// fills only its ten bytes, so the slave values of 103 ride along behind them, and command
// 100 goes out with whatever the buffer holds. Byte 4 is never written.
using LedReportBuffer = std::array<std::uint8_t, report::kCommandLength>;

// Commands 101, 102, 103, 104 in that order. Every command is sent even after a failure; the
// first error is returned.
Status sendLedTest(Transport &transport, LedReportBuffer &buffer, const leds::TestBytes &bytes);

// Command 100: the controller's default colours; sent once, then two feature pauses in all.
Status sendLedDefaults(Transport &transport, LedReportBuffer &buffer);

} // namespace kxr
