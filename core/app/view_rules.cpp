/*
 * Decides what the main window shows for a given ViewState, without touching any window itself.
 * Single controls are covered by the table from viewRules, whose conditions holds evaluates; whole
 * pages, page images and the window height come from layoutFor. pageForImage turns a page image's
 * name into the page name that layoutFor understands as the stored page. Nothing is remembered
 * between calls, so a changed state has to be evaluated again.
 */
#include "core/app/view_rules.h"

#include <algorithm>

namespace kxr {

namespace {

using C = ViewCondition;
using E = ViewEffect;

} // namespace

// Built on the first call and shared afterwards, so the reference stays valid until the program
// ends. No page, control and effect occur together twice, so the order of the rows does not
// matter. A control may have one row per effect: btn_mode_usb is visible with Debug but enabled
// with UsbDebug.
const std::vector<ViewRule> &viewRules()
{
    static const std::vector<ViewRule> rules = {
        { "FormHELP", "PnlSetPCB", E::Visible, C::Developer },
        { "FormCLBR", "grip_buttons_halls", E::Visible, C::Developer },

        { "FormCLBR", "grp_clbr_stat", E::Visible, C::Debug },
        { "FormMain", "DebugText", E::Visible, C::Debug },
        { "FormFMW", "btnResetCnf", E::Visible, C::Debug },
        { "FormFMW", "btnOpenBL", E::Visible, C::Debug },
        { "FormFMW", "btnStartFirmware", E::Visible, C::Debug },
        { "FormFMW", "btnCloseBL", E::Visible, C::Debug },
        { "FormOUT", "GrpControlLED", E::Visible, C::Debug },
        { "FormAXS", "DebugTextAXS", E::Visible, C::Debug },
        { "FormAXS", "BtnResetAxes", E::Visible, C::Debug },
        { "FormBTN", "PnlGripWiz_Open", E::Visible, C::Debug },
        { "FormBTN", "sr_01_chk", E::Visible, C::Debug },
        { "FormBTN", "sr_02_chk", E::Visible, C::Debug },
        { "FormBTN", "sr_03_chk", E::Visible, C::Debug },
        { "FormBTN", "sr_04_chk", E::Visible, C::Debug },
        { "FormBTN", "BtnResetPhysical", E::Visible, C::Debug },
        { "FormHELP", "Lbl_devmode", E::Visible, C::Debug },
        { "FormHELP", "dev_mode", E::Visible, C::Debug },
        { "FormHELP", "btn_mode_usb", E::Visible, C::Debug },
        { "FormHELP", "btn_mode_out", E::Visible, C::Debug },
        { "FormFMW", "btnAutoFirmware", E::Visible, C::NotDebug },

        { "FormHELP", "GroupBox_ResetSession", E::Visible, C::NotLite },
        { "FormHELP", "GroupBox_SleepUSB", E::Visible, C::NotLite },

        { "FormHELP", "btn_mode_usb", E::Enabled, C::UsbDebug },
        { "FormHELP", "btn_mode_out", E::Enabled, C::UsbDebug },

        { "FormHELP", "BtnMakeEEPROM", E::Visible, C::Factory },
        { "FormHELP", "dev_pcb_aux", E::Visible, C::Factory },
        { "FormHELP", "lbl_dev_pcb_aux", E::Visible, C::Factory },
        { "FormHELP", "lvl_dev_pcb_aux", E::Visible, C::Factory },
        { "FormHELP", "BtnAutoFrmON", E::Visible, C::Factory },
        { "FormHELP", "BtnAutoFrmOFF", E::Visible, C::Factory },
        { "FormHELP", "BtnProfileSet", E::Visible, C::Factory },
        { "FormFMW", "uid_panel", E::Visible, C::Factory },
        { "FormCLBR", "DebugText", E::Visible, C::Factory },

        { "FormCLBR", "lbl_help4", E::Visible, C::NotAutoSaveCalibration },

        { "FormHELP", "BtnResetProfile", E::Visible, C::NotLite },
        { "FormHELP", "GroupBox_ProfileUSB", E::Visible, C::NotLite },
    };
    return rules;
}

// The switch has no default, which lets a compiler warn when a new condition lacks a case. A value
// outside the enum ends at the final return and counts as not met.
bool holds(ViewCondition condition, const ViewState &s)
{
    switch (condition) {
    case C::Developer:
        return s.developer;
    case C::Debug:
        return s.debug;
    case C::NotDebug:
        return !s.debug;
    case C::NotLite:
        return !s.lite;
    case C::Lite:
        return s.lite;
    case C::UsbDebug:
        return s.usbDebug;
    // Any mode other than 0 counts, whatever its number.
    case C::Factory:
        return s.factoryMode != 0;
    case C::NotAutoSaveCalibration:
        return !s.autoSaveCalibration;
    }
    return false;
}

// Works in three steps, each able to add a page after the earlier ones: the stored page for a
// joystick, the firmware page for a bootloader, the profile page for a device without a profile.
// With no device and no missing profile the page list stays empty. automaticRun is not looked at
// here.
PageLayout layoutFor(const ViewState &s)
{
    PageLayout out;
    out.windowHeight = s.debug ? 880 : 760;
    out.liteButtonRed = s.lite;
    out.profileResetVisible = !s.lite;
    out.imgLite = s.lite;
    out.imgAxs = out.imgBtn = out.imgOut = !s.lite;

    auto show = [&](const char *page) {
        // Showing a page again moves it to the end, so it is listed once. With FormHELP stored, a
        // bootloader connected and no profile, the list goes from HELP to HELP, FMW and ends as
        // FMW, HELP.
        out.pagesShown.erase(std::remove(out.pagesShown.begin(), out.pagesShown.end(), page), out.pagesShown.end());
        out.pagesShown.emplace_back(page);
    };
    if (s.joystickConnected) {
        // a first start has no page stored yet: the axes are where a pilot begins
        const std::string p = s.page.empty() ? "FormAXS" : s.page;
        if (s.lite) {
            // only the axes, profile and firmware pages have a Lite form
            if (p == "FormAXS" || p == "FormLITE") {
                show("FormLITE");
            } else if (p == "FormBTN" || p == "FormOUT") {
                // their page buttons go with LITE: the simplified axes take their place
                out.pagesHidden.push_back(p);
                show("FormLITE");
            } else if (p == "FormHELP" || p == "FormFMW") {
                show(p.c_str());
            }
        } else {
            // A stored FormLITE becomes FormAXS here, the reverse of the Lite branch. In both
            // branches a name that is not listed, such as FormCLBR, shows nothing.
            if (p == "FormAXS" || p == "FormLITE")
                show("FormAXS");
            else if (p == "FormBTN" || p == "FormOUT" || p == "FormHELP" || p == "FormFMW")
                show(p.c_str());
        }
    }
    if (s.bootloaderConnected)
        show("FormFMW");

    // Debug skips this restriction. The help and firmware images keep their default of true, so
    // those two pages stay within reach.
    if (!s.debug && s.defaultSet) {
        // a device without a profile can only be given one
        out.imgLite = out.imgAxs = out.imgBtn = out.imgOut = false;
        show("FormHELP");
    }
    return out;
}

// The match is exact, including case: img_hlp gives FormHELP, while IMG_HLP gives an empty string.
std::string pageForImage(std::string_view imageName)
{
    static const std::pair<std::string_view, std::string_view> map[] = {
        { "img_axs", "FormAXS" },
        { "img_lite", "FormLITE" },
        { "img_btn", "FormBTN" },
        { "img_out", "FormOUT" },
        { "img_hlp", "FormHELP" },
        { "img_fmw", "FormFMW" },
    };
    for (auto [img, page] : map)
        if (img == imageName)
            return std::string(page);
    return {};
}

} // namespace kxr
