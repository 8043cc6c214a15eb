#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kxr::identity {

// The identity fields of the profile page: what may be typed, how long they may grow, and the
// product id that carries the side.

inline constexpr std::size_t kNameLength = 25;
inline constexpr std::size_t kIdLength = 4;

// dev_name: backspace, space, "()-[]_", digits and Latin letters; nothing else.
bool nameKeyAccepted(char32_t key);
// dev_vid, dev_pid: backspace and hexadecimal digits in either case.
bool hexKeyAccepted(char32_t key);
// Cuts from the end, a character at a time, as the fields always did.
std::string cutName(std::string_view name);
std::string cutId(std::string_view id);

enum class Side { None = 0, Left = 1, Right = 2 }; // the item index of dev_side

// What the product id gains for a side: LEFT 0x8000, RIGHT 0x4000.
std::uint16_t sideOffset(Side side);
// The side a side button's click leads to: its own side, or none when it is already chosen.
Side toggledSide(Side current, Side button);
// dev_pid moved from one side to another: read as hexadecimal (unreadable counts as 0), the old
// side's offset taken off and the new one's put on, four upper-case hexadecimal digits back.
std::string pidForSide(std::string_view pid, Side from, Side to);

} // namespace kxr::identity
