#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>

#include "sim/scenario_json.h"
#include "sim/virtual_backend.h"
#include "tests/tool/shell/main_window_fixture.h"
#include "tool/dialogs/uFormMSG.h"

namespace kxr::test {

// The main window with its device work on the real worker thread; time is still virtual, so
// the pauses cost nothing, but the window thread and the worker really run side by side.
class ThreadedDeviceTest : public testing::Test, public MainWindowFixture {
protected:
    // `backend` may wrap m_backend to hold or refuse what the test needs
    TFormMain &start(std::shared_ptr<HidBackend> backend = {}, bool noAccess = false)
    {
        auto s = sim::defaultScenario();
        s.controllers[0].buttons.clear();
        s.controllers[0].shifts.clear();
        s.controllers[0].faults.noAccess = noAccess;
        m_backend = std::make_shared<sim::VirtualBackend>(s, m_clock);
        m_backendOverride = backend ? backend : m_backend;
        m_connect = "ANY";
        m_inlineDeviceWork = false;
        TFormMain &w = open();
        w.TmrEnumUSB()->stop();
        w.TmrAutoFRM()->stop();
        for (int i = 0; i < 60; ++i)
            w.TmrEnumUSBTimer();
        return w;
    }
    // polls until the automatic read has brought the profile in
    bool loaded(TFormMain &w)
    {
        const bool read = QTest::qWaitFor(
            [&] {
                m_clock.advance(std::chrono::milliseconds(1000));
                w.btnGetJoyRAWClick();
                return m_outcomes.done(ProfileTransfer::Kind::Read) && !w.transactionRunning();
            },
            10000);
        return read && settled(w);
    }
    // no timer posts work and no job is left on the worker, so the test may touch the clock's hook
    bool settled(TFormMain &w)
    {
        w.TmrAutoFRM()->stop();
        w.TmrEnumUSB()->stop();
        return QTest::qWaitFor(
            [&] {
                w.controller().collect(); // a poll timed for a tick that no longer comes
                return w.controller().drained();
            },
            10000);
    }
    sim::VirtualController &controller() { return m_backend->controller(0); }

    std::shared_ptr<sim::VirtualBackend> m_backend;
    ScopedMessageAnswer m_messages;
};

} // namespace kxr::test
