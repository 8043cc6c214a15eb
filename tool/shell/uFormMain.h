#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <atomic>
#include <memory>
#include <set>

#include "core/app/settings.h"
#include "core/app/view_rules.h"
#include "core/axes/calibration.h"
#include "core/files/backup_history.h"
#include "core/image/config_image.h"
#include "core/profile/profile_document.h"
#include "core/profile/undo_history.h"
#include "device/hid/hid_backend.h"
#include "device/protocol/config_transfer.h"
#include "device/protocol/live_monitor.h"
#include "device/protocol/transport.h"
#include "device/session/controller_session.h"
#include "device/session/discovery.h"
#include "platform/clock.h"
#include "tool/session/device_controller.h"
#include "tool/shell/access_fix.h"
#include "tool/shell/auto_firmware.h"
#include "tool/shell/command_line_run.h"
#include "tool/widgets/page_context.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSocketNotifier;
class QTimer;
class QTableWidget;
class OptionsPanel;
class PageImage;
class PageWindow;
class TFormAXS;
class TFormBTN;
class TFormCLBR;
class TFormCURV;
class TFormFMW;
class TFormHELP;
class TFormLITE;
class TFormOUT;
class TFormSplash;

class TFormSTS;

namespace kxr {
class InstanceChannel;
}

struct MainWindowOptions {
    kxr::SettingsLocation settingsLocation = kxr::SettingsLocation::standard();
    kxr::Clock *clock = &kxr::SystemClock::instance();
    QStringList commandLine; // arguments after the program name, for the command-line run
    bool splash = true;
    // where controllers come from; without one the real HID devices are used
    std::shared_ptr<kxr::HidBackend> backend;
    // connect to this VID/PID ("ANY") instead of the stored one, without storing it
    QString connectOverride;
    // the device work runs on its own thread; tests run it inline on the virtual clock
    bool inlineDeviceWork = false;
    // --capture FILE: every transfer of the run recorded there; --capture-anonymous masks it
    QString captureFile;
    bool captureAnonymous = false;
    // runs "Fix access" as root; without one, polkit's pkexec
    std::shared_ptr<kxr::tool::CommandRunner> commandRunner;
};

// Moves a profile between the configuration record and the document. Filled in by the
// conversions; kept as functions so the window does not know how the image is laid out.
struct ProfileConversions {
    std::function<void(const kxr::ConfigRecord &, kxr::ProfileDocument &)> recordToDocument;
    std::function<void(kxr::ProfileDocument &, kxr::ConfigRecord &)> documentToRecord;
    // the profile check before a write: empty when the profile may be written
    std::function<std::string(kxr::ProfileDocument &)> check;
};

// The configuration tool's main window: header with the device list and the two device
// buttons, the page images, the work area with the eight pages, the status row and the
// debug strip. What is shown follows the rules in core/view_rules.
class TFormMain : public QWidget, private MainWindowState, private AutoFirmwareWindow, private CommandLineWindow {
    Q_OBJECT
public:
    explicit TFormMain(MainWindowOptions options = {});
    ~TFormMain() override;

    // the system's own fields, read-only
    const MainWindowState &state() const { return *this; }
    // the one owner of the controllers; the pages and the automatic runs go through it
    DeviceController &controller() { return *m_controller; }

    // the automatic firmware runs (uFormMain_firmware.cpp); BtnAutoFrmONClick starts the batch
    AutoFirmware *autoFirmware() const { return m_autoFirmware; }
    FirmwareRunPanel *firmwareRunPanel() const { return m_fmwState; }

    quint16 TmrEnumUSB_Delay() const { return m_debounce.delay(); }
    quint16 TmrEnumUSB_State() const { return m_debounce.state(); }

    kxr::Settings &settings() { return m_settings; }
    const kxr::SettingsFileInfo &settingsFile() const { return m_settingsFile; }
    kxr::Clock &clock() { return *m_clock; }
    // the one profile every page edits; exists before the pages
    kxr::ProfileDocument &document() { return *m_document; }

    // undo and redo over the document; one step per user action (uFormMain_edits.cpp)
    kxr::UndoHistory &history() { return *m_history; }
    // the editors differ from what was last read from or written to the controller or a file
    bool unsavedChanges() const { return m_history && m_history->modified(); }
    // Asks before edits would be lost: true to go on. "Save to the device" starts the write and
    // stops the action; the user takes it up again once the profile is on the controller.
    bool mayLeaveEdits();
    // a profile was loaded from a file (fresh history) or saved to one
    void profileLoaded();
    void profileSaved();

    // pages by object name ("FormAXS", ...)
    PageWindow *page(const QString &name) const;
    const std::array<PageWindow *, 8> &pages() const { return m_pages; }
    TFormHELP *formHELP() const { return FormHELP; }
    TFormLITE *formLITE() const { return FormLITE; }
    TFormAXS *formAXS() const { return FormAXS; }
    TFormBTN *formBTN() const { return FormBTN; }
    TFormOUT *formOUT() const { return FormOUT; }
    TFormFMW *formFMW() const { return FormFMW; }
    TFormCLBR *formCLBR() const { return FormCLBR; }
    TFormCURV *formCURV() const { return FormCURV; }
    PageImage *pageImage(const QString &name) const;
    // shows one page of the work area in front of the others
    void showPage(PageWindow *page);
    QTimer *TmrEnumUSB() const { return m_tmrEnumUSB; }
    QTimer *TmrAutoFRM() const { return m_tmrAutoFRM; }
    OptionsPanel *optionsPanel() const { return m_options; }
    QWidget *workspace() const { return m_workspace; }

    // Marks a connection without a device behind it; for view tests only.
    void setConnection(bool joystick, bool bootloader);
    // A profile without a stored identity as a fresh controller brings it; for view tests only.
    void setDefaultSet(bool on);
    // The flags an imported .bin sets; for tests of the profile page only.
    void setProfileOptionFlags(bool withOptions, bool withPcb);
    bool joystickConnected() const override { return m_devJoy; }
    bool bootloaderConnected() const { return m_devBoot; }
    const std::vector<kxr::DeviceRow> &deviceRows() const { return m_rows; }
    const kxr::ConfigRecord &record() const { return m_record; }
    const kxr::LiveStatus &liveStatus() const { return m_live; }
    void setConversions(ProfileConversions conversions) { m_conversions = std::move(conversions); }
    // the outcome of the last LOAD / SAVE KXR DEVICE: -1 running or failed, 1 done, 0 not run
    int readTag() const override { return m_readTag; }
    int writeTag() const override { return m_writeTag; }
    // a device transaction (load, save, memory test, restart) holds the controller
    bool transactionRunning() const { return m_controller->busy(); }
    TFormSTS *progressWindow() const { return m_progress; }
    // the unattended run of the command line (command_line_run.h)
    CommandLineRun *commandLineRun() const { return m_commandLine; }
    // the program's folder (HELP.CXML, the help pages, the tools folder)
    const std::filesystem::path &programFolder() const { return m_opts.settingsLocation.programFolder; }
    const kxr::HidDeviceInfo &joystickInfo() const { return m_controller->joystickInfo(); }
    // counts profiles loaded into or saved from the editors: a file command that moved it worked
    quint64 profileMarks() const { return m_profileMarks; }

    // Listens for close requests of later copies started with AUTOKILL.
    void listenForCloseRequests(kxr::InstanceChannel *channel);
    // the window closed to come back in another language: the program starts itself again
    bool restartWanted() const { return m_restartWanted; }

    kxr::ViewState viewState() const;

public slots:
    void FinishApplication();
    void UserFormsShow();
    void UserFormsHide();
    void BtnGUIClick();
    void BtnGUIONClick();
    void BtnGUIOFFClick();
    void img_axsClick() { switchPage("img_axs"); }
    void img_liteClick() { switchPage("img_lite"); }
    void img_btnClick() { switchPage("img_btn"); }
    void img_outClick() { switchPage("img_out"); }
    void img_hlpClick() { switchPage("img_hlp"); }
    void img_fmwClick() { switchPage("img_fmw"); }
    void Btn_GUI_LiteClick();
    void Btn_GUI_ProClick();
    void Btn_GUI_DebugClick();
    void BTN_GUI_HintsClick();
    void BTN_GUI_Hints_OFFClick();
    void WMHOTKEY(int id);
    void BtnSetsLoadClick();
    void BtnSetsSaveClick();
    void btn_inifldClick();
    // records the device traffic into `file`; says why when it cannot
    void startCapture(const QString &file, bool anonymous);
    void BtnSetsHintClick();
    void TmrEnumUSBTimer();
    void TmrAutoFRMTimer();
    void toggleOptionsPanel();
    void EnumerateDevListGUI();
    void btnRead_MKClick();
    void btnWrite_MKClick();
    void btnGetJoyRAWClick();
    void btnRestartClick();
    void ChkEEPROMClick();
    void BtnResetProfileClick();
    // hot-plug: what the backend's notifier reported
    void HIDDeviceChange();
    // a controller listed with "no access": install the udev rule, then the user replugs
    void btnFixAccessClick();
    // stores the interface language; a choice by the user also restarts the program
    void gui_localeChange();
    void undoEdit();
    void redoEdit();
    // "Restore into the editors" of the History view: one edit step, not yet on the controller
    void restoreBackup(const QString &file);
    // keys as the window sees them before its controls: keyboard_key, F1, Esc and Enter
    void FormKeyDown(int key);
    void FormKeyUp();

signals:
    // a device-list rebuild and the connection it chose are done
    void enumerationDue();
    // one tick of the automatic runs and the status poll
    void autoTick();
    // SAVE KXR DEVICE ended: written and applied (true), or refused or failed, said to the user
    void deviceWriteFinished(bool ok);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // --- AutoFirmwareWindow (uFormMain_firmware.cpp)
    kxr::AutoUpdateView autoUpdateView() const override;
    void enterBootloader() override;
    void flashFirmware() override;
    void leaveBootloader() override;
    void resetProfileForUpdate() override;
    void restoreCurrentProfile() override;
    void setPcb() override;
    void writeProfile() override;
    void showEditorTabs(bool show) override;
    void firmwareLog(const QString &line) override;
    QString firmwareLogText() const override;
    void setWorkInterval(bool firmware) override;
    bool autoReadOption() const override;
    void setAutoReadOption(bool on) override;
    void clearPendingProfileFile() override;
    bool developerView() const override;
    bool pcbChosen() const override;
    bool confirm(const QString &text) override;
    void notice(const QString &text) override;
    void showWorkspace(bool show) override;
    // --- CommandLineWindow (command_line_run.cpp needs no more of the window)
    void connectTo(const QString &vid, const QString &pid) override;
    void discoverNow(std::function<void()> then) override;
    std::uint32_t deviceUptime() const override { return device_uptime; }
    std::chrono::milliseconds now() const override { return m_clock->now(); }
    bool deviceBusy() const override { return m_controller->busy(); }
    void readFromDevice() override { btnRead_MKClick(); }
    void writeToDevice() override
    {
        m_writeOrigin = kxr::BackupOrigin::CommandLine;
        btnWrite_MKClick();
    }
    void setProfileFile(const QString &file) override { connect_prf = file; }
    bool importProfileFile() override;
    bool exportProfileFile() override;
    bool startBatchUpdate() override;
    void restoreAutoReadOption() override;
    void showRunPanel(const QString &title) override;
    void hideRunPanel() override;
    FirmwareRunPanel &runPanel() override { return *m_fmwState; }
    void batchLog(const QString &line) override;

    void FormCreate();
    // uFormMain_edits.cpp
    void startHistory();
    void refreshTitle();
    // the Undo and Redo buttons and menu entries, and the page images' unsaved marks
    void refreshEditCommands();
    QString stepText(const std::optional<kxr::UndoHistory::StepDescription> &step) const;
    void groupMouseEdits(QObject *watched, QEvent *event);
    // before SAVE KXR DEVICE: the USB identity warning, and with "Confirm device writes" what
    // changes on the controller; false when the user declined
    bool confirmDeviceWrite();
    // the last good image is the connected controller's
    bool lastGoodIsConnected() const;
    // the offsets the connected controller applies, known from the image last read or written
    std::optional<kxr::AppliedOffsets> appliedOffsets() const;
    void step(const char *name, int progress = -1);
    void buildHeader();
    void buildLeftColumn();
    void buildWorkspace();
    void buildStatusRow();
    void buildDebugStrip();
    void registerHotKeys();
    void switchPage(const QString &image);
    void applyRules(const kxr::ViewState &state);
    void warmUpPages(std::size_t step);
    void paintViewButtons(bool liteRed);
    void requestEnumeration();
    // a device-list rebuild after the debounce; starts the 10 ms ticks
    void scheduleEnumeration();
    // device handling (uFormMain_link.cpp)
    void watchController();
    void useStandardConversions();
    void wireProfilePage();
    // uFormMain_firmware.cpp
    void wireFirmwarePage();
    void backupAfterSave(kxr::BackupOrigin origin, const std::filesystem::path &folder);
    // KELDAR/PROFILES/<hwidkey> of the connected controller; empty before its key is known
    std::filesystem::path backupFolder() const;
    void enumerated(DeviceController::Enumeration found);
    void connectRunMode(const kxr::DeviceRow &row);
    void runModeConnected(const kxr::HidDeviceInfo &info, int rowIndex, DeviceController::RunModeConnect c);
    void connectBootloader(const kxr::DeviceRow &row);
    // discovery is over: the interrupted-flash check and whoever waits for discovery
    void discoveryFinished();
    void dropConnections();
    void unplugJoystick();
    void applyProfileOptions(const std::array<std::uint8_t, kxr::device::kProfileOptionsSize> &bytes);
    void transactionBusy(bool busy);
    void showProgress(const QString &text, int maximum, bool writing, bool cancellable);
    void pollArrived(const kxr::PollResult &result);
    void showPoll(const kxr::LiveStatus &status);
    // the debug strip's live part: axis boxes, button knobs, shift and chain texts
    void showStrip(const kxr::LiveStatus &status);
    void showChainAlarms(const std::array<bool, 4> &alarms);
    void profileShown();
    void setDeviceButtonsEnabled(bool on);
    void DevListGUIMouseDown(Qt::MouseButton button, const QPoint &at);
    void offerWriteBack(const QString &error);
    void DebugTextDblClick();
    kxr::TransferGate gate() const;
    int pcbIndex() const;

    MainWindowOptions m_opts;
    kxr::Clock *m_clock;
    kxr::EnumerationDebounce m_debounce;
    std::vector<kxr::HidDeviceInfo> DevListHID;
    kxr::TListUSB DevListUSB;
    std::vector<kxr::DeviceRow> m_rows;
    // interfaces found but not opened for want of permission, each told once until it goes
    std::set<std::string> m_deniedReported;
    // waiting for the discovery in progress (the command line)
    std::vector<std::function<void()>> m_discoveryWaiters;
    kxr::ConfigRecord m_record; // the process-wide configuration record
    // the image last read from, or verified on, the connected controller: a failed write can
    // put it back
    std::optional<kxr::ConfigRecord> m_lastGood;
    std::string m_lastGoodOwner;
    kxr::LiveStatus m_live;
    std::array<bool, 129> m_knpSeen {};
    // what each strip knob shows: 1 idle, 2 seen, 3 pressed (0 before the first poll);
    // restyled only when it changes
    std::array<std::uint8_t, 128> m_knobShown {};
    ProfileConversions m_conversions;
    TFormSTS *m_progress = nullptr;
    int m_readTag = 0;
    int m_writeTag = 0;
    bool m_closeWanted = false;
    bool m_restartWanted = false; // the window closes for a language change
    QPointer<QSocketNotifier> m_hotplug;
    kxr::Settings m_settings;
    kxr::SettingsFileInfo m_settingsFile;
    std::unique_ptr<kxr::ProfileDocument> m_document;
    // after the document, so it lets go of the document first
    std::unique_ptr<kxr::UndoHistory> m_history;
    bool m_mouseStep = false; // a mouse button is down: its edits (a drag) are one step
    QPushButton *m_btnUndo = nullptr;
    QPushButton *m_btnRedo = nullptr;
    QAction *m_undoAction = nullptr; // in the tables' menus
    QAction *m_redoAction = nullptr;
    // what the next SAVE KXR DEVICE is for, named in its backup
    kxr::BackupOrigin m_writeOrigin = kxr::BackupOrigin::Save;
    // the editors hold a restored backup not yet saved
    bool m_restoredBackup = false;
    QString m_titleBase; // the title without the unsaved marker
    bool m_titleUpdating = false;
    TFormSplash *m_splash = nullptr;
    bool m_finished = false;
    // the window's view of the connection: DevJoy and DevBoot
    bool m_devJoy = false;
    bool m_devBoot = false;
    bool m_hints = false;
    quint64 m_profileMarks = 0;
    CommandLineRun *m_commandLine = nullptr;

    QTableWidget *m_devList = nullptr;
    QPushButton *m_btnFixAccess = nullptr;
    QPushButton *m_btnRead = nullptr;
    QPushButton *m_btnWrite = nullptr;
    QPushButton *m_btnRestart = nullptr;
    QLabel *m_uptime = nullptr; // joy_uptime
    QLabel *m_lifetime = nullptr; // joy_lifetime
    QLabel *m_vcc = nullptr; // joy_vcc
    QLabel *m_shiftText = nullptr; // dbg_shift
    std::array<QLabel *, 4> m_chainPanels {}; // the strip's sr_01_err..sr_04_err
    std::array<QLabel *, 128> m_stripKnobs {}; // the strip's joy_knp_1..joy_knp_128
    QPushButton *m_btnLite = nullptr;
    QPushButton *m_btnPro = nullptr;
    QPushButton *m_btnDebug = nullptr;
    QPushButton *m_btnHints = nullptr;
    QPushButton *m_btnHintsOff = nullptr;
    QWidget *m_workspace = nullptr;
    QLabel *m_workspaceEmpty = nullptr; // lbl_workspace_empty
    OptionsPanel *m_options = nullptr;
    FirmwareRunPanel *m_fmwState = nullptr;
    AutoFirmware *m_autoFirmware = nullptr;
    bool m_automaticRun = false; // the command line runs: the pages stay hidden
    bool m_wizardBusy = false; // the profile wizard runs, possibly behind a question
    bool m_bootReported = false; // the interrupted-flash notice was given for this bootloader
    QPlainTextEdit *m_debugText = nullptr;
    QCheckBox *m_dbgJoystick = nullptr;
    QCheckBox *m_dbgBootloader = nullptr;
    std::array<QLabel *, 12> m_axisValues {}; // dbg_a_1..dbg_a_12
    std::vector<PageImage *> m_images;
    std::array<PageWindow *, 8> m_pages {};
    QTimer *m_tmrEnumUSB = nullptr;
    QTimer *m_tmrAutoFRM = nullptr;
    QPointer<QSocketNotifier> m_closeNotifier;
    // its worker ends (after the job it runs) before the pages its completions reach go
    std::unique_ptr<DeviceController> m_controller;

    TFormHELP *FormHELP = nullptr;
    TFormLITE *FormLITE = nullptr;
    TFormAXS *FormAXS = nullptr;
    TFormBTN *FormBTN = nullptr;
    TFormOUT *FormOUT = nullptr;
    TFormFMW *FormFMW = nullptr;
    TFormCLBR *FormCLBR = nullptr;
    TFormCURV *FormCURV = nullptr;
};
