/*
 * Identifies the add-on board on a controller port and supplies the port presets and LED code that
 * go with that question. checkPort waits, then makes one exchange whose buffer carries the request
 * out and the answer back, and passes the copied bytes to decodeBoard. Its optional colour chooses
 * between SetValue and a plain Query. Nothing is kept between calls.
 */
#include "device/grip/grip_wizard.h"

#include <algorithm>
#include <chrono>

#include "core/profile/vocabulary.h"

namespace kxr::grip {

using namespace std::chrono_literals;

std::optional<std::array<int, kSlots>> presetPorts(int pcbIndex)
{
    switch (pcbIndex) {
    case 1: // KXR.CNT.V03
        return std::array { 6, 7, 0, 0 };
    case 2: // KXR.CNT.V04
        return std::array { 4, 6, 7, 0 };
    case 4: // V05
    case 5: // V06
    case 7: // V07
    case 9: // V08
        return std::array { 5, 4, 6, 7 };
    case 6: // LITE
        return std::array { 5, 0, 0, 0 };
    case 8: // LITE5/6
        return std::array { 5, 6, 0, 0 };
    default:
        return std::nullopt;
    }
}

std::uint8_t ledRequestCode(int red, int green, int blue)
{
    // The masks keep each level in its own two bits, so 1, 2, 3 give 1 + 8 + 48 = 57, and a level
    // of 5 counts as 1.
    return static_cast<std::uint8_t>((red & 3) + 4 * (green & 3) + 16 * (blue & 3));
}

std::optional<std::uint8_t> ledRequest(const LedRequest &fields)
{
    // Ticked levels win even when all are 0, which still sends code 0; a ledByte of 0 sends no
    // colour.
    if (fields.setLed)
        return ledRequestCode(fields.red, fields.green, fields.blue);
    if (fields.ledByte > 0)
        return static_cast<std::uint8_t>(fields.ledByte);
    return std::nullopt;
}

std::optional<BoardSlot> decodeBoard(const std::array<std::uint8_t, kAnswerBytes> &answer)
{
    if (answer[kLedByte] == kNoBoard)
        return std::nullopt;
    BoardSlot slot;
    // The top two bits are dropped before the lookup: 0xC5 names board 5.
    slot.id = answer[kIdByte] & kIdMask;
    slot.nameIndex = vocab::boardIndexOfId(slot.id);
    const AddOnBoard &board = vocab::boardOfId(slot.id);
    slot.name = std::string(board.name);
    slot.buttons = std::max(board.bytes, 0);
    slot.axes = board.axes;
    slot.length = std::min(board.length, kMaxShownLength);
    return slot;
}

PortCheck checkPort(Transport &transport, std::uint8_t port, std::optional<std::uint8_t> ledColour,
    const std::function<bool()> &uptimeKnown)
{
    Clock &clock = transport.clock();
    clock.sleep(500ms);
    // Without a callback nothing ends the loop early, so the query goes out after 500 + 10 x 250 =
    // 3000 ms.
    for (int i = 0; i < 10; ++i) {
        if (uptimeKnown && uptimeKnown())
            break;
        clock.sleep(250ms);
    }

    CommandReport query = ledColour ? request::gripExchange(port, GripRequest::SetValue, *ledColour)
                                    : request::gripExchange(port, GripRequest::Query);
    PortCheck check;
    check.status = transport.exchange(query);
    std::copy_n(query.payload().begin(), kAnswerBytes, check.bytes.begin());
    // a failed exchange leaves the request in the buffer: show its bytes, name no board
    if (!check.status.ok())
        return check;
    if (auto board = decodeBoard(check.bytes)) {
        check.slot = *board;
        check.found = true;
    }
    return check;
}

} // namespace kxr::grip
