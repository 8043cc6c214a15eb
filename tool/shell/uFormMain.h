#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>
#include <tuple>

#include "core/app/settings.h"
#include "core/app/view_rules.h"
#include "platform/clock.h"
#include "tool/session/tool_session.h"
#include "tool/shell/main_pages.h"
#include "tool/shell/main_window_options.h"

class QAction;
class QLabel;
class QShortcut;
class QSocketNotifier;
class QTimer;
class DebugStrip;
class DeviceLinkView;
class EditCommands;
class FirmwareRunPanel;
class MainHeader;
class ProgressView;
class StatusRow;
class WindowQuestions;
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
class ScreenFit;

namespace kxr {
class InstanceChannel;
}

// The configuration tool's main window: header with the device list and the two device
// buttons, the page images, the work area with the eight pages, the status row and the debug
// strip. A view: clicks go to the session's objects, and what they say is shown here; what is
// shown follows the rules in core/view_rules.
class TFormMain : public QWidget {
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

    // the settings as they stand (tests may set them directly); the tool changes them through
    // the store
    kxr::Settings &settings() { return m_settings; }
    SettingsStore &settingsStore() { return m_store; }
    const kxr::SettingsFileInfo &settingsFile() const { return m_settingsFile; }
    kxr::Clock &clock() { return *m_clock; }
    kxr::ProfileDocument &document() { return m_session->profile.document(); }
    kxr::UndoHistory &history() { return *m_session->profile.history(); }
    bool unsavedChanges() const { return m_session->profile.unsavedChanges(); }
    // Asks before edits would be lost: true to go on. "Save to the device" starts the write and
    // stops the action; the user takes it up again once the profile is on the controller.
    bool mayLeaveEdits();

    // a page is made the first time it is asked for
    PageWindow *page(const QString &name) const { return m_pages->page(name); }
    const std::array<PageWindow *, 8> &pages() const { return m_pages->all(); }
    // the pages made so far: what is done to every page needs no other
    std::vector<PageWindow *> madePages() const { return m_pages->made(); }
    TFormHELP *formHELP() const { return m_pages->help(); }
    TFormLITE *formLITE() const { return m_pages->lite(); }
    TFormAXS *formAXS() const { return m_pages->axes(); }
    TFormBTN *formBTN() const { return m_pages->buttons(); }
    TFormOUT *formOUT() const { return m_pages->leds(); }
    TFormFMW *formFMW() const { return m_pages->firmware(); }
    TFormCLBR *formCLBR() const { return m_pages->calibration(); }
    TFormCURV *formCURV() const { return m_pages->curves(); }
    PageImage *pageImage(const QString &name) const { return m_pages->image(name); }
    // shows one page of the work area in front of the others
    void showPage(PageWindow *page);
    QTimer *TmrEnumUSB() const;
    QTimer *TmrAutoFRM() const { return m_tmrAutoFRM; }
    OptionsPanel *optionsPanel() const { return m_options; }
    QWidget *workspace() const { return m_workspace; }
    TFormSTS *progressWindow() const;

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

    // the window's title without the controller
    const QString &baseCaption() const { return m_baseCaption; }
    // shows the page of a page image, as a click on it does
    void switchPage(const QString &image);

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
    void FormCreate();
    void wirePages();
    void wirePage(PageWindow *page);
    void startHistory();
    void refreshTitle();
    void groupMouseEdits(QObject *watched, QEvent *event);
    void step(const char *name, int progress = -1);
    void wireHeader();
    void buildWorkspace();
    void wireStatusRow();
    void registerHotKeys();
    void watchController();
    void transactionBusy(bool busy);
    void DevListGUIMouseDown(Qt::MouseButton button, int row);
    void wireFirmware();
    void showRunPanel(AutoFirmware::Panel panel);
    void setWorkInterval(bool firmware);

    MainWindowOptions m_opts;
    kxr::Clock *m_clock;
    kxr::Settings m_settings;
    SettingsStore m_store { m_settings };
    kxr::SettingsFileInfo m_settingsFile;
    QString m_baseCaption; // base_caption
    quint16 m_keyboardKey = 0; // keyboard_key
    WindowQuestions *m_questions = nullptr;
    // its worker ends (after the job it runs) before the pages its completions reach go
    std::unique_ptr<ToolSession> m_session;
    ProgressView *m_progress = nullptr;
    bool m_closeWanted = false;
    bool m_restartWanted = false; // the window closes for a language change
    bool m_runEnded = false;
    QPointer<QSocketNotifier> m_hotplug;
    bool m_mouseStep = false; // a mouse button is down: its edits (a drag) are one step
    EditCommands *m_edits = nullptr;
    std::vector<QShortcut *> m_hotKeys; // Ctrl+F1, Ctrl+F2, Ctrl+F11, Ctrl+F12
    QString m_titleBase; // the title without the unsaved marker
    bool m_titleUpdating = false;
    TFormSplash *m_splash = nullptr;
    bool m_finished = false;
    bool m_hints = false;
    bool m_automaticRun = false; // the command line runs: the pages stay hidden
    DeviceLinkView *m_link = nullptr;

    MainHeader *m_header = nullptr;
    StatusRow *m_status = nullptr;
    QWidget *m_workspace = nullptr;
    QLabel *m_workspaceEmpty = nullptr; // lbl_workspace_empty
    OptionsPanel *m_options = nullptr;
    FirmwareRunPanel *m_runPanel = nullptr;
    DebugStrip *m_strip = nullptr;
    MainPages *m_pages = nullptr;
    QTimer *m_tmrAutoFRM = nullptr;
    QPointer<QSocketNotifier> m_closeNotifier;
    ScreenFit *m_fit = nullptr;
};
