/*
 * Shows axes 1 to 8 as rows that pair read-only live fields with a few selectors bound to the
 * profile document. An edit runs one of the osi_lite handlers, which applies that row's settings
 * to the axes table; a listener on the document watches the table and refreshes the row's
 * selectors or the page layout when a cell affects them. BtnGUIClick decides which rows are
 * visible and whether the hint replaces them. Live values arrive through showLive, connected the
 * first time the page is shown with a controller present.
 */
#include "tool/pages/lite/uFormLITE.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "device/protocol/live_monitor.h"
#include "tool/session/device_controller.h"
#include "tool/widgets/document_binding.h"
#include "tool/widgets/theme.h"
#include "tool/widgets/ui_text.h"

namespace {

// Pads to two digits, so 3 becomes "03". The results are part of the control names the binding
// uses, so the padding cannot change on its own; the group boxes use the plain number instead.
QString num(int i)
{
    return QString("%1").arg(i, 2, 10, QChar('0'));
}

// Shared by the header captions and the rows below, which is what keeps the columns in line.
constexpr int kNameWidth = 110, kSensorWidth = 110, kValueWidth = 70, kBarWidth = 160, kZoneWidth = 90,
              kBandWidth = 120;

} // namespace

TFormLITE::TFormLITE(QWidget *parent, kxr::ProfileDocument &document)
    : PageWindow("FormLITE", tr("AXES (SIMPLIFIED VIEW)"), parent)
    , m_doc(document)
{
    m_binding = new DocumentBinding(m_doc, this);

    m_header = new QGroupBox(this);
    m_header->setObjectName("axs_grp_0");
    auto *head = new QHBoxLayout(m_header);
    // In the same order as the widgets of a row. The last caption is empty and only holds the
    // place above the inversion selector.
    const std::pair<QString, int> captions[] = { { tr("Axis name"), kNameWidth }, { tr("Sensor"), kSensorWidth },
        { tr("Value"), kValueWidth }, { tr("Signal"), kBarWidth }, { QString(), kZoneWidth } };
    for (const auto &[text, width] : captions) {
        auto *l = new QLabel(text, m_header);
        l->setFixedWidth(width);
        head->addWidget(l);
    }
    auto *zones = new QVBoxLayout;
    zones->addWidget(new QLabel(tr("Deadzone Limits (%):"), m_header));
    auto *zoneNames = new QHBoxLayout;
    for (const QString &z : { tr("Begin"), tr("Center"), tr("End") }) {
        auto *l = new QLabel(z, m_header);
        l->setFixedWidth(kZoneWidth);
        zoneNames->addWidget(l);
    }
    zones->addLayout(zoneNames);
    head->addLayout(zones);
    head->addWidget(new QLabel(tr("Dynamical Deadband (%)"), m_header));
    head->addStretch();
    body()->addWidget(m_header);

    // Counts from 1 to match the axis numbers, so entry 0 of each widget array stays null and must
    // not be used.
    for (int i = 1; i <= 8; ++i) {
        auto *g = new QGroupBox(tr("Axis %1").arg(i), this);
        g->setObjectName(QString("axs_grp_%1").arg(i));
        auto *row = new QHBoxLayout(g);
        row->setContentsMargins(6, 2, 6, 2);
        m_names[i] = new QLineEdit(g);
        m_names[i]->setObjectName("osi_name_" + num(i));
        osi_sens[i] = new QLineEdit(g);
        osi_sens[i]->setObjectName("osi_sens_" + num(i));
        osi_acal_r[i] = new QLineEdit(g);
        osi_acal_r[i]->setObjectName("osi_acal_r_" + num(i));
        for (auto [edit, width] : { std::pair { m_names[i], kNameWidth }, std::pair { osi_sens[i], kSensorWidth },
                 std::pair { osi_acal_r[i], kValueWidth } }) {
            edit->setReadOnly(true);
            edit->setFixedWidth(width);
            row->addWidget(edit);
        }
        osi_acal_tr[i] = new QProgressBar(g);
        osi_acal_tr[i]->setObjectName("osi_acal_tr_" + num(i));
        // A percentage; showLive scales the raw output to it.
        osi_acal_tr[i]->setRange(0, 100);
        osi_acal_tr[i]->setValue(0);
        osi_acal_tr[i]->setFixedWidth(kBarWidth);
        row->addWidget(osi_acal_tr[i]);

        osi_lite_inv[i] = m_binding->select("osi_lite_inv_" + num(i), g);
        osi_lite_dzb[i] = m_binding->select("osi_lite_dzb_" + num(i), g);
        osi_lite_dzl[i] = m_binding->select("osi_lite_dzl_" + num(i), g);
        osi_lite_dze[i] = m_binding->select("osi_lite_dze_" + num(i), g);
        for (QComboBox *box : { osi_lite_inv[i], osi_lite_dzb[i], osi_lite_dzl[i], osi_lite_dze[i] }) {
            box->setFixedWidth(kZoneWidth);
            row->addWidget(box);
        }
        osi_lite_ddz[i] = m_binding->digit("osi_lite_ddz_" + num(i), g, 1);
        osi_lite_ddz[i]->setSingleStep(0.1);
        osi_lite_ddz[i]->setFixedWidth(kBandWidth);
        row->addWidget(osi_lite_ddz[i]);
        row->addStretch();
        m_groups[i] = g;
        body()->addWidget(g);

        m_binding->onEdited("osi_lite_inv_" + num(i), [this, i] { osi_lite_inv_Change(i); });
        // The three zone selectors share one handler, because it is given only the row and applies
        // that row's dead zones together.
        for (const char *prefix : { "osi_lite_dzb_", "osi_lite_dzl_", "osi_lite_dze_" })
            m_binding->onEdited(prefix + num(i), [this, i] { osi_lite_dzl_Change(i); });
        m_binding->onEdited("osi_lite_ddz_" + num(i), [this, i] { osi_lite_ddz_Change(i); });
    }

    m_nothing = new QLabel(tr("NOTHING TO SETUP, PLEASE CREATE PROFILE OR LOAD DEVICE"), this);
    m_nothing->setObjectName("lbl_setup_nothing");
    m_nothing->setAlignment(Qt::AlignCenter);
    kxr::theme::setFace(m_nothing, 16, true);
    kxr::theme::setTextColour(m_nothing, kxr::theme::kHeading);
    m_nothing->setContentsMargins(40, 40, 40, 40);
    body()->addWidget(m_nothing);

    m_calibrate = new QPushButton(tr("CALIBRATE AXES"), this);
    m_calibrate->setObjectName("BtnRecalibrateAxis");
    m_calibrate->setMinimumHeight(30);
    m_calibrate->setFocusPolicy(Qt::NoFocus);
    connect(m_calibrate, &QPushButton::clicked, this, &TFormLITE::BtnRecalibrateAxisClick);
    body()->addWidget(m_calibrate);
    auto *gui = new QPushButton(tr("GUI"), this);
    gui->setObjectName("BtnGUI");
    gui->hide();
    connect(gui, &QPushButton::clicked, this, &TFormLITE::BtnGUIClick);
    body()->addStretch();

    // whatever writes the table (a load, the wizard, the axes page, undo), the rows show it
    m_listener = m_doc.addListener([this](const kxr::DocumentChange &change) {
        // Null for other kinds of change. The row test also drops axes beyond kLiteRows, which
        // have no row on this page.
        const auto *cell = std::get_if<kxr::CellChange>(&change);
        if (!cell || cell->table != kxr::TableId::Axes || cell->row < 1 || cell->row > kxr::kLiteRows)
            return;
        const kxr::LiteCellEffect effect = kxr::liteCellEffect(m_doc, cell->row, cell->column);
        // Brings the selectors back in step with the table, whoever wrote the cell.
        if (effect.selectors)
            kxr::showTableInLite(m_doc, cell->row);
        if (effect.layout && isVisible()) // a hidden page lays itself out when it shows
            BtnGUIClick();
    });
    // The listener sees only later changes, so the selectors and the layout are filled once here
    // from what the document already holds.
    kxr::showTableInLite(m_doc);
    BtnGUIClick();
}

TFormLITE::~TFormLITE()
{
    // The listener's lambda captures this and must not outlast the page.
    m_doc.removeListener(m_listener);
}

void TFormLITE::showEvent(QShowEvent *event)
{
    PageWindow::showEvent(event);
    // The page can be shown many times, but a second connection would run showLive twice for each
    // status. If there is no controller yet, m_linked stays false and the next show tries again.
    if (deviceController() && !m_linked) {
        m_linked = true;
        connect(deviceController(), &DeviceController::status, this, &TFormLITE::showLive);
    }
    // Catches up on names and visible rows, since the listener skips the layout while the page is
    // hidden.
    FormActivate();
}

void TFormLITE::FormActivate()
{
    BtnGUIClick();
}

// Takes the whole layout from the document and applies it, so it can be called at any time and as
// often as needed. The layout arrays count from 0 and the widgets from 1: axis 1 reads entry 0,
// axis 8 entry 7.
void TFormLITE::BtnGUIClick()
{
    const kxr::LiteLayout layout = kxr::liteLayout(m_doc);
    for (int i = 1; i <= 8; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        m_names[i]->setText(uiText(layout.names[k]));
        osi_sens[i]->setText(QString::fromStdString(layout.sources[k]));
        m_groups[i]->setVisible(layout.rowShown[k]);
    }
    // Either the hint or the header and calibrate button are visible, since both hang on the same
    // flag.
    m_nothing->setVisible(!layout.anyNamed);
    m_header->setVisible(layout.anyNamed);
    m_calibrate->setVisible(layout.anyNamed);
}

// Serves the begin, center and end selectors alike. The row is 1 to 8, as in the table, and is not
// shifted to count from 0.
void TFormLITE::osi_lite_dzl_Change(int row)
{
    kxr::applyLiteDeadZones(m_doc, static_cast<std::size_t>(row));
}

// Passes only the row; the selector's setting is taken from the document, not from the widget.
void TFormLITE::osi_lite_inv_Change(int row)
{
    kxr::applyLiteInversion(m_doc, static_cast<std::size_t>(row));
}

void TFormLITE::osi_lite_ddz_Change(int row)
{
    // a control that moves should change something: the band goes into "DZ DYN"
    kxr::applyLiteDynamicDeadBand(m_doc, static_cast<std::size_t>(row));
}

void TFormLITE::BtnRecalibrateAxisClick()
{
    emit calibrateAxes();
}

void TFormLITE::showLive(const kxr::LiveStatus &status)
{
    // Status keeps coming while another page is open; a hidden page ignores it and picks up again
    // with the next one after it is shown.
    if (!isVisible())
        return;
    for (int i = 1; i <= 8; ++i) {
        if (!m_groups[i]->isVisible())
            continue;
        const std::uint16_t v = status.output[static_cast<std::size_t>(i - 1)];
        const QString text = QString::number(v);
        // setText drops the user's selection in the field even when the text is the same, so an
        // unchanged value is left alone.
        if (osi_acal_r[i]->text() != text)
            osi_acal_r[i]->setText(text);
        // An output of 60000 fills the bar: 15000 gives 25 and 30000 gives 50. lrint rounds to the
        // nearest percent where a plain cast would cut off, so 29900 (49.83) shows as 50.
        osi_acal_tr[i]->setValue(static_cast<int>(std::lrint(v * 100.0 / 60000.0)));
    }
}
