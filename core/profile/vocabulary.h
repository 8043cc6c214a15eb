/*
 * Holds the item texts behind the selectors and translates between a text and its stored code,
 * which is the text's position. The raw arrays live in vocab::detail, and a Vocabulary of the same
 * name in vocab wraps each list with a title and, where codes are reserved, the number of items
 * offered. Add-on boards are kept as one table of records, from which the two board vocabularies
 * take a column each, so one index serves both texts and the sizes. Everything is constant data
 * with static lifetime, so views and references into it stay valid for the whole run.
 */
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kxr {

// A fixed list of item texts. The position of an item is the code stored in the image and in
// the option bytes, so the order is part of the format: never reorder, only append.
class Vocabulary {
public:
    // Zero for `offered` means the whole list. Otherwise it counts items from the front and must
    // not exceed the list's size, since offered() takes that many with span::first, which does not
    // allow more. With 16 items and 11 offered, a selector shows codes 0..10 while text() still
    // accepts 11..15.
    constexpr Vocabulary(std::string_view name, std::span<const std::string_view> items, std::size_t offered = 0)
        : m_name(name)
        , m_items(items)
        , m_offered(offered ? offered : items.size())
    {
    }

    constexpr std::string_view name() const { return m_name; }
    // Counts the reserved codes too, so it is the bound for a stored code and not for a selector
    // row.
    constexpr std::size_t size() const { return m_items.size(); }
    constexpr std::span<const std::string_view> items() const { return m_items; }
    // The items a selector shows; some lists carry reserved codes at the end that no selector offers.
    constexpr std::span<const std::string_view> offered() const { return m_items.first(m_offered); }
    // Empty text for a code beyond the list, as an unknown code shows nothing.
    constexpr std::string_view text(std::size_t index) const
    {
        // The bound is the full list, not the offered part, so a reserved code gives its own entry
        // and a code past the end gives an empty view instead of reading outside the array.
        return index < size() ? m_items[index] : std::string_view();
    }

    // Exact match; the first equal entry.
    std::optional<std::size_t> find(std::string_view text) const;
    // What the image conversions store: 0 for a text not in the list.
    std::size_t indexOf(std::string_view text) const { return find(text).value_or(0); }

private:
    std::string_view m_name;
    // A view, not a copy: the array handed to the constructor has to outlive the vocabulary. The
    // ones in detail do, being namespace constants.
    std::span<const std::string_view> m_items;
    std::size_t m_offered;
};

// An add-on board on a shift-register chain. Index 0 is no chain, 1 a plain shift register,
// i >= 2 the board reporting ID i - 1.
struct AddOnBoard {
    std::string_view type; // shown by sr_01_typ..sr_04_typ
    std::string_view name; // shown by the grip wiring wizard
    // The -1 is a marker and not a count, so code that sums or allocates by this field has to test
    // for it first. Row 1, the plain shift register, carries it.
    int bytes; // default button bytes; -1 where the user gives it
    int axes;
    // Stored because it does not follow from the other two numbers: SV20 and BNG both have 3 bytes
    // and 1 axis, yet their lengths are 4 and 5.
    int length; // report length
};

namespace vocab {

namespace detail {
using namespace std::string_view_literals;

// The sv suffix matters in these arrays: std::array deduces its element type from the items, and
// plain literals would make it an array of const char *, which a Vocabulary's span cannot view.
// The length is deduced as well, so appending an item needs no count changed.
inline constexpr std::array kAxisNames { "---"sv, "X"sv, "Y"sv, "Z"sv, "rX"sv, "rY"sv, "rZ"sv, "Slider"sv, "Dial"sv,
    "POV-X"sv, "POV-Y"sv, "[service]"sv };
inline constexpr std::array kSources { "---"sv, "Virtual"sv, "Analog"sv, "TLE5011"sv, "TLE5011_F"sv, "KXR_Sens"sv,
    "KXR_Stick"sv };
// There is no placeholder at position 0 here, so a text that indexOf() does not find comes out as
// "No center", a real choice.
inline constexpr std::array kCalibrationTypes { "No center"sv, "With center"sv, "One detent"sv, "Both detents"sv };
inline constexpr std::array kCurveTypes { "Disabled"sv, "Curve set #1"sv, "Curve set #2"sv, "Curve set #3"sv,
    "Linearity set"sv };
// Past the first item the factor is the code plus one: code 1 is x2 and code 7 is x8.
inline constexpr std::array kSmoothing { "---"sv, "x2"sv, "x3"sv, "x4"sv, "x5"sv, "x6"sv, "x7"sv, "x8"sv };
inline constexpr std::array kRelativeModes { "Absolute"sv, "Relative (fast)"sv, "Relative (normal)"sv,
    "Relative (slow)"sv };
inline constexpr std::array kMixModes { "---"sv, "Base position"sv, "Addition"sv, "Subtraction"sv };
inline constexpr std::array kAxisShiftStates { "OFF"sv, "S0"sv, "S1"sv, "S2"sv, "S3"sv, "S4"sv, "S5"sv };
// The angle is the code times 90 degrees, so code 3 is 270°.
inline constexpr std::array kOffsets { "---"sv, "90°"sv, "180°"sv, "270°"sv };
// The code equals the percentage, from 1 to 15, with 0 for OFF.
inline constexpr std::array kDeadZones { "OFF"sv, "1%"sv, "2%"sv, "3%"sv, "4%"sv, "5%"sv, "6%"sv, "7%"sv, "8%"sv,
    "9%"sv, "10%"sv, "11%"sv, "12%"sv, "13%"sv, "14%"sv, "15%"sv };

// The empty texts at the end hold the places of codes 11..15, so that the list covers all 16
// values of a four-bit code. Giving one of them a text does not offer it; the count passed to the
// vocabulary below has to grow too.
inline constexpr std::array kButtonModes { "Normal"sv, "Inverted"sv, "Switch"sv, "Toggle ON"sv, "Toggle OFF"sv,
    "Soft.Toggle"sv, "Encoder"sv, "Encoder(Buffer)"sv, "Short click"sv, "Long click"sv, "Press and hold"sv, ""sv, ""sv,
    ""sv, ""sv, ""sv };
// The first seven items match kAxisShiftStates, so S0 is code 1 and S5 is code 6 in both; only
// this list has an eighth, reserved position.
inline constexpr std::array kButtonShifts { "OFF"sv, "S0"sv, "S1"sv, "S2"sv, "S3"sv, "S4"sv, "S5"sv, ""sv };
// Steps of 20 ms: code 5 is 100 ms. The item marked as default is therefore not code 0, and a
// zeroed field means no delay.
inline constexpr std::array kDelayTimers { "No Delay"sv, "20 ms"sv, "40 ms"sv, "60 ms"sv, "80 ms"sv,
    "100 ms (default)"sv, "120 ms"sv, "140 ms"sv };
// Steps of 16 ms: code 6 is 96 ms, the marked default, and the last code, 14, is 224 ms. A code of
// 15 lies beyond the list and shows nothing.
inline constexpr std::array kClickTimers { "00 ms"sv, "16 ms"sv, "32 ms"sv, "48 ms"sv, "64 ms"sv, "80 ms"sv,
    "96 ms (default)"sv, "112 ms"sv, "128 ms"sv, "144 ms"sv, "160 ms"sv, "176 ms"sv, "192 ms"sv, "208 ms"sv,
    "224 ms"sv };
inline constexpr std::array kToggleModes { "OFF"sv, "ON"sv };
inline constexpr std::array kEncoderModes { "---"sv, "EncoderDial"sv, "EncoderScroll"sv };
inline constexpr std::array kAlpsModes { "---"sv, "4W"sv, "8W"sv };
inline constexpr std::array kModeTypes { "OFF"sv, "ON"sv, "TGL"sv, "EXT"sv };
// The same as kModeTypes without its last item, so code 3 has a text there and none here.
inline constexpr std::array kIndicationTypes { "OFF"sv, "ON"sv, "TGL"sv };
inline constexpr std::array kPovModes { "OFF"sv, "4B4W"sv, "4B8W"sv, "8B8W"sv };

inline constexpr std::array kAxisButtonTypes { "Logic (%)"sv, "Hardware"sv };
// ON is code 1 and OFF is code 2, with "unset" dashes at 0. In kToggleModes OFF is 0 and ON is 1,
// so codes of the two lists must not be exchanged.
inline constexpr std::array kThrottleLockModes { "--"sv, "ON"sv, "OFF"sv };
inline constexpr std::array kDetentModes { "---"sv, "HOLD ON"sv, "HOLD OFF"sv };
inline constexpr std::array kCurveSetTypes { "Normal"sv, "Symmetrical"sv };
inline constexpr std::array kLiteInversion { "normal"sv, "inversion"sv };
inline constexpr std::array kLedTypes { "---"sv, "RGB"sv, "GRB"sv };

// After the dashes the pins run in eights by letter: the code is 1 + 8 * letter + digit, counting
// A as 0. B3 is 1 + 8 + 3 = 12 and F7 is 1 + 40 + 7 = 48, the last.
inline constexpr std::array kPins { "--"sv, "A0"sv, "A1"sv, "A2"sv, "A3"sv, "A4"sv, "A5"sv, "A6"sv, "A7"sv, "B0"sv,
    "B1"sv, "B2"sv, "B3"sv, "B4"sv, "B5"sv, "B6"sv, "B7"sv, "C0"sv, "C1"sv, "C2"sv, "C3"sv, "C4"sv, "C5"sv, "C6"sv,
    "C7"sv, "D0"sv, "D1"sv, "D2"sv, "D3"sv, "D4"sv, "D5"sv, "D6"sv, "D7"sv, "E0"sv, "E1"sv, "E2"sv, "E3"sv, "E4"sv,
    "E5"sv, "E6"sv, "E7"sv, "F0"sv, "F1"sv, "F2"sv, "F3"sv, "F4"sv, "F5"sv, "F6"sv, "F7"sv };

// The row number carries meaning: boardOfId() reads row ID + 1, so a row inserted in the middle
// would shift the boards after it to wrong IDs. The bracketed tag alone does not identify a row,
// as three rows share [ORIN]; the whole text does. The two texts of a row cannot be derived from
// each other either, as in [SPISLAVE] and KXR-SLAVE.
inline constexpr std::array kAddOnBoards {
    AddOnBoard { "--------"sv, "--------"sv, 0, 0, 0 },
    AddOnBoard { "[SR4021] Thrustmaster grip / DIY SR4021"sv, "SR4021"sv, -1, 0, 0 },
    AddOnBoard { "[SV20] KXR SV-20 Grip V1"sv, "KXR-SV20"sv, 3, 1, 4 },
    AddOnBoard { "[VESK] KXR Meridian VESK Grip"sv, "KXR-VESK"sv, 3, 3, 9 },
    AddOnBoard { "[DIY] KXR DIY/TEST Addon Board"sv, "KXR-DIY"sv, 3, 2, 6 },
    AddOnBoard { "[THRPNL] KXR SV-20 Throttle Panel"sv, "KXR-THRPNL"sv, 5, 2, 7 },
    AddOnBoard { "[THRRGT] KXR SV-20 Throttle Right Grip"sv, "KXR-THRRGT"sv, 3, 1, 4 },
    AddOnBoard { "[BNG] KXR Brannok Grip"sv, "KXR-BNG"sv, 3, 1, 5 },
    AddOnBoard { "[SV20v2] KXR SV-20 Grip V2"sv, "KXR-SV20v2"sv, 4, 1, 6 },
    AddOnBoard { "[THRLFTv2] KXR SV-20 Throttle Left Grip V2"sv, "KXR-THRLFTv2"sv, 1, 0, 1 },
    AddOnBoard { "[THRRGTv2] KXR SV-20 Throttle Right Grip V2"sv, "KXR-THRRGTv2"sv, 4, 3, 9 },
    AddOnBoard { "[KRZ_Q9] KXR K.R.Z Grip"sv, "KXR-KRZ_Q9"sv, 3, 3, 9 },
    AddOnBoard { "[THRPNLV2] KXR SV-20 Throttle Panel v2"sv, "KXR-THRPNLv2"sv, 4, 0, 4 },
    AddOnBoard { "[ORIN] KXR Meridian ORIN Grip"sv, "KXR-ORIN"sv, 4, 4, 12 },
    AddOnBoard { "[SPISLAVE] KXR SPI Slave"sv, "KXR-SLAVE"sv, 6, 0, 13 },
    AddOnBoard { "[PANEL_1] KXR Panel 1"sv, "KXR-PANEL_1"sv, 6, 2, 11 },
    AddOnBoard { "[PANEL_2] KXR Panel 2"sv, "KXR-PANEL_2"sv, 6, 0, 6 },
    AddOnBoard { "[TS30] KXR Toska-30 Grip"sv, "KXR-TS30"sv, 3, 0, 3 },
    AddOnBoard { "[VR40] KXR Vireo-40 Grip"sv, "KXR-VR40"sv, 4, 0, 4 },
    AddOnBoard { "[PANEL_TS30] KXR Toska-30 Panel"sv, "KXR-PANEL_TS30"sv, 6, 0, 13 },
    AddOnBoard { "[ORIN] KXR Meridian ORIN Vantor L Grip"sv, "KXR-ORIN_VL"sv, 4, 4, 12 },
    AddOnBoard { "[ORIN] KXR Meridian ORIN Vantor R Grip"sv, "KXR-ORIN_VR"sv, 4, 4, 12 },
    AddOnBoard { "[CV70] KXR Corvus CV70 Grip"sv, "KXR-CV70"sv, 6, 2, 12 },
    AddOnBoard { "[THRTESSEL] KXR Tessel Throttle"sv, "KXR-THRTESSEL"sv, 3, 3, 6 },
    AddOnBoard { "[OSPRIN] KXR Osprin Grip"sv, "KXR-OSPRIN"sv, 6, 3, 13 },
    AddOnBoard { "[THRLFTv4] KXR SV-20 Throttle Left Grip V4"sv, "KXR-THR-LFTv4"sv, 1, 1, 6 },
    AddOnBoard { "[THRRGTv4] KXR SV-20 Throttle Right Grip V4"sv, "KXR-THR-RGTv4"sv, 3, 3, 9 },
    AddOnBoard { "[THRPNLV4] KXR SV-20 Throttle Panel v4"sv, "KXR-THR-PNLv4"sv, 4, 0, 4 },
};

// Copies one text field out of the board records into an array of its own. A Vocabulary needs its
// texts side by side in memory, while in the table they lie a whole record apart. The field is
// chosen at compile time by a pointer to member, and the copied views still refer to the same
// literals.
template <auto AddOnBoard::*Member> constexpr auto boardColumn()
{
    std::array<std::string_view, kAddOnBoards.size()> column {};
    for (std::size_t i = 0; i < kAddOnBoards.size(); ++i)
        column[i] = kAddOnBoards[i].*Member;
    return column;
}
// Built from the table, so a row added there appears in both columns at the same index with no
// second list to keep in step.
inline constexpr auto kAddOnBoardTypes = boardColumn<&AddOnBoard::type>();
inline constexpr auto kAddOnBoardNames = boardColumn<&AddOnBoard::name>();

inline constexpr std::array kDeviceSides { "-----"sv, "LEFT"sv, "RIGHT"sv };
// After the dashes the seconds double: codes 1, 2 and 3 are 2, 4 and 8, so the code is not the
// delay itself.
inline constexpr std::array kBootDelays { "-----"sv, "2 sec"sv, "4 sec"sv, "8 sec"sv };
inline constexpr std::array kDeviceModes { "USB Joystick"sv, "OUT Slave"sv };

// The code does not follow the number in the name: V04 is 2, but V05 is 4 because another board
// holds 3, and V08 is 9.
inline constexpr std::array kPcbs { "---"sv, "KXR.CNT.V03"sv, "KXR.CNT.V04"sv, "FNL-KXR.RDR"sv, "KXR.CNT.V05"sv,
    "KXR.CNT.V06"sv, "KXR.CNT.LITE"sv, "KXR.CNT.V07"sv, "KXR.CNT.LITE5/6"sv, "KXR.CNT.V08"sv };

// Items of one kind are not adjacent; the throttles are at 4, 5, 8 and 12. Select a kind by its
// bracketed prefix, not by a range of codes.
inline constexpr std::array kBaseKeys {
    "------"sv,
    "[FLIGHT BASE] KXR Sarvik-20"sv,
    "[FLIGHT BASE] KXR Brannok"sv,
    "[FLIGHT BASE] KXR Sarvik-20R2"sv,
    "[THROTTLE] KXR Sarvik-20"sv,
    "[THROTTLE] KXR Sarvik-20R"sv,
    "[RUDDER] KXR-FNL Rudder Pedals"sv,
    "[RUDDER] KXR Rudder Pedals Base"sv,
    "[THROTTLE] KXR Sarvik-20R2"sv,
    "[PANEL] KXR Panel Base"sv,
    "[ROTOR BASE] KXR Rotor HLD Base"sv,
    "[ROTOR BASE] KXR Rotor Plus HLD Base"sv,
    "[THROTTLE] KXR Sarvik-20R3"sv,
    "[FLIGHT BASE] KXR Sarvik-20R3"sv,
    "[FLIGHT BASE] KXR Brannok-D"sv,
};

inline constexpr std::array kGripKeys {
    "------"sv,
    "[FLIGHT GRIP] KXR Meridian VESK"sv,
    "[FLIGHT GRIP] KXR Sarvik-20 (Standard, LH, BE, R)"sv,
    "[FLIGHT GRIP] KXR Sarvik-20 (LH ALPS)"sv,
    "[FLIGHT GRIP] KXR Sarvik-20R2"sv,
    "[FLIGHT GRIP] KXR Brannok Grip"sv,
    "[FLIGHT GRIP] KXR K.R.Z Q9"sv,
    "[FLIGHT GRIP] TM Warthog/FA-18"sv,
    "[FLIGHT GRIP] TM Cougar"sv,
    "[THROTTLE] KXR Sarvik-20 (5-Way Mode Modifier)"sv,
    "[THROTTLE] KXR Sarvik-20 (No Mode Modifier)"sv,
    "[THROTTLE] KXR Sarvik-20R (5-Way Mode Modifier)"sv,
    "[THROTTLE] KXR Sarvik-20R (No Mode Modifier)"sv,
    "[RUDDER] KXR-FNL Rudder Pedals (1 axis)"sv,
    "[RUDDER] KXR-FNL Rudder Pedals (3 axes)"sv,
    "[RUDDER] KXR Rudder Pedals Brannok (1 axis)"sv,
    "[RUDDER] KXR Rudder Pedals Dunmar (3 axes)"sv,
    "[THROTTLE] KXR Sarvik-20R2 (5-Way Mode Modifier)"sv,
    "[THROTTLE] KXR Sarvik-20R2 (No Mode Modifier)"sv,
    "[FLIGHT GRIP] KXR Meridian ORIN"sv,
    "[PANEL] KXR Control Panel 1 (USB Joystick mode)"sv,
    "[PANEL] KXR Control Panel 1 (OUT Slave mode)"sv,
    "[PANEL] KXR Control Panel 2 (USB Joystick mode)"sv,
    "[PANEL] KXR Control Panel 2 (OUT Slave mode)"sv,
    "[COLLECTIVE GRIP] KXR Toska-30"sv,
    "[COLLECTIVE GRIP] KXR Vireo-40"sv,
    "[THROTTLE] KXR Sarvik-20R3 (5-Way Mode Modifier)"sv,
    "[THROTTLE] KXR Sarvik-20R3 (No Mode Modifier)"sv,
    "[PANEL] KXR Toska-30 Panel (USB Joystick mode)"sv,
    "[PANEL] KXR Toska-30 Panel (OUT Slave mode)"sv,
    "[RUDDER] KXR Dunmar-TX Rudder Pedals (USB Joystick mode)"sv,
    "[RUDDER] KXR Dunmar-TX Rudder Pedals (OUT Slave mode)"sv,
    "[FLIGHT GRIP] KXR Meridian ORIN Vantor L"sv,
    "[FLIGHT GRIP] KXR Meridian ORIN Vantor R"sv,
    "[COLLECTIVE GRIP] KXR Corvus-70 (No Mode Modifier)"sv,
    "[COLLECTIVE GRIP] KXR Corvus-70 (Hold Modifiers)"sv,
};

// Items 1..4 repeat texts from kGripKeys, where they are codes 21, 23, 29 and 31. A code therefore
// means something only together with its list; to go from one list to the other, look the text up.
inline constexpr std::array kPanelKeys {
    "------"sv,
    "[PANEL] KXR Control Panel 1 (OUT Slave mode)"sv,
    "[PANEL] KXR Control Panel 2 (OUT Slave mode)"sv,
    "[PANEL] KXR Toska-30 Panel (OUT Slave mode)"sv,
    "[RUDDER] KXR Dunmar-TX Rudder Pedals (OUT Slave mode)"sv,
};

// What the wizard's selectors hold before a PCB, base or grip narrows them.
inline constexpr std::array kBaseChoiceFirst { "-SELECT BASE-"sv };
inline constexpr std::array kGripChoiceFirst { "-SELECT GRIP OR MODIFICATION-"sv };
inline constexpr std::array kPanelChoiceFirst { "-NO PANEL-"sv };

} // namespace detail

// axes (the table cells and the axis editor)
inline constexpr Vocabulary kAxisNames { "axis names", detail::kAxisNames };
// The detail:: prefix is needed: inside its own initializer the bare name would already mean the
// vocabulary being defined. Being inline, each vocabulary is one object for the whole program, so
// the pointers that all() returns match the addresses taken elsewhere.
inline constexpr Vocabulary kSources { "sources", detail::kSources };
inline constexpr Vocabulary kCalibrationTypes { "calibration types", detail::kCalibrationTypes };
inline constexpr Vocabulary kCurveTypes { "curve types", detail::kCurveTypes };
inline constexpr Vocabulary kSmoothing { "smoothing", detail::kSmoothing };
inline constexpr Vocabulary kRelativeModes { "relative modes", detail::kRelativeModes };
inline constexpr Vocabulary kMixModes { "mix modes", detail::kMixModes };
inline constexpr Vocabulary kAxisShiftStates { "axis shift states", detail::kAxisShiftStates };
inline constexpr Vocabulary kOffsets { "offsets", detail::kOffsets };
inline constexpr Vocabulary kDeadZones { "dead zones", detail::kDeadZones };
// controller-wide axes controls
inline constexpr Vocabulary kAxisButtonTypes { "axis button types", detail::kAxisButtonTypes };
inline constexpr Vocabulary kThrottleLockModes { "throttle lock modes", detail::kThrottleLockModes };
inline constexpr Vocabulary kDetentModes { "detent modes", detail::kDetentModes };
inline constexpr Vocabulary kCurveSetTypes { "curve set types", detail::kCurveSetTypes };
// simplified view
inline constexpr Vocabulary kLiteInversion { "simplified inversion", detail::kLiteInversion };
// buttons: codes 11..15 and 7 are reserved in the image, no selector offers them
inline constexpr Vocabulary kButtonModes { "button modes", detail::kButtonModes, 11 };
// Seven of eight items are offered, codes 0..6.
inline constexpr Vocabulary kButtonShifts { "button shifts", detail::kButtonShifts, 7 };
inline constexpr Vocabulary kDelayTimers { "delay timers", detail::kDelayTimers };
inline constexpr Vocabulary kClickTimers { "click timers", detail::kClickTimers };
inline constexpr Vocabulary kToggleModes { "toggle modes", detail::kToggleModes };
inline constexpr Vocabulary kEncoderModes { "encoder modes", detail::kEncoderModes };
inline constexpr Vocabulary kAlpsModes { "ALPS modes", detail::kAlpsModes };
inline constexpr Vocabulary kModeTypes { "mode types", detail::kModeTypes };
inline constexpr Vocabulary kPovModes { "POV modes", detail::kPovModes };
inline constexpr Vocabulary kPins { "pins", detail::kPins };
// Its positions are also rows of kAddOnBoards, so an index found by text here can be used to read
// that board's bytes, axes and length.
inline constexpr Vocabulary kAddOnBoardTypes { "add-on board types", detail::kAddOnBoardTypes };
inline constexpr Vocabulary kAddOnBoardNames { "add-on board names", detail::kAddOnBoardNames };
// LEDs
inline constexpr Vocabulary kLedTypes { "LED types", detail::kLedTypes };
inline constexpr Vocabulary kIndicationTypes { "indication types", detail::kIndicationTypes };
// profile page
inline constexpr Vocabulary kDeviceSides { "device sides", detail::kDeviceSides };
inline constexpr Vocabulary kBootDelays { "boot delays", detail::kBootDelays };
inline constexpr Vocabulary kDeviceModes { "device modes", detail::kDeviceModes };
inline constexpr Vocabulary kPcbs { "PCBs", detail::kPcbs };
inline constexpr Vocabulary kBaseKeys { "base keys", detail::kBaseKeys };
inline constexpr Vocabulary kGripKeys { "grip keys", detail::kGripKeys };
inline constexpr Vocabulary kPanelKeys { "panel keys", detail::kPanelKeys };
inline constexpr Vocabulary kBaseChoiceFirst { "base choice", detail::kBaseChoiceFirst };
inline constexpr Vocabulary kGripChoiceFirst { "grip choice", detail::kGripChoiceFirst };
inline constexpr Vocabulary kPanelChoiceFirst { "panel choice", detail::kPanelChoiceFirst };

// The records themselves, for callers that need the sizes along with the texts.
inline constexpr std::span<const AddOnBoard> kAddOnBoards { detail::kAddOnBoards };

// Every list above, for shape checks.
std::span<const Vocabulary *const> all();

// Board ID lookups: list index d + 1 for IDs 1..26, else 0; bytes, axes, length 0 beyond 26.
std::size_t boardIndexOfId(int boardId);
// The reference is to a row of the constant table, so it may be kept. An unknown ID gives row 0,
// whose numbers are zero, and not an error.
const AddOnBoard &boardOfId(int boardId);

// The 60 LED targets every mode colour's tag points into. Entries 1..4 name the board on each
// chain (the index of sr_01_typ..sr_04_typ), or "not used".
inline constexpr std::size_t kLedTargets = 60;
// Built anew for each call because entries 1..4 depend on the boards given; a list kept by the
// caller goes stale when a chain's board changes. The argument for chain n, counted from 0, fills
// entry n + 1.
std::vector<std::string> ledTargets(std::array<std::size_t, 4> chainBoardTypes);

} // namespace vocab
} // namespace kxr
