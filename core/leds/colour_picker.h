#pragma once

#include "core/image/colour_code.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace kxr::leds {

// The picker offers only what the controller can show: four levels per channel.

struct PresetColour {
    std::string_view name; // the button's object name
    Rgb colour;
    int column; // into kPresetColumns
    int row; // into kPresetRows; black sits alone on the first row
};

inline constexpr std::array<std::string_view, 8> kPresetColumns { "black", "white", "red", "green", "blue", "yellow",
    "cyan", "magenta" };
inline constexpr std::array<std::string_view, 3> kPresetRows { "Brightness 30%", "Brightness 60%", "Brightness 100%" };

// Every preset and the mixer's preview are levels of the colour code, so neither can hold a
// colour the code would change.
Rgb colourOfLevels(int redLevel, int greenLevel, int blueLevel);

std::array<PresetColour, 22> presetColours();

// The custom mixer: per channel four exclusive boxes "OFF", "30%", "60%", "100%".
class LevelMixer {
public:
    enum Channel { Red, Green, Blue };
    static constexpr int kLevels = 4;

    // a click on box `level` of a channel, which left the box `checked`
    void click(Channel channel, int level, bool checked);
    int level(Channel channel) const { return m_levels[channel]; }
    bool checked(Channel channel, int level) const { return m_levels[channel] == level; }
    Rgb preview() const;

private:
    // all channels start OFF, so the preview starts black
    std::array<int, 3> m_levels {};
};

} // namespace kxr::leds
