#include "device/capture/capture_file.h"

#include <gtest/gtest.h>

#include "device/firmware/identity_block.h"
#include "device/protocol/reports.h"

namespace kxr::capture {
namespace {

// The first byte serves as the report id, so the span must not be empty. The answered length is
// the full size for a Get without an error and 0 otherwise; tests that need a short answer
// overwrite it afterwards.
Entry transfer(Entry::Kind kind, std::span<const std::uint8_t> bytes, std::string error = {})
{
    Entry e;
    e.kind = kind;
    e.handle = 3;
    e.reportId = bytes[0];
    e.size = bytes.size();
    e.answered = kind == Entry::Kind::Get && error.empty() ? bytes.size() : 0;
    e.error = std::move(error);
    e.bytes.assign(bytes.begin(), bytes.end());
    return e;
}

TEST(CaptureFile, EveryKindOfLineReadsBackAsItWasWritten)
{
    HidDeviceInfo d;
    d.path = "/dev/hidraw7";
    d.vendorId = 0x3344;
    d.productId = 0x0101;
    d.interfaceNumber = 0;
    d.featureReportLength = 209;
    d.driverKey = "hidraw7";
    d.serialNumber = "KXR-JOY-20240124";
    // Quotes and a backslash would end or distort a quoted field if the writer did not escape them
    // and the parser did not undo that.
    d.vendorName = "KELDAR \"quoted\" \\ name";
    d.productName = "KXR Stick";
    d.permissionDenied = true;

    std::vector<Entry> entries(4);
    entries[0].kind = Entry::Kind::List;
    entries[0].count = 1;
    entries[1].kind = Entry::Kind::Device;
    entries[1].device = d;
    entries[2].kind = Entry::Kind::Open;
    entries[2].handle = 3;
    entries[2].device = d;
    entries[2].error = "Permission denied";
    entries[3].kind = Entry::Kind::Close;
    entries[3].handle = 3;
    const CommandReport read = request::readMemory(1016, 7);
    entries.push_back(transfer(Entry::Kind::Set, read.bytes()));
    entries.push_back(transfer(Entry::Kind::Get, read.bytes()));
    // Fewer bytes than the report's 37, so the size and the answered length must survive as
    // separate numbers.
    entries.back().answered = 20;
    entries.push_back(transfer(Entry::Kind::Set, read.bytes(), "Broken pipe"));
    const std::array<std::uint8_t, 3> page { 0, 1, 2 };
    entries.push_back(transfer(Entry::Kind::Out, page));

    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].ms = static_cast<std::int64_t>(100 * i);
        const std::string line = formatEntry(entries[i]);
        SCOPED_TRACE(line);
        const auto back = parseEntry(line, 7);
        ASSERT_TRUE(back.ok()) << back.error();
        // Entries are compared through their text, so a written field that the parser drops or
        // alters shows up as a different line.
        EXPECT_EQ(formatEntry(*back), line);
        EXPECT_EQ(back->line, 7);
    }
    // Entry 4 is the first Set, stamped 100 * 4 = 400 ms. After it come handle 3, report id 2 and
    // the size of 37 bytes; the cut at 26 characters leaves out the rest of the data.
    EXPECT_EQ(formatEntry(entries[4]).substr(0, 26), "400 set #3 2 37 ok : 02 01");
}

TEST(CaptureFile, AnonymousKeepsFirmwareNamesAndAValidIdentityBlock)
{
    Entry mouse;
    mouse.kind = Entry::Kind::Device;
    mouse.device.serialNumber = "A1B2C3D4";
    anonymise(mouse);
    EXPECT_EQ(mouse.device.serialNumber, "anonymous");
    Entry stick = mouse;
    stick.device.serialNumber = "KXR-JOY-20240124";
    anonymise(stick);
    EXPECT_EQ(stick.device.serialNumber, "KXR-JOY-20240124") << "names the firmware, not the unit";

    const IdentityWords stamped = identityStamp(12, 34, { 2025, 3, 4, 5, 6, 7 });
    IdentityReport answer;
    answer.setWords(stamped);
    Entry read = transfer(Entry::Kind::Get, answer.bytes());
    anonymise(read);
    const IdentityReport masked(std::span(read.bytes).first<report::kIdentityLength>());
    EXPECT_NE(masked.words(), stamped);
    EXPECT_NE(hardwareKey(masked.words()), hardwareKey(stamped));
    // The check word has to agree with the masked words, so hiding the identity can't be a plain
    // overwrite of the data.
    EXPECT_FALSE(identityNeedsStamp(masked.words())) << "still valid, so a replay does not stamp it";

    IdentityWords damaged = stamped;
    // One flipped bit in the check word makes the block invalid. Masking must not repair it, or a
    // replay would no longer show the state that was captured.
    damaged[kIdentityCheckWord] ^= 1;
    answer.setWords(damaged);
    Entry broken = transfer(Entry::Kind::Get, answer.bytes());
    anonymise(broken);
    EXPECT_TRUE(identityNeedsStamp(IdentityReport(std::span(broken.bytes).first<report::kIdentityLength>()).words()))
        << "still damaged";
}

TEST(CaptureFile, ShowSaysWhatATransferMeans)
{
    const CommandReport read = request::readMemory(911, 8);
    EXPECT_EQ(describe(transfer(Entry::Kind::Set, read.bytes())),
        "write #3  read memory at 038F (911), 8 bytes, calibration block");
    Entry shortAnswer = transfer(Entry::Kind::Get, read.bytes());
    shortAnswer.answered = 5;
    EXPECT_NE(describe(shortAnswer).find("SHORT: 5 of 37 bytes"), std::string::npos);
    EXPECT_EQ(describe(transfer(Entry::Kind::Set, request::apply().bytes(), "Broken pipe")),
        "write #3  apply the configuration  FAILED: Broken pipe");

    // each region from its first address to its last
    struct Case {
        std::uint16_t address;
        const char *region;
    };
    for (const Case &c : { Case { 0, "setup region" }, Case { 871, "setup region" }, Case { 872, "unused" },
             Case { 910, "unused" }, Case { 911, "calibration block" }, Case { 1006, "calibration block" },
             Case { 1007, "options block" }, Case { 1015, "options block" }, Case { 1016, "profile options" },
             Case { 1023, "profile options" }, Case { 1024, "outside the memory" } }) {
        const std::string text = describe(transfer(Entry::Kind::Set, request::readMemory(c.address, 1).bytes()));
        EXPECT_TRUE(text.ends_with(std::string("1 bytes, ") + c.region)) << c.address << ": " << text;
    }
}

} // namespace
} // namespace kxr::capture
