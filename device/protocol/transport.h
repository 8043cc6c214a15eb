#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "device/hid/hid_backend.h"
#include "device/protocol/reports.h"
#include "platform/clock.h"
#include "platform/result.h"

namespace kxr {

struct Settings;

inline constexpr std::string_view kSetFeaturePrefix = "SetFeature() ";
inline constexpr std::string_view kGetFeaturePrefix = "GetFeature() ";
// the status poll's read has always carried this spelling; kept so traces and texts match
inline constexpr std::string_view kStatusPollPrefix = "SetGeature() ";
inline constexpr std::string_view kExceptionText = "Exception";
inline constexpr std::string_view kVerificationError = "Verification()";

// The two transfer wrappers every feature report goes through. A failed call is tried once
// more with length + 1 (some drivers want the report one byte longer); the error text is the
// prefix followed by the system's message, or by "Exception" when the layer threw.
Status featureWrite(
    HidDevice &device, std::span<const std::uint8_t> report, std::string_view prefix = kSetFeaturePrefix);
Status featureRead(HidDevice &device, std::span<std::uint8_t> report, std::string_view prefix = kGetFeaturePrefix);
// A feature answer is taken only whole and under the report id asked for: a short or empty
// one would pass off what the buffer held before as the device's data.
Status wholeAnswer(std::span<const std::uint8_t> report, std::size_t got, std::uint8_t asked);

// Pauses after each feature transfer of a transaction.
struct Pacing {
    static constexpr Clock::Duration kDefault { 20 };

    Clock::Duration feature = kDefault; // FeatureReportDelay
    Clock::Duration flash = kDefault; // FlashFeatureReportDelay: grip pass-through, identity store

    // a stored 0 means the default
    static Clock::Duration fromStored(int milliseconds);
    static Pacing fromSettings(const Settings &settings);
};

enum class Delay { Feature, Flash };

// Transactions on one controller in run mode: every transfer followed by its pause on the
// injected clock.
class Transport {
public:
    Transport(HidDevice &device, Clock &clock, Pacing pacing = {});

    HidDevice &device() { return m_device; }
    Clock &clock() { return m_clock; }
    const Pacing &pacing() const { return m_pacing; }

    void pause(Delay delay = Delay::Feature);

    // feature write + pause
    Status send(const CommandReport &request, Delay delay = Delay::Feature);
    // feature write + pause, feature read of the same request + pause; the answer replaces it
    Status exchange(CommandReport &request, Delay delay = Delay::Feature);

    // command 1, up to 32 bytes
    Status readMemory(std::uint16_t address, std::span<std::uint8_t> out);
    // command 2, up to 32 bytes
    Status writeMemory(std::uint16_t address, std::span<const std::uint8_t> data);
    // write, read back, compare; "Verification()" on any difference
    Status writeMemoryVerified(std::uint16_t address, std::span<const std::uint8_t> data);

    // report 3; on failure the report keeps what the transfer left in it
    Status readStatus(StatusReport &report, std::string_view prefix = kStatusPollPrefix);
    // The same for the live poll, whose pause is owed to the next transfer rather than slept
    // at once: the device sees the same spacing, and a poll that nothing follows soon costs no
    // second wake of the worker.
    Status pollStatus(StatusReport &report);
    // sleeps what is left of an owed pause; every transfer and pause does it first, and a
    // session before its own waits
    void settle();
    Status readShift(ShiftReport &report);
    Status writeShift(const ShiftReport &report);
    // identity store: "R" request, pause, read 255, pause (flash delay)
    Status readIdentity(std::uint8_t block, IdentityReport &answer);
    Status writeIdentity(std::uint8_t block, const std::array<std::uint16_t, IdentityReport::kWords> &words);

private:
    // every transfer goes out after what is left of an owed pause
    Status readReport(std::span<std::uint8_t> report, std::string_view prefix = kGetFeaturePrefix);
    Status writeReport(std::span<const std::uint8_t> report);

    HidDevice &m_device;
    Clock &m_clock;
    Pacing m_pacing;
    std::optional<Clock::Duration> m_owedUntil;
};

} // namespace kxr
