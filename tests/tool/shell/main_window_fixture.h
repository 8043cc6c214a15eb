#pragma once

#include <QApplication>
#include <chrono>
#include <memory>

#include "platform/clock.h"
#include "tests/fixtures/temp_dir.h"
#include "tool/shell/uFormMain.h"

namespace kxr::test {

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
        o.commandLine = m_commandLine;
        o.commandRunner = m_commandRunner;
        m_window = std::make_unique<TFormMain>(o);
        m_window->show();
        QApplication::processEvents();
        return *m_window;
    }
    void close() { m_window.reset(); }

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
    // what "Fix access" runs as root; the tests that press it bring their own
    std::shared_ptr<tool::CommandRunner> m_commandRunner;
    bool m_inlineDeviceWork = true;
    TempDir m_dir;
    // backups and other user files go to the test's folder, never the user's
    ScopedEnv m_appData { "LOCALAPPDATA", (m_dir.path() / "localappdata").string() };
    std::unique_ptr<TFormMain> m_window;
};

} // namespace kxr::test
