#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>

#include "core/files/profile_files.h"
#include "platform/ini_file.h"
#include "platform/named_mutex.h"
#include "platform/trace.h"
#include "sim/demo_profile.h"
#include "sim/image_seal.h"
#include "sim/scenario_json.h"
#include "sim/virtual_backend.h"
#include "tests/tool/shell/main_window_fixture.h"
#include "tool/dialogs/uFormMSG.h"
#include "tool/shell/application.h"

using kxr::NamedMutex;
using kxr::tool::parseArguments;
using kxr::tool::restartArguments;

namespace {

class ApplicationTest : public testing::Test {
protected:
    // Starts the program without devices or splash and gives back its exit code. A start that is
    // not refused blocks here, so the test must first queue something that ends the run. `restart`
    // is called in place of launching a new copy.
    int runWith(const QStringList &args, std::function<void(const QStringList &)> restart = {})
    {
        MainWindowOptions w;
        w.settingsLocation = { m_dir / "program", m_dir / "appdata/KELDAR" };
        w.clock = &m_clock;
        w.splash = false;
        w.backend = std::make_shared<kxr::test::MainWindowFixture::NoDevices>();
        auto options = parseArguments(args);
        options.restart = std::move(restart);
        return kxr::tool::run(options, w);
    }

    kxr::test::TempDir m_dir;
    kxr::test::ScopedEnv m_runtime { "XDG_RUNTIME_DIR", m_dir.path().string() };
    // the desktop's language is the tool's until one is chosen: English here, whatever the
    // machine that runs the tests speaks
    kxr::test::ScopedEnv m_desktopLanguage { "LC_ALL", "C.UTF-8" };
    kxr::VirtualClock m_clock;
};

} // namespace

TEST(ApplicationArguments, SwitchesAreTakenOutOfTheCommandLine)
{
    // Seven arguments go in, three are taken out as switches, and the other four keep their order.
    // autoKill is recognised in mixed case.
    auto o = parseArguments({ "--trace", "3344", "autoKill", "0100", "EXPORT", "a.xml", "--simulate=s.json" });
    EXPECT_TRUE(o.trace);
    EXPECT_EQ(o.autoKillCount, 1);
    EXPECT_TRUE(o.simulateRequested);
    EXPECT_EQ(o.simulate, "s.json");
    EXPECT_EQ(o.commandLine, (QStringList { "3344", "0100", "EXPORT", "a.xml" }));
}

// a window started to IMPORT a file must not import and write it again after a language change
TEST(ApplicationArguments, ARestartKeepsTheProgramsOptionsAndDropsTheCommand)
{
    EXPECT_EQ(restartArguments({ "--trace", "3344", "0100", "IMPORT", "a.xml", "AUTOCLOSE", "--simulate=s.json" }),
        (QStringList { "--trace", "--simulate=s.json" }));
    // AUTOKILL goes along with the command, though parseArguments treats it as a switch; a bare
    // --simulate stays without a value.
    EXPECT_EQ(
        restartArguments({ "AUTOKILL", "--simulate", "ANY", "ANY", "BATCH", "b.xml" }), QStringList { "--simulate" });
    EXPECT_EQ(restartArguments({}), QStringList {});
}

// Both mutexes are held, as they would be with both tools open. One start has to name the two of
// them, not stop at the first.
TEST_F(ApplicationTest, SiblingToolsAreEachReportedAndNoWindowOpens)
{
    NamedMutex shift;
    NamedMutex link;
    ASSERT_TRUE(shift.acquire("KXR_SHIFT"));
    ASSERT_TRUE(link.acquire("KXR_LINK"));
    ScopedMessageAnswer answers;
    EXPECT_NE(runWith({}), 0);
    EXPECT_EQ(answers.texts(),
        (QStringList { "Please close program 'KXR Shift Tool'.", "Please close program 'KXR Link Tool'." }));
    // A window that was opened in spite of the refusal would be found here by its object name.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), "FormMain");
}

TEST_F(ApplicationTest, SecondCopyIsRefusedFirstOneUntouched)
{
    NamedMutex first;
    ASSERT_TRUE(first.acquire("KXR-JOY-20240124"));
    ScopedMessageAnswer answers;
    EXPECT_NE(runWith({}), 0);
    EXPECT_EQ(answers.texts(), QStringList { "The program already running." });
    // The refused start must not free the lock of the copy that owns it: held() asks the owner,
    // exists() asks by name.
    EXPECT_TRUE(first.held());
    EXPECT_TRUE(NamedMutex::exists("KXR-JOY-20240124"));
}

TEST_F(ApplicationTest, RunsTheWindowAndReleasesTheMutexAtTheEnd)
{
    kxr::TraceCapture trace;
    bool sawLock = false;
    // Fires once the run's event loop turns. The lock can be seen only from in here, and without
    // the close runWith() would not return.
    QTimer::singleShot(0, [&] {
        sawLock = NamedMutex::exists("KXR-JOY-20240124");
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "FormMain")
                w->close();
    });
    EXPECT_EQ(runWith({}), 0);
    EXPECT_TRUE(sawLock);
    EXPECT_FALSE(NamedMutex::exists("KXR-JOY-20240124"));
    EXPECT_TRUE(trace.contains("KXR_JOY_SETUP : Application : Begin[20240124]."));
    EXPECT_TRUE(trace.contains("KXR_JOY_SETUP : Application : End."));
    EXPECT_EQ(m_clock.now().count() >= 200, true);
}

namespace {

// The virtual clock, noting for the start-up's 200 ms pause which thread waited and what the
// window thread showed meanwhile (asked of the window thread while the pause runs).
class PauseWatch final : public kxr::Clock {
public:
    Duration now() const override { return m_clock.now(); }
    void sleep(Duration d) override
    {
        if (d == std::chrono::milliseconds(200) && !m_seen.exchange(true)) {
            m_onWindowThread = QThread::currentThread() == qApp->thread();
            if (!m_onWindowThread)
                QMetaObject::invokeMethod(
                    qApp,
                    [this] {
                        for (QWidget *w : QApplication::topLevelWidgets())
                            if (w->isVisible())
                                m_shown << w->objectName();
                    },
                    Qt::BlockingQueuedConnection);
        }
        m_clock.sleep(d);
    }
    bool onWindowThread() const { return m_onWindowThread; }
    const QStringList &shown() const { return m_shown; }

private:
    kxr::VirtualClock m_clock;
    std::atomic<bool> m_seen { false };
    bool m_onWindowThread = true;
    QStringList m_shown;
};

} // namespace

// the first paint does not wait for the pause: the splash is up and the window thread answers
// while the pause runs, and the main window comes after it
TEST_F(ApplicationTest, TheSplashShowsWhileTheStartUpPauses)
{
    PauseWatch clock;
    MainWindowOptions w;
    w.settingsLocation = { m_dir / "program", m_dir / "appdata/KELDAR" };
    w.clock = &clock;
    w.backend = std::make_shared<kxr::test::MainWindowFixture::NoDevices>();
    // the pause turns the event loop too: the window is closed once it is there
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == "FormMain" && top->isVisible())
                top->close();
    });
    closer.start(10);
    EXPECT_EQ(kxr::tool::run(parseArguments({}), w), 0);
    EXPECT_FALSE(clock.onWindowThread());
    EXPECT_EQ(clock.shown(), QStringList { "FormSplash" });
    EXPECT_GE(clock.now().count(), 200);
}

// a refused start takes its splash down before the message, which would be under it
TEST_F(ApplicationTest, ARefusedStartShowsItsMessageWithoutTheSplash)
{
    NamedMutex first;
    ASSERT_TRUE(first.acquire("KXR-JOY-20240124"));
    MainWindowOptions w;
    w.settingsLocation = { m_dir / "program", m_dir / "appdata/KELDAR" };
    w.clock = &m_clock;
    w.backend = std::make_shared<kxr::test::MainWindowFixture::NoDevices>();
    QStringList shownWithMessage;
    ScopedMessageAnswer answers;
    answers.setWhileShown([&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible())
                shownWithMessage << top->objectName();
    });
    EXPECT_EQ(kxr::tool::run(parseArguments({}), w), 1);
    EXPECT_EQ(answers.texts(), QStringList { "The program already running." });
    EXPECT_FALSE(shownWithMessage.contains("FormSplash")) << shownWithMessage.join(",").toStdString();
}

TEST_F(ApplicationTest, ALanguageChosenByTheUserIsSavedAndTheProgramComesBackInIt)
{
    int restarts = 0;
    bool lockedAtRestart = true;
    // The lock is looked up inside the callback, because after runWith() it would be too late to
    // tell which came first, the release or the restart.
    const auto restart = [&](const QStringList &) {
        ++restarts;
        lockedAtRestart = NamedMutex::exists("KXR-JOY-20240124");
    };
    // Nothing here closes the window. That runWith() returns at all shows that choosing a language
    // ends the run.
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "FormMain")
                w->findChild<QComboBox *>("gui_locale")->setCurrentIndex(1);
    });
    EXPECT_EQ(runWith({}, restart), 0);
    EXPECT_EQ(restarts, 1);
    // the new copy would be refused while this one still held the mutex
    EXPECT_FALSE(lockedAtRestart);
    // Loaded afresh from the same location, so this sees what was written to disk and not what the
    // window remembered.
    EXPECT_EQ(kxr::Settings::load({ m_dir / "program", m_dir / "appdata/KELDAR" }).userLocale, 1);

    // the next start shows its windows in Russian; a plain close does not restart
    QString shot;
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "FormMain") {
                // The text is read before close(), while the window is certainly still there.
                if (auto *b = w->findChild<QAbstractButton *>("BTN_GUI_Shot"))
                    shot = b->text();
                w->close();
            }
    });
    EXPECT_EQ(runWith({}, restart), 0);
    // The counter is shared by both runs, so a restart after the plain close would make it 2.
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(shot, QString::fromUtf8("СНИМОК"));
    // the translation goes with the run
    EXPECT_EQ(QCoreApplication::translate("TFormMain", "SHOT"), "SHOT");
}

TEST_F(ApplicationTest, WithoutAStoredLanguageTheToolSpeaksTheDesktopsAndStoresNothing)
{
    struct Case {
        const char *locale;
        const char *shot; // the SHOT button's text
        int listed; // the language list's item
        const char *title; // how the window's title begins
    };
    const Case cases[] = {
        { "ru_RU.UTF-8", "СНИМОК", 1, "Программа настройки KXR [" },
        { "zh_CN.UTF-8", "截图", 2, "KXR 配置工具 [" },
        { "de_DE.UTF-8", "SHOT", 0, "KXR Configuration Tool [" },
    };
    for (const Case &c : cases) {
        kxr::test::ScopedEnv desktop("LC_ALL", c.locale);
        QString shot, title;
        int listed = -1;
        QTimer::singleShot(0, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == "FormMain") {
                    shot = w->findChild<QAbstractButton *>("BTN_GUI_Shot")->text();
                    listed = w->findChild<QComboBox *>("gui_locale")->currentIndex();
                    title = w->windowTitle();
                    w->close();
                }
        });
        EXPECT_EQ(runWith({}), 0);
        EXPECT_EQ(shot, QString::fromUtf8(c.shot)) << c.locale;
        EXPECT_EQ(listed, c.listed) << c.locale;
        EXPECT_TRUE(title.startsWith(QString::fromUtf8(c.title))) << title.toStdString();
        const auto ini = kxr::IniFile::load(m_dir / "appdata/KELDAR/KXR_JOY_SETUP.ini");
        ASSERT_TRUE(ini);
        EXPECT_FALSE(ini->value("MAIN", "UserLocale")) << c.locale << ": nothing chosen, nothing stored";
    }
}

TEST_F(ApplicationTest, ALanguageChangeAfterAnImportComesBackWithoutTheImport)
{
    // the demo controller's own profile as a .bin to import
    const kxr::sim::Image image = kxr::sim::demoProfileImage();
    const kxr::ConfigRecord record = kxr::sim::imageRecord(image);
    const auto file = m_dir.path() / "profile.bin";
    ASSERT_TRUE(kxr::saveBinRecord(record, file));

    auto backend = std::make_shared<kxr::sim::VirtualBackend>(kxr::sim::defaultScenario(), m_clock);
    MainWindowOptions w;
    w.settingsLocation = { m_dir / "program", m_dir / "appdata/KELDAR" };
    w.clock = &m_clock;
    w.splash = false;
    w.backend = backend;
    w.connectOverride = "ANY";
    const QStringList args { "--trace", "ANY", "ANY", "IMPORT", QString::fromStdString(file.string()) };
    auto options = kxr::tool::parseArguments(args);
    QStringList restartedWith { "not restarted" };
    options.restart = [&](const QStringList &arguments) { restartedWith = arguments; };

    // once the import is on the controller the user picks another language; real timers drive
    // the run, so wait for it, but not forever on a loaded machine
    int waited = 0;
    QTimer watch;
    watch.setInterval(100);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        m_clock.advance(std::chrono::milliseconds(500)); // the run's own waits go by the virtual clock
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *main = qobject_cast<TFormMain *>(top)) {
                const bool imported = backend->controller(0).applyCount() > 0 && !main->automaticRun();
                if (imported || ++waited > 300) {
                    watch.stop();
                    main->findChild<QComboBox *>("gui_locale")->setCurrentIndex(1);
                }
            }
    });
    watch.start();
    ScopedMessageAnswer answers;
    EXPECT_EQ(kxr::tool::run(options, w), 0);
    EXPECT_EQ(backend->controller(0).applyCount(), 1);
    // the new copy comes back in Russian with the program's own options only: no second import
    EXPECT_EQ(restartedWith, QStringList { "--trace" });
}

TEST_F(ApplicationTest, SimulateServesTheVirtualControllerAndRefusesABadScenario)
{
    MainWindowOptions w;
    w.settingsLocation = { m_dir / "program", m_dir / "appdata/KELDAR" };
    w.clock = &m_clock;
    w.splash = false;
    // the first enumeration comes after half a second of real timer ticks; wait for it, but
    // not forever on a loaded machine
    std::size_t rows = 0;
    int waited = 0;
    QTimer watch;
    watch.setInterval(100);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *main = qobject_cast<TFormMain *>(top)) {
                rows = main->deviceRows().size();
                // a close may wait for the worker, and the list empties on the way out
                if (rows > 0 || ++waited > 200) {
                    watch.stop();
                    main->close();
                }
            }
    });
    watch.start();
    EXPECT_EQ(kxr::tool::run(parseArguments({ "--simulate" }), w), 0);
    EXPECT_EQ(rows, 1u);
    // the demo connects to ANY controller but leaves the stored VID/PID alone
    EXPECT_EQ(kxr::Settings::load(w.settingsLocation).vid, "8888");

    ScopedMessageAnswer answers;
    EXPECT_EQ(
        kxr::tool::run(parseArguments({ "--simulate=" + QString::fromStdString((m_dir / "none.json").string()) }), w),
        2);
    ASSERT_EQ(answers.texts().size(), 1);
    EXPECT_TRUE(answers.texts()[0].startsWith("Can't load the simulation "));
}
