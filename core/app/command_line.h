#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kxr {

// What an unattended run was asked for: VID PID IMPORT|EXPORT|BATCH file [AUTOCLOSE].
// Letter case never matters in the words of the command line (ANY, IMPORT, AUTOCLOSE) nor in
// the hex digits; the file is taken exactly as given.
struct CommandLineArgs {
    std::string vid; // 4 hex digits or "ANY", upper case
    std::string pid;
    std::string command; // upper case
    std::string file; // exactly as given: a trailing space names another file
    bool autoClose = false; // any argument reading AUTOCLOSE in any letter case
};

CommandLineArgs readCommandLine(const std::vector<std::string> &arguments);

// The shape of the arguments left for the unattended run (options taken out): none, or VID PID
// COMMAND FILE with AUTOCLOSE once anywhere. Anything else (an unknown option, a second command,
// a missing file) gives the reason, empty when the shape is right.
std::string commandLineShapeError(const std::vector<std::string> &arguments);

// An option of a program that takes a value: as the next argument ("--capture FILE"), after an
// '=' ("--simulate=FILE"), or either.
struct ValueOption {
    std::string_view name; // "--capture"
    std::string_view value; // what it takes, for the message: "FILE"
    bool separate = true; // "--capture FILE"
    bool joined = false; // "--capture=FILE"
};

// The first option whose value is missing or is another option ("--capture --simulate" would
// otherwise record into a file named "--simulate"), as one line naming the option; empty when
// every value is there. An option is "--" or "--" and a letter: "-x" and "---" are values.
std::string optionValueError(const std::vector<std::string> &arguments, std::span<const ValueOption> options);

// 4 hex digits or ANY, in any letter case.
bool validDeviceId(const std::string &text);

// What the checks need to know of the machine; the defaults look at the real file system.
struct CommandLineFacts {
    bool joystickConnected = false;
    std::function<bool(const std::filesystem::path &)> exists;
    // opens the file for writing (creating it when missing) and closes it again; true when that
    // worked and the file exists afterwards
    std::function<bool(const std::filesystem::path &)> writable;
};

CommandLineFacts realFileFacts(bool joystickConnected);

// The checks in their order; the first that fails gives its text ("ERROR, No USB device.",
// ...), empty when the run may start. An export target is opened for writing without being
// emptied, so a run that fails later leaves an older file as it was.
std::string checkCommandLine(const CommandLineArgs &args, const CommandLineFacts &facts);

// The message shown for a failed check, with what was asked.
std::string commandLineMessage(const CommandLineArgs &args, const std::string &error);

// The steps of an unattended import or export, one per timer tick. An import shows "FINISHED"
// for one tick before the window lets go.
class CommandLineSteps {
public:
    enum class Kind { Import, Export };
    enum class Step {
        Idle,
        ImportFile, // the file into the editors
        ImportWrite, // waits for a controller ready to take it, then writes
        ImportWaitDevice, // the write, then the controller coming back
        ImportFinished,
        ExportRead, // waits for a controller, then reads until a read gets through
        ExportFile, // the editors into the file
        ExportFinished,
    };
    enum class Action { Wait, Import, Write, Read, Export, Finish };

    // Nobody watches an unattended run: every wait has a bound, and at the bound the run ends
    // failed, saying what it waited for.
    static constexpr std::chrono::milliseconds kDeviceWait { 60000 };
    static constexpr int kReadAttempts = 5;

    struct Tick {
        bool joystickConnected = false;
        std::uint32_t deviceUptime = 0;
        bool transactionRunning = false; // something else holds the controller
        std::chrono::milliseconds now { 0 }; // from the run's clock
    };

    struct Outcome {
        Action action = Action::Wait;
        std::string label; // empty: the label stays
        int bar = -1; // -1: the bar stays
        int subBar = -1; // 1 shown, 0 hidden, -1 as it was
        bool failed = false; // with Finish: the profile did not reach its destination
        std::string reason; // with a failed Finish at a bound: what the run waited for
    };

    CommandLineSteps() = default;
    CommandLineSteps(Kind kind, std::string file)
        : m_step(kind == Kind::Import ? Step::ImportFile : Step::ExportRead)
        , m_file(std::move(file))
    {
    }

    Step step() const { return m_step; }
    bool running() const { return m_step != Step::Idle; }
    // one tick; the caller does what the outcome asks and reports back what became of it
    Outcome tick(const Tick &t);
    // the file was written or read; a failed one ends the run
    void fileDone(bool ok);
    // the read or the write a tick asked for has ended, written or read (true) or not
    void readDone(bool ok);
    void writeDone(bool ok);

private:
    // true once the step has waited longer than its bound; the wait starts at its first tick
    bool waitedTooLong(const Tick &t);
    Outcome giveUp(std::string reason);

    Step m_step = Step::Idle;
    Step m_waitingIn = Step::Idle; // the step whose wait m_waitSince times
    std::chrono::milliseconds m_waitSince { 0 };
    int m_reads = 0;
    std::string m_file;
    bool m_readOut = false; // asked for, not ended yet
    bool m_readOk = false;
    bool m_writeOut = false;
    bool m_written = false;
    bool m_fileFailed = false;
};

} // namespace kxr
