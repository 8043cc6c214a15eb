// The main window on a virtual controller with the real clock: the longest gap between the ticks
// of a 10 ms timer on the window thread while it connects and polls, loads, saves and runs the
// memory test, and the CPU time the window costs when idle, with a polled controller and
// without one. Prints a table; the figures go to bench/README.md.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>
#include <sys/resource.h>

#include "sim/scenario_json.h"
#include "sim/virtual_backend.h"
#include "tool/dialogs/uFormMSG.h"
#include "tool/dialogs/uFormSTS.h"
#include "tool/shell/uFormMain.h"

namespace {

// ticks of a 10 ms timer; a tick that comes late shows the window thread was busy
class GapMeter {
public:
    GapMeter()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            if (m_last >= 0)
                m_worst = std::max(m_worst, now - m_last);
            m_last = now;
        });
        m_clock.start();
        m_timer.start();
    }
    void reset()
    {
        m_worst = 0;
        m_last = -1;
    }
    double worstMs() const { return static_cast<double>(m_worst) / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = -1;
    qint64 m_worst = 0;
};

// runs the event loop (sleeping in it, as an idle window does) until `done` or `limitMs`
bool runUntil(const std::function<bool()> &done, int limitMs)
{
    QEventLoop loop;
    QTimer check;
    check.setInterval(5);
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    check.start();
    if (!done())
        loop.exec();
    return done();
}

double cpuSeconds()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec)
        + static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// share of one core the process used while idling for `ms`, nothing of the bench's own awake
double idleCpuPercent(int ms)
{
    const double before = cpuSeconds();
    QElapsedTimer t;
    t.start();
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return (cpuSeconds() - before) / (static_cast<double>(t.elapsed()) / 1000.0) * 100.0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    ScopedMessageAnswer answers; // no message waits for a hand

    auto &clock = kxr::SystemClock::instance();
    auto scenario = kxr::sim::defaultScenario();
    auto backend = std::make_shared<kxr::sim::VirtualBackend>(scenario, clock);
    MainWindowOptions o;
    o.settingsLocation = { dir.filePath("program").toStdString(), dir.filePath("appdata/KELDAR").toStdString() };
    o.clock = &clock;
    o.splash = false;
    o.backend = backend;
    o.connectOverride = "ANY";
    TFormMain w(o);
    w.show();
    auto gaps = std::make_unique<GapMeter>();

    std::printf("| phase | longest gap between 10 ms ticks |\n|---|---|\n");
    auto phase
        = [&](const char *name, const std::function<void()> &start, const std::function<bool()> &done, int limitMs) {
              gaps->reset();
              start();
              const bool finished = runUntil(done, limitMs);
              std::printf("| %s%s | %.1f ms |\n", name, finished ? "" : " (time limit)", gaps->worstMs());
          };
    phase(
        "connect, automatic load, poll 5 s", [] {}, [] { return false; }, 5000);
    phase(
        "LOAD KXR DEVICE", [&] { w.btnRead_MKClick(); }, [&] { return !w.transactionRunning(); }, 20000);
    phase(
        "SAVE KXR DEVICE and reconnect", [&] { w.btnWrite_MKClick(); },
        [&] { return !w.transactionRunning() && w.joystickConnected(); }, 20000);
    runUntil([] { return false; }, 1500); // let the poll see the controller again
    phase(
        "CHECK EEPROM (3 s, then Cancel)",
        [&] {
            w.FormKeyDown(Qt::Key_Control);
            w.ChkEEPROMClick();
            runUntil([] { return false; }, 3000);
            if (TFormSTS *p = w.progressWindow())
                if (auto *cancel = p->findChild<QPushButton *>("sts_cancel"))
                    cancel->click();
        },
        [&] { return !w.transactionRunning(); }, 20000);

    gaps.reset();
    std::printf("\n| idle | CPU (share of one core) |\n|---|---|\n");
    std::printf("| controller connected, polled every 100 ms | %.2f %% |\n", idleCpuPercent(10000));
    {
        const std::lock_guard lock(backend->mutex());
        backend->controller(0).unplug();
    }
    w.HIDDeviceChange();
    runUntil([&] { return !w.joystickConnected(); }, 2000);
    std::printf("| no controller | %.2f %% |\n", idleCpuPercent(10000));
    return 0;
}
