/*
 * Runs axis calibration and the simplified axis view against a simulated controller whose X axis
 * follows a scripted travel. The fixture stops the window's timers, so time moves only when a test
 * polls: each poll advances the virtual clock and then asks for one raw reading. The tests open
 * the calibration page from the axes page, poll through the travel, then save or cancel, and
 * compare the axes table and the controller's memory with the script. The last test repeats the
 * grip commands with the page alone on a session.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/axes/calibration.h"
#include "core/image/config_image.h"
#include "core/profile/profile_document.h"
#include "core/profile/profile_schema.h"
#include "sim/scenario_json.h"
#include "sim/virtual_backend.h"
#include "tests/tool/session/session_fixture.h"
#include "tests/tool/shell/main_window_fixture.h"
#include "tool/dialogs/uFormMSG.h"
#include "tool/pages/axes/uFormAXS.h"
#include "tool/pages/calibration/uFormCLBR.h"
#include "tool/pages/lite/uFormLITE.h"

using namespace std::chrono_literals;

namespace {

// Calibration and the simplified view against a virtual controller on a virtual clock.
class CalibrationPageTest : public testing::Test, public kxr::test::MainWindowFixture {
protected:
    // Opens the main window on the scenario and returns once the controller's profile has been
    // read. Both timers are stopped and their work is called by hand, which keeps the number of
    // polls and the virtual time exact. The read uses 3 polls of 1 s, so a test takes over at
    // about 3 s on the clock, and scripted travels have to start later than that.
    TFormMain &start(kxr::sim::Scenario scenario)
    {
        m_backend = std::make_shared<kxr::sim::VirtualBackend>(scenario, m_clock);
        m_backendOverride = m_backend;
        m_connect = "ANY";
        TFormMain &w = open();
        w.TmrEnumUSB()->stop();
        w.TmrAutoFRM()->stop();
        for (int i = 0; i < 60; ++i)
            w.TmrEnumUSBTimer();
        poll(w, 3, 1000ms); // the automatic read
        EXPECT_TRUE(w.state().config_loaded);
        return w;
    }
    void poll(TFormMain &w, int times, std::chrono::milliseconds every)
    {
        for (int i = 0; i < times; ++i) {
            // The clock moves first, so the reading shows the axis where the script has it at the
            // new time.
            m_clock.advance(every);
            w.btnGetJoyRAWClick();
        }
    }
    // Reads a table cell by the caption of its column, so the tests do not depend on column order.
    // The caption must exist, as the lookup's result is dereferenced directly.
    static std::string cell(TFormMain &w, std::size_t row, const char *caption)
    {
        auto &doc = w.document();
        return doc.cell(kxr::TableId::Axes, row, *doc.columnIndexByCaption(kxr::TableId::Axes, caption));
    }
    template <typename T> static T *child(QWidget *parent, const char *name)
    {
        // A missing widget is reported by name with EXPECT, since ASSERT cannot be used in a
        // function that returns a value; the caller then gets null.
        T *found = parent->findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Kept here so that a test can look into the controller's memory and boards after the window
    // has used them.
    std::shared_ptr<kxr::sim::VirtualBackend> m_backend;
    ScopedMessageAnswer m_messages;
};

// The demo controller with X (a KXR_Sens axis) travelling 30000 -> 12000 -> 48000 and resting
// on 30010, after the automatic read is done.
kxr::sim::Scenario travellingX()
{
    kxr::sim::Scenario s = kxr::sim::defaultScenario();
    s.controllers[0].buttons.clear();
    s.controllers[0].shifts.clear();
    // Each point is a time in milliseconds and a raw value. The travel starts at 5 s, after the
    // read, and is back at rest at 13 s. The way up covers 36000 counts in 4 s, which averages 450
    // per 50 ms poll.
    s.controllers[0].travels[0].points = { { 5000, 30000 }, { 7000, 12000 }, { 11000, 48000 }, { 13000, 30010 } };
    return s;
}

} // namespace

TEST_F(CalibrationPageTest, ScriptedTravelIsMeasuredSavedAndWrittenToTheController)
{
    TFormMain &w = start(travellingX());
    auto *axes = w.formAXS();
    auto *page = w.formCLBR();
    ASSERT_TRUE(axes && page);

    child<QPushButton>(axes, "BtnRecalibrateAxis")->click();
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(axes->isVisible());
    EXPECT_EQ(w.TmrAutoFRM()->interval(), w.settings().timerIntervalClbr);
    EXPECT_EQ(child<QCheckBox>(page, "enable_01")->isChecked(), true);
    EXPECT_EQ(child<QCheckBox>(page, "enable_05")->isVisibleTo(page), false);

    poll(w, 240, 50ms); // to 15 s of uptime: the whole travel and the rest
    EXPECT_EQ(page->measurement().row(1).raw, 30010);

    const auto &controller = m_backend->controller(0);
    // With this setting on, saving also writes the points to the controller, which the second half
    // of the test checks.
    w.settings().autoSaveCalibration = true;
    child<QPushButton>(page, "BtnSaveClbr")->click();
    QApplication::processEvents();

    EXPECT_FALSE(page->isVisible());
    EXPECT_TRUE(axes->isVisible());
    EXPECT_EQ(w.TmrAutoFRM()->interval(), w.settings().timerInterval);
    const long beg = std::stol(cell(w, 1, "Cal.BEG"));
    const long end = std::stol(cell(w, 1, "Cal.END"));
    // The saved ends may lie up to 700 counts inside the turning points 12000 and 48000, but not
    // beyond them.
    EXPECT_GE(beg, 12000);
    EXPECT_LE(beg, 12700);
    EXPECT_GE(end, 47300);
    EXPECT_LE(end, 48000);
    // Both centre points take the value the axis rests on when the page is saved, not the 30000 it
    // started from.
    EXPECT_EQ(cell(w, 1, "Cal.LOW"), "30010");
    EXPECT_EQ(cell(w, 1, "Cal.HGH"), "30010");
    EXPECT_EQ(cell(w, 1, "Offset"), "----");

    // the controller took the measured points
    kxr::ConfigRecord stored;
    const auto &mem = controller.memory();
    // Copying the raw bytes into a record's calibration block lets the record decode them, so the
    // stored points are compared by slot and not by address.
    std::copy(mem.begin() + kxr::device::kCalibrationBegin,
        mem.begin() + kxr::device::kCalibrationBegin + kxr::device::kCalibrationSize,
        stored.calibrationBlock().begin());
    using kxr::calibration::Slot;
    EXPECT_EQ(stored.calibration(1, Slot::Begin), beg);
    EXPECT_EQ(stored.calibration(1, Slot::Low), 30010);
    EXPECT_EQ(stored.calibration(1, Slot::High), 30010);
    EXPECT_EQ(stored.calibration(1, Slot::End), end);
    EXPECT_TRUE(m_messages.texts().isEmpty()) << m_messages.texts().join("|").toStdString();
}

TEST_F(CalibrationPageTest, TheOffsetTakenOffIsTheOneTheControllerApplies)
{
    // X's sensor turns by the controller's stored 180°; the table then says 90°, unsaved
    kxr::sim::Scenario s = travellingX();
    // The same travel as before, moved to between 20 s and 28 s, because the write, the return of
    // the controller and the second read have to be over before it starts.
    s.controllers[0].travels[0].points = { { 20000, 30000 }, { 22000, 12000 }, { 26000, 48000 }, { 28000, 30010 } };
    TFormMain &w = start(s);
    auto &doc = w.document();
    const std::size_t offset = *doc.columnIndexByCaption(kxr::TableId::Axes, "Offset");
    doc.setCell(kxr::TableId::Axes, 1, offset, "180°");
    w.btnWrite_MKClick();
    QApplication::processEvents();
    for (int i = 0; i < 60; ++i) // it comes back after the write, and is read again
        w.TmrEnumUSBTimer();
    poll(w, 3, 1000ms);
    ASSERT_EQ(cell(w, 1, "Offset"), "180°");
    const auto &controller = m_backend->controller(0);
    // The controller holds 180° as 2. This is checked first, since the rest of the test depends on
    // the table and the controller disagreeing.
    ASSERT_EQ(kxr::appliedOffsets(std::span(controller.memory()).first(kxr::device::kSetupSize))[0], 2);
    // Changed in the table only and not written, so the controller goes on turning by 180°.
    doc.setCell(kxr::TableId::Axes, 1, offset, "90°");

    auto *page = w.formCLBR();
    child<QPushButton>(w.formAXS(), "BtnRecalibrateAxis")->click();
    poll(w, 600, 50ms); // the whole travel and the rest
    // 180° is half of the 60000 range, so the rest position arrives as 60010 % 60000 = 10. Taking
    // 30000 off again wraps to 30010, the value expected below; taking off the table's 90°, or
    // 15000, would give 45010.
    EXPECT_EQ(page->measurement().row(1).raw, (30010 + 30000) % 60000); // what the controller sends
    w.settings().autoSaveCalibration = false;
    child<QPushButton>(page, "BtnSaveClbr")->click();

    const long beg = std::stol(cell(w, 1, "Cal.BEG"));
    const long end = std::stol(cell(w, 1, "Cal.END"));
    EXPECT_GE(beg, 12000);
    EXPECT_LE(beg, 12700);
    EXPECT_GE(end, 47300);
    EXPECT_LE(end, 48000);
    EXPECT_EQ(cell(w, 1, "Cal.LOW"), "30010");
    EXPECT_EQ(cell(w, 1, "Offset"), "----");
}

TEST_F(CalibrationPageTest, CancelAndUntickedRowsLeaveTheTableAsItWas)
{
    TFormMain &w = start(travellingX());
    auto *axes = w.formAXS();
    auto *page = w.formCLBR();
    const char *points[] = { "Cal.BEG", "Cal.LOW", "Cal.HGH", "Cal.END", "Offset" };
    // Flattens 12 rows of 5 cells into one list: cell 0 is X's Cal.BEG, and row 2 starts at index
    // 5.
    auto snapshot = [&] {
        std::vector<std::string> cells;
        for (std::size_t r = 1; r <= 12; ++r)
            for (const char *c : points)
                cells.push_back(cell(w, r, c));
        return cells;
    };
    const auto before = snapshot();

    child<QPushButton>(axes, "BtnRecalibrateAxis")->click();
    // 5 s of polling brings the clock from 3 s to 8 s, when X has already been down to 12000, so
    // there is a real measurement for the cancel to drop.
    poll(w, 100, 50ms);
    child<QPushButton>(page, "BtnCancelClbr")->click();
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(axes->isVisible());

    // again, unticking every row but X: only X is written, and nothing goes to the controller
    w.settings().autoSaveCalibration = false;
    // Taken before the page opens again, so a transfer caused by opening or saving would show in
    // the count at the end.
    const int transfers = m_backend->controller(0).transferCount();
    child<QPushButton>(axes, "BtnRecalibrateAxis")->click();
    for (const char *name : { "enable_02", "enable_03", "enable_04" })
        child<QCheckBox>(page, name)->setChecked(false);
    poll(w, 200, 50ms);
    const int polls = 200;
    child<QPushButton>(page, "BtnSaveClbr")->click();
    const auto after = snapshot();
    // Starts at 5 to skip X's cells; i / 5 + 1 turns the index back into a table row.
    for (std::size_t i = 5; i < after.size(); ++i)
        EXPECT_EQ(after[i], before[i]) << "row " << i / 5 + 1;
    EXPECT_NE(after[0], before[0]);
    // One transfer per poll accounts for the whole rise, so the save itself sent nothing.
    EXPECT_EQ(m_backend->controller(0).transferCount(), transfers + polls);
}

TEST_F(CalibrationPageTest, GripCommandsGoThroughTheWorkerToTheBoard)
{
    TFormMain &w = start(travellingX());
    auto *axes = w.formAXS();
    auto *page = w.formCLBR();
    w.settings().showPcb = true;
    child<QPushButton>(axes, "BtnRecalibrateAxis")->click();

    // no ORIN axis #2 in the demo profile
    child<QPushButton>(page, "SetClbrOrinoTrigBegin")->click();
    EXPECT_EQ(m_messages.texts(), QStringList { "ERROR. No ORIN/Axis#2 axis configured." });

    child<QSpinBox>(page, "ClbrOrinoHall1")->setValue(77);
    child<QPushButton>(page, "SetClbrOrinoHall1")->click();
    QApplication::processEvents();
    const kxr::sim::GripBoard *board = m_backend->controller(0).grip(5);
    ASSERT_NE(board, nullptr);
    // A single entry also shows that the refused command above never reached the board.
    ASSERT_EQ(board->received().size(), 1u);
    // The value from the spin box fills the first eight bytes of the command.
    EXPECT_EQ(
        board->received()[0], (std::vector<std::uint8_t> { 77, 77, 77, 77, 77, 77, 77, 77, 0xC1, 0xC1, 0xC1, 0 }));
    EXPECT_FALSE(w.transactionRunning());
}

TEST_F(CalibrationPageTest, LiteViewShowsNamedRowsAndWritesChangesIntoTheTable)
{
    TFormMain &w = start(travellingX());
    TFormLITE *lite = w.formLITE();
    ASSERT_NE(lite, nullptr);
    auto &doc = w.document();
    // leave X and Z named; the hidden page takes the table when it shows
    for (std::size_t r : { 2, 4 })
        for (std::size_t c = 1; c < doc.table(kxr::TableId::Axes).columns; ++c)
            doc.setCell(kxr::TableId::Axes, r, c, "---");
    w.showPage(lite);
    // isVisibleTo asks whether the widget would show inside the page, so the answer does not
    // depend on the window being on screen.
    auto shown = [&](const char *name) { return child<QWidget>(lite, name)->isVisibleTo(lite); };
    EXPECT_TRUE(shown("axs_grp_1"));
    EXPECT_FALSE(shown("axs_grp_2"));
    EXPECT_TRUE(shown("axs_grp_3"));
    EXPECT_TRUE(shown("BtnRecalibrateAxis"));
    EXPECT_FALSE(shown("lbl_setup_nothing"));

    // The arrays are indexed by table row, so entry 3 belongs to Z. Changing a control writes its
    // cell at once, with no save step.
    lite->osi_lite_dzl[3]->setCurrentIndex(3);
    EXPECT_EQ(cell(w, 3, "DZ LOW"), "3%");
    lite->osi_lite_inv[1]->setCurrentIndex(1);
    EXPECT_EQ(cell(w, 1, "Inversion"), "True");
    // The control's value is stored times 100: 0.5 becomes "50".
    lite->osi_lite_ddz[1]->setValue(0.5);
    EXPECT_EQ(cell(w, 1, "DZ DYN"), "50");

    // The page is on show now, so it has to follow these cell changes itself, without being opened
    // again.
    for (std::size_t r : { 1, 3 })
        for (std::size_t c = 1; c < doc.table(kxr::TableId::Axes).columns; ++c)
            doc.setCell(kxr::TableId::Axes, r, c, "---");
    EXPECT_TRUE(shown("lbl_setup_nothing"));
    EXPECT_FALSE(shown("BtnRecalibrateAxis"));
    EXPECT_FALSE(shown("axs_grp_0"));
}

// The page alone on the session: the grip sensor commands go through the device controller to
// the board behind the port, without a main window around the page.
TEST(CalibrationPageAlone, GripCommandsGoThroughTheControllerToTheBoard)
{
    kxr::test::SessionFixture f(travellingX());
    ToolSession &s = f.session();
    f.settings.showPcb = true;
    TFormCLBR page(nullptr, s.profile.document(), f.settings);
    page.setDeviceController(&s.controller);
    page.setContext({ &f.settings, &s.connection.state(), &f.store });
    f.discover();
    f.poll(3);
    // The page is told which offsets the controller applies, because they are what it has to take
    // off the readings.
    page.open(s.transfer.appliedOffsets());
    ScopedMessageAnswer messages;

    page.findChild<QPushButton *>("SetClbrOrinoTrigBegin")->click();
    EXPECT_EQ(messages.texts(), QStringList { "ERROR. No ORIN/Axis#2 axis configured." });
    page.findChild<QSpinBox *>("ClbrOrinoHall1")->setValue(77);
    page.findChild<QPushButton *>("SetClbrOrinoHall1")->click();
    const kxr::sim::GripBoard *board = f.controller().grip(5);
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->received().size(), 1u);
    EXPECT_EQ(
        board->received()[0], (std::vector<std::uint8_t> { 77, 77, 77, 77, 77, 77, 77, 77, 0xC1, 0xC1, 0xC1, 0 }));
    EXPECT_FALSE(s.controller.busy());

    // the controller goes: a command finds no board and leaves nothing running
    s.connection.forgetChoice();
    page.findChild<QPushButton *>("SetClbrOrinoHall1")->click();
    // The board still holds just the command sent before the controller went.
    EXPECT_EQ(board->received().size(), 1u);
    EXPECT_FALSE(s.controller.busy());
}
