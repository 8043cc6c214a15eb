#pragma once

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "core/app/command_line.h"
#include "tool/shell/uFormMain.h"

class CommandLineRun;
class UnattendedMessages;

namespace kxr::tool {

struct ApplicationOptions {
    bool trace = false;
    QString simulate; // scenario file, or "-" for the built-in one; empty: real devices
    bool simulateRequested = false;
    int simulateCount = 0; // a second --simulate is refused
    QString capture; // --capture FILE: every transfer of the run is recorded there
    bool captureAnonymous = false; // --capture-anonymous
    int autoKillCount = 0; // arguments that read AUTOKILL in any letter case
    QStringList commandLine; // what the command-line run gets: VID PID IMPORT|EXPORT|BATCH file [AUTOCLOSE]
    kxr::CommandLineArgs run; // the same, read; run.command is empty without a run
    bool autoClose() const { return run.autoClose; }
    QStringList arguments; // all of them, as given (without the program)
    // after a language change, once this copy has let go of its mutex: the program again, with
    // restartArguments(arguments)
    std::function<void(const QStringList &arguments)> restart = restartProgram;

    static void restartProgram(const QStringList &arguments);
};

ApplicationOptions parseArguments(const QStringList &arguments);

// What a restart after a language change passes on of `arguments` (without the program): the
// program's own options only. A command-line command (IMPORT, EXPORT, BATCH, AUTOCLOSE) ran
// once already and must not write to the controller again; AUTOKILL would close other copies.
QStringList restartArguments(const QStringList &arguments);

// "EN", "RUS" or "CHS" for the items 0, 1 and 2 of the language list gui_locale; "EN" otherwise
QString languageCode(int item);

// Installs the translations of the language `code` for the program `program` ("kxr_joy_setup",
// "kxr_shift"), the program's own and Qt's where the system has them; removed when the returned
// objects go. Nothing for "EN", whose texts are the sources.
std::vector<std::unique_ptr<QObject>> installLanguage(const QString &code, const QString &program);

// The folder the translation `file` ("kxr_joy_setup_ru", without ".qm") is read from: a
// "translations" folder beside the program or in the installed layout, else the copy built into
// the program (":/i18n").
QString translationFolder(const QString &file);

// The unattended run of `args` beside `main`, on the window's work timer and shown in its run
// panel; started at once. `messages` is there exactly when the run is unattended. An AUTOCLOSE
// run's end closes the window and ends the event loop with its status, unless `closeProgram`
// says otherwise.
std::unique_ptr<CommandLineRun> startCommandLine(TFormMain &main, const CommandLineArgs &args,
    UnattendedMessages *messages, std::function<void(int code)> closeProgram = {});

// The entry sequence after the application object exists: close copies asked to go
// (AUTOKILL), the sibling and single-instance checks, then the main window and the message
// loop. Returns the process exit code.
int run(const ApplicationOptions &options, MainWindowOptions window = {});

} // namespace kxr::tool
