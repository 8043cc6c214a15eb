/*
 * Gives a test one main window at a time: open() builds it on the virtual clock and a temporary
 * settings folder, shows it and runs pending events, and the returned reference holds until
 * close() or the next open().
 */
#pragma once

#include <QApplication>
#include <memory>

#include "platform/clock.h"
#include "tests/fixtures/temp_dir.h"
#include "tool/uFormMain.h"

namespace kxr::test {

// A main window on a virtual clock with its settings in a temporary folder.
class MainWindowFixture {
public:
    MainWindowFixture() = default;

    SettingsLocation location() const { return {m_dir / "program", m_dir / "appdata/KELDAR"}; }

    TFormMain &open(bool splash = false)
    {
        std::filesystem::create_directories(location().programFolder);
        MainWindowOptions o;
        o.settingsLocation = location();
        o.clock = &m_clock;
        o.splash = splash;
        m_window = std::make_unique<TFormMain>(o);
        m_window->show();
        QApplication::processEvents();
        return *m_window;
    }
    void close() { m_window.reset(); }

    VirtualClock m_clock;
    TempDir m_dir;
    // Declared last so that it is destroyed first, while the clock it points at and its settings
    // folder still exist.
    std::unique_ptr<TFormMain> m_window;
};

}  // namespace kxr::test
