#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "core/buttons/buttons_table.h"
#include "core/profile/profile_document.h"
#include "device/protocol/live_monitor.h"
#include "tool/widgets/page_window.h"

class DocumentBinding;
class QAction;
class RowMenu;
class GripWizardPanel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

// The buttons page: the buttons table with its row editor, the decoding panels, the hardware
// input group and the physical map. Every rule it runs lives in core/buttons_table.h.
class TFormBTN : public PageWindow {
    Q_OBJECT
public:
    TFormBTN(QWidget *parent, kxr::ProfileDocument &doc);
    ~TFormBTN() override;

    bool editorVisible() const override;
    void cancel() override { BtnCancelClick(); }
    void saveAndNext() override { BtnSaveNextClick(); }
    // the window's Undo and Redo in the table's menu
    void setEditActions(QAction *undo, QAction *redo);

    // one status of the controller's live signal: pressed buttons, shift and chain errors
    void showStatus(const kxr::LiveStatus &status);
    // the live monitor: physical button n is pressed when pressed[n - 1]; the shift byte
    void showPressedButtons(std::span<const bool> pressed);
    void showShiftState(unsigned shiftByte);
    // auto-bind: the button the pilot presses goes into the open row's editor
    // the chains' check errors: a count above 2 raises the alarm, which stays until a profile
    // is loaded; returns the alarms so the main window's panels show the same
    std::array<bool, 4> showChainErrors(const std::array<std::uint8_t, 4> &counts);
    // after a profile load: the chain error markers and the statistics start over
    void profileLoaded(const kxr::ButtonsCheck &check);
    void profileReplaced(const kxr::ButtonsCheck &check) override { profileLoaded(check); }

    int physicalButtonCount() const { return m_check.map.count; }
    int assignedButtonCount() const { return m_check.assignedButtons; }
    std::size_t activeRow() const { return btn_active_row; }

public slots:
    void CalcButtons();
    void BtnChkTblBtnClick();
    void BtnSetLogicBtnNamesClick();
    void BtnResetStatBtnsClick();
    void BtnResetLogicClick();
    void BtnResetPhysicalClick();
    void TBL_BTNDblClick();
    void BtnSaveClick();
    void BtnSaveNextClick();
    void BtnCancelClick();
    void BtnDeleteClick();
    void menu_insClick();
    void menu_delClick();
    void menu_cpyClick();
    void menu_upClick();
    void menu_dwClick();
    void PnlGripWiz_OpenClick();
    void PnlGripWiz_CloseClick();
    void PnlGripWiz_SaveClick() { PnlGripWiz_CloseClick(); }
    // "Auto-bind pressed button": the setting, which the options panel shows too
    void auto_bind_buttonsClick(bool checked);

signals:
    // the chain alarms after a status, so the main window's panels show the same
    void chainAlarms(const std::array<bool, 4> &alarms);
    // BtnGUIOFFClick / BtnGUIONClick of the main window: the editor locks the window
    void lockMainWindow();
    void unlockMainWindow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextSet() override;
    void settingChanged(const char *key) override;

private:
    QWidget *buildHardware();
    QWidget *buildDecoding();
    QWidget *buildTable();
    QWidget *buildEditor();
    QWidget *buildIndicators();
    void showMap(const kxr::ButtonMap &map);
    void refreshTable();
    void refreshRow(std::size_t row);
    void refreshCell(std::size_t row, std::size_t column);
    void refreshShiftCaptions();
    void onEdited(const QString &name);
    void openEditor(std::size_t row);
    void closeEditor();
    void rowOperation(kxr::RowOperation operation);

    kxr::ProfileDocument &m_doc;
    DocumentBinding *m_binding;
    kxr::ProfileDocument::ListenerId m_listener = 0;
    std::array<QPushButton *, 6> m_shiftColours {}; // rgb_mode_0..5, captioned by their LED target
    std::vector<std::size_t> m_shiftCaptionSources; // what those captions are made of
    kxr::ButtonsCheck m_check;
    kxr::ButtonIndicators m_indicators;
    std::array<kxr::IndicatorState, 128> m_shownIndicators {}; // what the knobs show now
    std::array<bool, kxr::buttons::kRows> btn_act {};
    std::size_t btn_active_row = 0;
    int btn_active_col = 0;
    kxr::ButtonEditor m_editor;
    bool m_running = false; // a rule is writing the document

    QTableWidget *TBL_BTN = nullptr;
    RowMenu *m_menu = nullptr;
    QWidget *PnlBTN = nullptr;
    QWidget *PnlBTNe = nullptr;
    QPlainTextEdit *btn_calc_help1 = nullptr;
    QPlainTextEdit *btn_calc_help2 = nullptr;
    QLineEdit *btn_name = nullptr;
    QSpinBox *btn_number = nullptr;
    QComboBox *btn_mode = nullptr;
    QComboBox *btn_shft = nullptr;
    QCheckBox *btn_delay = nullptr;
    QCheckBox *auto_bind_buttons = nullptr;
    std::array<QLabel *, 128> m_knobs {};
    std::array<QLabel *, 6> m_shiftLamps {};
    std::array<bool, 6> m_shiftLit {}; // what the lamps show now
    std::array<QLabel *, 4> m_chainErrors {};
    std::array<bool, 4> m_chainAlarm {};
    std::optional<std::array<std::uint8_t, 4>> m_chainCountsShown;
    QWidget *Pnl_Btn_HW = nullptr;
    QWidget *m_decoding = nullptr;
    GripWizardPanel *PnlGripWiz = nullptr;
};
