/*
 * Drives the buttons page on its own, without a main window, and checks what it shows and what it
 * stores. The first test sends a filled profile through a config record into a second document,
 * then compares the table, the physical button map and the pressed-row highlight with what went
 * in. The second opens the row editor by a double click and saves through it into the document.
 * The third feeds live statuses to the open editor while the auto-bind setting is switched from
 * the page and from the store.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <gtest/gtest.h>

#include "core/profile/profile_conversion.h"
#include "device/protocol/live_monitor.h"
#include "tool/pages/buttons/uFormBTN.h"
#include "tool/session/settings_store.h"

using namespace kxr;

namespace {

// A grip on a matrix with two boards on chains, a POV hat and forty bound buttons.
void fillProfile(ProfileDocument &doc)
{
    // Rows take choices 1 to 4 and columns 9 to 12, so no choice is used twice. The 4 x 4 matrix
    // gives the 16 inputs the map later lists as [1-16], and hw_bd_1 adds the 17th.
    for (int n = 1; n <= 4; ++n) {
        doc.select(selectControl(numberedName("hw_br_", n)), n);
        doc.select(selectControl(numberedName("hw_bc_", n)), 8 + n);
    }
    doc.select(selectControl("hw_bd_1"), 17);
    doc.select(selectControl("sr_01_typ"), 13);
    doc.setDigit(digitControl("sr_01_dat"), 1);
    doc.setDigit(digitControl("sr_01_kol"), 4);
    doc.select(selectControl("sr_02_typ"), 5);
    doc.setDigit(digitControl("sr_02_dat"), 2);
    doc.setDigit(digitControl("sr_02_kol"), 5);
    doc.setDigit(digitControl("tgl_a_01"), 20);
    doc.setDigit(digitControl("tgl_b_01"), 21);
    doc.select(selectControl("pov_1"), 1);
    doc.setDigit(digitControl("btn_mode_1"), 30);
    doc.select(selectControl("typ_mode_1"), 1);
    doc.setColour(colorControl("rgb_mode_1"), Rgb { 255, 255, 0 });
    doc.setTag(colorControl("rgb_mode_1"), 5);
    const char *modes[] = { "Normal", "Switch", "Toggle ON", "Short click", "Long click" };
    // The POV takes table rows 1 to 4, so 44 filled rows leave 40 buttons. A row is bound to the
    // physical number equal to its own: row 5 is "Button 1" with "005" and, as 5 % 5 is 0, the
    // mode "Normal".
    for (std::size_t r = 1; r <= 44; ++r) {
        doc.setCell(TableId::Buttons, r, 1, physicalCell(static_cast<long long>(r)));
        doc.setCell(TableId::Buttons, r, 2, modes[r % 5]);
        doc.setCell(TableId::Buttons, r, 3, r > 30 ? "S1" : "OFF");
        doc.setCell(TableId::Buttons, r, 4, r % 7 == 0 ? "True" : "False");
    }
}

TEST(ButtonsPage, LoadedProfileShowsTableMapAndIndicators)
{
    ProfileDocument source;
    fillProfile(source);
    checkButtonsTable(source);
    ConfigRecord record;
    GUI_TO_CNF(source, record);

    // The page works on a second, empty document, so the values checked below can only have come
    // through the record.
    ProfileDocument doc;
    TFormBTN page(nullptr, doc);
    page.resize(1400, 820);
    page.profileLoaded(CNF_TO_GUI(record, doc));
    page.show();
    QApplication::processEvents();

    auto *table = page.findChild<QTableWidget *>("TBL_BTN");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 128);
    EXPECT_EQ(table->item(0, 0)->text(), "POV1 U");
    EXPECT_EQ(table->item(4, 0)->text(), "Button 1");
    EXPECT_EQ(table->item(4, 1)->text(), "005");
    // Index 50 is document row 51, past the 44 filled ones, so it shows the unbound mark.
    EXPECT_EQ(table->item(50, 1)->text(), "---");
    EXPECT_NE(page.findChild<QGroupBox *>("GroupBox_ButtonsHardware"), nullptr);
    for (int i = 1; i <= 128; ++i)
        ASSERT_NE(page.findChild<QLabel *>(QString("joy_knp_%1").arg(i)), nullptr) << i;
    EXPECT_EQ(page.findChild<QComboBox *>("sr_01_typ")->currentIndex(), 13);

    const QString map = page.findChild<QPlainTextEdit *>("btn_calc_help1")->toPlainText();
    EXPECT_TRUE(map.contains("[1-16] Buttons matrix")) << map.toStdString();
    EXPECT_TRUE(map.contains("[18-49] KXR-ORIN (Port 1, Btn.Bytes 4)")) << map.toStdString();
    // 17 inputs come ahead of the boards, then 4 bytes x 8 = 32 on the first board, which is the
    // [18-49] above, and 5 bytes x 8 = 40 on the second.
    EXPECT_EQ(page.physicalButtonCount(), 17 + 32 + 40 + 1);
    EXPECT_EQ(page.assignedButtonCount(), 40);

    // the mode colour's caption names its LED target on the boards the load brought
    EXPECT_EQ(page.findChild<QPushButton *>("rgb_mode_1")->text().toStdString(), "[B01] On-board #01");

    // The array counts from 0 like the table widget, so entry 4 lights the row of "Button 1".
    std::array<bool, 128> pressed {};
    pressed[4] = true;
    page.showPressedButtons(pressed);
    page.showShiftState(1);
    QApplication::processEvents();
    EXPECT_EQ(table->item(4, 1)->background().color(), QColor(200, 40, 40)); // the pressed row's physical cell
    EXPECT_EQ(table->item(4, 1)->text(), "005");
    EXPECT_EQ(table->item(4, 2)->background().style(), Qt::NoBrush);

    // The picture is saved only when the variable is set, and at this point the highlight is still
    // on.
    if (const QByteArray path = qgetenv("KXR_SCREENSHOT"); !path.isEmpty())
        page.grab().save(QString::fromLocal8Bit(path));

    pressed[4] = false;
    page.showPressedButtons(pressed);
    EXPECT_EQ(table->item(4, 1)->background().style(), Qt::NoBrush);
}

TEST(ButtonsPage, EditorSavesThroughTheRules)
{
    ProfileDocument doc;
    TFormBTN page(nullptr, doc);
    // Goes up on lock and down on unlock: 1 means the main window is held, 0 that the lock was
    // given back.
    int locks = 0;
    QObject::connect(&page, &TFormBTN::lockMainWindow, [&] { ++locks; });
    QObject::connect(&page, &TFormBTN::unlockMainWindow, [&] { --locks; });
    page.show();
    auto *table = page.findChild<QTableWidget *>("TBL_BTN");
    // The widget counts rows from 0, so 127 here is row 128 of the document.
    emit table->cellDoubleClicked(127, 1);
    EXPECT_TRUE(page.editorVisible());
    EXPECT_EQ(locks, 1);
    page.findChild<QSpinBox *>("btn_number")->setValue(9);
    page.saveAndNext(); // row 128: saves and returns to the table
    EXPECT_FALSE(page.editorVisible());
    EXPECT_EQ(locks, 0);
    EXPECT_EQ(doc.cell(TableId::Buttons, 128, 1), "009");
    EXPECT_EQ(table->item(127, 1)->text(), "009");
    // a hole below: the map memo leads with the check message
    EXPECT_TRUE(page.findChild<QPlainTextEdit *>("btn_calc_help1")
                    ->toPlainText()
                    .startsWith("ERROR, Assigment holes inside logical buttons table (Button 1)."));
}

// "Auto-bind pressed button" is the setting the options panel shows too; while it is ticked a
// status proposes its highest pressed button for the row in the editor
TEST(ButtonsPage, AutoBindProposesThePressedButtonWhileTicked)
{
    ProfileDocument doc;
    TFormBTN page(nullptr, doc);
    Settings settings;
    LinkState state;
    SettingsStore store(settings);
    page.setContext({ &settings, &state, &store });
    auto *box = page.findChild<QCheckBox *>("auto_bind_buttons");
    auto *number = page.findChild<QSpinBox *>("btn_number");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());

    // click() acts as a user's press does, while the store.set calls below come from the other
    // side, so both directions of the link are checked.
    box->click();
    EXPECT_TRUE(settings.autoBindButtons) << "the box changes the setting";
    store.set(setting::AutoBindButtons, false);
    EXPECT_FALSE(box->isChecked()) << "and follows it when the options panel changes it";
    store.set(setting::AutoBindButtons, true);
    EXPECT_TRUE(box->isChecked());

    page.show();
    LiveStatus status;
    status.highestPressed = 9; // buttons 5 and 9 held
    page.showStatus(status);
    EXPECT_EQ(number->value(), 0) << "no row in the editor";
    emit page.findChild<QTableWidget *>("TBL_BTN")->cellDoubleClicked(4, 1);
    page.showStatus(status);
    EXPECT_EQ(number->value(), 9);
    status.highestPressed = 0;
    page.showStatus(status);
    EXPECT_EQ(number->value(), 9) << "nothing pressed proposes nothing";
    store.set(setting::AutoBindButtons, false);
    // 12 differs from the 9 already in the field, so a field still at 9 shows that the status was
    // ignored.
    status.highestPressed = 12;
    page.showStatus(status);
    EXPECT_EQ(number->value(), 9) << "unticked";
}

} // namespace
