/*
 * Checks firmware updates of a simulated controller from the page's buttons down to the flashed
 * pages. A manual update takes three steps: enter the bootloader, flash, leave. The user update
 * runs through states 11 to 17 and the batch through 1 to 9, both moved on by ticks of the work
 * timer and each ending in one reported outcome. Other tests cover the hardware key, made from the
 * controller's identity block, and the profile backups filed under it. The controller drops off
 * and comes back between steps, so the tests let the window look for devices again before they go
 * on.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>

#include "device/firmware/auto_update.h"
#include "device/firmware/identity_block.h"
#include "device/protocol/config_transfer.h"
#include "device/protocol/reports.h"
#include "platform/named_mutex.h"
#include "sim/scenario_json.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/tool/pages/firmware/firmware_files.h"
#include "tests/tool/session/session_fixture.h"
#include "tests/tool/shell/connected_window_fixture.h"
#include "tool/pages/firmware/uFormFMW.h"
#include "tool/pages/profile/uFormHELP.h"
#include "tool/shell/page_image.h"
#include "tool/shell/run_panel.h"

namespace kxr::test {
namespace {

using namespace std::chrono_literals;

// Adds firmware files, timer ticks and a record of finished runs to the connected window. A test
// connects first, then names the file, calls watchRuns and starts a run, which goes forward only
// through tick.
class FirmwarePageTest : public ConnectedWindowTest {
protected:
    // a firmware file of `pages` page lines
    std::filesystem::path firmwareFile(int pages, const std::string &extra = {})
    {
        // The name is the same each time, so a second call in one test replaces the file.
        return writeFirmwareFile(m_dir / "firmware.hexc", pages, extra);
    }
    void useFile(TFormMain &w, const std::filesystem::path &file)
    {
        // Goes through the field and not the settings, so the page's own handling of a changed
        // path runs too.
        w.formFMW()->findChild<QLineEdit *>("CntrFileFirm")->setText(QString::fromStdString(file.string()));
    }
    // one tick of the work timer, a second later
    void tick(TFormMain &w)
    {
        m_clock.advance(1000ms);
        w.TmrAutoFRMTimer();
        settle(w);
    }
    QString log(TFormMain &w) { return w.formFMW()->logText(); }
    // what each run said at its end
    void watchRuns(TFormMain &w)
    {
        // Has to be called once the window exists and before the run starts, or an outcome that
        // comes at once is missed. Clearing the list lets tests that open a window per case count
        // from zero.
        m_runs.clear();
        QObject::connect(
            w.autoFirmware(), &AutoFirmware::ended, [this](const AutoFirmware::Outcome &o) { m_runs.push_back(o); });
    }
    std::vector<AutoFirmware::Outcome> m_runs;
    // ticks until the run is back at 0 (or 80 ticks); the states it went through, once each
    std::vector<int> runUntilIdle(TFormMain &w)
    {
        std::vector<int> states;
        for (int i = 0; i < 80; ++i) {
            // The state is looked at before each tick. A 0 on the first pass does not end the
            // loop, so a run refused on the spot still gets one tick and returns { 0 }; a finished
            // run's closing 0 is not recorded.
            const int state = work::number(w.autoFirmware()->state());
            if (state == 0 && i > 0)
                break;
            // Only a change is added, so a run that went back to an earlier state would show that
            // state twice.
            if (states.empty() || states.back() != state)
                states.push_back(state);
            tick(w);
        }
        return states;
    }
};

TEST_F(FirmwarePageTest, IdentityBlockIsStampedOnFirstConnectAndKept)
{
    sim::ControllerScenario s;
    // The test depends on a block that is not stamped yet, which is what 0xFFFF in the first word
    // stands for.
    ASSERT_EQ(s.identity[0][0], 0xFFFF);
    TFormMain &w = connectTo(s);
    const auto block = controller().identityBlock(0);
    EXPECT_FALSE(identityNeedsStamp(block));
    const QString key = w.formFMW()->hwidkey();
    // The key has 8, 12 and 12 hex digits, 32 in all.
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{12}-[0-9A-F]{12}$").match(key).hasMatch())
        << key.toStdString();
    EXPECT_EQ(key.toStdString(), hardwareKey(block));
    EXPECT_TRUE(controller().joystickRunning());

    m_clock.advance(5000ms);
    w.formFMW()->BtnResetFIDClick();
    EXPECT_EQ(controller().identityBlock(0), block) << "a good stamp stays";
}

TEST_F(FirmwarePageTest, ManualFlashEndToEndThroughTheBootloader)
{
    TFormMain &w = connectTo();
    // This setting makes the page clear the controller's profile before it goes to the bootloader,
    // hence the 896 cleared bytes in the log.
    w.settings().resetConfigOnFirmwareUpdate = true;
    useFile(w, firmwareFile(5));
    EXPECT_EQ(w.settings().firmwareFile, (m_dir / "firmware.hexc").string()) << "kept for the settings file";

    w.formFMW()->btnOpenBLClick();
    EXPECT_FALSE(w.joystickConnected());
    EXPECT_TRUE(log(w).contains("Clear EEPROM [896/896]\nSet device [KXR Virtual Joystick] to bootloader mode"))
        << log(w).toStdString();
    // The controller comes back as another device, so the window has to find it again before the
    // flash can start.
    settle(w);
    ASSERT_TRUE(w.bootloaderConnected());
    EXPECT_TRUE(m_messages.texts().isEmpty()) << "the page sent it there: no interrupted-flash notice";

    w.formFMW()->btnStartFirmwareClick();
    // The flash is over when the click returns; the page count and the log can be read without
    // further ticks.
    EXPECT_FALSE(w.firmware().flashing());
    EXPECT_EQ(controller().pages().size(), 5u);
    EXPECT_TRUE(log(w).contains("Write page ok [5/5]"));
    EXPECT_EQ(w.firmwareRunPanel()->pageBar()->value(), 5);

    w.formFMW()->btnCloseBLClick();
    EXPECT_TRUE(log(w).endsWith("to device mode"));
    settle(w);
    EXPECT_TRUE(w.joystickConnected());
}

// Quotes are dropped wherever they stand: the pair around a pasted path and the apostrophe inside
// it, so "/tmp/a'b.hexc" becomes /tmp/ab.hexc.
TEST_F(FirmwarePageTest, FileFieldDropsQuotes)
{
    TFormMain &w = connectTo();
    auto *field = w.formFMW()->findChild<QLineEdit *>("CntrFileFirm");
    field->setText("\"/tmp/a'b.hexc\"");
    EXPECT_EQ(field->text(), "/tmp/ab.hexc");
    EXPECT_EQ(w.settings().firmwareFile, "/tmp/ab.hexc");
}

TEST_F(FirmwarePageTest, TheDebugViewSwapsTheManualButtonsAtOnce)
{
    TFormMain &w = connectTo();
    auto *manual = w.formFMW()->findChild<QPushButton *>("btnOpenBL");
    auto *automatic = w.formFMW()->findChild<QPushButton *>("btnAutoFirmware");
    // Read from the settings and not assumed, so the test holds whichever way the default is set.
    const bool debug = w.settings().debug;
    EXPECT_EQ(manual->isHidden(), !debug);
    EXPECT_EQ(automatic->isHidden(), debug);
    w.WMHOTKEY(2); // Ctrl+F2, with the page not opened again
    EXPECT_EQ(manual->isHidden(), debug);
    EXPECT_EQ(automatic->isHidden(), !debug);
}

// The counterpart of the manual flash: there the page sent the controller to its bootloader and no
// notice came, here it was found that way, so the page opens by itself and the log explains.
TEST_F(FirmwarePageTest, AControllerFoundInItsBootloaderIsReportedWithTheWayOut)
{
    sim::Scenario scenario;
    scenario.controllers[0].startInBootloader = true;
    m_backend = std::make_shared<sim::VirtualBackend>(scenario, m_clock);
    m_backendOverride = m_backend;
    m_connect = "ANY";
    TFormMain &w = open();
    w.TmrEnumUSB()->stop();
    w.TmrAutoFRM()->stop();
    settle(w);
    ASSERT_TRUE(w.bootloaderConnected());
    EXPECT_TRUE(log(w).contains("did not finish")) << log(w).toStdString();
    EXPECT_TRUE(w.formFMW()->isVisible());
}

TEST_F(FirmwarePageTest, UserUpdateRunsElevenToSeventeenAndRestoresTheProfile)
{
    sim::ControllerScenario s;
    // what a controller built as V08 + Sarvik-20 base + Meridian ORIN grip remembers
    s.image[1022] = 9;
    s.image[1020] = 1;
    s.image[1018] = 19;
    s.image[1017] = 0;
    s.image[1016] = 0;
    // The date the controller reports once it has been flashed. The restore depends on it, as the
    // test with the older date shows.
    s.flashedFirmwareDate = "20240124";
    TFormMain &w = connectTo(s);
    useFile(w, firmwareFile(40));
    // Set to a base other than the remembered 1, so finding 1 at the end proves that it came from
    // the controller and not from the editor.
    w.document().select(selectControl("pfl_base"), 0);
    watchRuns(w);

    w.autoFirmware()->btnAutoFirmwareClick();
    ASSERT_EQ(m_messages.texts().size(), 1);
    EXPECT_TRUE(m_messages.texts()[0].startsWith("Warning, the firmware update will be processed out automatically"));
    EXPECT_EQ(work::number(w.autoFirmware()->state()), 11);
    // The work timer ticks once a second during the run and goes back to 100 ms at the end.
    EXPECT_EQ(w.TmrAutoFRM()->interval(), 1000);
    EXPECT_FALSE(w.workspace()->isVisible());

    std::vector<int> states;
    for (int i = 0; i < 40 && work::number(w.autoFirmware()->state()) != 0; ++i) {
        states.push_back(work::number(w.autoFirmware()->state()));
        tick(w);
    }
    // Removes only neighbouring repeats, so the comparison checks the order of the states as well
    // as their presence.
    states.erase(std::unique(states.begin(), states.end()), states.end());
    EXPECT_EQ(states, (std::vector<int> { 11, 12, 13, 14, 15, 16, 17 }));
    EXPECT_EQ(work::number(w.autoFirmware()->state()), 0);
    EXPECT_EQ(w.document().selected(selectControl("pfl_base")), 1) << "the base the controller remembers";
    EXPECT_EQ(w.document().selectedText(selectControl("pfl_grip")), "[FLIGHT GRIP] KXR Meridian ORIN");
    EXPECT_EQ(controller().flashedPages().size(), 40u);
    // Two separate ends are logged: first the flash is done, then the profile is restored. The
    // failure tests below tell them apart.
    EXPECT_TRUE(log(w).contains("Auto firmware update - done."));
    EXPECT_TRUE(log(w).endsWith("Update finished. Profile restored. Please recalibrate the device."));
    ASSERT_EQ(m_runs.size(), 1u) << "one run, one outcome";
    EXPECT_EQ(m_runs[0].run, AutoFirmware::Run::UserUpdate);
    EXPECT_EQ(m_runs[0].result, AutoFirmware::Result::Finished);
    EXPECT_EQ(m_runs[0].message, "Update finished. Profile restored. Please recalibrate the device.");
    EXPECT_TRUE(w.workspace()->isVisible());
    EXPECT_TRUE(w.pageImage("img_fmw")->isEnabled()) << "the page images come back after the run";
    EXPECT_EQ(w.TmrAutoFRM()->interval(), 100);
}

// a flash that did not go through never ends in "done": the controller keeps its profile
TEST_F(FirmwarePageTest, UserUpdateWhoseFlashFailsSaysSoAndLeavesTheProfile)
{
    sim::ControllerScenario s;
    s.image[1022] = 9;
    s.image[1020] = 1; // a base the restore would rebuild
    // The controller refuses page 3 of the 10, so the flash breaks off part of the way.
    s.faults.refusePage = 3;
    TFormMain &w = connectTo(s);
    useFile(w, firmwareFile(10));
    // Kept to show after the run that the editors still hold the same profile.
    const std::string name = w.document().text(textControl("dev_name"));
    m_messages.clear();
    watchRuns(w);

    w.autoFirmware()->btnAutoFirmwareClick();
    runUntilIdle(w);
    ASSERT_EQ(m_runs.size(), 1u);
    EXPECT_EQ(m_runs[0].result, AutoFirmware::Result::Failed);
    EXPECT_EQ(m_runs[0].message, kUpdateFlashFailed);
    EXPECT_EQ(work::number(w.autoFirmware()->state()), 0);
    EXPECT_FALSE(log(w).contains("Auto firmware update - done.")) << log(w).toStdString();
    EXPECT_FALSE(log(w).contains("Profile restored"));
    EXPECT_TRUE(log(w).endsWith(QString::fromUtf8(kUpdateFlashFailed.data(), kUpdateFlashFailed.size())))
        << log(w).toStdString();
    EXPECT_EQ(w.document().text(textControl("dev_name")), name) << "the editors were not reset";
    EXPECT_TRUE(w.workspace()->isVisible());
}

// with "Clear profile on firmware update" the restart clears the profile before the flash; a
// flash that then fails writes back the profile read before the run, or says it is gone
TEST_F(FirmwarePageTest, UserUpdateWhoseFlashFailsOverAClearedProfileWritesItBack)
{
    // The first pass has a good read to fall back on. In the second the read at connect fails its
    // check, so there is nothing to write back once the profile has been cleared.
    for (const bool read : { true, false }) {
        sim::ControllerScenario s;
        s.faults.refusePage = 3;
        if (!read)
            s.faults.wrongCrc = sim::Faults::Crc::A; // the read at connect fails
        TFormMain &w = connectTo(s);
        w.settings().resetConfigOnFirmwareUpdate = true;
        useFile(w, firmwareFile(10));
        ASSERT_EQ(w.transfer().lastGood().has_value(), read) << "only a good read keeps a profile";
        // Taken before the run, as the flash is preceded by the clearing.
        const sim::Image before = controller().memory();
        watchRuns(w);

        w.autoFirmware()->btnAutoFirmwareClick();
        runUntilIdle(w);
        ASSERT_EQ(m_runs.size(), 1u) << read;
        EXPECT_EQ(m_runs[0].result, AutoFirmware::Result::Failed) << read;
        const std::string_view last = read ? kUpdateFlashFailedWrittenBack : kUpdateFlashFailedCleared;
        EXPECT_EQ(m_runs[0].message, last) << read;
        EXPECT_TRUE(log(w).endsWith(QString::fromUtf8(last.data(), last.size()))) << log(w).toStdString();
        EXPECT_EQ(work::number(w.autoFirmware()->state()), 0) << read;
        // Asks the backend directly what the controller now calls itself: its own name with the
        // profile back, or the name it uses with none.
        const auto found = m_backend->enumerate();
        ASSERT_TRUE(found && !found->empty());
        if (read) {
            EXPECT_EQ(found->front().productName, "KXR Virtual Joystick") << "the controller has its profile back";
            // Compares the first 896 bytes, the same number as the manual flash reports when it
            // clears the EEPROM.
            EXPECT_TRUE(std::equal(before.begin(), before.begin() + 896, controller().memory().begin()));
        } else {
            EXPECT_EQ(found->front().productName, "KXR-DEVICE(NO PROFILE)");
        }
        // Each pass needs its own window and controller, so this one is closed before the next
        // connects.
        close();
    }
}

// the controller is not sent to its bootloader for a file that cannot be flashed
TEST_F(FirmwarePageTest, AFirmwareFileThatCannotBeFlashedStopsEitherRunBeforeTheBootloader)
{
    struct Case {
        const char *name;
        bool missing;
        bool batch;
    };
    const Case cases[] = {
        { "user update, missing file", true, false },
        { "user update, a line that is no page", false, false },
        { "batch, missing file", true, true },
        { "batch, a line that is no page", false, true },
    };
    for (const Case &c : cases) {
        TFormMain &w = connectTo();
        // Ten good pages come before the bad line, so the file has to be checked to its end before
        // the run starts.
        const auto file = c.missing ? m_dir / "gone.hexc" : firmwareFile(10, "NOT A PAGE LINE\r\n");
        useFile(w, file);
        // The batch also refuses to run without a PCB choice; making one here leaves the file as
        // the only reason to stop.
        w.document().select(selectControl("dev_pcb_new"), 9);
        // Recording starts after the connect, so the requests checked below are those of the run.
        controller().setRecording(true);
        m_messages.clear();
        watchRuns(w);

        if (c.batch)
            w.autoFirmware()->startBatch();
        else
            w.autoFirmware()->btnAutoFirmwareClick();
        runUntilIdle(w);
        ASSERT_EQ(m_runs.size(), 1u) << c.name;
        EXPECT_EQ(m_runs[0].run, c.batch ? AutoFirmware::Run::Batch : AutoFirmware::Run::UserUpdate) << c.name;
        EXPECT_EQ(m_runs[0].result, AutoFirmware::Result::Refused) << c.name;
        if (c.missing)
            EXPECT_EQ(m_runs[0].message, kNoFirmwareFileText) << c.name;
        else
            EXPECT_NE(m_runs[0].message.find("page"), std::string::npos) << c.name << ": " << m_runs[0].message;
        ASSERT_EQ(m_messages.texts().size(), 1) << c.name << ": told, and no update question";
        EXPECT_EQ(m_messages.texts()[0].toStdString(), m_runs[0].message) << c.name;
        EXPECT_EQ(work::number(w.autoFirmware()->state()), 0) << c.name;
        EXPECT_TRUE(w.joystickConnected()) << c.name;
        // Goes through the recorded requests one by one, since a connected joystick at the end
        // would not rule out a trip to the bootloader and back.
        for (const auto &r : controller().requests())
            EXPECT_NE(r.command, static_cast<std::uint8_t>(Command::EnterBootloader)) << c.name;
        close();
    }
}

// the restore builds on what the controller runs: an outdated firmware makes the wizard refuse,
// and the run's last line says the profile was not restored
TEST_F(FirmwarePageTest, UserUpdateWhoseRestoreIsRefusedSaysTheProfileWasNotRestored)
{
    sim::ControllerScenario s;
    s.image[1022] = 9;
    s.image[1020] = 1;
    s.image[1018] = 19;
    // Read together with the image bytes above: there is a profile to restore, but the firmware it
    // would be built on is too old.
    s.flashedFirmwareDate = "20230101"; // the file holds an older firmware than the tool needs
    TFormMain &w = connectTo(s);
    useFile(w, firmwareFile(10));
    // Counted before the run; the same count afterwards shows that no profile was applied.
    const int applies = controller().applyCount();
    m_messages.clear();
    watchRuns(w);

    w.autoFirmware()->btnAutoFirmwareClick();
    runUntilIdle(w);
    EXPECT_EQ(work::number(w.autoFirmware()->state()), 0);
    ASSERT_EQ(m_runs.size(), 1u);
    EXPECT_EQ(m_runs[0].result, AutoFirmware::Result::Failed);
    EXPECT_EQ(m_runs[0].message, kUpdateRestoreFailed);
    EXPECT_TRUE(log(w).contains("Auto firmware update - done.")) << "the flash itself went through";
    EXPECT_TRUE(log(w).endsWith(QString::fromUtf8(kUpdateRestoreFailed.data(), kUpdateRestoreFailed.size())))
        << log(w).toStdString();
    EXPECT_TRUE(m_messages.texts().join("|").contains("20230101")) << m_messages.texts().join("|").toStdString();
    EXPECT_EQ(controller().applyCount(), applies) << "nothing was written on the outdated controller";
}

// CREATE PROFILE checks the controller's firmware, not the tool's own
TEST_F(FirmwarePageTest, TheWizardRefusesToBuildOnAnOutdatedController)
{
    sim::ControllerScenario s;
    // This is the date the controller reports from the start, unlike flashedFirmwareDate, which
    // needs a flash first.
    s.firmwareDate = "20230101";
    TFormMain &w = connectTo(s);
    w.settings().autoSaveCalibration = true;
    const int applies = controller().applyCount();
    m_messages.clear();
    w.formHELP()->BtnProfileWizardClick();
    ASSERT_EQ(m_messages.texts().size(), 1) << m_messages.texts().join("|").toStdString();
    EXPECT_TRUE(m_messages.texts()[0].contains("20230101")) << m_messages.texts()[0].toStdString();
    EXPECT_EQ(controller().applyCount(), applies);
}

// the batch writes a new identity on purpose: no question stops it, and it says FINISHED only
// after the controller took the profile
TEST_F(FirmwarePageTest, BatchRunsOneToNineOnAControllerWhoseIdentityChanges)
{
    TFormMain &w = connectTo();
    useFile(w, firmwareFile(10));
    // The name to look for at the end. The backend reports it as the product name only if the
    // profile was written and the controller came back with it.
    w.document().setText(textControl("dev_name"), "KXR BATCH STICK");
    w.document().select(selectControl("dev_pcb_new"), 9);
    m_messages.clear();
    watchRuns(w);

    w.autoFirmware()->BtnAutoFrmONClick();
    const auto states = runUntilIdle(w);
    ASSERT_EQ(m_runs.size(), 1u);
    EXPECT_EQ(m_runs[0].run, AutoFirmware::Run::Batch);
    EXPECT_TRUE(m_runs[0].ok()) << m_runs[0].message;
    EXPECT_EQ(m_runs[0].message, "[9/9] FINISHED");
    const QString batch = w.findChild<QPlainTextEdit *>("LogAutoFMW")->toPlainText();
    EXPECT_EQ(states, (std::vector<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9 })) << batch.toStdString();
    EXPECT_TRUE(batch.endsWith("[9/9] FINISHED")) << batch.toStdString();
    // An empty list means that the changed identity led to no question, which would have held up
    // an unattended run.
    EXPECT_TRUE(m_messages.texts().isEmpty()) << m_messages.texts().join("|").toStdString();
    const auto found = m_backend->enumerate();
    ASSERT_TRUE(found);
    ASSERT_FALSE(found->empty());
    EXPECT_EQ(found->front().productName, "KXR BATCH STICK");
}

TEST_F(FirmwarePageTest, BatchWhoseFlashFailsStopsThereAndWritesNothing)
{
    sim::ControllerScenario s;
    s.faults.refusePage = 2;
    TFormMain &w = connectTo(s);
    useFile(w, firmwareFile(10));
    w.document().select(selectControl("dev_pcb_new"), 9);
    // The batch writes the profile after the flash, so the count must not move when the flash
    // fails.
    const int applies = controller().applyCount();
    watchRuns(w);

    w.autoFirmware()->BtnAutoFrmONClick();
    runUntilIdle(w);
    ASSERT_EQ(m_runs.size(), 1u);
    EXPECT_EQ(m_runs[0].result, AutoFirmware::Result::Failed);
    EXPECT_EQ(m_runs[0].message, kBatchFlashFailed);
    const QString batch = w.findChild<QPlainTextEdit *>("LogAutoFMW")->toPlainText();
    EXPECT_TRUE(batch.endsWith(QString::fromUtf8(kBatchFlashFailed.data(), kBatchFlashFailed.size())))
        << batch.toStdString();
    // The run stops before step 6 is logged, although the batch has nine steps.
    EXPECT_FALSE(batch.contains("[6/9]")) << batch.toStdString();
    EXPECT_EQ(controller().applyCount(), applies);
}

// a second run asked for while one goes leaves that run's panel as it is
TEST_F(FirmwarePageTest, StartingTheBatchDuringTheUserUpdateChangesNothing)
{
    TFormMain &w = connectTo();
    useFile(w, firmwareFile(10));
    w.document().select(selectControl("dev_pcb_new"), 9);
    w.autoFirmware()->btnAutoFirmwareClick();
    // The panel's text as the running update left it; the second start must not replace it.
    const QString step = w.findChild<QLabel *>("lbl_fmwstate")->text();
    w.autoFirmware()->BtnAutoFrmONClick();
    // Still the first state of the user update, not state 1, where a batch begins.
    EXPECT_EQ(work::number(w.autoFirmware()->state()), 11);
    EXPECT_EQ(w.findChild<QLabel *>("lbl_fmwstate")->text(), step);
    EXPECT_FALSE(w.findChild<QPlainTextEdit *>("LogAutoFMW")->isVisible());
}

TEST_F(FirmwarePageTest, TheHardwareKeyGoesWithItsController)
{
    sim::ControllerScenario s;
    // With the block already stamped, the key can be read without the stamping done on a first
    // connect.
    s.identity[0].fill(0x1234); // a stamped block 0
    TFormMain &w = connectTo(s);
    EXPECT_FALSE(w.formFMW()->hwidkey().isEmpty());
    controller().unplug();
    settle(w);
    EXPECT_FALSE(w.joystickConnected());
    EXPECT_TRUE(w.formFMW()->hwidkey().isEmpty()) << "the next controller's backups must not land in its folder";
}

// The start button is also the cancel button: pressing it in state 11 brings the run back to 0 and
// shows the workspace again. A start is refused as long as the shift tool's named mutex is held.
TEST_F(FirmwarePageTest, SecondPressCancelsAndTheShiftToolBlocksTheStart)
{
    TFormMain &w = connectTo();
    useFile(w, firmwareFile(10));
    w.autoFirmware()->btnAutoFirmwareClick();
    EXPECT_EQ(work::number(w.autoFirmware()->state()), 11);
    w.autoFirmware()->btnAutoFirmwareClick();
    EXPECT_EQ(work::number(w.autoFirmware()->state()), 0);
    EXPECT_TRUE(w.workspace()->isVisible());

    // The runtime directory is set before the mutex is taken and lasts to the end of the test, so
    // the page's own check runs under the same setting.
    ScopedEnv runtime("XDG_RUNTIME_DIR", m_dir.path().string());
    NamedMutex shift;
    // Held until the test ends, this lock stands in for a running shift tool.
    ASSERT_TRUE(shift.acquire("KXR_SHIFT"));
    m_messages.clear();
    w.autoFirmware()->btnAutoFirmwareClick();
    EXPECT_EQ(m_messages.texts(), QStringList { "Please close program 'KXR Shift Tool'." });
    EXPECT_EQ(work::number(w.autoFirmware()->state()), 0);
}

TEST_F(FirmwarePageTest, BatchNeedsAPcbChoice)
{
    TFormMain &w = connectTo();
    useFile(w, firmwareFile(10));
    w.document().select(selectControl("dev_pcb_new"), 0);
    // Remembered before either press. The refused start must leave the setting alone, and the
    // cancelled one must put it back after switching it off.
    const bool autoRead = w.settings().autoReadConfig;
    w.autoFirmware()->BtnAutoFrmONClick();
    EXPECT_EQ(m_messages.texts(), QStringList { "ERROR. Device PCB[f03]." });
    EXPECT_EQ(work::number(w.autoFirmware()->state()), 0);
    EXPECT_EQ(w.settings().autoReadConfig, autoRead);

    w.document().select(selectControl("dev_pcb_new"), 9);
    w.autoFirmware()->BtnAutoFrmONClick();
    EXPECT_EQ(work::number(w.autoFirmware()->state()), 1);
    EXPECT_FALSE(w.settings().autoReadConfig) << "no reading back while the batch writes";
    // The cancel comes straight after the start, so the setting is given back even when no step
    // has been worked through.
    w.autoFirmware()->BtnCancelAFMRClick();
    EXPECT_EQ(work::number(w.autoFirmware()->state()), 0);
    EXPECT_EQ(w.settings().autoReadConfig, autoRead);
}

TEST_F(FirmwarePageTest, ASaveKeepsABackupNamedAfterTheHardwareKey)
{
    TFormMain &w = connectTo();
    const QString key = w.formFMW()->hwidkey();
    ASSERT_FALSE(key.isEmpty());
    w.btnRead_MKClick();
    // The profile is read before it is written, and each step is confirmed, so a missing backup
    // cannot be blamed on a failed transfer.
    ASSERT_TRUE(m_outcomes.done(ProfileTransfer::Kind::Read));
    w.btnWrite_MKClick();
    ASSERT_TRUE(m_outcomes.done(ProfileTransfer::Kind::Write)) << m_messages.texts().join("|").toStdString();
    const auto folder = m_dir / "localappdata" / "KELDAR" / "PROFILES" / key.toStdString();
    std::vector<std::filesystem::path> files;
    for (const auto &e : std::filesystem::directory_iterator(folder))
        files.push_back(e.path());
    // One file after a read and a write: the read leaves no copy, the write leaves one.
    ASSERT_EQ(files.size(), 1u);
    // The name starts with 8 digits, a hyphen and 6 digits, then another hyphen, a free part and
    // the ending .XML.
    EXPECT_TRUE(QRegularExpression("^\\d{8}-\\d{6}-.+\\.XML$")
                    .match(QString::fromStdString(files[0].filename().string()))
                    .hasMatch())
        << files[0];
}

// The key must be dropped when its controller goes. If B's failed identity read left A's key in
// place, B's profile would be filed with A's.
TEST_F(FirmwarePageTest, ABackupGoesToTheFolderOfTheControllerItWasReadFrom)
{
    // A is stamped; B, plugged in after A went, does not answer its identity read
    sim::ControllerScenario a;
    a.identity[0].fill(0x1234);
    sim::ControllerScenario b;
    b.faults.refuseIdentity = true;
    sim::Scenario scenario;
    scenario.controllers = { a, b };
    m_backend = std::make_shared<sim::VirtualBackend>(scenario, m_clock);
    // Unplugged before the window opens, so A is the one that gets connected first.
    m_backend->controller(1).unplug();
    m_backendOverride = m_backend;
    m_connect = "ANY";
    TFormMain &w = open();
    w.TmrEnumUSB()->stop();
    w.TmrAutoFRM()->stop();
    // Repeats the search for devices by hand and then polls three times, which stands for the
    // stopped timers after each plug or unplug.
    auto enumerate = [&] {
        for (int i = 0; i < 60; ++i)
            w.TmrEnumUSBTimer();
        poll(w, 3);
    };
    enumerate();
    const QString keyOfA = w.formFMW()->hwidkey();
    ASSERT_FALSE(keyOfA.isEmpty());

    m_backend->controller(0).unplug();
    // Tells the window that the devices changed; the ticks that follow then find out what is
    // there.
    w.HIDDeviceChange();
    enumerate();
    EXPECT_FALSE(w.joystickConnected());
    m_backend->controller(1).plug();
    w.HIDDeviceChange();
    enumerate();
    ASSERT_TRUE(w.joystickConnected());
    EXPECT_TRUE(w.formFMW()->hwidkey().isEmpty()) << "B's identity was not read";

    w.btnWrite_MKClick();
    ASSERT_TRUE(m_outcomes.done(ProfileTransfer::Kind::Write)) << m_messages.texts().join("|").toStdString();
    // The write has to reach B even though no key is known for it.
    EXPECT_EQ(m_backend->controller(1).applyCount(), 1);
    const auto profiles = m_dir / "localappdata" / "KELDAR" / "PROFILES";
    // A was never saved in this test, so its folder could exist only if B's copy had gone there.
    EXPECT_FALSE(std::filesystem::exists(profiles / keyOfA.toStdString())) << "B's profile in A's folder";
}

TEST_F(FirmwarePageTest, AFailedBackupIsReportedAndTheSaveStillSucceeds)
{
    TFormMain &w = connectTo();
    // a file where the folder should be
    std::filesystem::create_directories(m_dir / "localappdata" / "KELDAR");
    // With a plain file holding the name, neither the folder nor a backup in it can be created.
    std::ofstream(m_dir / "localappdata" / "KELDAR" / "PROFILES") << "x";
    w.btnRead_MKClick();
    // Drops what the read may have said, so the text found below belongs to the write.
    m_messages.clear();
    w.btnWrite_MKClick();
    EXPECT_TRUE(m_outcomes.done(ProfileTransfer::Kind::Write));
    EXPECT_EQ(controller().applyCount(), 1);
    EXPECT_TRUE(m_messages.texts().join("|").contains("backup copy could not be written"))
        << m_messages.texts().join("|").toStdString();
}

// ---- the page alone on the session: no main window, the controller's firmware object behind it

TEST(FirmwarePageAlone, TheManualStepsFollowTheConnectionWhileThePageIsOnShow)
{
    TempDir dir;
    ScopedEnv appData("LOCALAPPDATA", (dir.path() / "localappdata").string());
    auto scenario = sim::defaultScenario();
    scenario.controllers[0].buttons.clear();
    SessionFixture f(scenario);
    ToolSession &s = f.session();
    // The step-by-step buttons are the ones shown in the debug view.
    f.settings.debug = true;
    TFormFMW page(nullptr, s.firmware);
    page.setDeviceController(&s.controller);
    page.setContext({ &f.settings, &s.connection.state(), &f.store });
    page.show();
    auto *open = page.findChild<QPushButton *>("btnOpenBL");
    auto *start = page.findChild<QPushButton *>("btnStartFirmware");
    auto *leave = page.findChild<QPushButton *>("btnCloseBL");
    EXPECT_FALSE(open->isEnabled()) << "nothing connected";

    f.discover();
    EXPECT_TRUE(open->isEnabled());
    EXPECT_FALSE(start->isEnabled());
    page.findChild<QLineEdit *>("CntrFileFirm")
        ->setText(QString::fromStdString(writeFirmwareFile(dir / "firmware.hexc", 5).string()));
    // Collects one outcome per step, in the order they finish, for the check at the end.
    std::vector<ControllerFirmware::Outcome> steps;
    QObject::connect(
        &s.firmware, &ControllerFirmware::finished, [&](const ControllerFirmware::Outcome &o) { steps.push_back(o); });

    // Does what the main window tests leave to the window: reports the device change and runs the
    // search ticks, so the connection sees the controller in its new mode.
    const auto settle = [&] {
        s.connection.HIDDeviceChange();
        for (int i = 0; i < 60; ++i)
            s.connection.TmrEnumUSBTimer();
    };
    // click() does nothing on a disabled button, so each press below also depends on the button
    // having been enabled in time.
    open->click();
    settle();
    ASSERT_TRUE(s.connection.bootloaderConnected());
    // the page never left the screen: what is enabled followed the connection anyway
    EXPECT_TRUE(start->isEnabled());
    EXPECT_TRUE(leave->isEnabled());
    EXPECT_FALSE(open->isEnabled());

    start->click();
    EXPECT_EQ(f.controller().pages().size(), 5u);
    EXPECT_TRUE(page.logText().contains("Write page ok [5/5]")) << page.logText().toStdString();
    leave->click();
    settle();
    EXPECT_TRUE(s.connection.joystickConnected());
    EXPECT_TRUE(open->isEnabled());
    // Three outcomes for three presses, so no step reported twice or started another by itself.
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].step, ControllerFirmware::Step::EnterBootloader);
    EXPECT_EQ(steps[1].step, ControllerFirmware::Step::Flash);
    EXPECT_EQ(steps[2].step, ControllerFirmware::Step::LeaveBootloader);
    for (const auto &o : steps)
        EXPECT_TRUE(o.ok()) << o.message;
}

// A flash asked for while the controller still runs as a joystick ends at once with one failed
// outcome, and the page's log gives the same reason.
TEST(FirmwarePageAlone, AFlashWithoutABootloaderFailsAndSaysWhy)
{
    SessionFixture f(sim::defaultScenario());
    ToolSession &s = f.session();
    TFormFMW page(nullptr, s.firmware);
    page.setDeviceController(&s.controller);
    page.setContext({ &f.settings, &s.connection.state(), &f.store });
    f.discover();
    std::vector<ControllerFirmware::Outcome> steps;
    QObject::connect(
        &s.firmware, &ControllerFirmware::finished, [&](const ControllerFirmware::Outcome &o) { steps.push_back(o); });
    // The slot is called directly: the test above shows the button disabled in this state, so a
    // click would never reach it.
    page.btnStartFirmwareClick();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].result, ControllerFirmware::Result::Failed);
    EXPECT_EQ(steps[0].message, kNoBootloaderText);
    EXPECT_TRUE(page.logText().contains(QString::fromUtf8(kNoBootloaderText.data(), kNoBootloaderText.size())));
    // The failed start must not leave the firmware object marked as busy.
    EXPECT_FALSE(s.firmware.flashing());
}

} // namespace
} // namespace kxr::test
