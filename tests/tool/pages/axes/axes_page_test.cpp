/*
 * Exercises the axes page inside a real main window. Settings go in as a ConfigRecord turned into
 * the document, as direct document edits, or through the page's own controls, and come out as
 * table cells, document values or pixels on the screen. Live values take another path:
 * showStatus() hands a LiveStatus to the page, which updates the cells of the rows that have an
 * axis set up. The row helpers and axs_active_row count from 1, whereas direct QTableWidget calls
 * count from 0. Much of the page's work is finished by the event loop, so events are processed
 * before layout, visibility or painting is judged.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPaintEvent>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include "core/axes/axes_conversion.h"
#include "core/profile/profile_document.h"
#include "tests/tool/shell/main_window_fixture.h"
#include "tests/tool/widgets/pixel_difference.h"
#include "tool/dialogs/uFormMSG.h"
#include "tool/pages/axes/axis_editor_panel.h"
#include "tool/pages/axes/uFormAXS.h"
#include "tool/shell/page_image.h"

namespace {

// Joins the gtest fixture with the main window fixture and adds the steps the tests share: getting
// to the page, reading a cell by its caption, opening a row in the editor and finding a control by
// its object name.
class AxesPageTest : public testing::Test, public kxr::test::MainWindowFixture {
protected:
    // Goes to the page by way of the main window's click handler, then lets pending events run so
    // that the page is shown and laid out before a test reads it.
    TFormMain &openOnAxes()
    {
        TFormMain &w = open();
        w.img_axsClick();
        QApplication::processEvents();
        return w;
    }

    // axes 1 to 4 named and given a source, so the table shows their live values; the record
    // that did it
    static kxr::ConfigRecord nameFourAxes(TFormMain &w, TFormAXS *page)
    {
        // Starts empty and is returned so that a test can extend it later and still keep these
        // four axes when the record is applied again.
        kxr::ConfigRecord rec;
        for (std::size_t n = 1; n <= 4; ++n) {
            rec.set(kxr::setup::kAxis.at(n, kxr::setup::axis::kName), static_cast<std::uint8_t>(n));
            rec.set(kxr::setup::kAxis.at(n, kxr::setup::axis::kSource), 5);
        }
        kxr::axesRecordToDocument(rec, w.document());
        page->BtnChkTblAxsClick();
        return rec;
    }

    // Looks the column up by its caption, so a test does not depend on column positions. The row
    // counts from 1. With an unknown caption the failure is recorded and an empty text returned,
    // and the test goes on.
    static QString cell(TFormAXS *page, int row, const char *caption)
    {
        QTableWidget *t = page->TBL_AXS();
        for (int c = 0; c < t->columnCount(); ++c)
            if (t->horizontalHeaderItem(c)->text() == caption)
                return t->item(row - 1, c)->text();
        // ADD_FAILURE instead of FAIL, since FAIL returns without a value and cannot be used in a
        // function returning a QString.
        ADD_FAILURE() << caption;
        return {};
    }

    // Row counts from 1. The events go to the viewport because visualItemRect() gives viewport
    // coordinates and the item view takes its mouse input there. The single click comes first, as
    // it does when a user double-clicks.
    static void doubleClickRow(TFormAXS *page, int row)
    {
        QTableWidget *t = page->TBL_AXS();
        const QRect r = t->visualItemRect(t->item(row - 1, 1));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
    }

    // A wrong name or type is reported with the name, but the null is still returned and callers
    // use the result without checking it.
    template <class T> static T *control(TFormAXS *page, const char *name)
    {
        T *w = page->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

} // namespace

TEST_F(AxesPageTest, TheTableHasItsColumnsAndShowsARecordsTwelveRows)
{
    TFormMain &w = openOnAxes();
    TFormAXS *page = w.formAXS();
    QTableWidget *t = page->TBL_AXS();
    // Asserted, because the cells read further down exist only if the table has these rows.
    ASSERT_EQ(t->rowCount(), 12);
    ASSERT_EQ(t->columnCount(), 49);
    EXPECT_EQ(t->horizontalHeaderItem(0)->text(), "Num");
    EXPECT_EQ(t->horizontalHeaderItem(48)->text(), "Relative");
    // the drawn widths are the least a column gets
    EXPECT_GE(t->columnWidth(4), 60);
    EXPECT_GE(t->columnWidth(26), 55);

    kxr::ConfigRecord rec;
    for (std::size_t n = 1; n <= 12; ++n) {
        // Rows 1 to 8 get the names 1 to 8, and the four rows after them all get 11, which the
        // table shows as [service].
        rec.set(kxr::setup::kAxis.at(n, kxr::setup::axis::kName), static_cast<std::uint8_t>(n <= 8 ? n : 11));
        rec.set(kxr::setup::kAxis.at(n, kxr::setup::axis::kSource), 5);
        rec.set(kxr::setup::kAxis.at(n, kxr::setup::axis::kPort), 16);
    }
    kxr::axesRecordToDocument(rec, w.document());
    page->BtnChkTblAxsClick();
    EXPECT_EQ(cell(page, 1, "Name"), "X");
    EXPECT_EQ(cell(page, 8, "Name"), "Dial");
    EXPECT_EQ(cell(page, 12, "Name"), "[service]");
    // Row 12 is labelled as the fourth service axis, 12 - 8 = 4, while the first rows are labelled
    // with a P.
    EXPECT_EQ(cell(page, 12, "Num"), "S4");
    // The port shown is not the number stored: the 16 in the record reads as 4 in row 3. The
    // editor test shows the way back, where 8 in row 2 is stored as 14.
    EXPECT_EQ(cell(page, 3, "Port"), "4");
}

// "alue(%" and "252..." were what the drawn widths showed in this font
TEST_F(AxesPageTest, EveryCaptionAndValueIsReadable)
{
    TFormMain &w = openOnAxes();
    QTableWidget *t = w.formAXS()->TBL_AXS();
    kxr::ConfigRecord rec;
    for (std::size_t n = 1; n <= 4; ++n) {
        rec.set(kxr::setup::kAxis.at(n, kxr::setup::axis::kName), static_cast<std::uint8_t>(n));
        rec.set(kxr::setup::kAxis.at(n, kxr::setup::axis::kSource), 5);
    }
    kxr::axesRecordToDocument(rec, w.document());
    QApplication::processEvents();
    // Set on the item directly, after the events have run, so the column must already have room
    // for a five-digit value.
    t->item(0, 2)->setText("25240"); // a live value as the poll shows it
    // Header and cells can have different fonts, so each text is measured with the one that draws
    // it.
    const QFontMetrics header(t->horizontalHeader()->font());
    const QFontMetrics cells(t->font());
    for (int c = 0; c < t->columnCount(); ++c) {
        const QString caption = t->horizontalHeaderItem(c)->text();
        // Strictly greater, so that a column exactly as wide as its text does not pass.
        EXPECT_GT(t->columnWidth(c), header.horizontalAdvance(caption)) << caption.toStdString();
        for (int r = 0; r < t->rowCount(); ++r)
            EXPECT_GT(t->columnWidth(c), cells.horizontalAdvance(t->item(r, c)->text()))
                << caption.toStdString() << " row " << r + 1 << ": " << t->item(r, c)->text().toStdString();
    }
}

// the mode colour buttons say which LED they light, as those of the other pages do
TEST_F(AxesPageTest, ModeColourButtonsNameTheirLed)
{
    TFormMain &w = openOnAxes();
    w.document().setTag(kxr::colorControl("sf_zoom_rgb"), 7); // the third on-board LED
    w.document().setTag(kxr::colorControl("sf_trim_rgb"), 1); // the first chain board
    // Tag 0 means that no LED is chosen, and the button then invites the user to pick one.
    w.document().setTag(kxr::colorControl("sf_zon_prm_rgb"), 0);
    // Kept in a variable because its text is read again after the chain has changed. No page
    // method is called in between, so the document change has to reach the button by itself.
    auto *trim = control<QPushButton>(w.formAXS(), "sf_trim_rgb");
    EXPECT_EQ(control<QPushButton>(w.formAXS(), "sf_zoom_rgb")->text(), "[B03] On-board #03");
    EXPECT_EQ(trim->text(), "[G1] not used");
    EXPECT_EQ(control<QPushButton>(w.formAXS(), "sf_zon_prm_rgb")->text(), "LED Disabled/Click to select");
    // a board plugged into the chain renames its target
    w.document().select(kxr::selectControl("sr_01_typ"), 1);
    EXPECT_NE(trim->text(), "[G1] not used");
    // Only the target's prefix is fixed here; the words after it depend on the board type.
    EXPECT_TRUE(trim->text().startsWith("[G1] ")) << trim->text().toStdString();
}

// Follows one edit from the double click to the stored record. The source and the calibration mode
// both preset other fields, so the order of the choices below decides which numbers are saved.
TEST_F(AxesPageTest, DoubleClickOpensTheEditorAndSaveWritesTheSourceRules)
{
    TFormMain &w = openOnAxes();
    TFormAXS *page = w.formAXS();
    w.document().setCell(kxr::TableId::Axes, 2, 1, "Y");
    page->BtnChkTblAxsClick();

    doubleClickRow(page, 2);
    ASSERT_TRUE(page->editorVisible());
    EXPECT_EQ(page->axs_active_row, 2);
    EXPECT_FALSE(w.findChild<QWidget *>("btnRead_MK")->isEnabled()); // the main window is locked
    EXPECT_EQ(control<QComboBox>(page, "axs_name")->currentText(), "Y");

    // Choosing a source fills in its calibration range: this one ends at 60000, and "With center"
    // then puts the low point at half of that, 30000.
    control<QComboBox>(page, "axs_sorc")->setCurrentText("KXR_Sens");
    EXPECT_EQ(control<QSpinBox>(page, "axs_clbr_end")->value(), 60000);
    EXPECT_FALSE(control<QWidget>(page, "grp_va")->isEnabled());
    control<QComboBox>(page, "axs_clbr")->setCurrentText("With center");
    EXPECT_EQ(control<QSpinBox>(page, "axs_clbr_low")->value(), 30000);
    EXPECT_TRUE(control<QWidget>(page, "axs_clbr_low")->isVisible());
    // A centre needs one middle point, so the low field is shown and the high one stays hidden.
    EXPECT_FALSE(control<QWidget>(page, "axs_clbr_hgh")->isVisible());
    // Changing the source with the centre already chosen must recompute both points: 16000 for the
    // end and 8000 for the middle, as the saved row shows. Neither is typed in.
    control<QComboBox>(page, "axs_sorc")->setCurrentText("Analog");
    control<QSpinBox>(page, "axs_port")->setValue(8);

    QTest::mouseClick(control<QPushButton>(page, "BtnSave"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(page->editorVisible());
    EXPECT_TRUE(w.findChild<QWidget *>("btnRead_MK")->isEnabled());
    EXPECT_EQ(cell(page, 2, "Source"), "Analog");
    EXPECT_EQ(cell(page, 2, "Cal.END"), "16000");
    EXPECT_EQ(cell(page, 2, "Cal.LOW"), "8000");
    // The logical side follows the same rule, with the middle at 50 of 100.
    EXPECT_EQ(cell(page, 2, "Log.LOW"), "50");
    EXPECT_EQ(cell(page, 2, "Log.END"), "100");
    EXPECT_EQ(cell(page, 2, "Port"), "8");
    EXPECT_EQ(cell(page, 2, "Num"), "P2");

    // A fresh record, so the port checked below can only have come from the document.
    kxr::ConfigRecord rec;
    kxr::axesDocumentToRecord(w.document(), rec);
    EXPECT_EQ(rec.get(kxr::setup::kAxis.at(2, kxr::setup::axis::kPort)), 14);
}

TEST_F(AxesPageTest, ANameClashAsksBeforeSavingAndCancelKeepsTheEditorOpen)
{
    TFormMain &w = openOnAxes();
    TFormAXS *page = w.formAXS();
    w.document().setCell(kxr::TableId::Axes, 1, 1, "X");
    w.document().setCell(kxr::TableId::Axes, 4, 1, "Z");
    page->BtnChkTblAxsClick();
    doubleClickRow(page, 4);
    control<QComboBox>(page, "axs_name")->setCurrentText("X");
    // The clash is known as soon as the name is chosen, before any attempt to save.
    EXPECT_EQ(page->axs_name_error(), "Name \"X\" is allready used for axis P1");

    // Answers the question in the test's place. With -1 the save is called off: the editor stays
    // open and the table keeps Z.
    ScopedMessageAnswer answer(-1);
    page->BtnSaveClick();
    ASSERT_EQ(answer.texts().size(), 1);
    // The first letter of that word is the Cyrillic capital U+0421, which looks like a Latin C. A
    // search for the word in plain Latin letters would not find it.
    EXPECT_TRUE(answer.texts()[0].contains(QString::fromUtf8("\"\u0421ANCEL\"")));
    EXPECT_TRUE(page->editorVisible());
    EXPECT_EQ(cell(page, 4, "Name"), "Z");

    // With the answer 1 the duplicate name is saved after all, and the cell is then marked in red.
    answer.setAnswer(1);
    page->BtnSaveClick();
    EXPECT_FALSE(page->editorVisible());
    EXPECT_EQ(cell(page, 4, "Name"), "X");
    EXPECT_EQ(page->TBL_AXS()->item(3, 1)->background().color(), QColor(200, 40, 40));
}

// Calls the page's methods directly, without key events. Row 12 is the last one, so going on to
// the next wraps round to row 1.
TEST_F(AxesPageTest, EscapeCancelsAndEnterSavesAndOpensTheNextRow)
{
    TFormMain &w = openOnAxes();
    TFormAXS *page = w.formAXS();
    doubleClickRow(page, 12);
    ASSERT_TRUE(page->editorVisible());
    page->saveAndNext();
    EXPECT_TRUE(page->editorVisible());
    EXPECT_EQ(page->PnlAXSe()->model().row(), 1u);
    page->cancel();
    EXPECT_FALSE(page->editorVisible());
    // 0 means that no row is being edited, which is free for this because rows count from 1.
    EXPECT_EQ(page->axs_active_row, 0);
    // Closing the editor also has to release the main window, which is locked while a row is open.
    EXPECT_TRUE(w.pageImage("img_hlp")->isEnabled());
}

TEST_F(AxesPageTest, InsertAndDeleteKeysWorkOnTheSelectedRow)
{
    TFormMain &w = openOnAxes();
    TFormAXS *page = w.formAXS();
    w.document().setCell(kxr::TableId::Axes, 3, 1, "Z");
    page->BtnChkTblAxsClick();
    QTableWidget *t = page->TBL_AXS();
    t->setFocus();
    // Counted from 0 here, so this is row 3, the one holding Z.
    t->setCurrentCell(2, 1);
    QTest::keyClick(t, Qt::Key_Insert);
    // Insert puts an empty row at the selected place and moves Z down to row 4; Delete then takes
    // the empty row out and Z moves back up.
    EXPECT_EQ(cell(page, 3, "Name"), "---");
    EXPECT_EQ(cell(page, 4, "Name"), "Z");
    EXPECT_EQ(page->axs_active_row, 3);
    QTest::keyClick(t, Qt::Key_Delete);
    EXPECT_EQ(cell(page, 3, "Name"), "Z");
}

TEST_F(AxesPageTest, ControllerWideControlsEditTheDocument)
{
    TFormMain &w = openOnAxes();
    TFormAXS *page = w.formAXS();
    auto *type = control<QComboBox>(page, "ab_typ_3");
    type->setCurrentText("Hardware");
    auto *from = control<QDoubleSpinBox>(page, "ab_beg_3");
    // The upper limit has to be in force before 40000 is entered, because a Qt spin box cuts a
    // value to its current maximum.
    EXPECT_EQ(from->maximum(), 65535);
    from->setValue(40000);
    EXPECT_EQ(w.document().digit(kxr::digitControl("ab_beg_3")), 40000);

    // The other direction: a change in the document must appear in the control.
    w.document().setDigit(kxr::digitControl("osi_zm_del"), 6);
    EXPECT_EQ(control<QDoubleSpinBox>(page, "osi_zm_del")->value(), 6);
    control<QComboBox>(page, "sf_zon_prm_mod")->setCurrentText("HOLD ON");
    control<QDoubleSpinBox>(page, "sf_zon_prm_btn")->setValue(12);
    // Switching the mode off also clears the button number that belongs to it, so the 12 set just
    // before becomes 0 in the document.
    control<QComboBox>(page, "sf_zon_prm_mod")->setCurrentText("---");
    EXPECT_EQ(w.document().digit(kxr::digitControl("sf_zon_prm_btn")), 0);
}

// The poll repaints only the cells whose values changed: what is on the screen afterwards must
// be what a full repaint draws, for values that move, grow a digit and shrink again.
TEST_F(AxesPageTest, LiveValuesOnTheScreenAreTheOnesAFullRepaintDraws)
{
    TFormMain &w = openOnAxes();
    TFormAXS *page = w.formAXS();
    QTableWidget *t = page->TBL_AXS();
    nameFourAxes(w, page);
    // the widths follow the texts a pass later, and their repaint one more: nothing of that may
    // stand in for the poll's own repaint
    for (int pass = 0; pass < 3; ++pass)
        QApplication::processEvents();

    // Each pair is a raw value and an output. The raws go from three digits to four, down to one
    // and up again, and the outputs touch both ends of the 16-bit range.
    const std::vector<std::array<std::uint16_t, 2>> values { { 100, 20000 }, { 2047, 65535 }, { 9, 0 },
        { 4000, 32768 } };
    for (const auto &[raw, output] : values) {
        kxr::LiveStatus s;
        for (std::size_t a = 0; a < 4; ++a) {
            // The axis number is added so that the rows differ; starting from 9, the four rows
            // show 9, 10, 11 and 12.
            s.raw[a] = static_cast<std::uint16_t>(raw + a);
            s.output[a] = output;
            // True for axis 3 in the third round only, so the fourth round also checks that the
            // colour goes away again.
            s.linkErrors[a] = raw == 9 && a == 2 ? 3 : 0; // one cell turns red and back
        }
        page->showStatus(s);
        QApplication::processEvents();
        // Reads the pixels already on the screen and so does not cause a repaint. It has to come
        // before the viewport is grabbed below, because that call draws the widget afresh.
        const QImage onScreen = w.windowHandle()->screen()->grabWindow(w.winId()).toImage();
        const QPoint at = t->viewport()->mapTo(&w, QPoint(0, 0));
        const QImage shown = onScreen.copy(QRect(at, t->viewport()->size()));
        // Converted to the format of the screen copy, so that a difference in pixel layout does
        // not count as a difference in content.
        const QImage full = t->viewport()->grab().toImage().convertToFormat(shown.format());
        // The comparison needs equal sizes. On a scaled screen the grab has more pixels than the
        // part cut out by logical size, and the test stops here.
        ASSERT_EQ(shown.size(), full.size());
        const QRect stale = kxr::test::pixelDifference(shown, full);
        EXPECT_TRUE(stale.isEmpty()) << "raw " << raw << ": stale pixels within " << stale.x() << "," << stale.y()
                                     << " " << stale.width() << "x" << stale.height();
        // Two matching pictures could both show an old number, so the text is checked as well.
        EXPECT_EQ(cell(page, 1, "Raw Value"), QString::number(raw));
    }
}

// A status repaints the live cells whose values changed and nothing else: a status equal to the
// last one paints nothing at all, and one moving a single axis paints within that axis's row.
// What the document changes under the values (a row named afterwards) shows with the next
// status, even when that status brings the same values again.
TEST_F(AxesPageTest, AStatusRepaintsOnlyTheLiveCellsItChanged)
{
    // Counts the paint events of the widget it is installed on and gathers the areas they cover.
    // Returning false lets each event go on to the widget, so the table still draws itself.
    struct PaintLog : QObject {
        QRegion painted;
        int paints = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint) {
                ++paints;
                painted += static_cast<QPaintEvent *>(e)->region();
            }
            return false;
        }
    };
    TFormMain &w = openOnAxes();
    TFormAXS *page = w.formAXS();
    QTableWidget *t = page->TBL_AXS();
    const kxr::ConfigRecord rec = nameFourAxes(w, page);
    kxr::LiveStatus s;
    // All twelve axes get values although only four rows are set up; the values of row 5 matter
    // again at the end.
    for (std::size_t a = 0; a < 12; ++a) {
        s.raw[a] = static_cast<std::uint16_t>(1000 + a);
        s.output[a] = static_cast<std::uint16_t>(30000 + a);
    }
    page->showStatus(s);
    for (int pass = 0; pass < 3; ++pass)
        QApplication::processEvents();
    ASSERT_EQ(cell(page, 4, "Raw Value"), "1003");

    // Installed only after the table has settled, so that paints left over from the layout are not
    // counted.
    PaintLog log;
    t->viewport()->installEventFilter(&log);
    page->showStatus(s);
    QApplication::processEvents();
    EXPECT_EQ(log.paints, 0) << "a status that changes nothing repainted the table";

    // Index 1 is axis 2. Both its raw value and its output change, yet one paint event is
    // expected, because the updates of the two cells are merged before the event loop delivers
    // them.
    s.raw[1] = 2222;
    s.output[1] = 40000;
    page->showStatus(s);
    QApplication::processEvents();
    EXPECT_EQ(log.paints, 1);
    // Row index 1 here is the same axis 2. The rectangle takes the row's full width, so the test
    // does not fix which columns are painted.
    const int top = t->rowViewportPosition(1);
    const QRect row2(0, top, t->viewport()->width(), t->rowHeight(1));
    // An empty region would pass the next check without proving anything.
    EXPECT_FALSE(log.painted.isEmpty());
    // Whatever is left after taking the row away was painted outside it. The log still holds only
    // this one status, since the one before painted nothing.
    EXPECT_TRUE((log.painted - QRegion(row2)).isEmpty())
        << "painted beyond the moved axis's row: " << log.painted.boundingRect().y() << " height "
        << log.painted.boundingRect().height();
    EXPECT_EQ(cell(page, 2, "Raw Value"), "2222");

    // a name for row 5 while the values stay: the same status again fills that row
    ASSERT_NE(cell(page, 5, "Raw Value"), "1004");
    // Copied from the first record so that rows 1 to 4 stay set up when the whole record is
    // applied again.
    kxr::ConfigRecord more = rec;
    more.set(kxr::setup::kAxis.at(5, kxr::setup::axis::kName), 5);
    more.set(kxr::setup::kAxis.at(5, kxr::setup::axis::kSource), 5);
    kxr::axesRecordToDocument(more, w.document());
    // The values are the same as last time, so comparing them with the previous status is not
    // enough to decide what to update: row 5 has to be filled because the document now gives it an
    // axis.
    page->showStatus(s);
    QApplication::processEvents();
    EXPECT_EQ(cell(page, 5, "Raw Value"), "1004");
    EXPECT_EQ(cell(page, 2, "Raw Value"), "2222");
    t->viewport()->removeEventFilter(&log);
}
