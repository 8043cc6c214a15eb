#pragma once

#include <QString>
#include <filesystem>

class TFormMain;

// The main window's small utilities that never touch the controller: help, outside tools,
// page screenshots and the logo link.
namespace window_utilities {

// HELP and F1: the manual of the page on show, in the interface language, from HELP.CXML
void BtnOnlineHelpClick(TFormMain &main);
// "System joystick test": the controller as the operating system shows it to games
void Windows_JoysticksClick(TFormMain &main);
// the programs of the tools folder, when present
void btn_KXR_JoyTesterClick(TFormMain &main);
void Direct_Input_ViewerClick(TFormMain &main);
// SHOT: asks for a folder, then one PNG per page
void BTN_GUI_ShotClick(TFormMain &main);
// one PNG per page into `folder`, overwriting; false (with the file) when one could not be written
bool takePageShots(TFormMain &main, const QString &folder, QString *failedFile = nullptr);
void IMG_LogoClick(TFormMain &main);
// the hint files, one per window, with the hint of every control that has one
void saveHintFiles(TFormMain &main, const std::filesystem::path &folder);
// the virtual-key code of a key as the rest of the system knows it (17 is Ctrl), 0 for others
quint16 virtualKey(int qtKey);

} // namespace window_utilities
