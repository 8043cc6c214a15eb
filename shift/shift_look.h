#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

class QApplication;

namespace kxr::shift {

// The old toolkit's colour numbers are 0x00BBGGRR.
constexpr QColor fromTColor(int c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

inline constexpr int kIndicatorOn = 13536524;
inline constexpr int kFlagOff = 2434341;
inline constexpr int kOffline = 255;

// Dark and quiet: the tool sits in a corner all day.
void applyLook(QApplication &app);

// The tray icon for mirroring on (blue) or off (grey); also the window icon.
QIcon trayIcon(bool on);
// one size of it; the installed program icon is the running one at `size` pixels
QPixmap trayPixmap(bool on, int size);

} // namespace kxr::shift
