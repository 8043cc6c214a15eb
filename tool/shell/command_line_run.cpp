#include "tool/shell/command_line_run.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <cstdio>

#include "device/session/discovery.h"
#include "platform/trace.h"
#include "tool/dialogs/uFormMSG.h"
#include "tool/pages/profile/uFormHELP.h"
#include "tool/shell/options_panel.h"
#include "tool/shell/uFormMain.h"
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

CommandLineRun::CommandLineRun(TFormMain &main)
    : QObject(&main)
    , m_main(main)
{
    setObjectName("CommandLineRun");
    closeProgram = [this](int code) {
        m_main.close();
        QCoreApplication::exit(code);
    };
    connect(&m_main, &TFormMain::autoTick, this, &CommandLineRun::tick);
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

    m_main.connect_vid_str = QString::fromStdString(m_args.vid);
    m_main.connect_pid_str = QString::fromStdString(m_args.pid);
    m_main.connect_vid = kxr::parseHex4(m_args.vid).value_or(0);
    m_main.connect_pid = kxr::parseHex4(m_args.pid).value_or(0);

    // discovery now rather than half a second after the window shows; the window is not up yet
    using namespace std::chrono_literals;
    for (int guard = 0; m_main.TmrEnumUSB_Delay() != 0 && guard < 1000; ++guard) {
        m_main.clock().sleep(10ms);
        m_main.TmrEnumUSBTimer();
    }
    m_main.clock().sleep(10ms);
    m_main.TmrEnumUSBTimer();

    Trace::tool(std::string("FormCommandLineParams :: DevJoy[") + (m_main.joystickConnected() ? "True" : "False")
        + "] DevBoot[" + (m_main.bootloaderConnected() ? "True" : "False") + "]");

    const std::string error = kxr::checkCommandLine(m_args, kxr::realFileFacts(m_main.joystickConnected()));
    if (!error.empty()) {
        const QString text = uiText(kxr::commandLineMessage(m_args, error));
        Trace::tool("FormCommandLineParams : " + error);
        if (m_args.autoClose) {
            printLine(text);
            m_exitBeforeStart = 2;
        } else {
            TFormMSG::notice(&m_main, text);
        }
        restoreAutoRead();
        return;
    }

    if (m_args.autoClose) {
        // nobody watches: messages go to stderr, questions get the careful answer
        m_answering = true;
        TFormMSG::setAnswerer([this](TFormMSG::Kind kind, const QString &text) {
            printLine(text);
            if (kind == TFormMSG::Kind::Notice) {
                m_failedNotice = true;
                return 1;
            }
            return -1;
        });
    }
    const QString file = QString::fromStdString(m_args.file);
    m_main.connect_prf = file;
    m_main.TmrAutoFRM()->setInterval(m_main.settings().timerIntervalFirm);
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
        if (m_main.startBatchUpdate) {
            m_main.startBatchUpdate();
        } else {
            const QString missing = tr("The batch update is not available in this build.");
            Trace::tool("FormCommandLineParams : batch update not available");
            if (auto *log = m_main.findChild<QPlainTextEdit *>("LogAutoFMW"))
                log->appendPlainText(missing);
            if (m_args.autoClose)
                printLine(missing);
            finish(true);
        }
    }
}

void CommandLineRun::ensureStateWidgets()
{
    if (m_label)
        return;
    auto *group = m_main.findChild<QGroupBox *>("pnl_fmwstate");
    m_label = group->findChild<QLabel *>("lbl_fmwstate");
    m_bar = group->findChild<QProgressBar *>("bar_fmwstate");
    m_subBar = group->findChild<QProgressBar *>("bar_fmwstate_sub");
    auto *layout = qobject_cast<QVBoxLayout *>(group->layout());
    int at = 0;
    if (!m_label) {
        m_label = new QLabel(group);
        m_label->setObjectName("lbl_fmwstate");
        m_label->setStyleSheet("font-size: 14px; font-weight: bold;");
        layout->insertWidget(at++, m_label);
    }
    if (!m_bar) {
        m_bar = new QProgressBar(group);
        m_bar->setObjectName("bar_fmwstate");
        layout->insertWidget(at++, m_bar);
    }
    if (!m_subBar) {
        m_subBar = new QProgressBar(group);
        m_subBar->setObjectName("bar_fmwstate_sub");
        m_subBar->setRange(0, 0); // a transfer runs: busy
        layout->insertWidget(at++, m_subBar);
    }
}

void CommandLineRun::begin(const QString &label, int maximum)
{
    ensureStateWidgets();
    auto *group = m_main.findChild<QGroupBox *>("pnl_fmwstate");
    group->setTitle(tr("Command line"));
    m_label->setText(label);
    m_bar->setRange(0, maximum);
    m_bar->setValue(0);
    m_subBar->hide();
    m_main.setAutomaticRun(true);
    group->show();
    group->raise();
    m_main.workspace()->hide();
}

void CommandLineRun::showState(const kxr::CommandLineSteps::Outcome &o)
{
    if (!o.label.empty())
        m_label->setText(uiText(o.label));
    if (o.bar >= 0)
        m_bar->setValue(std::min(o.bar, m_bar->maximum()));
    if (o.subBar >= 0)
        m_subBar->setVisible(o.subBar == 1);
}

void CommandLineRun::tick()
{
    if (!m_steps.running())
        return;
    kxr::CommandLineSteps::Tick t;
    t.joystickConnected = m_main.joystickConnected();
    t.deviceUptime = m_main.device_uptime;
    t.transactionRunning = m_main.transactionRunning();
    t.readTag = m_main.readTag();
    t.writeTag = m_main.writeTag();
    const auto o = m_steps.tick(t);
    showState(o);
    switch (o.action) {
    case Action::Wait:
        break;
    case Action::Import:
        m_steps.fileDone(importFile());
        break;
    case Action::Write:
        m_main.btnWrite_MKClick();
        break;
    case Action::Read:
        m_main.btnRead_MKClick();
        break;
    case Action::Export:
        m_steps.fileDone(exportFile());
        break;
    case Action::Finish:
        finish(o.failed);
        break;
    }
}

bool CommandLineRun::importFile()
{
    const quint64 before = m_main.profileMarks();
    m_failedNotice = false;
    m_main.FormHELP->setImportTag(1); // no "apply to the device?" question: the run writes itself
    m_main.FormHELP->btnRead_PCClick();
    return m_main.profileMarks() != before;
}

bool CommandLineRun::exportFile()
{
    const quint64 before = m_main.profileMarks();
    m_main.FormHELP->btnWrite_PCClick();
    return m_main.profileMarks() != before;
}

void CommandLineRun::finish(bool failed)
{
    Trace::tool(std::string("FormCommandLineParams : ") + (failed ? "failed" : "finished") + " [" + m_args.command
        + "] [" + m_args.file + "]");
    m_main.TmrAutoFRM()->setInterval(m_main.settings().timerInterval);
    m_main.findChild<QGroupBox *>("pnl_fmwstate")->hide();
    m_main.workspace()->show();
    m_main.connect_prf.clear();
    restoreAutoRead();
    m_main.setAutomaticRun(false);
    m_main.UserFormsShow();
    m_main.BtnGUIClick();
    if (!m_args.autoClose)
        return;
    if (failed)
        printLine(tr("KXR_JOY_SETUP, Command line: %1 failed. FILE[%2]")
                      .arg(QString::fromStdString(m_args.command), QString::fromStdString(m_args.file)));
    if (m_answering) {
        TFormMSG::setAnswerer({});
        m_answering = false;
    }
    const int code = failed ? 1 : 0;
    // after this tick: the window is in the middle of its timer handler
    QTimer::singleShot(0, this, [this, code] {
        if (closeProgram)
            closeProgram(code);
    });
}

void CommandLineRun::restoreAutoRead()
{
    QCheckBox *box = m_main.optionsPanel()->check("auto_read_config");
    if (!box || box->property("tag").toInt() != 1)
        return;
    box->setChecked(box->property("remembered").toBool());
    box->setProperty("tag", 0);
}
