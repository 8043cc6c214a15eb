#include "device/protocol/config_transfer.h"

#include <gtest/gtest.h>

#include "sim/image_seal.h"
#include "tests/sim/sim_fixture.h"

namespace kxr::sim::test {
namespace {

// Collects what a transfer reports to its observer. The callbacks hold a pointer to this object,
// so it must outlive the transfer. Setting gone to true makes the observer report the device as
// lost.
struct Recorder {
    std::vector<std::string> opened;
    std::vector<std::string> steps;
    int closes = 0;
    bool gone = false;
    TransferObserver observer()
    {
        return { [this](std::string_view t, int) { opened.emplace_back(t); },
            [this](int, std::string_view t) { steps.emplace_back(t); }, [this] { ++closes; }, [this] { return gone; },
            {} };
    }
};

// Cuts the setup and calibration blocks out of a full memory image. The rest of the record keeps
// its default content, since the two blocks are not adjacent in the image.
ConfigRecord recordOf(const Image &image)
{
    ConfigRecord r;
    std::copy_n(image.begin(), device::kSetupSize, r.setup().begin());
    std::copy_n(image.begin() + device::kCalibrationBegin, device::kCalibrationSize, r.calibrationBlock().begin());
    return r;
}

} // namespace

TEST(ConfigTransfer, ReadFillsSetupAndCalibrationWithTheExpectedPacing)
{
    Rig rig;
    Recorder rec;
    ConfigRecord record;
    record.bytes()[970] = 0x5A; // the options block is not the read's business
    // Drops the sleeps made while the Rig was set up, so that only those of the read are counted.
    rig.clock.resetCounters();
    auto out = readConfiguration(*rig.transport, record, rec.observer());
    ASSERT_TRUE(out.status.ok()) << out.status.error();
    const Image &mem = rig.controller.memory();
    EXPECT_TRUE(std::equal(record.setup().begin(), record.setup().end(), mem.begin()));
    EXPECT_TRUE(std::equal(
        record.calibrationBlock().begin(), record.calibrationBlock().end(), mem.begin() + device::kCalibrationBegin));
    EXPECT_EQ(record.bytes()[970], 0x5A);
    // The setup counter runs from 0 to 896 in steps of 32, which is 29 pieces, and calibration
    // adds 12. With two sleeps a piece that makes 82.
    EXPECT_EQ(rig.clock.sleepCount(), 2 * (29 + 12));
    EXPECT_EQ(rec.opened, (std::vector<std::string> { "Load KXR device setup", "Load KXR device calibration" }));
    EXPECT_EQ(rec.steps.front(), "Reading setup EEPROM [0/896]");
    EXPECT_EQ(rec.steps[28], "Reading setup EEPROM [896/896]");
    EXPECT_EQ(rec.steps[29], "Reading calibration EEPROM [911/1007]");
    EXPECT_EQ(rec.steps.back(), "Reading calibration EEPROM [999/1007]");
    EXPECT_EQ(rec.closes, 2);
}

TEST(ConfigTransfer, ReadFailuresLeaveTheRecordAlone)
{
    struct Case {
        const char *name;
        std::function<void(ControllerScenario &)> apply;
        const char *text;
        bool reset;
    };
    const Case cases[] = {
        { "wrong CRC A", [](ControllerScenario &s) { s.faults.wrongCrc = Faults::Crc::A; }, "Error CRC16 CFG", true },
        { "wrong CRC B", [](ControllerScenario &s) { s.faults.wrongCrc = Faults::Crc::B; }, "Error CRC16 HID", true },
        { "transfer fails", [](ControllerScenario &s) { s.faults.failTransfer = 8, s.faults.failCount = 2; },
            "Error GetFeature() Input/output error", true },
        { "unplugged", [](ControllerScenario &s) { s.faults.unplugAfter = 20; }, "Error SetFeature() No such device",
            true },
        { "37 rejected, 38 taken", [](ControllerScenario &s) { s.faults.rejectLength = 37; }, "", false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ControllerScenario s;
        c.apply(s);
        Rig rig(s);
        Recorder rec;
        ConfigRecord record;
        std::fill(record.bytes().begin(), record.bytes().end(), std::uint8_t { 0x77 });
        const ConfigRecord before = record;
        auto out = readConfiguration(*rig.transport, record, rec.observer());
        EXPECT_EQ(out.status.error(), c.text);
        EXPECT_EQ(out.resetProfile, c.reset);
        // a failed read leaves every byte; one that went through holds the controller's image,
        // with the options block still the record's own
        ConfigRecord expected = out.status.ok() ? recordOf(rig.controller.memory()) : before;
        std::copy(before.optionsBlock().begin(), before.optionsBlock().end(), expected.optionsBlock().begin());
        EXPECT_EQ(record, expected);
        EXPECT_EQ(rec.closes, static_cast<int>(rec.opened.size()));
    }
}

TEST(ConfigTransfer, LostDeviceStopsTheTransfer)
{
    Rig rig;
    Recorder rec;
    rec.gone = true;
    ConfigRecord record;
    auto out = readConfiguration(*rig.transport, record, rec.observer());
    EXPECT_EQ(out.status.error(), "Error. USB device lost");
    // A loss reported by the observer does not ask for a profile reset, unlike the unplugged case
    // above, where the transfer itself fails.
    EXPECT_FALSE(out.resetProfile);
    EXPECT_EQ(writeConfiguration(*rig.transport, record, rec.observer()).error(), "Error. USB device lost");
}

TEST(ConfigTransfer, WriteThenApplyStoresTheProfileSealed)
{
    Rig rig;
    ConfigRecord record = recordOf(rig.controller.memory());
    record.set(setup::kProductId, 0x0123);
    record.set(setup::kCrcA, 0); // the tool sends the CRC fields as zero; the controller seals
    record.set(setup::kCrcB, 0);
    record.calibrationBlock()[0] = 0x42;
    Recorder rec;
    std::vector<int> pieces;
    auto st = writeConfiguration(*rig.transport, record, rec.observer(), [&](int p) { pieces.push_back(p); });
    ASSERT_TRUE(st.ok()) << st.error();
    // The write sends 31 setup pieces where the read fetches 29; the calibration count is 12 in
    // both.
    EXPECT_EQ(pieces.size(), 31u + 12u);
    EXPECT_EQ(rec.steps.front(), "Writing setup EEPROM / Verify EEPROM [0/960]");
    EXPECT_EQ(rec.steps.back(), "Writing calibration EEPROM / Verify EEPROM [999/1007]");
    const Image &mem = rig.controller.memory();
    // The bytes between the two blocks belong to neither, and must read FF after the write.
    for (std::size_t a = device::kSetupSize; a < device::kCalibrationBegin; ++a)
        EXPECT_EQ(mem[a], 0xFF) << a;
    EXPECT_EQ(mem[device::kCalibrationBegin], 0x42);
    // Still the zero that was sent, which proves that the write alone does not seal.
    EXPECT_EQ(imageWord(mem, kCrcAAt), 0);

    ASSERT_TRUE(applyConfiguration(*rig.transport).ok());
    const Image &sealed = rig.controller.memory();
    EXPECT_EQ(imageWord(sealed, kCrcAAt), imageCrcA(sealed));
    EXPECT_EQ(imageWord(sealed, kCrcBAt), imageCrcB(sealed));
    EXPECT_EQ(imageWord(sealed, kProductIdAt), 0x0123);
}

TEST(ConfigTransfer, WriteReportsVerificationAndTouchesNothingOutsideItsRanges)
{
    ControllerScenario s;
    s.faults.corruptAddress = 300;
    Rig rig(s);
    // A copy, not a reference, because the write changes the controller's memory and the old
    // content is needed for the comparison.
    const Image before = rig.controller.memory();
    ConfigRecord record = recordOf(before);
    Recorder rec;
    EXPECT_EQ(writeConfiguration(*rig.transport, record, rec.observer()).error(), "Error Verification()");
    const Image &after = rig.controller.memory();
    for (std::size_t a = device::kCalibrationBegin; a < device::kSize; ++a)
        EXPECT_EQ(after[a], before[a]) << a;
}

// Changes one gate step by step to show which check wins. A disabled write button comes before a
// zero uptime, and that before a missing PCB, since the earlier blockers stay set while the next
// is added.
TEST(ConfigTransfer, GateOrder)
{
    TransferGate g;
    g.joystickConnected = true;
    g.firmware = "NOT SUPPORTED KXR-JOY-20230615";
    g.required = "KXR-JOY-20240124";
    g.pcbIndex = 9;
    g.deviceUptime = 5;
    EXPECT_EQ(g.forRead().message,
        "WARNING, Outdated firmware. Please update firmware before continuing.\r\n"
        "Current:NOT SUPPORTED KXR-JOY-20230615\r\nRequired:KXR-JOY-20240124");
    EXPECT_EQ(g.forWrite().message,
        "WARNING, Outdated firmware. Please update firmware before continuing.\r\n"
        "NOT SUPPORTED KXR-JOY-20230615 <> KXR-JOY-20240124");
    // A developer passes despite the outdated firmware, which is still set here.
    g.developer = true;
    EXPECT_TRUE(g.forRead().proceed());
    g.firmware = "KXR-JOY-20240124";
    g.developer = false;
    g.defaultSet = true;
    EXPECT_EQ(g.forRead().message, "Device without profile, nothing to load.");
    // Only the LOAD needs a profile on the controller; a SAVE may write the first one.
    EXPECT_TRUE(g.forWrite().proceed());
    g.defaultSet = false;
    g.pcbIndex = 0;
    EXPECT_EQ(g.forRead().message, "ERROR. Device PCB[f01].");
    EXPECT_EQ(g.forWrite().message, "ERROR. Device PCB[f02].");
    g.deviceUptime = 0;
    EXPECT_EQ(g.forRead().trace, "KXR_JOY_SETUP : Read_MKClick : Exit[Uptime]");
    EXPECT_EQ(g.forWrite().trace, "KXR_JOY_SETUP : Write_MKClick : Exit[UpTime]");
    g.writeEnabled = false;
    EXPECT_EQ(g.forRead().trace, "KXR_JOY_SETUP : Read_MKClick : Exit[btnWrite_MK]");
}

// A cell that does not keep what was written is named, at the first pattern that shows it,
// on the first and the last address as anywhere between.
TEST(ConfigTransfer, MemoryTestNamesTheCellThatFails)
{
    for (const int address : { 0, 300, 1023 }) {
        SCOPED_TRACE(address);
        ControllerScenario s;
        s.faults.corruptAddress = address;
        Rig rig(s);
        Recorder rec;
        const Status st = memoryTest(*rig.transport, rec.observer());
        ASSERT_FALSE(st);
        EXPECT_EQ(st.error(), "Error Verification Error : Pattern[00] Address[" + std::to_string(address) + "]");
        EXPECT_EQ(rec.steps.back(), "Check EEPROM : Pattern[00 0/3] Address[" + std::to_string(address) + "/1023]");
        EXPECT_EQ(rec.closes, 1);
    }
}

// The test overwrites the whole memory, stored profile included. Its last pattern is FF, so FF is
// what remains.
TEST(ConfigTransfer, MemoryTestLeavesFFEverywhere)
{
    Rig rig;
    Recorder rec;
    ASSERT_TRUE(memoryTest(*rig.transport, rec.observer()).ok());
    for (auto b : rig.controller.memory())
        ASSERT_EQ(b, 0xFF);
    EXPECT_EQ(rec.steps.back(), "Check EEPROM : Pattern[FF 3/3] Address[1023/1023]");
}

} // namespace kxr::sim::test
