#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <span>
#include <thread>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/ini_file.h"
#include "shift/kxr_shift_umain.h"
#include "sim/image_seal.h"
#include "sim/virtual_backend.h"
#include "tests/fixtures/temp_dir.h"

namespace kxr::test {
namespace {

// Builds a scenario that differs from the default in product id and port. The id is put into the
// image before it is sealed.
sim::ControllerScenario controller(std::uint16_t productId, std::uint8_t port)
{
    sim::ControllerScenario c;
    sim::setImageWord(c.image, sim::kProductIdAt, productId);
    sim::sealImage(c.image);
    c.port = port;
    return c;
}

// A source (PID 0100) whose flags read 0x21 and two destinations (0101, 0102), with the
// settings file in a temporary folder.
class ShiftWindow : public testing::Test {
protected:
    // The order of the add calls fixes the indices the tests use: controller(0) is the source, 1
    // is destination A and 2 is destination B. The program folder is made here, while
    // writeSettings makes the folder of whichever file it writes.
    ShiftWindow()
        : m_backend(m_clock)
    {
        auto source = controller(0x0100, 1);
        // One entry at time 0 holds the flags steady. 0x21 is bits 0 and 5, shown by the lamps
        // joy_mode_01 and joy_mode_06.
        source.shifts = { { 0, 0x21 } };
        m_backend.add(source);
        m_backend.add(controller(0x0101, 2));
        m_backend.add(controller(0x0102, 3));
        std::filesystem::create_directories(location().programFolder);
    }

    SettingsLocation location() const { return { m_dir / "program", m_dir / "appdata/KELDAR" }; }
    std::filesystem::path userFile() const { return location().userFolder / "KXR_SHIFT.INI"; }
    // The text in main goes straight between the [Main] and [USB] headers, so it has to end with a
    // newline or the [USB] header joins its last line.
    void writeSettings(const std::filesystem::path &file, const std::string &main)
    {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "[Main]\n"
                            << main << "[USB]\nSRC_VID=3344\nSRC_PID=0100\nDST_VID=3344\nDST_PID=0101\n"
                            << "DST_VID_B=3344\nDST_PID_B=0102\n";
    }

    // Builds and shows the form. Without a backend argument it uses the virtual one, and ticks run
    // inline unless the caller asks for a thread. The reference is valid until m_form is reset or
    // replaced.
    TMainForm &open(bool tray, HidBackend *backend = nullptr, ShiftWorker::Mode worker = ShiftWorker::Mode::Inline)
    {
        ShiftWindowOptions o;
        o.backend = backend ? backend : &m_backend;
        o.settingsLocation = location();
        o.trayAvailable = tray;
        o.worker = worker;
        m_form = std::make_unique<TMainForm>(o);
        m_form->show();
        QApplication::processEvents();
        return *m_form;
    }
    // Gives null when the form has no child of that type and name, so a renamed widget crashes the
    // test instead of failing a check.
    template <typename T> T *child(const char *name) { return m_form->findChild<T *>(name); }
    // A lamp counts as lit when its style sheet holds white, so a change of that colour in the
    // form has to be made here too.
    bool lit(const char *name) { return child<QLabel>(name)->styleSheet().contains("#ffffff"); }

    // Order matters: the backend is built on the clock, and the form, declared last, is destroyed
    // first, while the backend and the folder still exist.
    VirtualClock m_clock;
    sim::VirtualBackend m_backend;
    TempDir m_dir;
    std::unique_ptr<TMainForm> m_form;
};

TEST_F(ShiftWindow, AutoStartAndAutoHideMirrorAndHideWithinOneDevTimerTick)
{
    writeSettings(userFile(), "AutoStart=1\nAutoHide=1\n");
    TMainForm &form = open(true);
    EXPECT_TRUE(form.isVisible());
    // Starting and hiding wait for the first DevTimer tick, so right after opening the window is
    // still visible and stopped.
    EXPECT_FALSE(form.running());
    EXPECT_EQ(form.devTimer()->interval(), 500);

    QSignalSpy devTick(form.devTimer(), &QTimer::timeout);
    ASSERT_TRUE(devTick.wait(2000));
    EXPECT_EQ(devTick.count(), 1);
    EXPECT_TRUE(form.running());
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(child<QPushButton>("BtnStart")->isHidden());
    EXPECT_FALSE(child<QPushButton>("BtnStop")->isHidden());

    // the poll timer kept running all along; its next tick mirrors
    QSignalSpy pollTick(form.pollTimer(), &QTimer::timeout);
    ASSERT_TRUE(pollTick.wait(2000));
    EXPECT_EQ(m_backend.controller(1).shiftFlags(), 0x21);
    EXPECT_EQ(m_backend.controller(2).shiftFlags(), 0x21);
    EXPECT_TRUE(lit("joy_mode_01"));
    EXPECT_TRUE(lit("joy_mode_06"));
    EXPECT_FALSE(lit("joy_mode_02"));
    EXPECT_EQ(child<QLabel>("src_state")->text(), "online");
    // The settings name destinations A and B but no third one.
    EXPECT_EQ(child<QLabel>("c_dst_state")->text(), "offline");
}

TEST_F(ShiftWindow, TheLanguageListShowsTheDesktopsUntilOneIsChosenAndAChoiceRestartsTheTool)
{
    ScopedEnv lcAll("LC_ALL", "ru_RU.UTF-8");
    writeSettings(userFile(), "");
    TMainForm &form = open(false);
    QComboBox *list = form.languageList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentIndex(), 1) << "the desktop's Russian";
    form.close();
    EXPECT_FALSE(IniFile::load(userFile())->value("Main", "Language")) << "nothing is chosen by closing";
    EXPECT_FALSE(form.restartWanted());

    TMainForm &again = open(false);
    again.LanguageChange(2);
    EXPECT_EQ(IniFile::load(userFile())->value("Main", "Language"), "CHS") << "written at once";
    EXPECT_TRUE(again.restartWanted());
    EXPECT_FALSE(again.isVisible()) << "the window closed to come back in Chinese";
    EXPECT_EQ(IniFile::load(userFile())->value("Main", "Language"), "CHS") << "the save at close keeps it";
    EXPECT_EQ(IniFile::load(userFile())->value("USB", "SRC_PID"), "0100");
}

TEST_F(ShiftWindow, TickingAutoStartPutsAnEntryInTheAutostartFolderAndUntickingTakesItAway)
{
    writeSettings(userFile(), "AutoHide=1\n");
    // Filled in by hand because open() sets neither the autostart folder nor the program file.
    ShiftWindowOptions o;
    o.backend = &m_backend;
    o.settingsLocation = location();
    o.trayAvailable = true;
    o.worker = ShiftWorker::Mode::Inline;
    o.autostartFolder = m_dir / "config/autostart";
    // The space in the path is deliberate: the Exec line has to quote the program or it would be
    // split into two words.
    o.programFile = "/opt/kxr tools/bin/KXR_SHIFT";
    m_form = std::make_unique<TMainForm>(o);
    const auto entry = o.autostartFolder / "com.keldar.kxr_shift.desktop";
    auto *box = child<QCheckBox>("AutoStart");
    ASSERT_TRUE(box->isEnabled());
    EXPECT_FALSE(box->isChecked());

    box->click();
    std::ifstream in(entry);
    const std::string text { std::istreambuf_iterator<char>(in), {} };
    EXPECT_NE(text.find("\nExec=\"/opt/kxr tools/bin/KXR_SHIFT\"\n"), std::string::npos) << text;
    EXPECT_EQ(IniFile::load(userFile())->value("Main", "AutoStart"), "1") << "written at once";
    // the close keeps what the file says, and the next start mirrors by itself as before
    m_form->close();
    EXPECT_EQ(IniFile::load(userFile())->value("Main", "AutoStart"), "1");
    EXPECT_EQ(IniFile::load(userFile())->value("Main", "AutoHide"), "1");
    // The old form is destroyed first. Assigning straight away would build the new form while the
    // old one still lived.
    m_form.reset();
    m_form = std::make_unique<TMainForm>(o);
    box = child<QCheckBox>("AutoStart");
    EXPECT_TRUE(box->isChecked());

    box->click();
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_EQ(IniFile::load(userFile())->value("Main", "AutoStart"), "0");

    // a folder that cannot be made: nothing changes, the box included
    std::ofstream(m_dir / "config/blocked") << "a file";
    // The parent is a regular file, so creating the folder fails whatever rights the user has.
    o.autostartFolder = m_dir / "config/blocked/autostart";
    m_form.reset();
    m_form = std::make_unique<TMainForm>(o);
    box = child<QCheckBox>("AutoStart");
    testing::internal::CaptureStderr();
    box->click();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("AutoStart was not changed"), std::string::npos);
    // The box has to jump back, so that it agrees with the file, which still says 0.
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(IniFile::load(userFile())->value("Main", "AutoStart"), "0");
}

TEST_F(ShiftWindow, WithoutATrayTheWindowStaysAndStillWorks)
{
    writeSettings(userFile(), "AutoStart=0\nAutoHide=1\n");
    // No tray is available, so AutoHide=1 must be ignored: a hidden window could not be brought
    // back from there.
    TMainForm &form = open(false);
    QSignalSpy devTick(form.devTimer(), &QTimer::timeout);
    ASSERT_TRUE(devTick.wait(2000));
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.running());
    EXPECT_EQ(m_backend.controller(1).shiftFlags(), 0) << "stopped: nothing written";

    // The hide button follows the same rule as AutoHide.
    QTest::mouseClick(child<QPushButton>("btnHide"), Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    QTest::mouseClick(child<QPushButton>("BtnStart"), Qt::LeftButton);
    // Mirroring comes with a later timer tick, not with the click, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_backend.controller(2).shiftFlags() == 0x21; }, 2000));
    QTest::mouseClick(child<QPushButton>("BtnStop"), Qt::LeftButton);
    EXPECT_FALSE(lit("joy_mode_01")) << "flags go dark on STOP";
}

TEST_F(ShiftWindow, ChosenDevicesAreWrittenNextToTheProgramWhenTheLocalFileIsThere)
{
    // This file lies beside the program and ends in .ini, unlike the user's KXR_SHIFT.INI. When it
    // is there, the form reads and writes it instead.
    const auto local = location().programFolder / "KXR_SHIFT.ini";
    writeSettings(local, "PollInterval=120\nAutoStart=1\n");
    TMainForm &form = open(true);
    EXPECT_EQ(form.windowTitle(), "KXR Shift Tool [v20230213] (local ini file)");
    EXPECT_EQ(form.pollTimer()->interval(), 120);

    // destination 2 moves to the source's own controller, destination 1 to no connection
    auto *listB = child<QComboBox>("DstListB");
    const int sourceEntry = listB->findText("VID:3344 PID:0100 KXR Virtual Joystick (KXR-JOY-20240124)");
    // findText gives -1 when the text is missing, and entry 0 stands for no connection, so a real
    // device has to be above 0.
    ASSERT_GT(sourceEntry, 0);
    // Emitted by hand because setCurrentIndex does not send activated, which Qt keeps for choices
    // made by the user.
    emit listB->activated(sourceEntry);
    emit child<QComboBox>("DstListA")->activated(0);
    EXPECT_FALSE(form.linkView().bound(ShiftSlot::A));
    EXPECT_EQ(child<QComboBox>("DstListA")->currentIndex(), 0);
    form.move(40, 50);
    form.close();

    const IniFile ini = *IniFile::load(local);
    EXPECT_EQ(ini.value("USB", "DST_PID_B"), "0100");
    EXPECT_EQ(ini.value("USB", "DST_VID"), "CONN") << "what the entry holds at that place";
    EXPECT_EQ(ini.value("Main", "PollInterval"), "120");
    EXPECT_EQ(ini.value("Main", "AutoStart"), "1");
    // The user's file must not appear as a second copy of the settings.
    EXPECT_FALSE(std::filesystem::exists(userFile()));
}

TEST_F(ShiftWindow, ADestinationThatComesAndGoesIsBoundAgainByTheHotPlugNotice)
{
    writeSettings(userFile(), "AutoStart=1\n");
    TMainForm &form = open(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_backend.controller(1).shiftFlags() == 0x21; }, 3000));

    {
        // The lock covers just the direct access and is let go before the event loop runs the
        // ticks again.
        const std::lock_guard lock(m_backend.mutex());
        m_backend.controller(1).unplug();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return child<QLabel>("a_dst_state")->text() == "offline"; }, 2000));
    // Sent straight to a destination, so that a 0x21 seen later has to come from a new write and
    // not from one made before.
    const std::array<std::uint8_t, 3> clear { 4, 0, 0 };
    {
        const std::lock_guard lock(m_backend.mutex());
        ASSERT_TRUE(m_backend.controller(2).setFeature(0, clear).ok());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_backend.controller(2).shiftFlags() == 0x21; }, 2000))
        << "B goes on while A is away";

    {
        const std::lock_guard lock(m_backend.mutex());
        m_backend.controller(1).plug();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return child<QLabel>("a_dst_state")->text() == "online"; }, 2000));
    {
        const std::lock_guard lock(m_backend.mutex());
        // A was already mirrored before it was unplugged. Clearing it after its return makes the
        // check below prove a write through the new binding.
        ASSERT_TRUE(m_backend.controller(1).setFeature(0, clear).ok());
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_backend.controller(1).shiftFlags() == 0x21; }, 2000));
    EXPECT_TRUE(form.running());
}

// Three controllers (source 0100, A 0101, B 0102) whose source read waits until the test lets
// it through, so a tick can be caught while it runs on the worker.
class HeldSource {
public:
    // Adds to a count under the lock and then wakes the waiters. A read allowed before it arrives
    // still passes, so the order of the two threads does not matter.
    void allow(int reads)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_allowed += reads;
        }
        m_wake.notify_all();
    }
    // entered goes up before the wait and done after it, so entered 1 with done 0 means a read is
    // hanging. Each pass uses up one allowed read. The report needs at least two bytes, as the
    // flags go into byte 1.
    void readFlags(std::span<std::uint8_t> report)
    {
        ++entered;
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return m_allowed > 0; });
        --m_allowed;
        report[1] = 0x21;
        ++done;
    }

    // Atomic because the worker counts while the test thread reads. handles goes down as well as
    // up and shows how many devices are open now.
    std::atomic<int> entered { 0 };
    std::atomic<int> done { 0 };
    std::atomic<int> writes { 0 };
    std::atomic<int> handles { 0 };

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    int m_allowed = 0;
};

// Counts itself as an open handle for as long as it lives. It keeps a reference to the HeldSource,
// which therefore has to outlive it.
class HeldDevice final : public HidDevice {
public:
    HeldDevice(HidDeviceInfo info, HeldSource &held)
        : m_info(std::move(info))
        , m_held(held)
    {
        ++m_held.handles;
    }
    ~HeldDevice() override { --m_held.handles; }
    const HidDeviceInfo &info() const override { return m_info; }
    // Blocks the calling thread until the test allows a read, whichever report is asked for.
    Result<std::size_t> getFeature(std::span<std::uint8_t> report) override
    {
        m_held.readFlags(report);
        return report.size();
    }
    // Counts the write and drops its content, so tests can check how many were made but not what
    // they said.
    Status setFeature(std::span<const std::uint8_t>) override
    {
        ++m_held.writes;
        return {};
    }
    Status setOutputReport(std::span<const std::uint8_t>) override { return {}; }

private:
    HidDeviceInfo m_info;
    HeldSource &m_held;
};

class HeldBackend final : public HidBackend {
public:
    explicit HeldBackend(HeldSource &held)
        : m_held(held)
    {
    }
    // Lists the three product ids that writeSettings names, so the slots find their devices. Paths
    // carry the id in decimal, held:256 to held:258, and so differ although the serial numbers are
    // the same.
    Result<std::vector<HidDeviceInfo>> enumerate() override
    {
        std::vector<HidDeviceInfo> all;
        for (std::uint16_t pid = 0x0100; pid <= 0x0102; ++pid) {
            HidDeviceInfo d;
            d.path = "held:" + std::to_string(pid);
            d.vendorId = 0x3344;
            d.productId = pid;
            d.serialNumber = "KXR-JOY-20240124";
            d.productName = "Held";
            d.featureReportLength = 209;
            all.push_back(d);
        }
        return all;
    }
    Result<std::unique_ptr<HidDevice>> open(const HidDeviceInfo &info) override
    {
        return Result<std::unique_ptr<HidDevice>>(std::make_unique<HeldDevice>(info, m_held));
    }
    TListUSB usbTopology(bool) override { return {}; }
    // Together with the empty event list this means no hot-plug notice comes from this backend.
    int changeNotifier() const override { return -1; }
    std::vector<HidChangeEvent> drainEvents() override { return {}; }

private:
    HeldSource &m_held;
};

TEST_F(ShiftWindow, OnTheWorkerTicksDoNotPileUpAndClosingWaitsForTheRunningOne)
{
    writeSettings(userFile(), "AutoStart=1\nPollInterval=20\n");
    HeldSource held;
    HeldBackend backend(held);
    TMainForm &form = open(true, &backend, ShiftWorker::Mode::Thread);

    // the first cycle hangs in the source read; the window goes on
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.entered == 1; }, 5000));
    EXPECT_FALSE(form.pollTimer()->isActive()) << "off while its tick runs";
    // Calls the handlers directly, ten rounds of poll, link button and DevTimer. Without merging,
    // the queue would grow far beyond the 2 expected below.
    for (int i = 0; i < 10; ++i) {
        form.PollTimerTimer();
        form.btnLinkClick();
        form.DevTimerTimer();
    }
    QApplication::processEvents();
    EXPECT_FALSE(form.pollTimer()->isActive());
    EXPECT_EQ(form.worker().queued(), 2) << "the running cycle and one DevTimer tick, nothing more";
    EXPECT_EQ(child<QLabel>("src_state")->text(), "online");

    // One allowed read lets the first cycle finish. The second one then finds none left and hangs.
    held.allow(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lit("joy_mode_01"); }, 5000));
    EXPECT_TRUE(lit("joy_mode_06"));
    // the next cycle starts only after the answer of the first, and hangs again
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.entered == 2; }, 5000));
    EXPECT_EQ(held.done.load(), 1);
    // One finished cycle makes two writes, one to A and one to B.
    EXPECT_EQ(held.writes.load(), 2);

    // EXIT while the second cycle hangs: the read is let through only once the window is
    // closing, and close returns with that cycle done and every device let go
    std::thread release([&] {
        // Runs on a helper thread because close blocks this one until the cycle is done. After
        // five seconds the read is allowed anyway, so a form that never reports stopping fails a
        // check instead of hanging the test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!form.worker().stopping() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        held.allow(1);
    });
    form.close();
    // Joined before the form is destroyed, since the helper reads form.worker().
    release.join();
    EXPECT_EQ(held.done.load(), 2);
    // Two cycles with two destinations each.
    EXPECT_EQ(held.writes.load(), 4) << "the running cycle finishes its writes";
    EXPECT_EQ(held.handles.load(), 0);
    EXPECT_EQ(form.worker().queued(), 0);

    // Spare reads, so that a stray cycle would run through and show up in entered and writes
    // instead of blocking unseen.
    held.allow(100);
    // Done here and not left to the fixture: held and backend are locals and would be gone before
    // the fixture destroys the form.
    m_form.reset();
    QApplication::processEvents();
    EXPECT_EQ(held.entered.load(), 2) << "no device is touched once the window is gone";
    EXPECT_EQ(held.writes.load(), 4);
}

} // namespace
} // namespace kxr::test
