#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/app/settings.h"
#include "device/protocol/live_monitor.h"
#include "device/session/discovery.h"
#include "tool/session/device_controller.h"
#include "tool/session/link_state.h"

class QTimer;
class ProfileModel;

// Finding and keeping the controller: the debounced enumeration, the choice of the controller
// to connect, connecting in run mode or in the bootloader, the unplug, and the status poll with
// the automatic read it may start. It writes the link state; the window shows its signals.
class ControllerConnection : public QObject {
    Q_OBJECT
public:
    ControllerConnection(
        DeviceController &controller, ProfileModel &profile, const kxr::Settings &settings, QObject *parent = nullptr);
    ~ControllerConnection() override;

    const LinkState &state() const { return m_state; }

    // DevJoy and DevBoot: the window's view of the connection
    bool joystickConnected() const { return m_devJoy; }
    bool bootloaderConnected() const { return m_devBoot; }
    const std::vector<kxr::HidDeviceInfo> &interfaces() const { return DevListHID; }
    const std::vector<kxr::DeviceRow> &rows() const { return m_rows; }
    // the listed row the connection stands on, -1 for none
    int connectedRow() const { return m_connectedRow; }
    const kxr::LiveStatus &liveStatus() const { return m_live; }
    const kxr::EnumerationDebounce &debounce() const { return m_debounce; }
    QTimer *enumerationTimer() const { return m_tmrEnumUSB; }

    // The controller to connect: 4 hex digits or ANY each (connect_vid_str / connect_pid_str).
    void setTarget(const QString &vid, const QString &pid);
    void clearTarget();

    // --- discovery
    // hot-plug: what the backend's notifier reported
    void HIDDeviceChange();
    // one 10 ms tick of TmrEnumUSB: the enumeration once the debounce is over
    void TmrEnumUSBTimer();
    // a device-list rebuild after the debounce; starts the 10 ms ticks
    void scheduleEnumeration();
    // discovery at once; `then` runs once the list is built and its connection made (or failed)
    void discoverNow(std::function<void()> then);
    // the user picked row `row` of the list: the connection goes over to it; `then` runs once
    // the rebuilt list has connected
    void pickRow(int row, std::function<void()> then);
    // the right button on the list: nothing is connected until the user picks again
    void forgetChoice();
    // both connections go (the devices close on the worker)
    void dropConnections();
    // a listed controller may not be opened: it is told about again when it comes back
    void forgetDenied() { m_deniedReported.clear(); }

    // --- the status poll (TmrAutoFRM and J RAW); a tick's as DeviceController::poll
    void pollStatus(std::optional<DeviceController::Tick> forTick = std::nullopt);
    // LOAD and SAVE KXR DEVICE may be pressed (the window locks them while an editor is open)
    void setDeviceButtons(bool readEnabled, bool writeEnabled);
    // the transfer gate's view of the connection and the device buttons
    kxr::TransferGate gate() const;
    int pcbIndex() const;

    // a write was applied: the controller comes back under the VID/PID the profile gives it
    void reconnectAs(const std::string &vid, const std::string &pid);
    // a transaction that restarts the controller dropped it: discovery finds what comes back
    void controllerRestarted();
    // a profile came from a file, the wizard or a backup: no automatic read of the controller's
    void keepEditorsProfile();
    // a read began: the editors wait for the controller's profile no more
    void markConfigLoaded() { m_state.config_loaded = true; }
    // the base, grip and panel codes the controller holds in its option bytes
    void setPresetCodes(int base, int grip, int panel);
    // the firmware page sent the controller to its bootloader or back
    void devicesForgotten();
    // stops the timer and lets everything go; nothing is polled or enumerated afterwards
    void shutdown();

    // the settings were read: the controller they name, unless `connectOverride` names another
    void settingsLoaded(const QString &connectOverride);

    // Marks a connection without a device behind it, or a controller without a profile; for view
    // tests only.
    void setConnection(bool joystick, bool bootloader);
    void setDefaultSet(bool on) { m_state.connect_default_set = on; }

signals:
    // the list of interfaces and its rows were rebuilt
    void rowsChanged();
    // DevJoy or DevBoot changed, or the row the connection stands on
    void connectionChanged();
    // a discovery is over: the list is built and the connection it chose made (or failed)
    void discoveryFinished();
    // the connected controller was unplugged
    void joystickUnplugged();
    // a controller in run mode was opened and its profile option bytes read (when they came)
    void joystickConnectedNow();
    // one of several identical controllers would be picked at random: `warning` is core's text
    void duplicateControllers(const std::string &warning);
    // `productName` was found but may not be opened
    void permissionDenied(const QString &productName);
    // the editors wait for the controller's profile and the controller is ready to give it
    void autoReadDue();
    // a status was decoded (and published through the controller)
    void statusDecoded(const kxr::LiveStatus &status);

private:
    void enumerated(DeviceController::Enumeration found);
    // the rows from the interfaces, and the connection they choose
    void rebuildRows();
    void connectRunMode(const kxr::DeviceRow &row);
    void runModeConnected(const kxr::HidDeviceInfo &info, int rowIndex, DeviceController::RunModeConnect c);
    void connectBootloader(const kxr::DeviceRow &row);
    void finishDiscovery();
    void unplugJoystick();
    void applyProfileOptions(const DeviceController::OptionBytes &bytes);
    void pollArrived(const kxr::PollResult &result);
    void transactionBusy(bool busy);

    DeviceController &m_controller;
    ProfileModel &m_profile;
    const kxr::Settings &m_settings;
    LinkState m_state;
    kxr::EnumerationDebounce m_debounce;
    QTimer *m_tmrEnumUSB = nullptr;
    std::vector<kxr::HidDeviceInfo> DevListHID;
    kxr::TListUSB DevListUSB;
    std::vector<kxr::DeviceRow> m_rows;
    int m_connectedRow = -1;
    // interfaces found but not opened for want of permission, each told once until it goes
    std::set<std::string> m_deniedReported;
    // waiting for the discovery in progress
    std::vector<std::function<void()>> m_discoveryWaiters;
    kxr::LiveStatus m_live;
    std::optional<std::pair<kxr::StatusReport, kxr::LiveOptions>> m_decodedFrom; // what m_live was decoded from
    bool m_devJoy = false;
    bool m_devBoot = false;
    bool m_readEnabled = false;
    bool m_writeEnabled = false;
    bool m_finished = false;
};
