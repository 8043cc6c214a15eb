// The journeys of the profile transfer on a virtual controller, with the device controller and
// the session's objects but no window: each ends with exactly one outcome that says what
// happened to the controller.
#include "tool/session/profile_transfer.h"

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <thread>

#include "core/files/backup_history.h"
#include "core/files/preset_selection.h"
#include "core/profile/profile_schema.h"
#include "sim/scenario_json.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/tool/session/session_fixture.h"

namespace kxr::test {
namespace {

using Kind = ProfileTransfer::Kind;
using Result = ProfileTransfer::Result;

sim::Scenario quietController()
{
    sim::Scenario s = sim::defaultScenario();
    s.controllers[0].buttons.clear();
    s.controllers[0].shifts.clear();
    return s;
}

class ProfileTransferTest : public testing::Test {
protected:
    TempDir m_dir;
    // backups go to the test's folder, never the user's
    ScopedEnv m_appData { "LOCALAPPDATA", (m_dir.path() / "localappdata").string() };
};

std::size_t count(const std::vector<ProfileTransfer::Outcome> &all, Kind kind)
{
    return static_cast<std::size_t>(
        std::count_if(all.begin(), all.end(), [kind](const auto &o) { return o.kind == kind; }));
}

TEST_F(ProfileTransferTest, ALoadAndASaveEachEndWithOneOutcomeOfWhatTheControllerHolds)
{
    SessionFixture f(quietController());
    f.watchOutcomes();
    ToolSession &s = f.session();
    f.discover();
    ASSERT_TRUE(s.connection.joystickConnected());
    f.poll(3); // the automatic read
    ASSERT_EQ(f.outcomes.size(), 1u);
    EXPECT_EQ(f.outcomes[0].kind, Kind::Read);
    EXPECT_EQ(f.outcomes[0].result, Result::Done);
    EXPECT_EQ(s.profile.document().text(textControl("dev_name")), "KXR Virtual Joystick");
    EXPECT_TRUE(s.transfer.lastGoodIsConnected());

    s.profile.document().setText(textControl("dev_name"), "KXR Renamed");
    const int applied = f.controller().applyCount();
    // the connected controller's backups, named by its identity block
    const auto backups = s.transfer.backupFolder();
    ASSERT_FALSE(backups.empty());
    s.transfer.write();
    ASSERT_EQ(count(f.outcomes, Kind::Write), 1u);
    EXPECT_EQ(f.outcomes.back().result, Result::Done) << f.outcomes.back().message;
    EXPECT_EQ(f.emptyWriteQuestions, 0) << "the editors hold what was read";
    EXPECT_EQ(f.controller().applyCount(), applied + 1);
    // the controller restarts under the profile's id: the connection lets go and looks again
    EXPECT_FALSE(s.connection.joystickConnected());
    EXPECT_EQ(s.connection.state().connect_pid_str, "0101");
    EXPECT_TRUE(f.notices.isEmpty()) << f.notices.join("|").toStdString();
    // the backup was written on the worker into the controller's own folder
    ASSERT_TRUE(std::filesystem::is_directory(backups));
    EXPECT_FALSE(std::filesystem::is_empty(backups));
}

// what the tool itself puts in the editors (the PCB the status shows, its reset at an unplug)
// is no edit of the user's: after a failed read nothing is unsaved and there is nothing to undo
TEST_F(ProfileTransferTest, AFailedReadLeavesNothingUnsavedAndASaveOfItAsksFirst)
{
    sim::Scenario scenario = quietController();
    scenario.controllers[0].faults.wrongCrc = sim::Faults::Crc::A;
    SessionFixture f(scenario);
    f.watchOutcomes();
    ToolSession &s = f.session();
    s.profile.startHistory();
    f.discover();
    f.poll(5);
    s.profile.history()->commit(); // what the window's next turn does
    ASSERT_EQ(count(f.outcomes, Kind::Read), 1u);
    EXPECT_EQ(f.outcomes[0].result, Result::Failed);
    EXPECT_GT(s.profile.document().selected(selectControl("dev_pcb")), 0) << "the status named the PCB";
    EXPECT_FALSE(s.profile.unsavedChanges());
    EXPECT_FALSE(s.profile.history()->canUndo());
    EXPECT_FALSE(s.profile.holdsProfile());

    // a SAVE of that empty profile asks first, and no is the answer that leaves the controller
    const int applied = f.controller().applyCount();
    f.confirmAnswer = false;
    s.transfer.write();
    EXPECT_EQ(f.emptyWriteQuestions, 1);
    EXPECT_EQ(f.outcomes.back().kind, Kind::Write);
    EXPECT_EQ(f.outcomes.back().result, Result::Declined);
    EXPECT_EQ(f.controller().applyCount(), applied);
    f.confirmAnswer = true;

    f.controller().unplug();
    s.connection.discoverNow({});
    ASSERT_FALSE(s.connection.joystickConnected());
    s.profile.history()->commit();
    EXPECT_FALSE(s.profile.unsavedChanges());
    EXPECT_FALSE(s.profile.history()->canUndo());

    // an edit of the user's still is one, and a profile of theirs to write without that question
    s.profile.document().setText(textControl("dev_name"), "KXR Mine");
    s.profile.history()->commit();
    EXPECT_TRUE(s.profile.unsavedChanges());
    EXPECT_TRUE(s.profile.history()->canUndo());
    EXPECT_TRUE(s.profile.holdsProfile());
}

// the first write of a controller can be undone from the history: the profile it held before
// is kept too, from the read of this run, without asking the controller again
TEST_F(ProfileTransferTest, TheFirstSaveKeepsTheProfileTheControllerHeldAndLaterSavesDoNot)
{
    SessionFixture f(quietController());
    f.watchOutcomes();
    ToolSession &s = f.session();
    f.discover();
    f.poll(3); // the automatic read
    ASSERT_TRUE(s.transfer.lastGoodIsConnected());
    const auto backups = s.transfer.backupFolder();
    s.profile.document().setText(textControl("dev_name"), "KXR Renamed");
    const std::size_t requests = f.controller().requests().size();
    s.transfer.write();
    ASSERT_EQ(f.outcomes.back().result, Result::Done) << f.outcomes.back().message;

    auto listed = listBackups(backups);
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 2u);
    const BackupEntry &written = (*listed)[0], &held = (*listed)[1];
    EXPECT_EQ(written.origin, BackupOrigin::Save);
    EXPECT_EQ(written.name, "KXR Renamed");
    EXPECT_EQ(held.origin, BackupOrigin::HeldBeforeFirstWrite);
    EXPECT_EQ(held.name, "KXR Virtual Joystick");
    EXPECT_TRUE(held.first);
    EXPECT_EQ(backupSummary(written), "1 change: USB device: USB Name");
    // restoring the held one brings the controller's own name back into the editors
    const auto loaded = loadBackup(held.file);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->doc.text(textControl("dev_name")), "KXR Virtual Joystick");
    const std::size_t firstWrite = f.controller().requests().size() - requests;

    // a later save of the same controller: its folder has backups, so nothing more is kept
    f.discover();
    f.poll(3);
    ASSERT_TRUE(s.transfer.lastGoodIsConnected());
    s.profile.document().setText(textControl("dev_name"), "KXR Again");
    const std::size_t before = f.controller().requests().size();
    s.transfer.write();
    // the held profile is the one read before, not asked for again: both writes are alike
    EXPECT_EQ(f.controller().requests().size() - before, firstWrite);
    ASSERT_EQ(f.outcomes.back().result, Result::Done) << f.outcomes.back().message;
    listed = listBackups(backups);
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 3u);
    EXPECT_EQ((*listed)[0].name, "KXR Again");
    EXPECT_EQ(std::count_if(listed->begin(), listed->end(),
                  [](const BackupEntry &e) { return e.origin == BackupOrigin::HeldBeforeFirstWrite; }),
        1);
}

TEST_F(ProfileTransferTest, RefusalsAndFailuresEndWithTheirReasonAndLeaveTheControllerAsItWas)
{
    struct Case {
        const char *what;
        std::function<void(SessionFixture &)> arrange;
        Kind kind;
        Result result;
        const char *message; // part of the outcome's message; empty when none is said
    };
    const Case cases[] = {
        { "a read without a controller", [](SessionFixture &f) { f.session().connection.forgetChoice(); }, Kind::Read,
            Result::Refused, "" },
        { "a save the profile check refuses",
            [](SessionFixture &f) {
                // a button at the end of the table leaves a hole: the check stops it before the
                // controller is touched
                f.session().profile.document().setCell(TableId::Buttons, 128, 1, "009");
            },
            Kind::Write, Result::Refused, "ERROR, Assigment holes" },
        { "a save the user declines",
            [](SessionFixture &f) {
                f.settings.confirmDeviceWrites = true;
                f.confirmAnswer = false;
            },
            Kind::Write, Result::Declined, "" },
        { "a save whose first piece the controller refuses",
            [](SessionFixture &f) {
                sim::Faults faults;
                faults.failTransfer = f.controller().transferCount() + 1;
                faults.failCount = 3;
                f.controller().setFaults(faults);
            },
            Kind::Write, Result::Failed, "SetFeature" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SessionFixture f(quietController());
        ToolSession &s = f.session();
        f.discover();
        f.poll(3);
        f.watchOutcomes();
        const auto before = f.controller().memory();
        const int applied = f.controller().applyCount();
        c.arrange(f);
        if (c.kind == Kind::Read)
            s.transfer.read();
        else
            s.transfer.write();
        ASSERT_EQ(f.outcomes.size(), 1u) << "one journey, one outcome";
        EXPECT_EQ(f.outcomes[0].kind, c.kind);
        EXPECT_EQ(f.outcomes[0].result, c.result) << f.outcomes[0].message;
        EXPECT_NE(f.outcomes[0].message.find(c.message), std::string::npos) << f.outcomes[0].message;
        EXPECT_FALSE(f.outcomes[0].ok());
        EXPECT_EQ(f.controller().applyCount(), applied) << "nothing was applied";
        if (c.result != Result::Failed) {
            EXPECT_EQ(f.controller().memory(), before) << "the controller was not touched";
        }
    }
}

TEST_F(ProfileTransferTest, TheWizardWithAutoSaveEndsOnceForTheWholeJourney)
{
    SessionFixture f(quietController());
    ToolSession &s = f.session();
    f.discover();
    f.poll(3);
    f.watchOutcomes();
    f.settings.autoSaveCalibration = true;
    ProfileDocument &doc = s.profile.document();
    doc.select(selectControl("dev_pcb_new"), doc.selected(selectControl("dev_pcb")));
    s.profile.resetPresets();
    doc.select(selectControl("pfl_base"), 1);
    presetSelectorChanged(doc, selectControl("pfl_base"));
    doc.select(selectControl("pfl_grip"), 1);
    presetSelectorChanged(doc, selectControl("pfl_grip"));
    s.transfer.buildProfile();
    ASSERT_EQ(f.outcomes.size(), 1u) << "the options and the write inside it end nothing of their own";
    EXPECT_EQ(f.outcomes[0].kind, Kind::Wizard);
    EXPECT_TRUE(f.outcomes[0].ok()) << f.outcomes[0].message << " " << f.notices.join("|").toStdString();
    EXPECT_EQ(f.controller().applyCount(), 1);

    // without a controller the wizard only fills the editors
    f.outcomes.clear();
    s.connection.forgetChoice();
    s.transfer.buildProfile();
    ASSERT_EQ(f.outcomes.size(), 1u);
    EXPECT_TRUE(f.outcomes[0].ok());
    EXPECT_EQ(f.controller().applyCount(), 1);
}

// The device controller alone, on its worker thread: one transaction at a time, and a refused
// one leaves the running one to finish.
TEST(DeviceControllerAlone, OneTransactionAtATimeAndTheRefusedOnesLeaveNoTrace)
{
    VirtualClock clock;
    auto backend = std::make_shared<sim::VirtualBackend>(quietController(), clock);
    DeviceController controller(backend, clock, JobRunner::Mode::Threaded);
    std::vector<bool> busy;
    QObject::connect(&controller, &DeviceController::busyChanged, [&](bool b) { busy.push_back(b); });

    DeviceController::Enumeration found;
    ASSERT_TRUE(controller.enumerate(false, [&](DeviceController::Enumeration e) { found = std::move(e); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.idle() && !controller.busy(); }, 10000));
    ASSERT_TRUE(found.found);
    ASSERT_FALSE(found.found->empty());
    bool opened = false;
    ASSERT_TRUE(controller.connectRunMode(
        found.found->front(), {}, [&](DeviceController::RunModeConnect c) { opened = c.opened; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened; }, 10000));
    EXPECT_TRUE(controller.joystickConnected());
    EXPECT_TRUE(busy.empty()) << "a connect holds the controller without announcing it";

    std::atomic<bool> release = false;
    std::atomic<bool> inside = false;
    int finished = 0;
    ASSERT_TRUE(controller.transaction<int>(
        [&](ControllerSession &) {
            inside = true;
            while (!release)
                std::this_thread::yield();
            return 7;
        },
        [&](int value) { finished = value; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return inside.load(); }, 10000));
    EXPECT_TRUE(controller.busy());
    int second = 0;
    EXPECT_FALSE(controller.transaction<int>([](ControllerSession &) { return 1; }, [&](int v) { second = v; }));
    EXPECT_FALSE(controller.poll([](PollResult) {}));
    EXPECT_FALSE(controller.enumerate(false, [](DeviceController::Enumeration) {}));
    release = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 7; }, 10000));
    EXPECT_EQ(second, 0) << "the refused transaction never ran";
    EXPECT_FALSE(controller.busy());
    EXPECT_EQ(busy, (std::vector<bool> { true, false }));
    controller.shutdown();
}

std::string readFile(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// A recording started from the options panel may not go over the capture being replayed, nor
// over a file the user may not write; one that may is closed and complete at the program's end.
TEST(DeviceControllerAlone, ACaptureGoesNowhereItMustNot)
{
    VirtualClock clock;
    TempDir dir;
    DeviceController controller(
        std::make_shared<sim::VirtualBackend>(quietController(), clock), clock, JobRunner::Mode::Inline);
    const auto replayed = dir / "played.capture";
    std::ofstream(replayed) << "{}\n";
    controller.setReplayedCapture(replayed);
    const auto readOnly = dir / "read-only.capture";
    std::ofstream(readOnly) << "x";
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
    for (const auto &refused : { replayed, readOnly, dir.path() }) {
        EXPECT_FALSE(controller.startCapture(QString::fromStdString(refused.string()), false).empty()) << refused;
        EXPECT_FALSE(controller.capturing()) << refused;
    }
    EXPECT_EQ(readFile(replayed), "{}\n") << "the replayed capture is untouched";

    const auto fresh = dir / "fresh.capture";
    EXPECT_EQ(controller.startCapture(QString::fromStdString(fresh.string()), false), "");
    EXPECT_TRUE(controller.capturing());
    EXPECT_TRUE(controller.finishCapture().ok());
    EXPECT_FALSE(controller.capturing());
    EXPECT_FALSE(readFile(fresh).empty());
    EXPECT_TRUE(controller.finishCapture().ok()) << "nothing left to close";
    controller.shutdown();
}

} // namespace
} // namespace kxr::test
