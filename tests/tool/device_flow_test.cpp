/*
 * Runs the main window through finding a controller and loading its profile by calling its timer
 * and click handlers directly. start() opens the window on a virtual backend and stops two of its
 * timers, enumerate() then repeats the USB handler until the controller is connected, and poll()
 * moves the clock and fetches data. The calls have to come in that order.
 */
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "core/profile_document.h"
#include "platform/trace.h"
#include "sim/image_seal.h"
#include "sim/virtual_backend.h"
#include "tests/tool/main_window_fixture.h"
#include "tool/uFormMSG.h"

using namespace std::chrono_literals;

namespace {

// The main window against virtual controllers, everything driven by hand on a virtual clock.
class DeviceFlowTest : public testing::Test, public kxr::test::MainWindowFixture {
protected:
    TFormMain &start(kxr::sim::Scenario scenario = {}, QString connect = "ANY")
    {
        m_backend = std::make_shared<kxr::sim::VirtualBackend>(scenario, m_clock);
        m_backendOverride = m_backend;
        m_connect = connect;
        TFormMain &w = open();
        // With the timers stopped, the event loop cannot add steps between those the test makes.
        w.TmrEnumUSB()->stop();
        w.TmrAutoFRM()->stop();
        return w;
    }
    void enumerate(TFormMain &w)
    {
        for (int i = 0; i < 60; ++i)
            w.TmrEnumUSBTimer();
    }
    // Advances the clock one second before each fetch, so successive fetches see different times.
    void poll(TFormMain &w, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            m_clock.advance(1000ms);
            w.btnGetJoyRAWClick();
        }
    }
    // The caption must name an existing column, because the lookup result is dereferenced
    // unchecked.
    std::string axisCell(TFormMain &w, std::size_t row, const char *caption)
    {
        auto &doc = w.document();
        return doc.cell(kxr::TableId::Axes, row, *doc.columnIndexByCaption(kxr::TableId::Axes, caption));
    }

    std::shared_ptr<kxr::sim::VirtualBackend> m_backend;
    ScopedMessageAnswer m_messages;
};

}  // namespace

TEST_F(DeviceFlowTest, ConnectsTheRequestedControllerAndReadsItsProfileOnItsOwn)
{
    TFormMain &w = start();
    enumerate(w);
    ASSERT_TRUE(w.joystickConnected());
    ASSERT_EQ(w.deviceRows().size(), 1u);
    EXPECT_EQ(w.windowTitle(), "KXR Configuration Tool [KXR-JOY-20240124] Connected to device [KXR Virtual Joystick/3344/0101]");
    EXPECT_TRUE(w.check_joy);
    EXPECT_EQ(w.document().selected(kxr::selectControl("dev_pcb")), 9);
    // Connecting alone does not load the profile; the polls that follow do.
    EXPECT_FALSE(w.config_loaded);

    poll(w, 3);
    EXPECT_TRUE(w.config_loaded);
    EXPECT_TRUE(m_messages.texts().isEmpty()) << m_messages.texts().join("|").toStdString();
    const auto &mem = m_backend->controller(0).memory();
    // Compares the loaded setup bytes with the start of the controller's memory.
    EXPECT_TRUE(std::equal(w.record().setup().begin(), w.record().setup().end(), mem.begin()));
    EXPECT_NE(w.findChild<QLabel *>("joy_uptime")->text(), "--:--:--");
}
