/*
 * Runs the main window with its device work on a real worker thread and checks a save, a read cut
 * short, a close and timer-driven polling while both threads are alive. The tests that must catch
 * the worker midway hook the virtual clock's sleep and spin there on an atomic flag that the
 * window thread sets. The simulated controller is shared by both threads, so the tests touch it
 * under the backend's mutex. A hook is set or removed only once the worker is drained.
 */
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "device/protocol/reports.h"
#include "jobs/job_runner.h"
#include "sim/scenario_json.h"
#include "sim/virtual_backend.h"
#include "tests/tool/session/threaded_window_fixture.h"
#include "tool/dialogs/uFormMSG.h"
#include "tool/dialogs/uFormSTS.h"

using namespace std::chrono_literals;

namespace {

using kxr::test::ThreadedDeviceTest;
using Request = kxr::sim::VirtualController::Request;

} // namespace

TEST_F(ThreadedDeviceTest, SaveRunsOffTheWindowThreadWithNoStatusReadBetweenItsPieces)
{
    TFormMain &w = start();
    ASSERT_TRUE(loaded(w));
    {
        const std::lock_guard lock(m_backend->mutex());
        controller().setRecording(true);
    }
    w.document().setCell(kxr::TableId::Buttons, 1, 1, "9");
    // the worker is held half-way through the setup pieces until the window has been looked at
    std::atomic<bool> looked = false;
    std::atomic<int> pauses = 0;
    m_clock.setOnSleep([&](auto) {
        // Equality holds the worker once: the fortieth sleep spins until looked is set, while
        // later ones count 41 and up and pass straight through.
        if (++pauses == 40)
            while (!looked)
                std::this_thread::yield();
    });
    w.btnWrite_MKClick();
    EXPECT_TRUE(w.transactionRunning());
    // the window goes on meanwhile: its timer fires and tries to poll, the progress window
    // shows its text and bar
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            w.TmrAutoFRMTimer();
            TFormSTS *p = w.progressWindow();
            // Reaching the pause is not enough, because the window thread still has to process
            // events before the progress window shows its text and bar.
            return pauses >= 40 && p && p->isVisible() && p->progress() > 1;
        },
        10000));
    EXPECT_TRUE(w.progressWindow()->text().startsWith("Writing setup EEPROM / Verify EEPROM ["));
    looked = true;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            w.TmrAutoFRMTimer();
            return !w.transactionRunning();
        },
        10000));
    // The hook refers to this test's locals and runs on the worker, so the worker must be drained
    // before the hook is replaced.
    ASSERT_TRUE(settled(w));
    m_clock.setOnSleep({});
    EXPECT_TRUE(m_outcomes.done(ProfileTransfer::Kind::Write));
    EXPECT_TRUE(m_messages.texts().isEmpty()) << m_messages.texts().join("|").toStdString();

    std::vector<Request> requests;
    {
        const std::lock_guard lock(m_backend->mutex());
        requests = controller().requests();
    }
    const auto command = [](const Request &r, kxr::Command c) {
        return !r.get && r.report == kxr::report::kCommandId && r.command == static_cast<std::uint8_t>(c);
    };
    const auto stop = std::find_if(
        requests.begin(), requests.end(), [&](const Request &r) { return command(r, kxr::Command::JoystickStop); });
    // Searching from stop skips any earlier Apply. If stop was not found the range is empty and
    // apply is the end too, which the asserts below catch.
    const auto apply
        = std::find_if(stop, requests.end(), [&](const Request &r) { return command(r, kxr::Command::Apply); });
    ASSERT_NE(stop, requests.end());
    ASSERT_NE(apply, requests.end());
    EXPECT_TRUE(std::none_of(stop, apply, [](const Request &r) { return r.report == kxr::report::kStatusId; }));
    // The range excludes Apply itself, and a repeated or dropped memory write would change the
    // total of 43.
    EXPECT_EQ(
        std::count_if(stop, apply, [&](const Request &r) { return command(r, kxr::Command::WriteMemory); }), 31 + 12);
}

TEST_F(ThreadedDeviceTest, UnplugDuringALoadEndsItAsDeviceLost)
{
    TFormMain &w = start();
    ASSERT_TRUE(loaded(w));
    // the next read stalls on its third piece until the cable is pulled
    std::atomic<bool> pulled = false;
    std::atomic<bool> reading = false;
    std::atomic<int> pieces = 0;
    m_clock.setOnSleep([&](auto) {
        // Sleeps count only once reading is set, so six pass and the seventh waits. Later ones
        // would wait too, until pulled is set.
        if (reading && ++pieces > 6)
            while (!pulled)
                std::this_thread::yield();
    });
    reading = true;
    w.btnRead_MKClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pieces > 6; }, 10000));
    {
        const std::lock_guard lock(m_backend->mutex());
        controller().unplug();
    }
    // The window hears of the device change while the worker is still held, so the transaction is
    // certainly running at that moment.
    w.HIDDeviceChange();
    pulled = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.transactionRunning(); }, 10000));
    ASSERT_TRUE(settled(w));
    m_clock.setOnSleep({});
    EXPECT_EQ(m_messages.texts(), QStringList { "Error. USB device lost" });
    EXPECT_FALSE(w.joystickConnected());
    EXPECT_EQ(w.findChild<QLabel *>("joy_uptime")->text(), "--:--:--");
    EXPECT_TRUE(w.state().check_joy);
}

TEST_F(ThreadedDeviceTest, ClosingDuringASaveWaitsForTheSaveToEnd)
{
    TFormMain &w = start();
    ASSERT_TRUE(loaded(w));
    w.document().setCell(kxr::TableId::Buttons, 1, 1, "9");
    w.btnWrite_MKClick();
    ASSERT_TRUE(w.transactionRunning());
    EXPECT_FALSE(w.close()); // refused for now, remembered
    EXPECT_TRUE(w.isVisible());
    // Nobody calls close() again: the window must hide by itself once the save is over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 10000));
    EXPECT_TRUE(m_outcomes.done(ProfileTransfer::Kind::Write));
    const std::lock_guard lock(m_backend->mutex());
    EXPECT_EQ(controller().applyCount(), 1); // written whole and applied, not cut off
}

// With the window's own timer running, each tick takes the status read just before it: the
// live values come and the automatic read brings the profile in, with nobody ticking by hand.
TEST_F(ThreadedDeviceTest, WithItsTimerRunningTheWindowShowsTheStatusAndReadsTheProfile)
{
    TFormMain &w = start();
    int statuses = 0;
    QObject::connect(&w.controller(), &DeviceController::status, [&] { ++statuses; });
    w.TmrAutoFRM()->start();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Virtual time moves only here, 100 ms per check, while the window's timer ticks in
            // real time.
            m_clock.advance(100ms);
            return statuses >= 3 && m_outcomes.done(ProfileTransfer::Kind::Read) && !w.transactionRunning();
        },
        20000))
        << statuses << " statuses";
    // Checked before settled(), which stops this timer.
    EXPECT_TRUE(w.TmrAutoFRM()->isActive());
    ASSERT_TRUE(settled(w));
    EXPECT_TRUE(m_messages.texts().isEmpty()) << m_messages.texts().join("|").toStdString();
}
