#include <QApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "core/app/app_identity.h"
#include "core/app/command_line.h"
#include "core/app/help_index.h"
#include "device/capture/capturing_backend.h"
#include "jobs/guarded_application.h"
#include "platform/paths.h"
#include "platform/trace.h"
#include "tool/shell/application.h"
#include "tool/widgets/theme.h"

namespace {

// no application yet, so no translator: this marks the text and gives the source back
void print(std::FILE *to, const char *text)
{
    std::fprintf(to, "%s\n", QCoreApplication::translate("main", text).toLocal8Bit().constData());
}

// The version, and where the manual and the translations are read from, so an installation can
// be checked without a window; with --trace also where F1 goes (in English, on no page).
void printVersion(int argc, char **argv)
{
    std::printf("KXR_JOY_SETUP %s (%s)\n", KXR_VERSION, std::string(kxr::kRequiredFirmware).c_str());
    const std::filesystem::path program = kxr::paths::programFolder();
    const std::filesystem::path index = kxr::helpIndexFile(program);
    // With an error code, exists() does not throw on a folder it can't read; the manual is then
    // reported as missing.
    std::error_code ec;
    std::printf("manual: %s%s\n", index.c_str(), std::filesystem::exists(index, ec) ? "" : " (missing)");
    // A path that starts with a colon lies in the resources compiled into the program, so there is
    // no folder to print.
    const QString translations = kxr::tool::translationFolder("kxr_joy_setup_ru");
    std::printf(
        "translations: %s\n", translations.startsWith(':') ? "built in" : translations.toLocal8Bit().constData());
    // --trace may stand before or after --version, so the whole line is searched again; the break
    // keeps a repeated --trace from printing twice.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--trace") != 0)
            continue;
        kxr::Trace::setStderr(true);
        const kxr::HelpAddress help = kxr::helpAddress(index, 0, "");
        kxr::Trace::tool("BtnOnlineHelpClick : " + (help.open ? help.address : help.message));
        break;
    }
}

} // namespace

static int runProgram(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            print(stdout,
                QT_TRANSLATE_NOOP("main",
                    "Usage: KXR_JOY_SETUP [VID PID IMPORT|EXPORT|BATCH file [AUTOCLOSE]] [AUTOKILL] "
                    "[--simulate[=FILE]] "
                    "[--capture FILE [--capture-anonymous]] [--trace]\n"
                    "  VID, PID     the controller: 4 hex digits each, or ANY\n"
                    "  IMPORT       write the profile file (.xml or .bin) to the controller\n"
                    "  EXPORT       save the controller's profile to the file (.xml or .bin)\n"
                    "  BATCH        import the file and start the EEPROM batch update\n"
                    "  file         an absolute path; the extension decides the format\n"
                    "  AUTOCLOSE    close when done: errors go to stderr, exit status 0 done, 1 failed, 2 refused;\n"
                    "               without a display it runs on the offscreen platform\n"
                    "  AUTOKILL     close running copies of the tool first\n"
                    "  --simulate   run on a virtual controller (FILE: a scenario, which may keep the\n"
                    "               controller's memory in an image file between runs; a FILE ending in\n"
                    "               .capture plays that capture back)\n"
                    "  --capture    record every transfer with the devices in FILE, for a bug report\n"
                    "  --capture-anonymous  mask serial numbers and the identity block in it\n"
                    "  --trace      write the trace lines on stderr\n"
                    "  --version    print the version and exit"));
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            printVersion(argc, argv);
            return 0;
        }
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    // the arguments are read here, once, for everything that follows
    const kxr::tool::ApplicationOptions options = kxr::tool::parseArguments(arguments);
    // a script's typo must not start a window that ignores it, nor run forever; an option's
    // value that is missing or another option is refused before the rest is read
    const std::vector<std::string> all(argv + 1, argv + argc);
    static constexpr kxr::ValueOption kValued[] = {
        { "--capture", "FILE", true, true },
        { "--simulate", "FILE", false, true },
    };
    std::string refused = kxr::optionValueError(all, kValued);
    if (refused.empty()) {
        const bool replays = options.simulate.endsWith(".capture", Qt::CaseInsensitive);
        refused = kxr::capture::replayedCaptureError(
            options.capture.toStdString(), replays ? options.simulate.toStdString() : std::string());
    }
    if (refused.empty()) {
        std::vector<std::string> runArguments;
        for (const QString &a : options.commandLine)
            runArguments.push_back(a.toStdString());
        refused = kxr::commandLineShapeError(runArguments);
    }
    if (refused.empty() && options.simulateCount > 1)
        refused = "--simulate given twice";
    if (!refused.empty()) {
        std::fprintf(stderr, "%s\n",
            QCoreApplication::translate("main", "KXR_JOY_SETUP: %1 (see --help)")
                .arg(QString::fromStdString(refused))
                .toLocal8Bit()
                .constData());
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        if (options.autoClose()) {
            // an unattended run from a script or a service has no screen: nothing is looked at
            qputenv("QT_QPA_PLATFORM", "offscreen");
        } else {
            // a plain terminal session has no display; say so instead of aborting inside Qt
            print(stderr, QT_TRANSLATE_NOOP("main", "KXR_JOY_SETUP needs a desktop session: no display found."));
            return 1;
        }
    }
    if (options.autoClose()) {
        // a script reads stderr for the run's own errors: Qt's notes go to the trace
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
            kxr::Trace::write("KXR_JOY_SETUP : Qt : " + message.toStdString());
        });
    }
    kxr::GuardedApplication<QApplication> app(argc, argv, "KXR_JOY_SETUP",
        [](const std::string &what) { kxr::Trace::tool(std::string("Application : unexpected error ") + what); });
    kxr::theme::apply(app);
    return kxr::tool::run(options);
}

// The handlers write with fprintf because an exception can arrive before the application exists or
// after it has been destroyed. The last return is reached only by way of one of them.
int main(int argc, char **argv)
{
    try {
        return runProgram(argc, argv);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "KXR_JOY_SETUP: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "KXR_JOY_SETUP: unexpected error\n");
    }
    return 1;
}
