#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/files/backup_history.h"
#include "core/profile/profile_diff.h"
#include "tests/tool/shell/connected_window_fixture.h"
#include "tool/pages/firmware/uFormFMW.h"
#include "tool/pages/profile/backup_history_panel.h"
#include "tool/pages/profile/uFormHELP.h"
#include "tool/shell/page_image.h"

namespace kxr::test {
namespace {

// The backups SAVE KXR DEVICE leaves, seen and restored through the PROFILE page's History view,
// on one virtual controller.
class BackupHistoryTest : public ConnectedWindowTest {
protected:
    TFormMain &loaded()
    {
        TFormMain &w = connectTo();
        w.btnRead_MKClick();
        EXPECT_TRUE(m_outcomes.done(ProfileTransfer::Kind::Read));
        QApplication::processEvents();
        return w;
    }
    // one user action: the change, then the event-loop turn that closes its step
    void edit(TFormMain &w, const std::function<void(ProfileDocument &)> &change)
    {
        change(w.document());
        QApplication::processEvents();
    }
    // SAVE, then the controller comes back from applying it
    void save(TFormMain &w)
    {
        w.btnWrite_MKClick();
        ASSERT_TRUE(m_outcomes.done(ProfileTransfer::Kind::Write)) << m_messages.texts().join("|").toStdString();
        w.HIDDeviceChange();
        for (int i = 0; i < 60; ++i)
            w.TmrEnumUSBTimer();
        ASSERT_TRUE(w.joystickConnected());
        poll(w, 2);
        QApplication::processEvents();
    }
    std::filesystem::path folder(TFormMain &w) const
    {
        return m_dir / "localappdata" / "KELDAR" / "PROFILES" / w.formFMW()->hwidkey().toStdString();
    }
    BackupHistoryPanel &history(TFormMain &w)
    {
        w.formHELP()->showHistory(true);
        return *w.formHELP()->historyPanel();
    }
    static QString rowText(BackupHistoryPanel &p, int row, int column)
    {
        return p.list()->topLevelItem(row)->text(column);
    }
    // the three edits, one per SAVE, on three pages
    static void editAxes(ProfileDocument &d) { d.setDigit(digitControl("osi_zm_del"), 4); }
    static void editProfile(ProfileDocument &d) { d.setDigit(digitControl("sleep_time"), 120); }
    static void editLeds(ProfileDocument &d) { d.setColour(colorControl("cnt_led_rgb_3"), Rgb { 255, 128, 64 }); }
};

TEST_F(BackupHistoryTest, ThreeSavesGiveThreeRowsThatNameTheEdits)
{
    TFormMain &w = loaded();
    edit(w, editAxes);
    EXPECT_TRUE(w.pageImage("img_axs")->unsaved());
    EXPECT_FALSE(w.pageImage("img_hlp")->unsaved());
    save(w);
    EXPECT_FALSE(w.pageImage("img_axs")->unsaved());
    edit(w, editProfile);
    EXPECT_TRUE(w.pageImage("img_hlp")->unsaved());
    save(w);
    edit(w, editLeds);
    EXPECT_TRUE(w.pageImage("img_out")->unsaved());
    EXPECT_FALSE(w.pageImage("img_hlp")->unsaved());
    save(w);

    BackupHistoryPanel &panel = history(w);
    EXPECT_EQ(panel.folder().toStdString(), folder(w).string());
    // the profile the controller held before the first SAVE, then one row per SAVE; each names
    // the edit by its editor's caption
    ASSERT_EQ(panel.list()->topLevelItemCount(), 4);
    EXPECT_EQ(rowText(panel, 0, 4), "1 change: On-board RGB LED #3");
    EXPECT_EQ(rowText(panel, 1, 4), "1 change: Stop USB reports: Sleep timer");
    EXPECT_EQ(rowText(panel, 2, 4), "1 change: Axes ZOOM: Coefficient of division");
    EXPECT_EQ(rowText(panel, 3, 4), "first backup");
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(rowText(panel, row, 3), "SAVE");
    EXPECT_EQ(rowText(panel, 3, 3), "before first write");
    EXPECT_EQ(rowText(panel, 0, 1).toStdString(), w.document().text(textControl("dev_name")));

    // the oldest against the editors: the two later edits would go
    panel.list()->setCurrentItem(panel.list()->topLevelItem(2));
    const QString difference = panel.difference()->toPlainText();
    EXPECT_TRUE(difference.contains("in the editors (2):")) << difference.toStdString();
    EXPECT_TRUE(difference.contains("\n\nProfile\n    Stop USB reports: Sleep timer: 120 \u2192"))
        << difference.toStdString();
    EXPECT_TRUE(difference.contains("\n\nLEDs\n    On-board RGB LED #3: ")) << difference.toStdString();
    EXPECT_TRUE(w.findChild<QPushButton *>("btnRestoreBackup")->isEnabled());
}

TEST_F(BackupHistoryTest, RestoreIsOneUndoableStepThatTheNextSaveNames)
{
    TFormMain &w = loaded();
    edit(w, editAxes);
    save(w);
    const ProfileDocument first = w.document();
    edit(w, editProfile);
    save(w);
    edit(w, editLeds);
    const ProfileDocument before = w.document();

    BackupHistoryPanel &panel = history(w);
    // two SAVEs and what the controller held before the first
    ASSERT_EQ(panel.list()->topLevelItemCount(), 3);
    panel.list()->setCurrentItem(panel.list()->topLevelItem(1));
    const std::size_t undoBefore = w.history().undoCount();
    QTest::mouseClick(w.findChild<QPushButton *>("btnRestoreBackup"), Qt::LeftButton);
    QApplication::processEvents();

    // the editors hold what the backup holds, and what the controller held after that SAVE
    const auto backup = loadBackup(panel.entries()[1].file);
    ASSERT_TRUE(backup);
    for (const auto &d : documentDifferences(backup->doc, w.document()))
        ADD_FAILURE() << describe(d);
    for (const auto &d : storedDifferences(first, w.document()))
        ADD_FAILURE() << describe(d);
    const ProfileDocument restored = w.document();
    EXPECT_EQ(w.history().undoCount(), undoBefore + 1);
    EXPECT_TRUE(w.unsavedChanges());
    // marked where the controller would get another value: the file's spelling of a cell is none
    EXPECT_TRUE(w.pageImage("img_hlp")->unsaved());
    EXPECT_FALSE(w.pageImage("img_btn")->unsaved());
    EXPECT_FALSE(w.pageImage("img_out")->unsaved());
    EXPECT_EQ(panel.difference()->toPlainText(), "The editors hold this profile.");

    // the frame's buttons and the tables' menus name the step
    auto *undo = w.findChild<QPushButton *>("btnUndo");
    EXPECT_TRUE(undo->toolTip().startsWith("Undo: restore the backup ")) << undo->toolTip().toStdString();
    for (const char *name : { "TBL_AXS_Menu", "TBL_BTN_Menu" }) {
        const QList<QAction *> actions = w.findChild<QMenu *>(name)->actions();
        const auto entry
            = std::find_if(actions.begin(), actions.end(), [](QAction *a) { return a->objectName() == "menu_undo"; });
        ASSERT_NE(entry, actions.end()) << name;
        EXPECT_TRUE((*entry)->isEnabled()) << name;
        EXPECT_EQ((*entry)->toolTip(), undo->toolTip()) << name;
    }
    QTest::mouseClick(undo, Qt::LeftButton);
    EXPECT_EQ(w.document(), before);
    auto *redo = w.findChild<QPushButton *>("btnRedo");
    EXPECT_TRUE(redo->toolTip().startsWith("Redo: restore the backup ")) << redo->toolTip().toStdString();
    QTest::mouseClick(redo, Qt::LeftButton);
    EXPECT_EQ(w.document(), restored);

    // written as any SAVE; its backup says what it came from, and holds the first profile again
    save(w);
    panel.reload();
    ASSERT_EQ(panel.entries().size(), 4u);
    EXPECT_EQ(panel.entries()[0].origin, BackupOrigin::Restore);
    EXPECT_EQ(rowText(panel, 0, 3), "restore");
    const auto written = loadBackup(panel.entries()[0].file);
    ASSERT_TRUE(written);
    EXPECT_TRUE(storedDifferences(first, written->doc).empty());
}

TEST_F(BackupHistoryTest, DamagedFilesAreListedAndCannotBeRestored)
{
    TFormMain &w = loaded();
    save(w);
    // The temporary stream closes at the end of the statement, so the cut-off file is on the disk
    // before the panel opens. Its 2020 name sorts it below the backup just made, as row 1.
    std::ofstream(folder(w) / "20200101-000000-Cut.save.XML") << "<KXR><AXES>";
    BackupHistoryPanel &panel = history(w);
    ASSERT_EQ(panel.list()->topLevelItemCount(), 2);
    EXPECT_TRUE(rowText(panel, 1, 4).startsWith("damaged: ")) << rowText(panel, 1, 4).toStdString();
    // The damaged file does not count as a predecessor, so the good backup is still the first.
    EXPECT_EQ(rowText(panel, 0, 4), "first backup");
    panel.list()->setCurrentItem(panel.list()->topLevelItem(1));
    EXPECT_FALSE(w.findChild<QPushButton *>("btnRestoreBackup")->isEnabled());
    EXPECT_TRUE(panel.difference()->toPlainText().startsWith("This backup cannot be read: "));
}

TEST_F(BackupHistoryTest, IdenticalSavesMakeOneRowAndKeepBackupsPrunesTheOldest)
{
    TFormMain &w = loaded();
    save(w);
    save(w);
    EXPECT_EQ(listBackups(folder(w))->size(), 1u);

    w.findChild<QComboBox *>("backup_keep")->setCurrentIndex(2);
    ASSERT_EQ(w.settings().keepBackups, 10);
    // Three distinct profiles are saved in total: as loaded, with the axes edit, with the profile
    // edit. With a limit of 2 the first one goes.
    w.settings().keepBackups = 2; // fewer saves than ten show the same
    edit(w, editAxes);
    save(w);
    edit(w, editProfile);
    save(w);
    const auto kept = listBackups(folder(w));
    ASSERT_EQ(kept->size(), 2u);
    // Entry 0 is the newest, and its single change is measured against the axes backup that was
    // kept.
    EXPECT_TRUE((*kept)[0].changes.size() == 1 && (*kept)[0].changes[0].place == "sleep_time");
}

} // namespace
} // namespace kxr::test
