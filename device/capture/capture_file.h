#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "device/hid/hid_backend.h"
#include "platform/result.h"

namespace kxr::capture {

// The first line of every capture file; the format is described in docs/capture-format.md.
inline constexpr std::string_view kFirstLine = "# KXR device capture 1";

// One line of a capture: an enumeration, a device it listed, an open or close, or a transfer.
struct Entry {
    enum class Kind { List, Device, Open, Close, Set, Get, Out };

    Kind kind = Kind::Set;
    std::int64_t ms = 0; // since the capture started
    int handle = 0; // open, close and transfers: which opened device
    std::size_t count = 0; // list: how many device lines follow
    HidDeviceInfo device; // device, open
    std::uint8_t reportId = 0; // transfers: byte 0
    std::size_t size = 0; // transfers: the buffer's length, report id included
    std::size_t answered = 0; // get: how many bytes came
    std::string error; // empty on success
    // set, out: what went out; get: the answer (the request when it failed)
    std::vector<std::uint8_t> bytes;
    int line = 0; // in the file it was read from

    bool transfer() const { return kind == Kind::Set || kind == Kind::Get || kind == Kind::Out; }
};

std::string formatEntry(const Entry &entry);
// one line, without its end; comments and blank lines are not entries
Result<Entry> parseEntry(std::string_view line, int lineNumber);
// A poll of 200 bytes ten times a second writes some 25 MB an hour: this holds a long session
// and keeps a wrong file (or /dev/zero) from taking the memory.
inline constexpr std::size_t kCaptureFileLimit = 256u << 20;
// Only a regular file of at most kCaptureFileLimit bytes is read; the error names the file and
// the reason (missing, a folder, a FIFO, too large, not a capture and the line that is not).
Result<std::vector<Entry>> readCapture(const std::filesystem::path &file);

// Masks what tells whose controller it is: serial numbers other than the family's firmware
// names ("KXR-JOY-<date>", "KXR-BOOT..."), and the user words of the identity block, whose
// check is recomputed so the block stays as valid (or as damaged) as it was.
void anonymise(Entry &entry);

// What a line means to a person: the command, its address and the region it falls in.
std::string describe(const Entry &entry);

} // namespace kxr::capture
