/*
 * Puts the udev rule for controller access in place by running a list of commands as root, one
 * after another, and tells the user how it went. fixAccess first settles the cases where nothing
 * can be run: a rule already installed, no rule file to install, or no way to ask for the
 * password. Otherwise it shows the commands, and a yes hands them to runFrom, which starts each
 * one through the CommandRunner and moves on from its answer. That work is asynchronous, so
 * fixAccess can return before the outcome is known, and the runner and whatever the done callback
 * refers to must outlive the run.
 */
#include "tool/shell/access_fix.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>
#include <memory>

#include "platform/paths.h"
#include "platform/trace.h"
#include "platform/udev_access.h"
#include "tool/dialogs/uFormMSG.h"

namespace kxr::tool {

namespace {

// Free functions have no QObject::tr, so this one supplies the translation context "kxr::tool".
// Inside PkexecRunner's methods the class's own tr is found first, with the class as context.
QString tr(const char *text)
{
    return QCoreApplication::translate("kxr::tool", text);
}

std::vector<std::string> toStd(const QStringList &argv)
{
    std::vector<std::string> out;
    for (const QString &a : argv)
        out.push_back(a.toStdString());
    return out;
}

QString line(const std::vector<std::string> &argv)
{
    return QString::fromStdString(udev::shellLine(argv));
}

// one command after the other; the first that fails ends the run
void runFrom(const std::shared_ptr<std::vector<QStringList>> &commands, std::size_t next,
    const QPointer<QWidget> &parent, CommandRunner &runner, const std::function<void(bool)> &done)
{
    // With two commands the calls come with next 0, 1 and 2, and the third one reports success. An
    // empty list would report success at once.
    if (next == commands->size()) {
        TFormMSG::notice(parent, tr("The udev rule is installed. Unplug the controller and plug it in again."));
        if (done)
            done(true);
        return;
    }
    const QStringList argv = (*commands)[next];
    Trace::tool("FixAccess : " + runner.shown(argv).toStdString());
    // The shared pointer keeps the command list alive between answers, and the QPointer turns null
    // if the window is destroyed while a command runs. The runner is held by plain reference.
    runner.run(argv, [commands, next, parent, &runner, done](bool ok, const QString &error) {
        if (!ok) {
            Trace::tool("FixAccess : failed [" + error.toStdString() + "]");
            TFormMSG::notice(parent,
                tr("The access was not fixed: %1 did not succeed (%2).").arg(runner.shown((*commands)[next]), error));
            // The callback is optional, and calling an empty std::function throws, hence the check
            // before each call.
            if (done)
                done(false);
            return;
        }
        runFrom(commands, next + 1, parent, runner, done);
    });
}

} // namespace

bool PkexecRunner::available() const
{
    return !QStandardPaths::findExecutable("pkexec").isEmpty();
}

QString PkexecRunner::shown(const QStringList &argv) const
{
    std::vector<std::string> all { "pkexec" };
    for (const QString &a : argv)
        all.push_back(a.toStdString());
    return line(all);
}

void PkexecRunner::run(const QStringList &argv, std::function<void(bool ok, const QString &error)> done)
{
    auto *process = new QProcess(this);
    // the password prompt may take as long as the user likes: answered when the process ends
    connect(process, &QProcess::finished, this, [process, done](int code, QProcess::ExitStatus status) {
        // Deleted later, not here, because the process is still emitting the signal that led to
        // this handler.
        process->deleteLater();
        if (status != QProcess::NormalExit)
            done(false, tr("it stopped"));
        else if (code == 126 || code == 127)
            done(false, tr("the administrator's password was not given"));
        else
            done(code == 0, code == 0 ? QString() : tr("exit status %1").arg(code));
    });
    // A process that fails to start never emits finished, so this is the only answer in that case.
    // The other errors are passed over because a crash also arrives through finished, and
    // answering both would call done twice.
    connect(process, &QProcess::errorOccurred, this, [process, done](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        done(false, tr("pkexec could not be started"));
    });
    process->start(QStringLiteral("pkexec"), argv);
}

void fixAccess(QWidget *parent, const std::filesystem::path &programFolder,
    const std::vector<std::filesystem::path> &ruleFolders, CommandRunner &runner,
    const std::function<void(bool ruleInPlace)> &done)
{
    // a second copy in /etc would stay behind when the package that brought the first goes
    if (const auto installed = udev::installedRule(ruleFolders); !installed.empty()) {
        Trace::tool("FixAccess : rule in place [" + installed.string() + "]");
        const QString where = QString::fromStdString(installed.string());
        TFormMSG::notice(parent,
            udev::sessionHasSeat()
                ? tr("The udev rule is already installed (%1); nothing needs to be written. Unplug the controller "
                     "and plug it in again. If it still has no access, log out and in again: the rule opens the "
                     "controllers to the session at the machine's seat.")
                      .arg(where)
                : tr("The udev rule is already installed (%1); nothing needs to be written. But this session has "
                     "no seat (a remote or nested session), and the rule opens the controllers only to the session "
                     "at the machine itself: start the tool there.")
                      .arg(where));
        // True although no command ran: the callback reports whether the rule is in place, not
        // whether this call installed it.
        if (done)
            done(true);
        return;
    }
    const auto rule = paths::findProgramData(programFolder, std::filesystem::path("udev") / udev::kRuleFileName);
    if (rule.empty()) {
        TFormMSG::notice(parent,
            tr("The udev rule %1 is not installed with the program; install it as packaging/udev/README.md says.")
                .arg(
                    QString::fromUtf8(udev::kRuleFileName.data(), static_cast<qsizetype>(udev::kRuleFileName.size()))));
        if (done)
            done(false);
        return;
    }
    // On the heap and shared, since the callbacks of runFrom still read the list after this
    // function has returned.
    auto commands = std::make_shared<std::vector<QStringList>>();
    for (const auto &argv : udev::fixAccessCommands(rule)) {
        QStringList q;
        for (const std::string &a : argv)
            q << QString::fromStdString(a);
        commands->push_back(q);
    }
    if (!runner.available()) {
        QStringList lines;
        for (const QStringList &argv : *commands) {
            // A copy gets the prefix, so a command "a b" is shown as "sudo a b" while the list
            // itself stays as it was.
            auto withSudo = toStd(argv);
            withSudo.insert(withSudo.begin(), "sudo");
            lines << line(withSudo);
        }
        TFormMSG::notice(parent,
            tr("There is no pkexec here to ask for the administrator's password. Run these commands in a "
               "terminal, then unplug the controller and plug it in again:"),
            lines.join('\n'));
        // False, because the commands were only shown and the rule is not installed yet.
        if (done)
            done(false);
        return;
    }
    // The text comes from the runner that will execute the commands, so the user agrees to the
    // form it really uses, such as the leading pkexec.
    QStringList shown;
    for (const QStringList &argv : *commands)
        shown << runner.shown(argv);
    if (!TFormMSG::question(parent,
            tr("To give you access to the controllers, these commands run as administrator; you will be asked "
               "for the password:"),
            shown.join('\n'))) {
        if (done)
            done(false);
        return;
    }
    runFrom(commands, 0, QPointer<QWidget>(parent), runner, done);
}

} // namespace kxr::tool
