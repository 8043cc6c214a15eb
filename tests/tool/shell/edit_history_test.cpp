/*
 * Checks undo and redo, the title's unsaved marker and the questions asked before edits are lost
 * or written. Each test begins with loaded(), which connects a simulated controller and waits for
 * its profile, so the history starts empty and the document matches the device. Edits then go
 * through edit(), whose event-loop turn closes one undo step; changes made without that turn would
 * run together. Message answers are set beforehand, because the question is answered while the
 * tested call is still running.
 */
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/profile/profile_document.h"
#include "sim/scenario_json.h"
#include "sim/virtual_backend.h"
#include "tests/tool/shell/main_window_fixture.h"
#include "tool/dialogs/uFormMSG.h"

using namespace std::chrono_literals;

namespace {

// Undo/redo, the unsaved marker and the questions before edits are lost, against a virtual
// controller whose profile was read on connecting.
class EditHistoryTest : public testing::Test, public kxr::test::MainWindowFixture {
protected:
    // Builds a new backend and window on each call, so apply counts begin at zero and a test may
    // call it once per case. The returned reference is good until that window is closed.
    TFormMain &loaded()
    {
        kxr::sim::Scenario s = kxr::sim::defaultScenario();
        s.controllers[0].buttons.clear();
        s.controllers[0].shifts.clear();
        m_backend = std::make_shared<kxr::sim::VirtualBackend>(s, m_clock);
        m_backendOverride = m_backend;
        m_connect = "ANY";
        TFormMain &w = open();
        // With the timers stopped, no poll or search can slip in while edit() processes events.
        w.TmrEnumUSB()->stop();
        w.TmrAutoFRM()->stop();
        for (int i = 0; i < 60; ++i)
            w.TmrEnumUSBTimer();
        for (int i = 0; i < 3; ++i) { // the automatic read
            m_clock.advance(1000ms);
            w.btnGetJoyRAWClick();
        }
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which this function's
        // return type does not allow.
        EXPECT_TRUE(w.state().config_loaded);
        // Lets work queued by the load finish first, so that it cannot become part of the first
        // edit's undo step.
        QApplication::processEvents();
        return w;
    }
    // one user action: the changes, then the event-loop turn that closes the step
    void edit(TFormMain &w, const std::function<void(kxr::ProfileDocument &)> &change)
    {
        change(w.document());
        QApplication::processEvents();
    }
    static void setAxis(kxr::ProfileDocument &doc, std::size_t row, const char *caption, const std::string &text)
    {
        // The caption must exist, as the lookup is dereferenced without a check.
        doc.setCell(kxr::TableId::Axes, row, *doc.columnIndexByCaption(kxr::TableId::Axes, caption), text);
    }
    // Reads the marker from the title, as a user sees it, separately from unsavedChanges().
    static bool marked(TFormMain &w) { return w.windowTitle().startsWith("* "); }

    std::shared_ptr<kxr::sim::VirtualBackend> m_backend;
    ScopedMessageAnswer m_messages;
};

} // namespace

TEST_F(EditHistoryTest, MarkerIsOffAfterLoadOnWithEditsAndOffAfterSave)
{
    TFormMain &w = loaded();
    EXPECT_FALSE(w.unsavedChanges());
    EXPECT_FALSE(marked(w)) << w.windowTitle().toStdString();
    EXPECT_FALSE(w.history().canUndo()) << "a load starts a fresh history";

    const auto before = w.document().snapshot();
    edit(w, [](kxr::ProfileDocument &d) { setAxis(d, 2, "Inversion", "True"); });
    EXPECT_TRUE(marked(w));
    const auto after = w.document().snapshot();

    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    // Undo must restore the whole profile, and with it the clean state: the marker follows the
    // content and not the fact that something was once edited.
    EXPECT_EQ(w.document().snapshot(), before);
    EXPECT_FALSE(marked(w)) << "back where the load left it";
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w.document().snapshot(), after);
    EXPECT_TRUE(marked(w));

    w.btnWrite_MKClick();
    ASSERT_TRUE(m_outcomes.done(ProfileTransfer::Kind::Write)) << m_messages.texts().join("|").toStdString();
    EXPECT_FALSE(w.unsavedChanges());
    EXPECT_FALSE(marked(w)) << w.windowTitle().toStdString();
    // Neither an identity change nor the confirm setting is involved, so this write asks nothing.
    EXPECT_TRUE(m_messages.texts().isEmpty()) << m_messages.texts().join("|").toStdString();
}

TEST_F(EditHistoryTest, MouseDragIsOneStep)
{
    TFormMain &w = loaded();
    const auto before = w.document().snapshot();
    // The button stays down through all 20 edits. Each edit has its own event-loop turn and would
    // otherwise be a step of its own; the held button joins them into one.
    QTest::mousePress(w.workspace(), Qt::LeftButton);
    for (int i = 1; i <= 20; ++i)
        edit(w, [i](kxr::ProfileDocument &d) { setAxis(d, 1, "Offset", std::to_string(i)); });
    QTest::mouseRelease(w.workspace(), Qt::LeftButton);
    EXPECT_EQ(w.history().undoCount(), 1u);
    w.undoEdit();
    EXPECT_EQ(w.document().snapshot(), before);
}

TEST_F(EditHistoryTest, CloseAsksOnlyWithChanges)
{
    struct Case {
        const char *name;
        bool change;
        int answer; // 2 save, 1 discard, -1 cancel
        bool asked;
        bool closed;
        int writes;
    };
    // In the first case the prepared answer is cancel, which would keep the window open if a
    // question came up, so closing also shows that none did.
    const Case cases[] = {
        { "nothing changed", false, -1, false, true, 0 },
        { "cancel", true, -1, true, false, 0 },
        { "discard", true, 1, true, true, 0 },
        { "save to the device", true, 2, true, true, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TFormMain &w = loaded();
        if (c.change)
            edit(w, [](kxr::ProfileDocument &d) { setAxis(d, 2, "Inversion", "True"); });
        m_messages.clear();
        m_messages.setAnswer(c.answer);
        // The window's own close(), which may ask; the bare close() at the end of the loop is the
        // fixture's and clears up for the next case.
        w.close();
        QApplication::processEvents(); // a save closes once its write is through
        EXPECT_EQ(m_messages.texts().size(), c.asked ? 1 : 0);
        EXPECT_EQ(!w.isVisible(), c.closed);
        EXPECT_EQ(m_backend->controller(0).applyCount(), c.writes);
        close();
    }
}

TEST_F(EditHistoryTest, LoadAndAnotherControllerAskFirst)
{
    TFormMain &w = loaded();
    auto *load = w.findChild<QPushButton *>("btnRead_MK");
    ASSERT_TRUE(load);
    // Clicks the real button, so the question in front of the load is part of the test.
    load->click();
    EXPECT_TRUE(m_messages.texts().isEmpty()) << "no question when nothing changed";
    EXPECT_TRUE(m_outcomes.done(ProfileTransfer::Kind::Read));

    edit(w, [](kxr::ProfileDocument &d) { setAxis(d, 2, "Inversion", "True"); });
    m_messages.setAnswer(-1);
    load->click();
    // Asserted before the second click, because the texts add up: one here after cancelling, two
    // after discarding.
    ASSERT_EQ(m_messages.texts().size(), 1);
    EXPECT_TRUE(w.unsavedChanges()) << "cancel keeps the edits";

    m_messages.setAnswer(1);
    load->click();
    EXPECT_EQ(m_messages.texts().size(), 2);
    EXPECT_TRUE(m_outcomes.done(ProfileTransfer::Kind::Read));
    EXPECT_FALSE(w.unsavedChanges()) << "discarded by the load";
}

TEST_F(EditHistoryTest, IdentityChangeWarnsAndConfirmListsTheChanges)
{
    TFormMain &w = loaded();
    // an identity change always warns; declining writes nothing
    edit(w, [](kxr::ProfileDocument &d) { d.setText(kxr::textControl("dev_pid"), "0102"); });
    m_messages.setAnswer(-1);
    w.btnWrite_MKClick();
    ASSERT_EQ(m_messages.texts().size(), 1);
    EXPECT_TRUE(m_messages.texts()[0].contains("USB identity")) << m_messages.texts()[0].toStdString();
    EXPECT_TRUE(m_messages.texts()[0].contains("0102"));
    // Declining must stop the write before it reaches the device.
    EXPECT_EQ(m_backend->controller(0).applyCount(), 0);
    // Takes the PID edit back, so that the next write carries no identity change and its message
    // can be checked for the plain list.
    w.undoEdit();

    // with "Confirm device writes" the question lists the changes in the editors' words
    w.settings().confirmDeviceWrites = true;
    edit(w, [](kxr::ProfileDocument &d) { setAxis(d, 2, "DZ LOW", "1%"); });
    m_messages.clear();
    m_messages.setAnswer(1);
    w.btnWrite_MKClick();
    ASSERT_EQ(m_messages.texts().size(), 1);
    const QString asked = m_messages.texts()[0];
    EXPECT_FALSE(asked.contains("USB identity")) << asked.toStdString();
    EXPECT_TRUE(asked.contains(", DZ LOW: OFF \u2192 1%")) << asked.toStdString();
    // Two line breaks make three lines, which also shows that the undone PID edit is not listed.
    EXPECT_EQ(asked.count('\n'), 2) << "the question, a blank line, one change: " << asked.toStdString();
    EXPECT_TRUE(m_outcomes.done(ProfileTransfer::Kind::Write));
}
