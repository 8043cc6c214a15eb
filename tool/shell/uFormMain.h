#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>
#include <tuple>

#include "core/app/settings.h"
#include "core/app/view_rules.h"
#include "device/hid/hid_backend.h"
#include "platform/clock.h"
#include "tool/session/tool_session.h"
#include "tool/shell/access_fix.h"

class QAction;
class QLabel;
class QPushButton;
class QSocketNotifier;
class QTimer;
class QTableWidget;
class DebugStrip;
class FirmwareRunPanel;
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

// The configuration tool's main window: header with the device list and the two device
// buttons, the page images, the work area with the eight pages, the status row and the debug
// strip. A view: clicks go to the session's objects, and what they say is shown here; what is
// shown follows the rules in core/view_rules.
class TFormMain : public QWidget, private TransferQuestions, private RunQuestions {
    Q_OBJECT
public:
    explicit TFormMain(MainWindowOptions options = {});
    ~TFormMain() override;

    ToolSession &session() { return *m_session; }
    DeviceController &controller() { return m_session->controller; }
    ControllerConnection &connection() { return m_session->connection; }
    ProfileTransfer &transfer() { return m_session->transfer; }
    ControllerFirmware &firmware() { return m_session->firmware; }
    ProfileModel &profile() { return m_session->profile; }
    AutoFirmware *autoFirmware() const { return &m_session->autoFirmware; }
    FirmwareRunPanel *firmwareRunPanel() const { return m_runPanel; }
    // the link state under the system's names
    const LinkState &state() const { return m_session->connection.state(); }
    quint16 keyboardKey() const { return m_keyboardKey; }

    quint16 TmrEnumUSB_Delay() const { return m_session->connection.debounce().delay(); }
    quint16 TmrEnumUSB_State() const { return m_session->connection.debounce().state(); }

    kxr::Settings &settings() { return m_settings; }
    const kxr::SettingsFileInfo &settingsFile() const { return m_settingsFile; }
    kxr::Clock &clock() { return *m_clock; }
    kxr::ProfileDocument &document() { return m_session->profile.document(); }
    kxr::UndoHistory &history() { return *m_session->profile.history(); }
    bool unsavedChanges() const { return m_session->profile.unsavedChanges(); }
    // Asks before edits would be lost: true to go on. "Save to the device" starts the write and
    // stops the action; the user takes it up again once the profile is on the controller.
    bool mayLeaveEdits();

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
    QTimer *TmrEnumUSB() const;
    QTimer *TmrAutoFRM() const { return m_tmrAutoFRM; }
    OptionsPanel *optionsPanel() const { return m_options; }
    QWidget *workspace() const { return m_workspace; }
    TFormSTS *progressWindow() const { return m_progress; }

    // Marks a connection without a device behind it; for view tests only.
    void setConnection(bool joystick, bool bootloader);
    // A profile without a stored identity as a fresh controller brings it; for view tests only.
    void setDefaultSet(bool on);
    bool joystickConnected() const { return m_session->connection.joystickConnected(); }
    bool bootloaderConnected() const { return m_session->connection.bootloaderConnected(); }
    const std::vector<kxr::DeviceRow> &deviceRows() const { return m_session->connection.rows(); }
    const kxr::ConfigRecord &record() const { return m_session->profile.record(); }
    const kxr::LiveStatus &liveStatus() const { return m_session->connection.liveStatus(); }
    // a device transaction (load, save, memory test, restart) holds the controller
    bool transactionRunning() const { return m_session->controller.busy(); }
    // the program's folder (HELP.CXML, the help pages, the tools folder)
    const std::filesystem::path &programFolder() const { return m_opts.settingsLocation.programFolder; }
    const kxr::HidDeviceInfo &joystickInfo() const { return m_session->controller.joystickInfo(); }

    // an unattended run drives the window: its panel in place of the pages, no questions
    void setAutomaticRun(bool on, const QString &title = {});
    bool automaticRun() const { return m_automaticRun; }
    // the window closes because the unattended run ended: nothing is asked
    void setRunEnded() { m_runEnded = true; }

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
    void btnRead_MKClick();
    void btnWrite_MKClick();
    void btnGetJoyRAWClick();
    void btnRestartClick();
    void ChkEEPROMClick();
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
    // one tick of the automatic runs and the status poll
    void autoTick();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // --- what the journeys ask (uFormMain_edits.cpp)
    void notice(const std::string &text, bool prefixed) override;
    bool confirmWrite(const WriteConfirmation &write) override;
    bool offerWriteBack(const std::string &error) override;
    void backupFailed(const std::string &error) override;
    void notice(const std::string &text) override { notice(text, false); }
    bool confirm(const std::string &text) override;

    void FormCreate();
    void createPages();
    // uFormMain_edits.cpp
    void startHistory();
    void refreshTitle();
    // the Undo and Redo buttons and menu entries, and the page images' unsaved marks
    void refreshEditCommands();
    QString stepText(const std::optional<kxr::UndoHistory::StepDescription> &step) const;
    void groupMouseEdits(QObject *watched, QEvent *event);
    void step(const char *name, int progress = -1);
    void buildHeader();
    void buildLeftColumn();
    void buildWorkspace();
    void buildStatusRow();
    void registerHotKeys();
    void switchPage(const QString &image);
    void warmUpPages(std::size_t step);
    void paintViewButtons(bool liteRed);
    void requestEnumeration();
    // the window's side of the device link (uFormMain_link.cpp)
    void watchController();
    void showRows();
    void showConnection();
    void joystickUnplugged();
    void discoveryFinished();
    void profileReplaced(ProfileModel::Origin origin);
    void transactionBusy(bool busy);
    void showProgress(const std::string &text, int maximum, bool writing, bool cancellable);
    void showPoll(const kxr::LiveStatus &status);
    void setDeviceButtonsEnabled(bool on);
    void DevListGUIMouseDown(Qt::MouseButton button, const QPoint &at);
    // the firmware page's and the automatic runs' side (uFormMain_firmware.cpp)
    void wireFirmware();
    void showRunPanel(AutoFirmware::Panel panel);
    void setWorkInterval(bool firmware);

    MainWindowOptions m_opts;
    kxr::Clock *m_clock;
    kxr::Settings m_settings;
    kxr::SettingsFileInfo m_settingsFile;
    QString m_baseCaption; // base_caption
    quint16 m_keyboardKey = 0; // keyboard_key
    // its worker ends (after the job it runs) before the pages its completions reach go
    std::unique_ptr<ToolSession> m_session;
    TFormSTS *m_progress = nullptr;
    bool m_closeWanted = false;
    bool m_restartWanted = false; // the window closes for a language change
    bool m_runEnded = false;
    QPointer<QSocketNotifier> m_hotplug;
    bool m_mouseStep = false; // a mouse button is down: its edits (a drag) are one step
    QPushButton *m_btnUndo = nullptr;
    QPushButton *m_btnRedo = nullptr;
    QAction *m_undoAction = nullptr; // in the tables' menus
    QAction *m_redoAction = nullptr;
    QString m_titleBase; // the title without the unsaved marker
    bool m_titleUpdating = false;
    TFormSplash *m_splash = nullptr;
    bool m_finished = false;
    bool m_hints = false;
    bool m_automaticRun = false; // the command line runs: the pages stay hidden
    bool m_bootReported = false; // the interrupted-flash notice was given for this bootloader
    // DevJoy, DevBoot and connect_default_set as the view rules last saw them
    std::tuple<bool, bool, bool> m_viewShown { false, false, false };

    QTableWidget *m_devList = nullptr;
    QPushButton *m_btnFixAccess = nullptr;
    QPushButton *m_btnRead = nullptr;
    QPushButton *m_btnWrite = nullptr;
    QLabel *m_uptime = nullptr; // joy_uptime
    QLabel *m_lifetime = nullptr; // joy_lifetime
    QLabel *m_vcc = nullptr; // joy_vcc
    QPushButton *m_btnLite = nullptr;
    QPushButton *m_btnPro = nullptr;
    QPushButton *m_btnDebug = nullptr;
    QPushButton *m_btnHints = nullptr;
    QPushButton *m_btnHintsOff = nullptr;
    QWidget *m_workspace = nullptr;
    QLabel *m_workspaceEmpty = nullptr; // lbl_workspace_empty
    OptionsPanel *m_options = nullptr;
    FirmwareRunPanel *m_runPanel = nullptr;
    DebugStrip *m_strip = nullptr;
    std::vector<PageImage *> m_images;
    std::array<PageWindow *, 8> m_pages {};
    QTimer *m_tmrAutoFRM = nullptr;
    QPointer<QSocketNotifier> m_closeNotifier;

    TFormHELP *FormHELP = nullptr;
    TFormLITE *FormLITE = nullptr;
    TFormAXS *FormAXS = nullptr;
    TFormBTN *FormBTN = nullptr;
    TFormOUT *FormOUT = nullptr;
    TFormFMW *FormFMW = nullptr;
    TFormCLBR *FormCLBR = nullptr;
    TFormCURV *FormCURV = nullptr;
};
