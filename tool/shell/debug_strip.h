#pragma once

#include <QObject>
#include <array>
#include <cstdint>
#include <optional>

#include "core/profile/profile_document.h"
#include "device/protocol/live_monitor.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// The debug strip below the 760-pixel window, shown when DEBUG makes the window 880 high: the
// chain text DebugText, the axis boxes dbg_a_1..dbg_a_12 with dbg_shift and the chain errors
// sr_01_err..sr_04_err, the button knobs joy_knp_1..joy_knp_128, the connection checks and the
// GUI, RSTART and J RAW buttons. They are the window's own controls, where the window's rules
// and its users find them; this holds them and shows what they show.
class DebugStrip : public QObject {
    Q_OBJECT
public:
    static constexpr int kTop = 764;

    explicit DebugStrip(QWidget *window);

    QPlainTextEdit *text() const { return m_text; } // DebugText
    QPushButton *restartButton() const { return m_restart; } // btnRestart
    void showConnection(bool joystick, bool bootloader);
    // every status: the buttons seen pressed are remembered even while the strip is hidden
    void notePressed(const kxr::LiveStatus &status);
    // the strip's live part: axis boxes, button knobs, shift and chain texts
    void showStatus(const kxr::LiveStatus &status, const kxr::ProfileDocument &doc);
    void showChainAlarms(const std::array<bool, 4> &alarms);
    // a profile read in: the axis boxes and chain panels start grey again
    void resetLook();

signals:
    void guiClicked(); // BtnGUI
    void restartClicked(); // btnRestart
    void rawClicked(); // btnGetJoyRAW

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // the strip's text read as one Intel-HEX record, with its checksum
    void DebugTextDblClick();

    QPlainTextEdit *m_text = nullptr;
    QLabel *m_shiftText = nullptr; // dbg_shift
    std::array<QLabel *, 12> m_axisValues {}; // dbg_a_1..dbg_a_12
    std::array<QLabel *, 4> m_chainPanels {}; // sr_01_err..sr_04_err
    std::optional<std::array<bool, 4>> m_alarmsShown;
    std::array<QLabel *, 128> m_knobs {}; // joy_knp_1..joy_knp_128
    std::array<bool, 129> m_seen {};
    // what each knob shows: 1 idle, 2 seen, 3 pressed (0 before the first poll); restyled only
    // when it changes
    std::array<std::uint8_t, 128> m_knobShown {};
    QCheckBox *m_joystick = nullptr; // DBG_HID_Joystick
    QCheckBox *m_bootloader = nullptr; // DBG_HID_Bootloader
    QPushButton *m_restart = nullptr;
};
