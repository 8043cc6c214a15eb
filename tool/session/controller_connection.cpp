/*
 * Finds a controller, keeps the connection to it and polls its status. Change events and
 * discoverNow() raise a debounced request; the timer slot turns it into an enumeration, whose
 * result becomes rows from which one controller is chosen and opened. Opening ends in a callback,
 * and each way out of the row choice leads to finishDiscovery(), which runs the callbacks waiting
 * for a connection. m_state, m_devJoy, m_devBoot and m_connectedRow carry the outcome to the
 * polls, the transfer gate and the signals. After shutdown() sets m_finished, events, ticks and
 * polls start nothing new.
 */
#include "tool/session/controller_connection.h"

#include <QTimer>
#include <algorithm>
#include <utility>

#include "core/app/app_identity.h"
#include "core/files/preset_selection.h"
#include "core/files/profile_file_commands.h"
#include "core/profile/vocabulary.h"
#include "platform/trace.h"
#include "tool/session/profile_model.h"

using kxr::Trace;

namespace {

// Identifies a controller across two enumerations by serial number, vendor and product id and
// driver key. The path is not part of it, so the same controller under another path still matches.
std::string deviceKey(const kxr::HidDeviceInfo &d)
{
    return d.serialNumber + "|" + kxr::hex4(d.vendorId) + kxr::hex4(d.productId) + "|" + d.driverKey;
}

// Text that does not parse as hex gives 0, so an empty target has the numeric ids 0.
quint16 hexOrZero(const QString &text)
{
    return kxr::parseHex4(text.toStdString()).value_or(0);
}

} // namespace

ControllerConnection::ControllerConnection(
    DeviceController &controller, ProfileModel &profile, const kxr::Settings &settings, QObject *parent)
    : QObject(parent)
    , m_controller(controller)
    , m_profile(profile)
    , m_settings(settings)
{
    setObjectName("ControllerConnection");
    m_state.connect_sft_str = QString::fromUtf8(kxr::kRequiredFirmware.data(), kxr::kRequiredFirmware.size());
    m_tmrEnumUSB = new QTimer(this);
    m_tmrEnumUSB->setObjectName("TmrEnumUSB");
    // The timer is only set up here; scheduleEnumeration() and discoverNow() start it when a
    // request is waiting.
    m_tmrEnumUSB->setInterval(10);
    connect(m_tmrEnumUSB, &QTimer::timeout, this, &ControllerConnection::TmrEnumUSBTimer);
    connect(&m_controller, &DeviceController::busyChanged, this, &ControllerConnection::transactionBusy);
    // a profile from a file, the wizard or a backup stays when the controller comes back
    connect(&m_profile, &ProfileModel::profileReplaced, this, [this](ProfileModel::Origin origin) {
        // A profile read from the controller is excluded, as it is not one the editors brought in
        // themselves.
        if (origin != ProfileModel::Origin::Device)
            keepEditorsProfile();
    });
}

ControllerConnection::~ControllerConnection() = default;

// Sets the text and the number of each id together. The row choice uses the text, so the two must
// not drift apart.
void ControllerConnection::setTarget(const QString &vid, const QString &pid)
{
    m_state.connect_vid_str = vid;
    m_state.connect_pid_str = pid;
    m_state.connect_vid = hexOrZero(vid);
    m_state.connect_pid = hexOrZero(pid);
}

void ControllerConnection::clearTarget()
{
    setTarget({}, {});
    m_state.connect_frm_str.clear();
}

// Once m_finished is set the result is false for either value of busy, so a transaction that ends
// late cannot switch polling on again.
void ControllerConnection::transactionBusy(bool busy)
{
    // a transaction holds the controller: no poll meanwhile
    m_state.check_joy = !busy && !m_finished;
}

// Takes the queued events in one go, so a burst leads to a single request. Removals are acted on
// inside the loop, before the detection settings are looked at, so an unplug is noticed even with
// both settings off.
void ControllerConnection::HIDDeviceChange()
{
    bool any = false;
    bool usb = false;
    for (const auto &e : m_controller.drainEvents()) {
        any = true;
        usb = usb || e.subsystem == "usb";
        if (e.action != kxr::HidChangeEvent::Action::Remove)
            continue;
        // the unplug handler: compare by VID/PID as the controller object knows them
        const kxr::HidDeviceInfo &joy = m_controller.joystickInfo();
        // One controller can report several removals with the same ids. The first clears m_devJoy,
        // and the rest then skip the unplug handling.
        if (m_devJoy && e.vendorId == joy.vendorId && e.productId == joy.productId)
            unplugJoystick();
        const kxr::HidDeviceInfo &boot = m_controller.bootloaderInfo();
        if (m_controller.bootloaderConnected() && e.vendorId == boot.vendorId && e.productId == boot.productId) {
            Trace::tool("USB : HID_Device_Unplug(DevBoot)");
            m_controller.dropBootloader();
            m_devBoot = false;
            m_connectedRow = -1;
            emit connectionChanged();
        }
    }
    if (!any || m_finished)
        return;
    // detectHid reacts to an event of any subsystem. With it off and detectDbt on, a burst without
    // a "usb" event starts no enumeration.
    if (m_settings.detectHid) {
        Trace::tool("USB : HID_Device_Change()");
        scheduleEnumeration();
    } else if (usb && m_settings.detectDbt) {
        Trace::tool("USB : DBT_DEVNODES_CHANGED");
        scheduleEnumeration();
    }
}

void ControllerConnection::TmrEnumUSBTimer()
{
    if (m_finished)
        return;
    if (m_controller.busy())
        return; // the request stays pending until the controller is free
    // Stopped only past the busy check, so a busy controller leaves the timer running and the
    // request is tried again 10 ms later. It starts again below if the debounce still waits.
    m_tmrEnumUSB->stop();
    if (m_debounce.tick()) {
        // every object of the last enumeration goes; a connection survives only by being made anew
        Trace::tool("TmrEnumUSBTimer :: DevListUSB");
        Trace::tool("TmrEnumUSBTimer :: DevListHID");
        m_controller.enumerate(
            m_settings.devListFilter, [this](DeviceController::Enumeration found) { enumerated(std::move(found)); });
    }
    // the 10 ms ticks run only while a request waits: an idle window does not wake for nothing
    if (m_debounce.state() != 0 || m_debounce.delay() != 0)
        m_tmrEnumUSB->start();
}

// The isActive() test matters in a burst: start() on a running QTimer begins its interval anew and
// would keep pushing the tick back.
void ControllerConnection::scheduleEnumeration()
{
    m_debounce.request();
    if (!m_finished && !m_tmrEnumUSB->isActive())
        m_tmrEnumUSB->start();
}

// The callback is queued, not called here; finishDiscovery() runs it once, whether or not a
// controller was found. It must therefore check the connection itself.
void ControllerConnection::discoverNow(std::function<void()> then)
{
    if (then)
        m_discoveryWaiters.push_back(std::move(then));
    // the debounce's delay is for bursts of hot-plug events; nobody plugs anything in now
    m_debounce.request();
    // These ticks only run the delay down. The enumeration starts from TmrEnumUSBTimer(), called
    // directly below or, while the controller is busy, by the timer.
    while (m_debounce.delay() != 0)
        m_debounce.tick();
    if (!m_controller.busy())
        TmrEnumUSBTimer();
    else if (!m_tmrEnumUSB->isActive())
        m_tmrEnumUSB->start();
}

void ControllerConnection::enumerated(DeviceController::Enumeration found)
{
    if (m_finished)
        return;
    // Emptied first, so a failed enumeration goes on with no HID devices instead of the previous
    // ones, and the row choice works on that.
    DevListHID.clear();
    DevListUSB = std::move(found.usb);
    Trace::tool("TmrEnumUSBTimer :: DevListUSB[" + std::to_string(DevListUSB.size()) + "]");
    if (found.found) {
        for (std::size_t i = 0; i < found.found->size(); ++i) {
            const auto &d = (*found.found)[i];
            if (m_settings.devListFilter && !kxr::isFamilyVendor(d.vendorId))
                continue;
            // The index is the place in the raw result, not in DevListHID. If the second of three
            // devices is filtered out, the trace shows 0 and 2 while the list holds them at 0 and
            // 1.
            Trace::tool("HidCtlEnumerate :: Idx[" + std::to_string(i) + "] OK");
            DevListHID.push_back(d);
        }
    } else {
        Trace::tool("HidCtlEnumerate :: " + found.found.error());
    }
    // a node that went may come back with its permission fixed: it is told about again then
    std::erase_if(m_deniedReported, [this](const std::string &path) {
        return std::ranges::none_of(DevListHID, [&](const kxr::HidDeviceInfo &d) { return d.path == path; });
    });
    Trace::tool("TmrEnumUSBTimer :: DevListHID[" + std::to_string(DevListHID.size()) + "]");
    Trace::tool("TmrEnumUSBTimer :: EnumerateDevListGUI");
    rebuildRows();
}

// Must run with DevListHID and DevListUSB from the same enumeration, because the rows refer into
// the HID list by index. The old rows and references to them are gone after it.
void ControllerConnection::rebuildRows()
{
    Trace::tool("EnumerateDevListGUI : DevListHID.Count[" + std::to_string(DevListHID.size()) + "]");
    // the previous connection is remembered only to keep its state if it comes back
    const bool hadJoy = m_devJoy;
    // Taken before a dropConnections() below can let go of the joystick it describes.
    const std::string previousJoy = hadJoy ? deviceKey(m_controller.joystickInfo()) : std::string();
    m_rows = kxr::buildDeviceRows(DevListHID, DevListUSB, m_state.connect_sft_str.toStdString(), false);
    m_connectedRow = -1;
    emit rowsChanged();

    // With duplicates no controller is picked: the target is cleared as well, so the ids chosen
    // earlier do not select one of them at the next enumeration.
    if (auto warning = kxr::duplicateWarning(m_rows)) {
        clearTarget();
        dropConnections();
        emit connectionChanged();
        emit duplicateControllers(*warning);
        finishDiscovery();
        return;
    }

    const auto choice
        = kxr::chooseConnection(m_rows, m_state.connect_vid_str.toStdString(), m_state.connect_pid_str.toStdString());
    using Kind = kxr::ConnectChoice::Kind;
    if (choice.kind == Kind::None) {
        dropConnections();
        emit connectionChanged();
        finishDiscovery();
        return;
    }
    const kxr::DeviceRow &row = m_rows[choice.row];
    if (choice.kind == Kind::Bootloader) {
        connectBootloader(row);
        return;
    }
    // Two indexes are in play: choice.row counts in m_rows, row.index in DevListHID. When the key
    // matches, m_devJoy stays true, and connectRunMode() then keeps the loaded flag and the
    // uptime.
    const bool same = hadJoy && deviceKey(DevListHID[static_cast<std::size_t>(row.index)]) == previousJoy;
    if (!same)
        dropConnections(); // a different controller starts afresh
    connectRunMode(row);
}

void ControllerConnection::finishDiscovery()
{
    Trace::tool(std::string("TmrEnumUSBTimer :: EnumerateDevListGUI :: DevJoy[") + (m_devJoy ? "True" : "False")
        + "] DevBoot[" + (m_devBoot ? "True" : "False") + "]");
    emit discoveryFinished();
    // The list is swapped out before the loop. A callback that calls discoverNow() or pickRow()
    // adds to the new, empty list and does not disturb the iteration.
    auto waiting = std::exchange(m_discoveryWaiters, {});
    for (auto &then : waiting)
        then();
}

// Emits nothing. Callers send connectionChanged() themselves, after the rest of their state is
// set.
void ControllerConnection::dropConnections()
{
    m_controller.drop();
    m_devJoy = m_devBoot = false;
    m_connectedRow = -1;
}

void ControllerConnection::connectBootloader(const kxr::DeviceRow &row)
{
    // Copied, and the row remembered as a number, because the lists may be rebuilt before the
    // callback runs and a reference into them would dangle. For the third row the pointer
    // difference gives 2.
    const kxr::HidDeviceInfo info = DevListHID[static_cast<std::size_t>(row.index)];
    const int rowIndex = static_cast<int>(&row - m_rows.data());
    m_devJoy = false;
    const bool started = m_controller.connectBootloader(info, [this, info, rowIndex](bool opened) {
        if (!opened) {
            Trace::tool("HIDDeviceCreateError [" + info.path + "]");
            m_devBoot = false;
            emit connectionChanged();
            finishDiscovery();
            return;
        }
        m_devBoot = true;
        m_state.connect_frm_str = QString::fromStdString(info.serialNumber);
        m_state.connect_nam_str = QString::fromStdString(info.productName);
        // The list may have become shorter meanwhile; the connection then stands without a marked
        // row.
        m_connectedRow = rowIndex < static_cast<int>(m_rows.size()) ? rowIndex : -1;
        emit connectionChanged();
        finishDiscovery();
    });
    // Nothing was started, so discovery is finished here; otherwise the waiting callbacks would be
    // left in the queue.
    if (!started) {
        emit connectionChanged();
        finishDiscovery();
    }
}

void ControllerConnection::connectRunMode(const kxr::DeviceRow &row)
{
    const kxr::HidDeviceInfo info = DevListHID[static_cast<std::size_t>(row.index)];
    const int rowIndex = static_cast<int>(&row - m_rows.data());
    // m_devJoy is still true only when the same controller was connected before the rebuild. For
    // another one the loaded flag, the uptime and the connect time start afresh, and the auto-read
    // decision rests on all three.
    if (!m_devJoy) {
        m_state.config_loaded = false;
        m_state.device_uptime = 0;
        m_state.connect_time = m_controller.clock().tickCount();
    }
    m_devBoot = false;
    // the open (with the backend's pause before a second try) runs on the worker
    const bool started = m_controller.connectRunMode(info, kxr::Pacing::fromSettings(m_settings),
        [this, info, rowIndex](DeviceController::RunModeConnect c) { runModeConnected(info, rowIndex, std::move(c)); });
    if (!started) {
        emit connectionChanged();
        finishDiscovery();
    }
}

// Completes a run-mode open. The state is filled in before the signals go out, and the waiting
// callbacks come last, so both find the firmware and name already set when the row still exists.
void ControllerConnection::runModeConnected(
    const kxr::HidDeviceInfo &info, int rowIndex, DeviceController::RunModeConnect c)
{
    if (!c.opened) {
        Trace::tool("HIDDeviceCreateError [" + info.path + "]");
        m_devJoy = false;
        emit connectionChanged();
        // told once: the row stays in the list, and the next enumeration must not ask again
        if (info.permissionDenied && m_deniedReported.insert(info.path).second)
            emit permissionDenied(QString::fromStdString(info.productName));
        finishDiscovery();
        return;
    }
    m_devJoy = true;
    // the seven profile option bytes, read on connecting; a failed read leaves the profile page
    // as it was
    if (c.options) {
        // what the controller holds: no edit, unless the user's edits are still waiting
        const bool clean = !m_profile.unsavedChanges();
        // The clean flag was taken before this call, so it tells of the user's edits and not of
        // what the option bytes change in the profile.
        applyProfileOptions(*c.options);
        if (clean)
            m_profile.markLoaded();
    }
    m_state.check_joy = true;
    // If the rebuilt list no longer has this index, the connection holds but the firmware and name
    // texts keep their previous values.
    if (rowIndex < static_cast<int>(m_rows.size())) {
        m_connectedRow = rowIndex;
        const kxr::DeviceRow &row = m_rows[static_cast<std::size_t>(rowIndex)];
        m_state.connect_frm_str = QString::fromStdString(row.firmware);
        m_state.connect_nam_str = QString::fromStdString(row.name);
        m_state.connect_default_set = kxr::isNoProfileName(row.name);
    }
    emit joystickConnectedNow();
    emit connectionChanged();
    finishDiscovery();
}

// The codes go to two places: m_state, from which the automatic update reads base and grip, and
// the profile document the editors show.
void ControllerConnection::applyProfileOptions(const DeviceController::OptionBytes &bytes)
{
    const auto options = kxr::ProfileOptions::fromDeviceBytes(bytes);
    setPresetCodes(options.base, options.grip, options.panel);
    m_profile.applyOptionBytes(options);
}

void ControllerConnection::unplugJoystick()
{
    Trace::tool("USB : HID_Device_Unplug(DevJoy)");
    // a transaction running now stops before its next piece with the device-lost text
    m_controller.markLost();
    dropConnections();
    m_state.connect_default_set = false;
    emit connectionChanged();
    // Back to 0, which pollArrived() takes as "no PCB chosen", so the next controller's status can
    // fill it in.
    m_profile.absorb([this] { m_profile.document().select(kxr::selectControl("dev_pcb"), 0); });
    // Stays off while a transaction is still winding down; transactionBusy() switches it on when
    // that ends.
    m_state.check_joy = !m_controller.transactionRunning();
    m_state.config_loaded = false;
    m_state.device_uptime = 0;
    m_state.connect_time = m_controller.clock().tickCount();
    emit joystickUnplugged();
}

// An index outside the list returns at once, and the callback is then neither queued nor run.
void ControllerConnection::pickRow(int row, std::function<void()> then)
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    // Dropped before the rebuild, so rebuildRows() sees no previous joystick. Picking the
    // controller already connected therefore also starts afresh, with the loaded flag off and the
    // uptime 0.
    dropConnections();
    const kxr::DeviceRow &picked = m_rows[static_cast<std::size_t>(row)];
    // The ids are copied out of the row here, since rebuildRows() replaces the list that picked
    // refers to.
    setTarget(QString::fromStdString(picked.vid), QString::fromStdString(picked.pid));
    m_state.connect_frm_str.clear();
    emit connectionChanged();
    // what follows needs the connection the rebuilt list makes, which the worker opens
    if (then)
        m_discoveryWaiters.push_back(std::move(then));
    rebuildRows();
}

void ControllerConnection::forgetChoice()
{
    clearTarget();
    dropConnections();
    emit connectionChanged();
}

// Unlike forgetChoice() this keeps the target ids, so a later enumeration can choose the same
// controller again.
void ControllerConnection::devicesForgotten()
{
    dropConnections();
    emit connectionChanged();
}

void ControllerConnection::controllerRestarted()
{
    // the controller restarts; discovery finds it again
    dropConnections();
    // Switched on ahead of the reconnection; pollStatus() still sends nothing until m_devJoy is
    // true.
    m_state.check_joy = true;
    emit connectionChanged();
}

// Starts no enumeration: the ids take effect at the next rebuild of the rows.
void ControllerConnection::reconnectAs(const std::string &vid, const std::string &pid)
{
    dropConnections();
    setTarget(QString::fromStdString(vid), QString::fromStdString(pid));
    emit connectionChanged();
}

// Marks a profile as present, which the auto-read decision gets as configLoaded, and takes back
// the mark for a controller without a profile.
void ControllerConnection::keepEditorsProfile()
{
    m_state.config_loaded = true;
    m_state.connect_default_set = false;
}

void ControllerConnection::setPresetCodes(int base, int grip, int panel)
{
    m_state.hwd_report_profile_base = base;
    m_state.hwd_report_profile_grip = grip;
    m_state.hwd_report_profile_panel = panel;
}

// Sets the two flags only; no device is opened or closed, and m_controller is not told.
void ControllerConnection::setConnection(bool joystick, bool bootloader)
{
    m_devJoy = joystick;
    m_devBoot = bootloader;
    emit connectionChanged();
}

void ControllerConnection::shutdown()
{
    // Set before the drop, so a busyChanged signal sent during it cannot turn check_joy back on.
    m_finished = true;
    m_state.check_joy = false;
    m_tmrEnumUSB->stop();
    dropConnections();
    DevListHID.clear();
    m_rows.clear();
}

int ControllerConnection::pcbIndex() const
{
    static const kxr::SelectControl pcb = kxr::selectControl("dev_pcb"); // asked twice a status
    return m_profile.document().selected(pcb);
}

void ControllerConnection::setDeviceButtons(bool readEnabled, bool writeEnabled)
{
    m_readEnabled = readEnabled;
    m_writeEnabled = writeEnabled;
}

// A given override replaces the stored ids and serves as both of them: "1234" sets vendor and
// product to 0x1234. An override that is not hex keeps its text but gives the numeric ids 0.
void ControllerConnection::settingsLoaded(const QString &connectOverride)
{
    m_state.factory_mode = m_settings.factory;
    m_state.workstation_mode = m_settings.workstation;
    if (connectOverride.isEmpty())
        setTarget(QString::fromStdString(m_settings.vid), QString::fromStdString(m_settings.pid));
    else
        setTarget(connectOverride, connectOverride);
}

// A snapshot of the connection at the time of the call. It does not follow later changes, so ask
// for a new one before each decision.
kxr::TransferGate ControllerConnection::gate() const
{
    kxr::TransferGate g;
    g.joystickConnected = m_devJoy;
    g.firmware = m_state.connect_frm_str.toStdString();
    g.required = m_state.connect_sft_str.toStdString();
    g.developer = m_settings.showPcb;
    g.deviceUptime = m_state.device_uptime;
    g.readEnabled = m_readEnabled;
    g.writeEnabled = m_writeEnabled;
    g.defaultSet = m_state.connect_default_set;
    g.pcbIndex = pcbIndex();
    return g;
}

void ControllerConnection::pollStatus(std::optional<DeviceController::Tick> forTick)
{
    if (!m_state.check_joy || m_finished || !m_devJoy)
        return;
    // one poll at a time, and none while a transaction holds the controller
    m_controller.poll(
        [this](const kxr::PollResult &result) {
            // Checked again because the answer can arrive after an unplug or after a transaction
            // has begun, and it must not overwrite the state those have set.
            if (!m_devJoy || !m_state.check_joy)
                return; // busy meanwhile
            pollArrived(result);
        },
        forTick);
}

void ControllerConnection::pollArrived(const kxr::PollResult &result)
{
    kxr::AutoReadInputs in;
    in.enabled = m_settings.autoReadConfig;
    in.configLoaded = m_state.config_loaded;
    in.deviceUptime = m_state.device_uptime;
    // Time since the connection began: connected at tick 5000 and polled at 8000 gives 3000.
    in.millisecondsSinceConnect = m_controller.clock().tickCount() - m_state.connect_time;
    in.pcbIndex = pcbIndex();
    in.noProfile = m_state.connect_default_set;
    in.readEnabled = m_readEnabled;
    in.firmwareCurrent
        = kxr::firmwareCurrent(m_state.connect_frm_str.toStdString(), m_state.connect_sft_str.toStdString());
    if (kxr::autoReadDue(in)) {
        emit autoReadDue();
        // a read that started holds the controller: the next poll shows the status
        if (m_controller.busy() || !m_devJoy)
            return;
    }

    kxr::ProfileDocument &doc = m_profile.document();
    // The three controls are looked up once and kept, as this runs for each poll that arrives.
    static const kxr::SelectControl mode = kxr::selectControl("dev_mode");
    static const kxr::SelectControl panel = kxr::selectControl("pfl_panel");
    static const kxr::SelectControl pcb = kxr::selectControl("dev_pcb");
    kxr::LiveOptions options;
    options.debug = m_settings.debug;
    options.slaveMode = doc.selected(mode) > 0;
    options.panelPreset = doc.selected(panel) > 0;
    // a still controller sends the same report poll after poll, and its decoding depends on
    // nothing else (the ALPS hats depend on the document as well)
    const bool same = !m_settings.decodeAlps && m_decodedFrom && m_decodedFrom->second == options
        && std::ranges::equal(m_decodedFrom->first.bytes(), result.report.bytes());
    // The options are compared as well as the bytes. Moving pfl_panel from 0 to 1 flips
    // panelPreset, so an unchanged report is still decoded again.
    if (!same) {
        // Left empty when the ALPS decoding is on. After that setting is switched off, the next
        // report cannot match, and m_live does not keep what applyAlps() put into it.
        m_decodedFrom.reset();
        m_live = kxr::decodeStatus(result.report, options);
        if (m_settings.decodeAlps)
            kxr::applyAlps(m_live, doc); // on the document too: decoded afresh each time
        else
            m_decodedFrom.emplace(result.report, options);
    }
    m_state.device_uptime = m_live.uptimeSeconds;
    // Fills in the PCB only while none is chosen, so a selection already made is not overwritten.
    // The index must lie within the list: with 4 items a reported 3 is selected and a 4 is
    // ignored.
    if (pcbIndex() <= 0 && m_live.pcbIndex < doc.items(pcb).size())
        m_profile.absorb([&doc, this] { doc.select(pcb, m_live.pcbIndex); });
    m_state.knpautoset_num = m_live.highestPressed;
    // Sent for an unchanged report too, with the m_live decoded earlier, so listeners hear of each
    // poll that gets this far.
    emit statusDecoded(m_live);
    // the strip and every page show it through the controller's one signal
    m_controller.publishStatus(m_live);
}
