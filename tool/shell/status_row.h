#pragma once

#include <QFrame>
#include <array>
#include <optional>

#include "core/profile/profile_document.h"
#include "device/protocol/live_monitor.h"

class QLabel;
class QPushButton;

// pnl_status below the work area: the PCB the controller reports (dev_pcb, shown, not edited),
// its voltage, uptime and lifetime, and the buttons of the outside tools.
class StatusRow : public QFrame {
    Q_OBJECT
public:
    enum class Tool { SystemJoystickTest, JoyTester, DirectInputViewer };

    StatusRow(QWidget *window, kxr::ProfileDocument &doc);

    QPushButton *toolButton(Tool tool) const { return m_tools[static_cast<std::size_t>(tool)]; }
    void showStatus(const kxr::LiveStatus &status);
    // no controller: nothing to show
    void showNoController();
    // the controller went: its uptime is unknown
    void showUnplugged();

private:
    QLabel *m_vcc = nullptr; // joy_vcc
    std::optional<bool> m_vccAlarm; // the colours it has
    QLabel *m_uptime = nullptr; // joy_uptime
    QLabel *m_lifetime = nullptr; // joy_lifetime
    std::array<QPushButton *, 3> m_tools {};
};
