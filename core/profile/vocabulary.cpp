/*
 * Looks up item texts and board IDs in the fixed lists and builds the LED target texts. Positions
 * tie it together, since an item's position is its stored code: boardOfId goes through
 * boardIndexOfId to a table row, and ledTargets reads board texts at the indexes its caller
 * passes.
 */
#include "core/profile/vocabulary.h"

#include <cstdio>

namespace kxr {

std::optional<std::size_t> Vocabulary::find(std::string_view text) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i] == text)
            return i;
    }
    return std::nullopt;
}

namespace vocab {

std::span<const Vocabulary *const> all()
{
    // Static, because the returned span only points into this array and a local one would be gone
    // on return. A vocabulary added to the header has to be added here as well, or checks over
    // all() miss it.
    static constexpr std::array kAll {
        &kAxisNames,
        &kSources,
        &kCalibrationTypes,
        &kCurveTypes,
        &kSmoothing,
        &kRelativeModes,
        &kMixModes,
        &kAxisShiftStates,
        &kOffsets,
        &kDeadZones,
        &kAxisButtonTypes,
        &kThrottleLockModes,
        &kDetentModes,
        &kCurveSetTypes,
        &kLiteInversion,
        &kButtonModes,
        &kButtonShifts,
        &kDelayTimers,
        &kClickTimers,
        &kToggleModes,
        &kEncoderModes,
        &kAlpsModes,
        &kModeTypes,
        &kPovModes,
        &kPins,
        &kAddOnBoardTypes,
        &kAddOnBoardNames,
        &kLedTypes,
        &kIndicationTypes,
        &kDeviceSides,
        &kBootDelays,
        &kDeviceModes,
        &kPcbs,
        &kBaseKeys,
        &kGripKeys,
        &kPanelKeys,
        &kBaseChoiceFirst,
        &kGripChoiceFirst,
        &kPanelChoiceFirst,
    };
    return kAll;
}

std::size_t boardIndexOfId(int boardId)
{
    // ID 1 gives row 2 and ID 26 gives row 27, the last one; zero, negative and larger IDs give
    // row 0. A new board row needs this bound raised with it.
    return boardId >= 1 && boardId <= 26 ? static_cast<std::size_t>(boardId) + 1 : 0;
}

const AddOnBoard &boardOfId(int boardId)
{
    return kAddOnBoards[boardIndexOfId(boardId)];
}

std::vector<std::string> ledTargets(std::array<std::size_t, 4> chainBoardTypes)
{
    std::vector<std::string> list;
    // 1 + 4 + 20 + 20 + 10 + 5 entries make kLedTargets. The B entries sit at 5..24, S at 25..44,
    // X at 45..54 and the group entries at 55..59.
    list.reserve(kLedTargets);
    list.emplace_back("LED Disabled/Click to select");
    for (std::size_t n = 0; n < chainBoardTypes.size(); ++n) {
        const std::size_t type = chainBoardTypes[n];
        const std::string board = type > 0 && type < kAddOnBoardTypes.size() ? std::string(kAddOnBoardTypes.text(type))
                                                                             : std::string("not used");
        list.push_back("[G" + std::to_string(n + 1) + "] " + board);
    }
    char buf[32];
    for (int i = 1; i <= 20; ++i) {
        std::snprintf(buf, sizeof buf, "[B%02d] On-board #%02d", i, i);
        list.emplace_back(buf);
    }
    for (int i = 1; i <= 20; ++i) {
        std::snprintf(buf, sizeof buf, "[S%02d] Slave #%02d", i, i);
        list.emplace_back(buf);
    }
    for (int i = 1; i <= 10; ++i) {
        std::snprintf(buf, sizeof buf, "[X%02d] ExGrp #%02d", i, i);
        list.emplace_back(buf);
    }
    for (const char *all :
        { "[ALL] All RGB LEDs", "[GRP] All Grips", "[ONB] All On-board", "[SLV] All Slave", "[EXT] All ExGrp" })
        list.emplace_back(all);
    return list;
}

} // namespace vocab
} // namespace kxr
