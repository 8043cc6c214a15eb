#pragma once

#include <QGroupBox>
#include <array>
#include <atomic>
#include <functional>
#include <memory>

#include "device/grip/grip_wizard.h"

class DeviceController;
class QCheckBox;
class QComboBox;
class QSpinBox;

// The add-on boards wizard: asks the controller, port by port, what answers there. It only
// shows; nothing it finds goes into the profile. The decoding and the exchange live in
// device/grip/grip_wizard.
class GripWizardPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit GripWizardPanel(QWidget *parent);

    void setDeviceController(DeviceController *link);
    // the slot's port number before a check; the PCB presets these when the wizard opens
    void presetPorts(int pcbIndex);

    // a chain's board type was chosen in the hardware group: the slot's name follows it
    void showChainType(int slot, int boardType);

    int port(int slot) const;
    kxr::grip::BoardSlot shownSlot(int slot) const;
    std::array<int, kxr::grip::kAnswerBytes> shownBytes() const;

public slots:
    // PnlGripWiz_Port1Click..PnlGripWiz_Port4Click
    void checkSlot(int slot);

signals:
    // "Close" and "Save" alike
    void closed();

private:
    void showSlot(int slot, const kxr::grip::BoardSlot &board);

    DeviceController *m_link = nullptr;
    // a status came in since the wizard opened: joy_uptime is no longer "--:--:--"
    std::shared_ptr<std::atomic<bool>> m_uptimeKnown = std::make_shared<std::atomic<bool>>(false);
    struct Slot {
        QSpinBox *port = nullptr;
        QSpinBox *id = nullptr;
        QComboBox *name = nullptr;
        QSpinBox *buttons = nullptr;
        QSpinBox *axes = nullptr;
        QSpinBox *length = nullptr;
    };
    std::array<Slot, kxr::grip::kSlots> m_slots {};
    std::array<QSpinBox *, kxr::grip::kAnswerBytes> m_bytes {};
    QCheckBox *set_led = nullptr;
    std::array<QSpinBox *, 3> m_ledLevels {};
};
