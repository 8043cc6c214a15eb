#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "device/protocol/reports.h"
#include "device/protocol/transport.h"
#include "platform/result.h"

namespace kxr {

using IdentityWords = std::array<std::uint16_t, IdentityReport::kWords>;

// the words the page shows (id_factory_1..8) and the check word
inline constexpr std::size_t kIdentityShownWords = 8;
inline constexpr std::size_t kIdentityCheckWord = 63;

// The host's local date and time, as the stamp records it.
struct LocalTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    static LocalTime now();
};

// CRC-16 over words 0..62, each word low byte first.
std::uint16_t identityCheck(const IdentityWords &words);
// empty (words 0..7 all 0 or all 0xFFFF) or damaged (check word wrong)
bool identityNeedsStamp(const IdentityWords &words);
// factory and workstation numbers, the time; words 8..62 zero, the check in word 63
IdentityWords identityStamp(int factory, int workstation, const LocalTime &time);
// hwidkey: words 0-1 "-" words 2-4 "-" words 5-7, four upper-case hex digits each
std::string hardwareKey(const IdentityWords &words);
// the block from the eight shown words: words 8..62 zero, the check in word 63
IdentityWords identityBlockFrom(const std::array<std::uint16_t, kIdentityShownWords> &shown);

// RESET FID on the connected controller: joystick stop, block 0 read, a stamp written when it
// is empty or damaged, joystick start. A block that could not be read is never stamped over.
struct IdentityStamp {
    Status status; // the first transfer that failed
    IdentityWords words {}; // what block 0 holds now, as far as the tool knows
    bool read = false; // block 0 came through
    bool stamped = false;
};
IdentityStamp resetIdentity(
    Transport &transport, int factory, int workstation, const std::function<LocalTime()> &clockTime = LocalTime::now);

// READ FID: the block with its message ("ReadFID() CRC[..] - OK" or the error form).
struct IdentityRead {
    Status status;
    IdentityWords words {};
    std::string message;
};
IdentityRead readIdentityBlock(Transport &transport, std::uint8_t block);

// WRITE FID: joystick stop, the block written and read back, joystick start, and the message.
struct IdentityWrite {
    Status status;
    IdentityWords written {};
    IdentityWords readBack {};
    std::string message;
};
IdentityWrite writeIdentityBlock(
    Transport &transport, std::uint8_t block, const std::array<std::uint16_t, kIdentityShownWords> &shown);

} // namespace kxr
