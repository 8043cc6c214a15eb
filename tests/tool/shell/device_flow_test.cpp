/*
 * Checks how the main window finds, reads, writes, polls and loses a controller, with a simulated
 * backend in place of hardware. A test builds a scenario, opens the window through start(), lets
 * enumerate() find the device, then calls poll(), where the third round sets off the automatic
 * profile read. That order matters: before the read, the document does not hold the controller's
 * profile, and the fault positions are counted in transfers from the connect on. Window and test
 * share one backend, so device memory, apply counts and unplugging can be compared directly with
 * what the window shows.
 */
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/profile/profile_conversion.h"
#include "core/profile/profile_document.h"
#include "device/capture/capture_file.h"
#include "platform/trace.h"
#include "sim/image_seal.h"
#include "sim/scenario_json.h"
#include "sim/virtual_backend.h"
#include "tests/tool/shell/main_window_fixture.h"
#include "tool/dialogs/uFormMSG.h"
#include "tool/pages/axes/uFormAXS.h"
#include "tool/pages/buttons/uFormBTN.h"
#include "tool/session/device_controller.h"
#include "tool/widgets/page_window.h"

using namespace std::chrono_literals;

namespace {

// The main window against virtual controllers, everything driven by hand on a virtual clock.
class DeviceFlowTest : public testing::Test, public kxr::test::MainWindowFixture {
protected:
    TFormMain &start(kxr::sim::Scenario scenario = {}, QString connect = "ANY")
    {
        // The backend, its override and the connect choice are set before open(), so that the
        // window comes up with them already in place.
        m_backend = std::make_shared<kxr::sim::VirtualBackend>(scenario, m_clock);
        m_backendOverride = m_backend;
        m_connect = connect;
        TFormMain &w = open();
        // Both timers are stopped once the window exists. From then on a device search or a status
        // poll happens just where a test calls it, which keeps the transfer counts repeatable.
        w.TmrEnumUSB()->stop();
        w.TmrAutoFRM()->stop();
        return w;
    }
    void enumerate(TFormMain &w)
    {
        // Calls the timer's handler directly, 60 ticks in a row, without waiting for real time.
        // One tick is not relied on to finish a search.
        for (int i = 0; i < 60; ++i)
            w.TmrEnumUSBTimer();
    }
    std::string axisCell(TFormMain &w, std::size_t row, const char *caption)
    {
        // Columns are looked up by caption, so the tests do not depend on column order. The lookup
        // result is dereferenced unchecked: the caption must exist in the axes table.
        auto &doc = w.document();
        return doc.cell(kxr::TableId::Axes, row, *doc.columnIndexByCaption(kxr::TableId::Axes, caption));
    }

    // The same object the window uses through m_backendOverride. Each start() replaces it, so
    // references into an earlier backend must not be used after another start().
    std::shared_ptr<kxr::sim::VirtualBackend> m_backend;
    // Answers message boxes in place of a user and keeps their texts. It lives as long as the
    // fixture, so a test that opens several windows has to clear it in between.
    ScopedMessageAnswer m_messages;
};

} // namespace

TEST_F(DeviceFlowTest, ConnectsTheRequestedControllerAndReadsItsProfileOnItsOwn)
{
    TFormMain &w = start();
    enumerate(w);
    ASSERT_TRUE(w.joystickConnected());
    ASSERT_EQ(w.deviceRows().size(), 1u);
    EXPECT_EQ(w.windowTitle(),
        "KXR Configuration Tool [KXR-JOY-20240124] Connected to device [KXR Virtual Joystick/3344/0101]");
    EXPECT_TRUE(w.state().check_joy);
    // The board selection is already filled in by the connect, before any profile has been read.
    EXPECT_EQ(w.document().selected(kxr::selectControl("dev_pcb")), 9);
    // Finding the device does not load the profile yet; the polls below bring that about.
    EXPECT_FALSE(w.state().config_loaded);

    poll(w, 3);
    EXPECT_TRUE(w.state().config_loaded);
    EXPECT_TRUE(m_messages.texts().isEmpty()) << m_messages.texts().join("|").toStdString();
    // The setup block sits at the very start of device memory, so the comparison begins at offset
    // 0 and runs for the length of the record's setup.
    const auto &mem = m_backend->controller(0).memory();
    EXPECT_TRUE(std::equal(w.record().setup().begin(), w.record().setup().end(), mem.begin()));
    EXPECT_NE(w.findChild<QLabel *>("joy_uptime")->text(), "--:--:--");
}

// Colours come from palettes and the style: a style sheet gives every widget beneath it a rule
// cache of its own, which once made up most of the window's memory.
TEST_F(DeviceFlowTest, NoWidgetCarriesAStyleSheetWhateverThePollPaints)
{
    TFormMain &w = start();
    enumerate(w);
    // The panels are opened before polling, because the debug strip is painted only while it is
    // shown; hidden, it would escape the check.
    w.Btn_GUI_ProClick();
    w.Btn_GUI_DebugClick();
    poll(w, 3);
    ASSERT_TRUE(w.state().config_loaded);
    // Checked apart from the widgets: a sheet set on the application does not appear in a widget's
    // own styleSheet().
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    // findChildren() searches recursively by default, so nested pages and panels are covered along
    // with direct children.
    for (const QWidget *child : w.findChildren<QWidget *>())
        EXPECT_TRUE(child->styleSheet().isEmpty()) << child->objectName().toStdString();
}

namespace {

// The default scenario without its scripted buttons and shifts, so that no input changes state
// behind a test's back. A test that needs pressed buttons puts its own in.
kxr::sim::Scenario demo()
{
    kxr::sim::Scenario s = kxr::sim::defaultScenario();
    s.controllers[0].buttons.clear();
    s.controllers[0].shifts.clear();
    return s;
}

// What a controller holds after it took `doc` and sealed it.
kxr::sim::Image expectedImage(kxr::ProfileDocument doc, const kxr::sim::Image &before)
{
    // The document came in by value, so the conversion works on a copy and the window's profile
    // stays as it is.
    kxr::ConfigRecord record;
    kxr::GUI_TO_CNF(doc, record);
    // Starting from the earlier contents keeps each byte that neither the write nor the seal
    // touches.
    kxr::sim::Image image = before;
    // The gap between the setup block and the calibration is expected to read as erased, 0xFF,
    // after a write, whatever it held before.
    std::fill(image.begin() + kxr::device::kSetupSize, image.begin() + kxr::device::kCalibrationBegin, 0xFF);
    std::copy(record.setup().begin(), record.setup().end(), image.begin());
    const auto calibration = record.calibrationBlock();
    std::copy(calibration.begin(), calibration.end(), image.begin() + kxr::device::kCalibrationBegin);
    // Sealing comes last, once setup, gap and calibration have their final bytes; copying anything
    // in afterwards would leave the seal out of step with the image.
    kxr::sim::sealImage(image);
    return image;
}

// connect (2 transfers for the option bytes, 5 for the firmware identity check: stop, the
// block's request and read, the stamp, start), three polls, then the read: 82 transfers
constexpr int kTransfersAfterAutoRead = 2 + 5 + 3 + 82;

} // namespace

TEST_F(DeviceFlowTest, EditedProfileIsSavedVerifiedAndTheControllerComesBackUnderItsNewPid)
{
    TFormMain &w = start(demo());
    enumerate(w);
    poll(w, 3);
    ASSERT_TRUE(w.state().config_loaded);
    // These reads fix the starting values, so that the edits below are known to be applied to a
    // loaded profile and not to empty tables.
    EXPECT_EQ(axisCell(w, 1, "Name"), "X");
    EXPECT_EQ(axisCell(w, 4, "Name"), "Slider");
    EXPECT_EQ(w.document().cell(kxr::TableId::Buttons, 16, 1), "016");

    // one axis, one button and the identity
    auto &doc = w.document();
    doc.setCell(kxr::TableId::Axes, 2, *doc.columnIndexByCaption(kxr::TableId::Axes, "Inversion"), "True");
    doc.setCell(kxr::TableId::Buttons, 17, 1, "3");
    doc.setCell(kxr::TableId::Buttons, 17, 2, "Normal");
    doc.setCell(kxr::TableId::Buttons, 17, 3, "S1");
    doc.setCell(kxr::TableId::Buttons, 17, 4, "False");
    doc.setText(kxr::textControl("dev_pid"), "0102");

    auto &controller = m_backend->controller(0);
    // Has to be worked out after the edits and before the write: it needs the finished document
    // and the memory as it was, and the write changes that memory.
    const auto expected = expectedImage(doc, controller.memory());
    w.btnWrite_MKClick();
    // the new PID is an identity change: warned about, then written
    ASSERT_EQ(m_messages.texts().size(), 1) << m_messages.texts().join("|").toStdString();
    EXPECT_TRUE(m_messages.texts()[0].contains("USB identity")) << m_messages.texts()[0].toStdString();
    EXPECT_TRUE(m_outcomes.done(ProfileTransfer::Kind::Write));
    EXPECT_EQ(controller.applyCount(), 1);
    // Compares the whole memory, so a stray byte outside the edited cells, in the gap or in the
    // seal fails the test too.
    EXPECT_TRUE(controller.memory() == expected);
    EXPECT_FALSE(w.joystickConnected());
    // The PID to look for has already moved to the new one. Without that, the search below would
    // still be after 0101 and miss the restarted controller.
    EXPECT_EQ(w.state().connect_pid_str, "0102");

    // the controller restarts under its new identity and is found again
    w.HIDDeviceChange();
    enumerate(w);
    ASSERT_TRUE(w.joystickConnected());
    EXPECT_EQ(w.windowTitle(),
        "KXR Configuration Tool [KXR-JOY-20240124] Connected to device [KXR Virtual Joystick/3344/0102]");
}

TEST_F(DeviceFlowTest, ReadFailuresAreShownAndLeaveNoHalfProfile)
{
    struct Case {
        const char *name;
        std::function<void(kxr::sim::ControllerScenario &)> apply;
        QString message; // empty: the read succeeds
    };
    // The unplug case counts transfers: connect and three polls use 2 + 5 + 3 = 10, and the read
    // runs up to 92, so 35 falls in the middle of the read. The last case is the one that must
    // succeed, with no message, although one report length is refused.
    const Case cases[] = {
        { "wrong CRC A", [](auto &c) { c.faults.wrongCrc = kxr::sim::Faults::Crc::A; }, "Error CRC16 CFG" },
        { "wrong CRC B", [](auto &c) { c.faults.wrongCrc = kxr::sim::Faults::Crc::B; }, "Error CRC16 HID" },
        { "unplugged during the read", [](auto &c) { c.faults.unplugAfter = 35; },
            "Error GetFeature() No such device" },
        { "37-byte reports refused, 38 taken", [](auto &c) { c.faults.rejectLength = 37; }, "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto s = demo();
        c.apply(s.controllers[0]);
        TFormMain &w = start(s);
        // Planted before the first read, so that three results can be told apart afterwards:
        // "stale" means untouched, "X" means loaded, anything else means reset.
        w.document().setCell(kxr::TableId::Axes, 1, 1, "stale");
        enumerate(w);
        poll(w, 3);
        EXPECT_TRUE(w.state().config_loaded); // a failed read is not repeated on its own
        if (c.message.isEmpty()) {
            EXPECT_TRUE(m_messages.texts().isEmpty()) << m_messages.texts().join("|").toStdString();
            EXPECT_EQ(axisCell(w, 1, "Name"), "X");
        } else {
            // All texts are joined before comparing, so a second message would fail the case as
            // well as a wrong one.
            EXPECT_EQ(m_messages.texts().join("|").toStdString(), c.message.toStdString());
            EXPECT_NE(axisCell(w, 1, "Name"), "stale"); // the editors were reset
            EXPECT_NE(axisCell(w, 1, "Name"), "X");
        }
        EXPECT_TRUE(w.state().check_joy);
        // Each case needs a window and a backend of its own; the message list outlives both and is
        // emptied by hand.
        close();
        m_messages.clear();
    }
}

TEST_F(DeviceFlowTest, FailedWriteOffersThePreviousProfileBack)
{
    auto s = demo();
    // the sixth piece of the setup region fails for good, retry included
    s.controllers[0].faults.failTransfer = kTransfersAfterAutoRead + 1 + 3 * 5 + 1;
    // The fault starts at transfer 92 + 1 + 3 * 5 + 1 = 109: one transfer ahead of the pieces,
    // three for each of five pieces, then the first of the sixth. Two failures cover 109 and its
    // retry at 110, after which writing the old profile back meets no more faults.
    s.controllers[0].faults.failCount = 2;
    TFormMain &w = start(s);
    enumerate(w);
    poll(w, 3);
    auto &controller = m_backend->controller(0);
    // Guards the arithmetic above. If connecting, polling or reading took one transfer more or
    // less, the fault would hit another step, and this stops the test before it misleads.
    ASSERT_EQ(controller.transferCount(), kTransfersAfterAutoRead);
    const auto before = controller.memory();

    w.document().setCell(kxr::TableId::Buttons, 1, 1, "9");
    w.btnWrite_MKClick();
    // The error and the offer to write back arrive in a single message.
    ASSERT_EQ(m_messages.texts().size(), 1);
    EXPECT_TRUE(m_messages.texts()[0].startsWith("Error SetFeature() Input/output error\r\n"));
    EXPECT_TRUE(m_messages.texts()[0].contains("The previous profile was kept."));
    EXPECT_FALSE(m_outcomes.done(ProfileTransfer::Kind::Write));
    // answered yes: the controller holds its old profile again, sealed
    EXPECT_TRUE(controller.memory() == before);
    // The one apply belongs to the write-back; the failed write broke off before reaching its own.
    EXPECT_EQ(controller.applyCount(), 1);
}

TEST_F(DeviceFlowTest, OutdatedFirmwareIsListedConnectedAndRefusedForTransfers)
{
    auto s = demo();
    s.controllers[0].firmwareDate = "20230615";
    TFormMain &w = start(s);
    enumerate(w);
    ASSERT_EQ(w.deviceRows().size(), 1u);
    EXPECT_EQ(w.deviceRows()[0].firmware, "NOT SUPPORTED KXR-JOY-20230615");
    EXPECT_TRUE(w.joystickConnected());
    poll(w, 3);
    // config_loaded stays false here, unlike after a failed read, which counts as done.
    EXPECT_FALSE(w.state().config_loaded); // no automatic read of an unsupported firmware
    // Asking for the read explicitly is refused as well, with both firmware names in the message.
    w.btnRead_MKClick();
    EXPECT_EQ(m_messages.texts(),
        QStringList { "WARNING, Outdated firmware. Please update firmware before continuing.\r\n"
                      "Current:NOT SUPPORTED KXR-JOY-20230615\r\nRequired:KXR-JOY-20240124" });
}

TEST_F(DeviceFlowTest, TwoIdenticalControllersConnectNothing)
{
    auto s = demo();
    // A full copy, so both controllers carry the same identity and differ just in the port set
    // below. That leaves the window nothing to choose by.
    s.controllers.push_back(s.controllers[0]);
    s.controllers[1].port = 5;
    TFormMain &w = start(s);
    enumerate(w);
    EXPECT_FALSE(w.joystickConnected());
    // One warning in spite of 60 search ticks: the message is not repeated while the same devices
    // stay connected.
    ASSERT_EQ(m_messages.texts().size(), 1);
    EXPECT_TRUE(
        m_messages.texts()[0].startsWith("WARNING - Several identical/unconfigured KXR devices are connected:"));
    EXPECT_FALSE(w.findChild<QWidget *>("btnRead_MK")->isEnabled());
}

TEST_F(DeviceFlowTest, BootloaderWinsOverARunningController)
{
    auto s = demo();
    kxr::sim::ControllerScenario boot;
    boot.startInBootloader = true;
    boot.port = 6;
    s.controllers.push_back(boot);
    TFormMain &w = start(s);
    enumerate(w);
    EXPECT_TRUE(w.bootloaderConnected());
    EXPECT_FALSE(w.joystickConnected());
    // The firmware page opens by itself; the test never asks for it.
    EXPECT_TRUE(w.page("FormFMW")->isVisible());
}

TEST_F(DeviceFlowTest, UnplugDropsTheControllerAndClearsTheStatus)
{
    TFormMain &w = start(demo());
    enumerate(w);
    poll(w, 3);
    m_backend->controller(0).unplug();
    // The hot-plug handler is called by hand, and this one call is enough to drop the device, with
    // no search ticks after it.
    w.HIDDeviceChange();
    EXPECT_FALSE(w.joystickConnected());
    EXPECT_EQ(w.findChild<QLabel *>("joy_uptime")->text(), "--:--:--");
    EXPECT_FALSE(w.findChild<QWidget *>("btnRead_MK")->isEnabled());
    // The loaded flag goes back to its state before the first read.
    EXPECT_FALSE(w.state().config_loaded);
    EXPECT_EQ(w.windowTitle(), "KXR Configuration Tool [KXR-JOY-20240124]");
}

TEST_F(DeviceFlowTest, LiveValuesReachTheAxesTableAndTheDebugStrip)
{
    auto s = demo();
    s.controllers[0].buttons = { { 0, 5, true, 0 }, { 0, 9, true, 0 } };
    TFormMain &w = start(s);
    enumerate(w);
    // Three polls lead to the automatic read, and the fourth brings live values on top of the
    // loaded profile.
    poll(w, 4);
    // the table shows them; the profile does not take them in (live values are no edits)
    auto shown = [&](std::size_t row, const char *caption) {
        // Document rows count from 1 and table widget rows from 0, so row 1 is item row 0. The
        // column index is the same in both.
        const auto column = *w.document().columnIndexByCaption(kxr::TableId::Axes, caption);
        return w.formAXS()->TBL_AXS()->item(static_cast<int>(row) - 1, static_cast<int>(column))->text();
    };
    EXPECT_EQ(shown(1, "Raw Value"), QString::number(w.liveStatus().raw[0]));
    EXPECT_TRUE(shown(1, "Value(%)").endsWith("%"));
    // Taken after live values have already arrived; two further polls must leave the profile equal
    // to it.
    const auto profile = w.document().snapshot();
    poll(w, 2);
    EXPECT_TRUE(w.document().snapshot() == profile);
    // Buttons 5 and 9 are both held, and 9 is the one reported.
    EXPECT_EQ(w.state().knpautoset_num, 9);
    // the active row's values also reach the axis editor's indicators
    w.formAXS()->TBL_AXS()->setCurrentCell(0, 1); // axis 1
    // The indicators take their values from a poll, so one is needed after the row is selected.
    poll(w);
    EXPECT_EQ(w.formAXS()->findChild<QSpinBox *>("axs_val_raw")->value(), w.liveStatus().raw[0]);
    // the strip shows below the window with DEBUG, and catches up then
    auto *strip = w.findChild<QWidget *>("pnl_debug_buttons");
    // Button 9 is held, yet its label is not red while the strip is hidden. The click below must
    // colour it at once, without another poll, and label 10 shows that the colour is not given to
    // every button.
    EXPECT_FALSE(strip->findChild<QLabel *>("joy_knp_9")->palette().color(QPalette::Window) == QColor("#c81e1e"));
    w.Btn_GUI_DebugClick();
    EXPECT_TRUE(strip->findChild<QLabel *>("joy_knp_9")->palette().color(QPalette::Window) == QColor("#c81e1e"));
    EXPECT_FALSE(strip->findChild<QLabel *>("joy_knp_10")->palette().color(QPalette::Window) == QColor("#c81e1e"));
}

TEST_F(DeviceFlowTest, MemoryTestNeedsCtrlAndLeavesTheMemoryErased)
{
    TFormMain &w = start(demo());
    enumerate(w);
    // Without Ctrl held the test is refused before it touches the device.
    w.ChkEEPROMClick();
    EXPECT_EQ(m_messages.texts(), QStringList { "Sorry, you do not have permission." });
    m_messages.clear();
    w.FormKeyDown(Qt::Key_Control);
    w.ChkEEPROMClick();
    EXPECT_EQ(m_messages.texts(), QStringList { "Check ok, no errors." });
    // The earlier profile is not put back: the whole memory reads 0xFF after a successful test.
    for (auto b : m_backend->controller(0).memory())
        ASSERT_EQ(b, 0xFF);
    EXPECT_TRUE(w.state().check_joy);
}

TEST_F(DeviceFlowTest, UnplugWhileTheWriteBackQuestionIsOpenTouchesNoGoneDevice)
{
    auto s = demo();
    // Same fault position as in the failed-write test, transfer 109, so the write breaks off on
    // the sixth setup piece and the question comes up.
    s.controllers[0].faults.failTransfer = kTransfersAfterAutoRead + 1 + 3 * 5 + 1;
    s.controllers[0].faults.failCount = 2;
    TFormMain &w = start(s);
    enumerate(w);
    poll(w, 3);
    auto &controller = m_backend->controller(0);
    // the pilot pulls the cable while the question is up; the question's own event loop runs
    // the hot-plug handler
    bool pulled = false;
    // The hook runs for each message shown. The flag is set before the unplug, so the later
    // "device lost" message, or one raised from within the handler, does not pull the cable twice.
    m_messages.setWhileShown([&] {
        if (pulled)
            return;
        pulled = true;
        controller.unplug();
        w.HIDDeviceChange();
    });
    w.document().setCell(kxr::TableId::Buttons, 1, 1, "9");
    w.btnWrite_MKClick();
    // The question is answered yes, but the device has gone by then, so the write-back ends in the
    // second message and not in a transfer.
    ASSERT_EQ(m_messages.texts().size(), 2);
    EXPECT_TRUE(m_messages.texts()[0].contains("Write the previous profile back to the device?"));
    EXPECT_EQ(m_messages.texts()[1], "Error. USB device lost");
    EXPECT_FALSE(w.joystickConnected());
    EXPECT_EQ(controller.applyCount(), 0);
    // Polling is released and the transaction closed even on this path; otherwise a controller
    // plugged in later would find the window still busy.
    EXPECT_TRUE(w.state().check_joy);
    EXPECT_FALSE(w.transactionRunning());
}

TEST_F(DeviceFlowTest, OneFailedPollKeepsTheLastValues)
{
    TFormMain &w = start(demo());
    enumerate(w);
    poll(w, 3);
    auto *uptime = w.findChild<QLabel *>("joy_uptime");
    const QString shown = uptime->text();
    const auto seconds = w.state().device_uptime;
    // A zero uptime would make the comparison below prove nothing.
    ASSERT_GT(seconds, 0u);
    // both tries of the next status read fail
    auto &controller = m_backend->controller(0);
    // No HIDDeviceChange() follows, so the window still believes in the device and the next poll
    // really goes out and fails. With the handler called, the label would fall back to dashes.
    controller.unplug();
    m_clock.advance(1000ms);
    w.btnGetJoyRAWClick();
    EXPECT_EQ(uptime->text(), shown);
    EXPECT_EQ(w.state().device_uptime, seconds);
}

TEST_F(DeviceFlowTest, ChainErrorsReachTheStripAndClearAfterAReload)
{
    auto s = demo();
    s.controllers[0].chainErrors = { 5, 0, 0, 0 };
    TFormMain &w = start(s);
    enumerate(w);
    w.Btn_GUI_DebugClick(); // the strip is shown
    poll(w, 3);
    ASSERT_TRUE(w.state().config_loaded);
    // The strip and the buttons page each have a label named sr_01_err, so the search starts from
    // the parent; from the window it could return either one.
    auto *strip = w.findChild<QWidget *>("pnl_debug_axes")->findChild<QLabel *>("sr_01_err");
    auto *page = w.formBTN()->findChild<QLabel *>("sr_01_err");
    poll(w);
    EXPECT_EQ(strip->text(), "SR1: 5");
    EXPECT_TRUE(strip->palette().color(QPalette::Window) == QColor("#c81e1e"));
    EXPECT_EQ(page->text(), "5"); // the page shows its count, not the strip's text
    EXPECT_FALSE(
        w.findChild<QWidget *>("pnl_debug_axes")->findChild<QLabel *>("sr_02_err")->palette().color(QPalette::Window)
        == QColor("#c81e1e"));
    // the chain recovers: the alarm stays until a profile is loaded again
    {
        // The simulated state is changed under the backend's mutex, and the braces release it
        // before the next poll goes through the backend.
        const std::lock_guard lock(m_backend->mutex());
        m_backend->controller(0).setChainErrors({ 0, 0, 0, 0 });
    }
    poll(w);
    EXPECT_TRUE(strip->palette().color(QPalette::Window) == QColor("#c81e1e"));
    w.btnRead_MKClick();
    ASSERT_TRUE(m_outcomes.done(ProfileTransfer::Kind::Read));
    // The alarm goes out with the read itself. The poll after it shows that it does not return,
    // since the counts are now zero.
    EXPECT_FALSE(strip->palette().color(QPalette::Window) == QColor("#c81e1e"));
    poll(w);
    EXPECT_FALSE(strip->palette().color(QPalette::Window) == QColor("#c81e1e"));
    EXPECT_EQ(page->text(), "0");
}

TEST_F(DeviceFlowTest, PagesTalkToTheControllerThroughTransactionsThatHoldThePoll)
{
    TFormMain &w = start(demo());
    DeviceController &link = w.controller();
    enumerate(w);
    poll(w, 3);
    ASSERT_TRUE(link.joystickConnected());
    int statuses = 0;
    // Connected after the first three polls, so the counter starts at zero and sees later status
    // updates only.
    QObject::connect(&link, &DeviceController::status, [&](const kxr::LiveStatus &) { ++statuses; });
    bool pollHeld = false;
    kxr::Status answer;
    // The first callback works on the session and its result is handed to the second. The return
    // value tells whether the transaction was started at all.
    const bool started = link.transaction<kxr::Status>(
        [&](kxr::ControllerSession &session) {
            // Must be sampled inside the callback: both flags are back to normal by the time
            // transaction() returns.
            pollHeld = !w.state().check_joy && link.busy();
            std::array<std::uint8_t, 1> pcb {};
            return session.transport()->readMemory(static_cast<std::uint16_t>(kxr::sim::kPcbAt), pcb);
        },
        [&](kxr::Status st) { answer = st; });
    EXPECT_TRUE(started);
    EXPECT_TRUE(pollHeld);
    EXPECT_TRUE(answer.ok()) << answer.error();
    EXPECT_FALSE(link.busy());
    EXPECT_TRUE(w.state().check_joy);
    poll(w);
    // Exactly one update, from the poll just made; the transaction itself produced none.
    EXPECT_EQ(statuses, 1);
    // without a controller nothing runs
    m_backend->controller(0).unplug();
    w.HIDDeviceChange();
    EXPECT_FALSE(link.transaction<int>([](kxr::ControllerSession &) { return 1; }));
}

TEST_F(DeviceFlowTest, TheOptionsPanelRecordsTheDeviceTrafficOfALoad)
{
    TFormMain &w = start();
    enumerate(w);
    w.WMHOTKEY(4); // Ctrl+F12: the options panel
    auto *button = w.findChild<QPushButton *>("btn_capture");
    auto *file = w.findChild<QLabel *>("capture_file");
    ASSERT_TRUE(button && file);
    EXPECT_EQ(button->text(), "Record device traffic for a bug report");
    button->click();
    EXPECT_EQ(button->text(), "Stop recording") << m_messages.texts().join("|").toStdString();
    const QString path = file->text();
    EXPECT_TRUE(path.startsWith(QString::fromStdString((location().userFolder / "CAPTURES").string())));

    poll(w, 3); // the automatic LOAD
    ASSERT_TRUE(w.state().config_loaded);
    // Stopped only after the read has finished, so the capture holds all of it.
    button->click();
    EXPECT_EQ(button->text(), "Record device traffic for a bug report");
    // the last lines go to the disk on their own thread; the name shows again once they are in
    for (int i = 0; i < 1000 && file->text().isEmpty(); ++i) {
        // The label changes on this thread, so events have to be processed while waiting. The
        // sleeps add up to about two seconds at most before the check below fails.
        QApplication::processEvents();
        QThread::msleep(2);
    }
    ASSERT_EQ(file->text(), path);

    const auto entries = kxr::capture::readCapture(path.toStdString());
    ASSERT_TRUE(entries.ok()) << entries.error();
    // the controller was open before the capture began: the list and its open come first
    ASSERT_GE(entries->size(), 3u);
    EXPECT_EQ(entries->at(0).kind, kxr::capture::Entry::Kind::List);
    const auto open = std::ranges::find(*entries, kxr::capture::Entry::Kind::Open, &kxr::capture::Entry::kind);
    ASSERT_NE(open, entries->end());
    EXPECT_EQ(open->device.productName, "KXR Virtual Joystick");
    int pieces = 0;
    // Each match adds 1, as a bool converts to an int. The && chain looks at bytes[1] only when 37
    // bytes were answered.
    for (const auto &e : *entries)
        pieces += e.kind == kxr::capture::Entry::Kind::Get && e.reportId == 2 && e.answered == 37 && e.bytes[1] == 1;
    // 41 pieces, half of the 82 transfers that the read takes in kTransfersAfterAutoRead.
    EXPECT_EQ(pieces, 29 + 12) << "every piece of the LOAD, setup and calibration";
}
