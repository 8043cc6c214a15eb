/*
 * Drives the colour dialog through its child widgets, found by object name, and checks the colour
 * and target it returns. Picker shows a dialog with target 7 selected; a test clicks presets or
 * mixer boxes and then reads result(), which stays empty when the dialog is cancelled.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "core/profile/vocabulary.h"
#include "tool/dialogs/uFormRGB.h"

using namespace kxr;

namespace {

struct Picker {
    Picker()
        : dialog(nullptr, vocab::ledTargets({}))
    {
        dialog.setTarget(7, true);
        dialog.show();
    }
    // A missing name is reported as a failure, but the null pointer is still returned, so the
    // caller's next use of it would crash.
    template <class W = QPushButton> W *child(const char *name)
    {
        W *w = dialog.findChild<W *>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(const char *name) { QTest::mouseClick(child<QWidget>(name), Qt::LeftButton); }
    bool checked(const char *name) { return child<QCheckBox>(name)->isChecked(); }

    TFormRGB dialog;
};

TEST(ColourPicker, EscapeAndCancelReturnNothing)
{
    {
        Picker p;
        QTest::keyClick(&p.dialog, Qt::Key_Escape);
        EXPECT_FALSE(p.dialog.isVisible());
        EXPECT_EQ(p.dialog.result(), std::nullopt);
    }
    // Both buttons are pressed after switching to the custom page, and both close without a pick,
    // btn_ok included.
    for (const char *cancel : { "btn_ok", "JvTransparentButton1" }) {
        Picker p;
        p.click("btn_custom");
        p.child<QPushButton>(cancel)->click();
        EXPECT_EQ(p.dialog.result(), std::nullopt) << cancel;
    }
}

TEST(ColourPicker, PresetIsPickedWithTheSelectedTarget)
{
    Picker p;
    p.child<QComboBox>("sr_ledname_custom")->setCurrentIndex(12);
    EXPECT_EQ(p.child<QComboBox>("sr_ledname_normal")->currentIndex(), 12) << "the selectors move together";
    p.click("clr_rb2");
    const auto pick = p.dialog.result();
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->colour, (Rgb { 128, 0, 128 }));
    EXPECT_EQ(pick->target, 12);
}

TEST(ColourPicker, MixerSixtyGreenThirtyBlueAndTheExclusiveBoxes)
{
    Picker p;
    p.click("btn_custom");
    EXPECT_TRUE(p.checked("r0"));
    // Boxes of one colour exclude each other: g2 stands for 128 and b1 for 64, while red stays at
    // r0, so the mix is (0, 128, 64).
    p.click("g2");
    p.click("b1");
    EXPECT_TRUE(p.checked("g2"));
    EXPECT_FALSE(p.checked("g0"));
    EXPECT_TRUE(p.child("clr_custom")->palette().color(QPalette::Button) == QColor(0, 128, 64));

    p.click("r3");
    EXPECT_TRUE(p.checked("r3"));
    p.click("r3"); // unchecked: red falls back to OFF
    EXPECT_TRUE(p.checked("r0"));
    EXPECT_FALSE(p.checked("r3"));
    p.click("g0");
    p.click("g0"); // OFF stays checked
    EXPECT_TRUE(p.checked("g0"));
    // The clicks on g0 cleared the green level, so it is set again before the mix is picked.
    p.click("g2");

    p.click("clr_custom");
    const auto pick = p.dialog.result();
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->colour, (Rgb { 0, 128, 64 }));
    EXPECT_EQ(colourCode(pick->colour), 24);
}

TEST(ColourPicker, ResetGivesBlackAndTargetZero)
{
    Picker p;
    p.click("JvTransparentButton2");
    const auto pick = p.dialog.result();
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->colour, Rgb {});
    // The dialog was opened with target 7, so 0 must come from the reset.
    EXPECT_EQ(pick->target, 0);
}

TEST(ColourPicker, OpensCentredOverTheMainWindowOnThePresets)
{
    QWidget main;
    main.setGeometry(100, 80, 900, 700);
    main.show();
    TFormRGB dialog(&main, vocab::ledTargets({}));
    dialog.show();
    // The frame geometry includes the window decoration, so the centre is that of the whole
    // window. With no decoration it would be x = 100 + 450 = 550, less half the dialog's width.
    const QRect m = main.frameGeometry();
    EXPECT_EQ(dialog.pos(),
        QPoint(m.left() + m.width() / 2 - dialog.width() / 2, m.top() + m.height() / 2 - dialog.height() / 2));
    EXPECT_TRUE(dialog.findChild<QWidget *>("pnl_normal")->isVisible());
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
}

} // namespace
