// Every fault the virtual controller can play against what a user starts from the window: the
// same checks as the session's matrix, plus the window answering afterwards. Each cell starts a
// fresh window on a fresh controller; the fault counts its transfers from the moment the user
// starts the transaction (for a command-line run, from the start of the program).
// KXR_FAULT_MATRIX=FILE writes the table (scripts/fault-matrix).

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

#include "core/files/preset_selection.h"
#include "core/files/profile_files.h"
#include "core/image/config_image.h"
#include "core/profile/profile_document.h"
#include "core/profile/vocabulary.h"
#include "device/firmware/auto_update.h"
#include "device/protocol/reports.h"
#include "device/session/controller_session.h"
#include "sim/image_seal.h"
#include "sim/virtual_backend.h"
#include "tests/reliability/matrix_table.h"
#include "tests/tool/pages/firmware/firmware_files.h"
#include "tests/tool/shell/main_window_fixture.h"
#include "tool/dialogs/uFormMSG.h"
#include "tool/pages/firmware/grip_update_panel.h"
#include "tool/pages/firmware/uFormFMW.h"
#include "tool/pages/profile/uFormHELP.h"
#include "tool/shell/command_line_run.h"
#include "tool/shell/run_panel.h"

namespace kxr::test {
namespace {

using namespace std::chrono_literals;

// The simulated grip sits on this port and the grip panel is told to flash this port; if the two
// differed, the grip flash would address a port with no grip on it.
constexpr std::uint8_t kGripPort = 5;

// One row of the table. The two hooks act at different times: scenario changes the controllers
// before the virtual backend is built, so the window meets that fault from its first look at the
// bus, while faults changes the settings of a controller that is already running. An empty hook is
// skipped, so a row sets just the one it needs.
struct WindowKnob {
    const char *name;
    // before the window starts
    std::function<void(sim::Scenario &)> scenario {};
    // when the user starts the transaction; `transfers` the controller has seen so far
    std::function<void(sim::Faults &, int transfers)> faults {};
    // the controller is not one the window may work with, also once the fault is gone
    bool neverUsable = false;
    // what a LOAD says once the fault is gone, when the controller keeps what the fault left
    const char *loadAfterwards = nullptr;
};

// Reaches the first controller, the same one runCell later drives as controller(0). The scenario
// must already hold a controller, because front() of an empty list is undefined.
sim::Faults &faultsOf(sim::Scenario &s)
{
    return s.controllers.front().faults;
}

// The order here is the order of the table's rows. The hooks outlive this call inside the static
// list, which is why the helper lambdas capture n by value.
const std::vector<WindowKnob> &knobs()
{
    // Turns a count relative to the user's action into the controller's absolute count. With 50
    // transfers already seen, failing(3) sets failTransfer to 53 and failCount to 2, so the
    // traffic of the start-up does not use the fault up.
    const auto failing
        = [](int n) { return [n](sim::Faults &f, int transfers) { f.failTransfer = transfers + n, f.failCount = 2; }; };
    const auto unplugged = [](int n) { return [n](sim::Faults &f, int transfers) { f.unplugAfter = transfers + n; }; };
    static const std::vector<WindowKnob> all = {
        { "none" },
        { "transfer 1 fails twice", {}, failing(1) },
        { "transfer 3 fails twice", {}, failing(3) },
        { "transfer 12 fails twice", {}, failing(12) },
        { "37-byte reports refused", {}, [](sim::Faults &f, int) { f.rejectLength = 37; } },
        { "read-back byte 300 corrupt", {}, [](sim::Faults &f, int) { f.corruptAddress = 300; } },
        { "unplugged after 1 transfer", {}, unplugged(1) },
        { "unplugged after 6 transfers", {}, unplugged(6) },
        { "unplugged after 40 transfers", {}, unplugged(40) },
        { "wrong stored CRC", [](sim::Scenario &s) { faultsOf(s).wrongCrc = sim::Faults::Crc::A; }, {}, false,
            "Error CRC16 CFG" },
        { "outdated firmware", [](sim::Scenario &s) { s.controllers.front().firmwareDate = "20230615"; }, {}, true },
        { "identity refused", [](sim::Scenario &s) { faultsOf(s).refuseIdentity = true; } },
        { "two identical controllers",
            [](sim::Scenario &s) {
                // The second controller starts as a full copy of the first, so the port set on the
                // next line is all that tells the two apart.
                s.controllers.push_back(s.controllers.front());
                s.controllers.back().port = 6;
            },
            {}, true },
        { "no access", [](sim::Scenario &s) { faultsOf(s).noAccess = true; } },
        { "bootloader refuses page 3", {}, [](sim::Faults &f, int) { f.refusePage = 3; } },
        { "bootloader gone after page 2", {}, [](sim::Faults &f, int) { f.unplugAfterPage = 2; } },
        { "stays in the bootloader", {}, [](sim::Faults &f, int) { f.staysInBootloader = true; } },
        { "grip answers a wrong page CRC",
            [](sim::Scenario &s) { s.controllers.front().grips.front().pageCrcOffAt = 0x0B80; } },
        { "grip silent after 3 pages",
            [](sim::Scenario &s) { s.controllers.front().grips.front().unplugAfterPages = 3; } },
    };
    return all;
}

class WindowFaultMatrix : public testing::Test, public MainWindowFixture {
protected:
    struct Transaction {
        const char *name;
        QStringList arguments; // a command-line run: what the program is started with; {} for a click
        std::function<void(WindowFaultMatrix &, TFormMain &)> run;
        const char *done = nullptr; // what a run without a fault tells, if anything
    };

    static const std::vector<Transaction> &transactions()
    {
        static const std::vector<Transaction> all = {
            { "LOAD", {}, [](WindowFaultMatrix &, TFormMain &w) { w.btnRead_MKClick(); } },
            { "SAVE", {},
                [](WindowFaultMatrix &m, TFormMain &w) {
                    w.document().setCell(TableId::Buttons, 1, 1, "9");
                    w.btnWrite_MKClick();
                    m.settle(w);
                } },
            { "wizard SET", {},
                [](WindowFaultMatrix &, TFormMain &w) {
                    ProfileDocument &doc = w.document();
                    doc.select(selectControl("dev_pcb_new"), 9);
                    doc.select(selectControl("dev_side"), 2);
                    choosePresetText(doc, PresetSelector::Base, vocab::kBaseKeys.text(13));
                    choosePresetText(doc, PresetSelector::Grip, vocab::kGripKeys.text(19));
                    w.formHELP()->BtnProfileMakeClick();
                    w.formHELP()->BtnProfileSetClick();
                } },
            { "CHECK EEPROM", {},
                [](WindowFaultMatrix &m, TFormMain &w) {
                    w.FormKeyDown(Qt::Key_Control); // the memory test wants Ctrl held
                    w.ChkEEPROMClick();
                    w.FormKeyUp();
                    m.settle(w);
                },
                "Check ok, no errors." },
            { "controller flash", {},
                [](WindowFaultMatrix &m, TFormMain &w) {
                    w.formFMW()->findChild<QLineEdit *>("CntrFileFirm")->setText(m.firmwareFile());
                    w.formFMW()->btnOpenBLClick();
                    m.settle(w);
                    if (w.bootloaderConnected())
                        w.formFMW()->btnStartFirmwareClick();
                    if (w.bootloaderConnected())
                        w.formFMW()->btnCloseBLClick();
                    m.settle(w);
                } },
            { "grip flash", {},
                [](WindowFaultMatrix &m, TFormMain &w) {
                    auto *panel = w.formFMW()->findChild<GripUpdatePanel *>();
                    ASSERT_NE(panel, nullptr);
                    panel->setPort(kGripPort);
                    panel->setFileName(m.gripFile());
                    panel->toggleShown();
                    panel->findChild<QPushButton *>("BtnGripFlash")->click();
                    panel->toggleShown();
                } },
            { "command-line EXPORT", { "ANY", "ANY", "EXPORT", "@out.xml", "AUTOCLOSE" }, {} },
            { "command-line IMPORT", { "ANY", "ANY", "IMPORT", "@in.bin", "AUTOCLOSE" }, {} },
        };
        return all;
    }

    // Names a file in the test's own folder. The two helpers below also write their file on every
    // call, so a transaction finds it without any earlier setup.
    QString path(const char *name) const { return QString::fromStdString((m_dir / name).string()); }
    QString firmwareFile() { return QString::fromStdString(writeFirmwareFile(m_dir / "firmware.hexc", 5).string()); }
    QString gripFile() { return QString::fromStdString(writeGripImage(m_dir / "grip.hexb").string()); }
    // what the user was told: the first line of every message (repeats counted), then the
    // firmware page's first error line, or its last line, when the transaction wrote into it
    static std::string told(const QStringList &messages, const QString &logBefore, const QString &logAfter)
    {
        // Equal neighbours are folded into one part: messages whose first lines are A, A, B give
        // "A (2 times) / B", while A, B, A stay three parts. Without a message or a new log text
        // the result is "ok".
        QStringList parts;
        QString last;
        int repeats = 0;
        // Closes the current run of equal lines. An empty last adds nothing, which covers both the
        // first call, before any message was seen, and messages without text.
        const auto flush = [&] {
            if (!last.isEmpty())
                parts << (repeats > 1 ? QString("%1 (%2 times)").arg(last).arg(repeats) : last);
        };
        for (const QString &m : messages) {
            // Splits at either line-end character and skips empty sections, so a message that
            // begins with a blank line still yields its first line with text.
            const QString line = m.section(QRegularExpression("[\r\n]"), 0, 0, QString::SectionSkipEmpty);
            if (line == last) {
                ++repeats;
                continue;
            }
            flush();
            last = line;
            repeats = 1;
        }
        // The loop flushes a run only when a different line follows, so the final run is still
        // pending here.
        flush();
        if (logAfter != logBefore && !logAfter.isEmpty()) {
            const QStringList log = logAfter.split('\n', Qt::SkipEmptyParts);
            // Leaving out the first letter lets one search find both "Error" and "error".
            const auto error = std::ranges::find_if(log, [](const QString &l) { return l.contains("rror"); });
            parts << "log: " + (error != log.end() ? *error : log.last());
        }
        return parts.isEmpty() ? "ok" : parts.join(" / ").toStdString();
    }

    MatrixCell runCell(const WindowKnob &knob, const Transaction &t)
    {
        MatrixCell cell;
        sim::Scenario scenario;
        sim::ControllerScenario controller;
        sim::GripScenario grip;
        grip.port = kGripPort;
        grip.inBootloader = true;
        controller.grips.push_back(grip);
        scenario.controllers = { controller };
        if (knob.scenario)
            knob.scenario(scenario);
        const bool commandLine = !t.arguments.isEmpty();
        if (commandLine) {
            if (knob.faults)
                knob.faults(faultsOf(scenario), 0);
            ConfigRecord record = sim::imageRecord(scenario.controllers.front().image);
            record.setDeviceName(U"KXR Matrix Stick");
            EXPECT_TRUE(saveBinRecord(record, m_dir / "in.bin"));
        }
        m_backend = std::make_shared<sim::VirtualBackend>(scenario, m_clock);
        m_backendOverride = m_backend;
        m_connect = "ANY";
        m_commandLine.clear();
        for (const QString &a : t.arguments)
            m_commandLine << (a.startsWith('@') ? path(a.mid(1).toUtf8().constData()) : a);
        sim::VirtualController &device = m_backend->controller(0);
        sim::Image before = device.memory();

        ScopedMessageAnswer messages;
        close();
        // an unattended run says everything on stderr, from the first enumeration on
        if (commandLine)
            testing::internal::CaptureStderr();
        // the program stays: what the window answers afterwards is checked below
        m_closeProgram = [](int) {};
        TFormMain &w = open();
        w.TmrEnumUSB()->stop();
        w.TmrAutoFRM()->stop();
        w.settings().autoSaveCalibration = false;
        const QString logBefore = w.formFMW()->logText();
        if (commandLine) {
            device.setRecording(true);
            // every wait of an unattended run has its bound: it ends within them
            for (int i = 0; i < 90 && commandLineRun()->running(); ++i) {
                m_clock.advance(1000ms);
                QApplication::processEvents();
                for (int k = 0; k < 60; ++k)
                    w.TmrEnumUSBTimer();
                w.TmrAutoFRMTimer();
                QApplication::processEvents();
            }
            QApplication::processEvents();
            QString err = QString::fromLocal8Bit(testing::internal::GetCapturedStderr()).trimmed();
            err.replace('\n', " | ");
            if (!err.isEmpty())
                cell.result = "stderr: " + err.toStdString() + " ";
            if (commandLineRun()->running())
                cell.faults.push_back("the unattended run did not end at its bound");
            // the program would have ended here; the window below is the user's next start
            m_unattended.reset();
        } else {
            for (int i = 0; i < 60; ++i)
                w.TmrEnumUSBTimer();
            for (int i = 0; i < 4; ++i)
                poll(w); // the automatic read follows the third poll
            if (!w.joystickConnected())
                cell.result = "(no controller: " + told(messages.texts(), {}, {}) + ") ";
            messages.clear();
            before = device.memory(); // what the user starts from
            sim::Faults f = device.faults();
            if (knob.faults)
                knob.faults(f, device.transferCount());
            device.setFaults(f);
            device.setRecording(true);
            t.run(*this, w);
        }
        cell.result += told(messages.texts(), logBefore, w.formFMW()->logText());
        // the table stays the same from run to run
        for (auto at = cell.result.find(m_dir.path().string()); at != std::string::npos;
             at = cell.result.find(m_dir.path().string()))
            cell.result.replace(at, m_dir.path().string().size(), "TEMP");
        if (std::string_view(knob.name) == "none"
            && messages.texts() != (t.done ? QStringList { t.done } : QStringList {}))
            cell.faults.push_back("a message without a fault: " + messages.texts().join("|").toStdString());
        if (commandLine && commandLineRun()->exitCode())
            cell.result += " (exit " + std::to_string(*commandLineRun()->exitCode()) + ")";
        if (w.controller().busy() || !w.controller().idle())
            cell.faults.push_back("the controller is still held");

        // no byte changed that no write asked for
        std::vector<bool> requested(sim::kImageSize, false);
        bool writeBegan = false;
        for (const auto &r : device.requests())
            if (!r.get && r.report == report::kCommandId
                && r.command == static_cast<std::uint8_t>(Command::WriteMemory)) {
                writeBegan = true;
                for (std::size_t a = r.address; a < std::size_t { r.address } + r.length && a < sim::kImageSize; ++a)
                    requested[a] = true;
            }
        const sim::Image after = device.memory();
        for (std::size_t a = 0; a < sim::kImageSize; ++a)
            if (after[a] != before[a] && !requested[a]) {
                cell.faults.push_back("byte " + std::to_string(a) + " changed unasked");
                break;
            }

        // the fault gone and the controller back where the user can reach it
        device.setFaults({});
        if (!device.present())
            device.plug();
        settle(w);
        if (!w.joystickConnected() && !w.bootloaderConnected() && device.present()) {
            // what a user tries next: out and in again
            device.unplug();
            settle(w);
            device.plug();
            settle(w);
        }
        if (w.bootloaderConnected()) {
            w.formFMW()->btnCloseBLClick(); // what the page offers for a controller left there
            settle(w);
        }
        // a write that changed the identity leaves the window waiting for the new one; the
        // user picks the controller in the list
        const auto pick = [&] {
            auto *list = w.findChild<QTableWidget *>("DevListGUI");
            if (!w.joystickConnected() && !knob.neverUsable && list->rowCount() > 0) {
                QTest::mouseClick(
                    list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0, 0)).center());
                settle(w);
            }
        };
        pick();
        bool restoredImage = false;
        if (writeBegan && !std::equal(before.begin(), before.begin() + device::kSetupSize, device.memory().begin())) {
            // the previous image goes back
            ControllerSession again(m_clock);
            auto list = m_backend->enumerate();
            if (list && !list->empty())
                if (auto opened = m_backend->open(list->front()))
                    again.attach(std::move(*opened), {});
            int written = -1;
            Status restored = again.write(sim::imageRecord(before), {}, written);
            // the option bytes too, where the transaction wrote over them (the memory test does)
            const auto options = std::span(before).subspan<device::kProfileOptionsBegin, device::kProfileOptionsSize>();
            if (restored
                && !std::equal(options.begin(), options.end(), device.memory().begin() + device::kProfileOptionsBegin))
                restored = again.writeOptions(ProfileOptions::fromDeviceBytes(options), true);
            if (restored)
                restored = again.apply(); // the controller restarts with it
            if (!restored)
                cell.faults.push_back("the previous image could not be written back: " + restored.error());
            restoredImage = true;
            again.drop();
            settle(w);
            pick();
        }

        // the window answers: nothing held, the device buttons back, a LOAD goes through
        if (knob.neverUsable) {
            if (w.controller().busy())
                cell.faults.push_back("the window is still busy");
        } else if (!w.joystickConnected()) {
            cell.faults.push_back("the controller is not connected again");
        } else {
            for (const char *name : { "btnRead_MK", "btnWrite_MK", "btnRestart" })
                if (!w.findChild<QPushButton *>(name)->isEnabled())
                    cell.faults.push_back(std::string(name) + " left disabled");
            if (!w.workspace()->isEnabled() || !w.workspace()->isVisible())
                cell.faults.push_back("the pages are not usable");
            poll(w);
            poll(w);
            messages.clear();
            w.btnRead_MKClick();
            const QString expected = knob.loadAfterwards && !restoredImage ? knob.loadAfterwards : "";
            if (messages.texts().join("|") != expected)
                cell.faults.push_back("a LOAD afterwards says " + messages.texts().join("|").toStdString());
            else if (w.controller().busy())
                cell.faults.push_back("a LOAD afterwards leaves the controller held");
        }
        if (work::number(w.autoFirmware()->state()) != 0)
            cell.faults.push_back("an automatic run is left going");
        close();
        return cell;
    }

    // The same backend the window gets through m_backendOverride, held here under its own type so
    // a cell can reach controller(0) and play the user's hands on the plug.
    std::shared_ptr<sim::VirtualBackend> m_backend;
};

// The failures a user must be told of, as the window tells them.
const std::vector<MatrixTold> &mustBeTold()
{
    static const std::vector<MatrixTold> all = {
        { "read-back byte 300 corrupt", "CHECK EEPROM", "Error Verification Error : Pattern[00] Address[300]" },
        { "read-back byte 300 corrupt", "SAVE", "Error Verification() (2 times)" },
        { "wrong stored CRC", "LOAD", "Error CRC16 CFG" },
        { "bootloader refuses page 3", "controller flash", "log: Write page error [3/5][Protocol error]" },
        { "grip answers a wrong page CRC", "grip flash",
            "log: Flash Step[4%] Address[0B80] SendCmdVerERROR, Page CRC check" },
    };
    return all;
}

TEST_F(WindowFaultMatrix, EveryKnobAgainstEveryTransactionLeavesAWindowThatAnswers)
{
    MatrixCells cells;
    std::vector<std::string> rows, columns;
    for (const Transaction &t : transactions())
        columns.emplace_back(t.name);
    for (std::size_t row = 0; row < knobs().size(); ++row) {
        const WindowKnob &knob = knobs()[row];
        rows.emplace_back(knob.name);
        if (!matrixRowInShard(row))
            continue;
        for (const Transaction &t : transactions()) {
            SCOPED_TRACE(std::string(knob.name) + " x " + t.name);
            MatrixCell cell = runCell(knob, t);
            for (const std::string &fault : cell.faults)
                ADD_FAILURE() << fault;
            cells[{ knob.name, t.name }] = std::move(cell);
        }
    }
    for (const std::string &wrong : untold(cells, mustBeTold()))
        ADD_FAILURE() << wrong;
    if (const char *out = std::getenv("KXR_FAULT_MATRIX"))
        writeMatrixTable(out, rows, columns, cells);
}

} // namespace
} // namespace kxr::test
