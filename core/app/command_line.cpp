/*
 * Turns the process arguments into a checked import, export or batch request and paces an import
 * or export over repeated ticks. The shape and option checks work on the raw argument list,
 * readCommandLine sorts it into fields, and checkCommandLine tests those fields against facts
 * handed in by the caller. CommandLineSteps does no file or device work itself: tick returns an
 * Outcome naming the action to carry out, and the result comes back through fileDone, readDone or
 * writeDone. The file result must be reported before the next tick, because the following step
 * already reads it.
 */
#include "core/app/command_line.h"

#include <algorithm>
#include <cctype>
#include <sys/stat.h>
#include <unistd.h>

namespace kxr {

namespace {

std::string upper(std::string text)
{
    // The unsigned char parameter matters: toupper on a negative char, such as a byte of a UTF-8
    // path, is undefined.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string argument(const std::vector<std::string> &arguments, std::size_t index)
{
    return index < arguments.size() ? arguments[index] : std::string();
}

} // namespace

CommandLineArgs readCommandLine(const std::vector<std::string> &arguments)
{
    CommandLineArgs a;
    // AUTOCLOSE may stand anywhere: the positions count the other arguments
    std::vector<std::string> positional;
    for (const std::string &s : arguments) {
        if (upper(s) == "AUTOCLOSE")
            a.autoClose = true;
        else
            positional.push_back(s);
    }
    // Missing positions become empty strings, which checkCommandLine refuses later. The file keeps
    // its case, since paths may be case-sensitive.
    a.vid = upper(argument(positional, 0));
    a.pid = upper(argument(positional, 1));
    a.command = upper(argument(positional, 2));
    a.file = argument(positional, 3);
    return a;
}

bool validDeviceId(const std::string &text)
{
    if (upper(text) == "ANY")
        return true;
    return text.size() == 4 && std::ranges::all_of(text, [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// An empty result means the shape is acceptable, and that includes no arguments at all. Three
// positional arguments, for example, give "... expected, 3 given".
std::string commandLineShapeError(const std::vector<std::string> &arguments)
{
    std::vector<std::string> positional;
    int autoClose = 0;
    for (const std::string &a : arguments) {
        if (upper(a) == "AUTOCLOSE")
            ++autoClose;
        else if (a.starts_with("-"))
            return "unknown argument " + a;
        else
            positional.push_back(a);
    }
    if (autoClose > 1)
        return "AUTOCLOSE given twice";
    // AUTOCLOSE alone is an error, as it only modifies a command.
    if (positional.empty())
        return autoClose ? "AUTOCLOSE needs VID PID IMPORT|EXPORT|BATCH FILE" : std::string();
    if (positional.size() < 4)
        return "VID PID IMPORT|EXPORT|BATCH FILE expected, " + std::to_string(positional.size()) + " given";
    if (positional.size() > 4)
        return "one command at a time: unexpected argument " + positional[4];
    return {};
}

// Returns the first complaint, or an empty string. Arguments that match no entry in options pass
// without complaint.
std::string optionValueError(const std::vector<std::string> &arguments, std::span<const ValueOption> options)
{
    const auto refused = [](const ValueOption &o, std::string_view given) {
        const std::string wanted = std::string(o.name) + " needs a " + std::string(o.value);
        return given.empty() ? wanted : wanted + ", not the option " + std::string(given);
    };
    // "--" and "--name"; "---" and "------" are texts of the PCB and panel lists
    const auto anOption = [](std::string_view v) {
        // "--out" counts as an option, while "--5" and "-1" do not and so can serve as values.
        return v == "--" || (v.size() > 2 && v.starts_with("--") && std::isalpha(static_cast<unsigned char>(v[2])));
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &a = arguments[i];
        for (const ValueOption &o : options) {
            if (o.separate && a == o.name) {
                if (i + 1 >= arguments.size())
                    return refused(o, {});
                if (anOption(arguments[i + 1]))
                    return refused(o, arguments[i + 1]);
                // Together with the loop's own increment this moves past the value, so it is never
                // matched against the option names.
                ++i; // the value is no option of its own
                break;
            }
            // The '=' must follow the name directly, so "--output=x" is not taken for an option
            // named "--out". The size test comes first to keep the index inside the text.
            if (o.joined && a.size() > o.name.size() && a.starts_with(o.name) && a[o.name.size()] == '=') {
                const std::string_view value = std::string_view(a).substr(o.name.size() + 1);
                if (value.empty() || anOption(value))
                    return refused(o, value);
                break;
            }
        }
    }
    return {};
}

CommandLineFacts realFileFacts(bool joystickConnected)
{
    CommandLineFacts f;
    f.joystickConnected = joystickConnected;
    f.exists = [](const std::filesystem::path &p) {
        // The error_code overload makes an unreadable path answer false instead of throwing.
        std::error_code ec;
        return std::filesystem::is_regular_file(p, ec);
    };
    // asked without touching the disk: a run that fails later leaves no empty file behind
    f.writable = [](const std::filesystem::path &p) {
        std::error_code ec;
        const auto status = std::filesystem::status(p, ec);
        if (std::filesystem::exists(status)) {
            struct stat st { };
            // For root, access() grants writing even on a read-only file, so the mode bits are
            // tested too: a file with no write bit set for anyone is refused.
            return std::filesystem::is_regular_file(status) && ::access(p.c_str(), W_OK) == 0
                && ::stat(p.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
        }
        // A bare file name has an empty parent, which stands for the current folder. Creating a
        // file there needs both write and search permission on the folder.
        const std::filesystem::path folder = p.parent_path().empty() ? "." : p.parent_path();
        return std::filesystem::is_directory(folder, ec) && ::access(folder.c_str(), W_OK | X_OK) == 0;
    };
    return f;
}

// The first failing test decides the message, so the order matters. With no controller connected,
// a misspelt command still reports the wrong command, because only IMPORT and EXPORT are tested
// for a connection; BATCH passes without one.
std::string checkCommandLine(const CommandLineArgs &args, const CommandLineFacts &facts)
{
    const bool import = args.command == "IMPORT";
    const bool exportRun = args.command == "EXPORT";
    const bool batch = args.command == "BATCH";
    // a mistyped id would otherwise read as a missing controller
    if (!validDeviceId(args.vid) || !validDeviceId(args.pid))
        return "ERROR, Wrong VID/PID argument: 4 hex digits or ANY.";
    if (!facts.joystickConnected && (import || exportRun))
        return "ERROR, No USB device.";
    if (!import && !exportRun && !batch)
        return "ERROR, Wrong command received.";
    const std::filesystem::path path(args.file);
    if (args.file.empty() || !path.is_absolute())
        return "ERROR, Wrong profile file path.";
    const std::string ext = upper(path.extension().string());
    if (ext != ".BIN" && ext != ".XML")
        return "ERROR, Wrong profile file extention.";
    // A callable that was not set counts as a failed test instead of being called.
    if ((import || batch) && !(facts.exists && facts.exists(path)))
        return "ERROR, Wrong import profile file.";
    if (exportRun && !(facts.writable && facts.writable(path)))
        return "ERROR, Wrong export profile file.";
    return {};
}

std::string commandLineMessage(const CommandLineArgs &args, const std::string &error)
{
    return "KXR_JOY_SETUP, Command line:\r\n" + error + "\r\nVID[" + args.vid + "] PID[" + args.pid + "] CMD["
        + args.command + "] FILE[" + args.file + "]";
}

// The clock starts at the first call made from a step, not on entry to it, so that call measures
// zero. The start is kept until a different step asks, so repeated waits within one step share a
// single limit.
bool CommandLineSteps::waitedTooLong(const Tick &t)
{
    if (m_waitingIn != m_step) {
        m_waitingIn = m_step;
        m_waitSince = t.now;
    }
    return t.now - m_waitSince >= kDeviceWait;
}

// Builds a fresh Outcome, so the label and bars of the current tick are dropped. Going to Idle
// makes later ticks return no action.
CommandLineSteps::Outcome CommandLineSteps::giveUp(std::string reason)
{
    Outcome o;
    o.action = Action::Finish;
    o.failed = true;
    o.reason = std::move(reason);
    m_step = Step::Idle;
    return o;
}

CommandLineSteps::Outcome CommandLineSteps::tick(const Tick &t)
{
    const auto seconds = std::to_string(kDeviceWait.count() / 1000);
    const bool ready = t.joystickConnected && t.deviceUptime > 0;
    Outcome o;
    switch (m_step) {
    case Step::ImportFile:
        o.label = "[Step 1/3] Import profile from file " + m_file;
        o.bar = 1;
        o.action = Action::Import;
        m_step = Step::ImportWrite;
        break;
    case Step::ImportWrite:
        o.label = "[Step 2/3] Save profile to device";
        o.bar = 2;
        o.subBar = 1;
        // A file that failed to load ends the run here, before anything is written to the
        // controller.
        if (m_fileFailed) {
            o.action = Action::Finish;
            o.failed = true;
            m_step = Step::Idle;
        } else if (ready && !t.transactionRunning) {
            o.action = Action::Write;
            // Set before the write is carried out; it holds the next step until writeDone clears
            // it.
            m_writeOut = true;
            m_step = Step::ImportWaitDevice;
        } else if (waitedTooLong(t)) {
            return giveUp("no controller ready to take the profile within " + seconds + " s");
        }
        break;
    case Step::ImportWaitDevice:
        o.label = "[Step 3/3] Waiting for device";
        o.bar = 7;
        o.subBar = 0;
        // No time limit runs while the write is outstanding; the wait for the controller's return
        // is timed only afterwards.
        if (m_writeOut)
            break;
        if (!m_written) {
            // refused or failed: the controller keeps what it had, and the run says so
            o.action = Action::Finish;
            o.failed = true;
            m_step = Step::Idle;
        } else if (ready) {
            o.label = "FINISHED. Import profile from file " + m_file;
            // Finishing takes one more tick, so the FINISHED label is handed out before the Finish
            // action.
            m_step = Step::ImportFinished;
        } else if (waitedTooLong(t)) {
            // the profile is on the controller, but it did not come back under the id asked for
            return giveUp("the controller did not come back within " + seconds
                + " s after the write (a new VID/PID in the profile?)");
        }
        break;
    case Step::ImportFinished:
        o.action = Action::Finish;
        m_step = Step::Idle;
        break;
    case Step::ExportRead:
        o.label = "Load profile from device";
        o.bar = 1;
        o.subBar = 1;
        // An outstanding read or any running transaction holds the step without starting the wait
        // clock.
        if (m_readOut || t.transactionRunning)
            break;
        if (!m_readOk) {
            // Reads are counted when issued, and this test comes after the last one has reported.
            // With a limit of 3, reads go out at counts 0, 1 and 2, and a third failure gives up
            // at count 3.
            if (m_reads >= kReadAttempts)
                return giveUp(
                    "the profile could not be read from the controller in " + std::to_string(m_reads) + " attempts");
            // a controller whose first status has not come yet would refuse the read: wait for it
            if (ready) {
                o.action = Action::Read; // again until one succeeds or the attempts run out
                m_readOut = true;
                ++m_reads;
            } else if (waitedTooLong(t)) {
                return giveUp("no controller to read the profile from within " + seconds + " s");
            }
            break;
        }
        m_step = Step::ExportFile;
        // The export goes out in the same tick that sees the successful read, and the label and
        // bars set above are overwritten.
        [[fallthrough]];
    case Step::ExportFile:
        o.label = "Export profile to file " + m_file;
        o.bar = 2;
        o.subBar = 0;
        o.action = Action::Export;
        m_step = Step::ExportFinished;
        break;
    case Step::ExportFinished:
        o.action = Action::Finish;
        // The export's result is known only through fileDone, so it must have been called by now
        // for a failure to show.
        o.failed = m_fileFailed;
        m_step = Step::Idle;
        break;
    case Step::Idle:
        break;
    }
    return o;
}

void CommandLineSteps::fileDone(bool ok)
{
    // A failure sticks: a later success does not clear it.
    m_fileFailed = m_fileFailed || !ok;
}

void CommandLineSteps::readDone(bool ok)
{
    // Clearing the flag lets the next tick choose between exporting, reading again and giving up.
    m_readOut = false;
    m_readOk = ok;
}

void CommandLineSteps::writeDone(bool ok)
{
    // Both fields are needed: the first ends the hold, the second tells a completed write from a
    // refused one.
    m_writeOut = false;
    m_written = ok;
}

} // namespace kxr
