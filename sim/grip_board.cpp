/*
 * Plays the bootloader and the firmware side of a grip board reached through a port tunnel. Each
 * payload enters passThrough, where in the bootloader a single byte is a command and a longer
 * payload is the parameter block for the command kept in m_pending; answer then reports the
 * resulting CRC and address. Writing a page therefore takes SetAddress, both page halves and
 * WritePage. Once the simulated unplugging sets m_gone, nothing here clears it.
 */
#include "sim/grip_board.h"

#include <algorithm>
#include <bit>

#include "core/image/crc16.h"

namespace kxr::sim {

GripBoard::GripBoard(const GripScenario &scenario)
    : m_scenario(scenario)
    , m_inBootloader(scenario.inBootloader)
    , m_flash(scenario.flashSize, 0xFF)
{
}

// Bits 4-5 hold one plus the number of zeros among the low four bits, bits 6-7 the number of ones,
// each modulo 4. For 3 (0011) these are 3 and 2, which gives 0xB3.
std::uint8_t GripBoard::encode(std::uint8_t n)
{
    const unsigned low = n & 0x0F;
    const unsigned ones = static_cast<unsigned>(std::popcount(low));
    const unsigned zeros = 4 - ones;
    return static_cast<std::uint8_t>(low | ((1 + zeros) % 4) << 4 | (ones % 4) << 6);
}

void GripBoard::passThrough(std::span<const std::uint8_t> payload)
{
    if (m_gone)
        return;
    if (!m_inBootloader) {
        m_received.emplace_back(payload.begin(), payload.end());
        return;
    }
    if (payload.size() == 1) {
        std::uint8_t n = 0;
        for (std::uint8_t c = Version; c <= Leave; ++c)
            if (encode(c) == payload[0])
                n = c;
        m_pending = 0;
        switch (n) {
        case Erase:
            std::ranges::fill(m_flash, 0xFF);
            break;
        // A page that would run past the end of the flash is not stored, yet it still counts
        // towards unplugAfterPages.
        case WritePage:
            if (m_address + m_page.size() <= m_flash.size())
                std::ranges::copy(m_page, m_flash.begin() + m_address);
            ++m_pagesWritten;
            m_gone = m_scenario.unplugAfterPages > 0 && m_pagesWritten >= m_scenario.unplugAfterPages;
            break;
        case Leave:
            m_inBootloader = false;
            break;
        case CalcCrc:
        case SetAddress:
        case SetPage1:
        case SetPage2:
            m_pending = n;
            break;
        default:
            break; // VERSION and unknown bytes change nothing
        }
        return;
    }

    const auto word = [&](std::size_t at) { return static_cast<std::uint16_t>(payload[at] | payload[at + 1] << 8); };
    switch (m_pending) {
    case CalcCrc:
        if (payload.size() >= 4) {
            // The start is clamped first so that the subtraction below cannot wrap: in 8192 bytes,
            // start 8000 with length 500 covers 192 bytes.
            const std::size_t start = std::min<std::size_t>(word(0), m_flash.size());
            const std::size_t length = std::min<std::size_t>(word(2), m_flash.size() - start);
            m_crc = crc16(std::span(m_flash).subspan(start, length));
            m_crcOfPage = false;
        }
        break;
    case SetAddress:
        if (payload.size() >= 2)
            m_address = word(0);
        break;
    case SetPage1:
    case SetPage2:
        if (payload.size() >= 32) {
            const std::size_t half = m_pending == SetPage1 ? 0 : 32;
            std::copy_n(payload.begin(), 32, m_page.begin() + static_cast<std::ptrdiff_t>(half));
            // the page CRC starts over with the first half and runs on with the second
            m_crc = crc16(std::span(m_page).first(half + 32));
            m_crcOfPage = true;
        }
        break;
    default:
        break;
    }
    // A block that is too short uses up the command as well, and leaves address, page and CRC as
    // they were.
    m_pending = 0;
}

std::array<std::uint8_t, 6> GripBoard::answer() const
{
    if (!m_inBootloader || m_gone)
        return {};
    std::uint16_t crc = m_crc;
    // The default of -1 never equals the unsigned 16-bit address, so by default no page CRC is
    // changed.
    if (m_crcOfPage && m_scenario.pageCrcOffAt == m_address)
        crc ^= 1;
    return { m_scenario.bootloaderType, m_scenario.bootloaderVersion, static_cast<std::uint8_t>(crc & 0xFF),
        static_cast<std::uint8_t>(crc >> 8), static_cast<std::uint8_t>(m_address & 0xFF),
        static_cast<std::uint8_t>(m_address >> 8) };
}

std::array<std::uint8_t, 9> GripBoard::queryAnswer() const
{
    auto bytes = m_scenario.status;
    if (m_valueSet)
        bytes[8] = m_value;
    return bytes;
}

} // namespace kxr::sim
