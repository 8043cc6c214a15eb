/*
 * Builds the row below the work area and keeps its values current. The PCB box follows the profile
 * document through a listener, while voltage, uptime and lifetime are written by the show methods
 * as the device status comes in or the controller goes. The tool buttons are only made here;
 * whoever owns the row connects them through toolButton().
 */
#include "tool/shell/status_row.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "core/profile/vocabulary.h"
#include "tool/widgets/theme.h"
#include "tool/widgets/ui_text.h"

namespace {

// uFormMain.cpp holds the same three numbers for the work area, so a change must be made in both
// places.
constexpr int kWidth = 1369;
constexpr int kWorkTop = 118;
constexpr int kWorkHeight = 594;

// Status values arrive several times a second and often repeat, so a label is written only when
// its text differs.
void setTextIfChanged(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}

} // namespace

StatusRow::StatusRow(QWidget *window, kxr::ProfileDocument &doc)
    : QFrame(window)
{
    setObjectName("pnl_status");
    // The top is 118 + 594 + 6 = 718 and the width 1369 - 16 = 1353, which leaves 8 pixels on
    // either side.
    setGeometry(8, kWorkTop + kWorkHeight + 6, kWidth - 16, 28);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(8);
    // Adds a caption and its widget to the end of the layout, so the order of the calls is the
    // order on the row.
    auto field = [&](const QString &caption, QWidget *w) {
        auto *l = new QLabel(caption, this);
        kxr::theme::setTextColour(l, QColor(0x9a, 0x9a, 0x9a));
        layout->addWidget(l);
        layout->addWidget(w);
    };
    auto *pcb = new QComboBox(this);
    pcb->setObjectName("dev_pcb");
    for (const std::string_view item : kxr::vocab::kPcbs.items())
        pcb->addItem(uiText(item));
    pcb->setEnabled(false); // shows what the controller reports; not an editor
    // The listener keeps a plain pointer to the box, so the document must not report changes after
    // the row is gone. Changes of other controls are ignored, and a negative index shows the first
    // item.
    doc.addListener([pcb](const kxr::DocumentChange &change) {
        if (auto *c = std::get_if<kxr::ControlChange>(&change); c && c->control == kxr::selectControl("dev_pcb").index)
            pcb->setCurrentIndex(std::max(0, c->after.value.index));
    });
    pcb->setMinimumWidth(130);
    field(tr("PCB"), pcb);
    auto value = [&](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        l->setMinimumWidth(90);
        kxr::theme::setColours(l, QColor(0x1e, 0x1e, 0x1e), kxr::theme::kText);
        kxr::theme::setBorder(l, QColor(0x3d, 0x3d, 0x3d));
        l->setContentsMargins(6, 2, 6, 2);
        return l;
    };
    m_vcc = value("joy_vcc", tr("-.-- V"));
    m_uptime = value("joy_uptime", "--:--:--");
    m_lifetime = value("joy_lifetime", "-");
    field(tr("Power"), m_vcc);
    field(tr("Uptime"), m_uptime);
    field(tr("Lifetime"), m_lifetime);
    layout->addStretch();
    // outside tools; the host's own game-controller view is a window of this tool
    const std::pair<const char *, const char *> tools[] = {
        { "Windows_Joysticks", QT_TR_NOOP("System joystick test") },
        { "btn_KXR_JoyTester", QT_TR_NOOP("KXR JOY TESTER") },
        { "Direct_Input_Viewer", QT_TR_NOOP("Direct Input Viewer") },
    };
    // toolButton() uses the Tool value as the index, so the table must keep the order of that enum
    // and have one entry for each place in m_tools.
    for (std::size_t i = 0; i < m_tools.size(); ++i) {
        auto *b = new QPushButton(tr(tools[i].second), this);
        b->setObjectName(tools[i].first);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumWidth(130);
        layout->addWidget(b);
        m_tools[i] = b;
    }
}

// Texts are compared one by one, the voltage's colours by the alarm flag they were last set for.
// That flag starts empty, which equals neither true nor false, so the first status sets the
// colours in any case.
void StatusRow::showStatus(const kxr::LiveStatus &s)
{
    setTextIfChanged(m_uptime, QString::fromStdString(s.uptimeText));
    setTextIfChanged(m_lifetime, QString::fromStdString(s.lifetimeText));
    setTextIfChanged(m_vcc, QString::fromStdString(s.voltageText));
    // even an unchanged palette costs its comparison, ten times a second
    if (m_vccAlarm == s.voltageAlarm)
        return;
    m_vccAlarm = s.voltageAlarm;
    kxr::theme::setColours(m_vcc, s.voltageAlarm ? QColor(200, 30, 30) : QColor(37, 37, 37),
        s.voltageAlarm ? QColor(Qt::white) : QColor(85, 85, 85));
}

// The voltage label keeps the colours of the last status; only the texts change.
void StatusRow::showNoController()
{
    setTextIfChanged(m_uptime, "--:--:--");
    setTextIfChanged(m_lifetime, {});
    setTextIfChanged(m_vcc, {});
}

// Lifetime and voltage stay as last read.
void StatusRow::showUnplugged()
{
    setTextIfChanged(m_uptime, "--:--:--");
}
