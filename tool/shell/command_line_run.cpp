#include "tool/shell/command_line_run.h"

#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/trace.h"
#include "tool/dialogs/uFormMSG.h"
#include "tool/session/tool_session.h"
#include "tool/widgets/ui_text.h"

using kxr::Trace;
using Action = kxr::CommandLineSteps::Action;

UnattendedMessages::UnattendedMessages()
{
    m_answerer = TFormMSG::addAnswerer([this](TFormMSG::Kind kind, const QString &text) {
        if (kind == TFormMSG::Kind::Notice) {
            // kept for the run's end: the reason of a failure, or a warning of a run that went on
            m_notices << text;
            return 1;
        }
        print(text);
        return -1;
    });
}

UnattendedMessages::~UnattendedMessages()
{
    TFormMSG::removeAnswerer(m_answerer);
}

void UnattendedMessages::print(const QString &text)
{
    QString line = text;
    line.replace("\r\n", " ").replace('\n', ' ').replace('\r', ' ');
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

CommandLineRun::CommandLineRun(const kxr::CommandLineArgs &args, ToolSession &session, SettingsStore &settings,
    UnattendedMessages *messages, QWidget *window)
    : m_args(args)
    , m_session(session)
    , m_settings(settings)
    , m_messages(messages)
    , m_window(window)
{
    setObjectName("CommandLineRun");
    connect(&m_session.transfer, &ProfileTransfer::finished, this, &CommandLineRun::transferFinished);
    connect(&m_session.autoFirmware, &AutoFirmware::ended, this, &CommandLineRun::batchEnded);
}

std::optional<int> CommandLineRun::exitCode() const
{
    if (!m_args.autoClose || !m_outcome)
        return std::nullopt;
    return m_outcome->exitCode();
}

int CommandLineRun::closedAt(int code)
{
    if (m_outcome)
        return m_outcome->exitCode();
    Trace::tool("FormCommandLineParams : closed before the run was done [" + m_args.command + "]");
    const QString line = tr("KXR_JOY_SETUP, Command line: %1 failed: the program was closed before the run was "
                            "done. FILE[%2]")
                             .arg(QString::fromStdString(m_args.command), QString::fromStdString(m_args.file));
    if (m_messages)
        for (const QString &text : m_messages->notices())
            UnattendedMessages::print(text);
    UnattendedMessages::print(line);
    m_outcome = Outcome { Result::Failed, line };
    emit ended(*m_outcome);
    return std::max(code, 1);
}

void CommandLineRun::start()
{
    Trace::tool("FormCommandLineParams : Begin.");
    m_session.connection.setTarget(QString::fromStdString(m_args.vid), QString::fromStdString(m_args.pid));
    // discovery at once rather than half a second after the window shows; it runs on the device
    // worker, so the window paints meanwhile
    m_session.connection.discoverNow([this] { checkAndStart(); });
}

void CommandLineRun::checkAndStart()
{
    m_checked = true;
    const bool joystick = m_session.connection.joystickConnected();
    Trace::tool(std::string("FormCommandLineParams :: DevJoy[") + (joystick ? "True" : "False") + "]");

    const std::string error = kxr::checkCommandLine(m_args, kxr::realFileFacts(joystick));
    if (!error.empty()) {
        const QString text = uiText(kxr::commandLineMessage(m_args, error));
        Trace::tool("FormCommandLineParams : " + error);
        m_session.autoFirmware.restoreOption();
        m_outcome = Outcome { Result::Refused, text };
        if (m_messages) {
            // what came before the check (no access to the controller, several alike) says why
            for (const QString &notice : m_messages->notices())
                UnattendedMessages::print(notice);
            UnattendedMessages::print(text);
        } else
            TFormMSG::notice(m_window, text);
        emit ended(*m_outcome);
        if (m_args.autoClose)
            endProgram(2);
        return;
    }

    using Kind = kxr::CommandLineSteps::Kind;
    if (m_args.command == "IMPORT") {
        begin(tr("Import profile from file"), 2);
        m_steps = kxr::CommandLineSteps(Kind::Import, m_args.file);
    } else if (m_args.command == "EXPORT") {
        begin(tr("Export profile to file"), 2);
        m_steps = kxr::CommandLineSteps(Kind::Export, m_args.file);
    } else {
        begin(tr("Batch update"), 9);
        if (!importFile()) {
            finish(Result::Failed);
            return;
        }
        m_session.autoFirmware.startBatch();
        m_batchStarted = m_session.autoFirmware.running();
        if (!m_batchStarted) {
            // the batch said why (no PCB chosen, ...); without that the generic line says it
            Trace::tool("FormCommandLineParams : the batch update did not start");
            finish(Result::Failed);
        }
    }
}

void CommandLineRun::begin(const QString &label, int maximum)
{
    m_maximum = maximum;
    emit panelShown(tr("Command line"));
    emit stepShown(label, 0, maximum);
    emit pageBarShown(false);
}

void CommandLineRun::showState(const kxr::CommandLineSteps::Outcome &o)
{
    if (!o.label.empty() || o.bar >= 0)
        emit stepShown(o.label.empty() ? QString() : uiText(o.label), o.bar, m_maximum);
    if (o.subBar >= 0)
        emit pageBarShown(o.subBar == 1);
}

void CommandLineRun::tick()
{
    if (m_batchStarted && m_args.autoClose)
        watchBatch();
    if (!m_steps.running())
        return;
    kxr::CommandLineSteps::Tick t;
    t.now = m_session.controller.clock().now();
    t.joystickConnected = m_session.connection.joystickConnected();
    t.deviceUptime = m_session.connection.state().device_uptime;
    t.transactionRunning = m_session.controller.busy();
    const auto o = m_steps.tick(t);
    showState(o);
    switch (o.action) {
    case Action::Wait:
        break;
    case Action::Import:
        m_steps.fileDone(importFile());
        break;
    case Action::Write:
        m_writeOut = true;
        m_session.transfer.write(kxr::BackupOrigin::CommandLine);
        break;
    case Action::Read:
        m_readOut = true;
        m_session.transfer.read();
        break;
    case Action::Export:
        m_steps.fileDone(exportFile());
        break;
    case Action::Finish:
        finish(o.failed ? Result::Failed : Result::Done, o.reason);
        break;
    }
}

void CommandLineRun::transferFinished(const ProfileTransfer::Outcome &outcome)
{
    // only the journeys this run asked for: an automatic read on connect is not one of them
    if (outcome.kind == ProfileTransfer::Kind::Read && m_readOut) {
        m_readOut = false;
        m_steps.readDone(outcome.ok());
    } else if (outcome.kind == ProfileTransfer::Kind::Write && m_writeOut) {
        m_writeOut = false;
        m_steps.writeDone(outcome.ok());
    }
}

bool CommandLineRun::importFile()
{
    // a profile file named on the command line keeps every dialog away
    m_settings.set(kxr::setting::ConfigFile, m_args.file);
    const auto notice = [this](std::string_view text) { TFormMSG::notice(m_window, uiText(text)); };
    const auto imported = m_session.profile.importFile(m_args.file, m_session.connection.joystickConnected(), notice);
    if (!imported)
        TFormMSG::notice(m_window, tr("Error ") + uiText(imported.error()));
    return imported.ok();
}

bool CommandLineRun::exportFile()
{
    m_settings.set(kxr::setting::ConfigFile, m_args.file);
    const auto notice = [this](std::string_view text) { TFormMSG::notice(m_window, uiText(text)); };
    const kxr::Status written = m_session.profile.exportFile(
        m_args.file, m_session.connection.joystickConnected(), m_settings.values().debug, notice);
    if (!written)
        TFormMSG::notice(m_window, tr("Error ") + uiText(written.error()));
    return written.ok();
}

void CommandLineRun::watchBatch()
{
    const auto bound = m_batchWatch.tick(m_session.autoFirmware.state(),
        std::chrono::duration_cast<std::chrono::milliseconds>(m_session.controller.clock().now()));
    if (!bound)
        return;
    m_batchBound = *bound;
    if (const std::string &failure = m_session.autoFirmware.lastFailure(); !failure.empty())
        m_batchBound += " (" + failure + ")";
    m_session.autoFirmware.cancel(); // its outcome ends the run
}

void CommandLineRun::batchEnded(const AutoFirmware::Outcome &outcome)
{
    if (!m_batchStarted || outcome.run != AutoFirmware::Run::Batch)
        return;
    m_batchStarted = false;
    // without AUTOCLOSE the batch stays on screen for the next controller
    if (!m_args.autoClose)
        return;
    if (outcome.ok()) {
        finish(Result::Done);
        return;
    }
    // the step that failed, and what its action said
    std::string reason = m_batchBound.empty() ? outcome.message : m_batchBound;
    if (m_batchBound.empty() && !outcome.reason.empty())
        reason += reason.empty() ? outcome.reason : " (" + outcome.reason + ")";
    finish(Result::Failed, reason);
}

void CommandLineRun::finish(Result result, const std::string &reason)
{
    const bool failed = result != Result::Done;
    Trace::tool(std::string("FormCommandLineParams : ") + (failed ? "failed" : "finished") + " [" + m_args.command
        + "] [" + m_args.file + "]" + (reason.empty() ? "" : " " + reason));
    emit panelHidden();
    m_session.autoFirmware.restoreOption();
    // one line for a failure: what a bound waited for, or the last message the run met
    // the line puts its own full stop after the reason
    const auto bare = [](QString text) {
        while (text.endsWith('.'))
            text.chop(1);
        return text;
    };
    QString why = uiText(reason);
    if (why.isEmpty() && m_messages && !m_messages->notices().isEmpty())
        why = m_messages->notices().last();
    why = bare(why);
    QString line;
    if (failed && !why.isEmpty())
        line = tr("KXR_JOY_SETUP, Command line: %1 failed: %2. FILE[%3]")
                   .arg(QString::fromStdString(m_args.command), why, QString::fromStdString(m_args.file));
    else if (failed)
        line = tr("KXR_JOY_SETUP, Command line: %1 failed. FILE[%2]")
                   .arg(QString::fromStdString(m_args.command), QString::fromStdString(m_args.file));
    m_outcome = Outcome { result, line };
    emit ended(*m_outcome);
    if (!m_args.autoClose)
        return;
    // every message the run met, then its line; the reason the line names is not said twice
    if (m_messages) {
        // a message each read attempt met again is said once
        QString previous;
        for (const QString &notice : m_messages->notices())
            if (notice != std::exchange(previous, notice) && (!failed || bare(notice) != why))
                UnattendedMessages::print(notice);
    }
    if (failed)
        UnattendedMessages::print(line);
    endProgram(failed ? 1 : 0);
}

void CommandLineRun::endProgram(int code)
{
    // after this turn of the event loop: the caller may be in the middle of a timer handler, or
    // the loop may not have started yet
    QTimer::singleShot(0, this, [this, code] {
        if (closeProgram)
            closeProgram(code);
    });
}
