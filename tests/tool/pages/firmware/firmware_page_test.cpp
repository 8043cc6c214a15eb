#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>

#include "device/firmware/auto_update.h"
#include "device/firmware/identity_block.h"
#include "platform/named_mutex.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/tool/shell/connected_window_fixture.h"
#include "tool/pages/firmware/uFormFMW.h"
#include "tool/shell/auto_firmware.h"
#include "tool/shell/page_image.h"

namespace kxr::test {
namespace {

using namespace std::chrono_literals;

class FirmwarePageTest : public ConnectedWindowTest {
protected:
    // a firmware file of `pages` page lines
    std::filesystem::path firmwareFile(int pages, const std::string &extra = {})
    {
        const auto path = m_dir / "firmware.hexc";
        std::ofstream out(path);
        for (int p = 0; p < pages; ++p)
            out << "BGN" << std::string(256, 'A') << "END\r\n";
        out << extra;
        return path;
    }
    void useFile(TFormMain &w, const std::filesystem::path &file)
    {
        w.formFMW()->findChild<QLineEdit *>("CntrFileFirm")->setText(QString::fromStdString(file.string()));
    }
    // what hot-plug and the debounce do after the controller went or came
    void settle(TFormMain &w)
    {
        w.HIDDeviceChange();
        for (int i = 0; i < 60; ++i)
            w.TmrEnumUSBTimer();
    }
    // one tick of the work timer, a second later
    void tick(TFormMain &w)
    {
        m_clock.advance(1000ms);
        w.TmrAutoFRMTimer();
        settle(w);
    }
    QString log(TFormMain &w) { return w.formFMW()->logText(); }
};

TEST_F(FirmwarePageTest, IdentityBlockIsStampedOnFirstConnectAndKept)
{
    sim::ControllerScenario s;
    ASSERT_EQ(s.identity[0][0], 0xFFFF);
    TFormMain &w = connectTo(s);
    const auto block = controller().identityBlock(0);
    EXPECT_FALSE(identityNeedsStamp(block));
    const QString key = w.formFMW()->hwidkey();
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{12}-[0-9A-F]{12}$").match(key).hasMatch())
        << key.toStdString();
    EXPECT_EQ(key.toStdString(), hardwareKey(block));
    EXPECT_TRUE(controller().joystickRunning());

    m_clock.advance(5000ms);
    w.formFMW()->BtnResetFIDClick();
    EXPECT_EQ(controller().identityBlock(0), block) << "a good stamp stays";
}

TEST_F(FirmwarePageTest, ManualFlashEndToEndThroughTheBootloader)
{
    TFormMain &w = connectTo();
    w.settings().resetConfigOnFirmwareUpdate = true;
    useFile(w, firmwareFile(5));
    EXPECT_EQ(w.settings().firmwareFile, (m_dir / "firmware.hexc").string()) << "kept for the settings file";

    w.formFMW()->btnOpenBLClick();
    EXPECT_FALSE(w.joystickConnected());
    EXPECT_TRUE(log(w).contains("Clear EEPROM [896/896]\nSet device [KXR Virtual Joystick] to bootloader mode"))
        << log(w).toStdString();
    settle(w);
    ASSERT_TRUE(w.bootloaderConnected());
    EXPECT_TRUE(m_messages.texts().isEmpty()) << "the page sent it there: no interrupted-flash notice";

    w.formFMW()->btnStartFirmwareClick();
    EXPECT_FALSE(w.formFMW()->ActiveUpdate);
    EXPECT_EQ(controller().pages().size(), 5u);
    EXPECT_TRUE(log(w).contains("Write page ok [5/5]"));
    EXPECT_EQ(w.firmwareRunPanel()->pageBar()->value(), 5);

    w.formFMW()->btnCloseBLClick();
    EXPECT_TRUE(log(w).endsWith("to device mode"));
    settle(w);
    EXPECT_TRUE(w.joystickConnected());
}

TEST_F(FirmwarePageTest, FileFieldDropsQuotes)
{
    TFormMain &w = connectTo();
    auto *field = w.formFMW()->findChild<QLineEdit *>("CntrFileFirm");
    field->setText("\"/tmp/a'b.hexc\"");
    EXPECT_EQ(field->text(), "/tmp/ab.hexc");
    EXPECT_EQ(w.settings().firmwareFile, "/tmp/ab.hexc");
}

TEST_F(FirmwarePageTest, TheDebugViewSwapsTheManualButtonsAtOnce)
{
    TFormMain &w = connectTo();
    auto *manual = w.formFMW()->findChild<QPushButton *>("btnOpenBL");
    auto *automatic = w.formFMW()->findChild<QPushButton *>("btnAutoFirmware");
    const bool debug = w.settings().debug;
    EXPECT_EQ(manual->isHidden(), !debug);
    EXPECT_EQ(automatic->isHidden(), debug);
    w.WMHOTKEY(2); // Ctrl+F2, with the page not opened again
    EXPECT_EQ(manual->isHidden(), debug);
    EXPECT_EQ(automatic->isHidden(), !debug);
}

TEST_F(FirmwarePageTest, AControllerFoundInItsBootloaderIsReportedWithTheWayOut)
{
    sim::Scenario scenario;
    scenario.controllers[0].startInBootloader = true;
    m_backend = std::make_shared<sim::VirtualBackend>(scenario, m_clock);
    m_backendOverride = m_backend;
    m_connect = "ANY";
    TFormMain &w = open();
    w.TmrEnumUSB()->stop();
    w.TmrAutoFRM()->stop();
    settle(w);
    ASSERT_TRUE(w.bootloaderConnected());
    EXPECT_TRUE(log(w).contains("did not finish")) << log(w).toStdString();
    EXPECT_TRUE(w.formFMW()->isVisible());
}

TEST_F(FirmwarePageTest, UserUpdateRunsElevenToSeventeenAndRestoresTheProfile)
{
    sim::ControllerScenario s;
    // what a controller built as V08 + Sarvik-20 base + Meridian ORIN grip remembers
    s.image[1022] = 9;
    s.image[1020] = 1;
    s.image[1018] = 19;
    s.image[1017] = 0;
    s.image[1016] = 0;
    s.flashedFirmwareDate = "20240124";
    TFormMain &w = connectTo(s);
    useFile(w, firmwareFile(40));
    w.document().select(selectControl("pfl_base"), 0);

    w.autoFirmware()->btnAutoFirmwareClick();
    ASSERT_EQ(m_messages.texts().size(), 1);
    EXPECT_TRUE(m_messages.texts()[0].startsWith("Warning, the firmware update will be processed out automatically"));
    EXPECT_EQ(work::number(w.autoFirmware()->state()), 11);
    EXPECT_EQ(w.TmrAutoFRM()->interval(), 1000);
    EXPECT_FALSE(w.workspace()->isVisible());

    std::vector<int> states;
    for (int i = 0; i < 40 && work::number(w.autoFirmware()->state()) != 0; ++i) {
        states.push_back(work::number(w.autoFirmware()->state()));
        tick(w);
    }
    states.erase(std::unique(states.begin(), states.end()), states.end());
    EXPECT_EQ(states, (std::vector<int> { 11, 12, 13, 14, 15, 16, 17 }));
    EXPECT_EQ(work::number(w.autoFirmware()->state()), 0);
    EXPECT_EQ(w.document().selected(selectControl("pfl_base")), 1) << "the base the controller remembers";
    EXPECT_EQ(w.document().selectedText(selectControl("pfl_grip")), "[FLIGHT GRIP] KXR Meridian ORIN");
    EXPECT_EQ(controller().flashedPages().size(), 40u);
    EXPECT_TRUE(log(w).contains("Auto firmware update - done."));
    EXPECT_TRUE(log(w).endsWith("Update finished. Profile restored. Please recalibrate the device."));
    EXPECT_TRUE(w.workspace()->isVisible());
    EXPECT_TRUE(w.pageImage("img_fmw")->isEnabled()) << "the page images come back after the run";
    EXPECT_EQ(w.TmrAutoFRM()->interval(), 100);
}

TEST_F(FirmwarePageTest, SecondPressCancelsAndTheShiftToolBlocksTheStart)
{
    TFormMain &w = connectTo();
    w.autoFirmware()->btnAutoFirmwareClick();
    EXPECT_EQ(work::number(w.autoFirmware()->state()), 11);
    w.autoFirmware()->btnAutoFirmwareClick();
    EXPECT_EQ(work::number(w.autoFirmware()->state()), 0);
    EXPECT_TRUE(w.workspace()->isVisible());

    ScopedEnv runtime("XDG_RUNTIME_DIR", m_dir.path().string());
    NamedMutex shift;
    ASSERT_TRUE(shift.acquire("KXR_SHIFT"));
    m_messages.clear();
    w.autoFirmware()->btnAutoFirmwareClick();
    EXPECT_EQ(m_messages.texts(), QStringList { "Please close program 'KXR Shift Tool'." });
    EXPECT_EQ(work::number(w.autoFirmware()->state()), 0);
}

TEST_F(FirmwarePageTest, BatchNeedsAPcbChoice)
{
    TFormMain &w = connectTo();
    w.document().select(selectControl("dev_pcb_new"), 0);
    const bool autoRead = w.settings().autoReadConfig;
    w.autoFirmware()->BtnAutoFrmONClick();
    EXPECT_EQ(m_messages.texts(), QStringList { "ERROR. Device PCB[f03]." });
    EXPECT_EQ(work::number(w.autoFirmware()->state()), 0);
    EXPECT_EQ(w.settings().autoReadConfig, autoRead);

    w.document().select(selectControl("dev_pcb_new"), 9);
    w.autoFirmware()->BtnAutoFrmONClick();
    EXPECT_EQ(work::number(w.autoFirmware()->state()), 1);
    EXPECT_FALSE(w.settings().autoReadConfig) << "no reading back while the batch writes";
    w.autoFirmware()->BtnCancelAFMRClick();
    EXPECT_EQ(work::number(w.autoFirmware()->state()), 0);
    EXPECT_EQ(w.settings().autoReadConfig, autoRead);
}

TEST_F(FirmwarePageTest, ASaveKeepsABackupNamedAfterTheHardwareKey)
{
    TFormMain &w = connectTo();
    const QString key = w.formFMW()->hwidkey();
    ASSERT_FALSE(key.isEmpty());
    w.btnRead_MKClick();
    ASSERT_EQ(w.readTag(), 1);
    w.btnWrite_MKClick();
    ASSERT_EQ(w.writeTag(), 1) << m_messages.texts().join("|").toStdString();
    const auto folder = m_dir / "localappdata" / "KELDAR" / "PROFILES" / key.toStdString();
    std::vector<std::filesystem::path> files;
    for (const auto &e : std::filesystem::directory_iterator(folder))
        files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(QRegularExpression("^\\d{8}-\\d{6}-.+\\.XML$")
                    .match(QString::fromStdString(files[0].filename().string()))
                    .hasMatch())
        << files[0];
}

TEST_F(FirmwarePageTest, AFailedBackupIsReportedAndTheSaveStillSucceeds)
{
    TFormMain &w = connectTo();
    // a file where the folder should be
    std::filesystem::create_directories(m_dir / "localappdata" / "KELDAR");
    std::ofstream(m_dir / "localappdata" / "KELDAR" / "PROFILES") << "x";
    w.btnRead_MKClick();
    m_messages.clear();
    w.btnWrite_MKClick();
    EXPECT_EQ(w.writeTag(), 1);
    EXPECT_EQ(controller().applyCount(), 1);
    EXPECT_TRUE(m_messages.texts().join("|").contains("backup copy could not be written"))
        << m_messages.texts().join("|").toStdString();
}

} // namespace
} // namespace kxr::test
