/*
 * Builds the form for one axis and keeps it in step with m_model, which holds the values being
 * edited. open() loads a row of the document into the model and push() copies the model to the
 * widgets; a user's edit goes the other way through edited() and pull(). Some fields then run a
 * second slot that applies a rule in the model and pushes the outcome back to the form. m_pushing
 * is set while push() works, so that the signals it causes are ignored. showLive() feeds the live
 * readings, which the picture combines with the model.
 */
#include "tool/pages/axes/axis_editor_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include "core/axes/axis_preview.h"
#include "core/profile/vocabulary.h"
#include "device/protocol/live_monitor.h"
#include "tool/widgets/axis_preview.h"
#include "tool/widgets/picture_area.h"
#include "tool/widgets/theme.h"
#include "tool/widgets/ui_text.h"

namespace {

QGroupBox *group(const char *name, const QString &caption, QWidget *parent)
{
    auto *g = new QGroupBox(caption, parent);
    g->setObjectName(name);
    return g;
}

QLabel *label(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    kxr::theme::setTextColour(l, kxr::theme::kCaption);
    return l;
}

void setCombo(QComboBox *c, int index)
{
    c->setCurrentIndex(index);
}

} // namespace

// Creates the widgets group by group from left to right, then the picture, the preset text and the
// buttons. The slots that apply rules are connected last, once the widgets they read exist.
AxisEditorPanel::AxisEditorPanel(kxr::ProfileDocument &doc, QWidget *parent)
    : QFrame(parent)
    , m_doc(doc)
{
    using namespace kxr;
    setObjectName("PnlAXSe");
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(6);
    auto *groups = new QHBoxLayout;
    groups->setSpacing(6);
    outer->addLayout(groups);

    // Joystick logical (output)
    auto *logic = group("grp_logic", tr("Joystick logical (output)"), this);
    auto *lg = new QGridLayout(logic);
    axs_name = combo("axs_name", vocab::kAxisNames, logic);
    axs_name->setMaxVisibleItems(10);
    // The range is that of the 16-bit value showLive() receives. The box is an indicator:
    // read-only and without arrows.
    axs_val_joy = spin("axs_val_joy", 65535, logic);
    axs_val_joy->setReadOnly(true);
    axs_val_joy->setButtonSymbols(QAbstractSpinBox::NoButtons);
    axs_val_joy_prc = new QLabel("---", logic);
    axs_val_joy_prc->setObjectName("axs_val_joy_prc");
    lg->addWidget(label(tr("Axis Name"), logic), 0, 0);
    lg->addWidget(axs_name, 1, 0);
    lg->addWidget(label(tr("Output value"), logic), 2, 0);
    lg->addWidget(axs_val_joy, 3, 0);
    lg->addWidget(label(tr("Output %"), logic), 4, 0);
    lg->addWidget(axs_val_joy_prc, 5, 0);
    lg->setRowStretch(6, 1);
    groups->addWidget(logic, 14);

    // Axis source (input)
    auto *source = group("grp_source", tr("Axis source (input)"), this);
    auto *sg = new QGridLayout(source);
    axs_sorc = combo("axs_sorc", vocab::kSources, source);
    axs_port = spin("axs_port", axis_limits::kPort, source);
    axs_sport = spin("axs_sport", axis_limits::kPort, source);
    axs_smth = combo("axs_smth", vocab::kSmoothing, source);
    axs_inv = check("axs_inv", tr("Inversion"), source);
    axs_ofs = combo("axs_ofs", vocab::kOffsets, source);
    axs_val_raw = spin("axs_val_raw", 65535, source);
    axs_val_raw->setReadOnly(true);
    axs_val_raw->setButtonSymbols(QAbstractSpinBox::NoButtons);
    axs_sns_error = new QLabel("---", source);
    axs_sns_error->setObjectName("axs_sns_error");
    int r = 0;
    // QT_TR_NOOP only marks the literals for the translation tools; tr(text) in the loop looks up
    // the translation. The seven pairs fill rows 0 to 6, the inversion checkbox follows in row 7,
    // and row 8 takes the spare height.
    for (auto [text, w] : { std::pair<const char *, QWidget *> { QT_TR_NOOP("Type"), axs_sorc },
             { QT_TR_NOOP("Main port"), axs_port }, { QT_TR_NOOP("Sub.Port"), axs_sport },
             { QT_TR_NOOP("Smoothing"), axs_smth }, { QT_TR_NOOP("Offset"), axs_ofs },
             { QT_TR_NOOP("Sensor input"), axs_val_raw }, { QT_TR_NOOP("Link errors"), axs_sns_error } }) {
        sg->addWidget(label(tr(text), source), r, 0);
        sg->addWidget(w, r++, 1);
    }
    sg->addWidget(axs_inv, r++, 1);
    sg->setRowStretch(r, 1);
    groups->addWidget(source, 19);

    // Axis math: Calibration/Deadzone/Curve
    grp_clbr = group("grp_clbr", tr("Axis math: Calibration/Deadzone/Curve"), this);
    auto *cg = new QGridLayout(grp_clbr);
    axs_clbr = combo("axs_clbr", vocab::kCalibrationTypes, grp_clbr);
    cg->addWidget(label(tr("Calibration"), grp_clbr), 0, 0);
    cg->addWidget(axs_clbr, 0, 1, 1, 3);
    cg->addWidget(label(tr("Input"), grp_clbr), 1, 1);
    cg->addWidget(label(tr("Output %"), grp_clbr), 1, 2);
    cg->addWidget(label(tr("Deadzone %"), grp_clbr), 1, 3);
    axs_clbr_end = spin("axs_clbr_end", axis_limits::kCalibration, grp_clbr);
    axs_clbr_hgh = spin("axs_clbr_hgh", axis_limits::kCalibration, grp_clbr);
    axs_clbr_low = spin("axs_clbr_low", axis_limits::kCalibration, grp_clbr);
    axs_clbr_beg = spin("axs_clbr_beg", axis_limits::kCalibration, grp_clbr);
    axis_lmts_end = spin("axis_lmts_end", axis_limits::kPercent, grp_clbr);
    axis_lmts_hgh = spin("axis_lmts_hgh", axis_limits::kPercent, grp_clbr);
    axis_lmts_low = spin("axis_lmts_low", axis_limits::kPercent, grp_clbr);
    axis_lmts_beg = spin("axis_lmts_beg", axis_limits::kPercent, grp_clbr);
    axs_dz_end = combo("axs_dz_end", vocab::kDeadZones, grp_clbr);
    axs_dz_hgh = combo("axs_dz_hgh", vocab::kDeadZones, grp_clbr);
    axs_dz_low = combo("axs_dz_low", vocab::kDeadZones, grp_clbr);
    axs_dz_beg = combo("axs_dz_beg", vocab::kDeadZones, grp_clbr);
    lbl_clbr_hgh = label(tr("Detent #2"), grp_clbr);
    lbl_clbr_hgh->setObjectName("lbl_clbr_hgh");
    lbl_clbr_low = label(tr("Center"), grp_clbr);
    lbl_clbr_low->setObjectName("lbl_clbr_low");
    // Listed from the axis end down to its beginning, so the form reads from the highest point to
    // the lowest. The two middle labels are members because showLayout() renames and hides them.
    const std::array<std::array<QWidget *, 4>, 4> rows { {
        { label(tr("Axis end"), grp_clbr), axs_clbr_end, axis_lmts_end, axs_dz_end },
        { lbl_clbr_hgh, axs_clbr_hgh, axis_lmts_hgh, axs_dz_hgh },
        { lbl_clbr_low, axs_clbr_low, axis_lmts_low, axs_dz_low },
        { label(tr("Axis begin"), grp_clbr), axs_clbr_beg, axis_lmts_beg, axs_dz_beg },
    } };
    // Rows 0 and 1 hold the calibration type and the column headings, hence the offset of 2:
    // axs_dz_hgh, at i = 1 and c = 3, lands in row 3, column 3.
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t c = 0; c < 4; ++c)
            cg->addWidget(rows[i][c], 2 + static_cast<int>(i), static_cast<int>(c));
    axs_dz_dyn = new QDoubleSpinBox(grp_clbr);
    axs_dz_dyn->setObjectName("axs_dz_dyn");
    axs_dz_dyn->setRange(0, axis_limits::kDynamicDeadBand);
    axs_dz_dyn->setSingleStep(0.01);
    axs_dz_dyn->setDecimals(2);
    // Connected after the range and decimals are set, so that setting up the box cannot run
    // edited() while later widgets are still to be created.
    connect(axs_dz_dyn, &QDoubleSpinBox::valueChanged, this, &AxisEditorPanel::edited);
    axs_curv = combo("axs_curv", vocab::kCurveTypes, grp_clbr);
    cg->addWidget(label(tr("Dynamical Deadband"), grp_clbr), 6, 0, 1, 2);
    cg->addWidget(axs_dz_dyn, 6, 2, 1, 2);
    cg->addWidget(label(tr("Sensitivity curve"), grp_clbr), 7, 0, 1, 2);
    cg->addWidget(axs_curv, 7, 2, 1, 2);
    cg->setRowStretch(8, 1);
    groups->addWidget(grp_clbr, 30);

    // Axis to button
    auto *ab = group("grp_ab", tr("Axis to button"), this);
    auto *abl = new QVBoxLayout(ab);
    // The order is tied to the model: checkbox k is read into and shown from v.ab[k], so moving a
    // caption alone would put it on another flag.
    const char *captions[] = { "0%", "50%", "100%", "0-20%", "21-40%", "41-60%", "61-80%", "81-100%" };
    for (int k = 0; k < 8; ++k) {
        // The number is padded to two digits, giving axis_ab01 for k = 0 and axis_ab08 for k = 7.
        // The temporary byte array lives until check() returns, which is long enough for the name
        // to be copied.
        axis_ab[static_cast<std::size_t>(k)]
            = check(QString("axis_ab%1").arg(k + 1, 2, 10, QChar('0')).toLatin1().constData(), captions[k], ab);
        abl->addWidget(axis_ab[static_cast<std::size_t>(k)]);
    }
    abl->addStretch();
    groups->addWidget(ab, 10);

    // Button to axis
    grp_va = group("grp_va", tr("Button to axis"), this);
    auto *vg = new QGridLayout(grp_va);
    axs_vrt_u = spin("axs_vrt_u", axis_limits::kButton, grp_va);
    axs_vrt_d = spin("axs_vrt_d", axis_limits::kButton, grp_va);
    axs_vrt_c = spin("axs_vrt_c", axis_limits::kButton, grp_va);
    axs_vrt_s = spin("axs_vrt_s", axis_limits::kAxisValue, grp_va);
    axs_vrt_r = spin("axs_vrt_r", axis_limits::kAxisValue, grp_va);
    r = 0;
    for (auto [text, w] : { std::pair<const char *, QWidget *> { QT_TR_NOOP("Button UP"), axs_vrt_u },
             { QT_TR_NOOP("Button DOWN"), axs_vrt_d }, { QT_TR_NOOP("Button RESET"), axs_vrt_c },
             { QT_TR_NOOP("Step value"), axs_vrt_s }, { QT_TR_NOOP("Reset value"), axs_vrt_r } }) {
        vg->addWidget(label(tr(text), grp_va), r, 0);
        vg->addWidget(w, r++, 1);
    }
    vg->setRowStretch(r, 1);
    groups->addWidget(grp_va, 15);

    // Special functions
    auto *sf = group("grp_sf", tr("Special functions"), this);
    auto *fg = new QGridLayout(sf);
    axs_zoom = check("axs_zoom", tr("Function \"ZOOM\""), sf);
    axs_trim = check("axs_trim", tr("Function \"TRIM\""), sf);
    axs_mode = combo("axs_mode", vocab::kRelativeModes, sf);
    axs_shift = combo("axs_shift", vocab::kAxisShiftStates, sf);
    axis_mx_mode = combo("axis_mx_mode", vocab::kMixModes, sf);
    axis_mx_b = spin("axis_mx_b", axis_limits::kAxisValue, sf);
    axis_mx_prop = spin("axis_mx_prop", axis_limits::kPercent, sf);
    axis_mx_dest = spin("axis_mx_dest", axis_limits::kPort, sf);
    fg->addWidget(axs_zoom, 0, 0, 1, 2);
    fg->addWidget(axs_trim, 1, 0, 1, 2);
    // The two checkboxes take rows 0 and 1, so the six pairs go to rows 2 to 7 and the stretch to
    // row 8.
    r = 2;
    for (auto [text, w] : { std::pair<const char *, QWidget *> { QT_TR_NOOP("Center mode"), axs_mode },
             { QT_TR_NOOP("Shift mode"), axs_shift }, { QT_TR_NOOP("Mixer mode"), axis_mx_mode },
             { QT_TR_NOOP("Begin value"), axis_mx_b }, { QT_TR_NOOP("Proportion(%)"), axis_mx_prop },
             { QT_TR_NOOP("Result axis"), axis_mx_dest } }) {
        fg->addWidget(label(tr(text), sf), r, 0);
        fg->addWidget(w, r++, 1);
    }
    fg->setRowStretch(r, 1);
    groups->addWidget(sf, 20);

    AXIS_GFX = new PictureArea(this);
    AXIS_GFX->setObjectName("AXIS_GFX");
    AXIS_GFX->setToolTip(tr("AXIS VISUALISATION"));
    // the texts beside the markers change sides at fixed x positions made for this width
    AXIS_GFX->setFixedSize(1023, 239);
    // The callback reads the model and the live boxes when it is called, so a change needs no more
    // than AXIS_GFX->update().
    AXIS_GFX->setDrawing([this](QSize size) { return axisPicture(size); });
    outer->addWidget(AXIS_GFX, 0, Qt::AlignLeft);

    DebugTextAXS = new QLabel(this);
    DebugTextAXS->setObjectName("DebugTextAXS");
    DebugTextAXS->setWordWrap(true);
    DebugTextAXS->setTextInteractionFlags(Qt::TextSelectableByMouse);
    kxr::theme::setFace(DebugTextAXS, 9, false, true);
    kxr::theme::setTextColour(DebugTextAXS, QColor(0x9a, 0x9a, 0x9a));
    outer->addWidget(DebugTextAXS);

    auto *buttons = new QHBoxLayout;
    auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setMinimumSize(130, 30);
        // A click leaves the keyboard focus in the field being edited, and Tab passes over the
        // buttons.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    BtnDelete = button("BtnDelete", tr("Clear axis setup"));
    BtnSaveNext = button("BtnSaveNext", tr("SAVE AND NEXT"));
    BtnSave = button("BtnSave", tr("SAVE"));
    BtnCancel = button("BtnCancel", tr("CANCEL"));
    kxr::theme::setButtonColours(BtnSave, kxr::theme::kBlue, kxr::theme::kText, QColor(0x3a, 0x8a, 0xd0));
    kxr::theme::setFace(BtnSave, 0, true);
    kxr::theme::setButtonColours(BtnSaveNext, QColor(0x1d, 0x5d, 0x94), kxr::theme::kText, QColor(0x3a, 0x8a, 0xd0));
    buttons->addWidget(BtnDelete);
    buttons->addStretch();
    buttons->addWidget(BtnSaveNext);
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnCancel);
    outer->addLayout(buttons);
    connect(BtnDelete, &QPushButton::clicked, this, &AxisEditorPanel::BtnDeleteClick);

    // The order of connection matters: combo(), spin() and check() have already connected
    // edited(), and Qt calls slots in the order they were connected. On a new calibration type,
    // edited() pulls the new index first and axs_clbrChange() then applies its rule to it. The
    // other way round, the rule would work on the old index and push() would put the old choice
    // back.
    connect(axs_name, &QComboBox::currentIndexChanged, this, &AxisEditorPanel::axs_nameChange);
    connect(axs_sorc, &QComboBox::currentIndexChanged, this, &AxisEditorPanel::axs_sorcChange);
    connect(axs_clbr, &QComboBox::currentIndexChanged, this, &AxisEditorPanel::axs_clbrChange);
    // The offset shares the calibration's slot, so a change of either lays out the calibration
    // again.
    connect(axs_ofs, &QComboBox::currentIndexChanged, this, &AxisEditorPanel::axs_clbrChange);
    connect(axs_inv, &QCheckBox::toggled, this, &AxisEditorPanel::axs_invClick);
    // The mixer's begin value is in this list with the button-to-axis fields because its change
    // runs the trim rule as well.
    for (QSpinBox *s : { axs_vrt_u, axs_vrt_c, axs_vrt_d, axs_vrt_s, axs_vrt_r, axis_mx_b })
        connect(s, &QSpinBox::valueChanged, this, &AxisEditorPanel::axs_vrt_Change);
}

// A combo's index is the position in items.offered(), and that number is what pull() stores in the
// model. Items must therefore be added in that order with none left out.
QComboBox *AxisEditorPanel::combo(const char *name, const kxr::Vocabulary &items, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    for (std::string_view item : items.offered())
        c->addItem(uiText(item));
    // Connected after the items are in: the first item added moves the index from -1 to 0 and
    // emits the signal, and edited() would then read widgets the constructor has not created yet.
    connect(c, &QComboBox::currentIndexChanged, this, &AxisEditorPanel::edited);
    return c;
}

// The range starts at 0 and is set before the connection, so creating the box does not count as an
// edit.
QSpinBox *AxisEditorPanel::spin(const char *name, int maximum, QWidget *parent)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(0, maximum);
    connect(s, &QSpinBox::valueChanged, this, &AxisEditorPanel::edited);
    return s;
}

QCheckBox *AxisEditorPanel::check(const char *name, const QString &text, QWidget *parent)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(name);
    if (QString(name) != "axs_inv") // the inversion goes through its mirroring
        connect(c, &QCheckBox::toggled, this, &AxisEditorPanel::edited);
    return c;
}

// The common slot for the fields, run on a user's change. It reads the whole form, not just the
// sender, and asks for a new picture.
void AxisEditorPanel::edited()
{
    if (m_pushing)
        return;
    pull();
    AXIS_GFX->update();
}

// The scene is worked out from the edited values, the live output and the live input, so the
// picture shows an edit before it is saved.
QImage AxisEditorPanel::axisPicture(QSize size) const
{
    return drawAxisPreview(kxr::axisPreviewScene(
        m_model.values(), axs_val_joy->value(), axs_val_raw->value(), size.width(), size.height()));
}

// Copies the form into the model, apart from the inversion, which reaches it through
// axs_invClick(). Hidden and disabled fields are read too, so their values are kept.
void AxisEditorPanel::pull()
{
    kxr::AxisEditorValues &v = m_model.values();
    v.name = axs_name->currentIndex();
    v.source = axs_sorc->currentIndex();
    v.offset = axs_ofs->currentIndex();
    v.smooth = axs_smth->currentIndex();
    v.relative = axs_mode->currentIndex();
    v.calibration = axs_clbr->currentIndex();
    v.curve = axs_curv->currentIndex();
    v.shift = axs_shift->currentIndex();
    v.mixMode = axis_mx_mode->currentIndex();
    v.dzBeg = axs_dz_beg->currentIndex();
    v.dzLow = axs_dz_low->currentIndex();
    v.dzHgh = axs_dz_hgh->currentIndex();
    v.dzEnd = axs_dz_end->currentIndex();
    v.port = axs_port->value();
    v.subPort = axs_sport->value();
    v.calBeg = axs_clbr_beg->value();
    v.calLow = axs_clbr_low->value();
    v.calHgh = axs_clbr_hgh->value();
    v.calEnd = axs_clbr_end->value();
    v.logBeg = axis_lmts_beg->value();
    v.logLow = axis_lmts_low->value();
    v.logHgh = axis_lmts_hgh->value();
    v.logEnd = axis_lmts_end->value();
    v.dzDyn = axs_dz_dyn->value();
    v.zoom = axs_zoom->isChecked();
    v.trim = axs_trim->isChecked();
    v.vrtUp = axs_vrt_u->value();
    // Two resets to keep apart: axs_vrt_c is the number of the RESET button, axs_vrt_r the value
    // that goes with it.
    v.vrtReset = axs_vrt_c->value();
    v.vrtDown = axs_vrt_d->value();
    v.vrtStep = axs_vrt_s->value();
    v.vrtResetValue = axs_vrt_r->value();
    v.mixAxis = axis_mx_dest->value();
    v.mixProp = axis_mx_prop->value();
    v.mixBegin = axis_mx_b->value();
    for (std::size_t k = 0; k < 8; ++k)
        v.ab[k] = axis_ab[k]->isChecked();
}

// Copies the whole model to the form, then sets which groups are enabled and which calibration
// rows show. Callers change the model first and call this afterwards.
void AxisEditorPanel::push()
{
    // Without the flag, setting the first combo would run edited(), and pull() would read the old
    // contents of the fields not yet filled. As v refers to the model itself, those old values
    // would replace the new ones before they were shown.
    m_pushing = true;
    const kxr::AxisEditorValues &v = m_model.values();
    setCombo(axs_name, v.name);
    setCombo(axs_sorc, v.source);
    setCombo(axs_ofs, v.offset);
    setCombo(axs_smth, v.smooth);
    setCombo(axs_mode, v.relative);
    setCombo(axs_clbr, v.calibration);
    setCombo(axs_curv, v.curve);
    setCombo(axs_shift, v.shift);
    setCombo(axis_mx_mode, v.mixMode);
    setCombo(axs_dz_beg, v.dzBeg);
    setCombo(axs_dz_low, v.dzLow);
    setCombo(axs_dz_hgh, v.dzHgh);
    setCombo(axs_dz_end, v.dzEnd);
    // A spin box clamps to its range: a model value above the maximum shows as the maximum, and
    // the next edit pulls that number into the model.
    axs_port->setValue(static_cast<int>(v.port));
    axs_sport->setValue(static_cast<int>(v.subPort));
    axs_clbr_beg->setValue(static_cast<int>(v.calBeg));
    axs_clbr_low->setValue(static_cast<int>(v.calLow));
    axs_clbr_hgh->setValue(static_cast<int>(v.calHgh));
    axs_clbr_end->setValue(static_cast<int>(v.calEnd));
    axis_lmts_beg->setValue(static_cast<int>(v.logBeg));
    axis_lmts_low->setValue(static_cast<int>(v.logLow));
    axis_lmts_hgh->setValue(static_cast<int>(v.logHgh));
    axis_lmts_end->setValue(static_cast<int>(v.logEnd));
    axs_dz_dyn->setValue(v.dzDyn);
    // The flag matters here too: the toggled signal would otherwise apply the inversion to values
    // that already have it.
    axs_inv->setChecked(v.inversion);
    axs_zoom->setChecked(v.zoom);
    axs_trim->setChecked(v.trim);
    axs_vrt_u->setValue(static_cast<int>(v.vrtUp));
    axs_vrt_c->setValue(static_cast<int>(v.vrtReset));
    axs_vrt_d->setValue(static_cast<int>(v.vrtDown));
    axs_vrt_s->setValue(static_cast<int>(v.vrtStep));
    axs_vrt_r->setValue(static_cast<int>(v.vrtResetValue));
    axis_mx_dest->setValue(static_cast<int>(v.mixAxis));
    axis_mx_prop->setValue(static_cast<int>(v.mixProp));
    axis_mx_b->setValue(static_cast<int>(v.mixBegin));
    for (std::size_t k = 0; k < 8; ++k)
        axis_ab[k]->setChecked(v.ab[k]);
    // Whether these groups can be used depends on the model's values, so it is worked out again on
    // each push, after the rules have run.
    grp_va->setEnabled(m_model.buttonToAxisEnabled());
    grp_clbr->setEnabled(m_model.calibrationEnabled());
    showLayout(kxr::AxisEditor::calibrationLayout(v.calibration));
    // Nothing above may return early: with the flag left set, edited() and the rule slots would
    // ignore the user from then on.
    m_pushing = false;
    // edited() was held back by the flag, so the picture has to be asked for here.
    AXIS_GFX->update();
}

// Shows or hides each middle calibration point as a whole row: label, input, output and deadzone.
// The end and begin rows stay visible in every layout.
void AxisEditorPanel::showLayout(const kxr::CalibrationLayout &layout)
{
    // The casts give the list one element type, which the compiler can't work out from a mix of
    // labels, spin boxes and combos.
    for (QWidget *w : { static_cast<QWidget *>(lbl_clbr_hgh), static_cast<QWidget *>(axs_clbr_hgh),
             static_cast<QWidget *>(axis_lmts_hgh), static_cast<QWidget *>(axs_dz_hgh) })
        w->setVisible(layout.showHigh);
    for (QWidget *w : { static_cast<QWidget *>(lbl_clbr_low), static_cast<QWidget *>(axs_clbr_low),
             static_cast<QWidget *>(axis_lmts_low), static_cast<QWidget *>(axs_dz_low) })
        w->setVisible(layout.showLow);
    lbl_clbr_low->setText(uiText(layout.lowLabel));
    lbl_clbr_hgh->setText(uiText(layout.highLabel));
}

// Loads one row for editing. If the model turns the row down, it returns false before a widget is
// touched, so the form still shows what it did.
bool AxisEditorPanel::open(std::size_t row)
{
    if (!m_model.open(m_doc, row))
        return false;
    // Taken from the document, not from the model, so the text does not follow edits made in the
    // form.
    DebugTextAXS->setText(QString::fromStdString(kxr::axisPresetString(m_doc, row)));
    push();
    // push() keeps axs_nameChange() quiet, so an error in the loaded name has to be shown from
    // here.
    showNameError();
    return true;
}

// edited() has already pulled the new name, so the check sees it. Before a row is open there is
// nothing to check.
void AxisEditorPanel::axs_nameChange()
{
    if (m_pushing || !m_model.isOpen())
        return;
    m_model.checkName(m_doc);
    showNameError();
}

// Marks the name field red while the model reports an error and gives it back its default colours
// when the text is empty. The balloon is added only when the field can be seen; on a hidden form
// the colour alone is set.
void AxisEditorPanel::showNameError()
{
    const QString error = uiText(m_model.nameError());
    kxr::theme::setFieldColours(axs_name, error.isEmpty() ? QColor() : QColor(0xc8, 0x28, 0x28));
    if (error.isEmpty() || !axs_name->isVisible())
        return;
    // With this panel as the timer's context, the call is dropped if the panel is destroyed within
    // the 100 ms.
    QTimer::singleShot(100, this, [this, error] {
        // The panel may have been hidden during the delay, and the balloon would then hang over
        // another page. The corner is worked out after this, so it fits where the field is now.
        if (!axs_name->isVisible())
            return;
        const QPoint corner = axs_name->mapToGlobal(QPoint(axs_name->width(), axs_name->height()));
        // The tooltip is rich text, so both texts are escaped; a "<" in the message would
        // otherwise be read as the start of a tag.
        const QString balloon = "<b>" + tr("LOGICAL SETUP ERROR").toHtmlEscaped() + "</b><br>" + error.toHtmlEscaped();
        QToolTip::showText(corner, balloon, axs_name, {}, 2500);
    });
}

// Qt has one tooltip for the whole application, so this hides whichever is showing, not just the
// name error.
void AxisEditorPanel::hideBalloon()
{
    QToolTip::hideText();
}

// The rules may change other fields along with the source, so the whole form is shown again rather
// than the one combo.
void AxisEditorPanel::axs_sorcChange()
{
    if (m_pushing)
        return;
    m_model.applySourceRules();
    push();
}

// Serves both the calibration type and the offset. The push is also what shows or hides the middle
// rows for the new type.
void AxisEditorPanel::axs_clbrChange()
{
    if (m_pushing)
        return;
    m_model.applyCalibrationLayout();
    push();
}

// The one way the checkbox reaches the model, since it is not connected to edited() and pull()
// leaves it out. The push shows whatever setInversion() changed besides the flag.
void AxisEditorPanel::axs_invClick()
{
    if (m_pushing)
        return;
    m_model.setInversion(axs_inv->isChecked());
    push();
}

// Runs after edited() has stored the changed number; the push then shows the fields as the trim
// rule left them.
void AxisEditorPanel::axs_vrt_Change()
{
    if (m_pushing)
        return;
    m_model.applyTrimRule();
    push();
}

// Clears the model and shows the result; the document is not written here. As push() silences the
// name's slot, the check and its display are called directly, after any balloon from the previous
// name has been taken down.
void AxisEditorPanel::BtnDeleteClick()
{
    hideBalloon();
    m_model.clear();
    push();
    m_model.checkName(m_doc);
    showNameError();
}

void AxisEditorPanel::showLive(std::uint16_t raw, std::uint16_t output, std::uint8_t linkErrors)
{
    // the indicators are read-only spin boxes: a value they already show costs nothing
    const QSignalBlocker rawBlock(axs_val_raw);
    // Both boxes were made by spin() and are connected to edited(), so without the blockers a live
    // reading would pull the whole form as if the user had typed it.
    const QSignalBlocker joyBlock(axs_val_joy);
    // Compared before the boxes are set, while they still hold the previous reading. update() only
    // schedules the painting, so the picture is drawn later with the new values.
    if (axs_val_raw->value() != raw || axs_val_joy->value() != output)
        AXIS_GFX->update();
    axs_val_raw->setValue(raw);
    axs_val_joy->setValue(output);
    const QString percent = QString::fromStdString(kxr::percentText(output));
    // The label is set only when its text differs, which spares a repaint and a new layout while
    // the axis is at rest.
    if (axs_val_joy_prc->text() != percent)
        axs_val_joy_prc->setText(percent);
    // The 8-bit count is promoted to int, so 7 gives the text "7" and not a character with that
    // code.
    const QString errors = QString::number(linkErrors);
    if (axs_sns_error->text() != errors)
        axs_sns_error->setText(errors);
}
