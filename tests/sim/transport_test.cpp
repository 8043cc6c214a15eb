/*
 * Checks the layer that turns memory, status and identity accesses into HID feature reports, and
 * the pauses it keeps between them. A memory read is a request and an answer, and a verified write
 * puts one write before such a read; each transfer is followed by a pause, so transfer and sleep
 * counts show the path taken. Faults set in the scenario make chosen transfers fail, and a failed
 * transfer is tried once more before its error is passed on. A live poll differs in that its pause
 * is not slept at once but owed to the next transfer.
 */
#include <array>
#include <numeric>
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/app/settings.h"
#include "device/protocol/transport.h"
#include "platform/trace.h"
#include "tests/sim/sim_fixture.h"

namespace kxr::sim::test {
namespace {

using namespace std::chrono_literals;

std::array<std::uint8_t, 32> pattern(std::uint8_t seed)
{
    std::array<std::uint8_t, 32> p {};
    // The step of 7 gives 32 different bytes, even where the sum wraps past 255, so shifted or
    // swapped data cannot go unnoticed. With seed 0x40 the first bytes are 0x40, 0x47, 0x4E.
    for (std::size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<std::uint8_t>(seed + 7 * i);
    return p;
}

// the `transfer`th transfer fails twice in a row, which defeats the retry
ControllerScenario failing(int transfer)
{
    ControllerScenario s;
    s.faults.failTransfer = transfer;
    s.faults.failCount = 2;
    return s;
}

TEST(Transport, ReadOf32BytesIsTwoTransfersAndTwoPauses)
{
    Rig rig;
    std::array<std::uint8_t, 32> out {};
    ASSERT_TRUE(rig.transport->readMemory(800, out));
    EXPECT_TRUE(std::equal(out.begin(), out.end(), rig.controller.memory().begin() + 800));
    EXPECT_EQ(rig.controller.transferCount(), 2);
    EXPECT_EQ(rig.clock.sleepCount(), 2);
    EXPECT_EQ(rig.clock.totalSlept(), 40ms);
}

TEST(Transport, SevenOptionBytesAt1016ComeBackInAnswerBytes5To11)
{
    ControllerScenario s;
    const std::array<std::uint8_t, 7> options { 3, 0x15, 35, 0xFF, 14, 0xFF, 9 };
    std::ranges::copy(options, s.image.begin() + 1016);
    Rig rig(s);

    // Builds the raw report to look at the layout: five header bytes, then the data. Seven bytes
    // fill indexes 5 to 11, so index 12 is the first one outside the answer.
    CommandReport r = request::readMemory(1016, 7);
    ASSERT_TRUE(rig.transport->exchange(r));
    EXPECT_TRUE(std::equal(options.begin(), options.end(), r.bytes().begin() + 5));
    // the rest of the payload is not part of the answer
    EXPECT_EQ(r.bytes()[12], 0);

    // The same range through readMemory, which strips the header and hands back the data alone.
    std::array<std::uint8_t, 7> viaRead {};
    ASSERT_TRUE(rig.transport->readMemory(1016, viaRead));
    EXPECT_EQ(viaRead, options);
}

TEST(Transport, VerifiedWriteChangesOnlyItsRangeAndCostsThreePauses)
{
    Rig rig;
    const auto before = rig.controller.memory();
    const auto data = pattern(0x40);
    ASSERT_TRUE(rig.transport->writeMemoryVerified(96, data));
    EXPECT_EQ(rig.clock.sleepCount(), 3);
    EXPECT_EQ(rig.controller.transferCount(), 3);

    // The expected image is the old one with 32 bytes replaced, so comparing the whole memory also
    // catches a write outside 96 to 127.
    auto expected = before;
    std::ranges::copy(data, expected.begin() + 96);
    EXPECT_EQ(rig.controller.memory(), expected);
}

TEST(Transport, FullImageReadAndWritePacing)
{
    Rig rig;
    std::array<std::uint8_t, 32> piece {};
    // 29 pieces of 32 bytes cover addresses 0 to 927. The twelve pieces of 8 bytes that follow
    // start at 911 and end at 1006.
    for (int i = 0; i < 29; ++i)
        ASSERT_TRUE(rig.transport->readMemory(static_cast<std::uint16_t>(32 * i), piece));
    for (int i = 1; i <= 12; ++i)
        ASSERT_TRUE(rig.transport->readMemory(static_cast<std::uint16_t>(903 + 8 * i), std::span(piece).first(8)));
    EXPECT_EQ(rig.clock.sleepCount(), 2 * (29 + 12));
    EXPECT_EQ(rig.controller.transferCount(), 2 * (29 + 12));

    rig.clock.resetCounters();
    const int transfersBefore = rig.controller.transferCount();
    // The write takes 31 pieces, not 29, and so reaches address 991. The calibration pieces come
    // second and overwrite the part from 911 on.
    for (int i = 0; i < 31; ++i)
        ASSERT_TRUE(rig.transport->writeMemoryVerified(
            static_cast<std::uint16_t>(32 * i), pattern(static_cast<std::uint8_t>(i))));
    const auto calibration = pattern(1);
    for (int i = 1; i <= 12; ++i)
        ASSERT_TRUE(rig.transport->writeMemoryVerified(
            static_cast<std::uint16_t>(903 + 8 * i), std::span(calibration).first(8)));
    EXPECT_EQ(rig.clock.sleepCount(), 3 * (31 + 12));
    EXPECT_EQ(rig.controller.transferCount() - transfersBefore, 3 * (31 + 12));
    // Address 900 lies in piece 28, which starts at 896, at offset 4, and below the calibration
    // area, so it keeps the value of that piece: 28 + 4 * 7 = 56.
    EXPECT_EQ(rig.controller.memory()[900], pattern(28)[4]);
    EXPECT_EQ(rig.controller.memory()[1016], 0) << "option bytes were not asked for";
}

TEST(Transport, DriverThatWantsOneByteMoreWorksThroughTheRetry)
{
    ControllerScenario s;
    // The driver refuses reports of 37 bytes, so each transfer succeeds at its second try, with
    // 38.
    s.faults.rejectLength = 37;
    Rig rig(s);
    std::array<std::uint8_t, 8> out {};
    ASSERT_TRUE(rig.transport->readMemory(0, out));
    EXPECT_TRUE(std::equal(out.begin(), out.end(), rig.controller.memory().begin()));
    EXPECT_EQ(rig.controller.transferCount(), 4) << "each transfer is tried at 37 and then at 38";
    EXPECT_EQ(rig.clock.sleepCount(), 2) << "the retry adds no pause";

    const auto data = pattern(9);
    ASSERT_TRUE(rig.transport->writeMemoryVerified(200, data));
    EXPECT_TRUE(std::equal(data.begin(), data.end(), rig.controller.memory().begin() + 200));
}

TEST(Transport, FailureTextsCarryThePrefixAndTheSystemMessage)
{
    struct Case {
        const char *what;
        int failTransfer;
        const char *expected;
    };
    // two failures in a row defeat the retry
    const Case cases[] = {
        { "write of the request", 1, "SetFeature() Input/output error" },
        { "read of the answer", 2, "GetFeature() Input/output error" },
    };
    for (const auto &c : cases) {
        Rig rig(failing(c.failTransfer));
        std::array<std::uint8_t, 4> out {};
        const Status st = rig.transport->readMemory(0, out);
        EXPECT_EQ(st.error(), c.expected) << c.what;
    }
}

TEST(Transport, StatusPollKeepsItsOwnPrefix)
{
    Rig rig(failing(1));
    StatusReport status;
    // A status read is a single transfer with no request before it. Unlike pollStatus, readStatus
    // sleeps its pause before it returns.
    EXPECT_EQ(rig.transport->readStatus(status).error(), "SetGeature() Input/output error");
    EXPECT_EQ(rig.clock.sleepCount(), 1) << "the poll waits its delay even after a failed read";
}

// The live poll's pause is owed to whatever comes next: nothing is slept after the read, and
// the next transfer comes no sooner than the pause after it, at the bound and one short of it.
TEST(Transport, APollsPauseIsOwedToTheNextTransfer)
{
    struct Case {
        std::chrono::milliseconds idle; // what passes between the poll and the next read
        std::chrono::milliseconds owed; // what the read then sleeps before its transfer
    };
    // At 19 ms idle 1 ms is still owed, so the read sleeps 1 + 20 + 20 = 41 ms in three sleeps.
    // From 20 ms on nothing is owed, and no sleep of zero length is counted either.
    for (const Case c : { Case { 0ms, 20ms }, Case { 19ms, 1ms }, Case { 20ms, 0ms }, Case { 500ms, 0ms } }) {
        Rig rig;
        StatusReport status;
        ASSERT_TRUE(rig.transport->pollStatus(status));
        EXPECT_EQ(rig.clock.sleepCount(), 0);
        rig.clock.advance(c.idle);
        std::array<std::uint8_t, 16> out {};
        ASSERT_TRUE(rig.transport->readMemory(800, out));
        // the read's own write and read pauses follow what was owed
        EXPECT_EQ(rig.clock.totalSlept(), c.owed + 2 * Pacing::kDefault) << c.idle.count() << " ms idle";
        EXPECT_EQ(rig.clock.sleepCount(), c.owed > 0ms ? 3 : 2);
    }
}

TEST(Transport, AFailedPollOwesItsPauseAllTheSame)
{
    Rig rig(failing(1));
    StatusReport status;
    EXPECT_FALSE(rig.transport->pollStatus(status));
    // Sleeps what is owed without making a transfer, which lets the test see the debt by itself.
    rig.transport->settle();
    EXPECT_EQ(rig.clock.totalSlept(), Pacing::kDefault);
    rig.transport->settle(); // owed once only
    EXPECT_EQ(rig.clock.sleepCount(), 1);
}

// a layer that throws, as a driver wrapper might
class ThrowingDevice final : public HidDevice {
public:
    const HidDeviceInfo &info() const override { return m_info; }
    Status setFeature(std::span<const std::uint8_t>) override { throw std::runtime_error("boom"); }
    Result<std::size_t> getFeature(std::span<std::uint8_t>) override { throw std::runtime_error("boom"); }
    Status setOutputReport(std::span<const std::uint8_t>) override { throw std::runtime_error("boom"); }

private:
    HidDeviceInfo m_info;
};

TEST(Transport, ExceptionInsideTheLayerBecomesText)
{
    ThrowingDevice dev;
    // The two wrappers must catch what the device throws and return a fixed text; the exception's
    // own message does not appear in it.
    CommandReport r = request::readMemory(0, 1);
    EXPECT_EQ(featureWrite(dev, r.bytes()).error(), "SetFeature() Exception");
    EXPECT_EQ(featureRead(dev, r.bytes()).error(), "GetFeature() Exception");
}

TEST(Transport, VerificationCatchesABadReadBack)
{
    ControllerScenario s;
    // Address 110 is byte 14 of the range starting at 96, hence data[14] below. The range from 64
    // ends at 95 and does not touch it.
    s.faults.corruptAddress = 110;
    Rig rig(s);
    const auto data = pattern(3);
    EXPECT_EQ(rig.transport->writeMemoryVerified(96, data).error(), "Verification()");
    // the device stored what it was sent; only the answer was wrong
    EXPECT_EQ(rig.controller.memory()[110], data[14]);
    EXPECT_TRUE(rig.transport->writeMemoryVerified(64, data)) << "ranges without the bad byte verify";
}

TEST(Pacing, StoredZeroMeansTwentyMilliseconds)
{
    Settings settings;
    // Zero stands for the default of 20 ms and not for no pause; the 35 is taken as it is.
    settings.featureReportDelay = 0;
    settings.flashFeatureReportDelay = 35;
    const Pacing p = Pacing::fromSettings(settings);
    EXPECT_EQ(p.feature, 20ms);
    EXPECT_EQ(p.flash, 35ms);

    Rig rig({}, p);
    IdentityReport block;
    ASSERT_TRUE(rig.transport->readIdentity(0, block));
    // Request and answer each wait 35 ms. The stop command below is one transfer at the ordinary
    // 20 ms.
    EXPECT_EQ(rig.clock.totalSlept(), 70ms) << "the identity store is paced with the flash delay";
    rig.clock.resetCounters();
    ASSERT_TRUE(rig.transport->send(request::joystickStop(1)));
    EXPECT_EQ(rig.clock.totalSlept(), 20ms);
}

TEST(Transport, EveryTransferIsTracedAsHex)
{
    Rig rig;
    TraceCapture trace;
    std::array<std::uint8_t, 2> out {};
    // The two bytes of address 0x0102 differ, so the trace shows their order: low byte first, as
    // 02 01, followed by the length 02.
    ASSERT_TRUE(rig.transport->readMemory(0x0102, out));
    ASSERT_EQ(trace.lines().size(), 2u);
    EXPECT_EQ(trace.lines()[0].rfind("KXR_JOY_SETUP : SetFeature [02 01 02 01 02 00", 0), 0u) << trace.lines()[0];
    // The prefix ends after the header, because the bytes that follow are memory content.
    EXPECT_EQ(trace.lines()[1].rfind("KXR_JOY_SETUP : GetFeature [02 01 02 01 02 ", 0), 0u) << trace.lines()[1];
}

} // namespace
} // namespace kxr::sim::test
