#include "tool/shell/command_line_run.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "device/session/discovery.h"
#include "platform/trace.h"
#include "tool/dialogs/uFormMSG.h"
#include "tool/shell/auto_firmware.h"
#include "tool/widgets/ui_text.h"

using kxr::Trace;
using Action = kxr::CommandLineSteps::Action;

namespace {

// one line for a script's log: the message window's line breaks become spaces
void printLine(const QString &text)
{
    QString line = text;
    line.replace("\r\n", " ").replace('\n', ' ').replace('\r', ' ');
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace

CommandLineRun::CommandLineRun(CommandLineWindow &window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    setObjectName("CommandLineRun");
}

CommandLineRun::~CommandLineRun()
{
    if (m_answering)
        TFormMSG::setAnswerer({});
}

void CommandLineRun::FormCommandLineParams(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return;
    Trace::tool("FormCommandLineParams : Begin.");
    std::vector<std::string> list;
    for (const QString &a : arguments)
        list.push_back(a.toStdString());
    m_args = kxr::readCommandLine(list);
    m_window.connectTo(QString::fromStdString(m_args.vid), QString::fromStdString(m_args.pid));
    // discovery at once rather than half a second after the window shows; it runs on the device
    // worker, so the window paints meanwhile
    m_window.discoverNow([this] { start(); });
}

void CommandLineRun::start()
{
    m_checked = true;
    Trace::tool(
        std::string("FormCommandLineParams :: DevJoy[") + (m_window.joystickConnected() ? "True" : "False") + "]");

    const std::string error = kxr::checkCommandLine(m_args, kxr::realFileFacts(m_window.joystickConnected()));
    if (!error.empty()) {
        const QString text = uiText(kxr::commandLineMessage(m_args, error));
        Trace::tool("FormCommandLineParams : " + error);
        m_window.restoreAutoReadOption();
        if (m_args.autoClose) {
            printLine(text);
            endProgram(2);
        } else {
            TFormMSG::notice(qobject_cast<QWidget *>(parent()), text);
        }
        return;
    }

    if (m_args.autoClose) {
        // nobody watches: messages go to stderr, questions get the careful answer
        m_answering = true;
        TFormMSG::setAnswerer([this](TFormMSG::Kind kind, const QString &text) {
            if (kind == TFormMSG::Kind::Notice) {
                // kept for the run's end: the reason of a failure, or a warning of a run that went on
                m_notices << text;
                return 1;
            }
            printLine(text);
            return -1;
        });
    }
    m_window.setProfileFile(QString::fromStdString(m_args.file));
    if (m_args.command == "IMPORT") {
        begin(tr("Import profile from file"), 2);
        m_steps = kxr::CommandLineSteps(kxr::CommandLineSteps::kImport, m_args.file);
    } else if (m_args.command == "EXPORT") {
        begin(tr("Export profile to file"), 2);
        m_steps = kxr::CommandLineSteps(kxr::CommandLineSteps::kExport, m_args.file);
    } else {
        begin(tr("Batch update"), 9);
        if (!importFile()) {
            finish(true);
            return;
        }
        m_batchStarted = m_window.startBatchUpdate();
        if (!m_batchStarted) {
            // the batch said why (no PCB chosen, ...); without that the generic line says it
            Trace::tool("FormCommandLineParams : the batch update did not start");
            finish(true);
        }
    }
}

void CommandLineRun::begin(const QString &label, int maximum)
{
    m_window.showRunPanel(tr("Command line"));
    FirmwareRunPanel &panel = m_window.runPanel();
    panel.stepText()->setText(label);
    panel.stepBar()->setRange(0, maximum);
    panel.stepBar()->setValue(0);
    panel.pageBar()->setRange(0, 0); // a transfer runs: busy
    panel.pageBar()->hide();
}

void CommandLineRun::showState(const kxr::CommandLineSteps::Outcome &o)
{
    FirmwareRunPanel &panel = m_window.runPanel();
    if (!o.label.empty())
        panel.stepText()->setText(uiText(o.label));
    if (o.bar >= 0)
        panel.stepBar()->setValue(std::min(o.bar, panel.stepBar()->maximum()));
    if (o.subBar >= 0)
        panel.pageBar()->setVisible(o.subBar == 1);
}

void CommandLineRun::tick()
{
    if (!m_steps.running())
        return;
    kxr::CommandLineSteps::Tick t;
    t.now = m_window.now();
    t.joystickConnected = m_window.joystickConnected();
    t.deviceUptime = m_window.deviceUptime();
    t.transactionRunning = m_window.deviceBusy();
    t.readTag = m_window.readTag();
    t.writeTag = m_window.writeTag();
    const auto o = m_steps.tick(t);
    showState(o);
    switch (o.action) {
    case Action::Wait:
        break;
    case Action::Import:
        m_steps.fileDone(importFile());
        break;
    case Action::Write:
        m_window.writeToDevice();
        break;
    case Action::Read:
        m_window.readFromDevice();
        break;
    case Action::Export:
        m_steps.fileDone(exportFile());
        break;
    case Action::Finish:
        finish(o.failed, o.reason);
        break;
    }
}

bool CommandLineRun::importFile()
{
    return m_window.importProfileFile();
}

bool CommandLineRun::exportFile()
{
    return m_window.exportProfileFile();
}

void CommandLineRun::batchEnded(bool ok)
{
    // without AUTOCLOSE the batch stays on screen for the next controller
    if (!m_batchStarted || !m_args.autoClose)
        return;
    m_batchStarted = false;
    finish(!ok);
}

void CommandLineRun::finish(bool failed, const std::string &reason)
{
    Trace::tool(std::string("FormCommandLineParams : ") + (failed ? "failed" : "finished") + " [" + m_args.command
        + "] [" + m_args.file + "]" + (reason.empty() ? "" : " " + reason));
    m_window.hideRunPanel();
    m_window.setProfileFile({});
    m_window.restoreAutoReadOption();
    if (!m_args.autoClose)
        return;
    // one line for a failure: what a bound waited for, or the last message the run met
    QString why = QString::fromStdString(reason);
    if (why.isEmpty() && !m_notices.isEmpty())
        why = m_notices.last();
    while (why.endsWith('.'))
        why.chop(1); // the line puts its own full stop after the reason
    if (failed && !why.isEmpty())
        printLine(tr("KXR_JOY_SETUP, Command line: %1 failed: %2. FILE[%3]")
                      .arg(QString::fromStdString(m_args.command), why, QString::fromStdString(m_args.file)));
    else if (failed)
        printLine(tr("KXR_JOY_SETUP, Command line: %1 failed. FILE[%2]")
                      .arg(QString::fromStdString(m_args.command), QString::fromStdString(m_args.file)));
    else
        for (const QString &warning : std::as_const(m_notices))
            printLine(warning);
    endProgram(failed ? 1 : 0);
}

void CommandLineRun::endProgram(int code)
{
    m_exitCode = code;
    if (m_answering) {
        TFormMSG::setAnswerer({});
        m_answering = false;
    }
    // after this turn of the event loop: the caller may be in the middle of a timer handler, or
    // the loop may not have started yet
    QTimer::singleShot(0, this, [this, code] {
        if (closeProgram)
            closeProgram(code);
    });
}
