/*
 * Measures axis travel from live raw readings, shows it per row as numbers and a bar, and writes
 * the result into the profile document on save. Opening the page sets its own poll interval, links
 * the controller's status signal once and restarts the measurement; after that a status feeds the
 * measurement and redraws the rows only while m_measuring is set and the page is visible. Save and
 * cancel both clear m_measuring before leave() hides the page and tells the caller. The grip panel
 * sends its commands as device transactions and colours the button until the completion runs. Its
 * hall and trigger steps keep their state in m_hall and m_triggerRow between clicks, so they have
 * to be pressed in order: begin, positions, end.
 */
#include "tool/pages/calibration/uFormCLBR.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app/settings.h"
#include "core/profile/profile_document.h"
#include "core/profile/profile_schema.h"
#include "core/profile/vocabulary.h"
#include "device/protocol/live_monitor.h"
#include "platform/trace.h"
#include "tool/dialogs/uFormMSG.h"
#include "tool/session/device_controller.h"
#include "tool/widgets/theme.h"
#include "tool/widgets/ui_text.h"

namespace {

// A grip button is blue when it can be pressed and red while its transaction is outstanding.
const QColor kButtonIdle(22, 110, 185);
const QColor kButtonBusy(255, 0, 0);

// one height for both groups, so a row's statistics sit level with its bar
constexpr int kRowHeight = 24;

// Pads the row number to two digits for object names: 1 gives "01", so the first check box is
// "enable_01", and 12 stays "12".
QString num(std::size_t r)
{
    return QString("%1").arg(r, 2, 10, QChar('0'));
}

QColor qcolour(kxr::Rgb c)
{
    return QColor(c.red, c.green, c.blue);
}

// The object name matters beyond styling, because the RGB slots find their button by it. The
// parent owns the button, and without a focus policy a click leaves the keyboard focus where it
// was.
QPushButton *gripButton(const char *name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    kxr::theme::setButtonColours(b, kButtonIdle, kxr::theme::kText);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The range has to be set before the value: a new QSpinBox runs from 0 to 99 and would cut a start
// value of 128 down to 99.
QSpinBox *spin(const char *name, int minimum, int maximum, int value, QWidget *parent)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(minimum, maximum);
    s->setValue(value);
    return s;
}

} // namespace

CalibrationBar::CalibrationBar(QWidget *parent)
    : QWidget(parent)
    , m_colour(qcolour(kxr::kCalibrationBarNormal))
{
    setMinimumHeight(14);
}

// Runs for each shown row on each tick, so it returns early when nothing changed and spares the
// repaint. It also hides QWidget::show(), so a call without arguments does not compile on a
// CalibrationBar.
void CalibrationBar::show(long long minimum, long long position, long long maximum, QColor colour)
{
    if (m_min == minimum && m_pos == position && m_max == maximum && m_colour == colour)
        return;
    m_min = minimum;
    m_pos = position;
    m_max = maximum;
    m_colour = colour;
    update();
}

void CalibrationBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // drawRect() outlines one pixel beyond the width and height of the rectangle, so the right and
    // bottom edges are pulled in by one more than the left and top ones.
    const QRect r = rect().adjusted(0, 2, -1, -3);
    p.fillRect(r, QColor(37, 37, 37));
    // With an empty or reversed range there is nothing to divide by, so only the background, the
    // frame and the two numbers are drawn.
    if (m_max > m_min) {
        const double span = static_cast<double>(m_max - m_min);
        // Share of the travel that is filled: minimum 1000, maximum 3000 and position 1500 give
        // 500 / 2000 = 0.25, a quarter of the width. The clamp keeps a position outside the range
        // from drawing past the frame.
        const double at = std::clamp(static_cast<double>(m_pos - m_min) / span, 0.0, 1.0);
        p.fillRect(QRect(r.left(), r.top(), static_cast<int>(r.width() * at), r.height()), m_colour);
    }
    p.setPen(QColor(85, 85, 85));
    p.drawRect(r);
    p.setPen(QColor(225, 225, 225));
    p.drawText(r.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, QString::number(m_min));
    p.drawText(r.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignRight, QString::number(m_max));
}

// Gathers the row's cells from both group boxes, so one loop can show or hide the whole row. Valid
// only after buildRows() and buildStatistics() have both run, since the pointers are null before
// that.
QList<QWidget *> TFormCLBR::Row::all() const
{
    QList<QWidget *> list { enable, name, sensor, calibration, board, raw, bar };
    for (QLabel *s : stats)
        list << s;
    return list;
}

// Document and settings are kept by reference and must outlive the page; a changed setting takes
// effect the next time it is read. The controller is not linked here but in open().
TFormCLBR::TFormCLBR(QWidget *parent, kxr::ProfileDocument &document, const kxr::Settings &settings)
    : PageWindow("FormCLBR", tr("AXES CALIBRATION"), parent)
    , m_doc(document)
    , m_settings(settings)
{
    auto *top = new QHBoxLayout;
    auto *axes = new QGroupBox(tr("Axes calibration"), this);
    axes->setObjectName("grp_clbr_axes");
    buildRows(axes);
    top->addWidget(axes, 5);

    m_statistics = new QGroupBox(tr("Statistics"), this);
    m_statistics->setObjectName("grp_clbr_stat");
    buildStatistics(m_statistics);
    top->addWidget(m_statistics, 0);

    m_instructions = new QGroupBox(tr("Axes calibration instructions"), this);
    m_instructions->setObjectName("grp_clbr_help");
    auto *help = new QVBoxLayout(m_instructions);
    const QString lines[] = {
        tr("1. Slowly move all axes to their minimum and maximum positions."),
        tr("2. Return all axes to their center/neutral position."),
        tr("3. Click “Save Calibration” to add the new calibration data to the profile."),
        tr("4. Save the profile to the KXR device by clicking “Save KXR Device” on the top bar."),
        tr("If there are any problems, click “Reset Calibration” and run through the calibration steps again."),
    };
    for (int i = 0; i < 5; ++i) {
        auto *l = new QLabel(lines[i], m_instructions);
        // updateVisibility() finds the fourth line by this name, so the numbering has to follow
        // the order of the texts.
        l->setObjectName(QString("lbl_help%1").arg(i + 1));
        l->setWordWrap(true);
        help->addWidget(l);
    }
    help->addStretch();
    top->addWidget(m_instructions, 2);
    body()->addLayout(top);

    auto *buttons = new QHBoxLayout;
    auto *restart = new QPushButton(tr("Restart calibration"), this);
    restart->setObjectName("BtnClearClbr");
    auto *save = new QPushButton(tr("Save calibration  to profile"), this);
    save->setObjectName("BtnSaveClbr");
    auto *cancelButton = new QPushButton(tr("CANCEL"), this);
    cancelButton->setObjectName("BtnCancelClbr");
    for (QPushButton *b : { restart, save, cancelButton }) {
        b->setMinimumHeight(30);
        b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(b);
    }
    connect(restart, &QPushButton::clicked, this, &TFormCLBR::BtnClearClbrClick);
    connect(save, &QPushButton::clicked, this, &TFormCLBR::BtnSaveClbrClick);
    connect(cancelButton, &QPushButton::clicked, this, &TFormCLBR::BtnCancelClbrClick);
    m_debugText = new QLabel(this);
    m_debugText->setObjectName("DebugText");
    buttons->addWidget(m_debugText, 1);
    body()->addLayout(buttons);

    m_grip = buildGripPanel();
    body()->addWidget(m_grip);
    body()->addStretch();
}

void TFormCLBR::buildRows(QWidget *area)
{
    auto *grid = new QGridLayout(area);
    grid->setVerticalSpacing(2);
    const QString captions[] = { tr("ENABLE"), tr("Name"), tr("Sensor"), tr("Calibration"), tr("Board"),
        tr("Raw Value"), tr("Visualization") };
    for (int c = 0; c < 7; ++c) {
        auto *l = new QLabel(captions[c], area);
        l->setFixedHeight(kRowHeight);
        grid->addWidget(l, 0, c);
    }

    // Rows select their entry by vocabulary index, so the items must be added in vocabulary order
    // with none left out. The same holds for the boards below.
    QStringList calibrations;
    for (auto t : kxr::vocab::kCalibrationTypes.items())
        calibrations << uiText(t);
    QStringList boards;
    for (const auto &b : kxr::vocab::kAddOnBoards)
        boards << uiText(b.name);

    // Rows count from 1 in the measurement, the object names and the grid, but from 0 in m_rows,
    // hence the r - 1.
    for (std::size_t r = 1; r <= kxr::kCalibrationRows; ++r) {
        Row &row = m_rows[r - 1];
        const int g = static_cast<int>(r);
        row.enable = new QCheckBox(area);
        row.enable->setObjectName("enable_" + num(r));
        row.name = new QLineEdit(area);
        row.name->setObjectName("osi_name_" + num(r));
        row.sensor = new QLineEdit(area);
        row.sensor->setObjectName("osi_sens_" + num(r));
        row.calibration = new QComboBox(area);
        row.calibration->setObjectName("osi_clbr_" + num(r));
        row.calibration->addItems(calibrations);
        row.board = new QComboBox(area);
        row.board->setObjectName("osi_board_" + num(r));
        row.board->addItems(boards);
        row.raw = new QLineEdit(area);
        row.raw->setObjectName("osi_acal_r_" + num(r));
        row.bar = new CalibrationBar(area);
        row.bar->setObjectName("osi_acal_tr_" + num(r));
        for (QLineEdit *e : { row.name, row.sensor, row.raw })
            e->setReadOnly(true);
        row.name->setFixedWidth(70);
        row.sensor->setMinimumWidth(120);
        row.raw->setFixedWidth(70);
        row.bar->setMinimumWidth(180);
        for (QComboBox *box : { row.calibration, row.board }) {
            box->setEnabled(false);
            box->setFixedWidth(120);
        }
        for (QWidget *cell : std::initializer_list<QWidget *> {
                 row.enable, row.name, row.sensor, row.calibration, row.board, row.raw, row.bar })
            cell->setFixedHeight(kRowHeight);
        // Passes the user's choice to the measurement. r is captured by value because the loop
        // variable is gone when the signal fires.
        connect(row.enable, &QCheckBox::toggled, this, [this, r](bool on) { m_measurement.setEnabled(r, on); });
        const QWidget *cells[] = { row.enable, row.name, row.sensor, row.calibration, row.board, row.raw, row.bar };
        for (int c = 0; c < 7; ++c)
            grid->addWidget(const_cast<QWidget *>(cells[c]), g, c);
    }
    grid->setColumnStretch(6, 1);
    // An empty line below the last row takes up the spare height, so the rows stay packed. The
    // statistics grid does the same, which keeps both groups level.
    grid->setRowStretch(static_cast<int>(kxr::kCalibrationRows) + 1, 1);
}

// Fills the stats part of the rows that buildRows() made. The column order is a contract with
// showRow(), which writes the labels by index.
void TFormCLBR::buildStatistics(QWidget *area)
{
    auto *grid = new QGridLayout(area);
    grid->setVerticalSpacing(2);
    const char *captions[] = { "MIN", "MIN/C", "C/MAX", "MAX", "RNG", "MAG", "OFST" };
    const char *names[] = { "osi_acal_l_", "osi_acal_lc_", "osi_acal_hc_", "osi_acal_h_", "osi_acal_rng_",
        "osi_acal_mag_", "osi_acal_ofs_" };
    for (int c = 0; c < 7; ++c) {
        auto *l = new QLabel(tr(captions[c]), area);
        l->setFixedHeight(kRowHeight);
        grid->addWidget(l, 0, c);
    }
    for (std::size_t r = 1; r <= kxr::kCalibrationRows; ++r)
        for (int c = 0; c < 7; ++c) {
            auto *l = new QLabel(area);
            l->setObjectName(names[c] + num(r));
            l->setFixedHeight(kRowHeight);
            // Column 5, MAG, holds a text instead of a plain number and so gets more width and its
            // own face.
            l->setMinimumWidth(c == 5 ? 120 : 42);
            if (c == 5)
                kxr::theme::setFace(l, 0, false, true);
            m_rows[r - 1].stats[static_cast<std::size_t>(c)] = l;
            grid->addWidget(l, static_cast<int>(r), c);
        }
    grid->setRowStretch(static_cast<int>(kxr::kCalibrationRows) + 1, 1);
}

QWidget *TFormCLBR::buildGripPanel()
{
    auto *panel = new QGroupBox(tr("Grip sensors"), this);
    panel->setObjectName("grip_buttons_halls");
    auto *rows = new QVBoxLayout(panel);

    auto *line = new QHBoxLayout;
    line->addWidget(new QLabel(tr("Grip/Board port"), panel));
    m_port = spin("sr_port", 1, 8, 5, panel);
    line->addWidget(m_port);
    const char *hallNames[] = { "ClbrOrinoHall1", "ClbrOrinoHall2", "ClbrOrinoHall3" };
    const char *hallButtons[] = { "SetClbrOrinoHall1", "SetClbrOrinoHall2", "SetClbrOrinoHall3" };
    // Pointers to the slots, in the order of the names above, let one loop connect three different
    // handlers.
    void (TFormCLBR::*hallSlots[])() = { &TFormCLBR::SetClbrOrinoHall1Click, &TFormCLBR::SetClbrOrinoHall2Click,
        &TFormCLBR::SetClbrOrinoHall3Click };
    for (int i = 0; i < 3; ++i) {
        line->addWidget(new QLabel(tr("Hall%1").arg(i + 1), panel));
        m_halls[static_cast<std::size_t>(i)] = spin(hallNames[i], kxr::grip::kHallMin, kxr::grip::kHallMax, 128, panel);
        line->addWidget(m_halls[static_cast<std::size_t>(i)]);
        auto *b = gripButton(hallButtons[i], tr("Set hall %1").arg(i + 1), panel);
        connect(b, &QPushButton::clicked, this, hallSlots[i]);
        line->addWidget(b);
    }
    const char *rgbNames[] = { "ClbrLEDRGB1", "ClbrLEDRGB2" };
    const char *rgbButtons[] = { "SetClbrLEDRGB1", "SetClbrLEDRGB2" };
    for (int i = 0; i < 2; ++i) {
        line->addWidget(new QLabel(tr("RGB %1").arg(i + 1), panel));
        m_rgb[static_cast<std::size_t>(i)] = spin(rgbNames[i], 0, 200, 100, panel);
        line->addWidget(m_rgb[static_cast<std::size_t>(i)]);
        auto *b = gripButton(rgbButtons[i], tr("Set RGB%1").arg(i + 1), panel);
        line->addWidget(b);
        connect(
            b, &QPushButton::clicked, this, i == 0 ? &TFormCLBR::SetClbrLEDRGB1Click : &TFormCLBR::SetClbrLEDRGB2Click);
        // Connected after spin() has set the start value of 100, so building the panel sends
        // nothing to the device. From here on any change of the value sends a command, also one
        // made by code.
        connect(m_rgb[static_cast<std::size_t>(i)], &QSpinBox::valueChanged, this,
            i == 0 ? &TFormCLBR::ClbrLEDRGB1Change : &TFormCLBR::ClbrLEDRGB2Change);
    }
    line->addStretch();
    rows->addLayout(line);

    // Sub-panels start hidden; BtnClearClbrClick() shows the one that fits the board. The layout
    // created here is the one that add() puts its buttons into.
    auto subPanel = [panel](const char *name, const QString &caption) {
        auto *box = new QGroupBox(caption, panel);
        box->setObjectName(name);
        new QHBoxLayout(box);
        box->hide();
        return box;
    };
    auto add = [this](QWidget *box, const char *name, const QString &text, void (TFormCLBR::*slot)()) {
        auto *b = gripButton(name, text, box);
        connect(b, &QPushButton::clicked, this, slot);
        box->layout()->addWidget(b);
    };
    m_hallPanel = subPanel("grip_panel_hall", tr("Orin grip trigger calibration #1"));
    add(m_hallPanel, "SetClbrOrinoHallBegin", tr("H.BEGIN"), &TFormCLBR::SetClbrOrinoHallBeginClick);
    add(m_hallPanel, "SetClbrOrinoHallPos1", tr("H.POS 1"), &TFormCLBR::SetClbrOrinoHallPos1Click);
    add(m_hallPanel, "SetClbrOrinoHallPos2", tr("H.POS 2"), &TFormCLBR::SetClbrOrinoHallPos2Click);
    add(m_hallPanel, "SetClbrOrinoHallPos3", tr("H.POS 3"), &TFormCLBR::SetClbrOrinoHallPos3Click);
    add(m_hallPanel, "SetClbrOrinoHallEnd", tr("H.END"), &TFormCLBR::SetClbrOrinoHallEndClick);
    m_triggerPanel = subPanel("grip_panel_trigger", tr("Orin grip trigger calibration #2"));
    add(m_triggerPanel, "SetClbrOrinoTrigBegin", tr("T.POS 1"), &TFormCLBR::SetClbrOrinoTrigBeginClick);
    add(m_triggerPanel, "SetClbrOrinoTrigPos2", tr("T.POS 2"), &TFormCLBR::SetClbrOrinoTrigPos2Click);
    add(m_triggerPanel, "SetClbrOrinoTrigEnd", tr("T.POS 3"), &TFormCLBR::SetClbrOrinoTrigEndClick);
    m_throttlePanel = subPanel("grip_panel_throttle", tr("Throttle trigger calibration"));
    add(m_throttlePanel, "SetClbtThrCm3Trigger1", tr("T.POS LEFT"), &TFormCLBR::SetClbtThrCm3Trigger1Click);
    add(m_throttlePanel, "SetClbtThrCm3Trigger2", tr("T.POS RIGHT"), &TFormCLBR::SetClbtThrCm3Trigger2Click);
    auto *subs = new QHBoxLayout;
    for (QWidget *w : { m_hallPanel, m_triggerPanel, m_throttlePanel })
        subs->addWidget(w);
    subs->addStretch();
    rows->addLayout(subs);
    panel->setVisible(m_settings.showPcb);
    return panel;
}

// The offsets are stored because later restarts, from the button or a hall measurement, need them
// again.
void TFormCLBR::open(const std::optional<kxr::AppliedOffsets> &applied)
{
    m_applied = applied;
    if (deviceController())
        deviceController()->setPollInterval(m_settings.timerIntervalClbr);
    // The connection outlives a visit to the page. Without m_linked a second visit would connect
    // again and each status would be measured twice. If there is no controller yet, the next
    // open() tries again.
    if (deviceController() && !m_linked) {
        m_linked = true;
        connect(deviceController(), &DeviceController::status, this, &TFormCLBR::FormClbrUpdaterTimer);
    }
    BtnClearClbrClick();
    updateVisibility();
    move(8, 8);
    show();
    raise();
}

void TFormCLBR::updateVisibility()
{
    // the statistics take the instructions' place in debug mode
    m_statistics->setVisible(m_settings.debug);
    m_instructions->setVisible(!m_settings.debug);
    m_grip->setVisible(m_settings.showPcb);
    // Step 4 asks the user to save to the device by hand, which is pointless when saving the
    // calibration already triggers it.
    if (auto *help4 = findChild<QWidget *>("lbl_help4"))
        help4->setVisible(!m_settings.autoSaveCalibration);
    m_debugText->setVisible(m_settings.factory != 0);
}

// Starts the measurement over from the document and refills the rows from it. measureHall() and
// the last trigger step run it too, so it drops a trigger sequence in progress but leaves m_hall
// alone: clearing that here would lose the hall positions already captured.
void TFormCLBR::BtnClearClbrClick()
{
    m_triggerRow = -1;
    m_measurement.restart(m_doc, m_applied);
    for (std::size_t r = 1; r <= kxr::kCalibrationRows; ++r) {
        const kxr::CalibrationRow &row = m_measurement.row(r);
        Row &w = m_rows[r - 1];
        for (QWidget *c : w.all())
            c->setVisible(row.shown);
        // Without the blocker, setChecked() would fire toggled and write the value straight back
        // into the measurement it came from.
        const QSignalBlocker block(w.enable);
        w.enable->setChecked(row.enabled);
        w.name->setText(QString::fromStdString(row.name));
        w.sensor->setText(QString::fromStdString(row.sensorText()));
        const auto type = kxr::vocab::kCalibrationTypes.find(row.calibrationType);
        // A type that the vocabulary does not know gives index -1, which leaves the box without a
        // selection.
        w.calibration->setCurrentIndex(type ? static_cast<int>(*type) : -1);
        w.board->setCurrentIndex(static_cast<int>(row.board));
        showRow(r);
    }

    // the grip sub-panel that fits the board on port 1
    const int board = m_doc.selected(kxr::selectControl("sr_01_typ"));
    m_hallPanel->setVisible(board == static_cast<int>(kxr::board::kOrin));
    m_triggerPanel->setVisible(
        board == static_cast<int>(kxr::board::kOrinVantorL) || board == static_cast<int>(kxr::board::kOrinVantorR));
    m_throttlePanel->setVisible(board == static_cast<int>(kxr::board::kThrottleLeftV2));
    // isVisible() would be false here while the page itself is still hidden, as it is when open()
    // calls this. isVisibleTo() asks only whether the sub-panel would show once the grip panel
    // does. If one fits, the port number is taken from the profile.
    if (m_hallPanel->isVisibleTo(m_grip) || m_triggerPanel->isVisibleTo(m_grip) || m_throttlePanel->isVisibleTo(m_grip))
        m_port->setValue(static_cast<int>(m_doc.digit(kxr::digitControl("sr_01_dat"))));
    m_debugText->clear();
    m_measuring = true;
}

// The signal stays connected after the page is left, so this check is what stops a late status
// from changing a measurement that was saved or cancelled.
void TFormCLBR::FormClbrUpdaterTimer(const kxr::LiveStatus &status)
{
    if (!m_measuring || !isVisible())
        return;
    m_measurement.tick(status.raw, m_settings.showPcb);
    showRows();
}

void TFormCLBR::showRows()
{
    for (std::size_t r = 1; r <= kxr::kCalibrationRows; ++r)
        showRow(r);
    m_debugText->setText(QString::fromStdString(m_measurement.debugText()));
}

// Copies one measured row into its widgets. Hidden rows are skipped, so their widgets keep older
// contents until a restart shows them.
void TFormCLBR::showRow(std::size_t r)
{
    const kxr::CalibrationRow &row = m_measurement.row(r);
    Row &w = m_rows[r - 1];
    if (!row.shown)
        return;
    w.raw->setText(QString::number(row.raw));
    w.bar->show(row.barMin, row.barPosition, row.barMax, qcolour(row.colour));
    // Same order as the first five statistics captions, MIN to RNG; MAG and OFST follow as texts
    // at 5 and 6.
    const long long values[] = { row.min, row.minC, row.cMax, row.max, row.range };
    for (int i = 0; i < 5; ++i)
        w.stats[static_cast<std::size_t>(i)]->setText(QString::number(values[i]));
    w.stats[5]->setText(QString::fromStdString(row.mag));
    w.stats[6]->setText(QString::fromStdString(std::string(kxr::offsetSuggestionText(row.suggestion))));
}

// Measuring stops first, so the rows stay as they were when the button was pressed. The lines that
// save() returns go to the trace.
void TFormCLBR::BtnSaveClbrClick()
{
    m_measuring = false;
    const bool any = m_measurement.activeRows() > 0;
    for (const std::string &line : m_measurement.save(m_doc))
        kxr::Trace::tool(line);
    // The page is left before the device save is requested, so closed() and unlockMainWindow() are
    // emitted ahead of saveToDevice(). With no active row there is no such request, even with
    // auto-save on.
    leave();
    if (any && m_settings.autoSaveCalibration)
        emit saveToDevice();
}

void TFormCLBR::BtnCancelClbrClick()
{
    m_measuring = false;
    leave();
}

void TFormCLBR::leave()
{
    hide();
    if (deviceController())
        deviceController()->setPollInterval(0);
    emit closed();
    emit unlockMainWindow();
}

// ---- grip sensor commands

void TFormCLBR::sendGrip(
    QPushButton *button, kxr::grip::Button command, int value, int second, const std::function<void()> &after)
{
    // The casts keep the low eight bits, so callers must pass 0 to 255; 300 would go out as 44.
    const auto reports
        = kxr::grip::reportsFor(command, static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(second));
    // Read here and captured by value, because the first lambda runs on the worker, where widgets
    // must not be touched.
    const auto port = static_cast<std::uint16_t>(m_port->value());
    if (button)
        kxr::theme::setButtonColours(button, kButtonBusy, kxr::theme::kText);
    const bool started = deviceController()
        && deviceController()->transaction<kxr::Status>(
            [port, reports](kxr::ControllerSession &s) { return s.sendGripReports(port, reports); },
            [button, after](const kxr::Status &) {
                // a failed pass-through is not reported: the board shows whether it took it
                if (button)
                    kxr::theme::setButtonColours(button, kButtonIdle, kxr::theme::kText);
                // Runs after a failed status as well as a good one, so a follow-up must not assume
                // that the board took the command.
                if (after)
                    after();
            });
    // Nothing was started, for instance because there is no controller, so the button gets its
    // idle colour back here.
    if (!started && button)
        kxr::theme::setButtonColours(button, kButtonIdle, kxr::theme::kText);
}

// Collects raw samples on the worker, then replays them through the measurement in the completion
// and calls captured, which reads the midpoints. The callback is called without a check, so it
// must not be empty.
void TFormCLBR::measureHall(QPushButton *button, bool sendPos2, const std::function<void()> &captured)
{
    // Restarting keeps the travel of an earlier position out of this midpoint. It also cancels a
    // trigger sequence and may set the port from the profile, which is why the port is read after
    // it.
    BtnClearClbrClick();
    // An interval of zero or less falls back to 50; a setting of 20 is used as it is.
    const int every = m_settings.timerIntervalClbr > 0 ? m_settings.timerIntervalClbr : 50;
    const auto port = static_cast<std::uint16_t>(m_port->value());
    using Samples = std::vector<std::array<std::uint16_t, kxr::StatusReport::kAxes>>;
    if (button)
        kxr::theme::setButtonColours(button, kButtonBusy, kxr::theme::kText);
    const bool started = deviceController()
        && deviceController()->transaction<Samples>(
            [every, port, sendPos2](kxr::ControllerSession &s) {
                // Sampling comes before the report, and the report is skipped if the connection
                // was lost meanwhile; the samples gathered are returned either way.
                Samples samples = s.sampleRaw(kxr::grip::kHallMeasureTime, kxr::Clock::Duration(every));
                if (sendPos2 && s.connected()) {
                    const auto reports = kxr::grip::reportsFor(kxr::grip::Button::HallPos2);
                    // the samples stand on their own; a lost report is only traced
                    if (auto st = s.sendGripReports(port, reports); !st)
                        kxr::Trace::tool("H.POS : " + st.error());
                }
                return samples;
            },
            [this, button, captured](const Samples &samples) {
                // The samples are ticked in the order they were taken, and all of them before
                // captured() runs, since it reads the finished rows.
                for (const auto &raw : samples)
                    m_measurement.tick(raw, m_settings.showPcb);
                showRows();
                if (button)
                    kxr::theme::setButtonColours(button, kButtonIdle, kxr::theme::kText);
                captured();
            });
    if (!started && button)
        kxr::theme::setButtonColours(button, kButtonIdle, kxr::theme::kText);
}

// sender() is only set while a slot runs through a signal. Called directly, a slot gets null here,
// and sendGrip() and measureHall() then just leave out the colouring.
static QPushButton *sent(QObject *sender)
{
    return qobject_cast<QPushButton *>(sender);
}

// Sends what the spin box holds at the click. Unlike the RGB boxes, changing a hall box sends
// nothing by itself.
void TFormCLBR::SetClbrOrinoHall1Click()
{
    sendGrip(sent(sender()), kxr::grip::Button::SetHall1, m_halls[0]->value());
}

void TFormCLBR::SetClbrOrinoHall2Click()
{
    sendGrip(sent(sender()), kxr::grip::Button::SetHall2, m_halls[1]->value());
}

void TFormCLBR::SetClbrOrinoHall3Click()
{
    sendGrip(sent(sender()), kxr::grip::Button::SetHall3, m_halls[2]->value());
}

// Looks the button up by name because this also runs from the spin box's change, when the sender
// is not a button.
void TFormCLBR::SetClbrLEDRGB1Click()
{
    sendGrip(findChild<QPushButton *>("SetClbrLEDRGB1"), kxr::grip::Button::SetRgb1, m_rgb[0]->value());
}

void TFormCLBR::SetClbrLEDRGB2Click()
{
    sendGrip(findChild<QPushButton *>("SetClbrLEDRGB2"), kxr::grip::Button::SetRgb2, m_rgb[1]->value());
}

// Sends on each change, also while typing: by default a QSpinBox reports every digit, so entering
// 150 over 100 sends 1, 15 and 150.
void TFormCLBR::ClbrLEDRGB1Change()
{
    SetClbrLEDRGB1Click();
}

void TFormCLBR::ClbrLEDRGB2Change()
{
    SetClbrLEDRGB2Click();
}

// Forgets the earlier positions at once, without waiting for the command to finish.
void TFormCLBR::SetClbrOrinoHallBeginClick()
{
    sendGrip(sent(sender()), kxr::grip::Button::HallBegin);
    m_hall = {};
}

// The lambda stores its value only when the samples are in, so p1 is not yet valid when this
// returns.
void TFormCLBR::SetClbrOrinoHallPos1Click()
{
    measureHall(sent(sender()), false, [this] { m_hall.p1 = m_measurement.row(kxr::grip::kHallRowA).midpoint(); });
}

// The middle position is read on both rows: p2a pairs with p1 on row A, p2b with p3 on row B. This
// is the one position that also sends a report after sampling.
void TFormCLBR::SetClbrOrinoHallPos2Click()
{
    measureHall(sent(sender()), true, [this] {
        m_hall.p2a = m_measurement.row(kxr::grip::kHallRowA).midpoint();
        m_hall.p2b = m_measurement.row(kxr::grip::kHallRowB).midpoint();
    });
}

void TFormCLBR::SetClbrOrinoHallPos3Click()
{
    measureHall(sent(sender()), false, [this] { m_hall.p3 = m_measurement.row(kxr::grip::kHallRowB).midpoint(); });
}

// Works out both thresholds from the four stored midpoints, shows them in the hall boxes and sends
// them in one command. A position not measured since H.BEGIN goes in with its default value, so
// all three have to be taken first.
void TFormCLBR::SetClbrOrinoHallEndClick()
{
    const auto t = kxr::grip::hallEndThresholds(m_hall.p1, m_hall.p2a, m_hall.p2b, m_hall.p3);
    m_halls[0]->setValue(t.hall1);
    m_halls[1]->setValue(t.hall2);
    sendGrip(sent(sender()), kxr::grip::Button::HallEnd, t.hall1, t.hall2);
}

// Notes the trigger's row for the next two steps; -1 means no such axis is configured, and nothing
// is sent. The row is looked up again on each begin, so a changed configuration is picked up.
void TFormCLBR::SetClbrOrinoTrigBeginClick()
{
    const auto row = m_measurement.triggerRow();
    m_triggerRow = row ? static_cast<int>(*row) : -1;
    if (m_triggerRow < 0) {
        TFormMSG::notice(this, tr("ERROR. No ORIN/Axis#2 axis configured."));
        return;
    }
    sendGrip(sent(sender()), kxr::grip::Button::TriggerPos1);
}

// A restart of the measurement sets m_triggerRow back to -1, so this step is refused after one
// until the sequence begins again.
void TFormCLBR::SetClbrOrinoTrigPos2Click()
{
    if (m_triggerRow < 0) {
        TFormMSG::notice(this, tr("ERROR. No ORIN/Axis#2 axis configured."));
        return;
    }
    sendGrip(sent(sender()), kxr::grip::Button::TriggerPos2);
}

void TFormCLBR::SetClbrOrinoTrigEndClick()
{
    if (m_triggerRow < 0) {
        TFormMSG::notice(this, tr("ERROR. No ORIN/Axis#2 axis configured."));
        return;
    }
    // Cleared before sending, so a second press is refused until T.POS 1 is pressed again. The
    // measurement restarts only when the transaction completes.
    m_triggerRow = -1;
    sendGrip(sent(sender()), kxr::grip::Button::TriggerPos3, 0, 0, [this] { BtnClearClbrClick(); });
}

// The throttle positions stand alone: each click sends one command and needs no earlier step or
// stored state.
void TFormCLBR::SetClbtThrCm3Trigger1Click()
{
    sendGrip(sent(sender()), kxr::grip::Button::ThrottleLeft);
}

void TFormCLBR::SetClbtThrCm3Trigger2Click()
{
    sendGrip(sent(sender()), kxr::grip::Button::ThrottleRight);
}
