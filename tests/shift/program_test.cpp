#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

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

    struct Case {
        QStringList args;
        const char *mentions;
    };
    const Case cases[] = {
        { { "--frobnicate" }, "unknown argument --frobnicate" },
        { { "--simulate", "--simulate=x.json" }, "--simulate=x.json given twice" },
        { { "--trace", "--trace" }, "--trace given twice" },
    };
    for (const Case &c : cases) {
        const ProgramRun r = runShift(c.args);
        EXPECT_EQ(r.code, 2) << c.mentions;
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.mentions)) << r.err.toStdString();
    }
}

} // namespace
