#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/app/command_line.h"

class QLabel;
class QProgressBar;
class TFormMain;

// The unattended run of the command line: the checks once at start-up, then one step per tick
// of TmrAutoFRM (import 21..24, export 31..33), shown in pnl_fmwstate. With AUTOCLOSE nobody
// is there to close a message window: errors go to stderr as one line and the exit status
// tells the script (0 done, 1 the run failed, 2 the command line was refused).
class CommandLineRun : public QObject {
    Q_OBJECT
public:
    explicit CommandLineRun(TFormMain &main);
    ~CommandLineRun() override;

    // FormCommandLineParams; does nothing without arguments
    void FormCommandLineParams(const QStringList &arguments);

    // How the window goes after an AUTOCLOSE run: closed, and the program ends with `code`.
    std::function<void(int code)> closeProgram;

    bool running() const { return m_steps.running(); }
    int step() const { return m_steps.step(); }
    bool autoClose() const { return m_args.autoClose; }
    // set when the program is to end before its message loop starts (a refused AUTOCLOSE run)
    std::optional<int> exitBeforeStart() const { return m_exitBeforeStart; }

    // puts back the auto-read option that a batch start unticked (its tag 1, the old state in
    // the property "remembered")
    void restoreAutoRead();

private:
    void tick();
    void ensureStateWidgets();
    void showState(const kxr::CommandLineSteps::Outcome &o);
    void begin(const QString &label, int maximum);
    void finish(bool failed);
    // the profile page's import or export on the command-line file, no dialog; true when the
    // file was read or written
    bool importFile();
    bool exportFile();
    void report(const QString &text);

    TFormMain &m_main;
    kxr::CommandLineArgs m_args;
    kxr::CommandLineSteps m_steps;
    std::optional<int> m_exitBeforeStart;
    bool m_answering = false;
    bool m_failedNotice = false;
    QLabel *m_label = nullptr;
    QProgressBar *m_bar = nullptr;
    QProgressBar *m_subBar = nullptr;
};
