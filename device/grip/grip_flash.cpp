/*
 * Flashes a grip through its bootloader, which is reached by passing bytes through one of the
 * controller's ports. flashGrip stops the controller's polling of that port, runs one Flash and
 * resumes the polling. Flash::run identifies the chip, loads a matching image, erases, writes the
 * pages from the highest address down and compares a CRC over the whole image. The bootloader's
 * replies come through readVersion, whose answer carries type, sub-version and the latest CRC, so
 * a CRC command is followed by a version read.
 */
#include "device/grip/grip_flash.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "core/image/crc16.h"
#include "core/image/hex_text.h"

namespace kxr::grip {

namespace {

// Low byte first: 0x1234 goes out as 34 12.
void putWord(std::vector<std::uint8_t> &out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

std::vector<std::uint8_t> half(std::span<const std::uint8_t> image, std::size_t from)
{
    // Starts out as 0xFF, so bytes past the end of the image are padding; an offset wholly beyond
    // the end gives a half page of 0xFF.
    std::vector<std::uint8_t> out(kHalfPage, 0xFF);
    for (std::size_t i = 0; i < kHalfPage && from + i < image.size(); ++i)
        out[i] = image[from + i];
    return out;
}

// One run of the procedure between holding the port and letting it go; every return is an end.
class Flash {
public:
    // Transport and observer are kept by reference and must outlive the object.
    Flash(Transport &transport, std::uint8_t port, const FlashObserver &observer)
        : m_t(transport)
        , m_port(port)
        , m_o(observer)
    {
    }

    FlashOutcome run(const ImageLoader &load);

private:
    void log(std::string_view line)
    {
        // Remembered even without a log callback, because run() compares a loader's error with it
        // to avoid logging the same text twice.
        m_lastLine = line;
        if (m_o.log)
            m_o.log(line);
    }
    bool lost() const { return m_o.deviceLost && m_o.deviceLost(); }
    void fields(std::uint16_t address, std::optional<std::uint16_t> length = std::nullopt)
    {
        if (m_o.fields)
            m_o.fields(address, length);
    }
    // a transfer that failed ends the run on the line of its step
    bool sent(const Status &st, const std::string &line)
    {
        if (st)
            return true;
        // An unplugged device is named as such in place of the transfer error it caused. With an
        // empty line the reason stands alone.
        log(line + std::string(lost() ? kDeviceLost : std::string_view(st.error())));
        return false;
    }
    bool command(BootCommand c, std::span<const std::uint8_t> params, const std::string &line)
    {
        // The step's line is logged after the send; on failure sent() has already logged it with
        // the reason attached, so it appears once either way.
        if (!sent(sendCommand(m_t, m_port, c, params), line))
            return false;
        log(line);
        return true;
    }
    // Logs nothing on success: the caller still has to judge the answer and writes the line with
    // its own verdict.
    std::optional<GripBootAnswer> version(const std::string &line)
    {
        Result<GripBootAnswer> a = readVersion(m_t, m_port);
        if (!sent(a.status(), line))
            return std::nullopt;
        if (m_o.answer)
            m_o.answer(*a);
        return *a;
    }
    bool writePage(std::span<const std::uint8_t> image, std::uint16_t address, int progress);

    Transport &m_t;
    std::uint8_t m_port;
    const FlashObserver &m_o;
    std::string m_lastLine;
};

FlashOutcome Flash::run(const ImageLoader &load)
{
    FlashOutcome out;
    const auto first = version({});
    if (!first)
        return out;
    if (const auto problem = bootloaderProblem(*first)) {
        log(*problem);
        return out;
    }
    const auto chip = chipProfile(first->subVersion);
    if (!chip)
        return out; // bootloaderProblem() has ruled this out
    // Loading comes before the erase, so a file that is missing or does not suit the chip ends the
    // run with the grip's program untouched.
    Result<FirmwareImage> image = load(*chip, [this](std::string_view line) { log(line); });
    if (!image) {
        if (image.error() != m_lastLine) // the reader logged the signature mismatch itself
            log(image.error());
        return out;
    }
    out.image = *image;
    // A view into out.image, which must therefore stay as it is until the run ends.
    const std::span<const std::uint8_t> bytes = out.image->bytes;
    // Addresses and lengths travel as 16-bit words, so the extent has to fit in one.
    const auto extent = static_cast<std::uint16_t>(out.image->extent);

    if (!sent(sendCommand(m_t, m_port, BootCommand::Erase), {}))
        return out;
    // No answer is read after the erase; this wait is what keeps the first page from arriving too
    // early.
    m_t.clock().sleep(kEraseTime);

    // Counts down, so the page at address 0 is written last. With an extent of three pages the
    // order is 2, 1, 0 and the progress 33, 66, 100. The division drops a remainder, so the extent
    // has to be a whole number of pages.
    for (std::size_t page = extent / kPageSize; page-- > 0;) {
        const auto address = static_cast<std::uint16_t>(page * kPageSize);
        const int progress = pageProgress(address, extent);
        if (m_o.progress)
            m_o.progress(progress);
        if (!writePage(bytes, address, progress))
            return out;
    }

    // Covers exactly the range the chip is asked about below; the image must hold at least extent
    // bytes for first() to be valid.
    const std::uint16_t fileCrc = crc16(bytes.first(extent));
    log("Firmware file 0-" + std::to_string(extent) + " CRC[" + std::to_string(fileCrc) + "]");
    fields(0, extent);
    std::vector<std::uint8_t> range;
    putWord(range, 0);
    putWord(range, extent);
    if (!sent(sendCommand(m_t, m_port, BootCommand::CalcCrc, range), {}))
        return out;
    // The chip needs time to work through the range; the version read that follows then brings the
    // result in its crc field.
    m_t.clock().sleep(kImageCrcTime);
    const auto chipCrc = version({});
    if (!chipCrc)
        return out;
    log("Chip uploaded 0-" + std::to_string(extent) + " CRC[" + std::to_string(chipCrc->crc) + "]");
    out.flashed = chipCrc->crc == fileCrc;
    log(out.flashed ? kFlashed : kFlashedWithErrors);
    return out;
}

// Sends one page as an address and two halves, has the bootloader confirm what it received, orders
// the write, then asks for a CRC over the written range. Any failed step returns false with its
// reason logged, and run() stops there.
bool Flash::writePage(std::span<const std::uint8_t> image, std::uint16_t address, int progress)
{
    // The address bracket is left open on purpose; each step closes it and adds its own name.
    const std::string prefix = "Flash Step[" + std::to_string(progress) + "%] Address[" + formatHex4(address);
    fields(address);
    log(prefix + "] ");

    std::vector<std::uint8_t> at;
    putWord(at, address);
    if (!command(BootCommand::SetAddress, at, prefix + "] SendCmdSetADR"))
        return false;
    // Computed from the padded halves, not from the image, so it matches what the chip receives.
    // The same value serves both checks, before and after the write.
    PageCrc crc;
    const auto first = half(image, address);
    crc.firstHalf(first);
    if (!command(BootCommand::SetPage1, first, prefix + "] SendCmdSetPag"))
        return false;
    const auto second = half(image, address + kHalfPage);
    crc.secondHalf(second);
    if (!command(BootCommand::SetPage2, second, prefix + "] SendCmdSetPag2"))
        return false;

    // what the bootloader holds must match before it is written, and what it wrote after
    const auto check = [&](const std::string &line) {
        const auto a = version(line);
        if (!a)
            return false;
        if (lost()) {
            log(line + std::string(kDeviceLost));
            return false;
        }
        // Type and sub-version are judged before the CRC, since the CRC field means nothing in an
        // answer that is not from a supported bootloader.
        if (const auto problem = bootloaderProblem(*a)) {
            log(line);
            log(*problem);
            return false;
        }
        if (a->crc != crc.value()) {
            log(line + std::string(kPageCrcError));
            return false;
        }
        log(line);
        return true;
    };
    if (!check(prefix + "] SendCmdVer"))
        return false;

    const std::string written = prefix + "] SendCmdWritePag" + "File CRC[" + formatHex4(crc.value()) + "] ";
    if (!sent(sendCommand(m_t, m_port, BootCommand::WritePage), written))
        return false;
    log(written);
    // The write gives no answer of its own, so the time for it is waited out before the range is
    // checked.
    m_t.clock().sleep(kPageWriteTime);

    fields(address, static_cast<std::uint16_t>(kPageSize));
    std::vector<std::uint8_t> range;
    putWord(range, address);
    putWord(range, static_cast<std::uint16_t>(kPageSize));
    if (!command(BootCommand::CalcCrc, range, prefix + "] SendCmdCRC"))
        return false;
    // the chip's CRC goes on the line before the verdict, so a failed check shows both
    const auto a = readVersion(m_t, m_port);
    const std::string line = prefix + "] SendCmdVer";
    if (!sent(a.status(), line))
        return false;
    if (m_o.answer)
        m_o.answer(*a);
    // The chip's CRC is printed in decimal, while the file's CRC above is in hex: 0x00FF there
    // reads 255 here.
    const std::string withCrc = line + "Chip CRC[" + std::to_string(a->crc) + "] ";
    if (lost()) {
        log(withCrc + std::string(kDeviceLost));
        return false;
    }
    if (const auto problem = bootloaderProblem(*a)) {
        log(withCrc + std::string(*problem));
        return false;
    }
    if (a->crc != crc.value()) {
        log(withCrc + std::string(kPageCrcError));
        return false;
    }
    log(withCrc);
    return true;
}

} // namespace

std::uint8_t commandByte(BootCommand command)
{
    return request::gripBootCommand(static_cast<std::uint8_t>(command));
}

// CalcCrc with address 0x0400 and length 0x0100 gives 00 04 00 01. Commands without parameters
// give an empty vector, which sendCommand takes as nothing more to send.
std::vector<std::uint8_t> parameters(
    BootCommand command, const CommandFields &fields, std::span<const std::uint8_t> image)
{
    std::vector<std::uint8_t> out;
    switch (command) {
    case BootCommand::CalcCrc:
        putWord(out, fields.address);
        putWord(out, fields.length);
        break;
    case BootCommand::SetAddress:
        putWord(out, fields.address);
        break;
    case BootCommand::SetPage1:
        out = half(image, fields.address);
        break;
    case BootCommand::SetPage2:
        out = half(image, std::size_t { fields.address } + kHalfPage);
        break;
    default:
        break;
    }
    return out;
}

// The command byte and its parameters go out as two separate transfers; if the first fails, the
// parameters are not sent.
Status sendCommand(Transport &transport, std::uint8_t port, BootCommand command, std::span<const std::uint8_t> params)
{
    const std::array byte { commandByte(command) };
    if (Status st = transport.send(request::portPassThrough(port, byte), Delay::Flash); !st)
        return st;
    if (params.empty())
        return {};
    return transport.send(request::portPassThrough(port, params), Delay::Flash);
}

Result<GripBootAnswer> readVersion(Transport &transport, std::uint8_t port)
{
    // Asking and collecting are two steps: the command goes through the port first, then an
    // exchange fetches what the port answered.
    if (Status st = sendCommand(transport, port, BootCommand::Version); !st)
        return Result<GripBootAnswer>::failure(st.error());
    CommandReport answer = request::portAnswer(port);
    if (Status st = transport.exchange(answer, Delay::Flash); !st)
        return Result<GripBootAnswer>::failure(st.error());
    return GripBootAnswer::from(answer);
}

// No value means the answer is usable. It also means chipProfile() knows the sub-version, which
// run() relies on.
std::optional<std::string_view> bootloaderProblem(const GripBootAnswer &answer)
{
    if (answer.type != kBootloaderType)
        return kWrongType;
    if (!chipProfile(answer.subVersion))
        return kWrongSubVersion;
    return std::nullopt;
}

Status exitBootloader(Transport &transport, std::uint8_t port, std::optional<GripBootAnswer> &answer)
{
    Result<GripBootAnswer> a = readVersion(transport, port);
    if (!a)
        return a.status();
    // Handed out before it is judged, so the caller can show what answered even when it is
    // refused. A failed read leaves the caller's value alone.
    answer = *a;
    if (const auto problem = bootloaderProblem(*a))
        return Status::failure(std::string(*problem));
    return sendCommand(transport, port, BootCommand::Leave);
}

void PageCrc::firstHalf(std::span<const std::uint8_t> bytes)
{
    m_crc = crc16(bytes);
}

void PageCrc::secondHalf(std::span<const std::uint8_t> bytes)
{
    // Continues from the first half's value, so firstHalf() must have been called before for the
    // same page.
    m_crc = crc16(bytes, m_crc);
}

int pageProgress(std::size_t address, std::size_t extent)
{
    if (extent == 0)
        return 100;
    // With an extent of 1000, address 750 gives 25 and address 0 gives 100. An address past the
    // extent is clamped to it and gives 0, where the unsigned subtraction would otherwise wrap
    // round.
    return static_cast<int>((extent - std::min(address, extent)) * 100 / extent);
}

std::string stripQuotes(std::string_view text)
{
    std::string out;
    // Drops quotes anywhere in the text, not just at its ends: "it's" becomes its.
    std::ranges::copy_if(text, std::back_inserter(out), [](char c) { return c != '"' && c != '\''; });
    return out;
}

FlashOutcome flashGrip(Transport &transport, std::uint8_t port, const ImageLoader &load, const FlashObserver &observer)
{
    for (int i = 0; i < 2; ++i)
        transport.clock().sleep(kSettleTime);
    Flash flash(transport, port, observer);
    // from here on every end lets the controller poll the port again
    Status held = transport.send(request::portPollStop(port), Delay::Feature);
    FlashOutcome out;
    // Without a confirmed stop nothing is sent to the grip, as the controller's own polling could
    // mix with the flash traffic.
    if (held) {
        out = flash.run(load);
    } else if (observer.log) {
        observer.log(held.error());
    }
    // Sent even when the stop was refused or the run failed. A failure here is logged unless the
    // device is gone, when it is to be expected, and it does not change the outcome of the flash.
    if (Status resumed = transport.send(request::portPollResume(port), Delay::Feature);
        !resumed && observer.log && !(observer.deviceLost && observer.deviceLost()))
        observer.log(resumed.error());
    return out;
}

} // namespace kxr::grip
