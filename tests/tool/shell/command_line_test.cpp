/*
 * Runs the setup tool's EXPORT, IMPORT and BATCH commands in two ways and checks the exit status,
 * messages and files they leave. The window tests open the main window inside the test process on
 * a virtual controller; start() builds the backend and window, then runToEnd() ticks the timers by
 * hand against a virtual clock until the run hands over an exit code. The program tests launch the
 * built executable as a child process with its own settings and runtime folders and read its
 * stderr. In both, status 0 means done, 1 a run that failed, and 2 a command line refused before
 * its work began.
 */
#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

#include "core/app/app_identity.h"
#include "core/files/profile_xml.h"
#include "core/profile/profile_document.h"
#include "device/firmware/auto_update.h"
#include "device/protocol/reports.h"
#include "sim/virtual_backend.h"
#include "tests/tool/pages/firmware/firmware_files.h"
#include "tests/tool/shell/main_window_fixture.h"
#include "tool/dialogs/uFormMSG.h"
#include "tool/shell/command_line_run.h"
#include "tool/shell/run_panel.h"

namespace kxr::test {
namespace {

using namespace std::chrono_literals;

// Binary mode returns the bytes unchanged, which the size check on the 985-byte record needs. A
// file that cannot be opened gives an empty string, so a missing export shows up as a failed
// find() and not as an exception.
std::string readFile(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// Runs a command line in the test's own process, so a test can look at the window, the run's step
// and the controller's memory between ticks. Several start() calls in one test stand for several
// launches of the program.
class CommandLineWindowTest : public testing::Test, public MainWindowFixture {
protected:
    // a window started with `arguments` on a virtual controller made from `controller`
    TFormMain &start(const QStringList &arguments, const sim::ControllerScenario &controller = {})
    {
        sim::Scenario scenario;
        scenario.controllers = { controller };
        // A new backend per call means the controller's memory starts afresh as well; an edit
        // survives into the next start() only through the scenario's image file. The backend
        // shares m_clock with the test, so advancing that clock moves the controller's time too.
        m_backend = std::make_shared<sim::VirtualBackend>(scenario, m_clock);
        // These members are set before open() because the command line is taken up while the
        // window opens: right after start() returns, a test can already find the run active,
        // refused or handed over to the batch.
        m_backendOverride = m_backend;
        m_connect = "ANY";
        m_commandLine = arguments;
        close();
        TFormMain &w = open();
        // With the real timers stopped, ticks come from the test's direct calls, in step with the
        // virtual clock. Left running, they would add ticks at moments that depend on the
        // machine's speed.
        w.TmrEnumUSB()->stop();
        w.TmrAutoFRM()->stop();
        return w;
    }
    // the firmware file beside the program, as a release finds it: ten pages, or none
    void useFirmware(bool present = true)
    {
        std::filesystem::create_directories(location().programFolder);
        const auto file
            = location().programFolder / ("Firmware_kxr_" + std::string(kFirmwareDate) + "_[CNT-ATMEGA32U4].hexc");
        // Removed in both cases, so useFirmware(false) also clears the file an earlier case wrote.
        // Removing a file that is not there is no error.
        std::filesystem::remove(file);
        if (present)
            writeFirmwareFile(file, 10);
    }
    // ticks of TmrAutoFRM, a virtual second apart, until the run lets go of the window; the
    // exit code, -1 if it never did
    int runToEnd(TFormMain &w, bool autoClose = true, int seconds = 40)
    {
        int code = -1;
        // Storing the code in place of ending the program keeps the test process alive. The hook
        // is set after start() has returned, so tests of runs that may end during the start read
        // exitCode() instead.
        commandLineRun()->closeProgram = [&code](int c) { code = c; };
        // One pass is one virtual second. The default of 40 allows up to 40 TmrAutoFRM ticks and
        // 40 x 60 = 2400 enumeration ticks; a run that has to outlast a longer limit needs a
        // larger count.
        for (int i = 0; i < seconds; ++i) {
            m_clock.advance(1000ms);
            QApplication::processEvents();
            for (int k = 0; k < 60; ++k)
                w.TmrEnumUSBTimer(); // a restarted controller is found again
            w.TmrAutoFRMTimer();
            QApplication::processEvents();
            // With autoClose the end is the code handed to closeProgram. Without it the loop stops
            // once the run is no longer active, and the result may still be -1 although the run
            // ended.
            if (autoClose ? code >= 0 : !commandLineRun()->running())
                break;
        }
        return code;
    }
    // Points at the backend of the latest start(), so memory, requests and apply counts must be
    // read before the next start() replaces it.
    std::shared_ptr<sim::VirtualBackend> m_backend;
};

TEST_F(CommandLineWindowTest, ExportWritesTheControllersProfileAndEndsTheProgram)
{
    const auto xml = m_dir / "out.xml";
    TFormMain &w = start({ "ANY", "ANY", "EXPORT", QString::fromStdString(xml.string()), "AUTOCLOSE" });
    ASSERT_TRUE(w.joystickConnected()) << "discovery ran before the window showed";
    EXPECT_TRUE(commandLineRun()->running());
    // a slow start may let the real timer tick once before the test stops it: the read waits
    // for its outcome there
    EXPECT_EQ(commandLineRun()->step(), kxr::CommandLineSteps::Step::ExportRead);
    // While the run is active its panel takes the place of the pages and TmrAutoFRM uses the
    // firmware interval. The checks after runToEnd() expect all three changes to be undone.
    const auto *group = w.findChild<QGroupBox *>("pnl_fmwstate");
    EXPECT_EQ(group->title(), "Command line");
    EXPECT_TRUE(group->isVisible());
    EXPECT_FALSE(w.workspace()->isVisible());
    EXPECT_EQ(w.TmrAutoFRM()->interval(), w.settings().timerIntervalFirm);

    EXPECT_EQ(runToEnd(w), 0);
    EXPECT_NE(readFile(xml).find("KXR Virtual Joystick"), std::string::npos);
    EXPECT_FALSE(group->isVisible());
    EXPECT_TRUE(w.workspace()->isVisible());
    EXPECT_EQ(w.TmrAutoFRM()->interval(), w.settings().timerInterval);

    // The second run covers the other spellings: explicit VID and PID, a lower-case command and
    // option, and a .BIN target. The path has a space and capitals and is read back as written, so
    // changing its case along with the command would lose the file on a case-sensitive file
    // system.
    const auto bin = m_dir / "Mixed Case" / "Out.BIN";
    std::filesystem::create_directories(bin.parent_path());
    TFormMain &again = start({ "3344", "0101", "export", QString::fromStdString(bin.string()), "autoclose" });
    EXPECT_EQ(runToEnd(again), 0);
    const std::string record = readFile(bin);
    ASSERT_EQ(record.size(), 985u);
    // The record and the controller's memory hold the name at the same offset, kNameAt, so equal
    // slices show that the export copied the bytes in place and did not shift them.
    const auto &memory = m_backend->controller(0).memory();
    EXPECT_EQ(record.substr(sim::kNameAt, sim::kNameLength),
        std::string(memory.begin() + sim::kNameAt, memory.begin() + sim::kNameAt + sim::kNameLength));
}

// Each case runs twice. Without AUTOCLOSE the refusal is one message box and no exit code is set;
// with it no box may appear and the status is 2.
TEST_F(CommandLineWindowTest, RefusalsSayWhyAndEndWithStatusTwoWhenUnattended)
{
    // One byte is enough: the cases that use this file are refused for the missing controller or
    // the unknown command, not for what the file holds.
    std::ofstream(m_dir / "in.bin") << "x";
    const QString existing = QString::fromStdString((m_dir / "in.bin").string());
    struct Case {
        QStringList args;
        bool controller;
        QString text;
    };
    const Case cases[] = {
        { { "ANY", "ANY", "IMPORT", existing }, false, "ERROR, No USB device." },
        { { "ANY", "ANY", "EXPORT", "relative/out.xml" }, true, "ERROR, Wrong profile file path." },
        { { "ANY", "ANY", "EXPORT", "/tmp/out.txt" }, true, "ERROR, Wrong profile file extention." },
        { { "ANY", "ANY", "IMPORT", QString::fromStdString((m_dir / "none.xml").string()) }, true,
            "ERROR, Wrong import profile file." },
        { { "ANY", "ANY", "SEND", existing }, true, "ERROR, Wrong command received." },
    };
    for (const auto &c : cases) {
        sim::ControllerScenario controller;
        if (!c.controller)
            controller.startInBootloader = true; // no controller in run mode
        {
            // The answerer has to exist before start(), as the refusal is raised while the window
            // opens. The inner scope ends it before the second run, whose own answerer then counts
            // from zero.
            ScopedMessageAnswer messages;
            start(c.args, controller);
            ASSERT_EQ(messages.texts().size(), 1) << c.text.toStdString();
            // The message is a heading, the reason and the arguments as understood, such as
            // "ERROR, No USB device." followed by "VID[ANY]". Just the start is compared, so the
            // rest of the argument line is free to differ.
            EXPECT_TRUE(messages.texts()[0].startsWith("KXR_JOY_SETUP, Command line:\r\n" + c.text + "\r\nVID[ANY]"))
                << messages.texts()[0].toStdString();
            EXPECT_FALSE(commandLineRun()->running());
            EXPECT_FALSE(commandLineRun()->exitCode()) << "the window stays for the user";
        }
        ScopedMessageAnswer none;
        start(c.args + QStringList { "AutoClose" }, controller);
        EXPECT_TRUE(none.texts().isEmpty()) << "no window waits for someone to close it";
        EXPECT_EQ(commandLineRun()->exitCode(), 2) << c.text.toStdString();
    }
}

TEST_F(CommandLineWindowTest, AnUnattendedExportWhoseReadFailsClosesWithoutAQuestion)
{
    sim::ControllerScenario damaged;
    damaged.faults.corruptAddress = 300; // every read of the profile fails its check
    const auto xml = m_dir / "out.xml";
    TFormMain &w = start({ "ANY", "ANY", "EXPORT", QString::fromStdString(xml.string()), "AUTOCLOSE" }, damaged);
    ScopedMessageAnswer notices; // the read's errors, shown by the run
    int code = -1;
    QStringList askedAtClose;
    // This test sets its own hook and does without runToEnd(), because it must really close the
    // window at the moment the run asks for it and record whether closing raises a question.
    commandLineRun()->closeProgram = [&](int c) {
        code = c;
        const ScopedMessageAnswer atClose(-1); // the run let go of the messages: a question would wait here
        w.close();
        askedAtClose = atClose.texts();
    };
    // The check on code ends the loop as soon as the hook has closed the window, so no further
    // tick reaches it. Enumeration ticks are left out, since an export does not restart the
    // controller.
    for (int i = 0; i < 40 && code < 0; ++i) {
        m_clock.advance(1000ms);
        w.TmrAutoFRMTimer();
        QApplication::processEvents();
    }
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(w.isVisible()) << "the window closed";
    EXPECT_TRUE(askedAtClose.isEmpty()) << askedAtClose.join("|").toStdString();
    EXPECT_FALSE(std::filesystem::exists(xml));
}

// Three runs share one image file: export, import of an edited copy, export again. As start()
// builds a new backend for each, the new name can reach the last export only through that image.
TEST_F(CommandLineWindowTest, ImportThenExportAcrossRunsKeepsTheProfileInTheImageFile)
{
    sim::ControllerScenario controller;
    controller.imageFile = (m_dir / "memory.bin").string();
    const auto first = m_dir / "first.xml";
    EXPECT_EQ(
        runToEnd(start({ "ANY", "ANY", "EXPORT", QString::fromStdString(first.string()), "AUTOCLOSE" }, controller)),
        0);
    std::string profile = readFile(first);
    const auto at = profile.find("KXR Virtual Joystick");
    // Without this stop, a missing name would pass npos to replace(), which throws.
    ASSERT_NE(at, std::string::npos);
    // Both names are 20 characters long, so the replacement changes the name and leaves the rest
    // of the file where it was.
    profile.replace(at, 20, "KXR Saved In Run Two");
    const auto edited = m_dir / "edited.xml";
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before start() reads it.
    std::ofstream(edited) << profile;

    TFormMain &importing
        = start({ "ANY", "ANY", "IMPORT", QString::fromStdString(edited.string()), "AUTOCLOSE" }, controller);
    EXPECT_TRUE(commandLineRun()->running());
    EXPECT_NE(commandLineRun()->step(), kxr::CommandLineSteps::Step::Idle);
    EXPECT_EQ(runToEnd(importing), 0);
    EXPECT_EQ(m_backend->controller(0).applyCount(), 1);
    ASSERT_TRUE(std::filesystem::exists(controller.imageFile));

    const auto last = m_dir / "last.xml";
    EXPECT_EQ(
        runToEnd(start({ "ANY", "ANY", "EXPORT", QString::fromStdString(last.string()), "AUTOCLOSE" }, controller)), 0);
    EXPECT_NE(readFile(last).find("KXR Saved In Run Two"), std::string::npos);
}

// The path is acceptable and the file exists, so the run begins and then fails on the content:
// status 1, not the 2 of a refusal. The apply count shows that the controller was left alone.
TEST_F(CommandLineWindowTest, ABrokenImportFileWritesNothing)
{
    const auto broken = m_dir / "broken.xml";
    std::ofstream(broken) << "<not a profile";
    TFormMain &w = start({ "ANY", "ANY", "IMPORT", QString::fromStdString(broken.string()), "AUTOCLOSE" });
    EXPECT_EQ(runToEnd(w), 1);
    EXPECT_EQ(m_backend->controller(0).applyCount(), 0);
}

TEST_F(CommandLineWindowTest, BatchImportsTheFileAndStartsTheBatchUpdate)
{
    const auto xml = m_dir / "batch.xml";
    // A first export supplies a valid profile, so the batch below cannot stop on its import.
    ASSERT_EQ(runToEnd(start({ "ANY", "ANY", "EXPORT", QString::fromStdString(xml.string()), "AUTOCLOSE" })), 0);
    ScopedMessageAnswer messages;
    // The firmware file must be there before start(): the batch begins while the window opens, and
    // its log already shows the first step without a single manual tick.
    useFirmware();
    TFormMain &w = start({ "ANY", "ANY", "BATCH", QString::fromStdString(xml.string()) });
    EXPECT_EQ(w.document().text(textControl("dev_name")), "KXR Virtual Joystick") << "the file was imported";
    // The command-line run is over once the batch has taken over. Without AUTOCLOSE nothing waits
    // for the batch to end, so running() is already false here.
    EXPECT_FALSE(commandLineRun()->running());
    EXPECT_FALSE(w.workspace()->isVisible()) << "the batch panel replaces the pages";
    const QString log = w.findChild<QPlainTextEdit *>("LogAutoFMW")->toPlainText();
    EXPECT_TRUE(log.contains("[0/9] START")) << log.toStdString() << " / " << messages.texts().join("|").toStdString();
}

// a batch that cannot start must not leave a script waiting: one line on stderr, status 1, and
// the auto-read option as it was
TEST_F(CommandLineWindowTest, AnUnattendedBatchThatCannotStartEndsTheRun)
{
    const auto exported = m_dir / "exported.xml";
    TFormMain &first = start({ "ANY", "ANY", "EXPORT", QString::fromStdString(exported.string()), "AUTOCLOSE" });
    // Taken by value before the run ends, to compare with the setting after the failed batch. A
    // batch that cannot start must put the option back.
    const bool autoRead = first.settings().autoReadConfig;
    ASSERT_EQ(runToEnd(first), 0);
    // the same profile without a PCB choice
    ProfileDocument doc;
    // The profile is loaded and saved through the document, so the result stays a well-formed file
    // whose import succeeds; the failure then comes from the PCB check and not from the XML.
    ASSERT_TRUE(loadProfileXml(doc, exported));
    doc.select(selectControl("dev_pcb_new"), 0);
    doc.select(selectControl("dev_pcb"), 0);
    const auto noPcb = m_dir / "no-pcb.xml";
    ASSERT_TRUE(saveProfileXml(doc, noPcb));

    // the batch needs no controller at start; none is there to lend its PCB either
    sim::ControllerScenario inBootloader;
    inBootloader.startInBootloader = true;
    // Capturing begins before start(), because the batch may already fail while the window opens
    // and its line would otherwise be missed.
    testing::internal::CaptureStderr();
    TFormMain &w = start({ "ANY", "ANY", "BATCH", QString::fromStdString(noPcb.string()), "AUTOCLOSE" }, inBootloader);
    runToEnd(w);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(commandLineRun()->exitCode(), 1);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("ERROR. Device PCB[f03]."), std::string::npos) << err;
    EXPECT_EQ(work::number(w.autoFirmware()->state()), 0);
    EXPECT_EQ(w.settings().autoReadConfig, autoRead);
}

// An unattended batch ends at a bound whatever happens, with one line naming the reason; a file
// that cannot be flashed is refused before the controller is sent to its bootloader.
TEST_F(CommandLineWindowTest, AnUnattendedBatchEndsWithItsReasonWhateverHappens)
{
    const auto xml = m_dir / "batch.xml";
    ASSERT_EQ(runToEnd(start({ "ANY", "ANY", "EXPORT", QString::fromStdString(xml.string()), "AUTOCLOSE" })), 0);
    struct Case {
        const char *name;
        bool missingFile;
        sim::Faults faults;
        std::vector<std::string> mentions;
        bool bootloader; // the controller was sent there
    };
    // Page 3 of the ten that useFirmware() writes is refused, which gives the expected "[3/10]" in
    // the error text.
    sim::Faults refused;
    refused.refusePage = 3;
    // The controller disappears after page 4 and reports nothing more, so this case has no error
    // to wait for and can end only by the limit on time without progress.
    sim::Faults unplugged;
    unplugged.unplugAfterPage = 4;
    const Case cases[] = {
        { "missing firmware file", true, {}, { "BATCH failed: No file bootloader" }, false },
        { "a refused page", false, refused, { "[4/9] Update FAILED", "Write page error [3/10]" }, true },
        { "unplugged during the flash", false, unplugged,
            { "no progress past \"[Step 5/9] Waiting for device\" within 60 s" }, true },
    };
    for (const Case &c : cases) {
        useFirmware(!c.missingFile);
        sim::ControllerScenario controller;
        controller.faults = c.faults;
        testing::internal::CaptureStderr();
        TFormMain &w = start({ "ANY", "ANY", "BATCH", QString::fromStdString(xml.string()), "AUTOCLOSE" }, controller);
        // The controller belongs to the backend that start() has just made, so recording cannot be
        // switched on earlier. The list therefore holds the requests sent from here on, which is
        // where the bootloader command is looked for.
        m_backend->controller(0).setRecording(true);
        // 120 virtual seconds, because the unplugged case ends after 60 s without progress, which
        // the default of 40 would cut short.
        runToEnd(w, true, 120);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(commandLineRun()->exitCode(), 1) << c.name << "\n" << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.name << "\n" << err;
        for (const std::string &m : c.mentions)
            EXPECT_NE(err.find(m), std::string::npos) << c.name << ": " << m << "\n" << err;
        const auto &requests = m_backend->controller(0).requests();
        const bool entered = std::any_of(requests.begin(), requests.end(),
            [](const auto &r) { return r.command == static_cast<std::uint8_t>(Command::EnterBootloader); });
        EXPECT_EQ(entered, c.bootloader) << c.name;
        EXPECT_EQ(work::number(w.autoFirmware()->state()), 0) << c.name;
        close();
    }
}

// the program itself, as a script starts it: no display, a virtual controller, AUTOCLOSE
TEST(CommandLineProgram, HeadlessExportAndRefusal)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "appdata/KELDAR");
    // short ticks keep the run quick
    std::ofstream(dir / "appdata/KELDAR/KXR_JOY_SETUP.ini") << "[MAIN]\nTimerIntervalFirm=100\n";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    // A platform forced by the surrounding test run would hide the case under test: the program
    // itself has to cope with having no display.
    env.remove("QT_QPA_PLATFORM");
    env.insert("LOCALAPPDATA", QString::fromStdString((dir / "appdata").string()));
    // A leak report would add lines to stderr and change the exit status, and both are checked
    // below.
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    // a copy of the tool or the shift tool someone runs beside the tests holds its mutex
    std::filesystem::create_directories(dir / "runtime");
    // The runtime folder must belong to its user alone. Qt warns on stderr about wider
    // permissions, which would upset the check for exactly one line.
    std::filesystem::permissions(dir / "runtime", std::filesystem::perms::owner_all);
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString((dir / "runtime").string()));
    // Returns the exit status and replaces *err with this run's stderr, so a check on err refers
    // to the latest call. The 60 s limit is real time here, as the child has no virtual clock.
    auto runProgram = [&](const QStringList &args, QString *err) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(KXR_PROGRAM, args);
        EXPECT_TRUE(p.waitForFinished(60000));
        *err = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitCode();
    };
    QString err;
    const auto out = dir / "export.xml";
    EXPECT_EQ(
        runProgram({ "ANY", "ANY", "EXPORT", QString::fromStdString(out.string()), "AUTOCLOSE", "--simulate" }, &err),
        0)
        << err.toStdString();
    EXPECT_NE(readFile(out).find("KXR Virtual Joystick"), std::string::npos);

    EXPECT_EQ(runProgram({ "ANY", "ANY", "EXPORT", "out.xml", "AUTOCLOSE", "--simulate" }, &err), 2);
    EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("ERROR, Wrong profile file path.")) << err.toStdString();

    EXPECT_EQ(runProgram({ "--version" }, &err), 0);
    // the manual beside the program in the build tree: F1's address without a window
    EXPECT_EQ(runProgram({ "--version", "--trace" }, &err), 0);
    // The canonical path resolves symbolic links in the build folder, so that it can match the
    // address the program prints.
    const QString program = QFileInfo(KXR_PROGRAM).canonicalPath();
    EXPECT_TRUE(err.contains("KXR_JOY_SETUP : BtnOnlineHelpClick : file://" + program + "/help/en/index.html"))
        << err.toStdString();
}

// What a script gets wrong is refused with status 2 and one line, before any window; a run that
// fails ends with 1, BATCH as much as IMPORT.
TEST(CommandLineProgram, RefusedArgumentsAndFailedRunsSayWhy)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "appdata/KELDAR");
    std::ofstream(dir / "appdata/KELDAR/KXR_JOY_SETUP.ini") << "[MAIN]\nTimerIntervalFirm=100\n";
    // The file exists, so IMPORT and BATCH get past the argument checks and fail when they read
    // it, which is what separates status 1 from 2 in the cases below.
    std::ofstream(dir / "garbage.xml") << "\x01\x02 not a profile";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    env.insert("LOCALAPPDATA", QString::fromStdString((dir / "appdata").string()));
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    // a copy of the tool someone runs beside the tests holds the shared mutex
    std::filesystem::create_directories(dir / "runtime");
    std::filesystem::permissions(dir / "runtime", std::filesystem::perms::owner_all);
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString((dir / "runtime").string()));
    const QString garbage = QString::fromStdString((dir / "garbage.xml").string());
    const QString out = QString::fromStdString((dir / "out.xml").string());
    // controllers the run meets a message about before its checks
    const auto scenario = [&dir](const char *name, const char *json) {
        // Writes the scenario file and returns the argument that selects it; the stream is closed
        // before the program can open the file.
        std::ofstream(dir / name) << json;
        return "--simulate=" + QString::fromStdString((dir / name).string());
    };
    const QString noAccess = scenario("no-access.json", R"({"controllers": [{"faults": {"noAccess": true}}]})");
    // The two controllers differ in nothing but the port, so asking for ANY cannot tell them
    // apart.
    const QString twoAlike = scenario("two-alike.json", R"({"controllers": [{"port": 4}, {"port": 5}]})");
    const QString folder = QString::fromStdString(dir.path().string());
    // The parent folders are never created, so the capture file cannot be opened. The case with
    // `folder` reaches the same refusal by naming an existing directory as the file.
    const QString nowhere = QString::fromStdString((dir / "no/such/folder/run.capture").string());
    struct Case {
        QStringList args;
        int code;
        const char *mentions;
    };
    // Most cases repeat a valid export to `out` and spoil one thing, so the expected text can come
    // from that alone. In the playback case the names run.capture and ./run.capture differ as text
    // but mean one file, and must still be refused.
    const Case cases[] = {
        { { "--help" }, 0, "" },
        { { "ANY", "ANY", "EXPORT", out, "AUTOCLOSE", "--frobnicate" }, 2, "unknown argument --frobnicate" },
        { { "ANY", "ANY", "EXPORT", out, "EXPORT", out, "AUTOCLOSE" }, 2, "one command at a time" },
        { { "--simulate", "--simulate", "AUTOCLOSE" }, 2, "AUTOCLOSE needs" },
        { { "XYZ", "ANY", "EXPORT", out, "AUTOCLOSE", "--simulate" }, 2, "Wrong VID/PID argument" },
        { { "any", "any", "IMPORT", garbage, "autoclose", "--simulate" }, 1, "IMPORT failed" },
        { { "ANY", "ANY", "BATCH", garbage, "AUTOCLOSE", "--simulate" }, 1, "BATCH failed" },
        // AUTOCLOSE may come first: the others keep their positions
        { { "AUTOCLOSE", "ANY", "ANY", "EXPORT", "out.xml", "--simulate" }, 2,
            "VID[ANY] PID[ANY] CMD[EXPORT] FILE[out.xml]" },
        // an option's value is never missing nor another option, and never the replayed capture
        { { "--capture", "--simulate", "AUTOCLOSE" }, 2, "--capture needs a FILE, not the option --simulate" },
        { { "ANY", "ANY", "EXPORT", out, "AUTOCLOSE", "--simulate", "--capture" }, 2, "--capture needs a FILE" },
        { { "ANY", "ANY", "EXPORT", out, "AUTOCLOSE", "--capture=--trace" }, 2,
            "--capture needs a FILE, not the option --trace" },
        { { "ANY", "ANY", "EXPORT", out, "AUTOCLOSE", "--simulate=" }, 2, "--simulate needs a FILE" },
        { { "ANY", "ANY", "EXPORT", out, "AUTOCLOSE", "--simulate=run.capture", "--capture", "./run.capture" }, 2,
            "it is the capture being played back" },
        // the messages of the first enumeration end an unattended run too, on stderr
        { { "ANY", "ANY", "EXPORT", out, "AUTOCLOSE", noAccess }, 2, "udev" },
        { { "ANY", "ANY", "EXPORT", out, "AUTOCLOSE", twoAlike }, 2, "Several identical" },
        { { "ANY", "ANY", "EXPORT", out, "AUTOCLOSE", "--simulate", "--capture", folder }, 2,
            "Can't record the device traffic" },
        { { "ANY", "ANY", "EXPORT", out, "AUTOCLOSE", "--simulate", "--capture", nowhere }, 2,
            "Can't record the device traffic" },
    };
    for (const Case &c : cases) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(KXR_PROGRAM, c.args);
        // A process that hangs stops the whole test here, as its exit status would mean nothing.
        ASSERT_TRUE(p.waitForFinished(60000)) << c.args.join(' ').toStdString();
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), c.code) << c.args.join(' ').toStdString() << "\n" << err.toStdString();
        EXPECT_TRUE(err.contains(c.mentions)) << err.toStdString();
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "out.xml")) << "a refused or failed run leaves no file";
}

// A copy started with AUTOKILL closes a running one: the closed run was not done, and its status
// and stderr say so.
TEST(CommandLineProgram, ARunClosedByAnotherCopyEndsAsFailed)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "appdata/KELDAR");
    std::filesystem::create_directories(dir / "runtime");
    std::filesystem::permissions(dir / "runtime", std::filesystem::perms::owner_all);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    env.insert("LOCALAPPDATA", QString::fromStdString((dir / "appdata").string()));
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    // All the processes below get this same runtime folder. With separate ones the AUTOKILL copy
    // would not find the running import and nothing would close it.
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString((dir / "runtime").string()));
    const QString profile = QString::fromStdString((dir / "profile.xml").string());
    const QString second = QString::fromStdString((dir / "second.xml").string());
    // a controller that stays off the bus for a minute after it took a profile
    std::ofstream(dir / "slow.json") << R"({"controllers": [{"restartDelayMs": 60000}]})";
    // The long restart holds the import open after it has sent the profile, leaving time for the
    // second copy to start. The export that comes first applies nothing, so the delay does not
    // slow it.
    const QString slow = "--simulate=" + QString::fromStdString((dir / "slow.json").string());
    QProcess exporting;
    exporting.setProcessEnvironment(env);
    exporting.start(KXR_PROGRAM, { "ANY", "ANY", "EXPORT", profile, "AUTOCLOSE", slow });
    ASSERT_TRUE(exporting.waitForFinished(60000));
    ASSERT_EQ(exporting.exitCode(), 0) << exporting.readAllStandardError().toStdString();

    // the import waits for the controller to come back
    QProcess waiting;
    waiting.setProcessEnvironment(env);
    waiting.start(KXR_PROGRAM, { "ANY", "ANY", "IMPORT", profile, "AUTOCLOSE", slow, "--trace" });
    QString trace;
    // Waits up to about 300 x 100 ms = 30 s for the import to report that it has begun; closed
    // sooner, it would have no unfinished run to report. The pieces are joined before the search,
    // so a marker split between two reads is still found.
    for (int i = 0; i < 300 && !trace.contains("FormCommandLineParams : Begin."); ++i) {
        waiting.waitForReadyRead(100);
        trace += QString::fromLocal8Bit(waiting.readAllStandardError());
    }
    ASSERT_TRUE(trace.contains("FormCommandLineParams : Begin.")) << trace.toStdString();

    QProcess killing;
    killing.setProcessEnvironment(env);
    // The second copy has its own plain virtual controller and target file, so its success does
    // not depend on the slow one.
    killing.start(KXR_PROGRAM, { "ANY", "ANY", "EXPORT", second, "AUTOCLOSE", "AUTOKILL", "--simulate" });
    ASSERT_TRUE(killing.waitForFinished(60000));
    ASSERT_TRUE(waiting.waitForFinished(30000));
    // The loop above has already taken the earlier output from the pipe, so the rest is appended
    // to keep the trace complete.
    trace += QString::fromLocal8Bit(waiting.readAllStandardError());
    // Being closed from outside must not pass for success: a script that reads the status has to
    // see that the import was not finished.
    EXPECT_EQ(waiting.exitCode(), 1) << trace.toStdString();
    EXPECT_TRUE(trace.contains("Command line: IMPORT failed: the program was closed before the run was done"))
        << trace.toStdString();
    EXPECT_EQ(killing.exitCode(), 0) << killing.readAllStandardError().toStdString();
    EXPECT_TRUE(std::filesystem::exists(dir / "second.xml"));
}

} // namespace
} // namespace kxr::test
