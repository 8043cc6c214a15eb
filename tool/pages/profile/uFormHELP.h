#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>

#include "core/app/device_identity.h"
#include "core/buttons/buttons_table.h"
#include "core/image/config_image.h"
#include "core/profile/profile_document.h"
#include "tool/widgets/page_window.h"

class BackupHistoryPanel;
class ProfileModel;
class ProfileTransfer;
class DocumentBinding;
class TFormSTS;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// The PROFILE page: profile files, the wizard's selection, and the identity the controller
// shows the host. The rules live in core/files (file commands, preset codes) and core/app
// (identity fields); the profile's journeys are the profile model's and the transfer's.
class TFormHELP : public PageWindow {
    Q_OBJECT
public:
    TFormHELP(QWidget *parent, ProfileModel &profile, ProfileTransfer &transfer);
    ~TFormHELP() override;

    void profileReplaced(const kxr::ButtonsCheck &check) override;

    // asked before a file replaces unsaved edits: true to go on
    void setLeaveEditsCheck(std::function<bool()> check) { m_mayLeaveEdits = std::move(check); }

    // how a file is chosen: a dialog unless a test puts something else here; an empty answer
    // is a cancel
    struct FileRequest {
        bool save = false;
        QString title;
        QString folder;
        QStringList filters;
        int filter = 0; // the filter shown first
        QString suffix; // default extension
        QString proposed;
        bool pickFolder = false; // a folder, not a file
    };
    using FileChooser = std::function<QString(const FileRequest &)>;
    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }

    // the side as the page's buttons would set it, product id included
    void chooseSide(kxr::identity::Side side);

    // the batch maker's entry fields: p_notwist reaches the wizard
    void setBatchNotwist(QString value) { p_notwist = std::move(value); }
    // the firmware batch update runs: only its stop button is offered meanwhile
    void setBatchRunning(bool running);

    // The History view in place of the editors, and back. Its folder is the connected
    // controller's backups unless the user chose another; an empty folder keeps the last one.
    void showHistory(bool show);
    bool historyShown() const;
    void setBackupFolder(const QString &folder);
    BackupHistoryPanel *historyPanel() const { return m_historyPanel; }

signals:
    // "Start batch update " and "Stop batch update ": the main window runs the batch
    void batchStartRequested();
    void batchStopRequested();
    // SAVE KXR DEVICE, asked for by the page after an import
    void writeToDeviceRequested();
    // split and friends renamed the logical buttons
    void buttonNamesChanged();
    // the History view opens: the window names the connected controller's folder
    void historyOpened();
    // "Restore into the editors" on a backup
    void backupRestoreRequested(const QString &file);

public slots:
    // BtnGUIONClick / BtnGUIOFFClick of the main window: the three file buttons
    void setFileButtonsEnabled(bool on);
    // PnlSetPCB without the factory's controls
    void compactPcbPanel();
    void btnWrite_PCClick();
    void btnRead_PCClick();
    void BtnResetProfileClick();
    void BtnProfileMakeClick();
    void BtnProfileSetClick();
    void BtnSetPCBClick();
    void PflReset();
    void presetChanged(kxr::SelectControl selector);
    void pfl_baseChange();
    void pfl_gripChange();
    void pfl_panelChange();
    void BtnProfileWizardClick();
    void RestoreCurrentProfile();
    void BtnMakeEEPROMClick();
    void btn_side_leftClick();
    void btn_side_rightClick();
    void btn_mode_usbClick();
    void btn_mode_outClick();
    void CHECK_GUI_HELP();
    void dev_nameChange();
    void dev_splitClick();

private:
    QWidget *buildFiles();
    QWidget *buildWizard();
    QWidget *buildUsb();
    QWidget *buildSessionGroups();
    QWidget *buildPcb();
    QString chooseFile(FileRequest request);
    QString startFolder() const;
    void notice(const QString &text);
    void showPictures();
    // the preset lists' state and pictures, and the side and mode buttons, after the document
    // changed them
    void showPresets();
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

    ProfileModel &m_profile;
    ProfileTransfer &m_transfer;
    kxr::ProfileDocument &m_doc;
    DocumentBinding *m_binding;
    // DevJoy, as the controller knows it
    bool joystickConnected() const;

    QStackedWidget *m_stack = nullptr;
    QWidget *m_profileView = nullptr;
    BackupHistoryPanel *m_historyPanel = nullptr;
    QString m_backupFolder;
    std::function<bool()> m_mayLeaveEdits;
    TFormSTS *m_progress = nullptr; // the batch maker's
    FileChooser m_chooser;
    std::array<QPushButton *, 3> m_fileButtons {}; // btnRead_PC, btnWrite_PC, BtnResetProfile
    QWidget *m_pcbPanel = nullptr; // PnlSetPCB
    QPushButton *m_sideLeft = nullptr;
    QPushButton *m_sideRight = nullptr;
    QPushButton *m_modeUsb = nullptr;
    QPushButton *m_modeOut = nullptr;
    QPushButton *m_batchOn = nullptr;
    QPushButton *m_batchOff = nullptr;
    std::array<QComboBox *, 3> m_presets {};
    std::array<QLabel *, 3> m_pictures {};
    // what each picture shows: drawing one costs milliseconds, and a profile read sets the
    // presets many times over
    std::array<std::pair<int, std::size_t>, 3> m_pictureShown { { { -1, 0 }, { -1, 0 }, { -1, 0 } } };
    bool m_picturesDue = false; // the document changed them while the page was hidden
    std::array<int, 3> m_listTags {}; // 1 while a list is refilled: its change handler waits
    QString p_notwist;
    int m_lastKey = 0;
};
