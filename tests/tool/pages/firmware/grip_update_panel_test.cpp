/*
 * Exercises the grip update panel against a simulated grip board on port 5. The panel is built
 * directly on the connected window's controller, its log lines are collected in a list, and the
 * tests click its buttons by object name. What happened is read from three sides: the panel's
 * fields and log, the commands the controller recorded, and the board's own flash and bootloader
 * state. Recording is switched on just before the clicks of interest, so the commands from
 * connecting stay out of the lists.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <fstream>
#include <gtest/gtest.h>

#include "core/files/intel_hex.h"
#include "tests/tool/pages/firmware/firmware_files.h"
#include "tests/tool/shell/connected_window_fixture.h"
#include "tool/pages/firmware/grip_update_panel.h"

using namespace kxr;

namespace {

constexpr std::uint8_t kPort = 5;

class GripUpdatePanelTest : public test::ConnectedWindowTest {
protected:
    // Type 66 is the bootloader the panel accepts for a flash; another type stands for a board it
    // has to refuse.
    static sim::ControllerScenario gripOnPort5(bool inBootloader = true, std::uint8_t type = 66)
    {
        sim::ControllerScenario c;
        sim::GripScenario g;
        g.port = kPort;
        g.inBootloader = inBootloader;
        g.bootloaderType = type;
        c.grips.push_back(g);
        return c;
    }
    // The panel starts hidden and disabled, and its buttons would ignore clicks, so toggleShown()
    // has to come before a test uses it. Clearing the log empties m_log, which lets a test see
    // when the panel starts afresh.
    GripUpdatePanel &panelOn(sim::ControllerScenario scenario)
    {
        TFormMain &w = connectTo(std::move(scenario));
        m_panel = std::make_unique<GripUpdatePanel>(
            &w.controller(), [this](const QString &line) { m_log.push_back(line.toStdString()); }, nullptr);
        m_panel->setLogClear([this] { m_log.clear(); });
        EXPECT_TRUE(m_panel->isHidden());
        EXPECT_FALSE(m_panel->isEnabled());
        m_panel->toggleShown(); // the hot key
        return *m_panel;
    }
    template <class W = QSpinBox> W *control(const QString &name)
    {
        W *w = m_panel->findChild<W *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    void click(const QString &name) { control<QPushButton>(name)->click(); }
    // Matches a whole line, not a part of one.
    bool logged(std::string_view line) const { return std::ranges::find(m_log, line) != m_log.end(); }
    std::filesystem::path writeImage() { return test::writeGripImage(m_dir / "grip.hexb"); }

    // Built without a parent widget, so this pointer is its owner.
    std::unique_ptr<GripUpdatePanel> m_panel;
    std::vector<std::string> m_log;
};

TEST_F(GripUpdatePanelTest, PortZeroMakesEveryButtonDoNothing)
{
    GripUpdatePanel &panel = panelOn(gripOnPort5());
    panel.setPort(0);
    panel.setFileName(QString::fromStdString(writeImage().string()));
    controller().setRecording(true);
    const auto buttons = panel.findChildren<QPushButton *>();
    int clicked = 0;
    for (QPushButton *b : buttons)
        if (b->objectName() != "BtnGripFileFirm") {
            b->click();
            ++clicked;
        }
    // The count keeps the test honest: if the buttons were not found, the loop would do nothing
    // and the expectations below would still hold.
    EXPECT_EQ(clicked, 13);
    EXPECT_TRUE(commandsWritten().empty());
    EXPECT_EQ(control("sr_byte_bb")->value(), 0);
    EXPECT_TRUE(m_log.empty());
    EXPECT_TRUE(controller().grip(kPort)->inBootloader());

    panel.setPort(kPort);
    click("BtnSendCmdVer");
    EXPECT_EQ(control("sr_byte_bb")->value(), 66) << "the same buttons reach the board on its port";
}

TEST_F(GripUpdatePanelTest, FlashesTheFileAndTheBoardHoldsItsImage)
{
    GripUpdatePanel &panel = panelOn(gripOnPort5());
    EXPECT_TRUE(panel.isEnabled());
    EXPECT_FALSE(panel.isHidden());
    panel.toggleShown();
    EXPECT_FALSE(panel.isEnabled());
    EXPECT_TRUE(panel.isHidden());
    panel.toggleShown();

    QSignalSpy fileSaved(&panel, &GripUpdatePanel::fileNameChanged);
    const auto file = writeImage();
    // A different quote at each end, as both kinds have to go.
    control<QLineEdit>("GripFileFirm")->setText("\"" + QString::fromStdString(file.string()) + "'");
    EXPECT_EQ(panel.fileName().toStdString(), file.string()) << "quotes from a pasted path are dropped";
    ASSERT_FALSE(fileSaved.isEmpty());
    EXPECT_EQ(fileSaved.last().at(0).toString().toStdString(), file.string());

    m_log.push_back("from before");
    QSignalSpy progress(&panel, &GripUpdatePanel::flashProgress);
    controller().setRecording(true);
    click("BtnGripFlash");

    EXPECT_FALSE(logged("from before")) << "the flash starts a fresh log";
    ASSERT_FALSE(m_log.empty());
    EXPECT_EQ(m_log.back(), "Firmware updated successfully");
    // One signal for each 64-byte page: 0x0C00 is 3072 bytes, and 3072 / 64 = 48. The first
    // reports 1 / 48, about 2 %, and the last 100 %.
    ASSERT_EQ(progress.size(), 48);
    EXPECT_EQ(progress.first().at(0).toInt(), 2);
    EXPECT_EQ(progress.last().at(0).toInt(), 100);

    const auto image = loadHexImageFile(file, *chipProfile(2));
    ASSERT_TRUE(image.ok());
    const auto &flash = controller().grip(kPort)->flash();
    // Compares just the 0x0C00 bytes the file fills, not the rest of the image.
    EXPECT_TRUE(std::equal(image->bytes.begin(), image->bytes.begin() + 0x0C00, flash.begin()));
    EXPECT_EQ(panel.image(), image->bytes) << "the page buttons send from the image just flashed";
    EXPECT_EQ(control("sr_byte_adr")->value(), 0);
    EXPECT_EQ(control("sr_byte_len")->value(), 0x0C00);
    EXPECT_EQ(control("sr_byte_bb")->value(), 66);

    const auto commands = commandsWritten();
    // 13 is what the stop button sends and 14 the start button, so the flash is enclosed by the
    // pair.
    EXPECT_EQ(commands.front(), 13);
    EXPECT_EQ(commands.back(), 14) << "the controller polls the port again";
    EXPECT_TRUE(m_window->state().check_joy) << "and the window its status";
}

TEST_F(GripUpdatePanelTest, AWrongBootloaderEndsTheFlashAndTheExit)
{
    GripUpdatePanel &panel = panelOn(gripOnPort5(true, 65));
    panel.setFileName(QString::fromStdString(writeImage().string()));
    controller().setRecording(true);
    click("BtnGripFlash");
    EXPECT_EQ(m_log, (std::vector<std::string> { "ERROR, Bootloader not detected or wrong type version" }));
    ASSERT_FALSE(commandsWritten().empty());
    // The controller must be started again even though the flash was given up, or it would stay
    // stopped after the error.
    EXPECT_EQ(commandsWritten().back(), 14);

    m_log.clear();
    click("BtnGripExit");
    EXPECT_EQ(m_log, (std::vector<std::string> { "ERROR, Bootloader not detected or wrong type version" }));
    EXPECT_EQ(control("sr_byte_bb")->value(), 65);
    EXPECT_TRUE(controller().grip(kPort)->inBootloader());
}

TEST_F(GripUpdatePanelTest, SingleCommandsReachTheBoardAndVersionShowsItsAnswer)
{
    GripUpdatePanel &panel = panelOn(gripOnPort5(false));
    click("BtnGripBoot");
    EXPECT_TRUE(controller().grip(kPort)->inBootloader());

    // 0x0BC0 is 0x0C00 - 64, the last page below the end of the image. The field is then
    // overwritten with 1, so reading 0x0BC0 again proves that the board kept the address and sent
    // it back.
    control("sr_byte_adr")->setValue(0x0BC0);
    click("BtnSendCmdSetADR");
    control("sr_byte_adr")->setValue(1);
    click("BtnSendCmdVer");
    EXPECT_EQ(control("sr_byte_bb")->value(), 66);
    EXPECT_EQ(control("sr_byte_bv")->value(), 2);
    EXPECT_EQ(control("sr_byte_adr")->value(), 0x0BC0);

    // an erased page's CRC, as the bootloader computes it over its flash
    control("sr_byte_len")->setValue(64);
    // The CRC command shows nothing by itself; its result comes with the next version answer, so
    // the order of the two clicks matters.
    click("BtnSendCmdCRC");
    click("BtnSendCmdVer");
    EXPECT_EQ(control<QLineEdit>("sr_byte_crc_hex")->text(), "F154") << control("sr_byte_crc")->value();

    click("BtnGripExit");
    EXPECT_FALSE(controller().grip(kPort)->inBootloader());
    EXPECT_TRUE(m_log.empty());

    controller().setRecording(true);
    click("BtnJoystiskFirmwareStop");
    click("BtnJoystiskFirmwareStart");
    EXPECT_EQ(commandsWritten(), (std::vector<std::uint8_t> { 13, 14 }));
    // The image has its full size even though nothing was flashed in this test.
    EXPECT_TRUE(panel.image().size() == kFirmwareImageSize);
}

} // namespace
