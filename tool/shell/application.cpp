#include "tool/shell/application.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLibraryInfo>
#include <QProcess>
#include <QProgressBar>
#include <QTranslator>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>

#include "core/app/app_identity.h"
#include "core/app/interface_language.h"
#include "core/app/startup_checks.h"
#include "platform/instance_channel.h"
#include "platform/named_mutex.h"
#include "platform/paths.h"
#include "platform/trace.h"
#include "sim/replay_backend.h"
#include "sim/scenario_json.h"
#include "sim/virtual_backend.h"
#include "tool/dialogs/uFormMSG.h"
#include "tool/dialogs/uFormSplash.h"
#include "tool/shell/command_line_run.h"
#include "tool/shell/run_panel.h"
#include "tool/widgets/ui_text.h"

namespace kxr::tool {

ApplicationOptions parseArguments(const QStringList &arguments)
{
    ApplicationOptions o;
    o.arguments = arguments;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == "--capture" && i + 1 < arguments.size()) {
            o.capture = arguments[++i];
        } else if (a.startsWith("--capture=")) {
            o.capture = a.mid(QString("--capture=").size());
        } else if (a == "--capture-anonymous") {
            o.captureAnonymous = true;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--simulate" || a.startsWith("--simulate=")) {
            o.simulateRequested = true;
            ++o.simulateCount;
            o.simulate = a.mid(QString("--simulate=").size());
        } else if (a.toUpper() == "AUTOKILL") {
            ++o.autoKillCount;
        } else {
            o.commandLine << a;
        }
    }
    std::vector<std::string> list;
    for (const QString &a : o.commandLine)
        list.push_back(a.toStdString());
    if (!list.empty())
        o.run = readCommandLine(list);
    return o;
}

QStringList restartArguments(const QStringList &arguments)
{
    // An option can be kept on its own because --simulate takes its value only after "=".
    // --capture is dropped together with its file.
    QStringList kept;
    for (const QString &a : arguments)
        if (a == "--trace" || a == "--simulate" || a.startsWith("--simulate="))
            kept << a;
    return kept;
}

void ApplicationOptions::restartProgram(const QStringList &arguments)
{
    if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments))
        Trace::tool("Application : Restart failed.");
}

QString languageCode(int item)
{
    return item == 1 ? "RUS" : item == 2 ? "CHS" : "EN";
}

QString translationFolder(const QString &file)
{
    const auto found = paths::findProgramData(paths::programFolder(), "translations/" + file.toStdString() + ".qm");
    // The folder alone is returned, since QTranslator::load adds the file name and ".qm" itself.
    return found.empty() ? QStringLiteral(":/i18n") : QString::fromStdString(found.parent_path().string());
}

std::vector<std::unique_ptr<QObject>> installLanguage(const QString &code, const QString &program)
{
    const QString suffix = code == "RUS" ? "ru" : code == "CHS" ? "zh_CN" : QString();
    // A QTranslator that is destroyed also leaves the application, so the caller has to hold this
    // list for as long as the texts are needed; run keeps it until it returns.
    std::vector<std::unique_ptr<QObject>> installed;
    if (suffix.isEmpty())
        return installed;
    // Qt's own texts (standard buttons, file dialogs) come from the system and may be missing
    const std::pair<QString, QString> files[] = {
        { "qtbase_" + suffix, QLibraryInfo::path(QLibraryInfo::TranslationsPath) },
        { program + "_" + suffix, translationFolder(program + "_" + suffix) },
    };
    // Qt asks the translator installed last first, so the program's own texts win over Qt's where
    // both have one. A file that does not load leaves a trace line and does not stop the other.
    for (const auto &[file, folder] : files) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(file, folder) && QCoreApplication::installTranslator(translator.get()))
            installed.push_back(std::move(translator));
        else
            Trace::tool("Application : No translation " + file.toStdString() + ".");
    }
    return installed;
}

std::unique_ptr<CommandLineRun> startCommandLine(TFormMain &main, const CommandLineArgs &args,
    UnattendedMessages *messages, std::function<void(int code)> closeProgram)
{
    auto run = std::make_unique<CommandLineRun>(args, main.session(), main.settingsStore(), messages, &main);
    CommandLineRun *r = run.get();
    QObject::connect(&main, &TFormMain::autoTick, r, &CommandLineRun::tick);
    QObject::connect(
        r, &CommandLineRun::panelShown, &main, [&main](const QString &title) { main.setAutomaticRun(true, title); });
    QObject::connect(r, &CommandLineRun::panelHidden, &main, [&main] { main.setAutomaticRun(false); });
    FirmwareRunPanel *panel = main.firmwareRunPanel();
    QObject::connect(r, &CommandLineRun::stepShown, panel, [panel](const QString &label, int bar, int maximum) {
        if (!label.isEmpty())
            panel->stepText()->setText(label);
        if (panel->stepBar()->maximum() != maximum)
            panel->stepBar()->setRange(0, maximum);
        if (bar >= 0)
            panel->stepBar()->setValue(std::min(bar, maximum));
    });
    QObject::connect(r, &CommandLineRun::pageBarShown, panel, [panel](bool shown) {
        panel->pageBar()->setRange(0, 0); // a transfer runs: busy
        panel->pageBar()->setVisible(shown);
    });
    QObject::connect(
        r, &CommandLineRun::ended, &main, [&main](const CommandLineRun::Outcome &) { main.setRunEnded(); });
    r->closeProgram = closeProgram ? std::move(closeProgram) : [&main](int code) {
        main.close();
        QCoreApplication::exit(code);
    };
    r->start();
    return run;
}

namespace {

// The start-up's waits (its 200 ms pause, AUTOKILL's waits for an older copy to close) come
// before the main window exists. With the splash up they run on a thread of their own while the
// window thread runs its first event loop, under no handler, painting the splash and answering
// the desktop; with nothing on screen there is nothing to answer for, and they run right here.
void waitBeforeTheWindow(bool splashShown, const std::function<void()> &waits)
{
    if (!splashShown) {
        waits();
        return;
    }
    QEventLoop loop;
    std::thread waiter([&waits, &loop] {
        waits();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    waiter.join();
}

} // namespace

int run(const ApplicationOptions &options, MainWindowOptions window)
{
    Clock &clock = *window.clock;
    Trace::setStderr(options.trace);
    QApplication::setApplicationName(QString::fromUtf8(kApplicationTitle.data(), kApplicationTitle.size()));
    // the language comes before any window: the settings are read once more when the window is made
    const auto language = installLanguage(
        languageCode(languageItem(Settings::load(window.settingsLocation).userLocale, desktopLanguages())),
        "kxr_joy_setup");
    // the splash is the first thing on screen, before the pause rather than after it
    std::unique_ptr<TFormSplash> splash;
    if (window.splash) {
        splash = std::make_unique<TFormSplash>();
        splash->show();
    }
    // the waiter thread asks nothing of Qt
    const std::string arguments = std::to_string(QApplication::arguments().size());
    waitBeforeTheWindow(splash != nullptr, [&clock, &options, &arguments] {
        clock.sleep(std::chrono::milliseconds(200));
        Trace::tool("Application : Begin[" + std::string(kFirmwareDate) + "].");
        for (int i = 0; i < options.autoKillCount; ++i) {
            Trace::tool("Application : Auto-kill command [" + arguments + "].");
            std::string title;
            if (InstanceChannel::requestClose(std::string(kToolMutex), &title)) {
                Trace::tool("Application : Auto-kill window [" + title + "].");
                clock.sleep(std::chrono::milliseconds(500));
                // a copy with unsaved settings may take a moment to close
                for (int wait = 0; wait < 45 && NamedMutex::exists(std::string(kToolMutex)); ++wait)
                    clock.sleep(std::chrono::milliseconds(100));
            }
        }
    });
    // an unattended run cannot wait for someone to close a message window: from here on every
    // message goes to stderr or into the run's end
    std::optional<UnattendedMessages> unattended;
    if (options.autoClose())
        unattended.emplace();
    // what ends the program before any window: said on stderr when nobody watches
    const auto refuse = [&unattended, &splash](const QString &text) {
        splash.reset(); // it stays on top: the message would be under it
        if (unattended)
            UnattendedMessages::print(text);
        else
            TFormMSG::notice(nullptr, text);
    };
    NamedMutex own;
    const auto blockers = startupBlockers([](const std::string &name) { return NamedMutex::exists(name); },
        [&own](const std::string &name) { return own.acquire(name); });
    for (const auto &text : blockers)
        refuse(uiText(text));

    int code = blockers.empty() ? 0 : 1;
    if (blockers.empty() && options.simulateRequested && !window.backend) {
        // a capture is played back as it was recorded
        if (options.simulate.endsWith(".capture", Qt::CaseInsensitive)) {
            auto replay = sim::ReplayBackend::load(options.simulate.toStdString());
            if (!replay) {
                refuse(QCoreApplication::translate("application", "Can't load the simulation %1: %2")
                           .arg(options.simulate, uiText(replay.error())));
                code = 2;
            } else {
                window.backend = std::move(*replay);
                window.connectOverride = "ANY";
                window.replayedCapture = options.simulate.toStdString();
            }
        }
    }
    if (code == 0 && blockers.empty() && options.simulateRequested && !window.backend) {
        auto scenario = options.simulate.isEmpty() ? Result<sim::Scenario>(sim::defaultScenario())
                                                   : sim::loadScenario(options.simulate.toStdString());
        if (!scenario) {
            refuse(QCoreApplication::translate("application", "Can't load the simulation %1: %2")
                       .arg(options.simulate, uiText(scenario.error())));
            code = 2;
        } else {
            window.backend = std::make_shared<sim::VirtualBackend>(*scenario, clock);
            // a demo connects to what it simulates, whatever the settings ask for
            window.connectOverride = "ANY";
        }
    }
    bool restart = false;
    if (code == 0) {
        window.captureFile = options.capture;
        window.captureAnonymous = options.captureAnonymous;
        window.shownSplash = splash.release();
        TFormMain main(std::move(window));
        InstanceChannel channel;
        channel.listen(std::string(kToolMutex), main.windowTitle().toStdString());
        main.listenForCloseRequests(&channel);
        // the command line runs beside the window, once it is built
        std::unique_ptr<CommandLineRun> commandLine;
        if (unattended && !options.capture.isEmpty() && !main.controller().capturing()) {
            // a bug report asked for and not recorded: the run would be of no use
            for (const QString &text : unattended->notices())
                UnattendedMessages::print(text);
            code = 2;
        } else {
            if (!options.run.command.empty())
                commandLine = startCommandLine(main, options.run, unattended ? &*unattended : nullptr);
            main.show();
            code = QApplication::exec();
            restart = main.restartWanted();
            // closed from outside (AUTOKILL of another copy) before the run had its outcome
            if (commandLine && commandLine->autoClose())
                code = commandLine->closedAt(code);
        }
        if (const Status closed = main.controller().finishCapture(); !closed) {
            UnattendedMessages::print(QCoreApplication::translate("application", "Can't record the device traffic: %1")
                                          .arg(uiText(closed.error())));
            if (unattended && code == 0)
                code = 1;
        }
    }
    own.release();
    if (restart && options.restart) {
        Trace::tool("Application : Restart.");
        options.restart(restartArguments(options.arguments));
    }
    Trace::tool("Application : End.");
    return code;
}

} // namespace kxr::tool
