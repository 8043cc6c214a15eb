/*
 * Clicks the LED page's buttons in a main window, with the colour dialog replaced by a scripted
 * answer, and checks what the page makes of it. Results are read from the profile document, from
 * widget texts, or from the commands that a virtual controller records. The scripted answer has to
 * be installed before the click that asks for it. Recording is switched on after connecting, so
 * the checks count the traffic of the clicks.
 */
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "core/profile/profile_document.h"
#include "core/profile/vocabulary.h"
#include "tests/tool/shell/connected_window_fixture.h"
#include "tool/pages/leds/uFormOUT.h"

using namespace kxr;
using leds::ColourPick;

namespace {

class LedPageTest : public test::ConnectedWindowTest {
protected:
    // the picker answers with `answer` and notes what it was asked
    void answerPicks(std::optional<ColourPick> answer)
    {
        // The lambda keeps its own copy of `answer`, but writes to the fixture through `this`.
        m_window->formOUT()->setColourPicker([this, answer](int target, bool enabled) {
            m_askedTarget = target;
            m_askedEnabled = enabled;
            return answer;
        });
    }
    // findChild matches the Qt object name and gives null when there is none, so these strings
    // must equal the names in the form.
    QPushButton *button(const char *name) { return m_window->formOUT()->findChild<QPushButton *>(name); }

    // No test expects -1, so a picker that did not run fails the check on the target.
    int m_askedTarget = -1;
    // False is also an expected answer, so this flag proves something only together with
    // m_askedTarget.
    bool m_askedEnabled = false;
};

TEST_F(LedPageTest, PickingATestColourSendsTheFourPreviewCommandsInOrder)
{
    connectTo();
    answerPicks(ColourPick { Rgb { 255, 0, 0 }, 0 });
    controller().setRecording(true);
    button("c_rgb_01")->click();
    EXPECT_EQ(m_askedTarget, 5);
    EXPECT_FALSE(m_askedEnabled);
    // Comparing whole vectors checks order and count at once: a repeated or extra command fails
    // too.
    EXPECT_EQ(commandsWritten(), (std::vector<std::uint8_t> { 101, 102, 103, 104 }));
    EXPECT_EQ(controller().ledPreview()[1][0], 131);
    EXPECT_EQ(controller().ledColour(1, 1), Rgb {}) << "the other test colours start black";
    EXPECT_FALSE(m_window->transactionRunning());
    EXPECT_TRUE(m_window->state().check_joy);

    controller().setRecording(false);
    controller().setRecording(true);
    button("BtnSetLED_Default")->click();
    EXPECT_EQ(controller().ledRestoreCount(), 1);
}

TEST_F(LedPageTest, CancelledPickChangesNoColourNoTagAndSendsNothing)
{
    connectTo();
    TFormMain &w = *m_window;
    const ColorControl indication = colorControl("rgb_mode_12");
    // Non-default values are stored first, so a cancel that reset them to black or to tag 0 would
    // show.
    w.document().setTag(indication, 30);
    w.document().setColour(indication, Rgb { 64, 0, 0 });
    answerPicks(std::nullopt);
    controller().setRecording(true);
    for (const char *name : { "rgb_mode_12", "c_rgb_03", "cnt_led_rgb_4", "slv_led_rgb_all" })
        button(name)->click();
    EXPECT_EQ(w.document().tag(indication), 30);
    EXPECT_EQ(w.document().colour(indication), (Rgb { 64, 0, 0 }));
    EXPECT_TRUE(commandsWritten().empty());
    // Button numbers start at 1 and onBoard at 0, so c_rgb_03 is entry 2.
    EXPECT_EQ(w.formOUT()->testColours().onBoard[2], Rgb {});
}

TEST_F(LedPageTest, IndicationPickTakesColourAndTargetAndRenamesItsButton)
{
    open();
    ProfileDocument &doc = m_window->document();
    answerPicks(ColourPick { Rgb { 0, 255, 0 }, 33 });
    // The stored tag is what the picker opens with, so 4 must come back as the asked target.
    doc.setTag(colorControl("rgb_mode_09"), 4);
    button("rgb_mode_09")->click();
    EXPECT_EQ(m_askedTarget, 4);
    EXPECT_TRUE(m_askedEnabled);
    EXPECT_EQ(doc.tag(colorControl("rgb_mode_09")), 33);
    EXPECT_EQ(doc.colour(colorControl("rgb_mode_09")), (Rgb { 0, 255, 0 }));
    // The button text follows the new tag: 33 reads as slave 9.
    EXPECT_EQ(button("rgb_mode_09")->text(), "[S09] Slave #09");

    // a stored LED keeps its tag
    answerPicks(ColourPick { Rgb { 0, 0, 128 }, 50 });
    button("stk_led_rgb_2")->click();
    EXPECT_EQ(m_askedTarget, 2);
    EXPECT_FALSE(m_askedEnabled);
    EXPECT_EQ(doc.colour(colorControl("stk_led_rgb_2")), (Rgb { 0, 0, 128 }));
    // The picker returned 50 here, but was asked with false, and that target is dropped.
    EXPECT_EQ(doc.tag(colorControl("stk_led_rgb_2")), 0) << "the tag does not change";
}

TEST_F(LedPageTest, SetAllOnBoardLeavesLedsOfTypeNotFitted)
{
    open();
    ProfileDocument &doc = m_window->document();
    // LEDs 1 to 10 get type 1 and 11 to 20 type 0, so checking 10 and 11 tests both sides of the
    // border.
    for (int n = 1; n <= 20; ++n)
        doc.select(selectControl(numberedName("cnt_led_typ_", n)), n <= 10 ? 1 : 0);
    answerPicks(ColourPick { Rgb { 255, 255, 0 }, 0 });
    button("cnt_led_rgb_all")->click();
    EXPECT_EQ(doc.colour(colorControl("cnt_led_rgb_10")), (Rgb { 255, 255, 0 }));
    EXPECT_EQ(doc.colour(colorControl("cnt_led_rgb_11")), Rgb {});
}

TEST_F(LedPageTest, NamesFollowTheChainsAndTheSlavePort)
{
    open();
    ProfileDocument &doc = m_window->document();
    TFormOUT &page = *m_window->formOUT();
    doc.select(selectControl("sr_01_typ"), 14);
    doc.select(selectControl("sr_02_typ"), 0);
    doc.select(selectControl("sr_04_typ"), 15);
    doc.setDigit(digitControl("sr_01_dat"), 3);
    doc.setDigit(digitControl("sr_04_dat"), 3);
    // The port digit counts from 0, so 3 is shown as G4 and takes its board name from sr_04_typ.
    doc.setDigit(digitControl("slv_port"), 3);
    const std::string slaveBoard(vocab::kAddOnBoardTypes.text(15));
    EXPECT_EQ(page.findChild<QLabel *>("lbl_sr_sl_color")->text().toStdString(),
        "Slave device Port and Colors ( [G4] " + slaveBoard + " )");
    EXPECT_EQ(page.findChild<QLabel *>("sr_02_color")->text(), "[G2] not used");
    auto *list = page.findChild<QComboBox *>("sr_ledname");
    ASSERT_EQ(list->count(), 60);
    EXPECT_EQ(list->itemText(2), "[G2] not used");
    EXPECT_EQ(list->itemText(4).toStdString(), "[G4] " + slaveBoard);
}

} // namespace
