#pragma once

#include <QObject>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/app/command_line.h"

class FirmwareRunPanel;

// What the unattended run needs of the window and the controller, and nothing more.
class CommandLineWindow {
public:
    virtual ~CommandLineWindow() = default;

    // the controller to connect to: connect_vid_str / connect_pid_str (4 hex digits or ANY)
    virtual void connectTo(const QString &vid, const QString &pid) = 0;
    // discovery at once; `then` runs once the device list is built and the connection it chose
    // is made (or failed)
    virtual void discoverNow(std::function<void()> then) = 0;
    virtual bool joystickConnected() const = 0;
    virtual std::uint32_t deviceUptime() const = 0;
    // the window's clock, which bounds every wait of the run
    virtual std::chrono::milliseconds now() const = 0;
    // a transaction holds the controller
    virtual bool deviceBusy() const = 0;
    // LOAD / SAVE KXR DEVICE and their outcomes (1 done, -1 running or failed, 0 not run)
    virtual void readFromDevice() = 0;
    virtual void writeToDevice() = 0;
    virtual int readTag() const = 0;
    virtual int writeTag() const = 0;
    // connect_prf: a profile file named here keeps every dialog away
    virtual void setProfileFile(const QString &file) = 0;
    // the profile page's import or export on that file, no dialog; true when the file was read
    // or written
    virtual bool importProfileFile() = 0;
    virtual bool exportProfileFile() = 0;
    // the firmware batch update; false when it did not start (refused, said to the user)
    virtual bool startBatchUpdate() = 0;
    // the auto-read option the batch put aside comes back, if it did put it aside
    virtual void restoreAutoReadOption() = 0;
    // pnl_fmwstate in place of the pages, under `title`, with the firmware interval; and back
    virtual void showRunPanel(const QString &title) = 0;
    virtual void hideRunPanel() = 0;
    virtual FirmwareRunPanel &runPanel() = 0;
    virtual void batchLog(const QString &line) = 0; // LogAutoFMW
};

// The unattended run of the command line: the checks once at start-up, then one step per tick
// of TmrAutoFRM (import 21..24, export 31..33), shown in pnl_fmwstate. With AUTOCLOSE nobody
// is there to close a message window: errors go to stderr as one line and the exit status
// tells the script (0 done, 1 the run failed, 2 the command line was refused).
class CommandLineRun : public QObject {
    Q_OBJECT
public:
    CommandLineRun(CommandLineWindow &window, QObject *parent);
    ~CommandLineRun() override;

    // FormCommandLineParams; does nothing without arguments. The checks that need the device
    // list run once discovery is done, which may be after this returns.
    void FormCommandLineParams(const QStringList &arguments);

    // How the window goes after an AUTOCLOSE run: closed, and the program ends with `code`.
    std::function<void(int code)> closeProgram;

    bool running() const { return m_steps.running(); }
    int step() const { return m_steps.step(); }
    bool autoClose() const { return m_args.autoClose; }
    // the command line was checked (after discovery) and refused or accepted
    bool checked() const { return m_checked; }
    // the exit status an AUTOCLOSE run ended the program with (2 refused, 1 failed, 0 done)
    std::optional<int> exitCode() const { return m_exitCode; }

public slots:
    // one tick of TmrAutoFRM
    void tick();
    // the batch the run started finished or failed: with AUTOCLOSE that ends the run
    void batchEnded(bool ok);

private:
    // the checks and the start, once discovery is done
    void start();
    // a refused or failed AUTOCLOSE run ends the program after this turn of the event loop
    void endProgram(int code);
    void showState(const kxr::CommandLineSteps::Outcome &o);
    void begin(const QString &label, int maximum);
    void finish(bool failed, const std::string &reason = {});
    // the profile page's import or export on the command-line file, no dialog; true when the
    // file was read or written
    bool importFile();
    bool exportFile();

    CommandLineWindow &m_window;
    kxr::CommandLineArgs m_args;
    kxr::CommandLineSteps m_steps;
    bool m_checked = false;
    std::optional<int> m_exitCode;
    bool m_answering = false;
    // the messages an unattended run met; its end prints them, or the last as a failure's reason
    QStringList m_notices;
    bool m_batchStarted = false;
};
