#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kxr {

// The main window's switches that decide what is shown.
struct ViewState {
    bool lite = false; // lite_gui
    bool debug = false; // qui_dbg
    bool developer = false; // qui_pcb
    bool usbDebug = false; // usb_dbg
    int factoryMode = 0; // factory_mode
    bool autoSaveCalibration = true;
    bool joystickConnected = false; // DevJoy
    bool bootloaderConnected = false; // DevBoot
    bool defaultSet = false; // connected device has no profile
    bool automaticRun = false; // command line, batch or firmware update in progress
    std::string page; // page_gui
};

enum class ViewCondition { Developer, Debug, NotDebug, NotLite, Lite, UsbDebug, Factory, NotAutoSaveCalibration };
enum class ViewEffect { Visible, Enabled };

// One visibility rule: control `control` on page `page` ("FormMain" for the main window) is
// visible (or enabled) exactly when `condition` holds.
struct ViewRule {
    const char *page;
    const char *control;
    ViewEffect effect;
    ViewCondition condition;
};

const std::vector<ViewRule> &viewRules();
bool holds(ViewCondition condition, const ViewState &state);

// The page windows, by their object names.
inline constexpr std::string_view kPageNames[]
    = { "FormHELP", "FormLITE", "FormAXS", "FormBTN", "FormOUT", "FormFMW", "FormCLBR", "FormCURV" };

// What UserFormsShow and BtnGUIClick decide for the pages and the six page images.
struct PageLayout {
    std::vector<std::string> pagesShown; // in the order they are shown
    std::vector<std::string> pagesHidden; // shown before, now without their page button
    bool imgLite = false;
    bool imgAxs = false;
    bool imgBtn = false;
    bool imgOut = false;
    bool imgHlp = true;
    bool imgFmw = true;
    bool liteButtonRed = false; // Btn_GUI_Lite red (and Btn_GUI_Pro blue), else swapped
    bool profileResetVisible = false; // BtnResetProfile and GroupBox_ProfileUSB
    int windowHeight = 760;
};

// `pageShown` is false when UserFormsShow is skipped (an automatic run); the caller then
// leaves the pages as they are.
PageLayout layoutFor(const ViewState &state);

// "FormAXS" for img_axs and so on; empty for an unknown image.
std::string pageForImage(std::string_view imageName);

} // namespace kxr
