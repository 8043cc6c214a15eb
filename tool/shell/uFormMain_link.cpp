// The main window's side of the device link: discovery, connecting, the status poll, and the
// two device buttons. The decisions themselves live in device/; this file shows them.
#include "tool/shell/uFormMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>

#include "core/buttons/buttons_table.h"
#include "core/files/profile_files.h"
#include "core/profile/profile_conversion.h"
#include "device/protocol/config_transfer.h"
#include "platform/trace.h"
#include "tool/dialogs/uFormMSG.h"
#include "tool/dialogs/uFormSTS.h"
#include "tool/pages/axes/uFormAXS.h"
#include "tool/pages/buttons/uFormBTN.h"
#include "tool/pages/profile/uFormHELP.h"
#include "tool/shell/options_panel.h"
#include "tool/shell/page_window.h"

using kxr::Trace;

namespace {

constexpr int kRowIndexColumn = 5;

// Marks a running transaction for as long as it lives.
struct Transaction {
    explicit Transaction(int &count)
        : m_count(count)
    {
        ++m_count;
    }
    ~Transaction() { --m_count; }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    int &m_count;
};

// lets the progress window paint without letting the user or a hot-plug notice in
void paintPending()
{
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
} // the hidden sub-item with the index into DevListHID
const QColor kSelectedRow(12, 141, 206);
const QColor kSeen(12, 141, 206);
const QColor kIdle(37, 37, 37);

QString qs(const std::string &s)
{
    return QString::fromStdString(s);
}

void paint(QWidget *w, const QColor &background, const QColor &text = QColor(225, 225, 225))
{
    if (!w)
        return;
    w->setStyleSheet(QString("background: %1; color: %2;").arg(background.name(), text.name()));
}

std::string deviceKey(const kxr::HidDeviceInfo &d)
{
    return d.serialNumber + "|" + kxr::hex4(d.vendorId) + kxr::hex4(d.productId) + "|" + d.driverKey;
}

} // namespace

void TFormMain::useStandardConversions()
{
    m_conversions.recordToDocument = [this](const kxr::ConfigRecord &record, kxr::ProfileDocument &doc) {
        const auto check = kxr::CNF_TO_GUI(record, doc);
        FormBTN->profileLoaded(check);
    };
    m_conversions.documentToRecord
        = [](kxr::ProfileDocument &doc, kxr::ConfigRecord &record) { kxr::GUI_TO_CNF(doc, record); };
    m_conversions.check = [](kxr::ProfileDocument &doc) {
        std::string message;
        return kxr::GUI_CHECKOUT(doc, message) ? std::string() : message;
    };
}

void TFormMain::watchHotPlug()
{
    const int fd = m_backend->changeNotifier();
    if (fd < 0)
        return;
    m_hotplug = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_hotplug, &QSocketNotifier::activated, this, &TFormMain::HIDDeviceChange);
}

void TFormMain::HIDDeviceChange()
{
    bool any = false;
    bool usb = false;
    for (const auto &e : m_backend->drainEvents()) {
        any = true;
        usb = usb || e.subsystem == "usb";
        if (e.action != kxr::HidChangeEvent::Action::Remove)
            continue;
        // the unplug handler: compare by VID/PID as the controller object knows them
        if (m_joyDevice && e.vendorId == m_joyInfo.vendorId && e.productId == m_joyInfo.productId)
            unplugJoystick();
        if (m_bootDevice && e.vendorId == m_bootInfo.vendorId && e.productId == m_bootInfo.productId) {
            Trace::tool("USB : HID_Device_Unplug(DevBoot)");
            setWindowTitle(base_caption);
            m_bootDevice.reset();
            m_devBoot = false;
            m_dbgBootloader->setChecked(false);
        }
    }
    if (!any)
        return;
    if (m_settings.detectHid) {
        Trace::tool("USB : HID_Device_Change()");
        m_debounce.request();
    } else if (usb && m_settings.detectDbt) {
        Trace::tool("USB : DBT_DEVNODES_CHANGED");
        m_debounce.request();
    }
}

void TFormMain::TmrEnumUSBTimer()
{
    if (m_transactions > 0)
        return; // the request stays pending until the transaction is over
    m_tmrEnumUSB->stop();
    if (m_debounce.tick()) {
        // every object of the last enumeration goes; a connection survives only by being made anew
        DevListHID.clear();
        Trace::tool("TmrEnumUSBTimer :: DevListUSB");
        DevListUSB = m_backend->usbTopology(m_settings.devListFilter);
        Trace::tool("TmrEnumUSBTimer :: DevListUSB[" + std::to_string(DevListUSB.size()) + "]");
        Trace::tool("TmrEnumUSBTimer :: DevListHID");
        auto found = m_backend->enumerate();
        if (found) {
            for (std::size_t i = 0; i < found->size(); ++i) {
                const auto &d = (*found)[i];
                if (m_settings.devListFilter && !kxr::isFamilyVendor(d.vendorId))
                    continue;
                Trace::tool("HidCtlEnumerate :: Idx[" + std::to_string(i) + "] OK");
                DevListHID.push_back(d);
            }
        } else {
            Trace::tool("HidCtlEnumerate :: " + found.error());
        }
        m_clock->sleep(std::chrono::milliseconds(50));
        Trace::tool("TmrEnumUSBTimer :: DevListHID[" + std::to_string(DevListHID.size()) + "]");
        Trace::tool("TmrEnumUSBTimer :: EnumerateDevListGUI");
        EnumerateDevListGUI();
        Trace::tool(std::string("TmrEnumUSBTimer :: EnumerateDevListGUI :: DevJoy[") + (m_joyDevice ? "True" : "False")
            + "] DevBoot[" + (m_bootDevice ? "True" : "False") + "]");
        emit enumerationDue();
    }
    if (m_tmrEnumUSB->property("tag").toInt() == 0)
        m_tmrEnumUSB->start();
}

void TFormMain::EnumerateDevListGUI()
{
    Trace::tool("EnumerateDevListGUI : DevListHID.Count[" + std::to_string(DevListHID.size()) + "]");
    // the previous connection is remembered only to keep its state if it comes back
    const bool hadJoy = m_joyDevice != nullptr;
    const std::string previousJoy = hadJoy ? deviceKey(m_joyInfo) : std::string();
    m_devList->clear();
    setWindowTitle(base_caption);
    m_dbgJoystick->setChecked(false);
    m_dbgBootloader->setChecked(false);

    m_rows = kxr::buildDeviceRows(DevListHID, DevListUSB, connect_sft_str.toStdString(), false);
    for (const auto &row : m_rows) {
        auto *item = new QTreeWidgetItem(m_devList,
            { qs(row.name), qs(row.vid), qs(row.pid), qs(row.firmware), qs(row.connection),
                QString::number(row.index) });
        for (int c = 0; c < 5; ++c)
            item->setForeground(c, row.notSupported() ? QColor(130, 130, 130) : QColor(240, 240, 240));
    }

    if (auto warning = kxr::duplicateWarning(m_rows)) {
        for (auto *name : { "btnRestart", "btnRead_MK", "btnWrite_MK" })
            findChild<QWidget *>(name)->setEnabled(false);
        connect_vid_str.clear();
        connect_pid_str.clear();
        connect_vid = connect_pid = 0;
        setWindowTitle(base_caption);
        dropConnections();
        connect_frm_str.clear();
        UserFormsHide();
        TFormMSG::notice(this, qs(*warning));
        return;
    }

    const auto choice = kxr::chooseConnection(m_rows, connect_vid_str.toStdString(), connect_pid_str.toStdString());
    using Kind = kxr::ConnectChoice::Kind;
    if (choice.kind == Kind::None) {
        dropConnections();
        return;
    }
    const kxr::DeviceRow &row = m_rows[choice.row];
    if (choice.kind == Kind::Bootloader) {
        connectBootloader(row);
        return;
    }
    const bool same = hadJoy && deviceKey(DevListHID[static_cast<std::size_t>(row.index)]) == previousJoy;
    if (!same)
        m_joyDevice.reset(); // a different controller starts afresh
    connectRunMode(row);
}

void TFormMain::dropConnections()
{
    m_transport.reset();
    m_joyDevice.reset();
    m_bootDevice.reset();
    m_devJoy = m_devBoot = false;
    m_dbgJoystick->setChecked(false);
    m_dbgBootloader->setChecked(false);
}

void TFormMain::connectBootloader(const kxr::DeviceRow &row)
{
    const auto &info = DevListHID[static_cast<std::size_t>(row.index)];
    auto opened = m_backend->open(info);
    m_transport.reset();
    m_joyDevice.reset();
    m_devJoy = false;
    m_dbgJoystick->setChecked(false);
    if (!opened) {
        Trace::tool("HIDDeviceCreateError [" + info.path + "]");
        return;
    }
    m_bootDevice = std::move(*opened);
    m_bootInfo = info;
    m_devBoot = true;
    m_dbgBootloader->setChecked(true);
    connect_frm_str = qs(info.serialNumber);
    connect_nam_str = qs(info.productName);
    if (auto *item = m_devList->topLevelItem(static_cast<int>(&row - m_rows.data())))
        m_devList->setCurrentItem(item);
    setWindowTitle(qs(kxr::connectedCaption(base_caption.toStdString(), row)));
    BtnGUIClick();
}

void TFormMain::connectRunMode(const kxr::DeviceRow &row)
{
    const auto &info = DevListHID[static_cast<std::size_t>(row.index)];
    if (!m_joyDevice) {
        config_loaded = false;
        device_uptime = 0;
        connect_time = m_clock->tickCount();
    }
    auto opened = m_backend->open(info);
    m_bootDevice.reset();
    m_devBoot = false;
    if (!opened) {
        Trace::tool("HIDDeviceCreateError [" + info.path + "]");
        m_joyDevice.reset();
        m_devJoy = false;
        if (info.permissionDenied)
            TFormMSG::notice(this,
                "No permission to open " + qs(info.productName)
                    + ". Install the udev rule (packaging/udev/README.md) and plug the controller in again.");
        return;
    }
    m_joyDevice = std::move(*opened);
    m_joyInfo = info;
    m_devJoy = true;
    m_transport = std::make_unique<kxr::Transport>(*m_joyDevice, *m_clock, kxr::Pacing::fromSettings(m_settings));
    m_dbgJoystick->setChecked(true);
    m_transport->pause();
    readProfileOptions();

    BtnGUIClick();
    for (auto *name : { "btnRead_MK", "btnWrite_MK", "btnRestart" })
        findChild<QWidget *>(name)->setEnabled(true);
    check_joy = true;
    if (auto *item = m_devList->topLevelItem(static_cast<int>(&row - m_rows.data())))
        m_devList->setCurrentItem(item);
    setWindowTitle(qs(kxr::connectedCaption(base_caption.toStdString(), row)));
    connect_frm_str = qs(row.firmware);
    connect_nam_str = qs(row.name);
    connect_default_set = kxr::isNoProfileName(row.name);
    if (connect_default_set)
        BtnGUIClick();
}

void TFormMain::readProfileOptions()
{
    std::array<std::uint8_t, kxr::device::kProfileOptionsSize> bytes {};
    if (!m_transport->readMemory(static_cast<std::uint16_t>(kxr::device::kProfileOptionsBegin), bytes))
        return; // a failed read leaves the profile page as it was
    const auto options = kxr::ProfileOptions::fromDeviceBytes(bytes);
    hwd_report_profile_base = options.base;
    hwd_report_profile_grip = options.grip;
    hwd_report_profile_panel = options.panel;
    kxr::BinImportSteps steps;
    // the side buttons' own action comes with the profile page; until then the side is shown as read
    steps.sideChosen = [](kxr::ProfileDocument &doc, int side) { doc.select(kxr::selectControl("dev_side"), side); };
    kxr::applyProfileOptions(*m_document, options, steps, false);
}

void TFormMain::unplugJoystick()
{
    Trace::tool("USB : HID_Device_Unplug(DevJoy)");
    setWindowTitle(base_caption);
    m_transport.reset();
    m_joyDevice.reset();
    m_devJoy = false;
    m_dbgJoystick->setChecked(false);
    for (auto *name : { "btnRead_MK", "btnWrite_MK", "btnRestart" })
        findChild<QWidget *>(name)->setEnabled(false);
    findChild<QLabel *>("joy_uptime")->setText("--:--:--");
    m_document->select(kxr::selectControl("dev_pcb"), 0);
    connect_default_set = false;
    check_joy = false;
    for (auto *name : { "FormOUT", "FormAXS", "FormLITE", "FormCLBR", "FormBTN", "FormFMW" }) {
        PageWindow *p = page(name);
        if (p->editorVisible())
            p->cancel();
        p->hide();
    }
    config_loaded = false;
    device_uptime = 0;
    connect_time = m_clock->tickCount();
}

void TFormMain::DevListGUIMouseDown(Qt::MouseButton button, const QPoint &at)
{
    for (auto *name : { "FormAXS", "FormBTN", "FormCURV", "FormCLBR" })
        if (page(name)->editorVisible())
            page(name)->cancel();
    QTreeWidgetItem *item = m_devList->itemAt(at);
    if (button == Qt::LeftButton) {
        if (!item)
            return;
        dropConnections();
        setWindowTitle(base_caption);
        for (auto *name : { "btnRestart", "btnRead_MK", "btnWrite_MK" })
            findChild<QWidget *>(name)->setEnabled(false);
        connect_vid_str = item->text(1);
        connect_pid_str = item->text(2);
        connect_vid = kxr::parseHex4(connect_vid_str.toStdString()).value_or(0);
        connect_pid = kxr::parseHex4(connect_pid_str.toStdString()).value_or(0);
        connect_frm_str.clear();
        for (auto *p : m_pages)
            p->hide();
        EnumerateDevListGUI();
        if (connect_frm_str.contains("KXR-JOY"))
            (m_settings.liteGui ? page("FormLITE") : page("FormAXS"))->show();
        if (connect_frm_str.contains("KXR-BOOT"))
            page("FormFMW")->show();
        if (m_devJoy && !m_settings.showPcb && !connect_frm_str.contains(connect_sft_str))
            TFormMSG::notice(
                this, qs(kxr::outdatedFirmwareWarning(connect_frm_str.toStdString(), connect_sft_str.toStdString())));
        return;
    }
    if (button == Qt::RightButton) {
        if (m_devList->selectedItems().isEmpty())
            toggleOptionsPanel();
        m_devList->clearSelection();
        m_devList->setFocus();
        for (auto *name : { "btnRestart", "btnRead_MK", "btnWrite_MK" })
            findChild<QWidget *>(name)->setEnabled(false);
        connect_vid_str.clear();
        connect_pid_str.clear();
        connect_vid = connect_pid = 0;
        connect_frm_str.clear();
        dropConnections();
        setWindowTitle(base_caption);
        for (auto *p : m_pages)
            p->hide();
    }
}

int TFormMain::pcbIndex() const
{
    return m_document->selected(kxr::selectControl("dev_pcb"));
}

kxr::TransferGate TFormMain::gate() const
{
    kxr::TransferGate g;
    g.joystickConnected = m_joyDevice != nullptr;
    g.firmware = connect_frm_str.toStdString();
    g.required = connect_sft_str.toStdString();
    g.developer = m_settings.showPcb;
    g.deviceUptime = device_uptime;
    g.readEnabled = m_btnRead->isEnabled();
    g.writeEnabled = m_btnWrite->isEnabled();
    g.defaultSet = connect_default_set;
    g.pcbIndex = pcbIndex();
    return g;
}

kxr::TransferObserver TFormMain::progressObserver(bool writing)
{
    kxr::TransferObserver o;
    o.open = [this, writing](std::string_view text, int maximum) {
        delete m_progress;
        m_progress = new TFormSTS(this);
        m_progress->setWindowTitle(windowTitle());
        m_progress->setBarColor(writing ? QColor(47, 145, 50) : QColor(22, 110, 185));
        m_progress->setText(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
        m_progress->setProgress(1, maximum);
        m_progress->showOver(this);
        paintPending();
    };
    o.step = [this](int position, std::string_view text) {
        if (!m_progress)
            return;
        m_progress->setText(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
        m_progress->setProgress(position, 0);
        m_progress->repaint();
        paintPending();
    };
    o.close = [this] {
        delete m_progress;
        m_progress = nullptr;
    };
    o.deviceLost = [this] { return m_joyDevice == nullptr; };
    return o;
}

void TFormMain::restoreAfterTransfer(QWidget *button)
{
    check_joy = true;
    m_tmrAutoFRM->start();
    if (button)
        button->setEnabled(true);
}

void TFormMain::BtnResetProfileClick()
{
    kxr::resetProfile(*m_document);
}

void TFormMain::btnRead_MKClick()
{
    m_btnRead->setProperty("tag", -1);
    const auto verdict = gate().forRead();
    if (!verdict.trace.empty()) {
        kxr::Trace::write(verdict.trace);
        return;
    }
    if (!verdict.message.empty()) {
        TFormMSG::notice(this, qs(verdict.message));
        return;
    }
    Transaction running(m_transactions);
    m_btnRead->setEnabled(false);
    m_btnRead->repaint();
    config_loaded = true;
    m_tmrAutoFRM->stop();
    check_joy = false;
    m_clock->sleep(std::chrono::milliseconds(500));

    auto outcome = kxr::readConfiguration(*m_transport, m_record, progressObserver(false));
    if (!outcome.status) {
        if (outcome.resetProfile)
            BtnResetProfileClick();
        TFormMSG::notice(this, qs(outcome.status.error()));
        restoreAfterTransfer(m_btnRead);
        return;
    }
    if (m_conversions.recordToDocument)
        m_conversions.recordToDocument(m_record, *m_document);
    m_lastGood = m_record;
    m_lastGoodOwner = deviceKey(m_joyInfo);
    QApplication::processEvents();
    restoreAfterTransfer(m_btnRead);
    m_btnRead->setProperty("tag", 1);
}

void TFormMain::btnWrite_MKClick()
{
    m_btnWrite->setProperty("tag", -1);
    const auto verdict = gate().forWrite();
    if (!verdict.trace.empty()) {
        kxr::Trace::write(verdict.trace);
        return;
    }
    if (!verdict.message.empty()) {
        TFormMSG::notice(this, qs(verdict.message));
        return;
    }
    if (m_conversions.check) {
        if (const std::string problem = m_conversions.check(*m_document); !problem.empty()) {
            TFormMSG::notice(this, qs(problem));
            return;
        }
    }
    Transaction running(m_transactions);
    m_btnWrite->setEnabled(false);
    m_btnWrite->repaint();
    m_tmrAutoFRM->stop();
    check_joy = false;
    m_clock->sleep(std::chrono::milliseconds(500));

    if (m_conversions.documentToRecord)
        m_conversions.documentToRecord(*m_document, m_record);
    int written = -1;
    auto st
        = kxr::writeConfiguration(*m_transport, m_record, progressObserver(true), [&](int piece) { written = piece; });
    if (!st) {
        if (written > 0 || (written == 0 && st.error() != std::string(kxr::kDeviceLostText)))
            offerWriteBack(qs(st.error()));
        else
            TFormMSG::notice(this, qs(st.error()));
        restoreAfterTransfer(m_btnWrite);
        return;
    }
    // backups of the profile come with the exchange files
    if (auto applied = kxr::applyConfiguration(*m_transport); !applied) {
        TFormMSG::notice(this, qs(applied.error()));
        restoreAfterTransfer(m_btnWrite);
        return;
    }
    // what the controller holds now, sealed as it seals it
    m_lastGood = m_record;
    m_lastGood->seal();
    dropConnections();
    connect_vid_str = qs(m_document->text(kxr::textControl("dev_vid")));
    connect_pid_str = qs(m_document->text(kxr::textControl("dev_pid")));
    connect_vid = kxr::parseHex4(connect_vid_str.toStdString()).value_or(0);
    connect_pid = kxr::parseHex4(connect_pid_str.toStdString()).value_or(0);
    check_joy = true;
    m_tmrAutoFRM->start();
    QApplication::processEvents();
    m_btnWrite->setEnabled(true);
    m_btnWrite->setProperty("tag", 1);
}

void TFormMain::offerWriteBack(const QString &error)
{
    // the controller now holds a partly written profile that fails its CRC: offer the last
    // good one of this very controller
    if (!m_lastGood || !m_joyDevice || m_lastGoodOwner != deviceKey(m_joyInfo)) {
        TFormMSG::notice(this, error);
        return;
    }
    const QString text = error
        + "\r\nThe device now holds a partly written profile. The previous profile was kept."
          "\r\nWrite the previous profile back to the device?";
    if (!TFormMSG::question(this, text))
        return;
    kxr::ConfigRecord previous = *m_lastGood;
    auto st = kxr::writeConfiguration(*m_transport, previous, progressObserver(true));
    if (st)
        st = kxr::applyConfiguration(*m_transport);
    if (!st) {
        TFormMSG::notice(this, qs(st.error()));
        return;
    }
    dropConnections();
}

void TFormMain::btnRestartClick()
{
    check_joy = false;
    m_clock->sleep(std::chrono::milliseconds(500));
    if (m_transport) {
        auto *uptime = findChild<QLabel *>("joy_uptime");
        for (int i = 0; i < 10 && uptime->text() == "--:--:--"; ++i)
            m_clock->sleep(std::chrono::milliseconds(250));
        m_transport->send(kxr::request::restart());
        m_transport->pause();
        dropConnections();
    } else {
        for (auto *name : { "btnRead_MK", "btnWrite_MK", "btnRestart" })
            findChild<QWidget *>(name)->setEnabled(false);
    }
    check_joy = true;
}

void TFormMain::ChkEEPROMClick()
{
    // the test wipes the controller: only a deliberate Ctrl-click runs it
    if (keyboard_key != 17 && !(QApplication::keyboardModifiers() & Qt::ControlModifier)) {
        TFormMSG::notice(this, "Sorry, you do not have permission.");
        return;
    }
    if (!m_transport)
        return;
    Transaction running(m_transactions);
    m_tmrAutoFRM->stop();
    check_joy = false;
    m_clock->sleep(std::chrono::milliseconds(500));
    auto observer = progressObserver(false);
    const auto st = kxr::memoryTest(*m_transport, observer);
    restoreAfterTransfer(nullptr);
    TFormMSG::notice(this, st ? QString("Check ok, no errors.") : qs(st.error()));
}

void TFormMain::btnGetJoyRAWClick()
{
    if (!check_joy || m_tmrAutoFRM->property("tag").toInt() != 0)
        return;
    if (!m_transport) {
        for (auto *name : { "btnRead_MK", "btnWrite_MK", "btnRestart" })
            findChild<QWidget *>(name)->setEnabled(false);
        findChild<QLabel *>("joy_uptime")->setText("--:--:--");
        findChild<QLabel *>("joy_lifetime")->clear();
        findChild<QLabel *>("joy_vcc")->clear();
        return;
    }
    kxr::StatusReport report;
    m_transport->readStatus(report); // a failed read is silent; the buffer is shown as it is

    const bool autoRead = m_settings.autoReadConfig && !config_loaded && device_uptime > 1
        && m_clock->tickCount() - connect_time > 500 && pcbIndex() > 0 && !connect_default_set && m_btnRead->isEnabled()
        && connect_frm_str.contains(connect_sft_str);
    if (autoRead) {
        m_btnRead->setProperty("tag", 0);
        btnRead_MKClick();
        if (m_btnRead->property("tag").toInt() != 1 || !m_transport)
            return;
    }

    kxr::LiveOptions options;
    options.debug = m_settings.debug;
    options.slaveMode = m_document->selected(kxr::selectControl("dev_mode")) > 0;
    options.panelPreset = m_document->selected(kxr::selectControl("pfl_panel")) > 0;
    m_live = kxr::decodeStatus(report, options);
    if (m_settings.decodeAlps)
        kxr::applyAlps(m_live, *m_document);
    device_uptime = m_live.uptimeSeconds;
    if (pcbIndex() <= 0 && m_live.pcbIndex < m_document->items(kxr::selectControl("dev_pcb")).size())
        m_document->select(kxr::selectControl("dev_pcb"), m_live.pcbIndex);
    kxr::applyLiveAxes(*m_document, m_live);
    knpautoset_num = m_live.highestPressed;
    showPoll(m_live);
    FormAXS->showLive(m_live);
    FormBTN->showPressedButtons(std::span<const bool>(m_live.pressed).subspan(1));
    FormBTN->showShiftState(m_live.shift);
    // auto-bind: the button the pilot presses goes into the open row
    if (m_settings.autoBindButtons && FormBTN->activeRow() != 0 && knpautoset_num != 0)
        if (auto *number = FormBTN->findChild<QSpinBox *>("btn_number"))
            number->setValue(knpautoset_num);
}

void TFormMain::showPoll(const kxr::LiveStatus &s)
{
    findChild<QLabel *>("joy_uptime")->setText(qs(s.uptimeText));
    findChild<QLabel *>("joy_lifetime")->setText(qs(s.lifetimeText));
    auto *vcc = findChild<QLabel *>("joy_vcc");
    vcc->setText(qs(s.voltageText));
    vcc->setStyleSheet(s.voltageAlarm ? "background: #c81e1e; color: white; padding: 2px 6px;"
                                      : "background: #252525; color: #555555; padding: 2px 6px;");
    for (int a = 0; a < 12; ++a) {
        QLabel *box = m_axisValues[static_cast<std::size_t>(a)];
        box->setText(QString("A%1: %2 [%3]")
                         .arg(a + 1)
                         .arg(s.raw[static_cast<std::size_t>(a)])
                         .arg(qs(kxr::percentText(s.output[static_cast<std::size_t>(a)]))));
        box->setStyleSheet(s.linkErrors[static_cast<std::size_t>(a)] ? "background: #c81e1e; padding: 1px 4px;"
                                                                     : "background: #1e1e1e; padding: 1px 4px;");
    }
    // the buttons page has indicators of the same names: only the debug strip's are ours
    auto *strip = findChild<QWidget *>("pnl_debug_buttons");
    for (int i = 1; i <= 128; ++i) {
        auto *k = strip->findChild<QLabel *>(QString("joy_knp_%1").arg(i));
        if (!k)
            continue;
        if (s.pressed[static_cast<std::size_t>(i)]) {
            m_knpSeen[static_cast<std::size_t>(i)] = true;
            paint(k, QColor(200, 30, 30), Qt::white);
        } else {
            paint(k, m_knpSeen[static_cast<std::size_t>(i)] ? kSeen : kIdle, QColor(170, 170, 170));
        }
    }
    findChild<QLabel *>("dbg_shift")->setText(qs(s.shiftText));
    m_debugText->setPlainText(qs(s.chainText));
    for (int c = 0; c < 4; ++c) {
        auto *e = findChild<QLabel *>(QString("sr_%1_err").arg(c + 1, 2, 10, QChar('0')));
        if (s.chainErrors[static_cast<std::size_t>(c)] > 2)
            m_chainAlarm[static_cast<std::size_t>(c)] = true;
        e->setText(QString("SR%1: %2").arg(c + 1).arg(s.chainErrors[static_cast<std::size_t>(c)]));
        paint(e, m_chainAlarm[static_cast<std::size_t>(c)] ? QColor(200, 30, 30) : QColor(85, 85, 85));
    }
}
