#include "core/app/command_line.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace kxr {

namespace {

std::string upper(std::string text)
{
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string argument(const std::vector<std::string> &arguments, std::size_t index)
{
    return index < arguments.size() ? arguments[index] : std::string();
}

} // namespace

CommandLineArgs readCommandLine(const std::vector<std::string> &arguments)
{
    CommandLineArgs a;
    a.vid = argument(arguments, 0);
    a.pid = argument(arguments, 1);
    a.command = upper(argument(arguments, 2));
    a.file = trimmed(argument(arguments, 3));
    a.autoClose = std::ranges::any_of(arguments, [](const std::string &s) { return upper(s) == "AUTOCLOSE"; });
    return a;
}

CommandLineFacts realFileFacts(bool joystickConnected)
{
    CommandLineFacts f;
    f.joystickConnected = joystickConnected;
    f.exists = [](const std::filesystem::path &p) {
        std::error_code ec;
        return std::filesystem::is_regular_file(p, ec);
    };
    f.writable = [](const std::filesystem::path &p) {
        std::error_code ec;
        if (std::filesystem::is_directory(p, ec))
            return false;
        {
            std::ofstream out(p, std::ios::binary | std::ios::app);
            if (!out)
                return false;
        }
        return std::filesystem::is_regular_file(p, ec);
    };
    return f;
}

std::string checkCommandLine(const CommandLineArgs &args, const CommandLineFacts &facts)
{
    const bool import = args.command == "IMPORT";
    const bool exportRun = args.command == "EXPORT";
    const bool batch = args.command == "BATCH";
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

CommandLineSteps::Outcome CommandLineSteps::tick(const Tick &t)
{
    Outcome o;
    switch (m_step) {
    case 21:
        o.label = "[Step 1/3] Import profile from file " + m_file;
        o.bar = 1;
        o.action = Action::Import;
        m_step = 22;
        break;
    case 22:
        o.label = "[Step 2/3] Save profile to device";
        o.bar = 2;
        o.subBar = 1;
        if (m_fileFailed) {
            o.action = Action::Finish;
            o.failed = true;
            m_step = 0;
        } else if (t.joystickConnected && t.deviceUptime > 0 && !t.transactionRunning) {
            o.action = Action::Write;
            m_writeStarted = true;
            m_step = 23;
        }
        break;
    case 23:
        o.label = "[Step 3/3] Waiting for device";
        o.bar = 7;
        o.subBar = 0;
        if (t.transactionRunning)
            break;
        if (t.writeTag != 1) {
            // refused or failed: the controller keeps what it had, and the run says so
            o.action = Action::Finish;
            o.failed = true;
            m_step = 0;
        } else if (t.joystickConnected && t.deviceUptime > 0) {
            o.label = "FINISHED. Import profile from file " + m_file;
            m_step = 24;
        }
        break;
    case 24:
        o.action = Action::Finish;
        m_step = 0;
        break;
    case 31:
        o.label = "Load profile from device";
        o.bar = 1;
        o.subBar = 1;
        if (t.transactionRunning)
            break;
        if (!(m_readStarted && t.readTag == 1)) {
            if (t.joystickConnected) {
                o.action = Action::Read; // again every tick until one succeeds
                m_readStarted = true;
            }
            break;
        }
        m_step = 32;
        [[fallthrough]];
    case 32:
        o.label = "Export profile to file " + m_file;
        o.bar = 2;
        o.subBar = 0;
        o.action = Action::Export;
        m_step = 33;
        break;
    case 33:
        o.action = Action::Finish;
        o.failed = m_fileFailed;
        m_step = 0;
        break;
    default:
        break;
    }
    return o;
}

void CommandLineSteps::fileDone(bool ok)
{
    m_fileFailed = m_fileFailed || !ok;
}

} // namespace kxr
