// Draws the two programs' icons at the hicolor theme's sizes, with the drawings the programs
// use themselves (the tool's logo, the shift tool's tray icon while it mirrors).
// Usage: make_icons OUTPUT_FOLDER; writes OUTPUT_FOLDER/<size>x<size>/apps/<id>.png
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <cstdio>

#include "shift/shift_look.h"
#include "tool/widgets/theme.h"

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons OUTPUT_FOLDER\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]);
    for (int size : { 16, 22, 24, 32, 48, 64, 128, 256 }) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(out).arg(size);
        if (!QDir().mkpath(folder))
            return 1;
        const QPixmap tool = kxr::theme::logo(QSize(size, size));
        const QPixmap shift = kxr::shift::trayPixmap(true, size);
        if (!tool.save(folder + "/com.keldar.kxr_joy_setup.png", "PNG")
            || !shift.save(folder + "/com.keldar.kxr_shift.png", "PNG")) {
            std::fprintf(stderr, "make_icons: can't write into %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
