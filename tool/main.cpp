#include <QApplication>
#include <QGuiApplication>
#include <cstdio>

#include "tool/shell/application.h"
#include "tool/shell/theme.h"

int main(int argc, char **argv)
{
    // a plain terminal session has no display; say so instead of aborting inside Qt
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // no application yet, so no translator: this marks the text and gives the source back
        const QString text
            = QCoreApplication::translate("main", "KXR_JOY_SETUP needs a desktop session: no display found.");
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        return 1;
    }
    QApplication app(argc, argv);
    kxr::theme::apply(app);
    QStringList args = QApplication::arguments();
    args.removeFirst();
    return kxr::tool::run(kxr::tool::parseArguments(args));
}
