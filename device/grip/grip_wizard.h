#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "device/protocol/reports.h"
#include "device/protocol/transport.h"
#include "platform/result.h"

namespace kxr::grip {

inline constexpr int kSlots = 4;
inline constexpr std::size_t kAnswerBytes = CommandReport::kGripStatusCount;
// answer bytes as the wizard numbers them: 0..2 buttons, 3..6 axes, 7 ID, 8 LED
inline constexpr std::size_t kIdByte = 7;
inline constexpr std::size_t kLedByte = 8;
inline constexpr std::uint8_t kNoBoard = 255; // LED byte when nothing answered
inline constexpr std::uint8_t kIdMask = 0x3F;
inline constexpr int kMaxShownLength = 9;

// The ports the wizard's four slots start with on a PCB (index into the PCB list); nothing for
// the PCBs that leave them as they are.
std::optional<std::array<int, kSlots>> presetPorts(int pcbIndex);

// red + 4 x green + 16 x blue, levels 0..3
std::uint8_t ledRequestCode(int red, int green, int blue);

// What goes out with the query: the "Set LED" levels when ticked, else the debug LED byte when
// above 0, else no colour.
struct LedRequest {
    bool setLed = false;
    int red = 0;
    int green = 0;
    int blue = 0;
    int ledByte = 0; // sr_byte_8
};
std::optional<std::uint8_t> ledRequest(const LedRequest &fields);

// One slot of the wizard as it is shown.
struct BoardSlot {
    int id = 0;
    std::size_t nameIndex = 0; // into the add-on board name list; 0 is "--------"
    std::string name = "--------";
    int buttons = 0;
    int axes = 0;
    int length = 0; // shown at most 9

    friend bool operator==(const BoardSlot &, const BoardSlot &) = default;
};

// The board an answer names; nothing when the port stayed silent.
std::optional<BoardSlot> decodeBoard(const std::array<std::uint8_t, kAnswerBytes> &answer);

struct PortCheck {
    Status status;
    std::array<std::uint8_t, kAnswerBytes> bytes {}; // the answer's bytes 5..13
    BoardSlot slot; // cleared unless a board answered
    bool found = false;
};

// The check of one slot, on a controller whose status poll is held: 500 ms, then up to ten
// 250 ms waits while `uptimeKnown` says no, then the port query and its answer.
PortCheck checkPort(Transport &transport, std::uint8_t port, std::optional<std::uint8_t> ledColour,
    const std::function<bool()> &uptimeKnown);

} // namespace kxr::grip
