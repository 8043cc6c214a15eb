#include <QApplication>
#include <QLibraryInfo>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>

#include "core/app/command_line.h"
#include "core/app/interface_language.h"
#include "device/capture/capturing_backend.h"
#include "device/hid/hidapi_backend.h"
#include "device/shift/shift_settings.h"
#include "jobs/guarded_application.h"
#include "platform/clock.h"
#include "platform/named_mutex.h"
#include "platform/paths.h"
#include "platform/trace.h"
#include "shift/kxr_shift_umain.h"
#include "shift/shift_look.h"
#include "sim/replay_backend.h"
#include "sim/scenario_json.h"
#include "sim/virtual_backend.h"

namespace {

struct Arguments {
    bool trace = false;
    bool simulate = false;
    bool help = false;
    bool version = false;
    QString scenarioFile; // empty: the built-in demo
    QString capture; // --capture FILE
    bool captureAnonymous = false;
    QString refused; // why the command line is refused; empty when it is not
};

// Read before anything starts: --help must not need a display, and a typo must not leave a tray
// program running that ignores it.
Arguments parse(int argc, char **argv)
{
    Arguments a;
    // "--capture --simulate" would record into a file named "--simulate" and simulate nothing
    static constexpr kxr::ValueOption kValued[] = {
        { "--capture", "FILE", true, false },
        { "--simulate", "FILE", false, true },
    };
    if (const std::string missing = kxr::optionValueError({ argv + 1, argv + argc }, kValued); !missing.empty()) {
        a.refused
            = QCoreApplication::translate("main", "KXR_SHIFT: %1 (see --help)").arg(QString::fromStdString(missing));
        return a;
    }
    for (int i = 1; i < argc && a.refused.isEmpty(); ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == "--help" || arg == "-h") {
            a.help = true;
        } else if (arg == "--version") {
            a.version = true;
        } else if (arg == "--capture" && a.capture.isEmpty()) {
            a.capture = QString::fromLocal8Bit(argv[++i]); // there is one: checked above
        } else if (arg == "--capture-anonymous") {
            a.captureAnonymous = true;
        } else if (arg == "--trace" && !a.trace) {
            a.trace = true;
        } else if ((arg == "--simulate" || arg.startsWith("--simulate=")) && !a.simulate) {
            a.simulate = true;
            a.scenarioFile = arg.mid(QStringLiteral("--simulate=").size());
        } else if (arg == "--trace" || arg == "--capture" || arg.startsWith("--simulate")) {
            a.refused = QCoreApplication::translate("main", "KXR_SHIFT: %1 given twice").arg(arg);
        } else {
            a.refused = QCoreApplication::translate("main",
                "KXR_SHIFT: unknown argument %1 (use --simulate[=FILE], --capture FILE, "
                "--capture-anonymous, --trace, --version)")
                            .arg(arg);
        }
    }
    if (a.refused.isEmpty() && a.simulate && a.scenarioFile.endsWith(".capture", Qt::CaseInsensitive)) {
        const std::string over
            = kxr::capture::replayedCaptureError(a.capture.toStdString(), a.scenarioFile.toStdString());
        if (!over.empty())
            a.refused
                = QCoreApplication::translate("main", "KXR_SHIFT: %1 (see --help)").arg(QString::fromStdString(over));
    }
    return a;
}

// a "translations" folder beside the program or in the installed layout, else the built-in copy
QString translationFolder(const QString &file)
{
    const auto found
        = kxr::paths::findProgramData(kxr::paths::programFolder(), "translations/" + file.toStdString() + ".qm");
    return found.empty() ? QStringLiteral(":/i18n") : QString::fromStdString(found.parent_path().string());
}

// The language the settings file names ("RUS", "CHS"; anything else: the English sources), the
// program's texts and Qt's where the system has them.
void installLanguage(QApplication &app, const std::string &code)
{
    const QString upper = QString::fromStdString(code).toUpper();
    const QString suffix = upper == "RUS" ? "ru" : upper == "CHS" ? "zh_CN" : QString();
    if (suffix.isEmpty())
        return;
    const std::pair<QString, QString> files[] = {
        { "qtbase_" + suffix, QLibraryInfo::path(QLibraryInfo::TranslationsPath) },
        { "kxr_shift_" + suffix, translationFolder("kxr_shift_" + suffix) },
    };
    for (const auto &[file, folder] : files) {
        auto *translator = new QTranslator(&app);
        if (!translator->load(file, folder) || !QCoreApplication::installTranslator(translator)) {
            kxr::Trace::shift("no translation " + file.toStdString());
            delete translator;
        }
    }
}

} // namespace

static int runProgram(int argc, char **argv)
{
    const Arguments options = parse(argc, argv);
    if (options.help) {
        std::printf("%s\n",
            qPrintable(QCoreApplication::translate("main",
                "Usage: KXR_SHIFT [--simulate[=FILE]] [--capture FILE [--capture-anonymous]] [--trace]\n"
                "  --simulate   mirror between virtual controllers (FILE: a scenario; the first\n"
                "               controller is the source, the next ones destinations 1 to 4;\n"
                "               a FILE ending in .capture plays that capture back)\n"
                "  --capture    record every transfer with the devices in FILE, for a bug report\n"
                "  --capture-anonymous  mask serial numbers and the identity block in it\n"
                "  --trace      write the trace lines on stderr\n"
                "  --version    print the version and exit")));
        return 0;
    }
    // the project's version; the window's caption keeps the tool's own release date
    if (options.version && options.refused.isEmpty()) {
        std::printf("KXR_SHIFT %s\n", KXR_VERSION);
        return 0;
    }
    if (!options.refused.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(options.refused));
        return 2;
    }
    // a plain terminal session has no display; say so instead of aborting inside Qt
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "%s\n",
            qPrintable(QCoreApplication::translate("main", "KXR_SHIFT needs a desktop session: no display found.")));
        return 1;
    }
    kxr::GuardedApplication<QApplication> app(argc, argv, "KXR_SHIFT",
        [](const std::string &what) { kxr::Trace::shift(std::string("unexpected error: ") + what); });
    QApplication::setApplicationName(kxr::kShiftTitle);
    // the window may be hidden in the tray; only EXIT ends the program
    QApplication::setQuitOnLastWindowClosed(false);
    kxr::shift::applyLook(app);
    kxr::Trace::setStderr(options.trace);

    // a second copy is not refused; it simply does not hold the mutex
    kxr::NamedMutex presence;
    if (!presence.acquire(kxr::kShiftMutex))
        kxr::Trace::shift("MUTEX[KXR_SHIFT] held by another copy");

    kxr::ShiftWindowOptions window;
    // until the user chooses one, the desktop's language
    const std::string stored = kxr::ShiftSettings::load(window.settingsLocation).language;
    installLanguage(
        app, stored.empty() ? std::string(kxr::languageCode(kxr::desktopLanguage(kxr::desktopLanguages()))) : stored);
    std::unique_ptr<kxr::HidBackend> backend;
    // the slots of a demo or a replay: the first controller is the source, the next ones
    // destinations A..D
    const auto presetSlots = [&window](const std::vector<kxr::HidDeviceInfo> &devices) {
        std::array<kxr::ShiftSlotTexts, kxr::kShiftSlotCount> presets {};
        for (std::size_t i = 0; i < presets.size() && i < devices.size(); ++i) {
            char vid[5], pid[5];
            std::snprintf(vid, sizeof vid, "%04X", static_cast<unsigned>(devices[i].vendorId));
            std::snprintf(pid, sizeof pid, "%04X", static_cast<unsigned>(devices[i].productId));
            presets[i] = { vid, pid };
        }
        window.slotPresets = presets;
        window.startMirroring = true;
        window.saveOnClose = false;
    };
    if (options.simulate && options.scenarioFile.endsWith(".capture", Qt::CaseInsensitive)) {
        auto replay = kxr::sim::ReplayBackend::load(options.scenarioFile.toStdString());
        if (!replay) {
            std::fprintf(stderr, "KXR_SHIFT: %s\n", replay.error().c_str());
            return 1;
        }
        // the list is held here: a range over the temporary result would outlive it
        const auto listed = (*replay)->enumerate();
        std::vector<kxr::HidDeviceInfo> controllers;
        if (listed) {
            for (const auto &d : *listed)
                if (d.featureReportLength > 0)
                    controllers.push_back(d);
        }
        presetSlots(controllers);
        backend = std::move(*replay);
    } else if (options.simulate) {
        auto scenario = options.scenarioFile.isEmpty()
            ? kxr::Result<kxr::sim::Scenario>(kxr::sim::defaultShiftScenario())
            : kxr::sim::loadScenario(options.scenarioFile.toStdString());
        if (!scenario) {
            std::fprintf(
                stderr, "KXR_SHIFT: %s\n", qPrintable(QCoreApplication::translate("kxr", scenario.error().c_str())));
            return 1;
        }
        auto virtualBackend = std::make_unique<kxr::sim::VirtualBackend>(*scenario, kxr::SystemClock::instance());
        std::vector<kxr::HidDeviceInfo> controllers;
        for (std::size_t i = 0; i < virtualBackend->controllerCount(); ++i)
            controllers.push_back(virtualBackend->controller(i).interfaces().front());
        presetSlots(controllers);
        backend = std::move(virtualBackend);
    } else {
        backend = std::make_unique<kxr::HidapiBackend>();
    }
    auto *simulated = dynamic_cast<kxr::sim::VirtualBackend *>(backend.get());

    // every transfer of the run also goes into the capture file
    std::unique_ptr<kxr::capture::CapturingBackend> capturing;
    if (!options.capture.isEmpty()) {
        const bool replaying = options.simulate && options.scenarioFile.endsWith(".capture", Qt::CaseInsensitive);
        auto writer = kxr::capture::CaptureWriter::create(std::filesystem::path(options.capture.toStdString()),
            options.captureAnonymous, "KXR_SHIFT", kxr::SystemClock::instance(),
            replaying ? std::filesystem::path(options.scenarioFile.toStdString()) : std::filesystem::path());
        if (!writer) {
            std::fprintf(stderr, "KXR_SHIFT: %s\n", writer.error().c_str());
            return 1;
        }
        capturing
            = std::make_unique<kxr::capture::CapturingBackend>(std::shared_ptr<kxr::HidBackend>(std::move(backend)));
        capturing->setWriter(std::move(*writer));
        window.backend = capturing.get();
    } else {
        window.backend = backend.get();
    }
    int code = 0;
    bool restart = false;
    {
        kxr::TMainForm form(std::move(window));
        // with --trace the demo shows what the virtual controllers hold, so the mirroring can be
        // seen from outside the window too; the controllers are the worker's, so it looks there
        QTimer look;
        if (simulated && options.trace) {
            QObject::connect(&look, &QTimer::timeout, &form, [&form, v = simulated] {
                form.worker().post(kxr::ShiftWorker::Kind::Tick, [v](kxr::ShiftLink &) {
                    std::string line = "SIM";
                    for (std::size_t i = 0; i < v->controllerCount(); ++i) {
                        char part[48];
                        const auto info = v->controller(i).interfaces().front();
                        std::snprintf(part, sizeof part, " %04X:%04X=%02X", static_cast<unsigned>(info.vendorId),
                            static_cast<unsigned>(info.productId),
                            static_cast<unsigned>(v->controller(i).shiftFlags()));
                        line += part;
                    }
                    kxr::Trace::shift(line);
                });
            });
            look.start(1000);
        }
        QObject::connect(&form, &kxr::TMainForm::closed, &app, &QApplication::quit, Qt::QueuedConnection);
        // a tool that starts with the session must not take the keyboard from the user
        form.setAttribute(Qt::WA_ShowWithoutActivating);
        form.show();
        code = QApplication::exec();
        restart = form.restartWanted();
    }
    // a capture the disk did not take is said, not left as an empty file behind a status of 0
    if (capturing) {
        if (const auto writer = capturing->setWriter(nullptr)) {
            if (const kxr::Status closed = writer->close(); !closed) {
                std::fprintf(stderr, "KXR_SHIFT: %s\n", closed.error().c_str());
                code = code == 0 ? 1 : code;
            }
        }
    }
    presence.release();
    // a language change: the same program with the same arguments, once this copy is gone
    if (restart
        && !QProcess::startDetached(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1)))
        kxr::Trace::shift("restart failed");
    return code;
}

int main(int argc, char **argv)
{
    try {
        return runProgram(argc, argv);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "KXR_SHIFT: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "KXR_SHIFT: unexpected error\n");
    }
    return 1;
}
