/*
 * Builds the curves page, which swaps between two groups: a plot with point editors for a curve
 * set, and the throttle linearity procedure. User edits go from a widget slot to m_curves or
 * m_linearity, which are handed the document, and the widgets are then refilled from that model.
 * m_ownChange is raised around these writes so that neither the document listener nor the editors'
 * own signals treat them as new edits. Changes made elsewhere arrive through the listener and
 * reload the shown set. Live device values reach the linearity procedure through a poll
 * connection, made once, when a group is first opened with a controller present.
 */
#include "tool/pages/curves/uFormCURV.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "core/profile/vocabulary.h"
#include "tool/session/device_controller.h"
#include "tool/widgets/curve_plot.h"
#include "tool/widgets/page_controls.h"
#include "tool/widgets/picture_area.h"
#include "tool/widgets/theme.h"
#include "tool/widgets/ui_text.h"

namespace {

// Model, picture and editor strip share this size, so mouse positions and point positions pass
// between them without scaling.
constexpr int kAreaWidth = 700;
constexpr int kAreaHeight = 400;
constexpr int kEditorWidth = 32;

// the page writes the document or its own editors: their change signals are not user edits
class OwnChange {
public:
    // Remembers the earlier value rather than assuming false, so a guard nested inside another
    // does not lower the flag too early.
    explicit OwnChange(bool &flag)
        : m_flag(flag)
        , m_was(flag)
    {
        m_flag = true;
    }
    ~OwnChange() { m_flag = m_was; }
    // A copy would restore the flag a second time, possibly while another guard still needs it
    // raised.
    OwnChange(const OwnChange &) = delete;
    OwnChange &operator=(const OwnChange &) = delete;

private:
    bool &m_flag;
    bool m_was;
};

// Pads with a zero to two digits: 7 becomes "07", which gives object names such as crv_07.
QString twoDigits(int n)
{
    return QString("%1").arg(n, 2, 10, QChar('0'));
}

} // namespace

// The document is kept by reference and must outlive the page, because the destructor still calls
// it to remove the listener.
TFormCURV::TFormCURV(QWidget *parent, kxr::ProfileDocument &document)
    : PageWindow("FormCURV", tr("AXES SENSIVITY CURVES"), parent)
    , m_doc(document)
    , m_curves(kAreaWidth, kAreaHeight)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    auto *groupArea = new QWidget(this);
    auto *groups = new QVBoxLayout(groupArea);
    groups->setContentsMargins(0, 0, 0, 0);
    QWidget *curveGroup = buildCurveGroup();
    QWidget *linearityGroup = buildLinearityGroup();
    groups->addWidget(curveGroup);
    groups->addWidget(linearityGroup);
    groups->addStretch();
    // one width for both groups, so the buttons beside them stay put when they swap
    groupArea->setFixedWidth(std::max(curveGroup->sizeHint().width(), linearityGroup->sizeHint().width()));
    row->addWidget(groupArea);
    row->addWidget(buildButtons());
    row->addStretch();
    body()->addLayout(row, 1);
    // The page starts on the curve group. From then on BtnCurveSetClick and BtnCurveSet4Click show
    // one group and hide the other.
    grp_clbr_liner->hide();

    // a profile loaded while a set is shown shows the loaded set
    m_listener = m_doc.addListener([this](const kxr::DocumentChange &change) {
        // Null for every kind of change other than a control change. Zero points means no set has
        // been laid out yet, so there is nothing to refresh.
        const auto *control = std::get_if<kxr::ControlChange>(&change);
        if (m_ownChange || !control || bmp_points() == 0)
            return;
        // the linearity group keeps running; only a shown set follows the document
        if (GroupCurveSet->isHidden() || !m_doc.definition(control->control).name.starts_with("crv_"))
            return;
        // Reads the same set again from the document. CurveCalc is needed as well as CurveLoad,
        // since the loaded set may have another type and other point positions.
        m_curves.show(m_doc, active_crv());
        CurveLoad();
        CurveCalc();
        curve_visual->update();
    });
}

TFormCURV::~TFormCURV()
{
    // The listener captures this, so it must be gone before the page is.
    m_doc.removeListener(m_listener);
}

QWidget *TFormCURV::buildCurveGroup()
{
    GroupCurveSet = new QGroupBox(tr("Curve Set") + " # 1", this);
    GroupCurveSet->setObjectName("GroupCurveSet");
    auto *grid = new QGridLayout(GroupCurveSet);

    curve_type = new QComboBox(GroupCurveSet);
    curve_type->setObjectName("curve_type");
    // The index of an item is later cast straight to CurveSetType, so offered() must list the
    // types in the order of the enum values.
    for (std::string_view item : kxr::vocab::kCurveSetTypes.offered())
        curve_type->addItem(uiText(item));
    curve_type->setFixedWidth(160);
    // Connected after the items are added: the first item added to an empty box changes the
    // current index, which would otherwise count as a user's choice of type.
    connect(curve_type, &QComboBox::currentIndexChanged, this, &TFormCURV::curve_typeChange);
    grid->addWidget(curve_type, 0, 0, Qt::AlignLeft);

    curve_visual = new PictureArea(GroupCurveSet);
    curve_visual->setObjectName("curve_visual");
    curve_visual->setFixedSize(kAreaWidth, kAreaHeight);
    curve_visual->setToolTip(tr("Drag a point to change the curve"));
    curve_visual->setDrawing([this](QSize) { return curvePicture(); });
    connect(curve_visual, &PictureArea::pressed, this, &TFormCURV::curve_visualMouseDown);
    connect(curve_visual, &PictureArea::moved, this, &TFormCURV::curve_visualMouseMove);
    connect(curve_visual, &PictureArea::released, this, &TFormCURV::curve_visualMouseUp);
    grid->addWidget(curve_visual, 1, 0);

    auto *scale = new QVBoxLayout;
    scale->addWidget(caption(tr("Increase"), GroupCurveSet));
    scale->addStretch();
    scale->addWidget(caption(tr("Normal"), GroupCurveSet));
    scale->addStretch();
    scale->addWidget(caption(tr("Decrease"), GroupCurveSet));
    grid->addLayout(scale, 1, 1);

    // editors sit under their points, so they are placed by hand rather than by a layout
    m_editorStrip = new QWidget(GroupCurveSet);
    m_editorStrip->setFixedSize(kAreaWidth, 48);
    for (int j = 1; j <= kxr::curve::kEditors; ++j) {
        auto *e = new QSpinBox(m_editorStrip);
        e->setObjectName("crv_" + twoDigits(j));
        e->setRange(0, kxr::curve::kMaximum);
        // Set before valueChanged is connected, so the starting value does not reach crv_Change
        // while the page is still being built.
        e->setValue(kxr::curve::kUnchanged);
        e->setButtonSymbols(QAbstractSpinBox::NoButtons);
        e->setAlignment(Qt::AlignCenter);
        e->setFixedWidth(kEditorWidth);
        kxr::theme::setFace(e, 10);
        e->setProperty("tag", j);
        e->hide();
        // Editors are numbered from 1 for the model and stored from 0 in crv_edit, so editor 1 is
        // crv_edit[0]. The number is captured by value because the loop variable is gone when the
        // signal fires.
        connect(e, &QSpinBox::valueChanged, this, [this, j] { crv_Change(j); });
        crv_edit[static_cast<std::size_t>(j - 1)] = e;
    }
    lbl_beg = new QLabel(tr("Begin"), m_editorStrip);
    lbl_beg->setObjectName("lbl_beg");
    lbl_cnt = new QLabel(tr("Center"), m_editorStrip);
    lbl_cnt->setObjectName("lbl_cnt");
    lbl_end = new QLabel(tr("End"), m_editorStrip);
    lbl_end->setObjectName("lbl_end");
    for (QLabel *l : { lbl_beg, lbl_cnt, lbl_end }) {
        kxr::theme::setTextColour(l, kxr::theme::kCaption);
        // No layout sizes these labels, and their widths are used just below. A label 40 wide is
        // centred at 350 - 20 = 330, and at the right end it starts at 700 - 40 = 660.
        l->adjustSize();
    }
    lbl_beg->move(0, 28);
    lbl_cnt->move(kAreaWidth / 2 - lbl_cnt->width() / 2, 28);
    lbl_end->move(kAreaWidth - lbl_end->width(), 28);
    grid->addWidget(m_editorStrip, 2, 0);
    return GroupCurveSet;
}

QWidget *TFormCURV::buildLinearityGroup()
{
    grp_clbr_liner = new QGroupBox(tr("Throttle double axes linearity"), this);
    grp_clbr_liner->setObjectName("grp_clbr_liner");
    auto *grid = new QGridLayout(grp_clbr_liner);

    thr_enable = new QCheckBox(tr("Enable Linearity calculation"), grp_clbr_liner);
    thr_enable->setObjectName("thr_enable");
    grid->addWidget(thr_enable, 0, 0, 1, 4);

    // Builds one axis row and hands its widgets back through the reference parameters. The number
    // is set before the signal is connected: thr_src_numbChange reads both number boxes, and while
    // the first row is built the second one is still null.
    auto axisRow = [this, grid](int r, const char *numb, const char *name, const char *track, int value,
                       const QString &text, QSpinBox *&spin, QLineEdit *&edit, QSlider *&bar) {
        grid->addWidget(caption(text, grp_clbr_liner), r, 0);
        spin = new QSpinBox(grp_clbr_liner);
        spin->setObjectName(numb);
        spin->setRange(0, kxr::linearity::kCalibratedAxes);
        spin->setValue(value);
        spin->setEnabled(false);
        connect(spin, &QSpinBox::valueChanged, this, &TFormCURV::thr_src_numbChange);
        grid->addWidget(spin, r, 1);
        edit = new QLineEdit(grp_clbr_liner);
        edit->setObjectName(name);
        edit->setEnabled(false);
        grid->addWidget(edit, r, 2);
        bar = new QSlider(Qt::Horizontal, grp_clbr_liner);
        bar->setObjectName(track);
        bar->setRange(0, kxr::linearity::kTravel);
        // The bar only displays a position that showLinearity sets, so the user cannot drag it.
        bar->setEnabled(false);
        bar->setMinimumWidth(420);
        grid->addWidget(bar, r, 3);
    };
    axisRow(1, "thr_src_numb", "thr_src_name", "thr_src_track", 1, tr("Source axis"), thr_src_numb, thr_src_name,
        thr_src_track);
    axisRow(2, "thr_dst_numb", "thr_dst_name", "thr_dst_track", 2, tr("Corrected axis"), thr_dst_numb, thr_dst_name,
        thr_dst_track);

    auto *zones = new QGridLayout;
    for (int z = 1; z <= kxr::linearity::kZones; ++z) {
        auto *box = new QCheckBox(tr("Zone") + " " + twoDigits(z), grp_clbr_liner);
        box->setObjectName("thr_zone_" + twoDigits(z));
        // ticked by the procedure only
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The mouse is already blocked; without focus the space key cannot toggle the box either.
        // The box stays enabled, so it is not greyed out.
        box->setFocusPolicy(Qt::NoFocus);
        auto *offset = new QSpinBox(grp_clbr_liner);
        offset->setObjectName("thr_src_" + twoDigits(z));
        // Offsets go both ways from zero, so the range is symmetrical. A value outside it would be
        // clipped by the spin box and shown wrongly.
        offset->setRange(-kxr::linearity::kOffsetLimit, kxr::linearity::kOffsetLimit);
        offset->setEnabled(false);
        zones->addWidget(box, 0, z - 1);
        zones->addWidget(offset, 1, z - 1);
        thr_zone[static_cast<std::size_t>(z - 1)] = box;
        thr_src[static_cast<std::size_t>(z - 1)] = offset;
    }
    grid->addLayout(zones, 3, 0, 1, 4);

    BtnThrResetCurve = new QPushButton(tr("Reset Linearity set"), grp_clbr_liner);
    BtnThrResetCurve->setObjectName("BtnThrResetCurve");
    BtnThrResetCurve->setEnabled(false);
    connect(BtnThrResetCurve, &QPushButton::clicked, this, &TFormCURV::BtnThrResetCurveClick);
    BtnThrSaveCurve = new QPushButton(tr("Apply Linearity set"), grp_clbr_liner);
    BtnThrSaveCurve->setObjectName("BtnThrSaveCurve");
    // Stays disabled until showLinearity finds the procedure complete, so an unfinished
    // measurement cannot be applied.
    BtnThrSaveCurve->setEnabled(false);
    connect(BtnThrSaveCurve, &QPushButton::clicked, this, &TFormCURV::BtnThrSaveCurveClick);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnThrResetCurve);
    buttons->addStretch();
    buttons->addWidget(BtnThrSaveCurve);
    grid->addLayout(buttons, 4, 0, 1, 4);
    return grp_clbr_liner;
}

QWidget *TFormCURV::buildButtons()
{
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 8, 0, 0);
    auto button = [column, layout](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, column);
        b->setObjectName(name);
        b->setMinimumSize(220, 30);
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
        return b;
    };
    for (int set = 1; set <= 3; ++set) {
        // The set number is captured by value, giving each button its own set from 1 to 3.
        QPushButton *b = button(QString("BtnCurveSet%1").arg(set), tr("Curve Set #%1").arg(set));
        connect(b, &QPushButton::clicked, this, [this, set] { BtnCurveSetClick(set); });
    }
    connect(button("BtnCurveSet4", tr("Throttle Linearity calculation")), &QPushButton::clicked, this,
        &TFormCURV::BtnCurveSet4Click);
    layout->addSpacing(12);
    connect(button("BtnDeleteCurve", tr("Clear curves setup")), &QPushButton::clicked, this,
        &TFormCURV::BtnDeleteCurveClick);
    QPushButton *all = button("BtnDelete", tr("Clear curves setup"));
    all->hide();
    connect(all, &QPushButton::clicked, this, &TFormCURV::BtnDeleteClick);
    layout->addStretch();
    QPushButton *back = button("BtnCancel", tr("BACK TO AXES SETUP"));
    kxr::theme::setButtonColours(back, kxr::theme::kBlue, kxr::theme::kText, QColor(0x3a, 0x8a, 0xd0));
    kxr::theme::setFace(back, 0, true);
    connect(back, &QPushButton::clicked, this, &TFormCURV::BtnCancelClick);
    return column;
}

QImage TFormCURV::curvePicture() const
{
    // Works on a copy, so forcing the size of the picture leaves the model's layout untouched.
    kxr::CurveLayout layout = m_curves.layout();
    layout.width = kAreaWidth;
    layout.height = kAreaHeight;
    return drawCurvePlot(layout, m_curves.type(), m_curves.selection());
}

// Fills the type box and all editors from the model, including editors that are hidden at the
// moment. Without the guard, each setValue that changes a number would run crv_Change and write
// back to the document in the middle of the refill.
void TFormCURV::CurveLoad()
{
    // the editors show the model; their change signals are the page's own
    OwnChange own(m_ownChange);
    curve_type->setCurrentIndex(static_cast<int>(m_curves.type()));
    for (int j = 1; j <= kxr::curve::kEditors; ++j)
        crv_edit[static_cast<std::size_t>(j - 1)]->setValue(m_curves.editor(j));
}

// Places one editor under each point of the current layout. The number of points must not exceed
// kEditors, because it indexes crv_edit.
void TFormCURV::CurveCalc()
{
    const kxr::CurveLayout &l = m_curves.layout();
    if (l.points == 0)
        return;
    // Hides every editor first, so that going from a set with many points to one with fewer leaves
    // no stale editors behind.
    for (QSpinBox *e : crv_edit)
        e->hide();
    lbl_cnt->setVisible(m_curves.type() == kxr::CurveSetType::Symmetrical);
    for (int i = 1; i <= l.points; ++i) {
        QSpinBox *e = crv_edit[static_cast<std::size_t>(i - 1)];
        // Centres the editor on its point: for a point at x = 350 and a width of 32 the left edge
        // is 334.
        e->move(l.position[static_cast<std::size_t>(i - 1)].x - kEditorWidth / 2, 0);
        e->show();
    }
}

void TFormCURV::BtnCurveSetClick(int set)
{
    // When the model refuses the set, the page stays exactly as it was, including a linearity run
    // in progress.
    if (!m_curves.show(m_doc, set))
        return;
    GroupCurveSet->setTitle(tr("Curve Set") + " # " + QString::number(set));
    CurveLoad();
    CurveCalc();
    curve_visual->update();
    // After the stop, later polls still record raw values but no longer advance the procedure.
    m_linearity.stop();
    grp_clbr_liner->hide();
    GroupCurveSet->show();
    listenToPoll();
}

void TFormCURV::curve_typeChange()
{
    // CurveLoad also sets this box; only a choice by the user may go on to change the document.
    if (m_ownChange)
        return;
    {
        // The guard covers the document write alone. It ends before the reload, which raises its
        // own.
        OwnChange own(m_ownChange);
        m_curves.changeType(m_doc, static_cast<kxr::CurveSetType>(curve_type->currentIndex()));
    }
    // Another type can bring other points and values, so the editors are both refilled and placed
    // again.
    CurveLoad();
    CurveCalc();
    curve_visual->update();
}

// Writes one edited value to the model and then refills all editors, so they show what the model
// holds rather than what was typed. CurveCalc is not called, so the editors keep their places.
void TFormCURV::crv_Change(int editor)
{
    if (m_ownChange)
        return;
    {
        OwnChange own(m_ownChange);
        m_curves.editPoint(m_doc, editor, crv_edit[static_cast<std::size_t>(editor - 1)]->value());
    }
    CurveLoad();
    curve_visual->update();
}

void TFormCURV::curve_visualMouseDown(QPoint at)
{
    m_curves.press(at.x(), at.y());
    curve_visual->update();
}

// Runs for moves with and without a drag. The cursor is updated each time, while the model decides
// whether a point moved.
void TFormCURV::curve_visualMouseMove(QPoint at)
{
    curve_visual->setCursor(m_curves.handCursor(at.x(), at.y()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    bool changed = false;
    {
        // Without the guard, a document write during the drag would make the listener show the set
        // again under the user's hand.
        OwnChange own(m_ownChange);
        changed = m_curves.move(m_doc, at.x(), at.y());
    }
    // Skips the refill and repaint for moves that changed nothing.
    if (!changed)
        return;
    CurveLoad();
    curve_visual->update();
}

void TFormCURV::curve_visualMouseUp(QPoint)
{
    m_curves.release();
    curve_visual->update();
}

void TFormCURV::BtnDeleteCurveClick()
{
    {
        OwnChange own(m_ownChange);
        m_curves.clearShown(m_doc);
    }
    // Opening the same set again refreshes title, editors and picture in one go.
    BtnCurveSetClick(active_crv());
}

void TFormCURV::BtnDeleteClick()
{
    {
        OwnChange own(m_ownChange);
        m_curves.clearAll(m_doc);
    }
    // All sets were cleared, so the page returns to the first one whichever was shown before.
    BtnCurveSetClick(1);
}

// The common way out: the back button, cancel() and applying a linearity set all end here.
void TFormCURV::BtnCancelClick()
{
    emit showAxesPage();
    hide();
    emit unlockMainWindow();
}

void TFormCURV::BtnCurveSet4Click()
{
    // The procedure must have the axis numbers before start runs, and the boxes send no signal
    // unless their value changes.
    thr_src_numbChange();
    {
        OwnChange own(m_ownChange);
        m_linearity.start(m_doc);
    }
    showLinearity();
    grp_clbr_liner->show();
    GroupCurveSet->hide();
    listenToPoll();
}

// Connects to the controller's status signal at most once; a second connection would advance the
// procedure twice per poll. With no controller the flag stays false, so the next opening of a
// group tries again.
void TFormCURV::listenToPoll()
{
    if (m_listening || !deviceController())
        return;
    m_listening = true;
    connect(deviceController(), &DeviceController::status, this, &TFormCURV::FormClbrUpdaterTimer);
}

// Serves both number boxes, so it takes both values whichever of them changed. It is also called
// directly before a start.
void TFormCURV::thr_src_numbChange()
{
    m_linearity.source = thr_src_numb->value();
    m_linearity.corrected = thr_dst_numb->value();
    thr_src_name->setText(QString::fromStdString(m_linearity.sourceName(m_doc)));
    thr_dst_name->setText(QString::fromStdString(m_linearity.correctedName(m_doc)));
}

void TFormCURV::BtnThrResetCurveClick()
{
    {
        OwnChange own(m_ownChange);
        m_linearity.reset(m_doc);
    }
    showLinearity();
}

void TFormCURV::BtnThrSaveCurveClick()
{
    {
        OwnChange own(m_ownChange);
        m_linearity.apply(m_doc);
    }
    // Applying finishes the work on this page, so it is left just as with the back button.
    BtnCancelClick();
}

void TFormCURV::FormClbrUpdaterTimer(const kxr::LiveStatus &status)
{
    // Row numbers start at 1 and raw at 0: row 1 reads raw[0]. This runs before the running check,
    // so values are recorded even while the procedure is stopped.
    for (const kxr::LiveAxisRow &row : kxr::liveAxisRows(m_doc, status))
        m_linearity.setRaw(static_cast<int>(row.row), status.raw[row.row - 1]);
    if (!m_linearity.running())
        return;
    // Read at every tick, so ticking or clearing the box takes effect with the next poll.
    m_linearity.enabled = thr_enable->isChecked();
    m_linearity.tick();
    showLinearity();
}

// Copies the state of the procedure into the bars, zone boxes, offsets and the apply button.
// Called after start, reset and each tick, so the button is reconsidered each time.
void TFormCURV::showLinearity()
{
    thr_src_track->setValue(m_linearity.sourceBar());
    thr_dst_track->setValue(m_linearity.correctedBar());
    for (int z = 1; z <= kxr::linearity::kZones; ++z) {
        thr_zone[static_cast<std::size_t>(z - 1)]->setChecked(m_linearity.zoneReached(z));
        thr_src[static_cast<std::size_t>(z - 1)]->setValue(m_linearity.offset(z));
    }
    BtnThrSaveCurve->setEnabled(m_linearity.complete());
}
