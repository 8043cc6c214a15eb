#include "tool/session/controller_firmware.h"

#include <utility>

#include "device/protocol/config_transfer.h"

ControllerFirmware::ControllerFirmware(
    DeviceController &controller, const kxr::Settings &settings, const LinkState &link, QObject *parent)
    : QObject(parent)
    , m_controller(controller)
    , m_settings(settings)
    , m_link(link)
{
    setObjectName("ControllerFirmware");
    connect(&m_controller, &DeviceController::dropped, this, &ControllerFirmware::forgetHardwareKey);
}

kxr::FirmwareObserver ControllerFirmware::observer()
{
    // called on the worker: each line is handed to the window thread
    kxr::FirmwareObserver o;
    o.log = [this](std::string_view line) {
        m_controller.toWindow([this, line = std::string(line)] { emit logLine(line); });
    };
    o.replaceLast = [this](std::string_view line) {
        m_controller.toWindow([this, line = std::string(line)] { emit lastLogLineReplaced(line); });
    };
    o.pagesBegin = [this](int total) { m_controller.toWindow([this, total] { emit pagesBegin(total); }); };
    o.page = [this](int page) { m_controller.toWindow([this, page] { emit pageWritten(page); }); };
    return o;
}

void ControllerFirmware::end(Step step, const kxr::Status &status)
{
    emit finished({ step, status ? Result::Done : Result::Failed, status ? std::string() : status.error() });
}

void ControllerFirmware::refuse(Step step, std::string message)
{
    emit finished({ step, Result::Refused, std::move(message) });
}

void ControllerFirmware::enterBootloader()
{
    if (!m_controller.joystickConnected()) {
        refuse(Step::EnterBootloader, std::string(kxr::kDeviceLostText));
        return;
    }
    if (m_controller.bootloaderConnected()) {
        refuse(Step::EnterBootloader);
        return;
    }
    const bool clear = m_settings.resetConfigOnFirmwareUpdate;
    const std::string device = m_link.connect_nam_str.toStdString();
    // set first: with the work inline the answer comes before transaction() returns
    m_restartPending = true;
    emit stateChanged();
    const bool started = m_controller.transaction<kxr::Status>(
        [o = observer(), clear, device](kxr::ControllerSession &s) { return s.enterBootloader(clear, device, o); },
        [this](const kxr::Status &st) {
            m_restartPending = false;
            // not restarted: a controller lost while clearing is dropped by the unplug, one that
            // refused the restart is still running and stays connected
            if (st) {
                m_sentToBootloader = true;
                emit devicesForgotten();
            }
            emit stateChanged();
            end(Step::EnterBootloader, st);
        });
    if (!started) {
        m_restartPending = false;
        emit stateChanged();
        refuse(Step::EnterBootloader);
    }
}

void ControllerFirmware::flash(const std::filesystem::path &file)
{
    if (m_flashing) {
        refuse(Step::Flash);
        return;
    }
    m_flashing = true;
    emit stateChanged();
    auto finish = [this](const kxr::Status &st) {
        m_flashing = false;
        emit stateChanged();
        end(Step::Flash, st);
    };
    if (!m_controller.bootloaderConnected()) {
        emit logLine(std::string(kxr::kNoBootloaderText));
        finish(kxr::Status::failure(std::string(kxr::kNoBootloaderText)));
        return;
    }
    emit flashStarted();
    const bool started = m_controller.bootTransaction<kxr::Status>(
        [file, o = observer()](
            kxr::HidDevice &boot, kxr::Clock &clock) { return kxr::flashFirmwareFile(boot, clock, file, o); },
        finish);
    if (!started)
        finish(kxr::Status::failure(std::string(kxr::kNoBootloaderText)));
}

void ControllerFirmware::leaveBootloader()
{
    if (!m_controller.bootloaderConnected() || m_flashing) {
        refuse(Step::LeaveBootloader);
        return;
    }
    const std::string device = m_link.connect_nam_str.toStdString();
    const kxr::Pacing pacing = kxr::Pacing::fromSettings(m_settings);
    const bool started = m_controller.bootTransaction<kxr::Status>(
        [device, pacing, o = observer()](
            kxr::HidDevice &boot, kxr::Clock &clock) { return kxr::leaveBootloader(boot, clock, pacing, device, o); },
        [this](const kxr::Status &st) {
            if (st) {
                m_sentToBootloader = false;
                emit devicesForgotten();
                emit stateChanged();
            }
            end(Step::LeaveBootloader, st);
        });
    if (!started)
        refuse(Step::LeaveBootloader);
}

void ControllerFirmware::factoryReset()
{
    auto done = [this](const kxr::Status &st) {
        m_factoryResetSent = st.ok();
        end(Step::FactoryReset, st);
    };
    if (!m_controller.bootloaderConnected()) {
        // nothing is sent without a bootloader: only the log line
        done(kxr::factoryReset(nullptr, m_controller.clock(), observer()));
        return;
    }
    const bool started = m_controller.bootTransaction<kxr::Status>(
        [o = observer()](kxr::HidDevice &boot, kxr::Clock &clock) { return kxr::factoryReset(&boot, clock, o); }, done);
    if (!started)
        refuse(Step::FactoryReset);
}

void ControllerFirmware::forgetHardwareKey()
{
    if (m_hardwareKey.isEmpty())
        return;
    m_hardwareKey.clear();
    emit hardwareKeyChanged(m_hardwareKey);
}

bool ControllerFirmware::stampIdentity()
{
    // the key is this controller's once its block 0 was read, and no one's before
    forgetHardwareKey();
    const int factory = m_settings.factory;
    const int workstation = m_settings.workstation;
    const bool started = m_controller.transaction<kxr::IdentityStamp>(
        [factory, workstation](kxr::ControllerSession &s) { return s.resetIdentity(factory, workstation); },
        [this](const kxr::IdentityStamp &stamp) {
            if (stamp.read) {
                m_hardwareKey = QString::fromStdString(kxr::hardwareKey(stamp.words));
                emit hardwareKeyChanged(m_hardwareKey);
            }
            emit identityStamped(stamp);
        });
    return started;
}

bool ControllerFirmware::readIdentity(std::uint8_t block)
{
    return m_controller.transaction<kxr::IdentityRead>(
        [block](kxr::ControllerSession &s) { return s.readIdentity(block); },
        [this](const kxr::IdentityRead &r) { emit identityRead(r); });
}

bool ControllerFirmware::writeIdentity(
    std::uint8_t block, const std::array<std::uint16_t, kxr::kIdentityShownWords> &shown)
{
    return m_controller.transaction<kxr::IdentityWrite>(
        [block, shown](kxr::ControllerSession &s) { return s.writeIdentity(block, shown); },
        [this](const kxr::IdentityWrite &w) { emit identityWritten(w); });
}
