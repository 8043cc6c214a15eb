/*
 * Drives the tool's main window from outside, through mouse clicks, keys and direct calls of its
 * hot-key and timer handlers, and checks what is visible, traced and stored. open() builds and
 * shows a window on the virtual clock with a backend that has no controllers, so a test that needs
 * a connected state sets it by hand. Files the window reads at its start must be written before
 * open(). The reference open() returns is valid until the fixture's close() or the next open(),
 * while w.close() only asks the window to shut down and leaves the object there to be inspected.
 * Both kinds of closing keep the temporary folder, so a second open() in one test acts as a
 * restart.
 */
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <gtest/gtest.h>

#include "core/app/view_rules.h"
#include "platform/ini_file.h"
#include "platform/trace.h"
#include "tests/tool/shell/main_window_fixture.h"
#include "tool/dialogs/uFormMSG.h"
#include "tool/pages/axes/uFormAXS.h"
#include "tool/pages/buttons/uFormBTN.h"
#include "tool/pages/calibration/uFormCLBR.h"
#include "tool/pages/leds/uFormOUT.h"
#include "tool/pages/profile/uFormHELP.h"
#include "tool/shell/options_panel.h"
#include "tool/shell/page_image.h"
#include "tool/shell/screen_fit.h"
#include "tool/widgets/page_window.h"

namespace {

// The fixture is a second base class, so each test has its own clock, temporary folder and window,
// and calls open() and close() as its own members.
class MainWindowTest : public testing::Test, public kxr::test::MainWindowFixture { };

// a page whose editor panel is open, to see where Esc and Enter go
class RecordingEditor : public QObject {
public:
    int cancels = 0;
    int saves = 0;
};

} // namespace

TEST_F(MainWindowTest, StartUpTracesEveryStepAndCreatesTheEightPagesInOrder)
{
    // The capture has to exist before open(), because the steps are traced while the window is
    // being constructed.
    kxr::TraceCapture trace;
    TFormMain &w = open(true);
    const auto &lines = trace.lines();
    const char *steps[] = { "START", "Object1", "Forms01", "Forms02", "Forms03", "Forms04", "Forms05", "Forms06",
        "Forms07", "Forms08", "Forms09", "INI", "HINTS", "USB/VID/PID", "Object2", "ResetForms", "DebugString",
        "FormOff", "GUI", "HotKey", "Timer", "Profile", "CommandLine", "FINISHED" };
    size_t at = 0;
    for (const char *s : steps) {
        // Each search starts at the line found for the step before, so a step traced too early is
        // not found. Other lines may lie between two steps; only the order of these is fixed.
        auto it = std::find(
            lines.begin() + static_cast<long>(at), lines.end(), std::string("KXR_JOY_SETUP : FormCreate.") + s);
        // This has to stop the test: with the end iterator, the next line would set the start of
        // the following search to the end of the trace, and each later step would seem missing
        // too.
        ASSERT_NE(it, lines.end()) << s;
        at = static_cast<size_t>(it - lines.begin());
    }
    EXPECT_TRUE(trace.contains("KXR_JOY_SETUP : FormCreate.USB/VID/PID.HID_CREATE()"));

    std::vector<std::string> names;
    for (auto *p : w.pages())
        names.push_back(p->objectName().toStdString());
    // Comparing the whole list checks number, names and order at once, so a page added to only one
    // of the two sides fails here.
    EXPECT_EQ(names, std::vector<std::string>(std::begin(kxr::kPageNames), std::end(kxr::kPageNames)));
    for (auto *p : w.pages())
        EXPECT_EQ(p->parentWidget(), w.workspace());

    EXPECT_EQ(w.windowTitle(), "KXR Configuration Tool [KXR-JOY-20240124]");
    EXPECT_EQ(w.TmrEnumUSB()->interval(), 10);
    EXPECT_TRUE(w.TmrEnumUSB()->isActive());
    EXPECT_EQ(w.TmrAutoFRM()->interval(), 100);
    EXPECT_EQ(w.TmrEnumUSB_State(), 1);
    EXPECT_GT(w.TmrEnumUSB_Delay(), 30); // the timer runs already; a tick may have passed
    EXPECT_EQ(w.width(), 1369);
    EXPECT_EQ(w.height(), 760);
    EXPECT_FALSE(w.optionsPanel()->isVisible());
    EXPECT_EQ(w.state().connect_vid_str, "8888");
    // The text is read as hexadecimal: "8888" becomes 0x8888, which is 34952, not the decimal
    // 8888.
    EXPECT_EQ(w.state().connect_vid, 0x8888);
}

// A click on a page image must show that page alone, press its picture and put the page's name
// into the settings, and the name must reach the file when the window closes.
TEST_F(MainWindowTest, PageImagesSwitchPagesAndRememberTheLastOne)
{
    TFormMain &w = open();
    // Only the first entry spells out std::pair: the loop takes its element type from it and the
    // other braces convert to that type. FormAXS comes last, which is why the stored name is
    // compared with it at the end.
    for (auto [image, pageName] : { std::pair { "img_btn", "FormBTN" }, { "img_out", "FormOUT" },
             { "img_hlp", "FormHELP" }, { "img_fmw", "FormFMW" }, { "img_axs", "FormAXS" } }) {
        QTest::mouseClick(w.pageImage(image), Qt::LeftButton);
        for (auto *p : w.pages())
            EXPECT_EQ(p->isVisible(), p->objectName() == pageName) << image << " " << p->objectName().toStdString();
        EXPECT_TRUE(w.pageImage(image)->pressedPicture());
        EXPECT_EQ(w.settings().pageGui, pageName);
    }
    // w.close() runs the window's shutdown, then the fixture's close() destroys the window. The
    // file is read after both, so it holds what a next start would find.
    w.close();
    close();
    auto ini = kxr::IniFile::load(location().userFolder / "KXR_JOY_SETUP.ini");
    ASSERT_TRUE(ini.ok());
    EXPECT_EQ(ini->value("MAIN", "PageGUI"), "FormAXS");
}

// In the window's own size the buttons page's open decoding panel used to get one line; now
// each panel shows its rows without scrolling (the two with eight rows at least six of them).
TEST_F(MainWindowTest, TheButtonsDecodingPanelsShowTheirRowsInTheWindowsSize)
{
    TFormMain &w = open();
    QTest::mouseClick(w.pageImage("img_btn"), Qt::LeftButton);
    const std::pair<const char *, std::vector<const char *>> panels[] = {
        { "SHIFT Setup", { "joy_mode_00", "rgb_mode_0", "btn_mode_5", "typ_mode_5", "rgb_mode_5" } },
        { "POV Setup", { "pov_2" } },
        { "Delay timers", { "long_timer" } },
        { "TOGGLES Decoding", { "tgl_a_06", "tgl_bm_06" } },
        { "ENCODERS Decoding", { "enc_m_06", "enc_b_06" } },
        { "ALPS Decoding", { "alps_mod_6", "alps_lft_6" } },
    };
    for (const auto &[title, controls] : panels) {
        QPushButton *header = nullptr;
        // The panel headers are plain buttons without a name to search by, so the header is found
        // by its caption. A changed caption therefore ends the test at the assertion below.
        for (auto *b : w.formBTN()->findChildren<QPushButton *>())
            if (b->text() == title)
                header = b;
        ASSERT_NE(header, nullptr) << title;
        QTest::mouseClick(header, Qt::LeftButton);
        // The click only opens the panel; the pending layout work has to run before positions and
        // clipped regions mean anything.
        QApplication::processEvents();
        for (const char *name : controls) {
            auto *control = w.formBTN()->findChild<QWidget *>(name);
            ASSERT_NE(control, nullptr) << name;
            EXPECT_TRUE(control->isVisible()) << title << ": " << name;
            // nothing of it is cut off by the panel's scroll area
            EXPECT_EQ(control->visibleRegion().boundingRect(), control->rect()) << title << ": " << name;
        }
    }
}

// The views decide which page images exist for the user, and a page whose image goes away has to
// give place to one that is still offered.
TEST_F(MainWindowTest, LiteProAndDebugFollowTheViewRules)
{
    TFormMain &w = open();
    // No device stands behind this: the connected state is set directly, so the result depends on
    // the view rules and not on discovery.
    w.setConnection(true, false);
    QTest::mouseClick(w.pageImage("img_btn"), Qt::LeftButton);
    QTest::mouseClick(w.findChild<QWidget *>("Btn_GUI_Lite"), Qt::LeftButton);
    EXPECT_TRUE(w.pageImage("img_lite")->isVisible());
    EXPECT_FALSE(w.pageImage("img_axs")->isVisible());
    EXPECT_FALSE(w.pageImage("img_btn")->isVisible());
    // the buttons page has no Lite form and its page button is gone: the simplified axes show
    EXPECT_FALSE(w.page("FormBTN")->isVisible());
    EXPECT_TRUE(w.page("FormLITE")->isVisible());

    QTest::mouseClick(w.findChild<QWidget *>("Btn_GUI_Pro"), Qt::LeftButton);
    EXPECT_TRUE(w.pageImage("img_btn")->isVisible());
    // The buttons page comes back without a click on its image, so the Lite view must not forget
    // which page was open before it.
    EXPECT_TRUE(w.page("FormBTN")->isVisible());

    QTest::mouseClick(w.findChild<QWidget *>("Btn_GUI_Debug"), Qt::LeftButton);
    EXPECT_TRUE(w.settings().debug);
    EXPECT_TRUE(w.findChild<QCheckBox *>("qui_dbg")->isChecked());
    EXPECT_EQ(w.height(), 880);
    EXPECT_TRUE(w.findChild<QWidget *>("DebugText")->isVisible());
    // Hot key 2 toggles the same debug view the button switched on, so here it switches it off and
    // the height drops by 120, from 880 to 760.
    w.WMHOTKEY(2);
    EXPECT_EQ(w.height(), 760);
    EXPECT_FALSE(w.findChild<QWidget *>("DebugText")->isVisible());
}

// a page is made the first time it is needed, and is then given what the pages made at the
// start were given: the view, the controller, the window's context
TEST_F(MainWindowTest, APageMadeLateFollowsTheViewTheControllerAndTheSettings)
{
    TFormMain &w = open();
    std::vector<QString> made;
    for (PageWindow *p : w.madePages())
        made.push_back(p->objectName());
    EXPECT_EQ(made, (std::vector<QString> { "FormHELP", "FormFMW" }));

    w.setConnection(true, false);
    QTest::mouseClick(w.pageImage("img_out"), Qt::LeftButton);
    EXPECT_TRUE(w.formOUT()->isVisible());
    EXPECT_FALSE(w.formOUT()->findChild<QWidget *>("GrpControlLED")->isVisible()) << "outside the debug view";
    EXPECT_EQ(w.formOUT()->deviceController(), &w.controller());

    QTest::mouseClick(w.findChild<QWidget *>("Btn_GUI_Debug"), Qt::LeftButton);
    // The view and the setting both change while the buttons page does not exist yet. It can't
    // have received either change, so it has to take the current values when the click below makes
    // it.
    w.settingsStore().set(kxr::setting::AutoBindButtons, true);
    made.clear();
    for (PageWindow *p : w.madePages())
        made.push_back(p->objectName());
    // (the debug view shows the axes page)
    EXPECT_EQ(std::count(made.begin(), made.end(), "FormBTN"), 0) << "neither the view nor a setting makes a page";
    EXPECT_TRUE(w.formOUT()->findChild<QWidget *>("GrpControlLED")->isVisible());
    QTest::mouseClick(w.pageImage("img_btn"), Qt::LeftButton);
    EXPECT_TRUE(w.formBTN()->findChild<QWidget *>("BtnResetPhysical")->isVisible()) << "the debug view's rule";
    EXPECT_TRUE(w.formBTN()->findChild<QCheckBox *>("auto_bind_buttons")->isChecked()) << "the setting";
    EXPECT_FALSE(w.formOUT()->isVisible());

    // This is the other path: the page exists by now, so the change of view has to reach it
    // directly.
    QTest::mouseClick(w.findChild<QWidget *>("Btn_GUI_Debug"), Qt::LeftButton);
    EXPECT_FALSE(w.formBTN()->findChild<QWidget *>("BtnResetPhysical")->isVisible());
}

// On a screen smaller than the window its content scrolls, and every control stays in reach; on
// a larger one the window has its own size, as before
TEST_F(MainWindowTest, TheWindowFitsTheScreenItIsOnAndKeepsEveryControlInReach)
{
    // what the platform's frame adds to the window
    const QSize frame = [this] {
        // The frame depends on the platform and may be empty, so it is measured on a real window
        // first. That window is closed again before the cases open their own.
        TFormMain &w = open();
        const QSize f = w.frameGeometry().size() - w.size();
        close();
        return f;
    }();
    struct Case {
        const char *name;
        QRect screen;
        bool scrolls;
    };
    // The limits are built from the measured frame. With an empty frame, 1369 x 760 just fits and
    // 1369 x 759 has to scroll. In the case with a panel, the area starts at 27 and is 741 high,
    // which ends at 768, and its width of 1366 is 3 pixels short as well.
    const Case cases[] = {
        { "1920 x 1080", { 0, 0, 1920, 1080 }, false },
        { "exactly the window", { 0, 0, 1369 + frame.width(), 760 + frame.height() }, false },
        { "a pixel lower", { 0, 0, 1369 + frame.width(), 759 + frame.height() }, true },
        { "1366 x 768 with a panel", { 0, 27, 1366, 741 }, true },
        { "1280 x 720", { 0, 0, 1280, 720 }, true },
    };
    for (const Case &c : cases) {
        // The window asks for the area through a callback that reads m_screen at each call.
        // Setting it before open() decides the first size, and changing it later acts like a move
        // to another screen.
        m_screen = c.screen;
        TFormMain &w = open();
        auto *fit = w.findChild<ScreenFit *>("ScreenFit");
        ASSERT_NE(fit, nullptr);
        EXPECT_EQ(fit->scrolls(), c.scrolls) << c.name;
        EXPECT_TRUE(c.screen.contains(w.frameGeometry())) << c.name;
        if (!c.scrolls) {
            EXPECT_EQ(w.size(), QSize(1369, 760)) << c.name;
        }
        auto *scroll = w.findChild<QScrollArea *>("pnl_screen");
        ASSERT_NE(scroll, nullptr);
        // the header's buttons, a page image, and the ends of the status row
        std::vector<QWidget *> controls;
        for (const char *name : { "btnWrite_MK", "Btn_GUI_Lite", "Btn_GUI_Pro", "img_btn" })
            controls.push_back(w.findChild<QWidget *>(name));
        const auto row = w.findChild<QWidget *>("pnl_status")->findChildren<QWidget *>();
        controls.push_back(row.front());
        controls.push_back(row.back());
        for (QWidget *control : controls) {
            ASSERT_NE(control, nullptr);
            const std::string name = control->objectName().toStdString();
            // Margins of 0 ask for no more than the control itself, so the check below holds only
            // if the scroll area can bring the whole control into view.
            scroll->ensureWidgetVisible(control, 0, 0);
            const QRect shown(control->mapTo(scroll->viewport(), QPoint(0, 0)), control->size());
            EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << c.name << ": " << name;
        }
        // the debug view is taller: it scrolls where the window would not fit
        w.WMHOTKEY(2);
        EXPECT_TRUE(c.screen.contains(w.frameGeometry())) << c.name;
        // The taller view is capped by the screen. With an empty frame, a screen 1080 high gives
        // 880, and one 720 high gives 720.
        EXPECT_EQ(w.height(), std::min(880, c.screen.height() - frame.height())) << c.name;
        // The debug view has to be off again, or the window's own height below would be 880 and
        // not 760.
        w.WMHOTKEY(2);

        // moved to a large screen: its own size again
        m_screen = QRect(0, 0, 1920, 1080);
        // Changing m_screen alone tells the window nothing, so the fit is asked for by hand.
        fit->fit();
        EXPECT_EQ(w.size(), QSize(1369, 760)) << c.name;
        EXPECT_FALSE(fit->scrolls()) << c.name;
        close();
    }
}

// the stored place is kept where the window lies on the screen, and moved only as far as needed
TEST_F(MainWindowTest, TheStoredPlaceIsClampedToTheScreen)
{
    std::filesystem::create_directories(location().userFolder);
    // A window 1369 x 760 at 1000, 600 would reach to 2369 and 1360, beyond 1920 x 1080. Moved
    // only as far as needed, and without a frame, it lands at 551, 320.
    std::ofstream(location().userFolder / "KXR_JOY_SETUP.ini") << "[MAIN]\nPoxLeft=1000\nPosTop=600\n";
    TFormMain &w = open();
    const QRect screen(0, 0, 1920, 1080);
    const QSize frame = w.frameGeometry().size() - w.size();
    EXPECT_TRUE(screen.contains(w.frameGeometry())) << "moved in";
    // QRect::right() is the last pixel inside, 1919 here. The window may stop short of it by the
    // width of the frame, but no further.
    EXPECT_GE(w.frameGeometry().right(), screen.right() - frame.width()) << "only as far as needed";
    EXPECT_GE(w.frameGeometry().bottom(), screen.bottom() - frame.height());
    close();
    // Written after close(), so nothing the first window stores on its way out can replace it.
    // Opening the stream truncates the file, and the first place is gone.
    std::ofstream(location().userFolder / "KXR_JOY_SETUP.ini") << "[MAIN]\nPoxLeft=40\nPosTop=50\n";
    TFormMain &again = open();
    // The distance is the sum of both offsets and may be as large as the frame's width and height
    // together. With an empty frame the corner must be exactly at 40, 50.
    EXPECT_LE((again.frameGeometry().topLeft() - QPoint(40, 50)).manhattanLength(), frame.width() + frame.height())
        << "where it was stored";
}

TEST_F(MainWindowTest, RuleTableGovernsControlsByNameAndSkipsMissingOnes)
{
    TFormMain &w = open();
    // the profile page's own PCB panel, governed by name like any other
    auto *pcb = w.formHELP()->findChild<QWidget *>("PnlSetPCB");
    ASSERT_NE(pcb, nullptr);
    auto *reset = w.formAXS()->findChild<QWidget *>("BtnResetAxes");
    ASSERT_NE(reset, nullptr);
    w.BtnGUIClick();
    // isHidden() tells whether the control itself was hidden, whatever page is in front.
    // isVisible() would also be false for a control on a page not shown, and would prove nothing
    // about the rule.
    EXPECT_TRUE(pcb->isHidden());
    // factory mode off: compact, and still as high as its title and its list need
    EXPECT_GE(pcb->height(), 46);
    EXPECT_LE(pcb->height(), pcb->minimumSizeHint().height() + 1);
    EXPECT_TRUE(reset->isHidden());
    w.findChild<QCheckBox *>("qui_pcb")->setChecked(true);
    EXPECT_FALSE(pcb->isHidden());
    auto *list = pcb->findChild<QWidget *>("dev_pcb_new");
    ASSERT_NE(list, nullptr);
    // The panel grows only when its layout runs, so the list's height is read after the events are
    // handled.
    QApplication::processEvents();
    EXPECT_GE(list->height(), list->minimumSizeHint().height()) << "the PCB list is not squashed";
    w.findChild<QCheckBox *>("qui_dbg")->setChecked(true);
    EXPECT_FALSE(reset->isHidden());
}

TEST_F(MainWindowTest, DeviceWithoutProfileLeavesProfileAndFirmwareImages)
{
    TFormMain &w = open();
    w.setDefaultSet(true);
    // Nothing else is called before the checks, so these two setters must bring the page images up
    // to date themselves.
    w.setConnection(true, false);
    for (auto *name : { "img_lite", "img_axs", "img_btn", "img_out" })
        EXPECT_FALSE(w.pageImage(name)->isVisible()) << name;
    EXPECT_TRUE(w.pageImage("img_hlp")->isVisible());
    EXPECT_TRUE(w.pageImage("img_fmw")->isVisible());
    EXPECT_TRUE(w.page("FormHELP")->isVisible());
}

TEST_F(MainWindowTest, OptionsPanelTogglesWithHotKeyAndRightClickOnEmptyList)
{
    TFormMain &w = open();
    w.WMHOTKEY(4);
    EXPECT_TRUE(w.optionsPanel()->isVisible());
    EXPECT_FALSE(w.workspace()->isVisible());
    EXPECT_EQ(w.optionsPanel()->title(), "Application options (Show/Hide CTRL+F12)");
    auto *list = w.findChild<QAbstractScrollArea *>("DevListGUI");
    // The click goes to the viewport, since that is the widget inside a scroll area that receives
    // mouse events. The backend reports no devices, so no row lies under 5, 5.
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_FALSE(w.optionsPanel()->isVisible());
    EXPECT_TRUE(w.workspace()->isVisible());
    auto *ini = w.findChild<QLabel *>("ini_path");
    EXPECT_EQ(ini->text().toStdString(), (location().userFolder / "KXR_JOY_SETUP.ini").string());
}

// Locking has to reach both the device buttons and the page images, and unlocking has to give them
// back.
TEST_F(MainWindowTest, LockAndUnlockTheDeviceControls)
{
    TFormMain &w = open();
    w.BtnGUIONClick();
    EXPECT_TRUE(w.findChild<QWidget *>("btnRead_MK")->isEnabled());
    w.BtnGUIOFFClick();
    EXPECT_FALSE(w.findChild<QWidget *>("btnWrite_MK")->isEnabled());
    EXPECT_FALSE(w.pageImage("img_hlp")->isEnabled());
    w.BtnGUIONClick();
    EXPECT_TRUE(w.pageImage("img_hlp")->isEnabled());
}

TEST_F(MainWindowTest, KeysAreSeenFirstByTheWindow)
{
    TFormMain &w = open();
    // through the window system, so the key lands where a real one would
    QTest::keyPress(w.windowHandle(), Qt::Key_Control);
    // The window keeps its own number for the key, 17 for Ctrl, and not the value of
    // Qt::Key_Control; 0 means that no key is held.
    EXPECT_EQ(w.keyboardKey(), 17);
    QTest::keyRelease(w.windowHandle(), Qt::Key_Control);
    EXPECT_EQ(w.keyboardKey(), 0);
}

TEST_F(MainWindowTest, SettingsOfTheOptionsPanelSurviveARestart)
{
    {
        TFormMain &w = open();
        w.findChild<QCheckBox *>("usb_list_filter")->setChecked(true);
        // Changed on purpose although it will not be stored: after the restart the box has to be
        // checked again, while the filter set above has to keep its new value.
        w.findChild<QCheckBox *>("backup_profile")->setChecked(false);
        close();
    }
    TFormMain &w = open();
    EXPECT_TRUE(w.findChild<QCheckBox *>("usb_list_filter")->isChecked());
    EXPECT_TRUE(w.findChild<QCheckBox *>("backup_profile")->isChecked()); // never written
}

// A settings file in the program folder takes the place of the one in the user folder, and the
// caption says so.
TEST_F(MainWindowTest, LocalSettingsFileShowsInTheCaption)
{
    std::filesystem::create_directories(location().programFolder);
    std::ofstream(location().programFolder / "KXR_JOY_SETUP.ini") << "[MAIN]\nTimerInterval=0\n";
    TFormMain &w = open();
    EXPECT_EQ(w.windowTitle(), "KXR Configuration Tool [KXR-JOY-20240124] (local ini file)");
    // The interval of 0 in the file is not taken over. The timer runs at 100, as it does on a
    // start without a file.
    EXPECT_EQ(w.TmrAutoFRM()->interval(), 100);
}

TEST_F(MainWindowTest, ShutdownRunsItsStepsInOrderAndStopsTimers)
{
    TFormMain &w = open();
    kxr::TraceCapture trace;
    // The window's own close(), not the fixture's: the object must still exist when its timers and
    // state are read below.
    w.close();
    std::vector<std::string> expected;
    for (auto *s : { "START", "INI", "LOCALISATION", "Timer", "Object", "HotKey", "Forms", "FINISHED" })
        expected.push_back(std::string("KXR_JOY_SETUP : FinishApplication.") + s);
    std::vector<std::string> seen;
    for (const auto &l : trace.lines())
        if (l.rfind("KXR_JOY_SETUP : FinishApplication.", 0) == 0)
            seen.push_back(l);
    // Stricter than the start-up check: only the lines with the shutdown prefix are kept, but
    // these must match exactly, so an extra, missing or repeated step fails.
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(w.TmrEnumUSB()->isActive());
    EXPECT_FALSE(w.TmrAutoFRM()->isActive());
    EXPECT_FALSE(w.state().check_joy);
}

TEST_F(MainWindowTest, DebounceRunsOutIntoOneEnumeration)
{
    TFormMain &w = open();
    int due = 0;
    QObject::connect(&w.connection(), &ControllerConnection::discoveryFinished, [&] { ++due; });
    // A running timer could add ticks of its own and make the count below depend on timing.
    w.TmrEnumUSB()->stop(); // ticks by hand only
    // More ticks than the delay needs. Those left over after it has run out must not begin a
    // second enumeration, hence exactly one below.
    for (int i = 0; i < 60; ++i)
        w.TmrEnumUSBTimer();
    EXPECT_EQ(due, 1);
    EXPECT_EQ(w.TmrEnumUSB_State(), 0);
}

TEST_F(MainWindowTest, EscapeCancelsTheInnermostEditorFirst)
{
    TFormMain &w = open();
    w.setConnection(true, false);
    QTest::mouseClick(w.pageImage("img_axs"), Qt::LeftButton);
    // The double-click handler is called without a position, so the cell to edit has to be the
    // current one first.
    w.formAXS()->TBL_AXS()->setCurrentCell(1, 1);
    w.formAXS()->TBL_AXSDblClick();
    ASSERT_TRUE(w.formAXS()->editorVisible());
    // A second page is put on view as another possible target for Escape. Without it, the test
    // could not tell whether the key stops at the axis editor.
    w.page("FormCLBR")->show();

    QTest::keyClick(w.windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(w.formAXS()->editorVisible());
    EXPECT_TRUE(w.page("FormCLBR")->isVisible()); // only the axis editor was cancelled
}

TEST_F(MainWindowTest, HintsAreSavedPerWindowNextToTheProgram)
{
    TFormMain &w = open();
    w.findChild<QWidget *>("btnRead_MK")->setToolTip("Read the profile");
    w.formAXS()->TBL_AXS()->setToolTip("Axes of the controller");
    w.BtnSetsHintClick();
    // A file that can't be opened reads as an empty string, so a search in it finds nothing.
    auto read = [&](const char *file) {
        std::ifstream in(location().programFolder / file);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    // One file for the window and one for each of the eight pages, also for those never shown in
    // this test.
    for (auto *f : { "FormMain.xml", "FormHELP.xml", "FormLITE.xml", "FormCLBR.xml", "FormCURV.xml", "FormAXS.xml",
             "FormBTN.xml", "FormOUT.xml", "FormFMW.xml" })
        EXPECT_TRUE(std::filesystem::exists(location().programFolder / f)) << f;
    EXPECT_NE(read("FormMain.xml").find("btnRead_MK"), std::string::npos);
    // The window is the ancestor of its pages, so their controls have to be left out of its file
    // on purpose, or each hint would be saved twice.
    EXPECT_EQ(read("FormMain.xml").find("TBL_AXS"), std::string::npos);
    EXPECT_NE(read("FormAXS.xml").find("Axes of the controller"), std::string::npos);
}

TEST_F(MainWindowTest, OfflineEditsAreNotLostWithoutAQuestion)
{
    struct Case {
        const char *name;
        bool change;
        int answer; // 2 save to file, 1 discard, -1 cancel
        bool chooseFile;
        bool closed;
    };
    // The first case answers with cancel as well: if a question came up although nothing was
    // edited, the window would stay open and the case would fail. In the last case, saving is
    // chosen but no file is given, so the edit has nowhere to go and the window has to stay.
    const Case cases[] = {
        { "only pages shown", false, -1, true, true },
        { "cancel", true, -1, true, false },
        { "discard", true, 1, true, true },
        { "saved to a file", true, 2, true, true },
        { "file dialog closed", true, 2, false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the window opens, so it is still in force while w.close() asks its
        // question and until the fixture has destroyed the window.
        ScopedMessageAnswer messages(c.answer);
        TFormMain &w = open();
        // every page shown once: their own set-up is no edit
        for (auto image : { "img_btn", "img_out", "img_hlp", "img_fmw", "img_axs", "img_btn" })
            QTest::mouseClick(w.pageImage(image), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(w.unsavedChanges());
        const auto file = m_dir.path() / (std::string(c.name) + ".xml");
        // The chooser holds references to the case and the path and is called during w.close(), so
        // both must live that long. An empty string stands for a dialog closed without a choice.
        w.formHELP()->setFileChooser([&](const TFormHELP::FileRequest &) {
            return c.chooseFile ? QString::fromStdString(file.string()) : QString();
        });
        if (c.change) {
            auto &doc = w.document();
            doc.setText(kxr::textControl("dev_name"), "Offline edit");
            QApplication::processEvents();
            EXPECT_TRUE(w.windowTitle().startsWith("* "));
        }
        w.close();
        QApplication::processEvents();
        // One edit leads to exactly one question, also where the save then fails for want of a
        // file.
        EXPECT_EQ(messages.texts().size(), c.change ? 1 : 0) << messages.texts().join("|").toStdString();
        EXPECT_EQ(!w.isVisible(), c.closed);
        EXPECT_EQ(std::filesystem::exists(file), c.answer == 2 && c.chooseFile && c.change);
        // Destroys the window even where it refused to close, so the next case starts with a new
        // one and without the edit.
        close();
    }
}
