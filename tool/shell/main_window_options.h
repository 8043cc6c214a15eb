#pragma once

#include <QRect>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "core/app/settings.h"
#include "device/hid/hid_backend.h"
#include "platform/clock.h"
#include "tool/shell/access_fix.h"

class TFormSplash;

// What the main window is made with: the program's arguments and, for tests, the stand-ins of
// the machine (the clock, the controllers, the screen, the root commands).
struct MainWindowOptions {
    kxr::SettingsLocation settingsLocation = kxr::SettingsLocation::standard();
    kxr::Clock *clock = &kxr::SystemClock::instance();
    bool splash = true;
    // the splash the start-up already shows (it paints during the start-up's pause): FormCreate
    // moves its bar and closes it, in place of one of its own
    TFormSplash *shownSplash = nullptr;
    // where controllers come from; without one the real HID devices are used
    std::shared_ptr<kxr::HidBackend> backend;
    // connect to this VID/PID ("ANY") instead of the stored one, without storing it
    QString connectOverride;
    // the device work runs on its own thread; tests run it inline on the virtual clock
    bool inlineDeviceWork = false;
    // --capture FILE: every transfer of the run recorded there; --capture-anonymous masks it
    QString captureFile;
    bool captureAnonymous = false;
    // the capture a replay plays back: nothing records over it
    std::filesystem::path replayedCapture;
    // the available area of the window's screen; without one the screen's own (tests give one)
    std::function<QRect()> availableArea;
    // runs "Fix access" as root; without one, polkit's pkexec
    std::shared_ptr<kxr::tool::CommandRunner> commandRunner;
    // where "Fix access" looks for an installed udev rule; empty: where udev reads them
    std::vector<std::filesystem::path> udevRuleFolders;
};
