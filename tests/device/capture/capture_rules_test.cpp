// Captures follow the rules of every other file: only regular files the user may write are
// replaced, a failed write is told, and reading is bounded and refuses what is not a file.

#include <csignal>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "device/capture/capture_file.h"
#include "device/capture/capturing_backend.h"
#include "platform/clock.h"
#include "tests/fixtures/temp_dir.h"

namespace kxr::capture {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened reads as an empty string here, the same as an empty file, so a
// caller has to know beforehand that the path is a readable regular file.
std::string fileText(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// One well-formed report read. The three lengths agree at 209, and the first byte repeats the
// report id 3, because the id counts as part of the report's bytes.
Entry statusRead()
{
    Entry e;
    e.kind = Entry::Kind::Get;
    e.handle = 1;
    e.reportId = 3;
    e.size = 209;
    e.answered = 209;
    e.bytes.assign(209, 0x55);
    e.bytes[0] = 3;
    return e;
}

// A file size limit stands in for a full disk: writes past it fail (EFBIG) instead of
// raising SIGXFSZ. Both come back at the end of the scope.
class DiskLimit {
public:
    // The signal is ignored before the limit drops. In the other order a write in between would
    // raise SIGXFSZ with its default action, which ends the process.
    explicit DiskLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        // std::signal() hands back the handler it replaces, which the destructor needs.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Starting from the old limit keeps the hard limit as it was. Lowering that too would stop
        // an unprivileged process from raising the soft limit again in the destructor.
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undone in reverse: the limit goes back up while the signal is still ignored, then the
    // handler returns.
    ~DiskLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // A copy would put the limit back when it died, while the first object's scope was still
    // counting on it.
    DiskLimit(const DiskLimit &) = delete;
    DiskLimit &operator=(const DiskLimit &) = delete;

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
};

TEST(CaptureRules, TheWriterRefusesWhatItMayNotReplaceAndLeavesItAsItWas)
{
    test::TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    std::ofstream(dir / "locked.capture") << "keep";
    fs::permissions(dir / "locked.capture", fs::perms::owner_read | fs::perms::group_read);
    std::ofstream(dir / "played.capture") << "the capture being replayed";
    // "sub" has to exist, as the system resolves "sub/../played.capture" by walking through it.
    // That case shows that the replayed file is recognised under another spelling of its path.
    fs::create_directory(dir / "sub");
    struct Case {
        fs::path target;
        // Left empty when no capture is being played back.
        fs::path replayed;
        const char *reason;
    };
    const Case cases[] = {
        { dir / "folder", {}, "it is a folder" },
        { dir / "fifo", {}, "it is a FIFO" },
        { "/dev/null", {}, "it is a device" },
        { dir / "locked.capture", {}, "it is read-only" },
        { dir / "missing/run.capture", {}, "No such file or directory" },
        { dir / "played.capture", dir / "played.capture", "it is the capture being played back" },
        { dir / "sub/../played.capture", dir / "played.capture", "it is the capture being played back" },
    };
    VirtualClock clock;
    for (const Case &c : cases) {
        struct stat before { };
        // lstat() looks at the path itself without opening it, so a FIFO or device can be examined
        // with no side effect.
        const bool existed = ::lstat(c.target.c_str(), &before) == 0;
        // Opening a FIFO for reading waits until someone writes to it, so the content is taken
        // from regular files alone.
        const std::string content = existed && S_ISREG(before.st_mode) ? fileText(c.target) : std::string();
        const auto writer = CaptureWriter::create(c.target, false, "test", clock, c.replayed);
        ASSERT_FALSE(writer.ok()) << c.target;
        EXPECT_NE(writer.error().find("Can't write file " + c.target.string() + ": " + c.reason), std::string::npos)
            << writer.error();
        struct stat after { };
        // This works both ways: a refused target is still there, and the one in the missing folder
        // has not been created.
        EXPECT_EQ(::lstat(c.target.c_str(), &after) == 0, existed) << c.target;
        if (existed && S_ISREG(before.st_mode)) {
            EXPECT_EQ(fileText(c.target), content) << c.target;
        }
    }
    // An empty string means no objection. The two paths differ, and other.capture does not even
    // exist at this point.
    EXPECT_EQ(replayedCaptureError(dir / "other.capture", dir / "played.capture"), "");

    // the same writer is happy with a file it may replace
    const auto writer = CaptureWriter::create(dir / "run.capture", false, "test", clock, dir / "played.capture");
    ASSERT_TRUE(writer.ok()) << writer.error();
    (*writer)->add(statusRead());
    // Closed before the file is read back, so that the entry and any write error have been
    // settled.
    EXPECT_TRUE((*writer)->close().ok());
    const auto back = readCapture(dir / "run.capture");
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back->size(), 1u);
}

// A disk that is full when the capture starts refuses it at once, leaving no empty file; one
// that fills up during the run is told by close(), with the reason, and stays told.
TEST(CaptureRules, AFullDiskIsToldNotLeftAsAnEmptyCapture)
{
    test::TempDir dir;
    VirtualClock clock;
    {
        // With a limit of 0 not even the first byte fits, so create() has to try a write itself to
        // notice the full disk.
        const DiskLimit full(0);
        const auto writer = CaptureWriter::create(dir / "none.capture", false, "test", clock);
        ASSERT_FALSE(writer.ok());
        EXPECT_NE(writer.error().find("Can't write file " + (dir / "none.capture").string() + ": File too large"),
            std::string::npos)
            << writer.error();
    }
    EXPECT_FALSE(fs::exists(dir / "none.capture"));

    // Declared outside the block so that it outlives the limit and can be closed again once
    // writing would work.
    std::shared_ptr<CaptureWriter> writer;
    {
        // Enough for create() to succeed, but twenty reports of 209 bytes hold 4180 bytes of data,
        // well past 2048.
        const DiskLimit nearlyFull(2048);
        auto made = CaptureWriter::create(dir / "run.capture", false, "test", clock);
        ASSERT_TRUE(made.ok()) << made.error();
        writer = *made;
        for (int i = 0; i < 20; ++i)
            writer->add(statusRead());
        const Status closed = writer->close();
        ASSERT_FALSE(closed.ok());
        EXPECT_NE(closed.error().find("Can't write file " + (dir / "run.capture").string() + ": File too large"),
            std::string::npos)
            << closed.error();
    }
    // The limit is lifted by now, so a second close that judged the disk afresh could report
    // success. The failure has to be remembered.
    EXPECT_EQ(writer->close().error(), writer->failure()) << "a second close says the same";
    EXPECT_FALSE(writer->failure().empty());
}

TEST(CaptureRules, TheReaderIsBoundedAndSaysWhyAFileCannotBeRead)
{
    test::TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::ofstream(dir / "empty.capture").flush();
    {
        // The file begins with a valid first line, which leaves its size as the reason for
        // refusing it.
        std::ofstream huge(dir / "huge.capture");
        huge << kFirstLine << "\n";
    }
    // Growing the file fills it with zero bytes up to one byte over the limit, with no need to
    // write them out.
    fs::resize_file(dir / "huge.capture", kCaptureFileLimit + 1);
    {
        std::ofstream atLimit(dir / "limit.capture", std::ios::binary);
        std::string text = std::string(kFirstLine) + "\n";
        // Fills the file to exactly the limit: with a first line of n bytes, newline included, n +
        // (limit - n - 1) + 1 = limit. Together with the file one byte longer, this pins the bound
        // from both sides.
        text += std::string(kCaptureFileLimit - text.size() - 1, '#') + "\n";
        atLimit << text;
    }
    struct Case {
        fs::path file;
        const char *reason; // empty: read
    };
    const Case cases[] = {
        { dir.path(), "it is a folder" },
        { dir / "missing.capture", "No such file or directory" },
        { dir / "fifo", "it is a FIFO" },
        { "/dev/zero", "it is a device" },
        { dir / "empty.capture", "is empty" },
        { dir / "huge.capture", "too large" },
        { dir / "limit.capture", "" },
    };
    for (const Case &c : cases) {
        const auto read = readCapture(c.file);
        // The reason is a C string, so a terminating zero in first place marks the case that must
        // be read.
        if (*c.reason == 0) {
            EXPECT_TRUE(read.ok()) << read.error();
            continue;
        }
        ASSERT_FALSE(read.ok()) << c.file;
        EXPECT_NE(read.error().find(c.file.string()), std::string::npos) << read.error();
        EXPECT_NE(read.error().find(c.reason), std::string::npos) << read.error();
    }
}

} // namespace
} // namespace kxr::capture
