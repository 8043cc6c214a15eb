#include "tool/pages/firmware/uFormFMW.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>

#include "device/firmware/page_file.h"
#include "device/protocol/config_transfer.h"
#include "device/session/controller_session.h"
#include "jobs/job_runner.h"
#include "platform/paths.h"
#include "tool/dialogs/uFormMSG.h"
#include "tool/session/device_controller.h"
#include "tool/widgets/page_controls.h"
#include "tool/widgets/theme.h"
#include "tool/widgets/ui_text.h"

namespace {

const QColor kIdleFidColour(0x16, 0x6B, 0xB9); // 12152342
const QColor kRunningFidColour(0xC8, 0x1E, 0x1E);

// a double-click clears the log
class FirmwareLog : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    // The event is not passed to the base class, so a double-click selects no word. clear() works
    // although the log is read-only, because that flag limits only the user's editing.
    void mouseDoubleClickEvent(QMouseEvent *) override { clear(); }
};

} // namespace

TFormFMW::TFormFMW(QWidget *parent, ControllerFirmware &firmware)
    : PageWindow("FormFMW", tr("FIRMWARE"), parent)
    , m_firmware(firmware)
{
    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(buildControllerUpdate(), 1);
    columns->addLayout(left, 3);
    auto *right = new QVBoxLayout;
    right->addWidget(buildIdentity());
    m_gripSlot = new QVBoxLayout;
    m_gripSlot->setObjectName("grip_slot");
    right->addLayout(m_gripSlot);
    right->addStretch();
    columns->addLayout(right, 2);
    body()->addLayout(columns, 1);

    connect(
        &m_firmware, &ControllerFirmware::logLine, this, [this](const std::string &line) { appendLog(uiText(line)); });
    connect(&m_firmware, &ControllerFirmware::lastLogLineReplaced, this,
        [this](const std::string &line) { replaceLastLog(uiText(line)); });
    connect(&m_firmware, &ControllerFirmware::stateChanged, this, &TFormFMW::applyRules);
    connect(&m_firmware, &ControllerFirmware::finished, this, &TFormFMW::stepFinished);
    connect(&m_firmware, &ControllerFirmware::hardwareKeyChanged, m_hwid, &QLabel::setText);
    connect(&m_firmware, &ControllerFirmware::identityStamped, this, [this](const kxr::IdentityStamp &stamp) {
        paintIdentityButton(m_btnResetFid, false);
        if (stamp.read)
            showIdentity(stamp.words);
    });
    connect(&m_firmware, &ControllerFirmware::identityRead, this, [this](const kxr::IdentityRead &r) {
        paintIdentityButton(m_btnReadFid, false);
        if (!r.status) {
            TFormMSG::notice(this, uiText(r.status.error()));
            return;
        }
        showIdentity(r.words);
        TFormMSG::notice(this, uiText(r.message));
    });
    connect(&m_firmware, &ControllerFirmware::identityWritten, this, [this](const kxr::IdentityWrite &w) {
        paintIdentityButton(m_btnWriteFid, false);
        TFormMSG::notice(this, uiText(w.status ? w.message : w.status.error()));
    });
}

void TFormFMW::stepFinished(const ControllerFirmware::Outcome &outcome)
{
    // the flash and the restart tell their story in the log; leaving the bootloader may not
    if (outcome.step == ControllerFirmware::Step::LeaveBootloader
        && outcome.result == ControllerFirmware::Result::Failed)
        TFormMSG::notice(this, uiText(outcome.message));
    applyRules();
}

QGroupBox *TFormFMW::buildControllerUpdate()
{
    auto *box = named(new QGroupBox(tr("Controller firmware update"), this), "grp_cntr_update");
    auto *v = new QVBoxLayout(box);
    auto button = [box](const char *objectName, const QString &text) {
        auto *b = named(new QPushButton(text, box), objectName);
        b->setMinimumHeight(30);
        return b;
    };
    m_btnOpenBL = button("btnOpenBL", tr("Open firmware update mode"));
    m_btnStart = button("btnStartFirmware", tr("Start firmware update"));
    m_btnClose = button("btnCloseBL", tr("Close firmware update mode"));
    m_btnReset = button("btnResetCnf", tr("Reset device profile (go to factory default settings)"));
    m_btnAuto = button("btnAutoFirmware", tr("Start auto firmware update"));
    m_btnAuto->setMinimumHeight(40);
    for (QPushButton *b : { m_btnOpenBL, m_btnStart, m_btnClose, m_btnReset, m_btnAuto })
        v->addWidget(b);
    connect(m_btnOpenBL, &QPushButton::clicked, this, &TFormFMW::btnOpenBLClick);
    connect(m_btnStart, &QPushButton::clicked, this, &TFormFMW::btnStartFirmwareClick);
    connect(m_btnClose, &QPushButton::clicked, this, &TFormFMW::btnCloseBLClick);
    connect(m_btnReset, &QPushButton::clicked, this, &TFormFMW::btnResetCnfClick);
    // Signal to signal: this page does not run the automatic update itself, it only passes the
    // press on.
    connect(m_btnAuto, &QPushButton::clicked, this, &TFormFMW::autoFirmwareRequested);

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(caption(tr("Firmware file"), box));
    m_file = named(new QLineEdit("-", box), "CntrFileFirm");
    fileRow->addWidget(m_file, 1);
    auto *browse = named(new QPushButton(tr("..."), box), "btnCntrFileFirm");
    fileRow->addWidget(browse);
    v->addLayout(fileRow);
    // Connected after the field got its initial "-", so building the page does not report that
    // placeholder as a chosen file.
    connect(m_file, &QLineEdit::textChanged, this, &TFormFMW::CntrFileFirmChange);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, tr("KXR Firmware files"),
            QFileInfo(m_file->text()).path(), tr("KELDAR Controller Firmware (HEXC) (*.hexc)"));
        // A cancelled dialog returns an empty string and the old name stays. A chosen name goes
        // through setText(), so it is cleaned and reported by CntrFileFirmChange() just like a
        // typed one.
        if (!file.isEmpty())
            m_file->setText(file);
    });

    m_log = named(new FirmwareLog(box), "LogFirmware");
    m_log->setReadOnly(true);
    // Beyond 5000 lines the oldest are dropped, so a saved log holds at most the last 5000.
    m_log->setMaximumBlockCount(5000);
    connect(m_log, &QPlainTextEdit::textChanged, this, &TFormFMW::logChanged);
    v->addWidget(m_log, 1);
    m_btnSaveLog = button("btnSaveLog", tr("Save log to file"));
    v->addWidget(m_btnSaveLog, 0, Qt::AlignRight);
    connect(m_btnSaveLog, &QPushButton::clicked, this, &TFormFMW::btnSaveLogClick);
    return box;
}

QGroupBox *TFormFMW::buildIdentity()
{
    m_identity = named(new QGroupBox(tr("Firmware identity"), this), "uid_panel");
    auto *grid = new QGridLayout(m_identity);
    // Four fields to a row: i = 5 becomes "id_factory_6" in row 1, column 1. Rows 0 and 1 hold
    // eight words; a ninth (i = 8) would land in row 2, column 0, on top of the "Block" caption,
    // so the rows below must move if kIdentityShownWords grows past 8.
    for (std::size_t i = 0; i < m_idFields.size(); ++i) {
        auto *f = named(new QSpinBox(m_identity), name("id_factory_", static_cast<int>(i) + 1));
        // The range is exactly 16 bits, which is what lets shownIdentity() narrow the values
        // without loss.
        f->setRange(0, 0xFFFF);
        f->setDisplayIntegerBase(16);
        m_idFields[i] = f;
        grid->addWidget(f, static_cast<int>(i / 4), static_cast<int>(i % 4));
    }
    m_idBlock = named(new QSpinBox(m_identity), "id_factory_adr");
    m_idBlock->setRange(0, kxr::IdentityReport::kBlocks - 1);
    grid->addWidget(caption(tr("Block"), m_identity), 2, 0);
    grid->addWidget(m_idBlock, 2, 1);
    m_btnResetFid = named(new QPushButton(tr("RESET FID"), m_identity), "BtnResetFID");
    m_btnReadFid = named(new QPushButton(tr("READ FID"), m_identity), "BtnReadFID");
    m_btnWriteFid = named(new QPushButton(tr("WRITE FID"), m_identity), "BtnWriteFID");
    grid->addWidget(m_btnResetFid, 3, 0);
    grid->addWidget(m_btnReadFid, 3, 1);
    grid->addWidget(m_btnWriteFid, 3, 2);
    for (QPushButton *b : { m_btnResetFid, m_btnReadFid, m_btnWriteFid })
        paintIdentityButton(b, false);
    connect(m_btnResetFid, &QPushButton::clicked, this, &TFormFMW::BtnResetFIDClick);
    connect(m_btnReadFid, &QPushButton::clicked, this, &TFormFMW::BtnReadFIDClick);
    connect(m_btnWriteFid, &QPushButton::clicked, this, &TFormFMW::BtnWriteFIDClick);
    grid->addWidget(caption(tr("HWID"), m_identity), 4, 0);
    m_hwid = named(new QLabel(m_identity), "hwidkey");
    m_hwid->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(m_hwid, 4, 1, 1, 3);
    return m_identity;
}

void TFormFMW::contextSet()
{
    // Settings can be read only once the context is there, hence not in the constructor. If the
    // stored name differs from the field's text, setText() also emits firmwareFileChanged, so the
    // listener hears the loaded name back; an empty stored name is shown, and reported, as "-".
    const QString stored = QString::fromStdString(settings().firmwareFile);
    m_file->setText(stored.isEmpty() ? QStringLiteral("-") : stored);
    applyRules();
}

void TFormFMW::deviceControllerSet()
{
    // the manual steps follow what is connected, also while the page is on show
    connect(deviceController(), &DeviceController::connected, this, &TFormFMW::applyRules);
    connect(deviceController(), &DeviceController::dropped, this, &TFormFMW::applyRules);
}

void TFormFMW::activate()
{
    applyRules();
}

void TFormFMW::applyView(const kxr::ViewState &view)
{
    PageWindow::applyView(view);
    applyRules();
}

void TFormFMW::applyRules()
{
    const bool joystick = deviceController() && deviceController()->joystickConnected();
    const bool boot = deviceController() && deviceController()->bootloaderConnected();
    const bool debug = hasContext() && settings().debug;
    const bool flashing = m_firmware.flashing();
    m_btnOpenBL->setEnabled(joystick && !flashing);
    for (QPushButton *b : { m_btnStart, m_btnClose, m_btnReset })
        b->setEnabled(boot && !flashing);
    for (QPushButton *b : { m_btnOpenBL, m_btnStart, m_btnClose, m_btnReset })
        b->setVisible(debug);
    m_btnAuto->setVisible(!debug);
    m_identity->setVisible(hasContext() && windowState().factory_mode != 0);
}

void TFormFMW::appendLog(const QString &line)
{
    m_log->appendPlainText(line);
    // appendPlainText() follows the text only if the view was already at the bottom; this jumps to
    // the newest line even after the user scrolled up.
    m_log->verticalScrollBar()->setValue(m_log->verticalScrollBar()->maximum());
}

void TFormFMW::replaceLastLog(const QString &line)
{
    // An empty document still has one empty block, so emptiness is tested on the document; the
    // text then simply becomes the first line.
    if (m_log->document()->isEmpty()) {
        appendLog(line);
        return;
    }
    QTextCursor c(m_log->document()->lastBlock());
    c.select(QTextCursor::BlockUnderCursor);
    c.movePosition(QTextCursor::StartOfBlock);
    // These two moves set the final selection: the last block's text alone. BlockUnderCursor also
    // takes in the separator before the block, and inserting over that would join the line to the
    // previous one. With "Erase" and "10%" in the log, replacing by "20%" leaves "Erase" and "20%"
    // on separate lines.
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(line);
    m_log->verticalScrollBar()->setValue(m_log->verticalScrollBar()->maximum());
}

void TFormFMW::appendToLastLog(const QString &text)
{
    QTextCursor c(m_log->document());
    // Inserts at the very end without starting a new block, so the text continues the last line.
    // Unlike the other two log operations it does not scroll.
    c.movePosition(QTextCursor::End);
    c.insertText(text);
}

void TFormFMW::clearLog()
{
    m_log->clear();
    // Sent in addition to the log's own textChanged, so a listener may be called twice for one
    // clear and should treat the signal as a plain refresh.
    emit logChanged();
}

QString TFormFMW::logText() const
{
    return m_log->toPlainText();
}

kxr::Status TFormFMW::saveLog(const QString &path) const
{
    // toPlainText() puts line breaks only between lines, so the last one is ended here. The text
    // is written as UTF-8, and a failure is returned for the caller to show.
    return kxr::paths::writeFileAtomically(path.toStdString(), (logText() + "\n").toStdString());
}

void TFormFMW::btnSaveLogClick()
{
    const QString suggested = "KXR-firmware-log-" + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss") + ".txt";
    const QString file
        = QFileDialog::getSaveFileName(this, tr("Save log to file"), suggested, tr("Text files (*.txt)"));
    if (file.isEmpty())
        return;
    if (kxr::Status st = saveLog(file); !st)
        TFormMSG::notice(this, tr("The log could not be saved: %1").arg(uiText(st.error())));
}

QString TFormFMW::firmwareFileText() const
{
    return m_file->text();
}

bool TFormFMW::firmwareFileExists() const
{
    // False for a folder and for an empty field, and for the "-" placeholder unless a file of that
    // name exists.
    return QFileInfo(m_file->text()).isFile();
}

QLayout *TFormFMW::gripPanelSlot() const
{
    return m_gripSlot;
}

void TFormFMW::toggleGripPanel()
{
    for (int i = 0; i < m_gripSlot->count(); ++i) {
        if (QWidget *grip = m_gripSlot->itemAt(i)->widget()) {
            // isHidden() tells whether the panel itself was hidden. isVisible() would also be
            // false while the page is not on screen, and the toggle would then show a panel that
            // is already switched on.
            const bool show = grip->isHidden();
            grip->setVisible(show);
            grip->setEnabled(show);
        }
    }
}

void TFormFMW::CntrFileFirmChange(const QString &text)
{
    QString clean = text;
    clean.remove('"').remove('\'');
    if (clean != text) {
        const int at = m_file->cursorPosition();
        m_file->setText(clean); // comes back here once, with nothing left to strip
        m_file->setCursorPosition(std::min<int>(at, static_cast<int>(clean.size())));
        return;
    }
    changeSetting(kxr::setting::FirmwareFile, clean.toStdString());
}

void TFormFMW::btnOpenBLClick()
{
    if (!deviceController() || !deviceController()->joystickConnected())
        return;
    if (deviceController()->bootloaderConnected()) {
        TFormMSG::notice(this, tr("Warning, another device is already connected with the Bootloader mode."));
        return;
    }
    m_firmware.enterBootloader();
}

void TFormFMW::btnStartFirmwareClick()
{
    m_firmware.flash(m_file->text().toStdString());
}

void TFormFMW::btnCloseBLClick()
{
    m_firmware.leaveBootloader();
}

void TFormFMW::btnResetCnfClick()
{
    m_firmware.factoryReset();
}

void TFormFMW::reportInterruptedFlash()
{
    // Only advises; nothing is sent or started. The buttons named in the text follow applyRules():
    // the automatic one normally, the single steps in the debug view.
    const QString file = m_file->text();
    appendLog(tr("A controller is waiting in firmware update mode: its last firmware update did not finish."));
    appendLog(tr("To finish it, press \"Start auto firmware update\" (debug view: \"Start firmware update\", then "
                 "\"Close firmware update mode\") with the firmware file %1.")
                  .arg(file));
}

void TFormFMW::paintIdentityButton(QPushButton *b, bool running)
{
    kxr::theme::setButtonColours(b, running ? kRunningFidColour : kIdleFidColour, Qt::white);
    // Painted at once instead of through the event loop, so the running colour shows even if the
    // work that follows runs inline and holds up the window.
    b->repaint();
}

void TFormFMW::showIdentity(const kxr::IdentityWords &words)
{
    // `words` must hold at least as many entries as there are fields; any further ones are not
    // shown.
    for (std::size_t i = 0; i < m_idFields.size(); ++i)
        m_idFields[i]->setValue(words[i]);
}

std::array<std::uint16_t, kxr::kIdentityShownWords> TFormFMW::shownIdentity() const
{
    std::array<std::uint16_t, kxr::kIdentityShownWords> out {};
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::uint16_t>(m_idFields[i]->value());
    return out;
}

void TFormFMW::BtnResetFIDClick()
{
    paintIdentityButton(m_btnResetFid, true);
    if (!m_firmware.stampIdentity())
        paintIdentityButton(m_btnResetFid, false);
}

void TFormFMW::BtnReadFIDClick()
{
    paintIdentityButton(m_btnReadFid, true);
    if (!m_firmware.readIdentity(static_cast<std::uint8_t>(m_idBlock->value())))
        paintIdentityButton(m_btnReadFid, false);
}

void TFormFMW::BtnWriteFIDClick()
{
    paintIdentityButton(m_btnWriteFid, true);
    if (!m_firmware.writeIdentity(static_cast<std::uint8_t>(m_idBlock->value()), shownIdentity()))
        paintIdentityButton(m_btnWriteFid, false);
}
