/*
 * Checks the two ways of choosing a colour: the grid of named presets, and the mixer with a row of
 * level boxes for each channel. Both lead to colourCode, so the tests follow a choice from its
 * name or its clicks to the colour and on to the code.
 */
#include "core/leds/colour_picker.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace kxr;
using namespace kxr::leds;

namespace {

TEST(ColourPicker, PresetGridHoldsTwentyTwoDistinctColoursTheCodeKeeps)
{
    const auto presets = presetColours();
    // Sets drop duplicates, so a repeated name or code among 22 presets shows as a smaller size.
    std::set<std::string_view> names;
    std::set<std::uint8_t> codes;
    for (const PresetColour &p : presets) {
        names.insert(p.name);
        codes.insert(colourCode(p.colour));
        EXPECT_EQ(colourOfCode(colourCode(p.colour)), p.colour) << p.name;
        EXPECT_LT(p.column, static_cast<int>(kPresetColumns.size()));
        EXPECT_LT(p.row, static_cast<int>(kPresetRows.size()));
    }
    EXPECT_EQ(names.size(), 22u);
    EXPECT_EQ(codes.size(), 22u);

    auto find = [&](std::string_view name) {
        for (const PresetColour &p : presets)
            if (p.name == name)
                return p.colour;
        // The colour returned after this is black and would equal clr_blk, so the missing name has
        // to be recorded as a failure here.
        ADD_FAILURE() << name;
        return Rgb {};
    };
    EXPECT_EQ(find("clr_blk"), (Rgb { 0, 0, 0 }));
    EXPECT_EQ(find("clr_w2"), (Rgb { 128, 128, 128 }));
    EXPECT_EQ(find("clr_r3"), (Rgb { 255, 0, 0 }));
    EXPECT_EQ(find("clr_rg1"), (Rgb { 64, 64, 0 }));
    EXPECT_EQ(find("clr_gb3"), (Rgb { 0, 255, 255 }));
    EXPECT_EQ(find("clr_rb2"), (Rgb { 128, 0, 128 }));
}

TEST(ColourPicker, LevelBoxesAreExclusiveAndUncheckingFallsBackToOff)
{
    using C = LevelMixer;
    struct Step {
        C::Channel channel;
        int level;
        bool checked;
        // The channel's level after the click, which is not always the level clicked.
        int expected;
    };
    struct Case {
        const char *what;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        { "a level replaces the one before", { { C::Red, 1, true, 1 }, { C::Red, 3, true, 3 } } },
        { "unchecking 100% re-checks OFF", { { C::Red, 3, true, 3 }, { C::Red, 3, false, 0 } } },
        { "OFF stays checked when clicked while checked", { { C::Green, 2, true, 2 }, { C::Green, 0, false, 0 } } },
        { "OFF clicked checks OFF", { { C::Blue, 1, true, 1 }, { C::Blue, 0, true, 0 } } },
    };
    for (const Case &c : cases) {
        LevelMixer mixer;
        for (const Step &s : c.steps) {
            mixer.click(s.channel, s.level, s.checked);
            EXPECT_EQ(mixer.level(s.channel), s.expected) << c.what;
            // Exactly one box per channel is ticked, level 0 being OFF, so unticking a box cannot
            // leave a channel without a level.
            for (int l = 0; l < LevelMixer::kLevels; ++l)
                EXPECT_EQ(mixer.checked(s.channel, l), l == s.expected) << c.what << " box " << l;
        }
    }
}

TEST(ColourPicker, SixtyPercentGreenAndThirtyPercentBlueIsCode24)
{
    LevelMixer mixer;
    EXPECT_EQ(mixer.preview(), Rgb {});
    mixer.click(LevelMixer::Green, 2, true);
    mixer.click(LevelMixer::Blue, 1, true);
    EXPECT_EQ(mixer.preview(), (Rgb { 0, 128, 64 }));
    // Green level 2 counts 4 * 2 and blue level 1 counts 16 * 1, which gives 8 + 16 = 24.
    EXPECT_EQ(colourCode(mixer.preview()), 24);
}

} // namespace
