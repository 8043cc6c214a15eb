#pragma once

#include <QWidget>
#include <array>
#include <filesystem>
#include <optional>

#include "core/app/settings.h"
#include "device/shift/shift_link.h"
#include "device/shift/shift_settings.h"
#include "shift/shift_worker.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QSocketNotifier;
class QSystemTrayIcon;
class QTimer;

namespace kxr {

class HidBackend;

inline constexpr const char *kShiftCaption = "KXR Shift Tool [v20230213]";
inline constexpr const char *kShiftTitle = "KXR Shift Tool";
inline constexpr const char *kShiftMutex = "KXR_SHIFT";

struct ShiftWindowOptions {
    HidBackend *backend = nullptr;
    SettingsLocation settingsLocation = SettingsLocation::standard();
    // empty: ask the desktop
    std::optional<bool> trayAvailable;
    // --simulate: the slots point at the virtual controllers, mirroring starts by itself and
    // the user's settings file is only read
    std::optional<std::array<ShiftSlotTexts, kShiftSlotCount>> slotPresets;
    bool startMirroring = false;
    bool saveOnClose = true;
    // Thread in the program; Inline runs the link on the window thread, for tests
    ShiftWorker::Mode worker = ShiftWorker::Mode::Thread;
    // where ticking AutoStart puts the session's desktop entry (empty: the user's autostart
    // folder) and the program it starts (empty: this one)
    std::filesystem::path autostartFolder;
    std::filesystem::path programFile;
};

// the autostart entry's file name: the desktop file's own id
inline constexpr const char *kShiftAutostartFile = "com.keldar.kxr_shift.desktop";

// The shift tool's one window. The link runs on the worker; the window forwards the user's
// and the timers' events to it and shows the state that comes back.
class TMainForm : public QWidget {
    Q_OBJECT
public:
    explicit TMainForm(ShiftWindowOptions options, QWidget *parent = nullptr);
    ~TMainForm() override;

    // the link as the window last heard of it
    const ShiftLinkView &linkView() const { return m_view; }
    bool running() const { return m_running; }
    ShiftWorker &worker() { return m_worker; }
    const ShiftSettingsFile &settingsFile() const { return m_settingsFile; }
    bool trayAvailable() const { return m_trayAvailable; }
    // the window closed to come back in another language: the program starts itself again
    bool restartWanted() const { return m_restartWanted; }
    QComboBox *languageList() const { return m_language; }
    QTimer *pollTimer() const { return m_pollTimer; }
    QTimer *devTimer() const { return m_devTimer; }

public slots:
    void BtnStartClick();
    void BtnStopClick();
    void btnHideClick();
    void btnCloseClick();
    void btnLinkClick();
    void TrSwitchClick();
    void TrMainFormClick();
    void DevTimerTimer();
    void PollTimerTimer();
    void HIDDeviceChange();
    // AutoStart ticked: the tool starts with the desktop session and mirrors; unticked: neither
    void AutoStartClick(bool on);
    // the language list: the choice is stored at once and the tool starts again in it
    void LanguageChange(int item);

signals:
    // the settings are written; the program may end
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();
    void buildTray();
    void listChange(ShiftSlot slot, int index);
    void linkTick(bool fromTimer);
    void showLink(ShiftLinkView view);
    void refreshLists();
    void showFlags(std::uint8_t flags);
    void showPresence();
    void hotPlug();
    void shutDownLink();

    ShiftWindowOptions m_options;
    // before m_settings: loading the settings fills it
    ShiftSettingsFile m_settingsFile;
    ShiftSettings m_settings;
    ShiftWorker m_worker;
    ShiftLinkView m_view;
    bool m_running = false;
    // a tick of each kind is in the worker's hands; the next one waits for its answer
    bool m_cycleBusy = false;
    bool m_devBusy = false;
    bool m_pollWaits = false;
    bool m_trayAvailable = false;
    bool m_closed = false;
    bool m_restartWanted = false;

    std::array<QComboBox *, kShiftSlotCount> m_lists {};
    std::array<QLabel *, kShiftSlotCount> m_presence {};
    std::array<QLabel *, 8> m_flags {};
    QPushButton *m_btnStart = nullptr;
    QPushButton *m_btnStop = nullptr;
    QPushButton *m_btnHide = nullptr;
    QPushButton *m_btnClose = nullptr;
    QPushButton *m_btnLink = nullptr;
    QCheckBox *m_listFilter = nullptr;
    QCheckBox *m_autoStart = nullptr;
    QComboBox *m_language = nullptr;
    QTimer *m_pollTimer = nullptr;
    QTimer *m_devTimer = nullptr;
    QSystemTrayIcon *m_trIconOn = nullptr;
    QSystemTrayIcon *m_trIconOff = nullptr;
    QMenu *m_trPopup = nullptr;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace kxr
