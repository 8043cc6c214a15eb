#pragma once

#include <QApplication>
#include <QRect>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/clock.h"
#include "tests/fixtures/temp_dir.h"
#include "tool/shell/application.h"
#include "tool/shell/command_line_run.h"
#include "tool/shell/uFormMain.h"

namespace kxr::test {

// What the profile transfer said at the end of each journey since the window opened.
class TransferOutcomes {
public:
    using Kind = ProfileTransfer::Kind;

    void watch(ProfileTransfer &transfer)
    {
        m_all.clear();
        QObject::connect(
            &transfer, &ProfileTransfer::finished, [this](const ProfileTransfer::Outcome &o) { m_all.push_back(o); });
    }
    std::optional<ProfileTransfer::Outcome> last(Kind kind) const
    {
        for (auto it = m_all.rbegin(); it != m_all.rend(); ++it)
            if (it->kind == kind)
                return *it;
        return std::nullopt;
    }
    // the last journey of `kind` ended with its work done
    bool done(Kind kind) const
    {
        const auto o = last(kind);
        return o && o->ok();
    }
    std::size_t count(Kind kind) const
    {
        return static_cast<std::size_t>(
            std::count_if(m_all.begin(), m_all.end(), [kind](const auto &o) { return o.kind == kind; }));
    }
    void clear() { m_all.clear(); }

private:
    std::vector<ProfileTransfer::Outcome> m_all;
};

// A main window on a virtual clock with its settings in a temporary folder.
class MainWindowFixture {
public:
    MainWindowFixture() = default;

    SettingsLocation location() const { return { m_dir / "program", m_dir / "appdata/KELDAR" }; }

    TFormMain &open(bool splash = false)
    {
        std::filesystem::create_directories(location().programFolder);
        MainWindowOptions o;
        o.settingsLocation = location();
        o.clock = &m_clock;
        o.splash = splash;
        o.backend = m_backendOverride ? m_backendOverride : std::make_shared<NoDevices>();
        o.connectOverride = m_connect;
        o.inlineDeviceWork = m_inlineDeviceWork;
        o.commandRunner = m_commandRunner;
        o.availableArea = [this] { return m_screen; };
        // never the machine's own rules: an empty folder unless the test lays one out
        o.udevRuleFolders = { m_dir / "udev-rules" };
        m_run.reset();
        m_unattended.reset();
        const tool::ApplicationOptions arguments = tool::parseArguments(m_commandLine);
        // an unattended run meets no message window from the start, as the program does it
        if (arguments.autoClose())
            m_unattended.emplace();
        m_window = std::make_unique<TFormMain>(o);
        m_outcomes.watch(m_window->transfer());
        if (!arguments.run.command.empty())
            m_run = tool::startCommandLine(
                *m_window, arguments.run, m_unattended ? &*m_unattended : nullptr, m_closeProgram);
        m_window->show();
        QApplication::processEvents();
        return *m_window;
    }
    void close()
    {
        m_run.reset();
        m_window.reset();
        m_unattended.reset();
    }
    // the command-line run beside the window, when the test gave one
    CommandLineRun *commandLineRun() const { return m_run.get(); }

    // what hot-plug and the debounce do after a controller went or came
    static void settle(TFormMain &w)
    {
        w.HIDDeviceChange();
        for (int i = 0; i < 60; ++i)
            w.TmrEnumUSBTimer();
    }
    // status polls, a virtual second apart
    void poll(TFormMain &w, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            m_clock.advance(std::chrono::seconds(1));
            w.btnGetJoyRAWClick();
        }
    }

    // a machine without controllers, so no test ever touches the real HID devices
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

    VirtualClock m_clock;
    std::shared_ptr<HidBackend> m_backendOverride;
    QString m_connect;
    QStringList m_commandLine; // what the command-line run gets
    // how an AUTOCLOSE run ends the program; without one the window closes as the program's does
    std::function<void(int code)> m_closeProgram;
    // what "Fix access" runs as root; the tests that press it bring their own
    std::shared_ptr<tool::CommandRunner> m_commandRunner;
    bool m_inlineDeviceWork = true;
    // the available area of the screen the window opens on: a desktop's, whatever the platform
    QRect m_screen { 0, 0, 1920, 1080 };
    TempDir m_dir;
    // backups and other user files go to the test's folder, never the user's
    ScopedEnv m_appData { "LOCALAPPDATA", (m_dir.path() / "localappdata").string() };
    TransferOutcomes m_outcomes;
    std::optional<UnattendedMessages> m_unattended;
    std::unique_ptr<TFormMain> m_window;
    // after the window: it goes first
    std::unique_ptr<CommandLineRun> m_run;
};

} // namespace kxr::test
