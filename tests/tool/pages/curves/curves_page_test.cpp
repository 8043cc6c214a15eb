/*
 * Drives the curves page over a ProfileDocument, first by itself and then inside the main window.
 * Pressing a curve set button loads that set from the document into the layout and the editors,
 * and edits by mouse, editor, type switch or delete button are read back with curveSet(). The
 * linearity tests feed the page controller readings, let it build set 4 from them and look at the
 * axis rows it changes. The main window tests cover the way in from the axes page, the two ways
 * back, the axis editor's preview and the bars that follow a simulated controller.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <gtest/gtest.h>

#include "core/axes/curves.h"
#include "core/axes/linearity.h"
#include "core/axes/round_even.h"
#include "core/profile/profile_document.h"
#include "sim/scenario_json.h"
#include "sim/virtual_backend.h"
#include "tests/core/axes/axes_fixture.h"
#include "tests/tool/shell/main_window_fixture.h"
#include "tool/dialogs/uFormMSG.h"
#include "tool/pages/axes/axis_editor_panel.h"
#include "tool/pages/axes/uFormAXS.h"
#include "tool/pages/curves/uFormCURV.h"
#include "tool/shell/page_image.h"
#include "tool/widgets/picture_area.h"

using namespace kxr;

namespace {

class CurvesPageTest : public testing::Test {
protected:
    // The page has to be shown, because isVisible() is false for a child of a hidden window and
    // shownEditors() would then count 0.
    CurvesPageTest()
        : page(nullptr, doc)
    {
        page.resize(1200, 800);
        page.show();
    }

    // Editors are numbered from 1 as on the page, while crv_edit starts at 0, so editor(11) is
    // crv_edit[10].
    QSpinBox *editor(int n) { return page.crv_edit[static_cast<std::size_t>(n - 1)]; }
    // A missing control is a non-fatal failure that names it, and the null pointer still goes back
    // to the caller.
    template <class T> T *control(const char *name)
    {
        T *w = page.findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    int shownEditors()
    {
        int n = 0;
        for (QSpinBox *e : page.crv_edit)
            n += e->isVisible() ? 1 : 0;
        return n;
    }

    // Declared before page because the page is constructed on it; members are destroyed in
    // reverse, so the document also outlives the page.
    ProfileDocument doc;
    TFormCURV page;
};

} // namespace

TEST_F(CurvesPageTest, SetOneOfANewProfileIsAFlatLineWithElevenEditors)
{
    EXPECT_EQ(page.bmp_points(), 0);
    page.BtnCurveSetClick(1);
    EXPECT_EQ(page.bmp_points(), 11);
    EXPECT_EQ(shownEditors(), 11);
    EXPECT_EQ(control<QGroupBox>("GroupCurveSet")->title(), "Curve Set # 1");
    EXPECT_FALSE(control<QLabel>("lbl_cnt")->isVisible());
    for (int i = 1; i <= 11; ++i) {
        EXPECT_EQ(editor(i)->value(), 100);
        // each editor centred under its point
        const int centre = editor(i)->x() + editor(i)->width() / 2;
        EXPECT_EQ(centre, page.model().layout().position[static_cast<std::size_t>(i - 1)].x);
    }
    const QImage picture = page.curve_visual->picture();
    EXPECT_EQ(picture.size(), QSize(700, 400));
    // Value 100 is the middle of 0..200, so a flat line runs at half of the 400 pixel height.
    // Comparing blue with red leaves room for the exact shade.
    const QColor mid = picture.pixelColor(350 - 34, 200);
    EXPECT_GT(mid.blue(), mid.red() + 30);
}

TEST_F(CurvesPageTest, DraggingASymmetricalPointWithTheMouseMovesItsMirror)
{
    storeCurveSet(
        doc, 2, CurveSet { CurveSetType::Symmetrical, { 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100 } });
    page.BtnCurveSetClick(2);
    ASSERT_EQ(shownEditors(), 21);
    EXPECT_TRUE(control<QLabel>("lbl_cnt")->isVisible());
    EXPECT_EQ(control<QComboBox>("curve_type")->currentIndex(), 1);
    // A copy, so it keeps the point's starting place while the drag below moves the point itself.
    const CurvePoint p4 = page.model().layout().position[3];
    QTest::mousePress(page.curve_visual, Qt::LeftButton, {}, QPoint(p4.x, p4.y));
    // In a set of 21 editors the mirror of editor n is 22 - n, so pressing on 4 also selects 18.
    EXPECT_EQ(page.model().selection(), (CurveSelection { 4, 18 }));
    QTest::mouseMove(page.curve_visual, QPoint(p4.x, 100));
    // The height sets the value: y = 10 gives the upper limit of 200. The shape of the pointer is
    // decided while the point is still at the previous move's height, hence the arrow until one
    // more move finds the point under it.
    QTest::mouseMove(page.curve_visual, QPoint(p4.x, 10));
    EXPECT_EQ(editor(4)->value(), 200);
    EXPECT_EQ(editor(18)->value(), 200);
    // the pointer takes its shape before the point follows it
    EXPECT_EQ(page.curve_visual->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(page.curve_visual, QPoint(p4.x + 1, 10));
    EXPECT_EQ(page.curve_visual->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseRelease(page.curve_visual, Qt::LeftButton, {}, QPoint(p4.x, 10));
    EXPECT_EQ(page.model().selection(), CurveSelection {});
    // Stored point i serves editors 11 - i and 11 + i, with point 0 in the centre. Editor 18 is
    // therefore point 18 - 11 = 7, and its neighbour, point 6, must stay at 100.
    EXPECT_EQ(curveSet(doc, 2).points[7], 200);
    EXPECT_EQ(curveSet(doc, 2).points[6], 100);

    // typing in an editor moves its mirror too
    editor(20)->setValue(40);
    EXPECT_EQ(editor(2)->value(), 40);
    EXPECT_EQ(curveSet(doc, 2).points[9], 40);
}

TEST_F(CurvesPageTest, TheTypeSwitchReversesASymmetricalSet)
{
    // Symmetrical points run from the centre outwards, so editor 1 shows the last one, 200. As a
    // normal set the same values are stored from left to right, which puts 200 first.
    storeCurveSet(doc, 3, CurveSet { CurveSetType::Symmetrical, { 0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200 } });
    page.BtnCurveSetClick(3);
    control<QComboBox>("curve_type")->setCurrentIndex(0);
    EXPECT_EQ(
        curveSet(doc, 3), (CurveSet { CurveSetType::Normal, { 200, 180, 160, 140, 120, 100, 80, 60, 40, 20, 0 } }));
    EXPECT_EQ(shownEditors(), 11);
    EXPECT_EQ(editor(1)->value(), 200);
}

TEST_F(CurvesPageTest, ALoadedProfileRefreshesTheShownSetAndClearingFlattensIt)
{
    page.BtnCurveSetClick(1);
    ProfileDocument loaded;
    storeCurveSet(loaded, 1, CurveSet { CurveSetType::Normal, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } });
    // Restoring a snapshot has to reach the open page by itself; no set button is pressed again
    // before the editor is read.
    doc.restore(loaded.snapshot());
    EXPECT_EQ(editor(11)->value(), 11);
    control<QPushButton>("BtnDeleteCurve")->click();
    EXPECT_EQ(editor(11)->value(), 100);
    EXPECT_EQ(curveSet(doc, 1).points[0], 100);
}

TEST_F(CurvesPageTest, LinearityFollowsThePollAndApplyChoosesTheSetForTheCorrectedAxis)
{
    test::fillSensorRow(doc, 1, "Throttle");
    test::fillSensorRow(doc, 2, "Throttle_2");
    for (std::size_t row : { 1, 2 })
        test::setAxisCells(
            doc, row, { { "Cal.BEG", "10000" }, { "Cal.END", "20000" }, { "Curve type", "Curve set #1" } });
    // Connected before the procedure starts, so the count of 1 at the end also rules out a signal
    // sent too early.
    QSignalSpy back(&page, &TFormCURV::showAxesPage);
    control<QPushButton>("BtnCurveSet4")->click();
    // Opening the procedure takes the old curve off the axis to be corrected, row 2, which would
    // otherwise still carry set 1.
    EXPECT_EQ(test::axisCell(doc, 2, "Curve type"), "Disabled");
    EXPECT_TRUE(control<QGroupBox>("grp_clbr_liner")->isVisible());
    EXPECT_FALSE(control<QGroupBox>("GroupCurveSet")->isVisible());
    EXPECT_EQ(control<QLineEdit>("thr_dst_name")->text(), "Throttle_2");
    auto *apply = control<QPushButton>("BtnThrSaveCurve");
    EXPECT_FALSE(apply->isEnabled());

    // Turns positions 0..1000 into raw values within the calibration 10000..20000: a source of 530
    // becomes 10000 + 5300 = 15300. Raw value 0 belongs to row 1, the source, and raw value 1 to
    // row 2.
    auto poll = [this](int source, int corrected) {
        LiveStatus s;
        s.raw[0] = static_cast<std::uint16_t>(10000 + source * 10);
        s.raw[1] = static_cast<std::uint16_t>(10000 + corrected * 10);
        page.FormClbrUpdaterTimer(s);
    };
    poll(530, 500);
    EXPECT_FALSE(control<QCheckBox>("thr_zone_06")->isChecked()); // not enabled yet
    control<QCheckBox>("thr_enable")->setChecked(true);
    poll(530, 500);
    EXPECT_EQ(control<QSlider>("thr_src_track")->value(), 530);
    EXPECT_TRUE(control<QCheckBox>("thr_zone_06")->isChecked());
    // The zone is picked by the corrected axis, here at 500, and the point is 100 plus the
    // source's lead: 100 + (530 - 500) = 130.
    EXPECT_EQ(control<QSpinBox>("thr_src_06")->value(), 130);
    // Visits the other ten zones with both axes level, which leaves their points at 100. Position
    // 500 is left out because zone 06 already has its value, and apply opens once the eleven zones
    // are done.
    for (int d : { 1, 100, 200, 300, 400, 600, 700, 800, 900, 1000 })
        poll(d, d);
    EXPECT_TRUE(apply->isEnabled());
    apply->click();
    EXPECT_EQ(test::axisCell(doc, 2, "Curve type"), "Linearity set");
    EXPECT_EQ(curveSet(doc, 4).points[5], 130);
    EXPECT_EQ(curveSet(doc, 4).points[0], 100);
    EXPECT_EQ(back.count(), 1);
    EXPECT_FALSE(page.isVisible());
}

TEST_F(CurvesPageTest, ALoadDuringTheLinearityProcedureLeavesItRunning)
{
    page.BtnCurveSetClick(1);
    page.BtnCurveSet4Click();
    ProfileDocument loaded;
    // Differs from the shown set in type as well as in values, so the later return to set 1 has to
    // rebuild 21 editors and not just refill 11.
    storeCurveSet(loaded, 1, CurveSet { CurveSetType::Symmetrical, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } });
    doc.restore(loaded.snapshot());
    EXPECT_TRUE(page.linearity().running());
    EXPECT_TRUE(control<QGroupBox>("grp_clbr_liner")->isVisible());
    // the set shows as loaded when it comes back
    page.BtnCurveSetClick(1);
    EXPECT_EQ(editor(11)->value(), 1);
    EXPECT_EQ(shownEditors(), 21);
}

namespace {

class CurvesFromAxesTest : public testing::Test, public kxr::test::MainWindowFixture { };

} // namespace

TEST_F(CurvesFromAxesTest, TheAxesPageOpensSetOneAndBackReturnsToIt)
{
    TFormMain &w = open();
    w.img_axsClick();
    QApplication::processEvents();
    auto *button = w.formAXS()->findChild<QPushButton *>("BtnCurvesAxis");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    button->click();
    EXPECT_FALSE(w.formAXS()->isVisible());
    ASSERT_TRUE(w.formCURV()->isVisible());
    EXPECT_EQ(w.formCURV()->active_crv(), 1);
    EXPECT_EQ(w.formCURV()->bmp_points(), 11);
    // the page images are locked while the curves page is open
    auto *images = w.findChild<PageImage *>("img_btn");
    ASSERT_NE(images, nullptr);
    EXPECT_FALSE(images->isEnabled());
    w.formCURV()->findChild<QPushButton *>("BtnCancel")->click();
    EXPECT_FALSE(w.formCURV()->isVisible());
    EXPECT_TRUE(w.formAXS()->isVisible());
    EXPECT_TRUE(images->isEnabled());

    // Esc leaves it the same way
    button->click();
    ASSERT_TRUE(w.formCURV()->isVisible());
    // The key enters at the main window's handle, not at the curves page, so it is the window that
    // has to lead it to the page.
    QTest::keyClick(w.windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(w.formCURV()->isVisible());
    EXPECT_TRUE(w.formAXS()->isVisible());
    EXPECT_TRUE(images->isEnabled());
}

TEST_F(CurvesFromAxesTest, TheAxisEditorPreviewFollowsTheEditedRow)
{
    TFormMain &w = open();
    w.img_axsClick();
    test::fillSensorRow(w.document(), 1, "X");
    test::setAxisCells(w.document(), 1, { { "Cal.BEG", "10000" }, { "Cal.END", "50000" } });
    AxisEditorPanel *editor = w.formAXS()->PnlAXSe();
    ASSERT_TRUE(editor->open(1));
    editor->show();
    const QImage before = editor->axisPicture(QSize(1023, 239));
    EXPECT_EQ(before.pixelColor(980, 200), QColor(85, 85, 85));
    // Entry 5 puts the zone's edge at 95 % of the width; in a picture 1023 wide that is 1022 *
    // 0.95 = 970.9, so column 971.
    editor->findChild<QComboBox *>("axs_dz_end")->setCurrentIndex(5);
    const QImage after = editor->axisArea()->picture();
    const int x = kxr::roundEven((after.width() - 1) * 0.95); // the end zone's edge
    int red = 0;
    // Takes the reddest of three neighbouring columns, so an edge drawn one pixel to the side
    // still counts.
    for (int dx = -1; dx <= 1; ++dx)
        red = std::max(red, after.pixelColor(x + dx, 200).red());
    EXPECT_GT(red, 150);
}

TEST_F(CurvesFromAxesTest, TheLinearityBarsFollowTheControllersPoll)
{
    using namespace std::chrono_literals;
    m_backendOverride = std::make_shared<kxr::sim::VirtualBackend>(kxr::sim::defaultScenario(), m_clock);
    m_connect = "ANY";
    const ScopedMessageAnswer answers;
    TFormMain &w = open();
    // With both timers stopped, the test alone decides when the window enumerates and polls.
    w.TmrEnumUSB()->stop();
    w.TmrAutoFRM()->stop();
    for (int i = 0; i < 60; ++i)
        w.TmrEnumUSBTimer();
    auto poll = [&] {
        m_clock.advance(1000ms);
        w.btnGetJoyRAWClick();
    };
    for (int i = 0; i < 3; ++i)
        poll();
    ASSERT_TRUE(w.joystickConnected());
    w.img_axsClick();
    w.formAXS()->findChild<QPushButton *>("BtnCurvesAxis")->click();
    w.formCURV()->findChild<QPushButton *>("BtnCurveSet4")->click();
    w.formCURV()->findChild<QCheckBox *>("thr_enable")->setChecked(true);
    poll();
    const auto &doc = w.document();
    const long beg = *kxr::cellNumber(test::axisCell(doc, 1, "Cal.BEG"));
    const long end = *kxr::cellNumber(test::axisCell(doc, 1, "Cal.END"));
    // Worked out from the same poll the slider was set by, since no other poll runs in between. A
    // negative result would have no slider position to compare with, so it ends the test.
    const int expected = kxr::linearityPosition(w.liveStatus().raw[0], beg, end);
    ASSERT_GE(expected, 0);
    EXPECT_EQ(w.formCURV()->findChild<QSlider *>("thr_src_track")->value(), expected);
}
