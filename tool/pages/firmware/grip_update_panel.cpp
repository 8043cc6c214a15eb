#include "tool/pages/firmware/grip_update_panel.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <filesystem>

#include "core/files/intel_hex.h"
#include "tool/session/device_controller.h"
#include "tool/widgets/page_controls.h"
#include "tool/widgets/ui_text.h"

using namespace kxr;
using grip::BootCommand;

namespace {

constexpr int kDefaultPort = 5;
// The box starts at 0, which activePort takes as no port chosen.
constexpr int kMaxPort = 8;

// `f` on the window thread: at once when already there (and in the inline worker of the tests),
// queued from the device worker; dropped when the panel went meanwhile
void onWindow(QThread *window, const QPointer<GripUpdatePanel> &panel, std::function<void(GripUpdatePanel &)> f)
{
    // Owns copies of the pointer and the function. The pointer is tested when the call runs on the
    // window thread, not when it is posted, so the panel cannot vanish between the test and the
    // use.
    auto call = [panel, f = std::move(f)] {
        if (panel)
            f(*panel);
    };
    // Queued on the application object instead of the panel, so the worker never has to touch a
    // panel that may be going away. Queued calls run in the order they were posted, which keeps
    // log lines in sequence.
    if (QThread::currentThread() == window)
        call();
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}

QSpinBox *field(QWidget *parent, const QString &objectName, int maximum)
{
    auto *box = named(new QSpinBox(parent), objectName);
    box->setRange(0, maximum);
    return box;
}

} // namespace

// The image starts at full size, filled with 0xFF, so the single commands have bytes to work with
// before any file is loaded.
GripUpdatePanel::GripUpdatePanel(DeviceController *link, std::function<void(const QString &)> log, QWidget *parent)
    : QGroupBox(tr("Grip firmware update"), parent)
    , m_link(link)
    , m_log(std::move(log))
    , m_image(kFirmwareImageSize, 0xFF)
{
    setObjectName("grp_grip_update");
    auto *grid = new QGridLayout(this);
    grid->setSpacing(3);

    grid->addWidget(caption(tr("Grip/Board port"), this), 0, 0);
    sr_port = field(this, "sr_port", kMaxPort);
    sr_port->setValue(kDefaultPort);
    // Connected after the default is set, so building the panel does not announce a port change.
    connect(sr_port, &QSpinBox::valueChanged, this, &GripUpdatePanel::portChanged);
    grid->addWidget(sr_port, 0, 1);

    GripFileFirm = named(new QLineEdit(this), "GripFileFirm");
    connect(GripFileFirm, &QLineEdit::textChanged, this, [this](const QString &text) {
        const QString stripped = QString::fromStdString(grip::stripQuotes(text.toStdString()));
        if (stripped != text) {
            // Taken before setText, which moves the cursor to the end. If 8 characters shrink to
            // 6, a cursor at 8 goes to 6; a cursor at 1 would give -1, which is raised to 0 below.
            const int cursor = GripFileFirm->cursorPosition() - static_cast<int>(text.size() - stripped.size());
            GripFileFirm->setText(stripped); // comes back here once, already clean
            GripFileFirm->setCursorPosition(std::max(0, cursor));
            // The nested call caused by setText has already sent the stripped name, so the
            // unstripped one is not announced.
            return;
        }
        emit fileNameChanged(text);
    });
    grid->addWidget(GripFileFirm, 0, 2, 1, 4);
    auto *browse = named(new QPushButton(tr("..."), this), "BtnGripFileFirm");
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getOpenFileName(
            this, tr("KXR Firmware files"), fileName(), tr("KELDAR Grip Firmware (HEXB) (*.hexb)"));
        // A cancelled dialog returns an empty string, and the earlier name is then kept.
        if (!chosen.isEmpty())
            setFileName(chosen);
    });
    grid->addWidget(browse, 0, 6);

    struct Button {
        const char *text;
        const char *objectName;
        void (GripUpdatePanel::*handler)();
    };
    // QT_TR_NOOP only marks the texts for the translation tools; the translation itself happens in
    // add. The loop below relies on there being eight entries.
    const Button commands[] = {
        { QT_TR_NOOP("Cmd 01 VERSION"), "BtnSendCmdVer", &GripUpdatePanel::BtnSendCmdVerClick },
        { QT_TR_NOOP("Cmd 02 CalcCRC"), "BtnSendCmdCRC", &GripUpdatePanel::BtnSendCmdCRCClick },
        { QT_TR_NOOP("Cmd 03 ClrFlash"), "BtnSendCmdERS", &GripUpdatePanel::BtnSendCmdERSClick },
        { QT_TR_NOOP("Cmd 04 SetADR"), "BtnSendCmdSetADR", &GripUpdatePanel::BtnSendCmdSetADRClick },
        { QT_TR_NOOP("Cmd 05 SetPag1"), "BtnSendCmdSetPag1", &GripUpdatePanel::BtnSendCmdSetPag1Click },
        { QT_TR_NOOP("Cmd 06 SetPag2"), "BtnSendCmdSetPag2", &GripUpdatePanel::BtnSendCmdSetPag2Click },
        { QT_TR_NOOP("Cmd 07 WritePag"), "BtnSendCmdWritePag", &GripUpdatePanel::BtnSendCmdWritePagClick },
        { QT_TR_NOOP("Cmd 08 RST"), "BtnSendCmdRst", &GripUpdatePanel::BtnSendCmdRstClick },
    };
    const auto add = [this](const Button &b) {
        auto *button = named(new QPushButton(tr(b.text), this), b.objectName);
        connect(button, &QPushButton::clicked, this, b.handler);
        return button;
    };
    // Fills two rows of four below the port row: entry 5 lands in row 2, column 1.
    for (int i = 0; i < 8; ++i)
        grid->addWidget(add(commands[i]), 1 + i / 4, i % 4);

    const Button actions[] = {
        { QT_TR_NOOP("JUMP TO BOOTLOADER"), "BtnGripBoot", &GripUpdatePanel::BtnGripBootClick },
        { QT_TR_NOOP("EXIT FROM BOOTLOADER"), "BtnGripExit", &GripUpdatePanel::BtnGripExitClick },
        { QT_TR_NOOP("JOYSTICK STOP"), "BtnJoystiskFirmwareStop", &GripUpdatePanel::BtnJoystiskFirmwareStopClick },
        { QT_TR_NOOP("JOYSTICK START"), "BtnJoystiskFirmwareStart", &GripUpdatePanel::BtnJoystiskFirmwareStartClick },
    };
    for (int i = 0; i < 4; ++i)
        grid->addWidget(add(actions[i]), 3, i);
    grid->addWidget(
        add({ QT_TR_NOOP("UPDATE GRIP FIRMWARE"), "BtnGripFlash", &GripUpdatePanel::BtnGripFlashClick }), 4, 0, 1, 4);

    // the bootloader's answer and the command fields
    sr_byte_bb = field(this, "sr_byte_bb", 255);
    sr_byte_bv = field(this, "sr_byte_bv", 255);
    sr_byte_crc = field(this, "sr_byte_crc", 0xFFFF);
    sr_byte_crc_hex = named(new QLineEdit(this), "sr_byte_crc_hex");
    sr_byte_crc_hex->setReadOnly(true);
    sr_byte_crc_hex->setMaximumWidth(60);
    sr_byte_adr = field(this, "sr_byte_adr", 0xFFFF);
    sr_byte_len = field(this, "sr_byte_len", 0xFFFF);
    int row = 1;
    // The fields take rows 1 to 5 beside the buttons. The CRC row gets an extra column with the
    // same number in hexadecimal.
    for (auto [text, widget] : { std::pair<const char *, QWidget *> { QT_TR_NOOP("Boot"), sr_byte_bb },
             { QT_TR_NOOP("Ver"), sr_byte_bv }, { QT_TR_NOOP("CRC"), sr_byte_crc },
             { QT_TR_NOOP("Address"), sr_byte_adr }, { QT_TR_NOOP("LEN"), sr_byte_len } }) {
        grid->addWidget(caption(tr(text), this), row, 4);
        grid->addWidget(widget, row, 5);
        if (widget == sr_byte_crc)
            grid->addWidget(sr_byte_crc_hex, row, 6);
        ++row;
    }
    clearAnswer();

    // Hidden and disabled go together, because toggleShown reads the enabled state to decide what
    // to do next.
    hide();
    setEnabled(false);
}

// Uses the enabled state as the memory, since isVisible() is also false while the window around
// the panel is hidden.
void GripUpdatePanel::toggleShown()
{
    const bool show = !isEnabled();
    setEnabled(show);
    setVisible(show);
}

int GripUpdatePanel::port() const
{
    return sr_port->value();
}

void GripUpdatePanel::setPort(int port)
{
    sr_port->setValue(port);
}

QString GripUpdatePanel::fileName() const
{
    return GripFileFirm->text();
}

// Passes through the textChanged handler like typed text, so quotes are stripped here too.
void GripUpdatePanel::setFileName(const QString &name)
{
    GripFileFirm->setText(name);
}

// The gate for the device buttons: empty for port 0, without a link or without a connected
// joystick. A value also proves that m_link is not null, so callers may use it. The joystick can
// still go away before the transaction runs, which is why the transactions test the transport
// again.
std::optional<std::uint8_t> GripUpdatePanel::activePort() const
{
    if (port() == 0 || !m_link || !m_link->joystickConnected())
        return std::nullopt;
    return static_cast<std::uint8_t>(port());
}

void GripUpdatePanel::writeLog(const QString &line)
{
    if (m_log)
        m_log(line);
}

// The length is left alone because it is only a command field. The address is cleared, being part
// of the answer as well as a command field.
void GripUpdatePanel::clearAnswer()
{
    for (QSpinBox *f : { sr_byte_bb, sr_byte_bv, sr_byte_crc, sr_byte_adr })
        f->setValue(0);
    sr_byte_crc_hex->clear();
}

void GripUpdatePanel::showAnswer(const GripBootAnswer &answer)
{
    sr_byte_bb->setValue(answer.type);
    sr_byte_bv->setValue(answer.subVersion);
    sr_byte_crc->setValue(answer.crc);
    // Four upper-case digits with leading zeros: 2623 is shown as 0A3F.
    sr_byte_crc_hex->setText(QString("%1").arg(answer.crc, 4, 16, QChar('0')).toUpper());
    sr_byte_adr->setValue(answer.address);
}

void GripUpdatePanel::sendCommand(BootCommand command)
{
    const auto port = activePort();
    if (!port)
        return;
    const grip::CommandFields fields { static_cast<std::uint16_t>(sr_byte_adr->value()),
        static_cast<std::uint16_t>(sr_byte_len->value()) };
    auto params = grip::parameters(command, fields, m_image);
    m_link->transaction<Status>([port = *port, command, params = std::move(params)](
                                    ControllerSession &s) { return s.gripCommand(port, command, params); },
        [this](const Status &st) {
            if (!st)
                writeLog(uiText(st.error()));
        });
}

void GripUpdatePanel::sendPlain(std::function<Status(ControllerSession &)> exchange)
{
    if (!activePort())
        return;
    m_link->transaction<Status>(std::move(exchange), [this](const Status &st) {
        if (!st)
            writeLog(uiText(st.error()));
    });
}

void GripUpdatePanel::BtnSendCmdVerClick()
{
    const auto port = activePort();
    if (!port)
        return;
    clearAnswer();
    m_link->transaction<Result<GripBootAnswer>>([port = *port](ControllerSession &s) { return s.gripVersion(port); },
        [this](const Result<GripBootAnswer> &answer) {
            if (answer)
                showAnswer(*answer);
            else
                writeLog(uiText(answer.error()));
        });
}

void GripUpdatePanel::BtnSendCmdCRCClick()
{
    sendCommand(BootCommand::CalcCrc);
}

void GripUpdatePanel::BtnSendCmdERSClick()
{
    sendCommand(BootCommand::Erase);
}

void GripUpdatePanel::BtnSendCmdSetADRClick()
{
    sendCommand(BootCommand::SetAddress);
}

void GripUpdatePanel::BtnSendCmdSetPag1Click()
{
    sendCommand(BootCommand::SetPage1);
}

void GripUpdatePanel::BtnSendCmdSetPag2Click()
{
    sendCommand(BootCommand::SetPage2);
}

void GripUpdatePanel::BtnSendCmdWritePagClick()
{
    sendCommand(BootCommand::WritePage);
}

void GripUpdatePanel::BtnSendCmdRstClick()
{
    sendCommand(BootCommand::Leave);
}

void GripUpdatePanel::BtnGripBootClick()
{
    if (const auto port = activePort())
        sendPlain([port = *port](ControllerSession &s) { return s.gripJumpToBootloader(port); });
}

void GripUpdatePanel::BtnJoystiskFirmwareStopClick()
{
    sendPlain([](ControllerSession &s) { return s.stopJoystick(); });
}

void GripUpdatePanel::BtnJoystiskFirmwareStartClick()
{
    sendPlain([](ControllerSession &s) { return s.startJoystick(); });
}

void GripUpdatePanel::BtnGripExitClick()
{
    const auto port = activePort();
    if (!port)
        return;
    struct Exit {
        Status status;
        std::optional<GripBootAnswer> answer;
    };
    m_link->transaction<Exit>(
        [port = *port](ControllerSession &s) {
            Exit e;
            e.status = s.gripExitBootloader(port, e.answer);
            return e;
        },
        [this](const Exit &e) {
            if (e.answer)
                showAnswer(*e.answer);
            if (!e.status)
                writeLog(uiText(e.status.error()));
        });
}

void GripUpdatePanel::BtnGripFlashClick()
{
    const auto port = activePort();
    if (!port)
        return;
    if (m_clearLog)
        m_clearLog();
    const std::filesystem::path file = fileName().toStdString();
    const QPointer<GripUpdatePanel> self(this);
    QThread *window = thread();
    m_link->transaction<grip::FlashOutcome>(
        [port = *port, file, self, window](ControllerSession &s) {
            grip::FlashObserver o;
            o.log = [=](std::string_view line) {
                onWindow(window, self, [text = uiText(line)](GripUpdatePanel &p) { p.writeLog(text); });
            };
            o.progress = [=](int percent) {
                onWindow(window, self, [percent](GripUpdatePanel &p) { emit p.flashProgress(percent); });
            };
            o.answer = [=](const GripBootAnswer &a) {
                onWindow(window, self, [a](GripUpdatePanel &p) { p.showAnswer(a); });
            };
            o.fields = [=](std::uint16_t address, std::optional<std::uint16_t> length) {
                onWindow(window, self, [address, length](GripUpdatePanel &p) {
                    p.sr_byte_adr->setValue(address);
                    if (length)
                        p.sr_byte_len->setValue(*length);
                });
            };
            return s.flashGrip(
                port, [&file](const ChipProfile &chip, const HexLog &log) { return loadHexImageFile(file, chip, log); },
                o);
        },
        [this](grip::FlashOutcome outcome) {
            if (outcome.image)
                m_image = std::move(outcome.image->bytes);
        });
}
