#include "tool/session/device_controller.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

#include "device/protocol/reports.h"
#include "sim/scenario_json.h"
#include "sim/virtual_backend.h"
#include "tests/tool/session/threaded_window_fixture.h"
#include "tests/tool/shell/connected_window_fixture.h"
#include "tool/pages/axes/uFormAXS.h"
#include "tool/pages/buttons/uFormBTN.h"
#include "tool/pages/firmware/uFormFMW.h"
#include "tool/pages/profile/uFormHELP.h"
#include "tool/shell/options_panel.h"

namespace kxr::test {
namespace {

using namespace std::chrono_literals;
using Request = sim::VirtualController::Request;

// A virtual backend that a test can hold inside an enumeration, or that refuses to open its
// controllers the way a node without the udev rule does.
class GatedBackend final : public HidBackend {
public:
    GatedBackend(std::shared_ptr<sim::VirtualBackend> inner, Clock &clock)
        : m_inner(std::move(inner))
        , m_clock(clock)
    {
    }

    // The count goes up before the wait, so a test can tell that the worker is inside an
    // enumeration while it is still held there. A test that sets holdEnumeration has to clear it
    // again, or the worker spins here for good.
    Result<std::vector<HidDeviceInfo>> enumerate() override
    {
        ++enumerations;
        while (holdEnumeration)
            std::this_thread::yield();
        // A failed enumeration is passed on as it is. With denyOpen the devices stay in the list
        // and are only marked, so the window can still show a row for a controller it may not
        // open.
        auto found = m_inner->enumerate();
        if (found && denyOpen)
            for (auto &d : *found)
                d.permissionDenied = true;
        return found;
    }
    // The retry pause goes through the clock, whose hook sees the thread that is sleeping; that is
    // how a test can tell that the window thread is not the one that waits.
    Result<std::unique_ptr<HidDevice>> open(const HidDeviceInfo &info) override
    {
        // Read anew at each open, so a test can lift the refusal in the middle of a run.
        if (!denyOpen)
            return m_inner->open(info);
        // as the hidraw backend does: one more try after a pause
        m_clock.sleep(250ms);
        return Result<std::unique_ptr<HidDevice>>::failure("Permission denied");
    }
    // Topology and hotplug events come straight from the inner backend; only enumerating and
    // opening are gated.
    TListUSB usbTopology(bool filter) override { return m_inner->usbTopology(filter); }
    int changeNotifier() const override { return m_inner->changeNotifier(); }
    std::vector<HidChangeEvent> drainEvents() override { return m_inner->drainEvents(); }

    // Written by the test on the window thread and read on the worker, hence atomic.
    std::atomic<bool> holdEnumeration = false;
    std::atomic<bool> denyOpen = false;
    // Enumerations entered, not finished: one that is being held is already counted.
    std::atomic<int> enumerations = 0;

private:
    std::shared_ptr<sim::VirtualBackend> m_inner;
    // Not owned; the clock has to outlive the backend.
    Clock &m_clock;
};

class DeviceControllerTest : public ThreadedDeviceTest {
protected:
    // denyOpen is set before the window exists, so that its first enumeration already meets the
    // refusal.
    TFormMain &startGated(bool denyOpen)
    {
        auto s = sim::defaultScenario();
        s.controllers[0].buttons.clear();
        s.controllers[0].shifts.clear();
        auto inner = std::make_shared<sim::VirtualBackend>(s, m_clock);
        m_gated = std::make_shared<GatedBackend>(inner, m_clock);
        m_gated->denyOpen = denyOpen;
        TFormMain &w = start(m_gated);
        // controller() and the mutex are reached through m_backend. Left as start() set it, a test
        // would unplug a controller that the window never sees.
        m_backend = inner; // start() made its own; the window uses the wrapped one
        return w;
    }
    // The sixty ticks stand in for the enumeration timer, which start() has stopped. They only get
    // the work going; the caller still has to wait for the worker.
    void enumerateAgain(TFormMain &w)
    {
        emit w.optionsPanel()->enumerationRequested();
        for (int i = 0; i < 60; ++i)
            w.TmrEnumUSBTimer();
    }
    // Gives the command codes recorded from index `first` on. Of a get, a write to the command
    // report and a write to another report, only the second adds its code. The lock is needed
    // because the worker may be adding requests.
    std::vector<std::uint8_t> commandsSince(std::size_t first)
    {
        const std::lock_guard lock(m_backend->mutex());
        std::vector<std::uint8_t> out;
        const auto &requests = controller().requests();
        for (std::size_t i = first; i < requests.size(); ++i)
            if (!requests[i].get && requests[i].report == report::kCommandId)
                out.push_back(requests[i].command);
        return out;
    }
    std::size_t requestCount()
    {
        const std::lock_guard lock(m_backend->mutex());
        return controller().requests().size();
    }

    std::shared_ptr<GatedBackend> m_gated;
};

TEST_F(DeviceControllerTest, EveryOtherTransactionIsRefusedDuringALoadWhichCompletes)
{
    TFormMain &w = start();
    ASSERT_TRUE(loaded(w));
    {
        const std::lock_guard lock(m_backend->mutex());
        controller().setRecording(true);
    }
    // the LOAD stalls on the worker until every other way in has been tried
    std::atomic<bool> release = false;
    std::atomic<bool> reading = false;
    std::atomic<int> pauses = 0;
    m_clock.setOnSleep([&](auto) {
        if (reading && ++pauses > 4)
            while (!release)
                std::this_thread::yield();
    });
    reading = true;
    w.btnRead_MKClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pauses > 4; }, 10000));
    ASSERT_TRUE(w.transactionRunning());

    w.FormKeyDown(Qt::Key_Control); // the memory test wants Ctrl held
    const std::pair<const char *, std::function<void()>> attempts[] = {
        { "RSTART", [&] { w.btnRestartClick(); } },
        { "SAVE KXR DEVICE", [&] { w.btnWrite_MKClick(); } },
        { "LOAD KXR DEVICE again", [&] { w.btnRead_MKClick(); } },
        { "CHECK EEPROM", [&] { w.ChkEEPROMClick(); } },
        { "J RAW", [&] { w.btnGetJoyRAWClick(); } },
        { "READ FID", [&] { w.formFMW()->BtnReadFIDClick(); } },
        { "restore the profile", [&] { w.formHELP()->RestoreCurrentProfile(); } },
        { "firmware update mode", [&] { w.formFMW()->btnOpenBLClick(); } },
        { "a page's own job",
            [&] { EXPECT_FALSE(w.controller().transaction<int>([](ControllerSession &) { return 1; })); } },
    };
    // a second transaction let in would begin, and announce itself so, behind the running one
    QSignalSpy announced(&w.controller(), &DeviceController::busyChanged);
    for (const auto &[name, attempt] : attempts) {
        SCOPED_TRACE(name);
        const auto before = announced.count();
        attempt();
        EXPECT_TRUE(w.transactionRunning());
        EXPECT_EQ(announced.count(), before) << "let in";
    }
    w.FormKeyUp();
    EXPECT_TRUE(m_messages.texts().isEmpty()) << m_messages.texts().join("|").toStdString();

    release = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.transactionRunning(); }, 10000));
    ASSERT_TRUE(settled(w));
    m_clock.setOnSleep({});
    EXPECT_TRUE(m_outcomes.done(ProfileTransfer::Kind::Read));
    EXPECT_TRUE(w.joystickConnected()) << "no restart dropped it";
    EXPECT_TRUE(w.state().check_joy);
    for (std::uint8_t c : commandsSince(0))
        EXPECT_EQ(c, static_cast<std::uint8_t>(Command::ReadMemory)) << "only the LOAD's reads went out";
    EXPECT_TRUE(m_messages.texts().isEmpty()) << m_messages.texts().join("|").toStdString();
}

TEST_F(DeviceControllerTest, AControllerThatMayNotBeOpenedIsNamedOnceAndTheWindowNeverWaits)
{
    // The test body runs on the window thread, so this is the id the hook has to compare with.
    const auto windowThread = std::this_thread::get_id();
    std::atomic<int> windowSleeps = 0;
    m_clock.setOnSleep([&](auto) {
        if (std::this_thread::get_id() == windowThread)
            ++windowSleeps;
    });
    TFormMain &w = startGated(true);
    // The count rises when an enumeration begins, so it alone would not do: the worker must also
    // be idle before the open that follows can be taken as tried.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_gated->enumerations >= 1 && w.controller().idle(); }, 10000));
    enumerateAgain(w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_gated->enumerations >= 2 && w.controller().idle(); }, 10000));
    enumerateAgain(w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_gated->enumerations >= 3 && w.controller().idle(); }, 10000));
    ASSERT_TRUE(settled(w));
    m_clock.setOnSleep({});

    EXPECT_EQ(windowSleeps, 0) << "the open and its retry pause ran on the worker";
    ASSERT_EQ(m_messages.texts().size(), 1) << m_messages.texts().join("|").toStdString();
    EXPECT_TRUE(m_messages.texts()[0].startsWith("No permission to open"));
    EXPECT_FALSE(w.joystickConnected());
    EXPECT_EQ(w.deviceRows().size(), 1u) << "the controller stays in the list";

    // unplugged and back with the rule installed: it connects, and a later refusal is told again
    m_gated->denyOpen = false;
    enumerateAgain(w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.joystickConnected(); }, 10000));
    ASSERT_TRUE(settled(w));
    // Still the one message from the first refusal; connecting has added none.
    EXPECT_EQ(m_messages.texts().size(), 1);
}

TEST_F(DeviceControllerTest, AnUnplugDuringAnEnumerationLeavesNothingConnected)
{
    TFormMain &w = startGated(false);
    ASSERT_TRUE(loaded(w));
    const int before = m_gated->enumerations;
    m_gated->holdEnumeration = true;
    emit w.optionsPanel()->enumerationRequested();
    for (int i = 0; i < 60; ++i)
        w.TmrEnumUSBTimer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_gated->enumerations == before + 1; }, 10000));
    // the enumeration holds the controller: nothing else starts, not even a second one
    EXPECT_TRUE(w.controller().busy());
    for (int i = 0; i < 60; ++i)
        w.TmrEnumUSBTimer();
    EXPECT_FALSE(w.controller().transaction<int>([](ControllerSession &) { return 1; }));
    w.btnRead_MKClick();
    ASSERT_TRUE(m_outcomes.last(ProfileTransfer::Kind::Read));
    EXPECT_EQ(m_outcomes.last(ProfileTransfer::Kind::Read)->result, ProfileTransfer::Result::Refused);

    // the controller goes while the worker still lists it
    {
        const std::lock_guard lock(m_backend->mutex());
        controller().unplug();
    }
    w.HIDDeviceChange();
    EXPECT_FALSE(w.joystickConnected());
    m_gated->holdEnumeration = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.controller().busy() && w.controller().idle(); }, 10000));
    EXPECT_EQ(m_gated->enumerations, before + 1);
    // the list it brought named a controller that is gone: opening it failed, nothing holds it
    ASSERT_TRUE(settled(w));
    EXPECT_FALSE(w.joystickConnected());
    EXPECT_FALSE(w.controller().joystickConnected());

    // plugged in again, it is found and connected as new
    {
        const std::lock_guard lock(m_backend->mutex());
        controller().plug();
    }
    w.HIDDeviceChange();
    for (int i = 0; i < 60; ++i)
        w.TmrEnumUSBTimer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.joystickConnected(); }, 10000));
    ASSERT_TRUE(settled(w));
}

using ControllerSignalTest = ConnectedWindowTest;

TEST_F(ControllerSignalTest, PagesShowWhatTheControllersStatusSignalCarries)
{
    TFormMain &w = connectTo(sim::defaultScenario().controllers[0]);
    ASSERT_TRUE(m_outcomes.done(ProfileTransfer::Kind::Read)) << "the automatic read brought the profile in";

    LiveStatus status;
    status.pressed[7] = true;
    status.uptimeText = "01:02:03";
    status.raw.fill(12345);
    const auto rows = liveAxisRows(w.document(), status);
    ASSERT_FALSE(rows.empty());
    w.Btn_GUI_DebugClick(); // the strip is shown
    w.controller().publishStatus(status);

    EXPECT_EQ(w.findChild<QLabel *>("joy_uptime")->text(), "01:02:03");
    auto *strip = w.findChild<QFrame *>("pnl_debug_buttons");
    EXPECT_TRUE(strip->findChild<QLabel *>("joy_knp_7")->palette().color(QPalette::Window) == QColor("#c81e1e"));
    EXPECT_NE(w.formBTN()->findChild<QLabel *>("joy_knp_7")->palette().color(QPalette::Window),
        w.formBTN()->findChild<QLabel *>("joy_knp_8")->palette().color(QPalette::Window))
        << "the buttons page lit its own knob from the signal";
    auto *table = w.formAXS()->findChild<QTableWidget *>("TBL_AXS");
    ASSERT_NE(table, nullptr);
    const int row = static_cast<int>(rows.front().row) - 1;
    bool shown = false;
    for (int c = 0; c < table->columnCount(); ++c)
        shown
            = shown || (table->item(row, c) && table->item(row, c)->text() == QString::fromStdString(rows.front().raw));
    EXPECT_TRUE(shown) << "the axes page took the raw value from the signal";
}

// A still controller sends the same report poll after poll and it is decoded once, but what
// the decoding also depends on still counts: a slave's few chain errors are quiet.
TEST_F(ControllerSignalTest, TheSameReportIsDecodedAgainWhenTheSlaveModeChanges)
{
    sim::ControllerScenario c = sim::defaultScenario().controllers[0];
    c.chainErrors = { 3, 0, 0, 0 };
    for (auto &axis : c.axes)
        axis.amplitude = 0; // held still
    c.buttons.clear();
    TFormMain &w = connectTo(c);
    const SelectControl mode = selectControl("dev_mode");
    for (const int slave : { 0, 1, 0 }) {
        w.document().select(mode, slave);
        w.btnGetJoyRAWClick(); // no time passes: the same report as the poll before
        EXPECT_EQ(w.connection().liveStatus().chainErrors[0], slave ? 0 : 3) << "slave " << slave;
    }
}

} // namespace
} // namespace kxr::test

namespace kxr::test {
namespace {

using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

// A poll timed for the window's next tick is read on the worker ahead of it, and its answer
// waits for the tick's collect() instead of waking the window thread on its own.
TEST(TickPoll, ItsAnswerWaitsForTheTickUnlessTheTickOrATransactionWantsItSooner)
{
    VirtualClock clock;
    auto backend = std::make_shared<sim::VirtualBackend>(sim::defaultScenario(), clock);
    DeviceController controller(backend, clock, JobRunner::Mode::Threaded);
    DeviceController::Enumeration found;
    ASSERT_TRUE(controller.enumerate(false, [&](DeviceController::Enumeration e) { found = std::move(e); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.drained() && !controller.busy(); }, 10000));
    ASSERT_TRUE(found.found && !found.found->empty());
    bool opened = false;
    ASSERT_TRUE(controller.connectRunMode(
        found.found->front(), {}, [&](DeviceController::RunModeConnect c) { opened = c.opened; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened; }, 10000));

    // the tick takes it
    std::optional<PollResult> answer;
    ASSERT_TRUE(controller.poll(
        [&](PollResult r) { answer = std::move(r); }, DeviceController::Tick { Steady::now() + 60ms, 100ms }));
    EXPECT_FALSE(controller.poll({})) << "one poll at a time";
    EXPECT_TRUE(controller.idle()) << "a poll timed for the tick holds up no automatic run";
    QTest::qWait(250); // the window thread runs its events: nothing comes back by itself
    EXPECT_FALSE(answer.has_value());
    EXPECT_FALSE(controller.drained());
    controller.collect();
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->status.ok()) << answer->status.error();
    EXPECT_TRUE(controller.drained());

    // a transaction queued behind a poll due much later takes it along at once, in order
    std::vector<std::string> order;
    ASSERT_TRUE(controller.poll(
        [&](const PollResult &) { order.emplace_back("poll"); }, DeviceController::Tick { Steady::now() + 20s, 20s }));
    ASSERT_TRUE(controller.transaction<int>(
        [](ControllerSession &) { return 1; }, [&](int) { order.emplace_back("transaction"); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() == 2; }, 10000));
    EXPECT_EQ(order, (std::vector<std::string> { "poll", "transaction" }));

    // a tick that came before its poll was read gets the answer as soon as it is
    bool late = false;
    ASSERT_TRUE(controller.poll(
        [&](const PollResult &) { late = true; }, DeviceController::Tick { Steady::now() + 200ms, 100ms }));
    controller.collect();
    EXPECT_FALSE(late);
    EXPECT_TRUE(QTest::qWaitFor([&] { return late; }, 10000));
    EXPECT_TRUE(controller.drained());
}

} // namespace
} // namespace kxr::test
