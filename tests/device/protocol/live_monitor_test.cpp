/*
 * Checks how a raw StatusReport becomes the numbers and texts of the live view. The tests fill a
 * report through its setters and pass it to decodeStatus(). The result is then read directly,
 * filtered in place by applyAlps() under the hat settings of a profile, or joined by
 * liveAxisRows() with the named axis rows of a ProfileDocument. Report setters count buttons, axes
 * and chains from 0, while the decoded pressed array, the table rows and the ports count from 1.
 */
#include "device/protocol/live_monitor.h"

#include <gtest/gtest.h>

#include "core/profile/profile_document.h"

using namespace kxr;

TEST(LiveMonitor, UptimeVoltageLifetime)
{
    StatusReport r;
    r.setUptime(1, 2, 3);
    // 0x32 is 50 tenths, hence 5.0v. The alarm is bit 7 of the same byte, so the voltage itself
    // has seven bits and ends at 127, or 12.7v.
    r.setVoltage(0x32, true); // byte 0xB2
    r.setLifetime(4711);
    auto s = decodeStatus(r);
    EXPECT_EQ(s.uptimeText, "1.2.3");
    // 1 hour, 2 minutes and 3 seconds: 3600 + 120 + 3 = 3723.
    EXPECT_EQ(s.uptimeSeconds, 3723u);
    EXPECT_EQ(s.voltageText, "5.0v");
    EXPECT_TRUE(s.voltageAlarm);
    EXPECT_EQ(s.lifetimeText, "4711");

    // One second later the separators change from dots to colons, so the text differs in more than
    // its last number.
    r.setUptime(1, 2, 4);
    // A byte of 0 means there is no reading and shows as dashes, unlike 0 with the alarm bit set,
    // which shows as 0.0v below.
    r.setVoltage(0, false);
    s = decodeStatus(r);
    EXPECT_EQ(s.uptimeText, "1:2:4");
    EXPECT_EQ(s.voltageText, "---");
    EXPECT_FALSE(s.voltageAlarm);

    // the tenths at their ends; the alarm bit alone is a reading of nought
    struct Case {
        std::uint8_t tenths;
        bool alarm;
        const char *text;
    };
    for (auto c : { Case { 1, false, "0.1v" }, Case { 9, false, "0.9v" }, Case { 10, false, "1.0v" },
             Case { 49, true, "4.9v" }, Case { 127, false, "12.7v" }, Case { 0, true, "0.0v" } }) {
        r.setVoltage(c.tenths, c.alarm);
        EXPECT_EQ(decodeStatus(r).voltageText, c.text) << int(c.tenths);
    }
}

TEST(LiveMonitor, PercentWithFourSignificantDigits)
{
    struct Case {
        std::uint16_t value;
        const char *text;
    };
    // 60000 is 100%, and larger values are not capped. Two limits apply to the digits: 607 is
    // 1.01167% and shows as 1.01%, cut to two decimals, while 65535 is 109.225% and shows as
    // 109.2%, cut to four digits. Trailing zeros go, so 601, or 1.00167%, reads 1%.
    for (auto c : { Case { 30000, "50%" }, Case { 59999, "100%" }, Case { 0, "0%" }, Case { 20000, "33.33%" },
             Case { 600, "1%" }, Case { 601, "1%" }, Case { 607, "1.01%" }, Case { 60000, "100%" },
             Case { 65535, "109.2%" }, Case { 6, "0.01%" } })
        EXPECT_EQ(percentText(c.value), c.text) << c.value;
}

TEST(LiveMonitor, ButtonsShiftAndChains)
{
    StatusReport r;
    r.setButton(4, true); // physical 5
    r.setButton(8, true); // physical 9
    r.setShiftState(0x21);
    r.setChainWord(0, 0x00FF);
    auto s = decodeStatus(r);
    EXPECT_TRUE(s.pressed[5]);
    EXPECT_TRUE(s.pressed[9]);
    EXPECT_FALSE(s.pressed[6]);
    EXPECT_EQ(s.highestPressed, 9);
    EXPECT_EQ(s.shiftText, "SHIFT [00100001]");
    // One word takes 36 characters: 8 for the decimal part, 19 for the binary, 7 for the hex and
    // two spaces between them.
    EXPECT_EQ(s.chainText.substr(0, 36), "d[00255] b[0000000011111111] h[00FF]");
    // Four words with three gaps of three spaces, 153 characters in all.
    EXPECT_EQ(s.chainText.size(), 4u * 36 + 3 * 3);
    // the words at their ends and between, each in its place
    r.setChainWord(0, 0);
    r.setChainWord(1, 0xFFFF);
    r.setChainWord(2, 0xA5C3);
    r.setChainWord(3, 1);
    EXPECT_EQ(decodeStatus(r).chainText,
        "d[00000] b[0000000000000000] h[0000]   d[65535] b[1111111111111111] h[FFFF]   "
        "d[42435] b[1010010111000011] h[A5C3]   d[00001] b[0000000000000001] h[0001]");
}

TEST(LiveMonitor, QuietErrorCountsOfSlavesAndPanels)
{
    StatusReport r;
    r.setLinkErrors(0, 0x80 | 5); // bit 7 is not part of the count
    r.setLinkErrors(1, 9);
    r.setChainErrors(2, 8);
    EXPECT_EQ(decodeStatus(r).linkErrors[0], 5);
    // Slave mode hides small counts: the 5 and the chain's 8 become 0, while 9 stays. The debug
    // option set further down shows them again.
    LiveOptions slave;
    slave.slaveMode = true;
    auto s = decodeStatus(r, slave);
    EXPECT_EQ(s.linkErrors[0], 0);
    EXPECT_EQ(s.linkErrors[1], 9);
    EXPECT_EQ(s.chainErrors[2], 0);
    slave.debug = true;
    EXPECT_EQ(decodeStatus(r, slave).linkErrors[0], 5);

    // up to 8 errors are a slave's or a panel's own; 9 are told
    for (const bool panel : { false, true }) {
        LiveOptions o;
        (panel ? o.panelPreset : o.slaveMode) = true;
        StatusReport counts;
        counts.setLinkErrors(0, 8);
        counts.setLinkErrors(1, 9);
        const auto quiet = decodeStatus(counts, o);
        EXPECT_EQ(quiet.linkErrors[0], 0) << (panel ? "panel" : "slave");
        EXPECT_EQ(quiet.linkErrors[1], 9) << (panel ? "panel" : "slave");
    }
}

TEST(LiveMonitor, AlpsModes)
{
    // centre, up, right, down, left
    const std::array<bool, 5> upRight = { false, true, true, false, false };
    const std::array<bool, 5> up = { false, true, false, false, false };
    const std::array<bool, 5> centreUp = { true, true, false, false, false };
    const std::array<bool, 5> centre = { true, false, false, false, false };
    // Mode 1 rejects two directions at once and reports nothing, where mode 2 keeps both. A centre
    // press that comes with a direction is dropped in both modes, and a centre press alone is
    // kept.
    EXPECT_EQ(decodeAlps(1, upRight), (std::array<bool, 5> {}));
    EXPECT_EQ(decodeAlps(2, upRight), upRight);
    EXPECT_EQ(decodeAlps(1, up), up);
    EXPECT_EQ(decodeAlps(1, centreUp), up);
    EXPECT_EQ(decodeAlps(2, centreUp), up);
    EXPECT_EQ(decodeAlps(1, centre), centre);
}

TEST(LiveMonitor, NamedAxisRowsGetLiveValues)
{
    ProfileDocument doc;
    const auto name = *doc.columnIndexByCaption(TableId::Axes, "Name");
    const auto source = *doc.columnIndexByCaption(TableId::Axes, "Source");
    const auto port = *doc.columnIndexByCaption(TableId::Axes, "Port");
    doc.setCell(TableId::Axes, 1, name, "X");
    doc.setCell(TableId::Axes, 2, name, "Y");
    // With this source and port 3, row 2 takes its error count from chain index 2, which is set to
    // 7 below.
    doc.setCell(TableId::Axes, 2, source, "KXR_Stick");
    doc.setCell(TableId::Axes, 2, port, "3");
    doc.setCell(TableId::Axes, 3, name, "---");
    StatusReport r;
    r.setAxisRaw(0, 8000);
    r.setAxisOutput(0, 30000);
    r.setLinkErrors(0, 2);
    r.setChainErrors(2, 7);
    // Axis index 2 belongs to row 3, which has no name, so this value must not produce a row.
    r.setAxisOutput(2, 100);
    const auto before = doc.snapshot();
    const auto rows = liveAxisRows(doc, decodeStatus(r));
    ASSERT_EQ(rows.size(), 2u); // unnamed rows ("---" or empty) show nothing
    EXPECT_EQ(rows[0].row, 1u);
    EXPECT_EQ(rows[0].raw, "8000");
    EXPECT_EQ(rows[0].value, "30000");
    EXPECT_EQ(rows[0].percent, "50%");
    EXPECT_EQ(rows[0].linkErrors, 2);
    EXPECT_EQ(rows[0].stripText(), "X 8000 [50%]");
    EXPECT_EQ(rows[1].row, 2u);
    EXPECT_EQ(rows[1].linkErrors, 7); // through its chain
    // a display layer: the profile is not edited by the poll
    EXPECT_TRUE(doc.snapshot() == before);
}

// A grip axis shows the errors of its chain, ports 1 to 4; any other port shows the row's own.
TEST(LiveMonitor, ChainErrorsForPortsOneToFourOnly)
{
    struct Case {
        const char *port;
        int errors;
    };
    for (const Case &c : { Case { "0", 9 }, Case { "1", 1 }, Case { "4", 4 }, Case { "5", 9 } }) {
        ProfileDocument doc;
        const auto column = [&](const char *caption) { return *doc.columnIndexByCaption(TableId::Axes, caption); };
        doc.setCell(TableId::Axes, 1, column("Name"), "X");
        doc.setCell(TableId::Axes, 1, column("Source"), "KXR_Stick");
        doc.setCell(TableId::Axes, 1, column("Port"), c.port);
        StatusReport r;
        r.setLinkErrors(0, 9);
        // The chain at index 0 gets 1 error, index 1 gets 2 and so on, so a correct count equals
        // the port number. The row's own 9 can't be mistaken for one of them.
        for (std::size_t chain = 0; chain < 4; ++chain)
            r.setChainErrors(chain, static_cast<std::uint8_t>(chain + 1));
        const auto rows = liveAxisRows(doc, decodeStatus(r));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].linkErrors, c.errors) << "port " << c.port;
    }
}

TEST(LiveMonitor, AlpsHatsOfTheProfile)
{
    ProfileDocument doc;
    doc.select(selectControl("alps_mod_2"), 1);
    // The order is that of the array decodeAlps() takes: centre, up, right, down, left. The loop
    // gives them buttons 20 to 24, so up is 21 and right is 22.
    const char *sides[] = { "alps_cnt_2", "alps_upp_2", "alps_rgt_2", "alps_dwn_2", "alps_lft_2" };
    for (int i = 0; i < 5; ++i)
        doc.setDigit(digitControl(sides[i]), 20 + i);
    StatusReport r;
    r.setButton(20, true); // up (button 21)
    r.setButton(21, true); // right (button 22)
    r.setButton(2, true); // button 3 belongs to no hat
    auto s = decodeStatus(r);
    applyAlps(s, doc);
    EXPECT_FALSE(s.pressed[21]);
    EXPECT_FALSE(s.pressed[22]);
    EXPECT_TRUE(s.pressed[3]);
    // The highest button has to be worked out again after the hat's presses are removed; it would
    // otherwise still be 22.
    EXPECT_EQ(s.highestPressed, 3);

    doc.select(selectControl("alps_mod_2"), 2);
    // Decoded afresh because applyAlps() has already cleared the two presses in s.
    s = decodeStatus(r);
    applyAlps(s, doc);
    EXPECT_TRUE(s.pressed[21] && s.pressed[22]);

    // a hat on the last buttons decodes them like any other
    ProfileDocument last;
    last.select(selectControl("alps_mod_1"), 1);
    const int numbers[] = { 124, 128, 127, 126, 125 };
    // The first nine characters, such as "alps_cnt_", are the name without its number, to which
    // numberedName() adds that of hat 1.
    for (int i = 0; i < 5; ++i)
        last.setDigit(digitControl(numberedName(std::string(sides[i]).substr(0, 9), 1)), numbers[i]);
    StatusReport top;
    // Index 127 is button 128, so pressed needs a place for 128 itself.
    top.setButton(127, true); // up (button 128)
    top.setButton(126, true); // right (button 127)
    s = decodeStatus(top);
    applyAlps(s, last);
    EXPECT_FALSE(s.pressed[128]);
    EXPECT_FALSE(s.pressed[127]);
    // With both presses rejected none is left, which is reported as 0.
    EXPECT_EQ(s.highestPressed, 0);
}
