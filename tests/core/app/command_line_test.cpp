/*
 * Takes the command line of an unattended run from raw words to its end. readCommandLine sorts the
 * words into fields, checkCommandLine judges these against facts about the controller and the
 * file, and CommandLineSteps then says at each tick what to do next. The facts are plain functions
 * and the time is a field of the tick, so most cases need neither a disk nor a clock. Between
 * ticks the caller has to report how a read, a write or a file step ended, because the next action
 * depends on it. The shape and option checks work on the raw words before any of this.
 */
#include "core/app/command_line.h"

#include <fstream>
#include <gtest/gtest.h>

#include "tests/fixtures/temp_dir.h"

namespace kxr {
namespace {

// Both functions ignore the path they are given and answer alike for every file, so a row sets its
// whole world with three flags. The flags are captured by value because the functions are called
// after this helper has returned.
CommandLineFacts facts(bool joystick, bool exists = true, bool writable = true)
{
    CommandLineFacts f;
    f.joystickConnected = joystick;
    f.exists = [exists](const std::filesystem::path &) { return exists; };
    f.writable = [writable](const std::filesystem::path &) { return writable; };
    return f;
}

// Several rows break more than one rule at once, and the expected text shows which check answers
// first. COPY without a controller reports the command, and the id 33444 without a controller
// reports the id, so both come before the USB check. "  /p/a.bin " is relative and also ends in
// ".bin ", yet the path error wins over the extension error. An empty text means the line is
// accepted.
TEST(CommandLineTest, ChecksRunInTheirOrder)
{
    struct Case {
        std::vector<std::string> args;
        CommandLineFacts facts;
        std::string expected;
    };
    // Existence matters to IMPORT and BATCH but not to EXPORT: the Export row with exists = false
    // passes, while "/p/a.BIN" fails because its target is not writable. "/p/xml" has no dot and
    // therefore no extension, though its name is xml.
    const Case cases[] = {
        { { "ANY", "ANY", "IMPORT", "/p/a.bin" }, facts(false), "ERROR, No USB device." },
        { { "ANY", "ANY", "export", "/p/a.xml" }, facts(false), "ERROR, No USB device." },
        // a batch needs no controller at start
        { { "ANY", "ANY", "BATCH", "/p/a.xml" }, facts(false), "" },
        { { "3344", "0101", "COPY", "/p/a.xml" }, facts(true), "ERROR, Wrong command received." },
        { { "3344", "0101", "COPY", "/p/a.xml" }, facts(false), "ERROR, Wrong command received." },
        { { "3344", "0101" }, facts(true), "ERROR, Wrong command received." },
        { { "3344", "0101", "EXPORT", "a.xml" }, facts(true), "ERROR, Wrong profile file path." },
        { { "3344", "0101", "EXPORT", "dir/a.xml" }, facts(true), "ERROR, Wrong profile file path." },
        { { "3344", "0101", "EXPORT" }, facts(true), "ERROR, Wrong profile file path." },
        { { "3344", "0101", "EXPORT", "/p/a.txt" }, facts(true), "ERROR, Wrong profile file extention." },
        { { "3344", "0101", "EXPORT", "/p/xml" }, facts(true), "ERROR, Wrong profile file extention." },
        { { "3344", "0101", "IMPORT", "/p/a.XmL" }, facts(true, false), "ERROR, Wrong import profile file." },
        { { "3344", "0101", "BATCH", "/p/a.xml" }, facts(false, false), "ERROR, Wrong import profile file." },
        { { "3344", "0101", "EXPORT", "/p/a.BIN" }, facts(true, false, false), "ERROR, Wrong export profile file." },
        // the path exactly as given: a leading space makes it relative
        { { "3344", "0101", "IMPORT", "  /p/a.bin " }, facts(true), "ERROR, Wrong profile file path." },
        { { "3344", "0101", "IMPORT", "/p/a.bin " }, facts(true), "ERROR, Wrong profile file extention." },
        // a mistyped id is said to be one, whether or not a controller is there
        { { "33444", "0101", "IMPORT", "/p/a.bin" }, facts(false),
            "ERROR, Wrong VID/PID argument: 4 hex digits or ANY." },
        { { "XYZ", "0101", "EXPORT", "/p/a.xml" }, facts(true), "ERROR, Wrong VID/PID argument: 4 hex digits or ANY." },
        { { "3344", "0x3344", "EXPORT", "/p/a.xml" }, facts(true),
            "ERROR, Wrong VID/PID argument: 4 hex digits or ANY." },
        { { "3344", "", "BATCH", "/p/a.xml" }, facts(true), "ERROR, Wrong VID/PID argument: 4 hex digits or ANY." },
        // the same letter-case rule for every word and digit
        { { "any", "Any", "export", "/p/a.xml" }, facts(true), "" },
        { { "33ab", "01Fe", "Import", "/p/a.xml" }, facts(true), "" },
        { { "3344", "0101", "Export", "/p/Mixed/Case.Xml", "autoclose" }, facts(true, false), "" },
    };
    for (const auto &c : cases) {
        const CommandLineArgs args = readCommandLine(c.args);
        // The rows have no names, so a failure prints the argument count, the command and the file
        // to tell them apart.
        EXPECT_EQ(checkCommandLine(args, c.facts), c.expected)
            << c.args.size() << " " << args.command << " " << args.file;
    }
}

// The stray "x" fills no field and does not stop the search for AutoClose behind it. Command and
// ids are turned to upper case, the path is not, since on a case-sensitive file system that would
// name another file.
TEST(CommandLineTest, KeepsThePathAsGivenAndFindsAutoCloseAnywhere)
{
    const CommandLineArgs a = readCommandLine({ "any", "ANY", "export", "/home/Pilot/Profile.xml ", "x", "AutoClose" });
    EXPECT_EQ(a.command, "EXPORT");
    EXPECT_EQ(a.file, "/home/Pilot/Profile.xml "); // another file than the one without the space
    EXPECT_EQ(a.vid, "ANY");
    EXPECT_TRUE(a.autoClose);
    EXPECT_FALSE(readCommandLine({ "ANY", "ANY", "EXPORT", "/a.xml" }).autoClose);
    // The error stands between a fixed heading and the fields as they were parsed, joined by \r\n.
    // The parsed fields show a user which word landed in which place.
    EXPECT_EQ(commandLineMessage(readCommandLine({ "ANY", "ANY", "IMPORT", "/a.bin" }), "ERROR, No USB device."),
        "KXR_JOY_SETUP, Command line:\r\nERROR, No USB device.\r\nVID[ANY] PID[ANY] CMD[IMPORT] FILE[/a.bin]");
}

// Uses the real file functions in a temporary folder. The check has to learn whether a target can
// be written while leaving the disk as it was: an existing file keeps its content and a new one is
// not created.
TEST(CommandLineTest, RealFilesExportTargetIsProvedWithoutEmptyingIt)
{
    test::TempDir dir;
    const auto file = dir / "old.xml";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the check looks at it.
    std::ofstream(file) << "older profile";
    const CommandLineFacts real = realFileFacts(true);
    EXPECT_EQ(checkCommandLine(readCommandLine({ "ANY", "ANY", "EXPORT", file.string() }), real), "");
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "older profile");
    EXPECT_EQ(checkCommandLine(readCommandLine({ "ANY", "ANY", "EXPORT", (dir / "new.bin").string() }), real), "");
    EXPECT_FALSE(std::filesystem::exists(dir / "new.bin")) << "nothing is written before the profile is there";
    // permissions() replaces the whole mode unless told otherwise, so the file keeps read access
    // for its owner and nothing else.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    EXPECT_EQ(checkCommandLine(readCommandLine({ "ANY", "ANY", "EXPORT", file.string() }), real),
        "ERROR, Wrong export profile file.");
    // The target's parent folder does not exist. Export does not create folders on the way, so
    // this is refused at the check and not later when the profile is ready.
    EXPECT_EQ(checkCommandLine(readCommandLine({ "ANY", "ANY", "EXPORT", (dir / "no/such/a.xml").string() }), real),
        "ERROR, Wrong export profile file.");
    // The folder's name passes the path and extension checks, so it is left to the writable check
    // to notice that it is no file.
    std::filesystem::create_directory(dir / "folder.xml");
    EXPECT_EQ(checkCommandLine(readCommandLine({ "ANY", "ANY", "EXPORT", (dir / "folder.xml").string() }), real),
        "ERROR, Wrong export profile file.");
    EXPECT_EQ(checkCommandLine(readCommandLine({ "ANY", "ANY", "IMPORT", (dir / "missing.xml").string() }), real),
        "ERROR, Wrong import profile file.");
}

using Action = CommandLineSteps::Action;
using Kind = CommandLineSteps::Kind;
using Step = CommandLineSteps::Step;

// Walks an export through Wait, Read, Export and Finish, with one tick for each decision. The same
// Tick is changed in place, so every expectation depends on the fields set before it.
TEST(CommandLineTest, ExportReadsUntilARead)
{
    CommandLineSteps s(Kind::Export, "/a.xml");
    CommandLineSteps::Tick t;
    EXPECT_EQ(s.tick(t).action, Action::Wait); // no controller yet
    t.joystickConnected = true;
    EXPECT_EQ(s.tick(t).action, Action::Wait) << "its first status has not come";
    // An uptime other than 0 is the sign that the first status has arrived. A connected controller
    // alone is not enough to start a read.
    t.deviceUptime = 1;
    EXPECT_EQ(s.tick(t).action, Action::Read);
    EXPECT_EQ(s.tick(t).action, Action::Wait) << "the read it asked for has not ended";
    // Until readDone is called the run keeps waiting and does not ask for a second read. After a
    // failure it asks again, but not while another transaction is running.
    s.readDone(false);
    t.transactionRunning = true;
    EXPECT_EQ(s.tick(t).action, Action::Wait) << "another transaction holds the controller";
    t.transactionRunning = false;
    EXPECT_EQ(s.tick(t).action, Action::Read) << "a failed read is tried again";
    s.readDone(true);
    const auto exported = s.tick(t);
    EXPECT_EQ(exported.action, Action::Export);
    EXPECT_EQ(exported.label, "Export profile to file /a.xml");
    // The step has already moved on when the Export action is handed out. No fileDone is called
    // here, and the next tick still finishes without failure: a file step counts as done unless
    // fileDone(false) says otherwise.
    EXPECT_EQ(s.step(), Step::ExportFinished);
    const auto finished = s.tick(t);
    EXPECT_EQ(finished.action, Action::Finish);
    EXPECT_FALSE(finished.failed);
    EXPECT_FALSE(s.running());
}

// An import reads its file first, which needs no controller, and then waits for one to write to.
// After the write it also waits for the controller to return with a status before it reports the
// end.
TEST(CommandLineTest, ImportWritesAndWaitsForTheControllerBack)
{
    CommandLineSteps s(Kind::Import, "/a.bin");
    CommandLineSteps::Tick t;
    auto o = s.tick(t);
    EXPECT_EQ(o.action, Action::Import);
    EXPECT_EQ(o.label, "[Step 1/3] Import profile from file /a.bin");
    EXPECT_EQ(s.tick(t).action, Action::Wait) << "no controller yet";
    t.joystickConnected = true;
    EXPECT_EQ(s.tick(t).action, Action::Wait) << "no uptime yet: its first status has not come";
    t.deviceUptime = 1;
    EXPECT_EQ(s.tick(t).action, Action::Write);
    t.joystickConnected = false; // restarting, and the write has not said how it ended
    EXPECT_EQ(s.tick(t).action, Action::Wait);
    // This report is what moves the run on. The controller's absence one tick earlier did not,
    // because the result of the write was still open.
    s.writeDone(true);
    EXPECT_EQ(s.tick(t).action, Action::Wait);
    EXPECT_EQ(s.step(), Step::ImportWaitDevice);
    t.joystickConnected = true;
    t.deviceUptime = 0; // back, but its first status has not come
    EXPECT_EQ(s.tick(t).action, Action::Wait);
    EXPECT_EQ(s.step(), Step::ImportWaitDevice);
    t.deviceUptime = 1;
    // The closing label and Finish come in separate ticks, so a caller that stops ticking after
    // the label has not yet ended the run.
    o = s.tick(t);
    EXPECT_EQ(o.label, "FINISHED. Import profile from file /a.bin");
    o = s.tick(t);
    EXPECT_EQ(o.action, Action::Finish);
    EXPECT_FALSE(o.failed);
}

// Three runs are broken at different points: the file cannot be imported, the write is refused,
// the exported file cannot be written. Each failure is reported between two ticks and has to
// surface in the very next one.
TEST(CommandLineTest, FailuresEndTheRunAsFailed)
{
    CommandLineSteps bad(Kind::Import, "/a.bin");
    // The fields are joystickConnected, deviceUptime, transactionRunning and now. This describes a
    // ready, idle controller, so no run here has to wait before its next action.
    const CommandLineSteps::Tick t { true, 5, false, {} };
    EXPECT_EQ(bad.tick(t).action, Action::Import);
    bad.fileDone(false);
    auto o = bad.tick(t);
    EXPECT_EQ(o.action, Action::Finish);
    EXPECT_TRUE(o.failed);

    CommandLineSteps refused(Kind::Import, "/a.bin");
    (void)refused.tick(t);
    // The first tick handed out Import and nothing was reported against it, so the second goes
    // straight to the write.
    EXPECT_EQ(refused.tick(t).action, Action::Write);
    refused.writeDone(false); // the profile check refused it
    o = refused.tick(t);
    EXPECT_EQ(o.action, Action::Finish);
    EXPECT_TRUE(o.failed);

    CommandLineSteps unwritten(Kind::Export, "/a.xml");
    EXPECT_EQ(unwritten.tick(t).action, Action::Read);
    unwritten.readDone(true);
    EXPECT_EQ(unwritten.tick(t).action, Action::Export);
    unwritten.fileDone(false);
    EXPECT_TRUE(unwritten.tick(t).failed);
}

// Nobody watches an unattended run: a wait that never ends ends at its bound, failed, saying
// what it waited for.
TEST(CommandLineTest, EveryWaitHasABound)
{
    using namespace std::chrono_literals;
    struct Case {
        const char *what;
        Kind kind;
        CommandLineSteps::Tick tick; // held from the second tick on
        bool writeFirst; // an import reaches its write, which worked, before the tick is held
        bool readsFail; // every read the run asks for fails
        // A part of the outcome's reason, searched for and not compared whole.
        const char *reason;
    };
    // The last two rows differ in uptime alone. At 0 no read is asked for, so no attempt is
    // counted and the reason is a missing controller; at 5 each read is asked for and fails, and
    // the reason names the attempts.
    const Case cases[] = {
        { "no controller to write to", Kind::Import, {}, false, false, "no controller ready" },
        { "the controller never comes back", Kind::Import, {}, true, false, "did not come back" },
        { "no controller to read", Kind::Export, {}, false, false, "no controller to read" },
        // a read it asked for would be refused until the first status: not an attempt
        { "the controller never answers its status", Kind::Export, { true, 0, false, {} }, false, true,
            "no controller to read" },
        { "every read fails", Kind::Export, { true, 5, false, {} }, false, true,
            "could not be read from the controller in 5 attempts" },
    };
    for (const Case &c : cases) {
        CommandLineSteps s(c.kind, "/a.xml");
        // A copy, because its time moves on while the row stays constant.
        CommandLineSteps::Tick t = c.tick;
        if (c.writeFirst) {
            // Two ticks with a ready controller take the import through its file to the write. Its
            // time is 0, and the held tick that follows has no controller, as if the controller
            // had restarted and stayed away.
            const CommandLineSteps::Tick ready { true, 5, false, {} };
            (void)s.tick(ready);
            ASSERT_EQ(s.tick(ready).action, Action::Write) << c.what;
            s.writeDone(true);
        }
        CommandLineSteps::Outcome o;
        int ticks = 0;
        // The limit of 1000 ticks turns a run that never ends into a failed expectation below and
        // not a hanging test.
        for (; s.running() && ticks < 1000; ++ticks) {
            // Time exists only in the tick and moves one second per turn, so the test covers the
            // whole bound without sleeping.
            t.now += 1000ms;
            o = s.tick(t);
            // The failure has to be reported, or the run would go on waiting for this read and
            // never ask for another.
            if (o.action == Action::Read && c.readsFail)
                s.readDone(false);
            if (s.running() && t.now < CommandLineSteps::kDeviceWait) {
                ASSERT_NE(o.action, Action::Finish) << c.what << " gave up early, at " << t.now.count() << " ms";
            }
        }
        EXPECT_FALSE(s.running()) << c.what;
        EXPECT_EQ(o.action, Action::Finish) << c.what;
        EXPECT_TRUE(o.failed) << c.what;
        EXPECT_NE(o.reason.find(c.reason), std::string::npos) << c.what << ": " << o.reason;
        // A wait that starts counting at the first held tick, 1000 ms, and notices its bound one
        // tick late ends at the bound plus 2000 ms, which is the slack allowed here.
        EXPECT_LE(t.now, CommandLineSteps::kDeviceWait + 2000ms) << c.what;
    }
}

// Both programs take the same shape: an unknown option or a second command is refused, not
// ignored.
TEST(CommandLineTest, ArgumentShape)
{
    struct Case {
        std::vector<std::string> args;
        const char *error; // empty: accepted
    };
    // AUTOCLOSE is not counted among the four words of a command: five words with one of them
    // pass, while three words without it are reported as "3 given". An empty list is accepted, but
    // AUTOCLOSE on its own is not, as it has no command to close after.
    const Case cases[] = {
        { {}, "" },
        { { "3344", "0101", "EXPORT", "/a.xml" }, "" },
        { { "autoclose", "3344", "0101", "EXPORT", "/a.xml" }, "" },
        { { "3344", "0101", "EXPORT", "/a.xml", "EXPORT", "/b.xml" }, "one command at a time" },
        { { "--frobnicate" }, "unknown argument --frobnicate" },
        { { "3344", "0101", "EXPORT", "/a.xml", "-x" }, "unknown argument -x" },
        { { "3344", "0101", "EXPORT" }, "3 given" },
        { { "AUTOCLOSE" }, "AUTOCLOSE needs" },
        { { "3344", "0101", "EXPORT", "/a.xml", "AUTOCLOSE", "autoclose" }, "AUTOCLOSE given twice" },
    };
    for (const Case &c : cases) {
        const std::string error = commandLineShapeError(c.args);
        // An empty text is found in any string, so an accepted row has to be compared whole; the
        // search below would pass whatever the error was.
        if (*c.error == 0)
            EXPECT_EQ(error, "") << c.args.size();
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// AUTOCLOSE may stand anywhere, as the shape check lets it: the positions are the others'.
TEST(CommandLineTest, AutoCloseAnywhereLeavesThePositionsToTheOthers)
{
    // Taking AUTOCLOSE out of any row leaves the same four words in the same order. In the second
    // row the product id must therefore be 0101, the third word, and not the second.
    const std::vector<std::vector<std::string>> orders = {
        { "AUTOCLOSE", "3344", "0101", "EXPORT", "/a.xml" },
        { "3344", "autoclose", "0101", "EXPORT", "/a.xml" },
        { "3344", "0101", "AutoClose", "EXPORT", "/a.xml" },
        { "3344", "0101", "EXPORT", "AUTOCLOSE", "/a.xml" },
        { "3344", "0101", "EXPORT", "/a.xml", "AUTOCLOSE" },
    };
    for (const auto &args : orders) {
        const CommandLineArgs a = readCommandLine(args);
        EXPECT_EQ(a.vid, "3344") << args.front();
        EXPECT_EQ(a.pid, "0101");
        EXPECT_EQ(a.command, "EXPORT");
        EXPECT_EQ(a.file, "/a.xml");
        EXPECT_TRUE(a.autoClose);
        EXPECT_EQ(checkCommandLine(a, facts(true)), "");
    }
}

// An option's value is never another option, nor missing: the line names the option.
TEST(CommandLineTest, AnOptionsValueIsNeitherMissingNorAnotherOption)
{
    // The first flag makes the value compulsory: --capture at the end of the line is refused,
    // while a bare --simulate passes. With an equals sign and nothing after it both are refused.
    const ValueOption options[] = {
        { "--capture", "FILE", true, true },
        { "--simulate", "FILE", false, true },
    };
    struct Case {
        std::vector<std::string> args;
        const char *error; // empty: accepted
    };
    // A word counts as an option if it is "--" alone or two dashes followed by something other
    // than a dash, whether or not it is in the list: --trace is refused as a value too. "-odd
    // name.capture" has one dash and "---" has three, so both are values.
    const Case cases[] = {
        { {}, "" },
        { { "--capture", "run.capture" }, "" },
        { { "--capture=run.capture", "--simulate" }, "" },
        { { "--simulate", "--capture", "-odd name.capture" }, "" },
        { { "--simulate=x.json", "--capture", "run.capture", "AUTOCLOSE" }, "" },
        // a value that was taken is not read as an option of its own
        { { "--capture", "--simulate=x" }, "--capture needs a FILE, not the option --simulate=x" },
        { { "--capture", "--simulate" }, "--capture needs a FILE, not the option --simulate" },
        { { "ANY", "ANY", "EXPORT", "/a.xml", "--capture" }, "--capture needs a FILE" },
        { { "--capture=" }, "--capture needs a FILE" },
        { { "--capture=--trace" }, "--capture needs a FILE, not the option --trace" },
        { { "--simulate=" }, "--simulate needs a FILE" },
        { { "--simulate=--capture" }, "--simulate needs a FILE, not the option --capture" },
        { { "--capture", "--" }, "--capture needs a FILE, not the option --" },
        // the first texts of the PCB and panel lists are values, not options
        { { "--capture", "---" }, "" },
        { { "--simulate=------" }, "" },
    };
    for (const Case &c : cases) {
        // Compared whole, because the message must name the option that lacks its value and, if
        // there is one, the word found in its place.
        const std::string error = optionValueError(c.args, options);
        EXPECT_EQ(error, c.error) << (c.args.empty() ? "" : c.args.front());
    }
}

} // namespace
} // namespace kxr
