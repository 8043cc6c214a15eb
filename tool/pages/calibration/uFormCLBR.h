#pragma once

#include <QColor>
#include <QWidget>
#include <array>
#include <functional>

#include "core/axes/calibration.h"
#include "device/protocol/grip_calibration.h"
#include "tool/widgets/page_window.h"

namespace kxr {
class ProfileDocument;
struct Settings;
struct LiveStatus;
} // namespace kxr

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// A bar with the measured minimum, the position and the maximum, in raw units.
class CalibrationBar : public QWidget {
    Q_OBJECT
public:
    explicit CalibrationBar(QWidget *parent);
    void show(long long minimum, long long position, long long maximum, QColor colour);
    long long minimum() const { return m_min; }
    long long position() const { return m_pos; }
    long long maximum() const { return m_max; }
    QColor colour() const { return m_colour; }
    QSize sizeHint() const override { return { 160, 18 }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    long long m_min = 0, m_pos = 0, m_max = 0;
    QColor m_colour;
};

// The calibration page: measures every axis's travel from the live raw values and writes the
// points into the axes table on save. The measurement rules are kxr::CalibrationMeasurement; the
// grip sensor commands are kxr::grip reports sent through the device link.
class TFormCLBR : public PageWindow {
    Q_OBJECT
public:
    TFormCLBR(QWidget *parent, kxr::ProfileDocument &document, const kxr::Settings &settings);

    void cancel() override { BtnCancelClbrClick(); }

    // entry from the axes page or the simplified view: faster poll, a clean measurement, shown.
    // `applied`: the offsets the connected controller applies, when its image is known
    void open(const std::optional<kxr::AppliedOffsets> &applied);

    const kxr::CalibrationMeasurement &measurement() const { return m_measurement; }
    int triggerRow() const { return m_triggerRow; }
    const kxr::grip::HallPositions &hallPositions() const { return m_hall; }

signals:
    // the page was left: the caller's page comes back
    void closed();
    void unlockMainWindow();
    // write the profile to the controller (the main window's SAVE)
    void saveToDevice();

public slots:
    void BtnClearClbrClick();
    void BtnSaveClbrClick();
    void BtnCancelClbrClick();
    // one tick of the measurement with the poll's raw values
    void FormClbrUpdaterTimer(const kxr::LiveStatus &status);

    void SetClbrOrinoHall1Click();
    void SetClbrOrinoHall2Click();
    void SetClbrOrinoHall3Click();
    void SetClbrLEDRGB1Click();
    void SetClbrLEDRGB2Click();
    void ClbrLEDRGB1Change();
    void ClbrLEDRGB2Change();
    void SetClbrOrinoHallBeginClick();
    void SetClbrOrinoHallPos1Click();
    void SetClbrOrinoHallPos2Click();
    void SetClbrOrinoHallPos3Click();
    void SetClbrOrinoHallEndClick();
    void SetClbrOrinoTrigBeginClick();
    void SetClbrOrinoTrigPos2Click();
    void SetClbrOrinoTrigEndClick();
    void SetClbtThrCm3Trigger1Click();
    void SetClbtThrCm3Trigger2Click();

private:
    struct Row {
        QCheckBox *enable = nullptr;
        QLineEdit *name = nullptr;
        QLineEdit *sensor = nullptr;
        QComboBox *calibration = nullptr;
        QComboBox *board = nullptr;
        QLineEdit *raw = nullptr;
        CalibrationBar *bar = nullptr;
        std::array<QLabel *, 7> stats {}; // MIN, MIN/C, C/MAX, MAX, RNG, MAG, OFST
        QList<QWidget *> all() const;
    };

    void buildRows(QWidget *area);
    void buildStatistics(QWidget *area);
    QWidget *buildGripPanel();
    void showRows();
    void showRow(std::size_t r);
    void leave();
    void updateVisibility();

    // sends the reports through the worker; the button is red meanwhile
    void sendGrip(QPushButton *button, kxr::grip::Button command, int value = 0, int second = 0,
        const std::function<void()> &after = {});
    // H.POS: a fresh measurement over about a second on the worker, then `captured`
    void measureHall(QPushButton *button, bool sendPos2, const std::function<void()> &captured);

    kxr::ProfileDocument &m_doc;
    const kxr::Settings &m_settings;
    kxr::CalibrationMeasurement m_measurement;
    std::optional<kxr::AppliedOffsets> m_applied;
    bool m_measuring = false;
    bool m_linked = false;
    int m_triggerRow = -1;
    kxr::grip::HallPositions m_hall;

    std::array<Row, kxr::kCalibrationRows> m_rows;
    QGroupBox *m_statistics = nullptr;
    QGroupBox *m_instructions = nullptr;
    QLabel *m_debugText = nullptr;
    QWidget *m_grip = nullptr;
    QWidget *m_hallPanel = nullptr;
    QWidget *m_triggerPanel = nullptr;
    QWidget *m_throttlePanel = nullptr;
    QSpinBox *m_port = nullptr;
    std::array<QSpinBox *, 3> m_halls {};
    std::array<QSpinBox *, 2> m_rgb {};
};
