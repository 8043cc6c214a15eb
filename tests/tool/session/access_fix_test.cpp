#include "tool/shell/access_fix.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>

#include "tests/tool/session/threaded_window_fixture.h"

namespace kxr::test {
namespace {

// Stands in for pkexec: keeps what it was asked to run and answers as told; the first command
// that succeeds is the rule going in, so the controller may be opened after the replug.
class FakeRunner final : public tool::CommandRunner {
public:
    bool available() const override { return present; }
    QString shown(const QStringList &argv) const override { return "pkexec " + argv.join(' '); }
    void run(const QStringList &argv, std::function<void(bool, const QString &)> done) override
    {
        ran << argv;
        if (!refuseWith.isEmpty()) {
            done(false, refuseWith);
            return;
        }
        if (ran.size() == 1 && onInstalled)
            onInstalled();
        done(true, {});
    }

    bool present = true;
    QString refuseWith;
    std::function<void()> onInstalled;
    QList<QStringList> ran;
};

class AccessFixTest : public ThreadedDeviceTest {
protected:
    AccessFixTest()
    {
        m_runner = std::make_shared<FakeRunner>();
        m_commandRunner = m_runner;
    }
    // the rule as an installation lays it out, beside the program of the test
    std::filesystem::path installRule()
    {
        const auto rule = location().programFolder / "udev/70-kxr-controllers.rules";
        std::filesystem::create_directories(rule.parent_path());
        std::ofstream(rule) << "SUBSYSTEM==\"hidraw\"\n";
        return rule;
    }
    TFormMain &startDenied()
    {
        TFormMain &w = start({}, true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w.deviceRows().empty() && w.controller().idle(); }, 10000));
        EXPECT_TRUE(settled(w));
        return w;
    }
    void replug(TFormMain &w)
    {
        {
            const std::lock_guard lock(m_backend->mutex());
            controller().unplug();
            controller().plug();
        }
        w.HIDDeviceChange();
        for (int i = 0; i < 60; ++i)
            w.TmrEnumUSBTimer();
    }
    QPushButton *fixButton(TFormMain &w) { return w.findChild<QPushButton *>("btnFixAccess"); }

    std::shared_ptr<FakeRunner> m_runner;
};

TEST_F(AccessFixTest, TheRowSaysNoAccessAndTheFixShowsItsCommandsRunsThemAndTheReplugConnects)
{
    const auto rule = installRule();
    TFormMain &w = startDenied();
    auto *list = w.findChild<QTableWidget *>("DevListGUI");
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->item(0, 0)->text(), "KXR Virtual Joystick (no access)");
    EXPECT_EQ(w.deviceRows()[0].name, "KXR Virtual Joystick") << "only the list's text changes";
    ASSERT_TRUE(fixButton(w)->isVisibleTo(&w));
    EXPECT_FALSE(w.joystickConnected());
    ASSERT_EQ(m_messages.texts().size(), 1);
    EXPECT_TRUE(m_messages.texts()[0].startsWith("No permission to open KXR Virtual Joystick."));

    m_messages.clear();
    m_runner->onInstalled = [this] {
        const std::lock_guard lock(m_backend->mutex());
        controller().setNoAccess(false);
    };
    QTest::mouseClick(fixButton(w), Qt::LeftButton);
    // asked first, with the exact commands; then they run as shown, each argument apart
    const QString install
        = "install -m 0644 " + QString::fromStdString(rule.string()) + " /etc/udev/rules.d/70-kxr-controllers.rules";
    ASSERT_EQ(m_messages.texts().size(), 2) << m_messages.texts().join("|").toStdString();
    EXPECT_TRUE(m_messages.texts()[0].contains("pkexec " + install + "\npkexec udevadm control --reload-rules"))
        << m_messages.texts()[0].toStdString();
    EXPECT_EQ(m_messages.texts()[1], "The udev rule is installed. Unplug the controller and plug it in again.");
    ASSERT_EQ(m_runner->ran.size(), 2);
    EXPECT_EQ(m_runner->ran[0],
        (QStringList { "install", "-m", "0644", QString::fromStdString(rule.string()),
            "/etc/udev/rules.d/70-kxr-controllers.rules" }));
    EXPECT_EQ(m_runner->ran[1], (QStringList { "udevadm", "control", "--reload-rules" }));

    // the replug: the same window connects, and the row and the button are plain again
    replug(w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.joystickConnected(); }, 10000));
    ASSERT_TRUE(settled(w));
    EXPECT_EQ(list->item(0, 0)->text(), "KXR Virtual Joystick");
    EXPECT_FALSE(fixButton(w)->isVisibleTo(&w));
    EXPECT_EQ(m_messages.texts().size(), 2) << m_messages.texts().join("|").toStdString();
}

TEST_F(AccessFixTest, CancelledRefusedOrWithoutPkexecNothingIsInstalled)
{
    installRule();
    TFormMain &w = startDenied();

    // CANCEL after reading the commands: nothing runs
    m_messages.clear();
    m_messages.setAnswer(-1);
    w.btnFixAccessClick();
    EXPECT_TRUE(m_runner->ran.isEmpty());
    m_messages.setAnswer(1);

    // the password not given: told which command, and the controller stays out of reach
    m_messages.clear();
    m_runner->refuseWith = "the administrator's password was not given";
    w.btnFixAccessClick();
    ASSERT_EQ(m_runner->ran.size(), 1) << "the reload does not run after a failed install";
    ASSERT_EQ(m_messages.texts().size(), 2);
    EXPECT_TRUE(m_messages.texts()[1].startsWith("The access was not fixed: pkexec install -m 0644 "))
        << m_messages.texts()[1].toStdString();
    replug(w);
    ASSERT_TRUE(settled(w));
    EXPECT_FALSE(w.joystickConnected());

    // no polkit: the commands are there to copy, with sudo, and nothing is started
    m_messages.clear();
    m_runner->ran.clear();
    m_runner->present = false;
    w.btnFixAccessClick();
    EXPECT_TRUE(m_runner->ran.isEmpty());
    ASSERT_EQ(m_messages.texts().size(), 1);
    EXPECT_TRUE(m_messages.texts()[0].contains("\n\nsudo install -m 0644 ")) << m_messages.texts()[0].toStdString();
    EXPECT_TRUE(m_messages.texts()[0].endsWith("\nsudo udevadm control --reload-rules"));
}

// with the package installed its rule is where udev reads it: a second one in /etc would stay
// behind after the package is removed
TEST_F(AccessFixTest, WithTheRuleInstalledNothingRunsAndTheUserIsToldWhatIsLeft)
{
    installRule();
    const auto packaged = m_dir / "udev-rules/70-kxr-controllers.rules";
    std::filesystem::create_directories(packaged.parent_path());
    std::ofstream(packaged) << "SUBSYSTEM==\"hidraw\"\n";
    TFormMain &w = startDenied();
    struct Case {
        const char *seat;
        const char *says;
    };
    const Case cases[] = {
        { "seat0", "Unplug the controller and plug it in again. If it still has no access, log out and in again" },
        { "", "But this session has no seat (a remote or nested session)" },
    };
    for (const Case &c : cases) {
        ScopedEnv seat("XDG_SEAT", std::string(c.seat));
        m_messages.clear();
        w.btnFixAccessClick();
        EXPECT_TRUE(m_runner->ran.isEmpty()) << "nothing is run as administrator";
        ASSERT_EQ(m_messages.texts().size(), 1) << c.seat;
        const QString told = m_messages.texts()[0];
        EXPECT_TRUE(told.startsWith("The udev rule is already installed (" + QString::fromStdString(packaged.string())
            + "); nothing needs to be written."))
            << told.toStdString();
        EXPECT_TRUE(told.contains(c.says)) << told.toStdString();
    }
    // the replug is told again if the controller still may not be opened
    m_messages.clear();
    replug(w);
    ASSERT_TRUE(settled(w));
    EXPECT_FALSE(w.joystickConnected());
    ASSERT_EQ(m_messages.texts().size(), 1);
    EXPECT_TRUE(m_messages.texts()[0].startsWith("No permission to open KXR Virtual Joystick."));
}

TEST_F(AccessFixTest, WithoutTheRuleFileNothingRuns)
{
    TFormMain &w = startDenied();
    m_messages.clear();
    w.btnFixAccessClick();
    EXPECT_TRUE(m_runner->ran.isEmpty());
    ASSERT_EQ(m_messages.texts().size(), 1);
    EXPECT_TRUE(m_messages.texts()[0].startsWith("The udev rule 70-kxr-controllers.rules is not installed"));
}

} // namespace
} // namespace kxr::test
