/*
 * Shows the axes of a profile as a table with the controller-wide axis settings beneath it, and
 * swaps that view for an editor on one row. The document holds the data: edits change it, and a
 * listener set up in the constructor copies changed Axes cells back into the table. axs_active_row
 * ties the parts together; it is a document row, so it is one more than the table widget's row,
 * and 0 means that no row is active. Opening a row locks the main window, and a save or a cancel
 * unlocks it. Live controller values take another path, straight into the table items and the
 * editor, without touching the document.
 */
#include "tool/pages/axes/uFormAXS.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "core/axes/axis_editor.h"
#include "core/leds/led_outputs.h"
#include "tool/dialogs/uFormMSG.h"
#include "tool/dialogs/uFormRGB.h"
#include "tool/pages/axes/axis_editor_panel.h"
#include "tool/widgets/document_binding.h"
#include "tool/widgets/page_controls.h"
#include "tool/widgets/plain_cell_delegate.h"
#include "tool/widgets/row_menu.h"
#include "tool/widgets/theme.h"
#include "tool/widgets/ui_text.h"

namespace {

// Shared by refreshHighlight and showLive, which both colour the link-error cells and must agree
// on the shade.
const QColor kHighlight(200, 40, 40);

QLabel *subheading(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    kxr::theme::setTextColour(l, kxr::theme::kHeading);
    kxr::theme::setFace(l, 0, true);
    l->setContentsMargins(0, 4, 0, 0);
    return l;
}

} // namespace

// The order of construction matters: the binding must exist before buildControllerGroups takes
// controls from it, and the table and the mode buttons must exist before the listener can write to
// them. The listener only hears of later changes, so the refresh calls at the end bring in what
// the document already holds.
TFormAXS::TFormAXS(QWidget *parent, kxr::ProfileDocument &document)
    : PageWindow("FormAXS", tr("AXES"), parent)
    , m_doc(document)
{
    m_binding = new DocumentBinding(m_doc, this);
    // the mode indications' LED buttons pick colour and LED target together
    connect(m_binding, &DocumentBinding::colourClicked, this,
        [this](const QString &name) { TFormRGB::pickModeColour(window(), m_doc, name); });

    m_tablePanel = new QWidget(this);
    m_tablePanel->setObjectName("PnlAXS");
    auto *tableLayout = new QVBoxLayout(m_tablePanel);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->setSpacing(6);
    buildTable();
    tableLayout->addWidget(m_table);
    tableLayout->addWidget(buildControllerGroups(), 1);
    body()->addWidget(m_tablePanel, 1);

    m_editor = new AxisEditorPanel(m_doc, this);
    body()->addWidget(m_editor, 1);
    m_editor->hide();
    connect(m_editor->BtnSave, &QPushButton::clicked, this, &TFormAXS::BtnSaveClick);
    connect(m_editor->BtnSaveNext, &QPushButton::clicked, this, &TFormAXS::BtnSaveNextClick);
    connect(m_editor->BtnCancel, &QPushButton::clicked, this, &TFormAXS::BtnCancelClick);

    // The callback captures this, so the id is kept and the destructor takes the listener off
    // again.
    m_listener = m_doc.addListener([this](const kxr::DocumentChange &change) {
        if (const auto *cell = std::get_if<kxr::CellChange>(&change)) {
            if (cell->table == kxr::TableId::Axes) {
                showCell(cell->row, cell->column);
                m_liveShown.reset(); // a name, a source or a live cell moved under the values
            }
        } else if (const auto *control = std::get_if<kxr::ControlChange>(&change)) {
            const std::string &name = m_doc.definition(control->control).name;
            // An axis-to-button type decides the step and decimals of its range boxes, so a type
            // that changes in the document, not just through its own control, has to pass through
            // ab_TypeChange.
            if (name.starts_with("ab_typ_"))
                ab_TypeChange();
            // a mode colour button names the LED its tag points at, which the boards decide
            if (name == "sf_zon_prm_rgb" || name == "sf_zoom_rgb" || name == "sf_trim_rgb" || name == "slv_port"
                || (name.starts_with("sr_") && (name.ends_with("_typ") || name.ends_with("_dat"))))
                refreshLedCaptions();
        }
    });
    refreshTable();
    ab_TypeChange();
    refreshLedCaptions();
    axs_active_row = 0;
}

// Each button's object name is also the name of its colour control. The tag stored there is turned
// into the name of the LED target, which becomes both the caption and the tooltip. The names are
// worked out once per call, since the three buttons share them.
void TFormAXS::refreshLedCaptions()
{
    const kxr::leds::LedNames names = kxr::leds::ledNames(m_doc);
    for (QPushButton *b : m_modeColours)
        if (b) {
            const QString target
                = uiText(names.targetText(m_doc.tag(kxr::colorControl(b->objectName().toStdString()))));
            b->setText(target);
            // these buttons are narrow: the whole name stays readable on hover
            b->setToolTip(target);
        }
}

void TFormAXS::setEditActions(QAction *undo, QAction *redo)
{
    m_menu->addEditActions(undo, redo);
}

TFormAXS::~TFormAXS()
{
    // The document is held by reference and can change after this page is gone; a listener left
    // behind would then run on a destroyed object.
    m_doc.removeListener(m_listener);
}

void TFormAXS::buildTable()
{
    const kxr::TextTable &t = m_doc.table(kxr::TableId::Axes);
    // Document row 0 holds the captions and goes into the header, so the widget has one row fewer
    // than the document table. Document row 5 is widget row 4.
    m_table = new QTableWidget(static_cast<int>(t.rows - 1), static_cast<int>(t.columns), m_tablePanel);
    m_table->setObjectName("TBL_AXS");
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(19);
    m_table->horizontalHeader()->setMinimumSectionSize(20);
    m_table->horizontalHeader()->setFixedHeight(22);
    m_table->horizontalHeader()->setSectionsClickable(false);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    // With a header of 22 and rows of 19 this gives 22 + 228 + 20 = 270 pixels. The numbers repeat
    // those set on the two headers above and have to change with them.
    m_table->setFixedHeight(22 + 12 * 19 + 20); // the twelve rows and a horizontal scroll bar
    const QColor grid(0x38, 0x38, 0x38);
    kxr::theme::setTableColours(m_table, QColor(0x1c, 0x1c, 0x1c), grid);
    kxr::theme::setFace(m_table, 11);
    auto *cells = new PlainCellDelegate(QColor(0x16, 0x6e, 0xb9), Qt::white, m_table);
    // the live cells repaint ten times a second: their grid lines come with them as two fills
    cells->setGrid(grid);
    m_table->setShowGrid(false);
    m_table->setItemDelegate(cells);
    // Each cell gets its item here, once. showCell and showLive then just replace texts, and
    // refreshHighlight uses the items without a null check. kAxesColumnWidths needs an entry for
    // each document column, as it is indexed without a range test.
    for (int c = 0; c < m_table->columnCount(); ++c) {
        m_table->setColumnWidth(c, kxr::kAxesColumnWidths[static_cast<std::size_t>(c)]);
        for (int r = 0; r < m_table->rowCount(); ++r)
            m_table->setItem(r, c, new QTableWidgetItem);
    }
    // Lets eventFilter see the table's key releases, which carry the Insert and Delete shortcuts.
    m_table->installEventFilter(this);

    using kxr::RowOperation;
    m_menu = new RowMenu(m_table, "TBL_AXS_Menu",
        { RowOperation::Insert, RowOperation::Copy, RowOperation::Delete, std::nullopt, RowOperation::MoveUp,
            RowOperation::MoveDown },
        { .selectUnderPointer = true, .canOpen = [this] { return axs_active_row > 0; } });
    connect(m_menu, &RowMenu::operationChosen, this, &TFormAXS::rowOperation);

    // TBL_AXSSelectCell: the caption row is the header, so every cell here is a row 1..12 cell
    connect(m_table, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        // Qt reports row -1 when the table has no current cell. The last active row is kept in
        // that case.
        if (row < 0)
            return;
        axs_active_row = row + 1;
        axs_active_col = column;
    });
    // The row is set here as well because a double click on the cell that is already current gives
    // no currentCellChanged. After a cancel, axs_active_row is 0 while the table's current cell
    // has not moved, and without these lines such a double click would open nothing.
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        axs_active_row = row + 1;
        axs_active_col = column;
        TBL_AXSDblClick();
    });
}

// Builds the settings that belong to the whole controller. The binding creates the controls from
// their document names, so a name given here is the link between a control and its value. The
// hooks at the end run the rules that reach beyond a single control.
QWidget *TFormAXS::buildControllerGroups()
{
    auto *area = new QWidget(m_tablePanel);
    auto *row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    DocumentBinding &b = *m_binding;

    auto *ab = new QGroupBox(tr("Axis to button (customizable ranges)"), area);
    ab->setObjectName("GroupBox_AxisToButton");
    auto *abg = new QGridLayout(ab);
    abg->setVerticalSpacing(2);
    const QString heads[] = { QString(), tr("Axis"), tr("Type"), tr("Range from"), tr("Range to") };
    for (int c = 0; c < 5; ++c)
        abg->addWidget(caption(heads[c], ab), 0, c);
    for (int i = 1; i <= 8; ++i) {
        abg->addWidget(caption(QString("#%1").arg(i), ab), i, 0);
        abg->addWidget(b.digit(QString("ab_axs_%1").arg(i), ab), i, 1);
        abg->addWidget(b.select(QString("ab_typ_%1").arg(i), ab), i, 2);
        // ab_TypeChange finds these two boxes by object name, as QDoubleSpinBox, to reset their
        // step, decimals and value. A change to the name prefix has to be made there too.
        abg->addWidget(b.digit(QString("ab_beg_%1").arg(i), ab, 1), i, 3);
        abg->addWidget(b.digit(QString("ab_end_%1").arg(i), ab, 1), i, 4);
    }
    // The headings take row 0 and the eight entries rows 1 to 8, so row 9 is empty and soaks up
    // the spare height.
    abg->setRowStretch(9, 1);
    row->addWidget(ab, 5);

    auto *thr = new QGroupBox(tr("Throttle double axes functions"), area);
    thr->setObjectName("GroupBox_DoubleAxisLock");
    auto *tg = new QGridLayout(thr);
    tg->setVerticalSpacing(3);
    tg->addWidget(caption(tr("Primary axis"), thr), 0, 0);
    tg->addWidget(b.digit("sf_thr_asrc", thr), 0, 1);
    tg->addWidget(caption(tr("Secondary axis"), thr), 0, 2);
    tg->addWidget(b.digit("sf_thr_adsc", thr), 0, 3);
    tg->addWidget(subheading(tr("Axes lock"), thr), 1, 0, 1, 4);
    tg->addWidget(caption(tr("Action button / mode"), thr), 2, 0);
    tg->addWidget(b.digit("sf_thr_bnom", thr), 2, 1);
    tg->addWidget(b.select("sf_thr_bmod", thr), 2, 2);
    tg->addWidget(caption(tr("Sticky dead zone(%)"), thr), 3, 0);
    tg->addWidget(b.digit("sf_thr_dz", thr), 3, 1);
    tg->addWidget(subheading(tr("Virtual detents: primary axis"), thr), 4, 0, 1, 4);
    tg->addWidget(caption(tr("Action button / mode"), thr), 5, 0);
    tg->addWidget(b.digit("sf_zon_prm_btn", thr), 5, 1);
    tg->addWidget(b.select("sf_zon_prm_typ", thr), 5, 2);
    // The slots of m_modeColours are fixed: 0 for the primary detents, 1 for zoom, 2 for trim.
    // refreshLedCaptions walks the array to rename the buttons.
    m_modeColours[0] = b.colour("sf_zon_prm_rgb", tr("LED"), thr);
    tg->addWidget(m_modeColours[0], 5, 3);
    tg->addWidget(caption(tr("Mode"), thr), 6, 0);
    tg->addWidget(b.select("sf_zon_prm_mod", thr), 6, 1);
    tg->addWidget(caption(tr("Low / High"), thr), 7, 0);
    tg->addWidget(b.digit("sf_zon_prm_sw_low", thr), 7, 1);
    tg->addWidget(b.digit("sf_zon_prm_sw_hgh", thr), 7, 2);
    tg->addWidget(subheading(tr("Virtual detents: secondary axis"), thr), 8, 0, 1, 4);
    tg->addWidget(caption(tr("Mode"), thr), 9, 0);
    tg->addWidget(b.select("sf_zon_sec_mod", thr), 9, 1);
    tg->addWidget(caption(tr("Low / High"), thr), 10, 0);
    tg->addWidget(b.digit("sf_zon_sec_sw_low", thr), 10, 1);
    tg->addWidget(b.digit("sf_zon_sec_sw_hgh", thr), 10, 2);
    tg->setRowStretch(11, 1);
    row->addWidget(thr, 5);

    auto *column = new QVBoxLayout;
    auto *zoom = new QGroupBox(tr("Axes ZOOM"), area);
    zoom->setObjectName("GroupBox_AxesZoom");
    auto *zg = new QGridLayout(zoom);
    zg->addWidget(caption(tr("Action button"), zoom), 0, 0);
    zg->addWidget(b.digit("sf_zoom_btn", zoom), 0, 1);
    zg->addWidget(b.select("sf_zoom_typ", zoom), 0, 2);
    m_modeColours[1] = b.colour("sf_zoom_rgb", tr("LED"), zoom);
    zg->addWidget(m_modeColours[1], 0, 3);
    zg->addWidget(caption(tr("Coefficient of division"), zoom), 1, 0, 1, 2);
    zg->addWidget(b.digit("osi_zm_del", zoom), 1, 2);
    column->addWidget(zoom);
    auto *trim = new QGroupBox(tr("Axes TRIM"), area);
    trim->setObjectName("GroupBox_AxesDetentTrim");
    auto *trg = new QGridLayout(trim);
    trg->addWidget(caption(tr("Action button"), trim), 0, 0);
    trg->addWidget(b.digit("sf_trim_btn", trim), 0, 1);
    trg->addWidget(b.select("sf_trim_typ", trim), 0, 2);
    m_modeColours[2] = b.colour("sf_trim_rgb", tr("LED"), trim);
    trg->addWidget(m_modeColours[2], 0, 3);
    column->addWidget(trim);
    column->addStretch();

    auto button = [area](const char *name, const QString &text) {
        auto *btn = new QPushButton(text, area);
        btn->setObjectName(name);
        btn->setMinimumHeight(30);
        // A click then leaves the keyboard focus where it was, for instance in the table, which
        // needs it for its Insert and Delete keys.
        btn->setFocusPolicy(Qt::NoFocus);
        return btn;
    };
    QPushButton *reset = button("BtnResetAxes", tr("Reset axes setup"));
    connect(reset, &QPushButton::clicked, this, &TFormAXS::BtnResetAxesClick);
    QPushButton *curves = button("BtnCurvesAxis", tr("AXES SENSIVITY CURVES"));
    connect(curves, &QPushButton::clicked, this, &TFormAXS::BtnCurvesAxisClick);
    // the calibration page comes with its own work; until then its button waits for it
    QPushButton *calibrate = button("BtnRecalibrateAxis", tr("CALIBRATE AXES"));
    // One signal is passed on as another: this page just announces the wish, and the main window
    // acts on it.
    connect(calibrate, &QPushButton::clicked, this, &TFormAXS::calibrateAxes);
    for (QPushButton *big : { curves, calibrate }) {
        kxr::theme::setButtonColours(big, QColor(0x1d, 0x5d, 0x94), kxr::theme::kText, QColor(0x3a, 0x8a, 0xd0));
        kxr::theme::setFace(big, 0, true);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(reset);
    column->addLayout(buttons);
    column->addWidget(curves);
    calibrate->setEnabled(true);
    column->addWidget(calibrate);
    row->addLayout(column, 4);

    // The document listener also follows the ab_typ_ controls, but it has no branch for the two
    // detent modes, so their rules hang on the hooks below.
    for (int i = 1; i <= 8; ++i)
        b.onEdited(QString("ab_typ_%1").arg(i), [this] { ab_TypeChange(); });
    b.onEdited("sf_zon_prm_mod", [this] { sf_zon_prm_modChange(); });
    b.onEdited("sf_zon_sec_mod", [this] { sf_zon_sec_modChange(); });
    return area;
}

// Copies one document cell to the widget. Row 0 becomes a header caption and goes through uiText;
// row 1 and up land one widget row higher, as plain text.
void TFormAXS::showCell(std::size_t row, std::size_t column)
{
    const std::string &text = m_doc.cell(kxr::TableId::Axes, row, column);
    if (row == 0) {
        // the caption row is the system's text; the cells below are profile data
        m_table->setHorizontalHeaderItem(static_cast<int>(column), new QTableWidgetItem(uiText(text)));
    } else if (QTableWidgetItem *item = m_table->item(static_cast<int>(row) - 1, static_cast<int>(column))) {
        item->setText(QString::fromStdString(text));
    }
    // a profile brings hundreds of cells: the widths follow once, after the last of them
    if (!m_fitPending) {
        m_fitPending = true;
        // The zero timer fires when control returns to the event loop, so a whole refreshTable,
        // which calls showCell for each cell, ends in a single fitColumns. Because the page is the
        // timer's context object, the call is dropped if the page is destroyed first.
        QTimer::singleShot(0, this, &TFormAXS::fitColumns);
    }
}

// Gives each column the largest of its design width, its caption, its widest cell text and, for
// the live columns, the room for the longest live text. With a design width of 40 and a text of 36
// pixels, 36 + 12 = 48 wins. A column also shrinks again when its long text is gone, but not below
// the design width.
void TFormAXS::fitColumns()
{
    // Cleared before the measuring, so that a cell changed from here on schedules a new fit.
    m_fitPending = false;
    // A widget's style is applied lazily; without this the fonts read below could still be the
    // unstyled ones and the widths would be wrong.
    m_table->ensurePolished();
    const QFontMetrics header(m_table->horizontalHeader()->font());
    const QFontMetrics cells(m_table->font());
    const int margin = 12; // the cell's text margins and the grid line, with room to spare
    const kxr::AxesColumns cols = kxr::AxesColumns::of(m_doc);
    // what the live columns may show, ten times a second, without the widths moving
    const int live = cells.horizontalAdvance("-65535") + margin;
    for (int c = 0; c < m_table->columnCount(); ++c) {
        int width = kxr::kAxesColumnWidths[static_cast<std::size_t>(c)];
        if (const QTableWidgetItem *h = m_table->horizontalHeaderItem(c))
            width = std::max(width, header.horizontalAdvance(h->text()) + margin);
        for (int r = 0; r < m_table->rowCount(); ++r)
            if (const QTableWidgetItem *item = m_table->item(r, c))
                width = std::max(width, cells.horizontalAdvance(item->text()) + margin);
        const auto column = static_cast<std::size_t>(c);
        if (column == cols.rawValue || column == cols.value || column == cols.valuePercent || column == cols.linkError)
            width = std::max(width, live);
        // Setting a width makes the view lay out and repaint, so columns that already fit are left
        // alone.
        if (m_table->columnWidth(c) != width)
            m_table->setColumnWidth(c, width);
    }
}

// Starts at row 0 so that the captions are refreshed along with the data. The highlights follow
// last, as they depend on the cells' contents.
void TFormAXS::refreshTable()
{
    const kxr::TextTable &t = m_doc.table(kxr::TableId::Axes);
    for (std::size_t r = 0; r < t.rows; ++r)
        for (std::size_t c = 0; c < t.columns; ++c)
            showCell(r, c);
    refreshHighlight();
}

// TBL_AXSDrawCell: red cells for link errors and clashing names
void TFormAXS::refreshHighlight()
{
    const kxr::AxesColumns cols = kxr::AxesColumns::of(m_doc);
    // Document rows again, from 1, hence the minus one on the item. kAxisRows must not exceed the
    // widget's rows, or item() returns null and the next use of it crashes.
    for (std::size_t r = 1; r <= kxr::kAxisRows; ++r) {
        for (std::size_t c : { cols.name, cols.linkError }) {
            QTableWidgetItem *item = m_table->item(static_cast<int>(r) - 1, static_cast<int>(c));
            const bool red = kxr::axisCellHighlighted(m_doc, cols, r, c, axs_nam_error, axs_adc_error);
            // An empty brush removes the cell's own colour and gives it back to the table's theme.
            item->setBackground(red ? QBrush(kHighlight) : QBrush());
            item->setForeground(red ? QBrush(Qt::white) : QBrush());
        }
    }
}

bool TFormAXS::editorVisible() const
{
    return m_editor->isVisible();
}

QString TFormAXS::axs_name_error() const
{
    return QString::fromStdString(m_editor->model().nameError());
}

// Checks the names of the whole table, not of one row, because a clash involves two of them.
// activate() calls this too, so the flags are fresh whenever the page comes up.
void TFormAXS::BtnChkTblAxsClick()
{
    axs_nam_error = kxr::checkAxesTable(m_doc);
    refreshHighlight();
}

void TFormAXS::BtnResetAxesClick()
{
    kxr::resetAxes(m_doc);
    // The flags from before the reset describe names that may be gone, so they are computed anew.
    BtnChkTblAxsClick();
}

// Applies the type rules to the document first, then brings the range boxes in line with the
// result. A step below 1 shows one decimal, so 0.5 gives values like 12.5, while a step of 1 shows
// whole numbers.
void TFormAXS::ab_TypeChange()
{
    kxr::applyAxisButtonTypes(m_doc);
    for (int i = 1; i <= 8; ++i) {
        const double step = kxr::axisButtonStep(m_doc, i);
        for (const char *prefix : { "ab_beg_", "ab_end_" }) {
            if (auto *box = findChild<QDoubleSpinBox *>(QString("%1%2").arg(prefix).arg(i))) {
                // Both setDecimals and setValue can emit valueChanged, which would look like an
                // edit by the user and could write back to the document.
                const QSignalBlocker block(box);
                box->setSingleStep(step);
                box->setDecimals(step < 1 ? 1 : 0);
                // The value comes after the decimals, because the box rounds what it is given:
                // 12.4 set while it still shows no decimals would become 12.
                box->setValue(m_doc.digit(kxr::digitControl(box->objectName().toStdString())));
            }
        }
    }
}

void TFormAXS::sf_zon_prm_modChange()
{
    kxr::applyPrimaryDetentMode(m_doc);
}

void TFormAXS::sf_zon_sec_modChange()
{
    kxr::applySecondaryDetentMode(m_doc);
}

// Opens the active row in the editor. The lock sent here is released by BtnSaveClick or
// BtnCancelClick, so a new way out of the editor must emit unlockMainWindow too.
void TFormAXS::TBL_AXSDblClick()
{
    if (axs_active_row <= 0)
        return;
    emit lockMainWindow();
    m_tablePanel->hide();
    m_editor->show();
    m_editor->open(static_cast<std::size_t>(axs_active_row));
}

void TFormAXS::showTable()
{
    m_editor->hide();
    m_tablePanel->show();
}

void TFormAXS::BtnSaveClick()
{
    m_editor->hideBalloon();
    kxr::AxisEditor &model = m_editor->model();
    const std::string warning = model.saveWarning();
    // A refusal leaves the editor open and the main window locked, so the user can go on with the
    // row.
    if (!warning.empty() && !TFormMSG::question(this, uiText(warning)))
        return;
    // With no open model there is nothing to store, and no lock of this editor to release.
    if (!model.isOpen())
        return;
    // The order is fixed: pull brings the controls' values into the model, store writes the model
    // to the document and returns new name flags, and close comes after both because they work on
    // the open model.
    m_editor->pull();
    axs_nam_error = model.store(m_doc);
    model.close();
    showTable();
    refreshHighlight();
    selectActiveRow();
    emit unlockMainWindow();
}

void TFormAXS::BtnSaveNextClick()
{
    m_editor->hideBalloon();
    // Read before BtnSaveClick, which can close the model. Row 0 means that no row is being
    // edited.
    const std::size_t row = m_editor->model().row();
    if (row == 0)
        return;
    BtnSaveClick();
    axs_active_row = static_cast<int>(kxr::AxisEditor::nextRow(row));
    // Moves the table's selection along, so that the row shown in the editor is also the current
    // one when the table comes back.
    selectActiveRow();
    TBL_AXSDblClick();
}

// Locks the main window and hides this page once showCurvesPage has asked for set 1. No unlock is
// sent from here.
void TFormAXS::BtnCurvesAxisClick()
{
    emit lockMainWindow();
    emit showCurvesPage(1);
    hide();
}

// Leaves the editor without pull or store, so values still in the controls are not written.
void TFormAXS::BtnCancelClick()
{
    m_editor->hideBalloon();
    m_editor->model().close();
    showTable();
    // With no active row, the row menu's condition fails and Insert, Delete and the row operations
    // do nothing until a row is chosen again.
    axs_active_row = 0;
    emit unlockMainWindow();
}

void TFormAXS::BtnDeleteClick()
{
    m_editor->BtnDeleteClick();
}

void TFormAXS::selectActiveRow()
{
    if (axs_active_row <= 0)
        return;
    // setCurrentCell fires currentCellChanged, whose handler writes axs_active_row and
    // axs_active_col. The saved copy makes sure that the row the caller chose is the one that
    // stays.
    const int keep = axs_active_row;
    m_table->setCurrentCell(keep - 1, std::max(axs_active_col, 0));
    axs_active_row = keep;
}

// Common end of the context menu, the keyboard and the menu_ slots. The selection stays on the
// same row number: after MoveUp on row 5, row 5 is still selected, with whatever it now holds.
void TFormAXS::rowOperation(kxr::RowOperation operation)
{
    if (axs_active_row <= 0)
        return;
    axs_nam_error = kxr::axisRowOperation(m_doc, operation, static_cast<std::size_t>(axs_active_row));
    refreshHighlight();
    selectActiveRow();
}

void TFormAXS::menu_insClick()
{
    rowOperation(kxr::RowOperation::Insert);
}

void TFormAXS::menu_delClick()
{
    rowOperation(kxr::RowOperation::Delete);
}

void TFormAXS::menu_cpyClick()
{
    rowOperation(kxr::RowOperation::Copy);
}

void TFormAXS::menu_upClick()
{
    rowOperation(kxr::RowOperation::MoveUp);
}

void TFormAXS::menu_dwClick()
{
    rowOperation(kxr::RowOperation::MoveDown);
}

// TBL_AXSKeyUp
bool TFormAXS::eventFilter(QObject *watched, QEvent *event)
{
    // The type test makes the cast to QKeyEvent below valid. The event is not swallowed: it goes
    // on to the base class, and the table still gets the key.
    if (watched == m_table && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Insert && axs_active_row > 0)
            menu_insClick();
        else if (key == Qt::Key_Delete && axs_active_row > 0)
            menu_delClick();
    }
    return PageWindow::eventFilter(watched, event);
}

void TFormAXS::showStatus(const kxr::LiveStatus &status)
{
    // still axes are the common case: a status whose live values the table already shows, over
    // the rows it showed them in, has nothing to format or compare
    const LiveShown shown { status.raw, status.output, status.linkErrors, status.chainErrors };
    // An empty m_liveShown equals no status, so the first one, and the first after an Axes cell
    // has changed, takes the full path. The editor is refreshed even when the values match,
    // because the active row may have changed since.
    if (m_liveShown == shown) {
        showEditorLive(status);
        return;
    }
    showLive(status, kxr::liveAxisRows(m_doc, status));
    m_liveShown = shown;
}

// Writes live texts into the items only, so the live columns can show something other than the
// document's cells. Each entry's row is a document row from 1, and it must also fit the link-error
// flags, which are indexed by row - 1.
void TFormAXS::showLive(const kxr::LiveStatus &status, const std::vector<kxr::LiveAxisRow> &rows)
{
    // Ten times a second: touch only what changed, never the document. The model stays quiet
    // meanwhile (its change signals cost more than the texts), and the changed cells of each
    // live column repaint as one rectangle: the moving axes' rows lie one under another.
    const kxr::LiveAxesColumns cols = kxr::LiveAxesColumns::of(m_doc);
    // The names index both liveColumns and changed, so their order has to match the initialiser
    // below.
    enum Live : std::size_t { Raw, Value, Percent, LinkError };
    const std::array<std::size_t, 4> liveColumns { cols.rawValue, cols.value, cols.valuePercent, cols.linkError };
    // The span of widget rows that changed in one column; -1 means none yet. Adding 7, 3 and 5
    // leaves first 3 and last 7.
    struct Rows {
        int first = -1;
        int last = -1;
        void add(int row)
        {
            first = first < 0 ? row : std::min(first, row);
            last = std::max(last, row);
        }
    };
    std::array<Rows, 4> changed;
    {
        // With the model's signals blocked the view does not learn of new texts or colours, hence
        // the explicit update further down. The enclosing block ends the silence before that.
        const QSignalBlocker quiet(m_table->model());
        auto setText = [&](int row, Live live, const QString &text) {
            QTableWidgetItem *item = m_table->item(row, static_cast<int>(liveColumns[live]));
            if (!item || item->text() == text)
                return;
            item->setText(text);
            changed[live].add(row);
        };
        for (const kxr::LiveAxisRow &live : rows) {
            const int r = static_cast<int>(live.row) - 1;
            setText(r, Raw, QString::fromStdString(live.raw));
            setText(r, Value, QString::fromStdString(live.value));
            setText(r, Percent, QString::fromStdString(live.percent));
            setText(r, LinkError, QString::number(live.linkErrors));
            const bool red = live.linkErrors != 0;
            // The colour is touched only when the state flips. The flag is stored as well, since
            // refreshHighlight paints the same cell from it.
            if (axs_adc_error[live.row - 1] != red) {
                axs_adc_error[live.row - 1] = red;
                if (QTableWidgetItem *item = m_table->item(r, static_cast<int>(liveColumns[LinkError]))) {
                    item->setBackground(red ? QBrush(kHighlight) : QBrush());
                    item->setForeground(red ? QBrush(Qt::white) : QBrush());
                    changed[LinkError].add(r);
                }
            }
        }
    }
    for (std::size_t live = 0; live < changed.size(); ++live) {
        if (changed[live].first < 0)
            continue;
        const int column = static_cast<int>(liveColumns[live]);
        // Viewport positions already allow for scrolling. With rows 19 high and no scroll, changes
        // in rows 2 and 5 give top 38 and bottom 95 + 19 = 114: a strip of 76 pixels, which also
        // covers the unchanged rows 3 and 4.
        const int top = m_table->rowViewportPosition(changed[live].first);
        const int bottom = m_table->rowViewportPosition(changed[live].last) + m_table->rowHeight(changed[live].last);
        m_table->viewport()->update(
            QRect(m_table->columnViewportPosition(column), top, m_table->columnWidth(column), bottom - top));
    }
    showEditorLive(status);
}

void TFormAXS::showEditorLive(const kxr::LiveStatus &status)
{
    // The status arrays have kAxes entries, and row 1 reads entry 0. Without an active row there
    // is nothing to show, and a row past the last entry would read outside the arrays.
    if (axs_active_row <= 0 || axs_active_row > static_cast<int>(kxr::StatusReport::kAxes))
        return;
    const auto a = static_cast<std::size_t>(axs_active_row - 1);
    m_editor->showLive(status.raw[a], status.output[a], status.linkErrors[a]);
}
