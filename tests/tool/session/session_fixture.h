#pragma once

#include <QStringList>
#include <memory>
#include <string>

#include "core/app/settings.h"
#include "device/hid/hid_backend.h"
#include "platform/clock.h"
#include "tool/session/tool_session.h"

namespace kxr::test {

// The tool below its windows: the device controller and the journeys' objects on a virtual
// clock, without a main window. What the journeys ask is answered here and kept for the test.
class SessionFixture : public TransferQuestions, public RunQuestions {
public:
    // `backend` serves the controllers; without one there are none
    explicit SessionFixture(std::shared_ptr<HidBackend> backend = nullptr)
        : m_session(std::make_unique<ToolSession>(backend ? std::move(backend) : std::make_shared<NoDevices>(), clock,
            JobRunner::Mode::Inline, settings, ToolSession::Answers { *this, *this },
            [](const std::string &) { return false; }))
    {
    }

    ToolSession &session() { return *m_session; }

    // the answers
    void notice(const std::string &text, bool prefixed) override
    {
        notices << QString::fromStdString(prefixed ? "Error " + text : text);
    }
    bool confirmWrite(const WriteConfirmation &) override { return confirmAnswer; }
    bool offerWriteBack(const std::string &) override { return confirmAnswer; }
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
    QStringList notices;
    bool confirmAnswer = true;

private:
    std::unique_ptr<ToolSession> m_session;
};

} // namespace kxr::test
