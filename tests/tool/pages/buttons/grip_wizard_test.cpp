/*
 * Runs the grip wizard of the buttons page against a simulated controller. Checking a port fills
 * that slot's fields and the raw byte boxes from what the board answers, while the document has to
 * stay as it was. The other tests cover the name a slot takes from the chain type, and a check
 * with no controller connected.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include "core/profile/profile_document.h"
#include "tests/tool/shell/connected_window_fixture.h"
#include "tool/pages/buttons/uFormBTN.h"

using namespace kxr;

namespace {

class GripWizardTest : public test::ConnectedWindowTest {
protected:
    static sim::ControllerScenario orinOnPort6()
    {
        sim::ControllerScenario c;
        sim::GripScenario orin;
        orin.port = 6;
        // Nine bytes, which the wizard has to report as length 9; the first and the eighth are
        // compared again in the raw byte boxes.
        orin.status = { 0xA1, 0xA2, 0xA3, 1, 2, 3, 4, 0x4C, 0 };
        c.grips.push_back(orin);
        return c;
    }
    template <class W = QSpinBox> W *control(const QString &name)
    {
        W *w = m_window->formBTN()->findChild<W *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    int value(const QString &name) { return control(name)->value(); }
    void click(const QString &name) { control<QPushButton>(name)->click(); }
};

TEST_F(GripWizardTest, OpensWithThePortsOfThePcbFindsTheBoardAndChangesNoSetting)
{
    TFormMain &w = connectTo(orinOnPort6());
    w.document().select(selectControl("dev_pcb"), 2); // KXR.CNT.V04
    // Taken after the PCB is chosen, since that is itself a document change; the comparison at the
    // end then covers the wizard alone.
    const auto before = w.document().snapshot();
    click("PnlGripWiz_Open");
    EXPECT_TRUE(control<QWidget>("PnlGripWiz")->isVisibleTo(w.formBTN()));
    EXPECT_FALSE(control<QWidget>("GroupBox_ButtonsHardware")->isVisibleTo(w.formBTN()));
    EXPECT_EQ((std::array { value("sr_1_port"), value("sr_2_port"), value("sr_3_port"), value("sr_4_port") }),
        (std::array { 4, 6, 7, 0 }));

    // The number is the slot, not the port: slot 2 is on port 6 for this PCB, where the simulated
    // board sits.
    click("PnlGripWiz_Port2");
    EXPECT_EQ(value("sr_2_id"), 12);
    EXPECT_EQ(control<QComboBox>("sr_2_id_name")->currentText(), "KXR-ORIN");
    EXPECT_EQ(value("sr_2_id_btn"), 4);
    EXPECT_EQ(value("sr_2_id_axs"), 4);
    EXPECT_EQ(value("sr_2_id_len"), 9);
    EXPECT_EQ(value("sr_byte_0"), 0xA1);
    EXPECT_EQ(value("sr_byte_7"), 0x4C);
    EXPECT_TRUE(w.state().check_joy) << "the poll resumes after the check";

    // the LED request: red 3, green 0, blue 1
    control<QCheckBox>("set_led")->setChecked(true);
    control("sr_led_red")->setValue(3);
    control("sr_led_blue")->setValue(1);
    click("PnlGripWiz_Port2");
    // The colours travel packed in one value: red 3 plus blue 1 * 16 gives 19.
    EXPECT_EQ(controller().grip(6)->value(), 19);
    control<QCheckBox>("set_led")->setChecked(false);

    // nothing on port 4: the slot stays cleared, the raw bytes show
    click("PnlGripWiz_Port1");
    EXPECT_EQ(value("sr_1_id"), 0);
    EXPECT_EQ(control<QComboBox>("sr_1_id_name")->currentText(), "--------");
    EXPECT_EQ(value("sr_1_id_len"), 0);
    // The board's own ninth byte was 0, so 255 shows that this check rewrote the boxes.
    EXPECT_EQ(value("sr_byte_8"), 255);

    click("PnlGripWiz_Save");
    EXPECT_FALSE(control<QWidget>("PnlGripWiz")->isVisibleTo(w.formBTN()));
    EXPECT_TRUE(control<QWidget>("GroupBox_ButtonsHardware")->isVisibleTo(w.formBTN()));
    EXPECT_TRUE(w.document().snapshot() == before);
}

TEST_F(GripWizardTest, ChoosingAChainTypeSetsTheSlotsName)
{
    open();
    control<QComboBox>("sr_03_typ")->setCurrentIndex(13);
    EXPECT_EQ(control<QComboBox>("sr_3_id_name")->currentText(), "KXR-ORIN");
    EXPECT_EQ(control<QComboBox>("sr_1_id_name")->currentIndex(), 0);
}

TEST_F(GripWizardTest, WithoutAControllerACheckDoesNothing)
{
    open();
    click("PnlGripWiz_Open");
    // A check that ran would replace this number, as the empty port above gives 0, so a 7 that
    // survives proves that nothing happened.
    control("sr_2_id")->setValue(7);
    click("PnlGripWiz_Port2");
    EXPECT_EQ(value("sr_2_id"), 7);
}

} // namespace
