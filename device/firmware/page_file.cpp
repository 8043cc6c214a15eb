/*
 * Turns a firmware text file into the byte records the bootloader takes. readPageFile loads the
 * text under a size limit and splits it, checkPageFile judges all lines together, and pageRecord
 * converts a single line. The check is strict where the conversion is lenient: pageRecord turns a
 * bad pair into 0, so the check has to run before flashing. Both take their digits from
 * strippedPayload and so agree on what a line contains.
 */
#include "device/firmware/page_file.h"

#include "platform/paths.h"

#include <cctype>
#include <cerrno>
#include <system_error>

namespace kxr {

namespace {

std::string upper(std::string_view s)
{
    // The copy keeps its length, which lets strippedPayload use one index for both strings. The
    // cast is needed because std::toupper is undefined for negative char values.
    std::string out(s);
    for (char &c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// the line with every marker removed, case-insensitively; nothing when one is missing
std::optional<std::string> strippedPayload(std::string_view line)
{
    const std::string up = upper(line);
    if (up.find(kPageBegin) == std::string::npos || up.find(kPageEnd) == std::string::npos)
        return std::nullopt;
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size();) {
        const std::string_view rest = std::string_view(up).substr(i);
        // Both markers are skipped by the length of kPageBegin; the static_assert in pageRecord
        // keeps that valid. "bgn0aFFEND" leaves "0aFF", copied from the line in its own case.
        if (rest.starts_with(kPageBegin) || rest.starts_with(kPageEnd)) {
            i += kPageBegin.size();
            continue;
        }
        out += line[i++];
    }
    return out;
}

int digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<std::vector<std::uint8_t>> pageRecord(std::string_view line)
{
    static_assert(kPageBegin.size() == kPageEnd.size());
    const auto payload = strippedPayload(line);
    if (!payload)
        return std::nullopt;
    constexpr std::size_t kMaxRecord = 258;
    // Rounding up counts an odd last digit as a byte: 516 digits make 258 bytes and fit, 517 would
    // make 259 and are refused.
    if ((payload->size() + 1) / 2 > kMaxRecord)
        return std::nullopt;
    std::vector<std::uint8_t> record;
    record.reserve((payload->size() + 1) / 2);
    for (std::size_t i = 0; i < payload->size(); i += 2) {
        const int hi = digit((*payload)[i]);
        // A lone last digit becomes a byte of its own: "0aFF7" gives 0A FF 07. Testing for it here
        // also keeps the read of the low digit inside the string.
        if (i + 1 == payload->size()) {
            record.push_back(static_cast<std::uint8_t>(hi < 0 ? 0 : hi));
            break;
        }
        const int lo = digit((*payload)[i + 1]);
        record.push_back(hi < 0 || lo < 0 ? std::uint8_t(0) : static_cast<std::uint8_t>(hi << 4 | lo));
    }
    return record;
}

Result<std::vector<std::string>> readPageFile(const std::filesystem::path &file)
{
    // a controller's firmware is some 70 KB of text; a folder or /dev/zero is no firmware file
    constexpr std::size_t kPageFileLimit = 4u << 20;
    const Result<std::string> text = paths::readRegularFile(file, kPageFileLimit);
    if (!text)
        return Result<std::vector<std::string>>::failure(text.error());
    std::vector<std::string> lines;
    std::string_view rest = *text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        // Without a final newline, end is npos and substr takes the rest. A newline at the end of
        // the file adds no empty line, but an empty line in the middle is kept, so line numbers in
        // messages match the file.
        std::string line(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

PageFileCheck checkPageFile(const std::vector<std::string> &lines)
{
    PageFileCheck check;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto payload = strippedPayload(lines[i]);
        // A missing marker and an empty payload both end up as empty digits and fail the test
        // below.
        const std::string_view digits = payload ? std::string_view(*payload) : std::string_view();
        bool wellFormed = payload && !digits.empty() && digits.size() % 2 == 0 && digits.size() / 2 <= 258;
        for (std::size_t k = 0; wellFormed && k < digits.size(); ++k)
            wellFormed = digit(digits[k]) >= 0;
        if (!wellFormed) {
            check.badLine = i + 1;
            check.problem = "Firmware file refused: line " + std::to_string(i + 1)
                + " is not a firmware page. Nothing was sent to the device.";
            return check;
        }
    }
    // Reached when each line has passed, so the line count is the page count. 1024 pages are
    // accepted, 1025 refused.
    check.pages = lines.size();
    if (check.pages == 0)
        check.problem = "Firmware file refused: it holds no firmware pages. Nothing was sent to the device.";
    else if (check.pages > kMaxFirmwarePages)
        check.problem = "Firmware file refused: " + std::to_string(check.pages)
            + " pages are more than a controller holds. Nothing was sent to the device.";
    return check;
}

} // namespace kxr
