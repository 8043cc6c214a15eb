// The main window on a virtual controller with the real clock: the time from the application to
// a window that answers, the longest gap between the ticks of a 10 ms timer on the window thread
// while it connects and polls, loads, saves, runs the memory test, flashes the firmware and meets
// a controller it may not open; the CPU time the window costs when idle, with a polled controller
// and without one, and what a bare window whose one label changes ten times a second costs; last,
// an unattended EXPORT once the main window is gone. Prints tables; the figures go to
// bench/README.md.
// KXR_BENCH_ONLY_IDLE, KXR_BENCH_IDLE_MS and KXR_BENCH_STILL shorten the run, lengthen the idle
// spans and hold the axes still; KXR_BENCH_SLOW_EVENTS names the slow events and
// KXR_BENCH_EVENTS counts the events of the idle spans by kind and receiver.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <thread>

#include "sim/scenario_json.h"
#include "sim/virtual_backend.h"
#include "tool/dialogs/uFormJoyTest.h"
#include "tool/dialogs/uFormMSG.h"
#include "tool/dialogs/uFormRGB.h"
#include "tool/dialogs/uFormSTS.h"
#include "tool/pages/axes/uFormAXS.h"
#include "tool/pages/buttons/uFormBTN.h"
#include "tool/pages/firmware/uFormFMW.h"
#include "tool/pages/profile/uFormHELP.h"
#include "tool/shell/application.h"
#include "tool/shell/command_line_run.h"
#include "tool/shell/options_panel.h"
#include "tool/shell/uFormMain.h"
#include "tool/widgets/theme.h"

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

// With KXR_BENCH_SLOW_EVENTS=N set, every event the window thread takes longer than N ms over
// is printed with its receiver: where a gap comes from.
class TimingApplication : public QApplication {
public:
    TimingApplication(int &argc, char **argv)
        : QApplication(argc, argv)
        , m_limitNs(qEnvironmentVariableIntValue("KXR_BENCH_SLOW_EVENTS") * 1000000LL)
    {
    }
    bool notify(QObject *receiver, QEvent *event) override
    {
        if (m_census)
            ++m_counts[QStringLiteral("%1 %2 \"%3\"")
                           .arg(event->type())
                           .arg(QString::fromLatin1(receiver->metaObject()->className()), receiver->objectName())];
        if (m_limitNs <= 0 || m_depth > 0)
            return QApplication::notify(receiver, event);
        const int type = event->type(); // the event may be gone when notify returns
        QElapsedTimer t;
        t.start();
        ++m_depth;
        const bool result = QApplication::notify(receiver, event);
        --m_depth;
        if (const qint64 ns = t.nsecsElapsed(); ns > m_limitNs)
            std::fprintf(stderr, "  slow event: %.1f ms, type %d, %s \"%s\"\n", static_cast<double>(ns) / 1e6, type,
                receiver->metaObject()->className(), qPrintable(receiver->objectName()));
        return result;
    }

    // KXR_BENCH_EVENTS: which events reach which objects while idle, and how often
    void startCensus()
    {
        m_counts.clear();
        m_census = qEnvironmentVariableIsSet("KXR_BENCH_EVENTS");
    }
    void printCensus()
    {
        if (!m_census)
            return;
        m_census = false;
        for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it)
            std::fprintf(stderr, "  %6d  event %s\n", it.value(), qPrintable(it.key()));
    }

private:
    qint64 m_limitNs;
    int m_depth = 0;
    bool m_census = false;
    QMap<QString, int> m_counts;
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

// a controller whose node this user may not open, as without the udev rule: the open fails
// after the backend's pause, on whatever thread asks
class RefusingBackend final : public kxr::HidBackend {
public:
    explicit RefusingBackend(std::shared_ptr<kxr::sim::VirtualBackend> inner)
        : m_inner(std::move(inner))
    {
    }
    kxr::Result<std::vector<kxr::HidDeviceInfo>> enumerate() override
    {
        auto found = m_inner->enumerate();
        if (found)
            for (auto &d : *found)
                d.permissionDenied = true;
        return found;
    }
    kxr::Result<std::unique_ptr<kxr::HidDevice>> open(const kxr::HidDeviceInfo &) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        return kxr::Result<std::unique_ptr<kxr::HidDevice>>::failure("Permission denied");
    }
    kxr::TListUSB usbTopology(bool filter) override { return m_inner->usbTopology(filter); }
    int changeNotifier() const override { return -1; }
    std::vector<kxr::HidChangeEvent> drainEvents() override { return {}; }

private:
    std::shared_ptr<kxr::sim::VirtualBackend> m_inner;
};

MainWindowOptions windowOptions(const QTemporaryDir &dir, std::shared_ptr<kxr::HidBackend> backend)
{
    MainWindowOptions o;
    o.settingsLocation = { dir.filePath("program").toStdString(), dir.filePath("appdata/KELDAR").toStdString() };
    o.clock = &kxr::SystemClock::instance();
    o.splash = false;
    o.backend = std::move(backend);
    o.connectOverride = "ANY";
    return o;
}

// The time from asking for a page, panel or dialog the first time to its first paint done: the
// posted layouts and update requests handled, and a new window exposed by the server first.
void firstOpens(TFormMain &w)
{
    std::printf("\n| first open | until painted |\n|---|---|\n");
    const auto measure
        = [](const QString &name, const std::function<QWidget *()> &open, const std::function<void()> &close) {
              runUntil([] { return false; }, 300); // the window idle before
              QElapsedTimer t;
              t.start();
              QWidget *shown = open();
              if (shown && shown->isWindow()) {
                  QEventLoop loop;
                  QTimer check;
                  check.setInterval(1);
                  QObject::connect(&check, &QTimer::timeout, [&] {
                      if (shown->windowHandle() && shown->windowHandle()->isExposed())
                          loop.quit();
                  });
                  QTimer::singleShot(2000, &loop, &QEventLoop::quit);
                  check.start();
                  loop.exec();
              }
              QCoreApplication::sendPostedEvents();
              QCoreApplication::processEvents();
              std::printf("| %s | %.1f ms |\n", qPrintable(name), static_cast<double>(t.nsecsElapsed()) / 1e6);
              close();
              runUntil([] { return false; }, 100);
          };
    PageWindow *before = nullptr;
    for (PageWindow *p : w.pages())
        if (p->isVisible())
            before = p;
    for (const char *name :
        { "FormHELP", "FormLITE", "FormAXS", "FormBTN", "FormOUT", "FormFMW", "FormCLBR", "FormCURV" }) {
        measure(
            QString("page %1").arg(name),
            [&] {
                for (PageWindow *p : w.pages())
                    p->hide();
                w.showPage(w.page(name));
                return w.page(name);
            },
            [] {});
    }
    for (PageWindow *p : w.pages())
        p->hide();
    if (before)
        w.showPage(before);
    measure(
        "options panel (Ctrl+F12)",
        [&] {
            w.WMHOTKEY(4);
            return static_cast<QWidget *>(w.optionsPanel());
        },
        [&] { w.WMHOTKEY(4); });
    measure(
        "History view",
        [&] {
            w.switchPage("img_hlp");
            w.formHELP()->showHistory(true);
            return static_cast<QWidget *>(w.formHELP());
        },
        [&] { w.formHELP()->showHistory(false); });
    measure(
        "grip firmware panel (Ctrl+F11)",
        [&] {
            w.switchPage("img_fmw");
            w.WMHOTKEY(3);
            return static_cast<QWidget *>(w.formFMW());
        },
        [&] { w.WMHOTKEY(3); });
    measure(
        "axis editor",
        [&] {
            w.switchPage("img_axs");
            w.formAXS()->TBL_AXSDblClick();
            return static_cast<QWidget *>(w.formAXS());
        },
        [&] { w.formAXS()->BtnCancelClick(); });
    measure(
        "button editor",
        [&] {
            w.switchPage("img_btn");
            w.formBTN()->TBL_BTNDblClick();
            return static_cast<QWidget *>(w.formBTN());
        },
        [&] { w.formBTN()->BtnCancelClick(); });
    measure(
        "add-on boards wizard",
        [&] {
            w.formBTN()->PnlGripWiz_OpenClick();
            return static_cast<QWidget *>(w.formBTN());
        },
        [&] { w.formBTN()->PnlGripWiz_CloseClick(); });
    std::unique_ptr<QWidget> dialog;
    measure(
        "message window",
        [&] {
            dialog = std::make_unique<TFormMSG>(TFormMSG::Kind::Question, "A question?", &w);
            dialog->show();
            return dialog.get();
        },
        [&] { dialog.reset(); });
    measure(
        "colour picker",
        [&] {
            dialog = std::make_unique<TFormRGB>(&w, std::vector<std::string> { "LED 1", "LED 2" });
            dialog->show();
            return dialog.get();
        },
        [&] { dialog.reset(); });
    measure(
        "system joystick test",
        [&] {
            dialog = std::make_unique<TFormJoyTest>(0x3344, 0x0101, true, &w);
            dialog->show();
            return dialog.get();
        },
        [&] { dialog.reset(); });
    for (PageWindow *p : w.pages())
        p->hide();
    if (before)
        w.showPage(before);
    std::printf("\n| phase | longest gap between 10 ms ticks |\n|---|---|\n");
}

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer process;
    process.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TimingApplication app(argc, argv);
    kxr::theme::apply(app); // the program's own look: its paints are part of what is measured
    const double applicationMs = static_cast<double>(process.nsecsElapsed()) / 1e6;
    QTemporaryDir dir;
    ScopedMessageAnswer answers; // no message waits for a hand

    auto &clock = kxr::SystemClock::instance();
    auto scenario = kxr::sim::defaultScenario();
    // KXR_BENCH_STILL holds the axes still: what the poll costs without repainting live values
    if (qEnvironmentVariableIsSet("KXR_BENCH_STILL"))
        for (auto &a : scenario.controllers[0].axes)
            a.amplitude = 0;
    auto backend = std::make_shared<kxr::sim::VirtualBackend>(scenario, clock);

    // from the application object to a shown window whose event loop answers
    QElapsedTimer startUp;
    startUp.start();
    auto window = std::make_unique<TFormMain>(windowOptions(dir, backend));
    TFormMain &w = *window;
    w.show();
    const double madeMs = static_cast<double>(startUp.nsecsElapsed()) / 1e6;
    bool answered = false;
    QTimer::singleShot(0, [&] { answered = true; });
    runUntil([&] { return answered; }, 5000);
    const double answeringMs = static_cast<double>(startUp.nsecsElapsed()) / 1e6;
    std::printf("| start | time |\n|---|---|\n");
    std::printf("| application object (platform plugin, fonts) | %.1f ms |\n", applicationMs);
    std::printf("| then the window made and shown | %.1f ms |\n| then answering | %.1f ms |\n\n", madeMs, answeringMs);
    auto gaps = std::make_unique<GapMeter>();

    std::printf("| phase | longest gap between 10 ms ticks |\n|---|---|\n");
    auto phase
        = [&](const char *name, const std::function<void()> &start, const std::function<bool()> &done, int limitMs) {
              gaps->reset();
              if (qEnvironmentVariableIsSet("KXR_BENCH_SLOW_EVENTS"))
                  std::fprintf(stderr, "%s\n", name);
              start();
              const bool finished = runUntil(done, limitMs);
              std::printf("| %s%s | %.1f ms |\n", name, finished ? "" : " (time limit)", gaps->worstMs());
          };
    // KXR_BENCH_ONLY_IDLE skips the phases: the idle figures alone, after 5 s of connecting
    const bool onlyIdle = qEnvironmentVariableIsSet("KXR_BENCH_ONLY_IDLE");
    if (onlyIdle)
        runUntil([] { return false; }, 5000);
    else {
        phase(
            "connect, automatic load, poll 5 s", [] {}, [] { return false; }, 5000);
        firstOpens(w);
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
        runUntil([] { return false; }, 1500);

        // 64 pages of firmware through the bootloader, and back
        const std::string firmware = dir.filePath("bench.hexc").toStdString();
        {
            std::ofstream out(firmware);
            for (int p = 0; p < 64; ++p)
                out << "BGN" << std::string(2 * 132, 'C') << "END\r\n";
        }
        w.formFMW()->findChild<QLineEdit *>("CntrFileFirm")->setText(QString::fromStdString(firmware));
        int flashStep = 0; // 0 restarting, 1 flashing, 2 leaving
        phase(
            "firmware: into the bootloader, 64 pages, back", [&] { w.formFMW()->btnOpenBLClick(); },
            [&] {
                if (flashStep < 2 && w.bootloaderConnected() && !w.firmware().flashing() && !w.transactionRunning()) {
                    if (flashStep == 0)
                        w.formFMW()->btnStartFirmwareClick();
                    else
                        w.formFMW()->btnCloseBLClick();
                    ++flashStep;
                }
                return w.joystickConnected() && !w.transactionRunning() && w.controller().idle()
                    && !w.bootloaderConnected();
            },
            30000);
        runUntil([] { return false; }, 1500);

        // a second window, on a controller it may not open, enumerating on every hot-plug request
        {
            QTemporaryDir other;
            auto refusing = std::make_shared<RefusingBackend>(
                std::make_shared<kxr::sim::VirtualBackend>(kxr::sim::defaultScenario(), clock));
            TFormMain denied(windowOptions(other, refusing));
            denied.show();
            phase(
                "a controller that may not be opened, enumerated 3 times",
                [&] {
                    for (int i = 0; i < 3; ++i)
                        QTimer::singleShot(600 * i, [&] { emit denied.optionsPanel()->enumerationRequested(); });
                },
                [] { return false; }, 2500);
        }
    }
    runUntil([&] { return w.joystickConnected(); }, 3000);

    gaps.reset();
    // KXR_BENCH_IDLE_MS=N idles N ms instead of 10 s, for steadier figures or a profiler
    const int idleMs
        = qEnvironmentVariableIsSet("KXR_BENCH_IDLE_MS") ? qEnvironmentVariableIntValue("KXR_BENCH_IDLE_MS") : 10000;
    std::printf("\n| idle | CPU (share of one core) |\n|---|---|\n");
    // the statuses the pages were shown: the figure is only worth as much as the poll kept pace
    int statuses = 0;
    const auto counting = QObject::connect(&w.controller(), &DeviceController::status, [&] { ++statuses; });
    app.startCensus();
    const double polled = idleCpuPercent(idleMs);
    app.printCensus();
    QObject::disconnect(counting);
    std::printf("| controller connected, polled every 100 ms (%d statuses shown) | %.2f %% |\n", statuses, polled);
    {
        const std::lock_guard lock(backend->mutex());
        backend->controller(0).unplug();
    }
    w.HIDDeviceChange();
    runUntil([&] { return !w.joystickConnected(); }, 2000);
    app.startCensus();
    const double unplugged = idleCpuPercent(idleMs);
    app.printCensus();
    std::printf("| no controller | %.2f %% |\n", unplugged);
    const QSize size = w.size();
    window.reset();

    // The least any display refreshed ten times a second costs here: a bare window of the same
    // size whose one label changes with every tick (a paint, the X backing store's round trip and
    // flush, the wake-ups), nothing of this program in it.
    {
        QWidget bare;
        bare.resize(size);
        QLabel label(&bare);
        label.setGeometry(10, 10, 200, 30);
        bare.show();
        QTimer tick;
        int n = 0;
        QObject::connect(&tick, &QTimer::timeout, [&] { label.setText(QString::number(++n)); });
        tick.start(100);
        runUntil([] { return false; }, 1000);
        std::printf("| a bare window whose one label changes every 100 ms | %.2f %% |\n", idleCpuPercent(idleMs));
    }
    // An unattended EXPORT is a program of its own (a second copy beside a running one is
    // refused), so it runs when the main window is gone: a window beside it that repaints would
    // wait for the X server while the server takes in the new window.
    if (!onlyIdle) {
        {
            const std::lock_guard lock(backend->mutex());
            backend->controller(0).plug();
        }
        QTemporaryDir other;
        MainWindowOptions o = windowOptions(other, backend);
        const auto arguments
            = kxr::tool::parseArguments({ "ANY", "ANY", "EXPORT", other.filePath("out.xml"), "AUTOCLOSE" });
        int code = -1;
        gaps = std::make_unique<GapMeter>();
        UnattendedMessages messages;
        TFormMain unattended(o);
        const auto run = kxr::tool::startCommandLine(unattended, arguments.run, &messages);
        run->closeProgram = [&code](int c) { code = c; };
        gaps->reset();
        unattended.show();
        const bool finished = runUntil([&] { return code >= 0; }, 20000);
        std::printf("\n| phase | longest gap between 10 ms ticks |\n|---|---|\n");
        std::printf("| unattended EXPORT, the program's only window (exit %d)%s | %.1f ms |\n", code,
            finished ? "" : " (time limit)", gaps->worstMs());
        gaps.reset();
    }
    return 0;
}
