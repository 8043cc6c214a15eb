#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/app/command_line.h"
#include "tool/dialogs/uFormMSG.h"
#include "tool/session/auto_firmware.h"
#include "tool/session/profile_transfer.h"

class SettingsStore;
class ToolSession;

// What an unattended run (AUTOCLOSE) meets instead of message windows: questions get the careful
// answer and go to stderr at once, notices are kept for the run's end. In place from the start of
// the program, so nothing before the run (the device list, the capture file) can stop it.
class UnattendedMessages {
public:
    UnattendedMessages();
    ~UnattendedMessages();
    UnattendedMessages(const UnattendedMessages &) = delete;
    UnattendedMessages &operator=(const UnattendedMessages &) = delete;

    const QStringList &notices() const { return m_notices; }
    // one line for a script's log: the message window's line breaks become spaces
    static void print(const QString &text);

private:
    QStringList m_notices;
    int m_answerer = 0;
};

// The unattended run of the command line: VID PID IMPORT|EXPORT|BATCH file [AUTOCLOSE]. The
// checks once discovery is done, then one step per tick of TmrAutoFRM, shown in pnl_fmwstate.
// It drives the connection, the profile and its transfer and the batch; its end is one outcome,
// and with AUTOCLOSE the program's exit status (0 done, 1 the run failed, 2 refused).
class CommandLineRun : public QObject {
    Q_OBJECT
public:
    enum class Result { Done, Failed, Refused };
    struct Outcome {
        Result result = Result::Refused;
        QString line; // what the run said at its end (stderr with AUTOCLOSE); empty for a clean end
        int exitCode() const { return result == Result::Done ? 0 : result == Result::Failed ? 1 : 2; }
    };

    // `messages` is there exactly when the run is unattended; `window` is where a refusal is
    // shown when somebody watches
    CommandLineRun(const kxr::CommandLineArgs &args, ToolSession &session, SettingsStore &settings,
        UnattendedMessages *messages, QWidget *window);

    // connects to the controller asked for and discovers at once; the checks follow discovery
    void start();

    // How the window goes after an AUTOCLOSE run: closed, and the program ends with `code`.
    std::function<void(int code)> closeProgram;

    // an unattended batch belongs to the run until it ends; one somebody watches is handed over
    bool running() const { return m_steps.running() || (m_batchStarted && m_args.autoClose); }
    kxr::CommandLineSteps::Step step() const { return m_steps.step(); }
    bool autoClose() const { return m_args.autoClose; }
    // the command line was checked (after discovery) and refused or accepted
    bool checked() const { return m_checked; }
    // how the run ended, once it has
    const std::optional<Outcome> &outcome() const { return m_outcome; }
    // the exit status an AUTOCLOSE run ends the program with
    std::optional<int> exitCode() const;
    // The program's event loop ended with `code`: the run's own status, or, when the window
    // was closed before the run had its outcome, the failure said on one line.
    int closedAt(int code);

public slots:
    // one tick of TmrAutoFRM
    void tick();

signals:
    // pnl_fmwstate in place of the pages under `title`, and back
    void panelShown(const QString &title);
    void panelHidden();
    void stepShown(const QString &label, int bar, int maximum);
    void pageBarShown(bool shown);
    void ended(const CommandLineRun::Outcome &outcome);

private:
    void checkAndStart(); // the checks and the start, once discovery is done
    void begin(const QString &label, int maximum);
    void showState(const kxr::CommandLineSteps::Outcome &o);
    bool importFile();
    bool exportFile();
    void transferFinished(const ProfileTransfer::Outcome &outcome);
    void batchEnded(const AutoFirmware::Outcome &outcome);
    void watchBatch();
    void finish(Result result, const std::string &reason = {});
    void endProgram(int code);

    kxr::CommandLineArgs m_args;
    ToolSession &m_session;
    SettingsStore &m_settings;
    UnattendedMessages *m_messages;
    QPointer<QWidget> m_window;
    kxr::CommandLineSteps m_steps;
    int m_maximum = 2;
    bool m_checked = false;
    bool m_readOut = false; // the run asked for a read and waits for its outcome
    bool m_writeOut = false;
    bool m_batchStarted = false;
    // an unattended batch stops at its bound; why, once it did
    kxr::RunWatch m_batchWatch;
    std::string m_batchBound;
    std::optional<Outcome> m_outcome;
};
