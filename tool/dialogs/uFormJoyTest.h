#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>

#include "platform/evdev_joystick.h"

class QGridLayout;
class QLabel;
class QProgressBar;
class QSocketNotifier;

// "System joystick test": the connected controller as the operating system shows it to games,
// its input axes with live values and its buttons, so a saved profile can be checked at once.
class TFormJoyTest : public QDialog {
    Q_OBJECT
public:
    // virtualController: the tool runs on a simulated controller, which has no input device
    TFormJoyTest(std::uint16_t vendorId, std::uint16_t productId, bool virtualController, QWidget *parent = nullptr);
    ~TFormJoyTest() override;

    // looks for the input device again (after the controller restarted)
    void refresh();
    QString statusText() const;

private:
    void build();
    void showValues();

    std::uint16_t m_vid;
    std::uint16_t m_pid;
    bool m_virtual;
    std::unique_ptr<kxr::EvdevJoystick> m_joystick;
    QPointer<QSocketNotifier> m_notifier;
    QLabel *m_status = nullptr;
    QWidget *m_values = nullptr;
    std::vector<std::pair<QProgressBar *, QLabel *>> m_axisRows;
    std::vector<QLabel *> m_buttonLabels;
};
