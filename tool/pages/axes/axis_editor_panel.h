#pragma once

#include <QFrame>
#include <array>

#include "core/axes/axis_editor.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QDoubleSpinBox;
class PictureArea;

// PnlAXSe: the axis editor on one row of TBL_AXS. The controls show an AxisEditor; every rule
// runs there and the controls are refreshed from it.
class AxisEditorPanel : public QFrame {
    Q_OBJECT
public:
    AxisEditorPanel(kxr::ProfileDocument &doc, QWidget *parent);

    kxr::AxisEditor &model() { return m_model; }
    // loads the row and runs the rules an opened editor runs; false for no row
    bool open(std::size_t row);
    // the controls' values into the model, for SAVE
    void pull();
    void push();
    void hideBalloon();
    // AXIS_GFXPaint's picture for the row being edited, at the area's size
    QImage axisPicture(QSize size) const;
    PictureArea *axisArea() const { return AXIS_GFX; }
    // the poll's values of the open axis; a display, not an edit
    void showLive(std::uint16_t raw, std::uint16_t output, std::uint8_t linkErrors);

    QPushButton *BtnSave = nullptr;
    QPushButton *BtnSaveNext = nullptr;
    QPushButton *BtnCancel = nullptr;
    QPushButton *BtnDelete = nullptr;

public slots:
    void axs_nameChange();
    void axs_sorcChange();
    void axs_clbrChange();
    void axs_invClick();
    void axs_vrt_Change();
    void BtnDeleteClick();

private:
    QComboBox *combo(const char *name, const kxr::Vocabulary &items, QWidget *parent);
    QSpinBox *spin(const char *name, int maximum, QWidget *parent);
    QCheckBox *check(const char *name, const QString &text, QWidget *parent);
    void showLayout(const kxr::CalibrationLayout &layout);
    void showNameError();
    void edited();

    kxr::ProfileDocument &m_doc;
    kxr::AxisEditor m_model;
    bool m_pushing = false;

    QComboBox *axs_name, *axs_sorc, *axs_smth, *axs_ofs, *axs_clbr, *axs_curv, *axs_mode, *axs_shift, *axis_mx_mode;
    QComboBox *axs_dz_beg, *axs_dz_low, *axs_dz_hgh, *axs_dz_end;
    QSpinBox *axs_port, *axs_sport, *axs_val_joy, *axs_val_raw;
    QSpinBox *axs_clbr_beg, *axs_clbr_low, *axs_clbr_hgh, *axs_clbr_end;
    QSpinBox *axis_lmts_beg, *axis_lmts_low, *axis_lmts_hgh, *axis_lmts_end;
    QSpinBox *axs_vrt_u, *axs_vrt_d, *axs_vrt_c, *axs_vrt_s, *axs_vrt_r;
    QSpinBox *axis_mx_b, *axis_mx_prop, *axis_mx_dest;
    QDoubleSpinBox *axs_dz_dyn;
    QCheckBox *axs_inv, *axs_zoom, *axs_trim;
    std::array<QCheckBox *, 8> axis_ab {};
    QLabel *axs_val_joy_prc, *axs_sns_error, *lbl_clbr_hgh, *lbl_clbr_low, *DebugTextAXS;
    QGroupBox *grp_clbr, *grp_va;
    PictureArea *AXIS_GFX;
};
