#pragma once

#include <QObject>
#include <tuple>

#include "device/protocol/live_monitor.h"
#include "tool/session/controller_connection.h"
#include "tool/session/profile_model.h"

class DebugStrip;
class MainHeader;
class StatusRow;
class TFormMain;

// What the main window shows of the link: the device list and the connected row, the title,
// the device buttons, the status row and the strip, the pages an unplug closes, the notice of an
// interrupted flash; and what the device list and the strip's buttons start. The connection and
// the controller do the work; this shows what they say.
class DeviceLinkView : public QObject {
    Q_OBJECT
public:
    DeviceLinkView(TFormMain &window, MainHeader &header, StatusRow &status, DebugStrip &strip);

    void setDeviceButtonsEnabled(bool on);
    // a press on the device list: the left button picks a row, the right one forgets the choice
    void DevListGUIMouseDown(Qt::MouseButton button, int row);
    void btnRestartClick();
    void ChkEEPROMClick();
    void btnGetJoyRAWClick(std::optional<DeviceController::Tick> forTick = std::nullopt);

private:
    void showConnection();
    void joystickUnplugged();
    void discoveryFinished();
    void profileReplaced(ProfileModel::Origin origin);
    void showPoll(const kxr::LiveStatus &status);

    TFormMain &m_window;
    MainHeader &m_header;
    StatusRow &m_status;
    DebugStrip &m_strip;
    // DevJoy, DevBoot and connect_default_set as the view rules last saw them
    std::tuple<bool, bool, bool> m_viewShown { false, false, false };
    bool m_bootReported = false; // the interrupted-flash notice was given for this bootloader
};
