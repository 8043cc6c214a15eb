#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

#include "core/settings.h"
#include "core/view_rules.h"
#include "platform/clock.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSocketNotifier;
class QTimer;
class QTreeWidget;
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

namespace kxr {
class InstanceChannel;
class ProfileDocument;
}

struct MainWindowOptions {
    kxr::SettingsLocation settingsLocation = kxr::SettingsLocation::standard();
    kxr::Clock *clock = &kxr::SystemClock::instance();
    QStringList commandLine;  // arguments after the program name, for the command-line run
    bool splash = true;
};

// The configuration tool's main window: header with the device list and the two device
// buttons, the page images, the work area with the eight pages, the status row and the
// debug strip. What is shown follows the rules in core/view_rules.
class TFormMain : public QWidget {
    Q_OBJECT
public:
    explicit TFormMain(MainWindowOptions options = {});
    ~TFormMain() override;

    // --- state named after the system's own fields
    bool check_joy = false;
    QString connect_vid_str;
    QString connect_pid_str;
    QString connect_nam_str;
    QString connect_frm_str;
    QString connect_sft_str;
    bool connect_default_set = false;
    quint32 connect_time = 0;
    int factory_mode = 0;
    int workstation_mode = 0;
    int hwd_report_profile_base = 0;
    int hwd_report_profile_grip = 0;
    int hwd_report_profile_panel = 0;
    bool bin_profile_with_options = false;
    bool bin_profile_with_options_pcb = false;
    quint16 keyboard_key = 0;
    quint16 TmrEnumUSB_Delay = 0;
    quint16 TmrEnumUSB_State = 0;
    quint16 connect_vid = 0;
    quint16 connect_pid = 0;
    QString base_caption;

    kxr::Settings &settings() { return m_settings; }
    const kxr::SettingsFileInfo &settingsFile() const { return m_settingsFile; }
    kxr::Clock &clock() { return *m_clock; }
    // the one profile every page edits; exists before the pages
    kxr::ProfileDocument &document() { return *m_document; }

    // pages by object name ("FormAXS", ...)
    PageWindow *page(const QString &name) const;
    const std::array<PageWindow *, 8> &pages() const { return m_pages; }
    PageImage *pageImage(const QString &name) const;
    QTimer *TmrEnumUSB() const { return m_tmrEnumUSB; }
    QTimer *TmrAutoFRM() const { return m_tmrAutoFRM; }
    OptionsPanel *optionsPanel() const { return m_options; }
    QWidget *workspace() const { return m_workspace; }

    // Until discovery is wired, the connection is set from outside (tests, simulation).
    void setConnection(bool joystick, bool bootloader);
    bool joystickConnected() const { return m_devJoy; }
    bool bootloaderConnected() const { return m_devBoot; }
    // true while the command line, a batch or a firmware update runs on its own
    void setAutomaticRun(bool on) { m_automaticRun = on; }

    // Listens for close requests of later copies started with AUTOKILL.
    void listenForCloseRequests(kxr::InstanceChannel *channel);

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
    void TmrEnumUSBTimer();
    void TmrAutoFRMTimer();
    void toggleOptionsPanel();

signals:
    // the debounce ran out: the device list is to be rebuilt
    void enumerationDue();
    // one tick of the automatic runs and the status poll
    void autoTick();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void FormCreate();
    void step(const char *name, int progress = -1);
    void buildHeader();
    void buildLeftColumn();
    void buildWorkspace();
    void buildStatusRow();
    void buildDebugStrip();
    void registerHotKeys();
    void switchPage(const QString &image);
    void applyRules(const kxr::ViewState &state);
    void paintViewButtons(bool liteRed);
    void FormKeyDown(int key);
    void FormKeyUp();
    void requestEnumeration();

    MainWindowOptions m_opts;
    kxr::Clock *m_clock;
    kxr::Settings m_settings;
    kxr::SettingsFileInfo m_settingsFile;
    std::unique_ptr<kxr::ProfileDocument> m_document;
    TFormSplash *m_splash = nullptr;
    bool m_finished = false;
    bool m_devJoy = false;
    bool m_devBoot = false;
    bool m_automaticRun = false;
    bool m_hints = false;

    QTreeWidget *m_devList = nullptr;
    QPushButton *m_btnRead = nullptr;
    QPushButton *m_btnWrite = nullptr;
    QPushButton *m_btnLite = nullptr;
    QPushButton *m_btnPro = nullptr;
    QPushButton *m_btnDebug = nullptr;
    QPushButton *m_btnHints = nullptr;
    QPushButton *m_btnHintsOff = nullptr;
    QWidget *m_workspace = nullptr;
    OptionsPanel *m_options = nullptr;
    QWidget *m_fmwState = nullptr;
    QPlainTextEdit *m_debugText = nullptr;
    QCheckBox *m_dbgJoystick = nullptr;
    QCheckBox *m_dbgBootloader = nullptr;
    std::array<QLabel *, 12> m_axisValues{};  // dbg_a_1..dbg_a_12
    std::vector<PageImage *> m_images;
    std::array<PageWindow *, 8> m_pages{};
    QTimer *m_tmrEnumUSB = nullptr;
    QTimer *m_tmrAutoFRM = nullptr;
    QPointer<QSocketNotifier> m_closeNotifier;

public:
    TFormHELP *FormHELP = nullptr;
    TFormLITE *FormLITE = nullptr;
    TFormAXS *FormAXS = nullptr;
    TFormBTN *FormBTN = nullptr;
    TFormOUT *FormOUT = nullptr;
    TFormFMW *FormFMW = nullptr;
    TFormCLBR *FormCLBR = nullptr;
    TFormCURV *FormCURV = nullptr;
};
