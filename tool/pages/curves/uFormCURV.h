#pragma once

#include <array>

#include "core/axes/curves.h"
#include "core/axes/linearity.h"
#include "core/profile/profile_document.h"
#include "device/protocol/live_monitor.h"
#include "tool/widgets/page_window.h"

class PictureArea;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QWidget;

// The curves page: the four response-curve sets drawn and edited with the mouse or the point
// editors, and the throttle linearity procedure that measures set 4. Rules live in
// core/axes/curves and core/axes/linearity; the picture is tool/widgets/curve_plot.
class TFormCURV : public PageWindow {
    Q_OBJECT
public:
    TFormCURV(QWidget *parent, kxr::ProfileDocument &document);
    ~TFormCURV() override;

    void cancel() override { BtnCancelClick(); }

    const kxr::CurveEditor &model() const { return m_curves; }
    const kxr::LinearityProcedure &linearity() const { return m_linearity; }
    // the picture curve_visual shows now
    QImage curvePicture() const;

    // page state named as the system names it
    int active_crv() const { return m_curves.activeSet(); }
    int bmp_points() const { return m_curves.layout().points; }

    PictureArea *curve_visual = nullptr;
    std::array<QSpinBox *, kxr::curve::kEditors> crv_edit {};

signals:
    // BtnCancelClick: the axes page comes back and the window's buttons unlock
    void showAxesPage();
    void unlockMainWindow();

public slots:
    // tag 1..3 from the set buttons; the axes page opens set 1
    void BtnCurveSetClick(int set);
    void BtnCurveSet4Click();
    void BtnDeleteCurveClick();
    void BtnDeleteClick();
    void BtnCancelClick();
    void curve_typeChange();
    void crv_Change(int editor);
    void curve_visualMouseDown(QPoint at);
    void curve_visualMouseMove(QPoint at);
    void curve_visualMouseUp(QPoint at);
    void thr_src_numbChange();
    void BtnThrResetCurveClick();
    void BtnThrSaveCurveClick();
    // FormClbrUpdaterTimer: one step of the procedure on the poll's values
    void FormClbrUpdaterTimer(const kxr::LiveStatus &status);

private:
    QWidget *buildCurveGroup();
    QWidget *buildLinearityGroup();
    QWidget *buildButtons();
    void CurveLoad();
    void CurveCalc();
    void showLinearity();
    void listenToPoll();

    kxr::ProfileDocument &m_doc;
    kxr::ProfileDocument::ListenerId m_listener = 0;
    kxr::CurveEditor m_curves;
    kxr::LinearityProcedure m_linearity;
    bool m_ownChange = false; // curve_type's tag: the page itself is writing
    bool m_listening = false;

    QGroupBox *GroupCurveSet = nullptr;
    QComboBox *curve_type = nullptr;
    QWidget *m_editorStrip = nullptr;
    QLabel *lbl_beg = nullptr, *lbl_cnt = nullptr, *lbl_end = nullptr;

    QGroupBox *grp_clbr_liner = nullptr;
    QCheckBox *thr_enable = nullptr;
    QSpinBox *thr_src_numb = nullptr, *thr_dst_numb = nullptr;
    QLineEdit *thr_src_name = nullptr, *thr_dst_name = nullptr;
    QSlider *thr_src_track = nullptr, *thr_dst_track = nullptr;
    std::array<QCheckBox *, kxr::linearity::kZones> thr_zone {};
    std::array<QSpinBox *, kxr::linearity::kZones> thr_src {};
    QPushButton *BtnThrResetCurve = nullptr, *BtnThrSaveCurve = nullptr;
};
