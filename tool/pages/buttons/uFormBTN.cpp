/*
 * Builds the page where a profile's buttons, shift registers and decoders are set up, and shows
 * the device's live state on it. Bound controls report edits to onEdited, which recalculates the
 * button map where needed, while changes in the document reach the table through a listener. The
 * table and the row editor take turns on screen: the editor works on a copy of one row and writes
 * it back on SAVE. Status packets drive the lamps, and the page remembers what it has shown so
 * that unchanged widgets are not repainted. Table rows are counted from 1 as in the document, with
 * 0 meaning that no row is active. Opening the editor or the wizard emits a lock that its close
 * releases.
 */
#include "tool/pages/buttons/uFormBTN.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>

#include "core/leds/led_outputs.h"
#include "core/profile/vocabulary.h"
#include "tool/dialogs/uFormRGB.h"
#include "tool/pages/buttons/grip_wizard_panel.h"
#include "tool/widgets/document_binding.h"
#include "tool/widgets/page_controls.h"
#include "tool/widgets/row_menu.h"
#include "tool/widgets/theme.h"
#include "tool/widgets/ui_text.h"

using namespace kxr;

namespace {

// Marks a chain whose error count has gone over the limit in showChainErrors; the colour stays
// until a profile is loaded.
const Rgb kChainAlarm { 200, 30, 30 };

// the map's memo: fixed-width text on the tables' dark ground
void makeMemo(QPlainTextEdit *memo)
{
    memo->setReadOnly(true);
    kxr::theme::setFace(memo, 0, false, true);
    QPalette p = memo->palette();
    p.setColor(QPalette::Base, QColor(0x1c, 0x1c, 0x1c));
    memo->setPalette(p);
}

// an indicator: a small label lit in its state's colour
void paintIndicator(QLabel *l, Rgb c)
{
    kxr::theme::setColours(l, QColor(c.red, c.green, c.blue), QColor(0xdd, 0xdd, 0xdd));
}

// First-time look of an indicator. The shift lamps and button indicators get their face once here,
// and later changes of state go through paintIndicator, which touches just the colours.
void makeIndicator(QLabel *l, Rgb c)
{
    paintIndicator(l, c);
    kxr::theme::setFace(l, 8);
}

} // namespace

// Builds the panels first and fills them last. The table check at the end writes into both memos
// and looks up pov_2, so buildTable, buildEditor and buildDecoding must all have run before it.
TFormBTN::TFormBTN(QWidget *parent, ProfileDocument &doc)
    : PageWindow("FormBTN", tr("BUTTONS"), parent)
    , m_doc(doc)
    , m_binding(new DocumentBinding(doc, this))
{
    auto *columns = new QHBoxLayout;
    columns->setSpacing(8);
    auto *left = new QVBoxLayout;
    Pnl_Btn_HW = buildHardware();
    left->addWidget(Pnl_Btn_HW);
    PnlGripWiz = new GripWizardPanel(this);
    PnlGripWiz->hide();
    connect(PnlGripWiz, &GripWizardPanel::closed, this, &TFormBTN::PnlGripWiz_CloseClick);
    left->addWidget(PnlGripWiz);
    m_decoding = buildDecoding();
    // The stretch of 1 gives the decoding group what height the hardware group leaves in the left
    // column.
    left->addWidget(m_decoding, 1);
    columns->addLayout(left, 0);
    // the indicators sit under the table and the map, not under the whole page: the left
    // column needs that height for its panels in a 760-pixel window
    auto *right = new QVBoxLayout;
    auto *tableAndMap = new QHBoxLayout;
    tableAndMap->setSpacing(8);
    tableAndMap->addWidget(buildTable(), 1);
    tableAndMap->addWidget(buildEditor(), 1);
    right->addLayout(tableAndMap, 1);
    right->addWidget(buildIndicators());
    columns->addLayout(right, 1);
    body()->addLayout(columns, 1);

    connect(m_binding, &DocumentBinding::edited, this, &TFormBTN::onEdited);
    // A click on a shift colour button arrives here by control name. The captions are rebuilt when
    // the dialog reports a result, because a button's text names the target its colour belongs to.
    connect(m_binding, &DocumentBinding::colourClicked, this, [this](const QString &name) {
        if (TFormRGB::pickModeColour(window(), m_doc, name))
            refreshShiftCaptions();
    });
    // a load changes hundreds of cells and controls: each refreshes its own cell, and the shift
    // captions follow only what the LED names are made of
    m_shiftCaptionSources = leds::ledNameSources();
    // The change is a variant, and get_if picks out the two kinds this page reacts to: a cell of
    // the Buttons table redraws itself, and a control listed in m_shiftCaptionSources rebuilds the
    // captions. Other changes pass by. The lambda holds this, so the destructor has to take it off
    // the document.
    m_listener = m_doc.addListener([this](const DocumentChange &change) {
        if (const auto *cell = std::get_if<CellChange>(&change); cell && cell->table == TableId::Buttons)
            refreshCell(cell->row, cell->column);
        if (const auto *control = std::get_if<ControlChange>(&change);
            control && std::ranges::find(m_shiftCaptionSources, control->control) != m_shiftCaptionSources.end())
            refreshShiftCaptions();
    });

    // FormCreate: the table check, mode 0 selected, no row active
    PnlBTNe->hide();
    // Runs the same check as the button does, so that m_check and both memos hold a result before
    // the page is first seen.
    BtnChkTblBtnClick();
    btn_mode->setCurrentIndex(0);
    btn_active_row = 0;
    refreshShiftCaptions();
}

// Puts the main window's undo and redo into the table's row menu. m_menu is made in buildTable, so
// this can be called as soon as the constructor is done.
void TFormBTN::setEditActions(QAction *undo, QAction *redo)
{
    m_menu->addEditActions(undo, redo);
}

// The document is held by reference and may outlive the page. Without the removal its next change
// would call a lambda whose this is gone.
TFormBTN::~TFormBTN()
{
    m_doc.removeListener(m_listener);
}

// Lays out the pin selectors, the four shift register chains and the wizard button. The control
// names matter beyond the lookup in the profile: onEdited decides by their prefixes and suffixes
// whether the map must be recalculated, so a renamed control would silently lose that.
QWidget *TFormBTN::buildHardware()
{
    auto *group = named(new QGroupBox(tr("Hardware input setup"), this), "GroupBox_ButtonsHardware");
    auto *grid = new QGridLayout(group);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(3);
    const std::pair<const char *, const char *> pinRows[] = { { "hw_br_", QT_TR_NOOP("Buttons matrix, pins rows:") },
        { "hw_bc_", QT_TR_NOOP("Buttons matrix, pins columns:") },
        { "hw_bd_", QT_TR_NOOP("Buttons direct pins input:") } };
    // Counts grid rows across both loops. Each pin group takes two, a caption and its eight boxes:
    // captions land in rows 0, 2 and 4, boxes in 1, 3 and 5. The chain headings then fall in row
    // 6, the chains in 7 to 10 and the wizard button in 11.
    int row = 0;
    for (const auto &[prefix, text] : pinRows) {
        grid->addWidget(caption(tr(text), group), row++, 0, 1, 8);
        for (int n = 1; n <= 8; ++n) {
            auto *box = m_binding->bind(named(new QComboBox(group), name(prefix, n)));
            box->setMinimumWidth(44);
            grid->addWidget(box, row, n - 1);
        }
        ++row;
    }
    grid->addWidget(caption(tr("Sticks (Shift registers):"), group), row, 0, 1, 4);
    grid->addWidget(caption(tr("Port"), group), row, 4);
    grid->addWidget(caption(tr("Bytes"), group), row, 5);
    grid->addWidget(caption(tr("Check errors"), group), row, 6, 1, 2);
    ++row;
    for (int n = 1; n <= 4; ++n, ++row) {
        auto *type = m_binding->bind(named(new QComboBox(group), name("sr_", n, 2, "_typ")));
        type->setMinimumWidth(170);
        grid->addWidget(type, row, 0, 1, 4);
        grid->addWidget(m_binding->bind(named(new QSpinBox(group), name("sr_", n, 2, "_dat"))), row, 4);
        grid->addWidget(m_binding->bind(named(new QSpinBox(group), name("sr_", n, 2, "_kol"))), row, 5);
        grid->addWidget(m_binding->bind(named(new QCheckBox(group), name("sr_", n, 2, "_chk"))), row, 6);
        // The error labels are not bound to the profile. They are kept by index, chain 1 at 0, and
        // showChainErrors fills them from the device's status.
        m_chainErrors[static_cast<std::size_t>(n - 1)] = named(new QLabel("0", group), name("sr_", n, 2, "_err"));
        grid->addWidget(m_chainErrors[static_cast<std::size_t>(n - 1)], row, 7);
    }
    auto *wizard = named(new QPushButton(tr("Add-on boards wizard"), group), "PnlGripWiz_Open");
    connect(wizard, &QPushButton::clicked, this, &TFormBTN::PnlGripWiz_OpenClick);
    grid->addWidget(wizard, row, 0, 1, 4);
    return group;
}

// Builds six panels of which one shows at a time. Checkable headers in a button group choose the
// page of a stacked widget, and the local helpers make a page or a bound control in one call.
QWidget *TFormBTN::buildDecoding()
{
    auto *group = named(new QGroupBox(tr("Buttons modification"), this), "GroupBox_ButtonsModification");
    auto *layout = new QVBoxLayout(group);
    // The panels' headers share two rows instead of taking one each, as a tool box's do: in a
    // 760-pixel window the open panel then gets the height the page has left, not one line.
    auto *headers = new QGridLayout;
    headers->setSpacing(3);
    layout->addLayout(headers);
    auto *stack = new QStackedWidget(group);
    layout->addWidget(stack, 1);
    auto *choice = new QButtonGroup(group);
    // This direct connection works because each header is given its page's index in the stack as
    // its button id.
    connect(choice, &QButtonGroup::idClicked, stack, &QStackedWidget::setCurrentIndex);

    // Makes one page with its header and returns the grid to fill. The page sits in a scroll area,
    // so a panel taller than the space left can still be reached.
    auto panel = [&](const QString &title) {
        auto *w = new QWidget;
        auto *top = new QVBoxLayout(w);
        top->setContentsMargins(4, 4, 4, 4);
        auto *g = new QGridLayout;
        g->setVerticalSpacing(2);
        // The grid must join the page's layout before it is returned: callers use
        // g->parentWidget() as the parent of their controls, and a layout that is not attached yet
        // has none.
        top->addLayout(g);
        top->addStretch(1);
        auto *scroll = new QScrollArea(stack);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(w);
        // The stack hands out indices from 0 in the order of the panel calls. They serve as button
        // id and as header position, three to a row: index 4, the encoders, goes to row 1, column
        // 1.
        const int index = stack->addWidget(scroll);
        auto *header = new QPushButton(title, group);
        header->setCheckable(true);
        kxr::theme::setFace(header, 0, true);
        choice->addButton(header, index);
        headers->addWidget(header, index / 3, index % 3);
        return g;
    };
    auto spin = [&](QWidget *parent, const QString &n) { return m_binding->bind(named(new QSpinBox(parent), n)); };
    auto combo = [&](QWidget *parent, const QString &n) { return m_binding->bind(named(new QComboBox(parent), n)); };

    QGridLayout *g = panel(tr("SHIFT Setup"));
    g->addWidget(caption(tr("Buttons as SHIFT mode:"), g->parentWidget()), 0, 0, 1, 4);
    // each shift state's indicator names its row: it lights beside the settings of that state
    for (int s = 0; s <= 5; ++s) {
        // The lamps are kept by shift state, 0 to 5, so that showShiftState can light them without
        // a lookup by name.
        auto *lamp = named(new QLabel(tr("S%1").arg(s), g->parentWidget()), name("joy_mode_", s, 2));
        lamp->setAlignment(Qt::AlignCenter);
        lamp->setFixedSize(28, 16);
        makeIndicator(lamp, kIndicatorIdle);
        m_shiftLamps[static_cast<std::size_t>(s)] = lamp;
        g->addWidget(lamp, s + 1, 0);
        // State 0 gets a lamp and a colour but no button or type, so its two middle cells stay
        // empty.
        if (s > 0) {
            g->addWidget(spin(g->parentWidget(), name("btn_mode_", s)), s + 1, 1);
            g->addWidget(combo(g->parentWidget(), name("typ_mode_", s)), s + 1, 2);
        }
        const auto colour = static_cast<std::size_t>(s);
        m_shiftColours[colour] = named(new QPushButton(g->parentWidget()), name("rgb_mode_", s));
        // bindColour reports clicks through the binding's colourClicked signal, handled in the
        // constructor. The button has no text yet; refreshShiftCaptions sets it.
        g->addWidget(m_binding->bindColour(m_shiftColours[colour]), s + 1, 3);
    }

    g = panel(tr("POV Setup"));
    g->addWidget(caption(tr("POV 1:"), g->parentWidget()), 0, 0);
    g->addWidget(combo(g->parentWidget(), "pov_1"), 0, 1);
    g->addWidget(caption(tr("POV 2:"), g->parentWidget()), 1, 0);
    g->addWidget(combo(g->parentWidget(), "pov_2"), 1, 1);
    g->setRowStretch(2, 1);

    g = panel(tr("Delay timers"));
    g->addWidget(caption(tr("Encoders delay timer:"), g->parentWidget()), 0, 0);
    g->addWidget(combo(g->parentWidget(), "enc_timer"), 0, 1);
    g->addWidget(caption(tr("Buttons/Turbo delay timer:"), g->parentWidget()), 1, 0);
    g->addWidget(combo(g->parentWidget(), "btn_timer"), 1, 1);
    g->addWidget(caption(tr("Click delay timer:"), g->parentWidget()), 2, 0);
    g->addWidget(combo(g->parentWidget(), "long_timer"), 2, 1);
    g->setRowStretch(3, 1);

    g = panel(tr("TOGGLES Decoding"));
    g->addWidget(caption(tr("Detect toggle middle position (virtual button)"), g->parentWidget()), 0, 0, 1, 5);
    // One row per toggle, with a number and a mode for each of the sides a and b. onEdited looks
    // for the prefixes tgl_a_ and tgl_b_, which tgl_am_ and tgl_bm_ do not match, so a new number
    // recalculates the map and a new mode does not.
    for (int n = 1; n <= 6; ++n) {
        g->addWidget(caption(QString("#%1").arg(n), g->parentWidget()), n, 0);
        g->addWidget(spin(g->parentWidget(), name("tgl_a_", n, 2)), n, 1);
        g->addWidget(combo(g->parentWidget(), name("tgl_am_", n, 2)), n, 2);
        g->addWidget(spin(g->parentWidget(), name("tgl_b_", n, 2)), n, 3);
        g->addWidget(combo(g->parentWidget(), name("tgl_bm_", n, 2)), n, 4);
    }

    g = panel(tr("ENCODERS Decoding"));
    for (int n = 1; n <= 8; ++n) {
        g->addWidget(combo(g->parentWidget(), name("enc_m_", n, 2)), n, 0);
        g->addWidget(spin(g->parentWidget(), name("enc_a_", n, 2)), n, 1);
        g->addWidget(spin(g->parentWidget(), name("enc_b_", n, 2)), n, 2);
    }

    g = panel(tr("ALPS Decoding"));
    // Starts at 1 for the headings too, which subtract 1 again: "Mode" goes to column 0 and "L" to
    // column 5.
    int column = 1;
    for (const char *side :
        { QT_TR_NOOP("Mode"), QT_TR_NOOP("C"), QT_TR_NOOP("U"), QT_TR_NOOP("R"), QT_TR_NOOP("D"), QT_TR_NOOP("L") })
        g->addWidget(caption(tr(side), g->parentWidget()), 0, column++ - 1);
    for (int n = 1; n <= 8; ++n) {
        g->addWidget(combo(g->parentWidget(), name("alps_mod_", n)), n, 0);
        // Back to 1 in each row, as column 0 holds the mode; the five numbers then stand under C,
        // U, R, D and L.
        column = 1;
        for (const char *side : { "alps_cnt_", "alps_upp_", "alps_rgt_", "alps_dwn_", "alps_lft_" })
            g->addWidget(spin(g->parentWidget(), name(side, n)), n, column++);
    }
    // The stack already shows page 0. Checking its header brings the two into line, and as
    // idClicked follows clicks alone, this does not switch the page.
    choice->button(0)->setChecked(true);
    group->setMinimumWidth(360);
    return group;
}

// Builds the table side of the page: the table with its row menu, the first map memo and the reset
// buttons. PnlBTN wraps them so that openEditor can hide them together.
QWidget *TFormBTN::buildTable()
{
    PnlBTN = named(new QWidget(this), "PnlBTN");
    auto *layout = new QHBoxLayout(PnlBTN);
    layout->setContentsMargins(0, 0, 0, 0);

    TBL_BTN = named(
        new QTableWidget(static_cast<int>(buttons::kRows), static_cast<int>(buttons::kColumns), PnlBTN), "TBL_BTN");
    TBL_BTN->setSelectionBehavior(QAbstractItemView::SelectRows);
    TBL_BTN->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells cannot be edited in place. A double click opens the editor instead, so a row's changes
    // go through saveButtonEditor and its check.
    TBL_BTN->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TBL_BTN->verticalHeader()->hide();
    TBL_BTN->verticalHeader()->setDefaultSectionSize(18);
    kxr::theme::setTableColours(TBL_BTN, QColor(0x1c, 0x1c, 0x1c), QColor(0x33, 0x33, 0x33));
    // Adds up the column widths as they are set, so that the table can be fixed at just its
    // content and the memo beside it gets the rest. A listed width of 40, for example, counts as
    // 52 in both places.
    int width = 4;
    for (std::size_t c = 0; c < buttons::kColumns; ++c) {
        TBL_BTN->setColumnWidth(static_cast<int>(c), buttons::kColumnWidths[c] + 12);
        width += buttons::kColumnWidths[c] + 12;
    }
    TBL_BTN->setFixedWidth(width + 16);
    // Lets eventFilter see the table's key releases, which is how Insert and Delete reach the
    // rows.
    TBL_BTN->installEventFilter(this);
    // The widget counts rows from 0 and the document from 1, so a click on the top row makes row 1
    // active. That leaves 0 free to mean no active row.
    connect(TBL_BTN, &QTableWidget::cellClicked, this, [this](int r, int c) {
        btn_active_row = static_cast<std::size_t>(r) + 1;
        btn_active_col = c;
    });
    connect(TBL_BTN, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) {
        btn_active_row = static_cast<std::size_t>(r) + 1;
        btn_active_col = c;
        TBL_BTNDblClick();
    });

    m_menu = new RowMenu(TBL_BTN, "TBL_BTN_Menu",
        { RowOperation::Insert, RowOperation::Delete, RowOperation::Copy, RowOperation::MoveUp,
            RowOperation::MoveDown },
        {});
    connect(m_menu, &RowMenu::operationChosen, this, &TFormBTN::rowOperation);
    layout->addWidget(TBL_BTN);

    auto *side = new QVBoxLayout;
    btn_calc_help1 = named(new QPlainTextEdit(PnlBTN), "btn_calc_help1");
    makeMemo(btn_calc_help1);
    side->addWidget(btn_calc_help1, 1);
    const std::pair<const char *, void (TFormBTN::*)()> resets[] = {
        { QT_TR_NOOP("Reset buttons logical setup"), &TFormBTN::BtnResetLogicClick },
        { QT_TR_NOOP("Reset buttons physical setup"), &TFormBTN::BtnResetPhysicalClick },
        { QT_TR_NOOP("Reset buttons stat"), &TFormBTN::BtnResetStatBtnsClick },
    };
    const char *resetNames[] = { "BtnResetLogic", "BtnResetPhysical", "BtnResetStatBtns" };
    for (std::size_t i = 0; i < std::size(resets); ++i) {
        auto *b = named(new QPushButton(tr(resets[i].first), PnlBTN), resetNames[i]);
        connect(b, &QPushButton::clicked, this, resets[i].second);
        side->addWidget(b);
    }
    layout->addLayout(side, 1);
    // Fills headings and cells once. From here on the document listener redraws single cells as
    // they change.
    refreshTable();
    return PnlBTN;
}

// Builds the form that replaces the table while a row is edited. Its controls are not bound to the
// document: openEditor fills them and BtnSaveClick reads them back, so CANCEL has nothing to undo.
QWidget *TFormBTN::buildEditor()
{
    PnlBTNe = named(new QWidget(this), "PnlBTNe");
    auto *layout = new QHBoxLayout(PnlBTNe);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *form = new QGroupBox(tr("Button"), PnlBTNe);
    auto *g = new QGridLayout(form);
    const char *labels[] = { "lbl_text_l", "lbl_text_p", "lbl_text_m", "lbl_text_s" };
    const char *texts[] = { QT_TR_NOOP("Logic"), QT_TR_NOOP("Physical"), QT_TR_NOOP("Mode"), QT_TR_NOOP("Shift") };
    for (int i = 0; i < 4; ++i)
        g->addWidget(named(new QLabel(tr(texts[i]), form), labels[i]), i, 0);
    btn_name = named(new QLineEdit(form), "btn_name");
    btn_name->setReadOnly(true);
    btn_number = named(new QSpinBox(form), "btn_number");
    btn_number->setRange(0, 255);
    // The position in this list is what openEditor sets from m_editor.mode and BtnSaveClick stores
    // back. The items must therefore keep the order of the offered list; the same holds for the
    // shift box.
    btn_mode = named(new QComboBox(form), "btn_mode");
    for (std::string_view m : vocab::kButtonModes.offered())
        btn_mode->addItem(uiText(m));
    btn_shft = named(new QComboBox(form), "btn_shft");
    for (std::string_view s : vocab::kButtonShifts.offered())
        btn_shft->addItem(uiText(s));
    btn_delay = named(new QCheckBox(tr("Delay"), form), "btn_delay");
    g->addWidget(btn_name, 0, 1);
    g->addWidget(btn_number, 1, 1);
    g->addWidget(btn_mode, 2, 1);
    g->addWidget(btn_shft, 3, 1);
    g->addWidget(btn_delay, 4, 1);
    auto_bind_buttons = named(new QCheckBox(tr("Auto-bind pressed button"), form), "auto_bind_buttons");
    g->addWidget(auto_bind_buttons, 5, 0, 1, 2);
    connect(auto_bind_buttons, &QCheckBox::clicked, this, &TFormBTN::auto_bind_buttonsClick);
    const std::pair<const char *, void (TFormBTN::*)()> actions[] = {
        { QT_TR_NOOP("SAVE"), &TFormBTN::BtnSaveClick },
        { QT_TR_NOOP("SAVE AND NEXT"), &TFormBTN::BtnSaveNextClick },
        { QT_TR_NOOP("CANCEL"), &TFormBTN::BtnCancelClick },
        { QT_TR_NOOP("CLEAR"), &TFormBTN::BtnDeleteClick },
    };
    const char *actionNames[] = { "BtnSave", "BtnSaveNext", "BtnCancel", "BtnDelete" };
    for (std::size_t i = 0; i < std::size(actions); ++i) {
        auto *b = named(new QPushButton(tr(actions[i].first), form), actionNames[i]);
        connect(b, &QPushButton::clicked, this, actions[i].second);
        // Two buttons to a row from row 6 on: SAVE and SAVE AND NEXT in row 6, CANCEL and CLEAR in
        // row 7. A fifth button would land in row 8, which takes the stretch.
        g->addWidget(b, 6 + static_cast<int>(i) / 2, static_cast<int>(i) % 2);
    }
    g->setRowStretch(8, 1);
    layout->addWidget(form);
    // A second memo with the same map, because the first one is hidden along with the table while
    // the editor is open. showMap writes to both.
    btn_calc_help2 = named(new QPlainTextEdit(PnlBTNe), "btn_calc_help2");
    makeMemo(btn_calc_help2);
    layout->addWidget(btn_calc_help2, 1);
    return PnlBTNe;
}

// Makes 128 indicators in 8 rows of 16. The caption and the name count from 1 while m_knobs counts
// from 0: i = 20 gives the label "21" in row 1, column 4.
QWidget *TFormBTN::buildIndicators()
{
    auto *frame = new QWidget(this);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption(tr("Physical buttons state (service numbering):"), frame));
    auto *grid = new QGridLayout;
    grid->setSpacing(2);
    for (int i = 0; i < 128; ++i) {
        auto *k = named(new QLabel(QString("%1").arg(i + 1, 2, 10, QChar('0')), frame), name("joy_knp_", i + 1));
        k->setAlignment(Qt::AlignCenter);
        k->setFixedHeight(15);
        makeIndicator(k, kIndicatorIdle);
        kxr::theme::setBorder(k, QColor(0x3a, 0x3a, 0x3a));
        grid->addWidget(k, i / 16, i % 16);
        m_knobs[static_cast<std::size_t>(i)] = k;
    }
    layout->addLayout(grid);
    return frame;
}

// isVisibleTo asks whether the editor would show if this page did. The answer is thus right even
// while the page itself is hidden, where isVisible would be false.
bool TFormBTN::editorVisible() const
{
    return PnlBTNe->isVisibleTo(this);
}

// Keeps the map as the current one and writes it into both memos, red when its check has failed.
// The callers that recalculate the map end here, so the two memos cannot differ.
void TFormBTN::showMap(const ButtonMap &map)
{
    m_check.map = map;
    const QColor colour = map.checkPassed() ? QColor(Qt::white) : QColor(0xff, 0x40, 0x40);
    // line by line: the heading and the ranges have translations, names from the profile stay
    QStringList lines;
    for (const QString &line : QString::fromStdString(map.memoText()).split("\r\n"))
        lines << uiText(line.toStdString());
    const QString mapText = lines.join('\n');
    for (QPlainTextEdit *memo : { btn_calc_help1, btn_calc_help2 }) {
        kxr::theme::setTextColour(memo, colour);
        memo->setPlainText(mapText);
    }
}

void TFormBTN::refreshRow(std::size_t row)
{
    for (std::size_t c = 0; c < buttons::kColumns; ++c)
        refreshCell(row, c);
}

// Redraws one cell from the document, with row counted from 1 and column from 0. Row 0 holds the
// headings, which refreshTable reads itself, so it is turned away here together with indices
// beyond the table.
void TFormBTN::refreshCell(std::size_t row, std::size_t column)
{
    if (!TBL_BTN || row == 0 || row > buttons::kRows || column >= buttons::kColumns)
        return;
    const int r = static_cast<int>(row) - 1;
    const int c = static_cast<int>(column);
    QTableWidgetItem *item = TBL_BTN->item(r, c);
    // Cells start without an item; the first refresh creates it and the table widget takes
    // ownership. Later refreshes reuse it.
    if (!item) {
        item = new QTableWidgetItem;
        TBL_BTN->setItem(r, c, item);
    }
    item->setText(QString::fromStdString(m_doc.cell(TableId::Buttons, row, column)));
    // TBL_BTNDrawCell: the physical cell of a pressed row in red
    if (column == buttons::kPhysical && btn_act[row - 1]) {
        item->setBackground(QColor(200, 40, 40));
        item->setForeground(Qt::white);
    } else {
        // Empty data removes the item's own colours, so that a cell painted red while pressed
        // falls back to the table's colours on release.
        item->setData(Qt::BackgroundRole, {});
        item->setData(Qt::ForegroundRole, {});
    }
}

// Reads the headings from row 0 of the document's table and then redraws rows 1 to kRows.
void TFormBTN::refreshTable()
{
    QStringList captions;
    for (std::size_t c = 0; c < buttons::kColumns; ++c)
        captions << uiText(m_doc.cell(TableId::Buttons, 0, c));
    TBL_BTN->setHorizontalHeaderLabels(captions);
    for (std::size_t r = 1; r <= buttons::kRows; ++r)
        refreshRow(r);
}

// Writes on each colour button the translated name of the target its control is tagged with. The
// LED names are worked out once for the six buttons.
void TFormBTN::refreshShiftCaptions()
{
    const leds::LedNames names = leds::ledNames(m_doc);
    for (int s = 0; s <= 5; ++s)
        m_shiftColours[static_cast<std::size_t>(s)]->setText(
            uiText(names.targetText(m_doc.tag(colorControl(numberedName("rgb_mode_", s))))));
}

// Follows an edit of a bound control. A POV selector renews the logic names; pins, chain types,
// chain ports and toggle numbers recalculate the whole map; other controls leave it alone. The
// port colours and the state of pov_2 are brought up to date in either case.
void TFormBTN::onEdited(const QString &control)
{
    if (m_running)
        return;
    // Edits reported while this is set are dropped at the top, so changes made during the
    // recalculation do not start another one. An early return added below would leave it set and
    // make the page deaf to later edits.
    m_running = true;
    // the selectors of the hardware group and the toggle throws rerun the map; port and byte
    // count alone do not
    if (control == "pov_1" || control == "pov_2") {
        showMap(setLogicButtonNames(m_doc));
    } else if (control.startsWith("hw_") || control.endsWith("_typ") || control.startsWith("tgl_a_")
        || control.startsWith("tgl_b_")) {
        showMap(calcButtons(m_doc));
    } else if (control.startsWith("sr_") && control.endsWith("_dat")) {
        // the map's check names a chain on a port the controller cannot take
        showMap(calcButtons(m_doc));
    }
    for (int n = 1; n <= 4; ++n) {
        if (auto *port = findChild<QSpinBox *>(name("sr_", n, 2, "_dat"))) {
            // Compares the stored digit, not the box's text, and does so for the four chains after
            // each handled edit. A field that becomes usable again thus loses its red and its
            // tooltip.
            const bool unusable = m_doc.digit(digitControl(numberedName("sr_", n, 2, "_dat"))) == kUnstorableChainPort;
            kxr::theme::setFieldColours(port, unusable ? QColor(0xc8, 0x28, 0x28) : QColor());
            port->setToolTip(unusable ? tr("Port 8 cannot be stored in the device: choose 1 to 7.") : QString());
        }
    }
    if (auto *pov2 = findChild<QComboBox *>("pov_2"))
        pov2->setEnabled(pov2Enabled(m_doc));
    for (int n = 1; n <= 4; ++n)
        if (control == name("sr_", n, 2, "_typ"))
            PnlGripWiz->showChainType(n, m_doc.selected(selectControl(control.toStdString())));
    m_running = false;
}

void TFormBTN::CalcButtons()
{
    showMap(calcButtons(m_doc));
}

// The check may change controls in the document, so m_running keeps onEdited from answering each
// change. What onEdited would have done, showing the map and enabling pov_2, is then done once
// from the result.
void TFormBTN::BtnChkTblBtnClick()
{
    m_running = true;
    m_check = checkButtonsTable(m_doc);
    m_running = false;
    showMap(m_check.map);
    if (auto *pov2 = findChild<QComboBox *>("pov_2"))
        pov2->setEnabled(pov2Enabled(m_doc));
}

void TFormBTN::BtnSetLogicBtnNamesClick()
{
    showMap(setLogicButtonNames(m_doc));
}

// Forgets the history of the button indicators and repaints those that are not idle.
// m_shownIndicators must be cleared with them: it records what the labels show, and
// showPressedButtons skips a label whose record already matches.
void TFormBTN::BtnResetStatBtnsClick()
{
    m_indicators.reset();
    for (std::size_t i = 0; i < m_knobs.size(); ++i)
        if (m_shownIndicators[i] != IndicatorState::Idle)
            paintIndicator(m_knobs[i], kIndicatorIdle);
    m_shownIndicators.fill(IndicatorState::Idle);
}

void TFormBTN::BtnResetLogicClick()
{
    m_check = resetButtonsLogic(m_doc);
    showMap(m_check.map);
}

// As in the table check, m_running holds back onEdited during the reset, and the finished map is
// shown once afterwards.
void TFormBTN::BtnResetPhysicalClick()
{
    m_running = true;
    m_check = resetButtonsPhysical(m_doc);
    m_running = false;
    showMap(m_check.map);
}

// Copies the row into m_editor and from there into the form, then swaps the table for the editor.
// The document is left as it is until BtnSaveClick. The lock emitted here is released by
// closeEditor, so the two belong together.
void TFormBTN::openEditor(std::size_t row)
{
    m_editor = openButtonEditor(m_doc, row);
    btn_name->setText(QString::fromStdString(m_editor.name));
    btn_number->setValue(static_cast<int>(m_editor.number));
    btn_mode->setCurrentIndex(m_editor.mode);
    btn_shft->setCurrentIndex(m_editor.shift);
    btn_delay->setChecked(m_editor.delay);
    PnlBTN->hide();
    PnlBTNe->show();
    emit lockMainWindow();
}

// Brings the table back and releases the main window. It saves nothing; BtnSaveClick does that
// before calling it.
void TFormBTN::closeEditor()
{
    PnlBTNe->hide();
    PnlBTN->show();
    emit unlockMainWindow();
}

void TFormBTN::TBL_BTNDblClick()
{
    if (btn_active_row != 0)
        openEditor(btn_active_row);
}

// Puts the form's values into the copy that openEditor made and hands it to the document. The rest
// of m_editor still comes from openEditor, so a save makes sense only after a row was opened.
void TFormBTN::BtnSaveClick()
{
    m_editor.number = btn_number->value();
    m_editor.mode = btn_mode->currentIndex();
    m_editor.shift = btn_shft->currentIndex();
    m_editor.delay = btn_delay->isChecked();
    m_check = saveButtonEditor(m_doc, m_editor);
    closeEditor();
    showMap(m_check.map);
}

// Saves, then opens the row that follows. If rowAfter gives 0, the editor stays closed and no row
// is active. Otherwise the selection moves too, one lower in the widget's count: document row 5 is
// selected as row 4.
void TFormBTN::BtnSaveNextClick()
{
    BtnSaveClick();
    btn_active_row = rowAfter(btn_active_row);
    if (btn_active_row != 0) {
        TBL_BTN->selectRow(static_cast<int>(btn_active_row) - 1);
        openEditor(btn_active_row);
    }
}

void TFormBTN::BtnCancelClick()
{
    closeEditor();
    // With no active row, the row menu and the Insert and Delete keys do nothing until a row is
    // clicked again.
    btn_active_row = 0;
}

// Clears the editor's copy and its form fields, not the table row. The document changes when SAVE
// follows; CANCEL still keeps the old row.
void TFormBTN::BtnDeleteClick()
{
    clearButtonEditor(m_editor);
    btn_number->setValue(0);
    btn_mode->setCurrentIndex(0);
    btn_shft->setCurrentIndex(0);
}

// Common path of the row menu and the keys. It does nothing without an active row, and it shows
// the new map but draws no cells, since those follow through the document listener.
void TFormBTN::rowOperation(RowOperation operation)
{
    if (btn_active_row > 0)
        showMap(buttonRowOperation(m_doc, operation, btn_active_row));
}

void TFormBTN::menu_insClick()
{
    rowOperation(RowOperation::Insert);
}

void TFormBTN::menu_delClick()
{
    rowOperation(RowOperation::Delete);
}

void TFormBTN::menu_cpyClick()
{
    rowOperation(RowOperation::Copy);
}

void TFormBTN::menu_upClick()
{
    rowOperation(RowOperation::MoveUp);
}

void TFormBTN::menu_dwClick()
{
    rowOperation(RowOperation::MoveDown);
}

// Acts on key releases of the table alone and goes through rowOperation, so the keys have no
// effect while btn_active_row is 0. The event is still passed on, and the table handles it as
// usual.
bool TFormBTN::eventFilter(QObject *watched, QEvent *event)
{
    // TBL_BTNKeyUp: Insert and Delete work on the selected row
    if (watched == TBL_BTN && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Insert)
            menu_insClick();
        else if (key == Qt::Key_Delete)
            menu_delClick();
    }
    return PageWindow::eventFilter(watched, event);
}

// Expects physical button 1 at index 0 of pressed. It updates the 128 indicators and the red cells
// of the table, repainting just what differs from the last status, as this runs with each one.
void TFormBTN::showPressedButtons(std::span<const bool> pressed)
{
    m_indicators.update(pressed);
    for (std::size_t i = 0; i < m_knobs.size(); ++i) {
        // The tracker counts buttons from 1 and the labels from 0, hence i + 1.
        const IndicatorState state = m_indicators.state(i + 1);
        if (state == m_shownIndicators[i])
            continue;
        m_shownIndicators[i] = state;
        paintIndicator(m_knobs[i], indicatorColour(state));
    }
    const auto active = activeRows(m_check.numbers, pressed);
    const auto before = btn_act;
    // Must be stored before the loop below, because refreshCell takes a cell's colour from
    // btn_act. If row 3 was pressed before and is not now, its cell is redrawn and finds false
    // there, so the red goes.
    btn_act = active;
    for (std::size_t r = 1; r <= buttons::kRows; ++r)
        if (before[r - 1] != active[r - 1])
            refreshCell(r, buttons::kPhysical);
}

// Spreads one status from the device over the page: buttons, auto-bind, shift lamps and chain
// errors.
void TFormBTN::showStatus(const kxr::LiveStatus &status)
{
    // Entry 0 is skipped because the status keeps button 1 at index 1, while showPressedButtons
    // wants it at index 0.
    showPressedButtons(std::span<const bool>(status.pressed).subspan(1));
    // settings() is asked only once a context exists. A result of 0 means nothing to bind and
    // leaves the number alone; any other goes into the editor's field and reaches the profile with
    // SAVE.
    if (const int number
        = kxr::autoBindNumber(hasContext() && settings().autoBindButtons, btn_active_row, status.highestPressed))
        btn_number->setValue(number);
    showShiftState(status.shift);
    emit chainAlarms(showChainErrors(status.chainErrors));
}

// Lights the lamps of the shift states that are on. m_shiftLit holds what each lamp shows, so a
// status without a change repaints none.
void TFormBTN::showShiftState(unsigned shiftByte)
{
    for (int s = 0; s <= 5; ++s) {
        const auto at = static_cast<std::size_t>(s);
        const bool lit = shiftIndicatorLit(m_doc, s, shiftByte);
        if (lit == m_shiftLit[at])
            continue;
        m_shiftLit[at] = lit;
        paintIndicator(m_shiftLamps[at], lit ? kIndicatorReleased : kIndicatorIdle);
    }
}

void TFormBTN::auto_bind_buttonsClick(bool checked)
{
    changeSetting(kxr::setting::AutoBindButtons, checked);
}

void TFormBTN::contextSet()
{
    settingChanged(nullptr);
}

// Brings the checkbox into line with the stored setting. A null key, as contextSet passes, means
// no particular setting and refreshes too; the key of another setting is ignored.
void TFormBTN::settingChanged(const char *key)
{
    if (key && std::string_view(key) != kxr::setting::AutoBindButtons.name)
        return;
    // Setting the box from the stored value is no choice of the user, so its signals are held back
    // meanwhile.
    const QSignalBlocker quiet(auto_bind_buttons);
    auto_bind_buttons->setChecked(settings().autoBindButtons);
}

// Shows the chains' error counts and returns their alarms. Counts up to 2 read as "0". An alarm,
// once raised, stays until a profile is loaded: a count of 5 followed by 0 puts the text back to
// "0" but leaves the label red.
std::array<bool, 4> TFormBTN::showChainErrors(const std::array<std::uint8_t, 4> &counts)
{
    if (m_chainCountsShown == counts)
        return m_chainAlarm; // with every status: the labels show these counts already
    m_chainCountsShown = counts;
    for (std::size_t k = 0; k < counts.size(); ++k) {
        QString text = "0";
        if (counts[k] > 2) {
            text = QString::number(counts[k]);
            m_chainAlarm[k] = true;
        }
        if (m_chainErrors[k]->text() != text)
            m_chainErrors[k]->setText(text);
        if (m_chainAlarm[k])
            makeIndicator(m_chainErrors[k], kChainAlarm);
        else
            kxr::theme::clearLook(m_chainErrors[k]);
    }
    return m_chainAlarm;
}

// Takes over the check made during the load and drops what the device showed under the previous
// profile: latched alarms, label colours and button indicators. Resetting m_chainCountsShown makes
// the next status write the error labels again even if its counts are the same.
void TFormBTN::profileLoaded(const ButtonsCheck &check)
{
    m_check = check;
    showMap(check.map);
    m_chainAlarm = {};
    m_chainCountsShown.reset();
    for (QLabel *e : m_chainErrors)
        kxr::theme::clearLook(e);
    BtnResetStatBtnsClick();
}

// Locks the main window and hands the wizard the current controller and the ports that suit the
// chosen PCB before it is shown, so each opening starts from the present state.
void TFormBTN::PnlGripWiz_OpenClick()
{
    emit lockMainWindow();
    PnlGripWiz->setDeviceController(deviceController());
    PnlGripWiz->presetPorts(m_doc.selected(selectControl("dev_pcb")));
    // the wizard needs the column's height; the decoding panels come back with the hardware group
    Pnl_Btn_HW->hide();
    m_decoding->hide();
    PnlGripWiz->show();
}

// Undoes PnlGripWiz_OpenClick: the two groups return, the wizard hides and the main window is
// released.
void TFormBTN::PnlGripWiz_CloseClick()
{
    // the wizard only shows: nothing of what it found goes into the chains
    Pnl_Btn_HW->show();
    m_decoding->show();
    PnlGripWiz->hide();
    emit unlockMainWindow();
}
