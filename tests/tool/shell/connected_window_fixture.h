/*
 * Gives window tests a main window that is already connected: connectTo() installs a virtual
 * backend, opens the window, stops its timers, runs the enumeration and polls three times. Tests
 * then tick by hand and inspect the simulated controller or the caught messages.
 */
#pragma once

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>

#include "sim/virtual_backend.h"
#include "tests/tool/shell/main_window_fixture.h"
#include "tool/dialogs/uFormMSG.h"

namespace kxr::test {

// The main window connected to one virtual controller, the timers stopped so the test drives
// enumeration and polls by hand on the virtual clock.
class ConnectedWindowTest : public testing::Test, public MainWindowFixture {
protected:
    TFormMain &connectTo(sim::ControllerScenario controller = {})
    {
        sim::Scenario scenario;
        scenario.controllers = { std::move(controller) };
        m_backend = std::make_shared<sim::VirtualBackend>(scenario, m_clock);
        m_backendOverride = m_backend;
        m_connect = "ANY";
        TFormMain &w = open();
        w.TmrEnumUSB()->stop();
        w.TmrAutoFRM()->stop();
        for (int i = 0; i < 60; ++i)
            w.TmrEnumUSBTimer();
        EXPECT_TRUE(w.joystickConnected());
        poll(w, 3);
        return w;
    }
    sim::VirtualController &controller() { return m_backend->controller(0); }

    // Lists the command bytes sent to the controller, in the order of its request log. Reads and
    // reports with another id are left out.
    std::vector<std::uint8_t> commandsWritten()
    {
        std::vector<std::uint8_t> out;
        for (const auto &r : controller().requests())
            if (!r.get && r.report == report::kCommandId)
                out.push_back(r.command);
        return out;
    }

    std::shared_ptr<sim::VirtualBackend> m_backend;
    ScopedMessageAnswer m_messages;
};

} // namespace kxr::test
