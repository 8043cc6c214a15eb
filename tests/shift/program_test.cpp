#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/resource.h>

#include "tests/fixtures/temp_dir.h"

namespace {

struct ProgramRun {
    int code = -1;
    QString out;
    QString err;
};

// without a display: what is tested here must all happen before the window would
ProgramRun runShift(const QStringList &args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(KXR_SHIFT_PROGRAM, args);
    ProgramRun r;
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// --help prints and ends; an unknown or repeated argument is refused with status 2, before the
// program would run forever in the tray.
TEST(ShiftProgram, HelpAndRefusedArguments)
{
    const ProgramRun help = runShift({ "--help" });
    EXPECT_EQ(help.code, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.startsWith("Usage: KXR_SHIFT")) << help.out.toStdString();
    EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();
    EXPECT_TRUE(help.out.contains("--version")) << help.out.toStdString();
    // the project's version, without a display; the window keeps its own release date
    const ProgramRun version = runShift({ "--version" });
    EXPECT_EQ(version.code, 0) << version.err.toStdString();
    EXPECT_TRUE(QRegularExpression("^KXR_SHIFT \\d{4}\\.\\d+\\.\\d+\n$").match(version.out).hasMatch())
        << version.out.toStdString();

    struct Case {
        QStringList args;
        const char *mentions;
    };
    const Case cases[] = {
        { { "--frobnicate" }, "unknown argument --frobnicate" },
        { { "--simulate", "--simulate=x.json" }, "--simulate=x.json given twice" },
        { { "--trace", "--trace" }, "--trace given twice" },
        // an option's value is never missing nor another option, and never the replayed capture
        { { "--capture", "--simulate" }, "--capture needs a FILE, not the option --simulate" },
        { { "--simulate", "--capture" }, "--capture needs a FILE" },
        { { "--simulate=" }, "--simulate needs a FILE" },
        { { "--simulate=--trace" }, "--simulate needs a FILE, not the option --trace" },
        { { "--simulate=run.capture", "--capture", "./run.capture" }, "it is the capture being played back" },
        { { "--capture", "a.capture", "--capture", "b.capture" }, "--capture given twice" },
    };
    for (const Case &c : cases) {
        const ProgramRun r = runShift(c.args);
        EXPECT_EQ(r.code, 2) << c.mentions;
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.mentions)) << r.err.toStdString();
    }
}

// The program on the offscreen platform, with its settings and lock files in `dir`.
QProcessEnvironment offscreen(const std::filesystem::path &dir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LOCALAPPDATA", QString::fromStdString((dir / "appdata").string()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(dir.string()));
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    return env;
}

// Runs until its trace has shown `wanted` `times` times, then ends it as a logout would; the
// stderr it wrote, or why it did not get there.
QString runUntil(const QStringList &args, const std::filesystem::path &dir, const QString &wanted, int times)
{
    QProcess p;
    p.setProcessEnvironment(offscreen(dir));
    p.start(KXR_SHIFT_PROGRAM, args);
    QString err;
    // a bound against a hang, not a measure: the demo mirrors five times a second
    for (int wait = 0; wait < 120 && err.count(wanted) < times; ++wait) {
        if (p.state() == QProcess::NotRunning)
            return err + QString::fromLocal8Bit(p.readAllStandardError()) + "\n(ended by itself, status "
                + QString::number(p.exitCode()) + ")";
        p.waitForReadyRead(500);
        err += QString::fromLocal8Bit(p.readAllStandardError());
    }
    p.terminate();
    p.waitForFinished(10000);
    return err + QString::fromLocal8Bit(p.readAllStandardError());
}

// The demo's own capture played back: the program lists the recorded controllers, mirrors
// from the recorded source and keeps running (it used to read a destroyed list and crash).
TEST(ShiftProgram, ReplaysItsOwnCapture)
{
    kxr::test::TempDir dir;
    const QString capture = QString::fromStdString((dir / "own.capture").string());
    const QString recorded = runUntil({ "--simulate", "--capture", capture, "--trace" }, dir.path(), "DST_SET_B OK", 3);
    ASSERT_GE(recorded.count("DST_SET_B OK"), 3) << recorded.toStdString();
    std::ifstream in(dir / "own.capture");
    const std::string text { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    ASSERT_NE(text.find("# program KXR_SHIFT"), std::string::npos) << text;
    ASSERT_NE(text.find(" get #1 4 3 ok=3 : 04"), std::string::npos) << "the source's shift reports are in it";

    const QString replayed = runUntil({ "--simulate=" + capture, "--trace" }, dir.path(), "SRC_GET OK", 2);
    EXPECT_FALSE(replayed.contains("AddressSanitizer")) << replayed.toStdString();
    EXPECT_FALSE(replayed.contains("ended by itself")) << replayed.toStdString();
    EXPECT_GE(replayed.count("SRC_GET OK"), 2) << replayed.toStdString();
    EXPECT_TRUE(replayed.contains("HID.Enumerate [VID:3344 PID:0102 KXR Virtual Throttle")) << replayed.toStdString();
}

// A disk that is full when the capture starts: status 1 and the reason, no empty capture.
TEST(ShiftProgram, ACaptureTheDiskCannotTakeIsRefusedAtTheStart)
{
    kxr::test::TempDir dir;
    QProcess p;
    p.setProcessEnvironment(offscreen(dir.path()));
    // a file size limit of 0 bytes stands in for the full disk
    p.setChildProcessModifier([] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit none { 0, 0 };
        ::setrlimit(RLIMIT_FSIZE, &none);
    });
    const QString capture = QString::fromStdString((dir / "run.capture").string());
    p.start(KXR_SHIFT_PROGRAM, { "--simulate", "--capture", capture });
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("Can't write file " + capture + ": File too large")) << err.toStdString();
    EXPECT_FALSE(std::filesystem::exists(dir / "run.capture"));
}

} // namespace
