// Every fault the virtual controller can play against every transaction of a connected session.
// Each cell: the transaction ends (ok, or an error that says what failed), no byte of the memory
// changes that no request asked for, and where a write began the previous image can be written
// back once the fault is gone. KXR_FAULT_MATRIX=FILE writes the table (scripts/fault-matrix).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/image/config_image.h"
#include "device/firmware/identity_block.h"
#include "device/protocol/reports.h"
#include "device/session/controller_session.h"
#include "device/shift/shift_link.h"
#include "platform/clock.h"
#include "platform/trace.h"
#include "sim/image_seal.h"
#include "sim/virtual_backend.h"
#include "tests/reliability/matrix_table.h"

namespace kxr {
namespace {

using sim::ControllerScenario;
using sim::Faults;
using sim::Image;

// One row of the matrix. The name is also the key under which cells are stored and looked up in
// mustBeTold(), and "none" is compared by text in the test.
struct Knob {
    const char *name;
    std::function<void(ControllerScenario &)> apply;
};

const std::vector<Knob> &knobs()
{
    static const std::vector<Knob> all = {
        { "none", [](ControllerScenario &) {} },
        { "transfer 1 fails twice", [](ControllerScenario &s) { s.faults.failTransfer = 1, s.faults.failCount = 2; } },
        { "transfer 3 fails twice", [](ControllerScenario &s) { s.faults.failTransfer = 3, s.faults.failCount = 2; } },
        { "transfer 12 fails twice",
            [](ControllerScenario &s) { s.faults.failTransfer = 12, s.faults.failCount = 2; } },
        { "37-byte reports refused", [](ControllerScenario &s) { s.faults.rejectLength = 37; } },
        { "read-back byte 300 corrupt", [](ControllerScenario &s) { s.faults.corruptAddress = 300; } },
        { "unplugged after 1 transfer", [](ControllerScenario &s) { s.faults.unplugAfter = 1; } },
        { "unplugged after 6 transfers", [](ControllerScenario &s) { s.faults.unplugAfter = 6; } },
        { "unplugged after 40 transfers", [](ControllerScenario &s) { s.faults.unplugAfter = 40; } },
        { "wrong stored CRC", [](ControllerScenario &s) { s.faults.wrongCrc = Faults::Crc::A; } },
        { "outdated firmware", [](ControllerScenario &s) { s.firmwareDate = "20230615"; } },
        { "identity refused", [](ControllerScenario &s) { s.faults.refuseIdentity = true; } },
    };
    return all;
}

// What a transaction hands back to runCell. writeBegan decides whether a failed transaction is
// followed by an attempt to restore the memory.
struct Outcome {
    Status status;
    bool writeBegan = false; // the controller's memory may hold part of a write
};

struct Transaction {
    const char *name;
    std::function<Outcome(ControllerSession &, const Image &before)> run;
};

// The columns that runCell can play, each on a session that has already been given its device.
// Names must be unique, since the test finds the transaction by its name.
const std::vector<Transaction> &transactions()
{
    static const std::vector<Transaction> all = {
        { "option bytes (connect)",
            [](ControllerSession &s, const Image &) { return Outcome { s.readOptions().status() }; } },
        { "poll", [](ControllerSession &s, const Image &) { return Outcome { s.poll().status }; } },
        { "LOAD",
            [](ControllerSession &s, const Image &) {
                ConfigRecord record;
                return Outcome { s.read(record, {}).status };
            } },
        { "SAVE",
            [](ControllerSession &s, const Image &before) {
                // Starts from the image already in the controller and changes only the device name
                // before writing it back.
                ConfigRecord record = sim::imageRecord(before);
                record.setDeviceName(U"KXR Matrix Stick");
                // The -1 means that write() reported no progress. Any value from 0 up counts as a
                // write begun, even if the write or the apply after it fails.
                int written = -1;
                Status st = s.write(record, {}, written);
                if (st)
                    st = s.apply();
                return Outcome { st, written >= 0 };
            } },
        { "SET (option bytes)",
            [](ControllerSession &s, const Image &) {
                ProfileOptions options;
                options.pcb = 9;
                options.base = 1;
                // Counts as a write begun whatever the status says, so a failure always leads to
                // the restore check in runCell.
                return Outcome { s.writeOptions(options, true), true };
            } },
        { "memory test",
            [](ControllerSession &s, const Image &) {
                return Outcome { s.memoryTest({}), true };
            } },
        { "identity stamp",
            [](ControllerSession &s, const Image &) {
                // Without a transport there is nothing to dereference; the cell then ends as a
                // failure with a text, as the matrix demands.
                if (!s.transport())
                    return Outcome { Status::failure("no transport") };
                return Outcome { resetIdentity(*s.transport(), 0, 0).status };
            } },
        { "LED preview",
            [](ControllerSession &s, const Image &) {
                const std::uint8_t codes[] = { 131, 128, 131 };
                Status st = s.transport()->send(request::ledPreview(Command::LedPreviewMaster, codes));
                // The restore request goes out only after a successful preview, so the status kept
                // is that of the first request that failed.
                if (st)
                    st = s.transport()->send(request::ledRestore());
                return Outcome { st };
            } },
        { "pass-through to a grip",
            [](ControllerSession &s, const Image &) {
                // Port 5 is the port of the grip that runCell puts into its scenario; the two
                // numbers must stay the same.
                const std::uint8_t payload[] = { 77, 77, 77, 77 };
                return Outcome { s.transport()->send(request::portPassThrough(5, payload)) };
            } },
    };
    return all;
}

using Cell = test::MatrixCell;

// Plays one cell on a clock, backend, controller and session of its own, so no fault or memory
// change carries over to the next. It snapshots the memory, runs the transaction, compares each
// changed byte with the write requests recorded, and after a failed write tries to put the
// snapshot back.
Cell runCell(const Knob &knob, const Transaction &transaction)
{
    VirtualClock clock;
    sim::VirtualBackend backend(clock);
    ControllerScenario scenario;
    scenario.grips.push_back({});
    scenario.grips.back().port = 5;
    // The knob must act before add(), which is handed the finished scenario.
    knob.apply(scenario);
    sim::VirtualController &controller = backend.add(scenario);
    Cell cell;
    // Gives null when the list can't be read, is empty or its first device won't open, and
    // attach() receives that null. The restore step below uses it again for a fresh handle.
    auto open = [&]() -> std::unique_ptr<HidDevice> {
        auto list = backend.enumerate();
        if (!list || list->empty())
            return nullptr;
        auto opened = backend.open(list->front());
        return opened ? std::move(*opened) : nullptr;
    };
    ControllerSession session(clock);
    session.attach(open(), {});
    // Taken after attach() and just before recording starts, so the comparison covers the
    // transaction and not the connecting.
    const Image before = controller.memory();
    controller.setRecording(true);

    const Outcome outcome = transaction.run(session, before);
    cell.result = outcome.status ? "ok" : outcome.status.error();
    // A failure without a text would leave the user with nothing to read, so it counts against the
    // cell.
    if (!outcome.status && outcome.status.error().empty())
        cell.faults.push_back("an error without a text");

    // One flag per memory byte, set for the range of each recorded WriteMemory request: address
    // 300 with length 4 marks 300 to 303. The range is cut off at the image's end, and the address
    // is widened first so the sum can't wrap in a narrower type.
    std::vector<bool> requested(sim::kImageSize, false);
    for (const auto &r : controller.requests())
        if (!r.get && r.report == report::kCommandId && r.command == static_cast<std::uint8_t>(Command::WriteMemory))
            for (std::size_t a = r.address; a < std::size_t { r.address } + r.length && a < sim::kImageSize; ++a)
                requested[a] = true;
    const Image after = controller.memory();
    for (std::size_t a = 0; a < sim::kImageSize; ++a)
        if (after[a] != before[a] && !requested[a]) {
            // Only the first stray byte is reported, which keeps a wholly changed image from
            // filling the output.
            cell.faults.push_back("byte " + std::to_string(a) + " changed unasked");
            break;
        }

    if (!outcome.status && outcome.writeBegan) {
        // the fault gone (and the controller back on the bus), the previous image goes back
        controller.setFaults({});
        controller.plug();
        // A new session with a newly opened device, because the first one's handle may belong to a
        // controller that was unplugged.
        ControllerSession again(clock);
        again.attach(open(), {});
        int written = -1;
        // Restores through the same write() a user's SAVE goes through. The comparison below
        // covers the first device::kSetupSize bytes, not the whole image.
        const Status restored = again.write(sim::imageRecord(before), {}, written);
        if (!restored)
            cell.faults.push_back("the previous image could not be written back: " + restored.error());
        else if (!std::equal(before.begin(), before.begin() + device::kSetupSize, controller.memory().begin()))
            cell.faults.push_back("the previous image did not come back");
    }
    return cell;
}

// The shift tool mirrors a throttle to the faulty controller for half a minute. The cell passes
// when no memory byte changes (mirroring writes no memory) and, the fault gone and the
// controller back, mirroring is back within one DevTimer period and one poll.
constexpr const char *kShiftColumn = "shift mirroring (to it)";

// Puts a healthy throttle and the faulty controller on one backend and drives the link by hand in
// steps of virtual time. First comes the half minute with the fault, then the memory check, then
// the recovery once the fault is cleared.
Cell runShiftCell(const Knob &knob)
{
    using namespace std::chrono_literals;
    constexpr auto kPoll = 200ms;
    constexpr auto kDevTimer = 500ms;
    VirtualClock clock;
    sim::VirtualBackend backend(clock);
    ControllerScenario throttle;
    // The link tells the two apart by product ID: its source slot looks for 0102 and slot A for
    // 0101. The image is sealed after this edit, so a later change to it would need sealing again.
    sim::setImageWord(throttle.image, sim::kProductIdAt, 0x0102);
    sim::sealImage(throttle.image);
    throttle.port = 3;
    // Entries at 300, 600, 900 and so on, with flags 1, 2, 4, 8, 16 and then 1 again at 1800.
    // Neighbours always differ, so a destination stuck on an old value doesn't keep matching the
    // source.
    for (std::uint32_t at = 300, i = 0; at < 120000; at += 300, ++i)
        throttle.shifts.push_back({ at, static_cast<std::uint8_t>(1u << (i % 5)) });
    sim::VirtualController &source = backend.add(throttle);
    ControllerScenario scenario;
    knob.apply(scenario);
    sim::VirtualController &destination = backend.add(scenario);
    // Taken before the link is set up, so a write made while it starts would be noticed too.
    const Image before = destination.memory();

    ShiftLink link(backend);
    link.configure(ShiftSlot::Source, ShiftSlotId::fromTexts("3344", "0102"));
    link.configure(ShiftSlot::A, ShiftSlotId::fromTexts("3344", "0101"));
    link.start();
    auto nextDevTick = clock.now();
    // Advances the clock in poll steps until the span is over, or until done() holds after a
    // pollTick() that returned true; an empty done never ends it early. nextDevTick lives outside,
    // so the DevTimer keeps its rhythm between calls. Counted from the start, polls at 200, 400,
    // 600, 800 and 1000 ms bring DevTimer ticks at 200, 600 and 1000.
    auto run = [&](Clock::Duration span, const std::function<bool()> &done) {
        const auto until = clock.now() + span;
        while (clock.now() < until) {
            clock.advance(kPoll);
            if (clock.now() >= nextDevTick) {
                (void)link.devTimerTick();
                nextDevTick += kDevTimer;
            }
            if (link.pollTick() && done && done())
                return true;
        }
        return false;
    };

    // the first error the debug output shows, the device list's own lines left out
    Cell cell;
    {
        TraceCapture trace;
        const auto until = clock.now() + 30s;
        while (clock.now() < until) {
            // Presence is compared across one poll step, so hotPlug() is called once when the
            // controller disappears and not on every later round.
            const bool wasPresent = destination.present();
            run(kPoll, {});
            if (wasPresent && !destination.present())
                link.hotPlug(); // what the change notifier does
        }
        cell.result = "ok";
        for (const std::string &line : trace.lines())
            if (line.find("ERROR[") != std::string::npos && line.find("HID") == std::string::npos) {
                // Keeps what follows the line's first '[' and then drops the last character, so
                // "ERROR[text]" becomes "text".
                cell.result = line.substr(line.find('[') + 1);
                cell.result.pop_back();
                break;
            }
    }

    const Image after = destination.memory();
    // Compares the whole image and allows no exceptions, unlike runCell, because mirroring has no
    // write requests that could excuse a change.
    if (!std::equal(before.begin(), before.end(), after.begin()))
        cell.faults.push_back("memory changed");

    destination.setFaults({});
    // Only a controller that has left the bus is plugged in again and announced; one still present
    // must recover through the timers alone.
    if (!destination.present()) {
        destination.plug();
        link.hotPlug();
    }
    // The span is 700 ms, which the 200 ms steps turn into four polls, the last at 800 ms, with at
    // least one DevTimer tick among them. The source's flags are read afresh each time, since they
    // go on changing.
    if (!run(kDevTimer + kPoll, [&] { return destination.shiftFlags() == source.shiftFlags(); }))
        cell.faults.push_back("mirroring not back within one DevTimer period");
    return cell;
}

// The failures a user must hear of, as the session gives them to the window.
const std::vector<test::MatrixTold> &mustBeTold()
{
    // Fault and transaction must match the names in knobs() and transactions() to the letter.
    // untold() passes over a pair it can't find, so renaming a row or column means renaming it
    // here too.
    static const std::vector<test::MatrixTold> all = {
        { "read-back byte 300 corrupt", "memory test", "Error Verification Error : Pattern[00] Address[300]" },
        { "read-back byte 300 corrupt", "SAVE", "Error Verification()" },
        { "read-back byte 300 corrupt", "LOAD", "Error CRC16 CFG" },
        { "wrong stored CRC", "LOAD", "Error CRC16 CFG" },
        { "transfer 1 fails twice", "LOAD", "Error SetFeature() Input/output error" },
        { "transfer 12 fails twice", "memory test", "Error SetFeature() Input/output error" },
        { "unplugged after 40 transfers", "SAVE", "Error SetFeature() No such device" },
        { "identity refused", "identity stamp", "SetFeature() Invalid argument" },
    };
    return all;
}

// Runs each knob against each column, 12 by 10 cells, and gathers the results by name. Faults are
// reported without stopping, so one bad cell doesn't hide the others.
TEST(FaultMatrix, EveryKnobAgainstEveryTransactionEndsCleanly)
{
    test::MatrixCells cells;
    std::vector<std::string> rows, columns;
    for (const Transaction &t : transactions())
        columns.emplace_back(t.name);
    // Mirroring needs two controllers and no session, so it isn't in transactions(). Its column is
    // added by hand and picked out by name below.
    columns.emplace_back(kShiftColumn);
    for (const Knob &knob : knobs()) {
        rows.emplace_back(knob.name);
        for (const std::string &column : columns) {
            SCOPED_TRACE(std::string(knob.name) + " x " + column);
            // Every other column name was taken from transactions(), so the search always finds an
            // entry to dereference.
            Cell cell = column == kShiftColumn
                ? runShiftCell(knob)
                : runCell(knob, *std::ranges::find(transactions(), column, &Transaction::name));
            for (const std::string &fault : cell.faults)
                ADD_FAILURE() << fault;
            // The row without a fault is the baseline: if it didn't end in "ok", errors in the
            // other rows would prove nothing about their faults. Those rows may end in an error,
            // as long as the cell's checks find nothing wrong.
            if (std::string(knob.name) == "none") {
                EXPECT_EQ(cell.result, "ok");
            }
            // The cell is moved away here, so this has to stay the last use of it in the loop.
            cells[{ knob.name, column }] = std::move(cell);
        }
    }
    // Waits until all cells are stored, because it looks up results across rows.
    for (const std::string &wrong : test::untold(cells, mustBeTold()))
        ADD_FAILURE() << wrong;
    // The table is written even when cells have failed, with those marked as such, since none of
    // the checks above ends the test.
    if (const char *out = std::getenv("KXR_FAULT_MATRIX"))
        test::writeMatrixTable(out, rows, columns, cells);
}

} // namespace
} // namespace kxr
