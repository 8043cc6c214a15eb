/*
 * Builds, checks, reads and writes the controller's identity block, an array of 16-bit words whose
 * word 63 is a CRC over the words before it. identityStamp and writeIdentityBlock both build their
 * block with identityBlockFrom, so the check word is computed in one place. The two procedures
 * that may write wrap their transfers in a joystick stop and start, and carry on after a failure
 * so that the start is still sent.
 */
#include "device/firmware/identity_block.h"

#include <algorithm>
#include <ctime>

#include "core/image/crc16.h"
#include "device/session/discovery.h"

namespace kxr {

// std::tm counts years from 1900 and months from 0, hence the two offsets. localtime_r fills the
// local buffer, so no static one is shared between threads.
LocalTime LocalTime::now()
{
    const std::time_t t = std::time(nullptr);
    std::tm local {};
    localtime_r(&t, &local);
    return { local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec };
}

std::uint16_t identityCheck(const IdentityWords &words)
{
    std::array<std::uint8_t, 2 * kIdentityCheckWord> bytes {};
    for (std::size_t i = 0; i < kIdentityCheckWord; ++i) {
        // Splitting by hand fixes the byte order whatever the host's is: word 0x1234 enters the
        // CRC as 34 12.
        bytes[2 * i] = static_cast<std::uint8_t>(words[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(words[i] >> 8);
    }
    return crc16(bytes);
}

bool identityNeedsStamp(const IdentityWords &words)
{
    // Blank is judged on the eight shown words alone, so a block with zeros there gets a stamp
    // even when its check word matches.
    const auto shown = std::span(words).first<kIdentityShownWords>();
    const bool empty = std::ranges::all_of(shown, [](std::uint16_t w) { return w == 0; })
        || std::ranges::all_of(shown, [](std::uint16_t w) { return w == 0xFFFF; });
    return empty || identityCheck(words) != words[kIdentityCheckWord];
}

IdentityWords identityBlockFrom(const std::array<std::uint16_t, kIdentityShownWords> &shown)
{
    IdentityWords words {};
    std::ranges::copy(shown, words.begin());
    // Has to come after the copy, and relies on the zero-initialised words 8..62, because the CRC
    // covers those too.
    words[kIdentityCheckWord] = identityCheck(words);
    return words;
}

IdentityWords identityStamp(int factory, int workstation, const LocalTime &time)
{
    auto w = [](int v) { return static_cast<std::uint16_t>(v); };
    // The year is stored as its offset from 2000, so 2031 becomes 31.
    return identityBlockFrom({ w(factory), w(workstation), w(time.year - 2000), w(time.month), w(time.day),
        w(time.hour), w(time.minute), w(time.second) });
}

std::string hardwareKey(const IdentityWords &words)
{
    std::string key;
    for (std::size_t i = 0; i < kIdentityShownWords; ++i) {
        // Words 1 to 8 in order give 00010002-000300040005-000600070008.
        if (i == 2 || i == 5)
            key += '-';
        key += hex4(words[i]);
    }
    return key;
}

IdentityStamp resetIdentity(
    Transport &transport, int factory, int workstation, const std::function<LocalTime()> &clockTime)
{
    IdentityStamp out;
    // Holds on to the first failure: once out.status is a failure, later ones are dropped, since
    // they are often just its consequences.
    auto keep = [&out](Status s) {
        if (!s && out.status)
            out.status = std::move(s);
    };
    transport.pause();
    transport.pause();
    keep(transport.send(request::joystickStop(1)));
    IdentityReport answer;
    const Status read = transport.readIdentity(0, answer);
    keep(read);
    out.read = read.ok();
    out.words = answer.words();
    // a read that failed says nothing about the block: stamping then would replace a good stamp
    if (out.read && identityNeedsStamp(out.words)) {
        // The clock is asked here, after the slow transfers and when a stamp is really due, so the
        // time is that of the write.
        out.words = identityStamp(factory, workstation, clockTime());
        const Status written = transport.writeIdentity(0, out.words);
        keep(written);
        out.stamped = written.ok();
    }
    keep(transport.send(request::joystickStart()));
    return out;
}

IdentityRead readIdentityBlock(Transport &transport, std::uint8_t block)
{
    IdentityRead out;
    IdentityReport answer;
    out.status = transport.readIdentity(block, answer);
    out.words = answer.words();
    // The message judges whatever words the answer holds, even after a failed transfer, so look at
    // status before trusting it.
    const std::uint16_t computed = identityCheck(out.words);
    if (computed == out.words[kIdentityCheckWord])
        out.message = "ReadFID() CRC[" + hex4(computed) + "] - OK";
    else
        out.message = "ReadFID() CRC [" + hex4(computed) + "]/read[" + hex4(out.words[kIdentityCheckWord]) + "] Error!";
    return out;
}

IdentityWrite writeIdentityBlock(
    Transport &transport, std::uint8_t block, const std::array<std::uint16_t, kIdentityShownWords> &shown)
{
    IdentityWrite out;
    auto keep = [&out](Status s) {
        if (!s && out.status)
            out.status = std::move(s);
    };
    keep(transport.send(request::joystickStop(1)));
    out.written = identityBlockFrom(shown);
    keep(transport.writeIdentity(block, out.written));
    IdentityReport answer;
    keep(transport.readIdentity(block, answer));
    out.readBack = answer.words();
    keep(transport.send(request::joystickStart()));

    const std::uint16_t writtenCheck = out.written[kIdentityCheckWord];
    // Recomputed from the words read back rather than taken from their word 63; a difference in
    // word 63 alone is left to the comparison below.
    const std::uint16_t readCheck = identityCheck(out.readBack);
    out.message = "WriteFID() CRC[" + hex4(writtenCheck) + "] - OK";
    if (writtenCheck != readCheck)
        out.message = "WriteFID() CRC write[" + hex4(writtenCheck) + "]/read[" + hex4(readCheck) + "] Error!";
    // The message is overwritten by each test that finds a difference, so the later one wins. The
    // position is 1-based and in hex: a difference in word 0 reads 0001, in word 63 it reads 0040.
    const auto differs = std::ranges::mismatch(out.written, out.readBack);
    if (differs.in1 != out.written.end())
        out.message = "WriteFID() write[" + hex4(static_cast<std::uint16_t>(differs.in1 - out.written.begin() + 1))
            + "] Error!";
    return out;
}

} // namespace kxr
