#pragma once

#include <array>
#include <optional>
#include <tuple>

#include "core/axes/axes_table.h"
#include "core/profile/profile_document.h"
#include "device/protocol/live_monitor.h"
#include "tool/widgets/page_window.h"

class AxisEditorPanel;
class DocumentBinding;
class QAction;
class RowMenu;
class QPushButton;
class QTableWidget;

// The axes page: the axes table TBL_AXS with the controller-wide groups under it (PnlAXS), or
// the axis editor on one row (PnlAXSe). Rules live in core/axes_table and core/axis_editor.
class TFormAXS : public PageWindow {
    Q_OBJECT
public:
    TFormAXS(QWidget *parent, kxr::ProfileDocument &document);
    ~TFormAXS() override;

    void activate() override { BtnChkTblAxsClick(); }
    bool editorVisible() const override;
    void cancel() override { BtnCancelClick(); }
    void saveAndNext() override { BtnSaveNextClick(); }
    // the window's Undo and Redo in the table's menu
    void setEditActions(QAction *undo, QAction *redo);

    // page state named as the system names it
    int axs_active_row = 0;
    int axs_active_col = 0;
    kxr::AxisNameFlags axs_nam_error {};
    kxr::AxisNameFlags axs_adc_error {}; // set by the live monitor
    QString axs_name_error() const;

    QTableWidget *TBL_AXS() const { return m_table; }
    AxisEditorPanel *PnlAXSe() const { return m_editor; }

    // the live monitor's values of the active row, for the editor's indicators
    // the poll's live values: the table's live columns and the open editor's indicators
    void showLive(const kxr::LiveStatus &status, const std::vector<kxr::LiveAxisRow> &rows);
    // one status of the controller's live signal
    void showStatus(const kxr::LiveStatus &status);

signals:
    // BtnGUIOFFClick / BtnGUIONClick of the main window
    void lockMainWindow();
    void unlockMainWindow();
    // "CALIBRATE AXES": the main window opens the calibration page
    void calibrateAxes();
    // BtnCurvesAxisClick: the curves page on that set takes this page's place
    void showCurvesPage(int set);

public slots:
    void BtnChkTblAxsClick();
    void BtnResetAxesClick();
    void TBL_AXSDblClick();
    void BtnSaveClick();
    void BtnSaveNextClick();
    void BtnCancelClick();
    void BtnCurvesAxisClick();
    void BtnDeleteClick();
    void menu_insClick();
    void menu_delClick();
    void menu_cpyClick();
    void menu_upClick();
    void menu_dwClick();
    void ab_TypeChange();
    void sf_zon_prm_modChange();
    void sf_zon_sec_modChange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // the live values the table shows, as the status brought them
    using LiveShown = std::tuple<std::array<std::uint16_t, kxr::StatusReport::kAxes>,
        std::array<std::uint16_t, kxr::StatusReport::kAxes>, std::array<std::uint8_t, kxr::StatusReport::kAxes>,
        std::array<std::uint8_t, kxr::StatusReport::kChains>>;
    std::optional<LiveShown> m_liveShown;
    void showEditorLive(const kxr::LiveStatus &status);
    bool m_fitPending = false;
    std::array<QPushButton *, 3> m_modeColours {}; // sf_zon_prm_rgb, sf_zoom_rgb, sf_trim_rgb
    void buildTable();
    QWidget *buildControllerGroups();
    void showCell(std::size_t row, std::size_t column);
    // every caption and value readable: the widths the table was drawn for assume another font
    void fitColumns();
    void refreshLedCaptions();
    void refreshTable();
    void refreshHighlight();
    void selectActiveRow();
    void showTable();
    void rowOperation(kxr::RowOperation operation);

    kxr::ProfileDocument &m_doc;
    kxr::ProfileDocument::ListenerId m_listener = 0;
    DocumentBinding *m_binding = nullptr;
    QWidget *m_tablePanel = nullptr; // PnlAXS
    QTableWidget *m_table = nullptr;
    RowMenu *m_menu = nullptr;
    AxisEditorPanel *m_editor = nullptr;
};
