/*
 * Builds colours from channel levels 0..3, both for a fixed set of presets and for a mixer that
 * remembers one level per channel.
 */
#include "core/leds/colour_picker.h"

namespace kxr::leds {

Rgb colourOfLevels(int redLevel, int greenLevel, int blueLevel)
{
    // The mask stops a level from spilling into the next channel's bits; 4 wraps to 0.
    return colourOfCode(static_cast<std::uint8_t>((redLevel & 3) | (greenLevel & 3) << 2 | (blueLevel & 3) << 4));
}

std::array<PresetColour, 22> presetColours()
{
    // Black plus seven hues at three levels makes 22, so a new hue needs a larger array.
    std::array<PresetColour, 22> out {};
    std::size_t i = 0;
    out[i++] = { "clr_blk", colourOfLevels(0, 0, 0), 0, 0 };
    struct Hue {
        std::string_view names[3];
        int red, green, blue;
    };
    static constexpr Hue kHues[] = {
        { { "clr_w1", "clr_w2", "clr_w3" }, 1, 1, 1 },
        { { "clr_r1", "clr_r2", "clr_r3" }, 1, 0, 0 },
        { { "clr_g1", "clr_g2", "clr_g3" }, 0, 1, 0 },
        { { "clr_b1", "clr_b2", "clr_b3" }, 0, 0, 1 },
        { { "clr_rg1", "clr_rg2", "clr_rg3" }, 1, 1, 0 },
        { { "clr_gb1", "clr_gb2", "clr_gb3" }, 0, 1, 1 },
        { { "clr_rb1", "clr_rb2", "clr_rb3" }, 1, 0, 1 },
    };
    int column = 1;
    for (const Hue &hue : kHues) {
        // The hue's 0 or 1 switches a channel on: 1, 1, 0 at level 2 gives levels 2, 2, 0, which
        // is 128, 128, 0.
        for (int level = 1; level <= 3; ++level)
            out[i++] = { hue.names[level - 1], colourOfLevels(hue.red * level, hue.green * level, hue.blue * level),
                column, level - 1 };
        ++column;
    }
    return out;
}

void LevelMixer::click(Channel channel, int level, bool checked)
{
    // "OFF" always ends checked; unchecking a level falls back to "OFF"
    m_levels[channel] = level > 0 && checked ? level : 0;
}

Rgb LevelMixer::preview() const
{
    return colourOfLevels(m_levels[Red], m_levels[Green], m_levels[Blue]);
}

} // namespace kxr::leds
