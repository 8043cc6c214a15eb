#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "sim/scenario.h"

namespace kxr::sim {

// A grip board on a controller port: nine status bytes in its firmware, and a small
// bootloader that takes one-byte commands and parameter blocks through the port tunnel.
class GripBoard {
public:
    enum Cmd : std::uint8_t { Version = 1, CalcCrc, Erase, SetAddress, SetPage1, SetPage2, WritePage, Leave };

    explicit GripBoard(const GripScenario &scenario);

    // the byte a bootloader command n (1..8) travels as
    static std::uint8_t encode(std::uint8_t n);

    std::uint8_t port() const { return m_scenario.port; }
    const std::array<std::uint8_t, 9> &status() const { return m_scenario.status; }
    bool inBootloader() const { return m_inBootloader; }
    std::uint8_t value() const { return m_value; }

    void setValue(std::uint8_t v)
    {
        m_value = v;
        m_valueSet = true;
    }
    // what a port query (command 21) reads: the status bytes, with the LED byte showing the
    // colour last sent to the board
    std::array<std::uint8_t, 9> queryAnswer() const;
    void jumpToBootloader() { m_inBootloader = true; }

    // command 22: a command byte or the parameter block of the last command
    void passThrough(std::span<const std::uint8_t> payload);
    // command 23: type, version, CRC (low first), address (low first)
    std::array<std::uint8_t, 6> answer() const;

    const std::vector<std::uint8_t> &flash() const { return m_flash; }
    int pagesWritten() const { return m_pagesWritten; }
    // unplugged: takes nothing, answers nothing
    bool gone() const { return m_gone; }
    // what arrived while the board ran its firmware (sensor commands and the like)
    const std::vector<std::vector<std::uint8_t>> &received() const { return m_received; }

private:
    GripScenario m_scenario;
    bool m_inBootloader;
    std::uint8_t m_value = 0;
    bool m_valueSet = false;
    std::uint8_t m_pending = 0; // command waiting for its parameter block
    std::uint16_t m_address = 0;
    std::uint16_t m_crc = 0xFFFF;
    bool m_crcOfPage = false; // m_crc is the page buffer's, not a flash range's
    int m_pagesWritten = 0;
    bool m_gone = false;
    std::array<std::uint8_t, 64> m_page {};
    std::vector<std::uint8_t> m_flash;
    std::vector<std::vector<std::uint8_t>> m_received;
};

} // namespace kxr::sim
