/*
 * Converts capture entries to lines of text and back, reads whole capture files, masks identifying
 * data and words an entry for a person. formatEntry() and parseEntry() are two halves of one
 * format: the kind words, field order and escapes written by the first are what the second
 * accepts, so they have to change together. readCapture() checks the first line and hands each
 * remaining entry line to parseEntry(). anonymise() edits a single entry in place, and the text
 * from describe() is for reading only and is not parsed again.
 */
#include "device/capture/capture_file.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "core/image/config_image.h"
#include "device/firmware/identity_block.h"
#include "device/protocol/reports.h"
#include "device/session/discovery.h"
#include "platform/paths.h"

namespace kxr::capture {

namespace {

// The result must read back through tokenize(): a quote or backslash gets a backslash before it,
// and a line end becomes a backslash and a letter, since a raw one would split the entry over two
// lines.
std::string quote(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out + "\"";
}

// Each byte brings its own leading space, so the text can follow a colon directly and no bytes
// give an empty string. 0x1F becomes " 1f", from its high half 1 and low half 15.
std::string hexBytes(std::span<const std::uint8_t> bytes)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 3);
    for (const std::uint8_t b : bytes) {
        out += ' ';
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

std::string_view kindName(Entry::Kind kind)
{
    switch (kind) {
    case Entry::Kind::List:
        return "list";
    case Entry::Kind::Device:
        return "device";
    case Entry::Kind::Open:
        return "open";
    case Entry::Kind::Close:
        return "close";
    case Entry::Kind::Set:
        return "set";
    case Entry::Kind::Get:
        return "get";
    case Entry::Kind::Out:
        return "out";
    }
    return "?";
}

// Splits at spaces; a double-quoted part may hold spaces and \" \\ \n \r escapes. `quotedAt`
// tells which tokens had quotes, so an empty text stays a token.
struct Tokens {
    std::vector<std::string> items;
    bool ok = true;
};

// Quotes may open in the middle of a token, so key="a b" becomes the one item key=a b, without the
// quotes. Outside quotes a backslash is an ordinary character. A quote still open at the end of
// the line clears ok.
Tokens tokenize(std::string_view line)
{
    Tokens t;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        if (i >= line.size())
            break;
        std::string token;
        bool inQuotes = false;
        for (; i < line.size() && (inQuotes || line[i] != ' '); ++i) {
            const char c = line[i];
            if (c == '"') {
                inQuotes = !inQuotes;
            } else if (c == '\\' && inQuotes && i + 1 < line.size()) {
                const char next = line[++i];
                token += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
            } else {
                token += c;
            }
        }
        if (inQuotes)
            t.ok = false;
        // Pushed even when empty: the scan began at a non-space, so an empty token was written as
        // "" and has to keep its place.
        t.items.push_back(std::move(token));
    }
    return t;
}

// The whole text must be the number: "12x", an empty text and a value too large for T all fail.
// from_chars takes no leading space, plus sign or 0x.
template <typename T> bool number(std::string_view text, T &out, int base = 10)
{
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out, base);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// "key=value" with the key checked
bool keyed(std::string_view token, std::string_view key, std::string &value)
{
    // The size test comes first so that token[key.size()] exists. An empty value passes, as in
    // "serial=", while a bare word such as "ok" does not match.
    if (token.size() <= key.size() || token.substr(0, key.size()) != key || token[key.size()] != '=')
        return false;
    value = token.substr(key.size() + 1);
    return true;
}

bool familyName(std::string_view serial)
{
    return serial.find(kRunModeMark) != std::string_view::npos
        || serial.find(kBootloaderMark) != std::string_view::npos;
}

std::string commandName(std::uint8_t code)
{
    switch (static_cast<Command>(code)) {
    case Command::ReadMemory:
        return "read memory";
    case Command::WriteMemory:
        return "write memory";
    case Command::Apply:
        return "apply the configuration";
    case Command::Restart:
        return "restart";
    case Command::EnterBootloader:
        return "enter the bootloader";
    case Command::JoystickStop:
        return "joystick stop";
    case Command::JoystickStart:
        return "joystick start";
    case Command::GripExchange:
        return "grip exchange";
    case Command::PortPassThrough:
        return "port pass-through";
    case Command::PortAnswer:
        return "port answer";
    case Command::LedRestore:
        return "LEDs back to the profile";
    case Command::LedPreviewStatus:
        return "LED preview (status LEDs)";
    case Command::LedPreviewMaster:
        return "LED preview (master LEDs)";
    case Command::LedPreviewSlave:
        return "LED preview (slave LEDs)";
    case Command::LedPreviewExtension:
        return "LED preview (extension LEDs)";
    }
    return "command " + std::to_string(code);
}

// The first match wins. Both options ranges end at kSize, so the profile options have to be tested
// first, or the options block could claim their addresses.
std::string regionOf(unsigned address)
{
    if (address >= device::kProfileOptionsBegin && address < device::kSize)
        return "profile options";
    if (address >= device::kOptionsBegin && address < device::kSize)
        return "options block";
    if (address >= device::kCalibrationBegin && address < device::kOptionsBegin)
        return "calibration block";
    if (address >= device::kUnusedBegin && address < device::kCalibrationBegin)
        return "unused";
    if (address < device::kSetupSize)
        return "setup region";
    return "outside the memory";
}

char hexDigit(unsigned v)
{
    return "0123456789ABCDEF"[v & 15];
}

// Gives four digits whatever the value, as hexDigit() keeps only the low four bits of each shifted
// value: 0x1A2B gives 1A2B and 5 gives 0005. parseEntry() relies on this width for VID:PID.
std::string hex4(unsigned v)
{
    return { hexDigit(v >> 12), hexDigit(v >> 8), hexDigit(v >> 4), hexDigit(v) };
}

} // namespace

// A read of three bytes could give "120 get #1 4 3 ok=3 : 04 00 ff", with report id and length in
// decimal and the bytes in hex. The caller must keep bytes.size() equal to size and byte 0 equal
// to reportId, or parseEntry() refuses the line.
std::string formatEntry(const Entry &e)
{
    std::string line = std::to_string(e.ms) + " " + std::string(kindName(e.kind));
    switch (e.kind) {
    case Entry::Kind::List:
        return line + " " + std::to_string(e.count);
    case Entry::Kind::Device:
    case Entry::Kind::Open: {
        const HidDeviceInfo &d = e.device;
        if (e.kind == Entry::Kind::Open)
            line += " #" + std::to_string(e.handle);
        line += " " + quote(d.path) + " " + hex4(d.vendorId) + ":" + hex4(d.productId);
        line += " if=" + std::to_string(d.interfaceNumber) + " feature=" + std::to_string(d.featureReportLength);
        line += " key=" + quote(d.driverKey) + " serial=" + quote(d.serialNumber) + " vendor=" + quote(d.vendorName)
            + " product=" + quote(d.productName);
        if (d.permissionDenied)
            line += " denied";
        if (e.kind == Entry::Kind::Open)
            line += e.error.empty() ? " ok" : " error=" + quote(e.error);
        return line;
    }
    case Entry::Kind::Close:
        return line + " #" + std::to_string(e.handle);
    case Entry::Kind::Set:
    case Entry::Kind::Get:
    case Entry::Kind::Out:
        line += " #" + std::to_string(e.handle) + " " + std::to_string(e.reportId) + " " + std::to_string(e.size);
        if (!e.error.empty())
            line += " error=" + quote(e.error);
        else if (e.kind == Entry::Kind::Get)
            line += " ok=" + std::to_string(e.answered);
        else
            line += " ok";
        return line + " :" + hexBytes(e.bytes);
    }
    return line;
}

// Cuts the line into tokens, then moves next over them as each kind takes its own fields. The
// first thing that does not fit returns a failure with the line number, not a half-filled entry.
Result<Entry> parseEntry(std::string_view text, int lineNumber)
{
    using R = Result<Entry>;
    const auto bad = [lineNumber](std::string_view why) {
        return R::failure("line " + std::to_string(lineNumber) + ": " + std::string(why));
    };
    const Tokens t = tokenize(text);
    if (!t.ok)
        return bad("a quoted text does not end");
    const auto &tok = t.items;
    if (tok.size() < 2)
        return bad("too short");
    Entry e;
    e.line = lineNumber;
    if (!number(tok[0], e.ms))
        return bad("no time at the start");
    const std::string &kind = tok[1];
    std::size_t next = 2;
    const auto takeHandle = [&]() {
        return next < tok.size() && tok[next].size() > 1 && tok[next][0] == '#'
            && number(std::string_view(tok[next++]).substr(1), e.handle);
    };

    if (kind == "list") {
        e.kind = Entry::Kind::List;
        if (tok.size() != 3 || !number(tok[2], e.count))
            return bad("list wants a count");
        return e;
    }
    if (kind == "close") {
        e.kind = Entry::Kind::Close;
        if (!takeHandle())
            return bad("close wants a #handle");
        return e;
    }
    if (kind == "device" || kind == "open") {
        e.kind = kind == "device" ? Entry::Kind::Device : Entry::Kind::Open;
        if (e.kind == Entry::Kind::Open && !takeHandle())
            return bad("open wants a #handle");
        if (next + 2 > tok.size())
            return bad("a device wants its path and VID:PID");
        HidDeviceInfo &d = e.device;
        d.path = tok[next++];
        const std::string &ids = tok[next++];
        if (ids.size() != 9 || ids[4] != ':' || !number(std::string_view(ids).substr(0, 4), d.vendorId, 16)
            || !number(std::string_view(ids).substr(5), d.productId, 16))
            return bad("VID:PID wants 4 hex digits each");
        bool result = false;
        // These fields may come in any order. A value that is no number, as in if=x, matches none
        // of the later tests either and ends as an unknown field.
        for (; next < tok.size(); ++next) {
            std::string v;
            const std::string &k = tok[next];
            if (keyed(k, "if", v) && number(v, d.interfaceNumber))
                continue;
            if (keyed(k, "feature", v) && number(v, d.featureReportLength))
                continue;
            if (keyed(k, "key", d.driverKey) || keyed(k, "serial", d.serialNumber) || keyed(k, "vendor", d.vendorName)
                || keyed(k, "product", d.productName))
                continue;
            if (k == "denied") {
                d.permissionDenied = true;
                continue;
            }
            if (e.kind == Entry::Kind::Open && k == "ok") {
                result = true;
                continue;
            }
            if (e.kind == Entry::Kind::Open && keyed(k, "error", e.error)) {
                result = true;
                continue;
            }
            return bad("unknown field " + k);
        }
        if (e.kind == Entry::Kind::Open && !result)
            return bad("open wants ok or error=");
        return e;
    }
    if (kind == "set" || kind == "get" || kind == "out") {
        e.kind = kind == "set" ? Entry::Kind::Set : kind == "get" ? Entry::Kind::Get : Entry::Kind::Out;
        if (!takeHandle())
            return bad("a transfer wants a #handle");
        int id = 0;
        // Four tokens must remain, the id, length, result and colon, so the reads below stay in
        // range. The id is read as an int and checked for 0 to 255, so the cast loses nothing.
        if (next + 4 > tok.size() || !number(tok[next], id) || id < 0 || id > 255 || !number(tok[next + 1], e.size))
            return bad("a transfer wants its report id and length");
        e.reportId = static_cast<std::uint8_t>(id);
        next += 2;
        const std::string &result = tok[next++];
        std::string v;
        if (keyed(result, "error", e.error)) {
            // An empty error means success in an Entry, so a failed transfer without a text would
            // turn into a good one.
            if (e.error.empty())
                return bad("an error wants its text");
        } else if (e.kind == Entry::Kind::Get && keyed(result, "ok", v)) {
            if (!number(v, e.answered) || e.answered > e.size)
                return bad("ok= wants the number of bytes that came, at most the length");
        } else if (result != "ok" || e.kind == Entry::Kind::Get) {
            return bad(e.kind == Entry::Kind::Get ? "a read wants ok=N or error=" : "a write wants ok or error=");
        }
        if (tok[next++] != ":")
            return bad("the bytes follow a ':'");
        for (; next < tok.size(); ++next) {
            unsigned b = 0;
            if (tok[next].size() != 2 || !number(tok[next], b, 16))
                return bad("bytes are two hex digits each");
            e.bytes.push_back(static_cast<std::uint8_t>(b));
        }
        // The bytes are gathered from the tokens and only then held against the stated length, so
        // a huge length in the text reserves no memory.
        if (e.bytes.size() != e.size)
            return bad("the line holds " + std::to_string(e.bytes.size()) + " bytes, not " + std::to_string(e.size));
        if (e.size == 0 || e.bytes[0] != e.reportId)
            return bad("byte 0 is the report id");
        return e;
    }
    return bad("unknown kind " + kind);
}

Result<std::vector<Entry>> readCapture(const std::filesystem::path &file)
{
    using R = Result<std::vector<Entry>>;
    // a regular file of a bounded size, so /dev/zero cannot fill the memory nor a FIFO block
    const Result<std::string> content = paths::readRegularFile(file, kCaptureFileLimit);
    if (!content)
        return R::failure(content.error());
    if (content->empty())
        return R::failure(file.string() + " is empty");
    std::vector<Entry> out;
    std::string_view rest = *content;
    for (int lineNumber = 1; !rest.empty(); ++lineNumber) {
        // Without a line end on the last line find() gives npos; substr() then takes all that is
        // left and the loop ends.
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // This must come before the # test below, which would skip a wrong first line starting
        // with # as a comment.
        if (lineNumber == 1 && line != kFirstLine)
            return R::failure(
                file.string() + " is not a device capture (its first line is not \"" + std::string(kFirstLine) + "\")");
        if (line.empty() || line.front() == '#')
            continue;
        // One bad line fails the whole file, so the caller gets all entries or none. lineNumber
        // counts comments and blank lines too, and so matches what a text editor shows.
        auto e = parseEntry(line, lineNumber);
        if (!e)
            return R::failure(file.string() + ", " + e.error());
        out.push_back(std::move(*e));
    }
    return out;
}

// A device or open line can have its serial number replaced; an empty one stays empty. In an
// identity transfer the shown words become 0x0101, 0x0202, 0x0303 and so on, whatever they held
// before.
void anonymise(Entry &e)
{
    if (e.kind == Entry::Kind::Device || e.kind == Entry::Kind::Open) {
        if (!e.device.serialNumber.empty() && !familyName(e.device.serialNumber))
            e.device.serialNumber = "anonymous";
        return;
    }
    // first<>() needs that many bytes to be there, so a shorter report is turned away before it.
    if ((e.kind != Entry::Kind::Get && e.kind != Entry::Kind::Set) || e.reportId != report::kIdentityId
        || e.bytes.size() < report::kIdentityLength || !e.error.empty())
        return;
    IdentityReport r(std::span(e.bytes).first<report::kIdentityLength>());
    if (e.kind == Entry::Kind::Set && r.operation() != IdentityReport::kWrite)
        return; // a read request carries no words
    IdentityWords words = r.words();
    // Has to be worked out before the words change, as it decides whether the new check word is
    // made to match.
    const bool valid = identityCheck(words) == words[kIdentityCheckWord];
    // Zero and 0xFFFF may be mixed; a block with nothing else in its shown words is left alone, so
    // it still reads as empty.
    const bool empty = std::ranges::all_of(
        std::span(words).first(kIdentityShownWords), [](std::uint16_t w) { return w == 0 || w == 0xFFFF; });
    if (empty)
        return;
    // the same for every unit and never empty, so a replay does not stamp the block
    for (std::size_t i = 0; i < kIdentityShownWords; ++i)
        words[i] = static_cast<std::uint16_t>(0x0101 * (i + 1));
    if (valid)
        words[kIdentityCheckWord] = identityCheck(words);
    r.setWords(words);
    std::ranges::copy(r.bytes(), e.bytes.begin());
}

// List, device, open and close are finished in the switch. Transfers go on to be named by kind,
// report id and, for command reports, the code inside, with the outcome added last.
std::string describe(const Entry &e)
{
    const HidDeviceInfo &d = e.device;
    switch (e.kind) {
    case Entry::Kind::List:
        return "enumeration: " + std::to_string(e.count) + " interface" + (e.count == 1 ? "" : "s");
    case Entry::Kind::Device:
        return "  " + d.path + "  " + hex4(d.vendorId) + ":" + hex4(d.productId) + "  " + d.productName + "  "
            + d.serialNumber + (d.featureReportLength > 0 ? "" : "  (no feature reports)");
    case Entry::Kind::Open:
        return "open #" + std::to_string(e.handle) + " " + d.path + " (" + d.productName + ")"
            + (e.error.empty() ? "" : ": " + e.error);
    case Entry::Kind::Close:
        return "close #" + std::to_string(e.handle);
    default:
        break;
    }

    std::string what;
    const bool get = e.kind == Entry::Kind::Get;
    if (e.kind == Entry::Kind::Out) {
        what = e.size == bootloader::kPageLength ? "bootloader page" : "bootloader command";
    } else if (e.reportId == report::kCommandId && e.bytes.size() >= report::kCommandLength) {
        const CommandReport r(std::span(e.bytes).first<report::kCommandLength>());
        const auto code = static_cast<Command>(r.command());
        what = commandName(r.command());
        // Memory commands show the address in hex and decimal, 0x0100 as "0100 (256)". For the
        // port commands the low byte of the same field is the port, so 0x0302 is port 2.
        if (code == Command::ReadMemory || code == Command::WriteMemory)
            what += " at " + hex4(r.address()) + " (" + std::to_string(r.address()) + "), " + std::to_string(r.length())
                + " bytes, " + regionOf(r.address());
        else if (code == Command::GripExchange || code == Command::PortPassThrough || code == Command::PortAnswer)
            what += ", port " + std::to_string(r.address() & 0xFF);
        if (get && code == Command::ReadMemory && e.error.empty()) {
            // of a short answer only what came
            const std::size_t came
                = e.answered > CommandReport::kPayloadOffset ? e.answered - CommandReport::kPayloadOffset : 0;
            // Takes the smallest of the stated length, the room in a report and what arrived: a
            // stated 32 with 10 payload bytes received shows at most 10. An answer no longer than
            // the payload offset counts as 0, since the unsigned subtraction would wrap.
            const auto n = std::min({ std::size_t { r.length() }, CommandReport::kMaxPayload, came });
            what += ":" + hexBytes(r.payload().first(n));
        }
    } else if (e.reportId == report::kStatusId) {
        what = "status report";
    } else if (e.reportId == report::kShiftId) {
        what = "shift report";
        if (e.bytes.size() > 1) {
            char flags[8];
            std::snprintf(flags, sizeof flags, "%02X", e.bytes[1]);
            what += std::string(", flags ") + flags;
        }
    } else if (e.reportId == report::kIdentityId && e.bytes.size() >= 3) {
        // A set with kWrite in byte 1 ends in "written" and any other set in "asked for"; a get
        // without kWrite there has no ending.
        what = std::string("identity block ") + std::to_string(e.bytes[2])
            + (e.bytes[1] == IdentityReport::kWrite ? " written"
                    : e.kind == Entry::Kind::Set    ? " asked for"
                                                    : "");
    } else {
        what = "report " + std::to_string(e.reportId);
    }
    const std::string direction = get ? "read " : e.kind == Entry::Kind::Out ? "out  " : "write";
    std::string line = direction + " #" + std::to_string(e.handle) + "  " + what;
    // A failure hides the byte count. Otherwise a read that got 12 of 64 bytes ends in "SHORT: 12
    // of 64 bytes"; writes are not compared, as parseEntry() sets answered only for a get.
    if (!e.error.empty())
        line += "  FAILED: " + e.error;
    else if (get && e.answered < e.size)
        line += "  SHORT: " + std::to_string(e.answered) + " of " + std::to_string(e.size) + " bytes";
    return line;
}

} // namespace kxr::capture
