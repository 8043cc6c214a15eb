/*
 * Records a whole user journey against a virtual controller into a capture file, then runs the
 * same journey against a backend that answers from that file. Since connectLoadSave drives both
 * runs, their logs and records can be compared directly. The replay must match a faithful capture,
 * stop at the first transfer that differs from an edited one, and refuse a file it cannot parse.
 */
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "device/capture/capturing_backend.h"
#include "device/session/controller_session.h"
#include "sim/image_seal.h"
#include "sim/replay_backend.h"
#include "sim/virtual_backend.h"
#include "tests/fixtures/temp_dir.h"

namespace kxr::sim::test {
namespace {

using capture::CaptureWriter;
using capture::CapturingBackend;

// What a user sees of connect + poll + LOAD + SAVE + apply: the progress texts, the results,
// and the record the LOAD brought.
struct Journey {
    std::vector<std::string> log;
    ConfigRecord record;
};

// Runs the steps in order and returns at the first failure, so the last log entry tells how far
// the journey came. The backend may be virtual, capturing or replaying; nothing here depends on
// which.
Journey connectLoadSave(HidBackend &backend, Clock &clock)
{
    Journey j;
    TransferObserver o;
    o.open = [&](std::string_view text, int maximum) {
        j.log.push_back(std::string(text) + " /" + std::to_string(maximum));
    };
    o.step = [&](int, std::string_view text) { j.log.emplace_back(text); };
    // Logs the result and hands it back as a bool, so that the caller can log and decide in one
    // condition.
    const auto note = [&](std::string_view what, const Status &s) {
        j.log.push_back(std::string(what) + ": " + (s ? "ok" : s.error()));
        return s.ok();
    };
    auto list = backend.enumerate();
    if (!list || list->empty()) {
        j.log.emplace_back("nothing enumerated");
        return j;
    }
    auto opened = backend.open(list->front());
    if (!note("open", opened.status()))
        return j;
    ControllerSession session(clock);
    session.attach(std::move(*opened), {});
    const auto options = session.readOptions();
    if (!note("options", options.status()))
        return j;
    const PollResult poll = session.poll();
    if (!note("poll", poll.status))
        return j;
    if (!note("load", session.read(j.record, o).status))
        return j;
    ConfigRecord changed = j.record;
    // Changes the first character of the name, so the SAVE carries something new that can be seen
    // after the apply.
    changed.setup()[kNameAt] = 'R';
    int written = -1;
    if (!note("save", session.write(changed, o, written)))
        return j;
    note("apply", session.apply());
    return j;
}

std::vector<std::string> lines(const std::filesystem::path &file)
{
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

struct Recorded {
    // Declared before file, whose initializer uses it; members are initialized in declaration
    // order.
    kxr::test::TempDir dir;
    std::filesystem::path file = dir / "run.capture";
    Journey journey;

    Recorded()
    {
        VirtualClock clock;
        auto virtualBackend = std::make_shared<VirtualBackend>(clock);
        virtualBackend->add({});
        CapturingBackend backend(virtualBackend);
        auto writer = CaptureWriter::create(file, false, "test", clock);
        EXPECT_TRUE(writer.ok());
        backend.setWriter(*writer);
        journey = connectLoadSave(backend, clock);
        // This listing goes into the capture too, which lets the replay show the controller again
        // after the apply.
        EXPECT_TRUE(backend.enumerate().ok()); // the controller back after the apply
        // Taking the writer out returns it, and closing it here shows any write error before a
        // test reads the file.
        EXPECT_TRUE(backend.setWriter(nullptr)->close().ok());
    }
};

TEST(CaptureReplay, ACaptureReplayedGivesTheSameRecordAndLog)
{
    Recorded run;
    // Without this, two journeys that broke off at the same step would also compare equal.
    ASSERT_EQ(run.journey.log.back(), "apply: ok");
    auto replay = ReplayBackend::load(run.file);
    ASSERT_TRUE(replay.ok()) << replay.error();
    VirtualClock clock;
    const Journey again = connectLoadSave(**replay, clock);
    EXPECT_EQ(again.log, run.journey.log);
    EXPECT_TRUE(std::ranges::equal(again.record.bytes(), run.journey.record.bytes()));
    EXPECT_EQ((*replay)->departure(), "");
    EXPECT_TRUE((*replay)->finished());
    // the controller came back under its new name, as the capture saw it
    (*replay)->drainEvents();
    const auto list = (*replay)->enumerate();
    ASSERT_TRUE(list.ok());
    ASSERT_FALSE(list->empty());
    EXPECT_EQ(list->front().productName.front(), 'R');
}

TEST(CaptureReplay, AnEditedCaptureIsReportedAtTheTransferThatDeparts)
{
    Recorded run;
    auto text = lines(run.file);
    // the third memory write of the SAVE carries other data in the capture than the run sends
    int writes = 0;
    // Holds the line number counted from 1, so 0 can mean that no line was edited, and it also
    // ends the loop.
    std::size_t edited = 0;
    for (std::size_t i = 0; i < text.size() && edited == 0; ++i) {
        if (text[i].find(" set #1 2 37 ok : 02 02 ") != std::string::npos && ++writes == 3) {
            // Swaps the last byte of the line for one that surely differs: ff becomes 00, anything
            // else becomes ff. The line keeps its length and still parses.
            text[i].replace(text[i].size() - 2, 2, text[i].ends_with("ff") ? "00" : "ff");
            edited = i + 1;
        }
    }
    ASSERT_NE(edited, 0u);
    {
        // The block closes the stream, so the edited text is on disk before the replay loads it.
        std::ofstream out(run.file, std::ios::trunc);
        for (const auto &l : text)
            out << l << "\n";
    }
    auto replay = ReplayBackend::load(run.file);
    ASSERT_TRUE(replay.ok()) << replay.error();
    VirtualClock clock;
    const Journey again = connectLoadSave(**replay, clock);
    const std::string departure = (*replay)->departure();
    EXPECT_TRUE(
        departure.starts_with("at line " + std::to_string(edited) + " the capture expected \"set #1 2 37 ok : 02 02"))
        << departure;
    EXPECT_NE(departure.find("and came \"set #1 2 37 ok : 02 02"), std::string::npos) << departure;
    ASSERT_FALSE(again.log.empty());
    // The departure surfaces as an ordinary transfer error of the SAVE, so the journey ends there
    // and no apply is logged.
    EXPECT_EQ(again.log.back(), "save: Error SetFeature() the replay stopped: " + departure);
    EXPECT_FALSE((*replay)->finished());
}

TEST(CaptureReplay, AFileThatIsNoCaptureIsRefusedWithItsLine)
{
    kxr::test::TempDir dir;
    const auto write = [&](const std::string &body) {
        // The stream is a temporary that closes at the end of this statement, before load opens
        // the file.
        std::ofstream(dir / "x.capture", std::ios::trunc) << body;
        return ReplayBackend::load(dir / "x.capture");
    };
    EXPECT_NE(write("hello\n").error().find("is not a device capture"), std::string::npos);
    const auto bad = write(std::string(capture::kFirstLine) + "\n0 list 0\n5 get #1 2 3 ok=3 : 02 00\n");
    EXPECT_NE(bad.error().find("line 3: the line holds 2 bytes, not 3"), std::string::npos) << bad.error();
}

} // namespace
} // namespace kxr::sim::test
