#pragma once

#include <QStringList>

#include "tool/shell/uFormMain.h"

namespace kxr::tool {

struct ApplicationOptions {
    bool trace = false;
    QString simulate; // scenario file, or "-" for the built-in one; empty: real devices
    bool simulateRequested = false;
    int autoKillCount = 0; // arguments that read AUTOKILL in any letter case
    QStringList commandLine; // what the command-line run gets: VID PID IMPORT|EXPORT|BATCH file [AUTOCLOSE]
};

ApplicationOptions parseArguments(const QStringList &arguments);

// The entry sequence after the application object exists: close copies asked to go
// (AUTOKILL), the sibling and single-instance checks, then the main window and the message
// loop. Returns the process exit code.
int run(const ApplicationOptions &options, MainWindowOptions window = {});

} // namespace kxr::tool
