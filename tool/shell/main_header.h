#pragma once

#include <QObject>
#include <vector>

#include "device/hid/hid_backend.h"
#include "device/session/discovery.h"

class QLabel;
class QPoint;
class QPushButton;
class QTableWidget;
class QWidget;

// The header of the main window: the logo, the device list DevListGUI with Fix access, UNDO
// and REDO, LOAD and SAVE KXR DEVICE, and LITE, PRO, HELP, HINTS, DEBUG and SHOT. The controls
// are the window's own, where its rules and the hint files find them; this builds them and
// shows the device list.
class MainHeader : public QObject {
    Q_OBJECT
public:
    explicit MainHeader(QWidget *window);

    QTableWidget *deviceList() const { return m_devList; } // DevListGUI
    QPushButton *fixAccess() const { return m_btnFixAccess; } // btnFixAccess
    QPushButton *undo() const { return m_btnUndo; }
    QPushButton *redo() const { return m_btnRedo; }
    QPushButton *read() const { return m_btnRead; } // btnRead_MK
    QPushButton *write() const { return m_btnWrite; } // btnWrite_MK
    QPushButton *lite() const { return m_btnLite; } // Btn_GUI_Lite
    QPushButton *pro() const { return m_btnPro; } // Btn_GUI_Pro
    QPushButton *help() const { return m_btnHelp; } // BtnOnlineHelp
    QPushButton *hints() const { return m_btnHints; } // BTN_GUI_Hints
    QPushButton *hintsOff() const { return m_btnHintsOff; } // BTN_GUI_Hints_OFF
    QPushButton *debug() const { return m_btnDebug; } // Btn_GUI_Debug
    QPushButton *shot() const { return m_btnShot; } // BTN_GUI_Shot

    // the device list's rows; a row whose controller may not be opened says so and shows Fix access
    void showRows(const std::vector<kxr::DeviceRow> &rows, const std::vector<kxr::HidDeviceInfo> &interfaces);
    // the row the connection stands on
    void selectRow(int row);
    // LITE red and PRO blue, or the other way round; DEBUG red while the debug view is on
    void paintViewButtons(bool liteRed);
    void paintDebugButton(bool debug);
    // HINTS, or HINTS OFF in its place
    void showHintsOn(bool on);

signals:
    // a press on the device list: on row `row`, or on no row (-1)
    void deviceListPressed(Qt::MouseButton button, int row);
    void logoClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_logo = nullptr;
    QTableWidget *m_devList = nullptr;
    QPushButton *m_btnFixAccess = nullptr;
    QPushButton *m_btnUndo = nullptr;
    QPushButton *m_btnRedo = nullptr;
    QPushButton *m_btnRead = nullptr;
    QPushButton *m_btnWrite = nullptr;
    QPushButton *m_btnLite = nullptr;
    QPushButton *m_btnPro = nullptr;
    QPushButton *m_btnHelp = nullptr;
    QPushButton *m_btnHints = nullptr;
    QPushButton *m_btnHintsOff = nullptr;
    QPushButton *m_btnDebug = nullptr;
    QPushButton *m_btnShot = nullptr;
};
