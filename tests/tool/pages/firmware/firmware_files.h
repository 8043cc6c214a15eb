#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "core/files/intel_hex.h"

namespace kxr::test {

// A controller firmware file of `pages` page lines, then `extra` as it stands.
inline std::filesystem::path writeFirmwareFile(
    const std::filesystem::path &path, int pages, const std::string &extra = {})
{
    std::ofstream out(path);
    for (int p = 0; p < pages; ++p)
        out << "BGN" << std::string(256, 'A') << "END\r\n";
    out << extra;
    return path;
}

// A grip .hexb for sub-version 2 filling 0..0x0BFF, starting with the startup code.
inline std::filesystem::path writeGripImage(const std::filesystem::path &path)
{
    std::vector<std::uint8_t> bytes(0x0C00);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 13 + 1);
    const std::array<std::uint8_t, 8> startup { 0x11, 0x24, 0x1F, 0xBE, 0xCF, 0xEF, 0xD1, 0xE0 };
    std::ranges::copy(startup, bytes.begin());
    std::ofstream out(path);
    for (std::size_t at = 0; at < bytes.size(); at += 16)
        out << hexDataRecord(static_cast<std::uint16_t>(at), std::span(bytes).subspan(at, 16)) << "\r\n";
    out << kHexEndRecord << "\r\n";
    return path;
}

} // namespace kxr::test
