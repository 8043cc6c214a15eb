#pragma once

#include <QStringList>
#include <memory>
#include <string>

#include <chrono>
#include <vector>

#include "core/app/settings.h"
#include "device/hid/hid_backend.h"
#include "platform/clock.h"
#include "sim/virtual_backend.h"
#include "tool/session/tool_session.h"

namespace kxr::test {

// The tool below its windows: the device controller and the journeys' objects on a virtual
// clock, without a main window. What the journeys ask is answered here and kept for the test.
class SessionFixture : public TransferQuestions, public RunQuestions {
public:
    // `backend` serves the controllers; without one there are none
    explicit SessionFixture(std::shared_ptr<HidBackend> backend = nullptr)
    {
        make(backend ? std::move(backend) : std::make_shared<NoDevices>());
    }
    // the controllers of `scenario`, on this fixture's clock
    explicit SessionFixture(const sim::Scenario &scenario)
    {
        m_virtual = std::make_shared<sim::VirtualBackend>(scenario, clock);
        make(m_virtual);
    }

    ToolSession &session() { return *m_session; }
    sim::VirtualController &controller(std::size_t i = 0) { return m_virtual->controller(i); }

    // discovery as the window's timer runs it, connecting to whatever is there
    void discover()
    {
        m_session->connection.setTarget("ANY", "ANY");
        m_session->connection.discoverNow({});
        m_session->connection.setDeviceButtons(true, true);
    }
    // status polls, a virtual second apart (the first ones bring the automatic read)
    void poll(int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            clock.advance(std::chrono::seconds(1));
            m_session->connection.pollStatus();
        }
    }
    // what the profile transfer said at the end of each journey
    std::vector<ProfileTransfer::Outcome> outcomes;
    void watchOutcomes()
    {
        QObject::connect(&m_session->transfer, &ProfileTransfer::finished,
            [this](const ProfileTransfer::Outcome &o) { outcomes.push_back(o); });
    }

    // the answers
    void notice(const std::string &text, bool prefixed) override
    {
        notices << QString::fromStdString(prefixed ? "Error " + text : text);
    }
    bool confirmWrite(const WriteConfirmation &) override { return confirmAnswer; }
    bool offerWriteBack(const std::string &) override { return confirmAnswer; }
    bool confirmEmptyWrite() override
    {
        ++emptyWriteQuestions;
        return confirmAnswer;
    }
    void backupFailed(const std::string &error) override { notices << QString::fromStdString(error); }
    void notice(const std::string &text) override { notices << QString::fromStdString(text); }
    bool confirm(const std::string &) override { return confirmAnswer; }

    // a machine without controllers
    struct NoDevices final : HidBackend {
        Result<std::vector<HidDeviceInfo>> enumerate() override { return std::vector<HidDeviceInfo> {}; }
        Result<std::unique_ptr<HidDevice>> open(const HidDeviceInfo &) override
        {
            return Result<std::unique_ptr<HidDevice>>::failure("no device");
        }
        TListUSB usbTopology(bool) override { return {}; }
        int changeNotifier() const override { return -1; }
        std::vector<HidChangeEvent> drainEvents() override { return {}; }
    };

    VirtualClock clock;
    Settings settings;
    SettingsStore store { settings };
    QStringList notices;
    bool confirmAnswer = true;
    int emptyWriteQuestions = 0;

private:
    void make(std::shared_ptr<HidBackend> backend)
    {
        m_session = std::make_unique<ToolSession>(std::move(backend), clock, JobRunner::Mode::Inline, store,
            ToolSession::Answers { *this, *this }, [](const std::string &) { return false; });
    }

    std::shared_ptr<sim::VirtualBackend> m_virtual;
    std::unique_ptr<ToolSession> m_session;
};

} // namespace kxr::test
