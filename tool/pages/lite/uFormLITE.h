#pragma once

#include <array>

#include "core/axes/lite_view.h"
#include "core/profile/profile_document.h"
#include "tool/widgets/page_window.h"

namespace kxr {
struct LiveStatus;
}

class DocumentBinding;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The simplified view: axes 1..8 with their live value and the few settings a pilot changes
// every day. Every change goes straight into the axes table (core/axes/lite_view).
class TFormLITE : public PageWindow {
    Q_OBJECT
public:
    TFormLITE(QWidget *parent, kxr::ProfileDocument &document);
    ~TFormLITE() override;

    void activate() override { FormActivate(); }

    // the reference arrays, indexed 1..8 (entry 0 unused)
    std::array<QLineEdit *, 9> osi_acal_r {};
    std::array<QProgressBar *, 9> osi_acal_tr {};
    std::array<QLineEdit *, 9> osi_sens {};
    std::array<QComboBox *, 9> osi_lite_inv {};
    std::array<QComboBox *, 9> osi_lite_dzb {};
    std::array<QComboBox *, 9> osi_lite_dzl {};
    std::array<QComboBox *, 9> osi_lite_dze {};
    std::array<QDoubleSpinBox *, 9> osi_lite_ddz {};

signals:
    // "CALIBRATE AXES": the main window opens the calibration page in this page's place
    void calibrateAxes();

public slots:
    void BtnGUIClick();
    void FormActivate();
    // the row (1..8) whose selector the user moved
    void osi_lite_dzl_Change(int row);
    void osi_lite_inv_Change(int row);
    void osi_lite_ddz_Change(int row);
    void BtnRecalibrateAxisClick();
    // the poll's output values of axes 1..8
    void showLive(const kxr::LiveStatus &status);

protected:
    void showEvent(QShowEvent *event) override;

private:
    kxr::ProfileDocument &m_doc;
    kxr::ProfileDocument::ListenerId m_listener = 0;
    DocumentBinding *m_binding = nullptr;
    bool m_linked = false;
    std::array<QGroupBox *, 9> m_groups {};
    std::array<QLineEdit *, 9> m_names {};
    QGroupBox *m_header = nullptr;
    QLabel *m_nothing = nullptr;
    QPushButton *m_calibrate = nullptr;
};
