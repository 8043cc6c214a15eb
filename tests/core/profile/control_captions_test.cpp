// Changed controls are named as their editors show them, not by their internal names.
#include <gtest/gtest.h>

#include "core/profile/control_captions.h"
#include "core/profile/profile_schema.h"

namespace kxr {
namespace {

TEST(ControlCaptions, EveryStoredControlHasTheCaptionOfItsEditor)
{
    const ProfileSchema &schema = profileSchema();
    for (std::size_t i = 0; i < schema.storedCount; ++i) {
        const std::string &name = schema.controls[i].name;
        const auto caption = controlCaption(name);
        ASSERT_TRUE(caption) << name << " has no caption";
        EXPECT_FALSE(caption->group.empty()) << name;
        EXPECT_NE(controlCaptionText(name), name) << name;
    }
}

TEST(ControlCaptions, ACaptionNamesItsGroupAndItsRow)
{
    struct Case {
        const char *name;
        const char *text;
    };
    const Case cases[] = {
        { "osi_rst_knp", "Zero USB reports (Session reset): Action button" },
        { "sf_zoom_btn", "Axes ZOOM: Action button" },
        { "long_timer", "Delay timers: Click delay timer" },
        { "ab_end_8", "Axis to button (customizable ranges) #8: Range to" },
        { "tgl_bm_06", "TOGGLES Decoding #06: Detect toggle middle position (virtual button)" },
        { "btn_mode_1", "SHIFT Setup S1: Buttons as SHIFT mode" },
        { "rgb_mode_0", "SHIFT Setup S0: Buttons as SHIFT mode" },
        { "btn_mode_5", "SHIFT Setup S5: Buttons as SHIFT mode" },
        // the same names past the shift buttons are the LED page's
        { "btn_mode_09", "Simple LED's indication #09" },
        { "typ_mode_16", "Simple LED's indication #16" },
        { "stk_led_rgb_4", "Add-boards(Stick/Panel) RGB LED [G4]" },
        { "crv_typ_a", "Curve Set # 1" },
        { "crv_eq_d_11", "Curve Set # 4, 11" },
        { "sr_02_kol", "Hardware input setup #02: Bytes" },
        { "btn_mode_usb", "USB device: USB" },
        { "cnt_led_rgb_all", "On-board RGB LED: SET ALL (on board)" },
        { "cnt_led_rgb_20", "On-board RGB LED #20" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(controlCaptionText(c.name), c.text) << c.name;
    // what the editors do not show keeps its name; a near miss is no series member
    for (const char *name : { "dev_pcb", "sft_act", "crv_typ_e", "crv_eq_a_x1", "ab_end_", "sr_01_x", "pov_3" }) {
        EXPECT_FALSE(controlCaption(name)) << name;
        EXPECT_EQ(controlCaptionText(name), name);
    }
}

} // namespace
} // namespace kxr
