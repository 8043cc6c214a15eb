/*
 * Converts device settings and the logical buttons table between the profile document and the
 * controller's configuration record. Reader and Writer wrap the document so that both directions
 * address controls by name and apply the same number, colour and tag conversions. Writing also
 * derives fields that no control holds, such as axis usages, the assigned button count and the
 * composition bits, so its steps build on one another. It takes the axis names from the record, so
 * the axes conversion has to fill those in first. Reading goes the other way and leaves the
 * derived counts and copies alone.
 */
#include "core/buttons/buttons_conversion.h"

#include "core/buttons/buttons_table.h"
#include "core/image/hex_text.h"
#include "core/profile/vocabulary.h"

#include <pugixml.hpp>

#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

namespace kxr {

namespace {

using namespace setup;

constexpr int kChains = 4;

// The controls of the sixteen mode slots, in the order the image keeps them.
struct ModeSlot {
    std::string button;
    std::string type;
    // One control feeds two record fields: its colour goes into the slot's indication and its tag
    // into the slot's LED target.
    std::string colour;
};

// The position in this array is the slot number in the image less one, so reordering entries would
// move settings to other slots. Slots 6 to 8 have control names of their own, and slots 9 to 16
// pad their numbers while 1 to 5 do not. The table is built on the first call and shared
// afterwards.
const std::array<ModeSlot, kModeSlots> &modeSlots()
{
    static const std::array<ModeSlot, kModeSlots> slots = [] {
        std::array<ModeSlot, kModeSlots> s;
        for (int n = 1; n <= 5; ++n) {
            s[static_cast<std::size_t>(n - 1)]
                = { numberedName("btn_mode_", n), numberedName("typ_mode_", n), numberedName("rgb_mode_", n) };
        }
        s[5] = { "sf_zon_prm_btn", "sf_zon_prm_typ", "sf_zon_prm_rgb" };
        s[6] = { "sf_zoom_btn", "sf_zoom_typ", "sf_zoom_rgb" };
        s[7] = { "sf_trim_btn", "sf_trim_typ", "sf_trim_rgb" };
        for (int n = 9; n <= 16; ++n) {
            s[static_cast<std::size_t>(n - 1)]
                = { numberedName("btn_mode_", n, 2), numberedName("typ_mode_", n, 2), numberedName("rgb_mode_", n, 2) };
        }
        return s;
    }();
    return slots;
}

// Pairs a control name prefix with its field in a hat, so that writing and reading walk the same
// list and cannot disagree about a side.
struct AlpsSide {
    std::string_view prefix;
    Field field; // within the hat
};
constexpr std::array<AlpsSide, 5> kAlpsSides { { { "alps_cnt_", alps::kCentre }, { "alps_upp_", alps::kUp },
    { "alps_rgt_", alps::kRight }, { "alps_dwn_", alps::kDown }, { "alps_lft_", alps::kLeft } } };

// A byte or word made of declared bit fields, each value put through its field.
std::uint16_t packBits(std::initializer_list<std::pair<BitField, unsigned>> parts)
{
    // Starts from zero, so bits that belong to none of the given fields end up clear.
    unsigned word = 0;
    for (const auto &[bits, value] : parts)
        word = bits.put(word, value);
    return static_cast<std::uint16_t>(word);
}

// Reading the document: a selector without a selection stores its first item, a number is
// truncated to the field.
class Reader {
public:
    explicit Reader(const ProfileDocument &doc)
        : m_doc(doc)
    {
    }
    unsigned index(const std::string &name) const
    {
        const int i = m_doc.selected(selectControl(name));
        // The cast alone would turn -1 into a huge index, so a missing selection is caught first.
        return i < 0 ? 0u : static_cast<unsigned>(i);
    }
    std::uint16_t number(const std::string &name) const
    {
        // The value passes through long long because converting an out-of-range double straight to
        // 16 bits is undefined. Only the low 16 bits are kept: 3.9 becomes 3 and 70000 becomes
        // 4464.
        return static_cast<std::uint16_t>(static_cast<long long>(std::trunc(m_doc.digit(digitControl(name)))));
    }
    bool checked(const std::string &name) const { return m_doc.checked(checkControl(name)); }
    unsigned colour(const std::string &name) const { return colourCode(m_doc.colour(colorControl(name))); }
    std::uint16_t tag(const std::string &name) const
    {
        return static_cast<std::uint16_t>(m_doc.tag(colorControl(name)));
    }

private:
    // Held by reference, so the document must outlive the reader.
    const ProfileDocument &m_doc;
};

// The counterpart of Reader, taking values as they come out of the record. Each method drives the
// same kind of control as the Reader method of that name.
class Writer {
public:
    explicit Writer(ProfileDocument &doc)
        : m_doc(doc)
    {
    }
    void index(const std::string &name, unsigned value) { m_doc.select(selectControl(name), static_cast<int>(value)); }
    void number(const std::string &name, unsigned value) { m_doc.setDigit(digitControl(name), value); }
    void checked(const std::string &name, bool on) { m_doc.setChecked(checkControl(name), on); }
    void colour(const std::string &name, unsigned code)
    {
        // The code is cut to one byte before it is looked up, so higher bits of the field do not
        // take part.
        m_doc.setColour(colorControl(name), colourOfCode(static_cast<std::uint8_t>(code)));
    }
    void tag(const std::string &name, unsigned value) { m_doc.setTag(colorControl(name), static_cast<int>(value)); }

private:
    ProfileDocument &m_doc;
};

// A name's characters as the controller keeps them: one byte each, the low 8 bits of the code.
std::u32string codePoints(const std::string &utf8)
{
    // Where wchar_t has 32 bits, as on Linux, each element is one character. Where it has 16, as
    // on Windows, a character above U+FFFF arrives as two elements. The text ends at the first
    // null character, since c_str() is passed.
    const std::wstring wide = pugi::as_wide(utf8.c_str());
    return std::u32string(wide.begin(), wide.end());
}

std::string utf8Of(const std::u32string &text)
{
    return pugi::as_utf8(std::wstring(text.begin(), text.end()));
}

// One-hot data line of a chain: bit k for line k; the highest set bit above bit 0 reads back.
std::uint16_t dataLineBits(std::uint16_t line)
{
    return line > 0 ? static_cast<std::uint16_t>((1u << line) & 0xFF) : 0;
}

unsigned dataLineOfBits(unsigned bits)
{
    for (unsigned k = 7; k >= 1; --k) {
        if (bits & (1u << k))
            return k;
    }
    return 0;
}

} // namespace

// Returns nothing when the text does not parse, which leaves the choice of a fallback to the
// caller. "12345" gives 0x2345.
std::optional<std::uint16_t> parseHexWord(std::string_view text)
{
    // more than four digits keep the low four, as the identity fields always took them
    const auto value = parseHexDigits(text);
    if (!value)
        return std::nullopt;
    return static_cast<std::uint16_t>(*value & 0xFFFF);
}

std::string hexWord(std::uint16_t value)
{
    return formatHex4(value);
}

// The order of the steps matters for the composition word. Step 3 stores it whole, steps 15 to 17
// add usage bits, step 18 may clear them again, and the copy at the end takes the final state. The
// axis names must already be in the record, because step 15 reads them from there and not from the
// document.
void buttonsToRecord(const ProfileDocument &doc, ConfigRecord &record)
{
    const Reader in(doc);
    // Both flags are read once, as several steps depend on them: they are stored in option words,
    // split also governs how step 16 sets report bits, and outSlave clears the usage bits in step
    // 18.
    const bool split = in.checked("dev_split");
    const bool outSlave = in.index("dev_mode") == 1;

    // 1. device name
    record.setDeviceName(codePoints(doc.text(textControl("dev_name"))));

    // 2. LEDs
    for (std::size_t n = 1; n <= kMasterLed.count; ++n) {
        const int i = static_cast<int>(n);
        record.set(kMasterLed[n],
            packBits({ { led::kColour, in.colour(numberedName("cnt_led_rgb_", i)) },
                { led::kType, in.index(numberedName("cnt_led_typ_", i)) } }));
    }
    for (std::size_t n = 1; n <= kSlaveLed.count; ++n)
        record.set(
            kSlaveLed[n], static_cast<std::uint16_t>(in.colour(numberedName("slv_led_rgb_", static_cast<int>(n)))));
    record.set(kSlavePort, in.number("slv_port"));
    for (std::size_t n = 1; n <= kExtLed.count; ++n)
        record.set(
            kExtLed[n], static_cast<std::uint16_t>(in.colour(numberedName("ext_led_rgb_", static_cast<int>(n)))));
    record.set(kExtPort, in.number("ext_port"));

    // 3. composition options
    unsigned composition = 0;
    // Built from zero and stored whole, so usage bits left in the record by an earlier conversion
    // cannot survive. Every step that adds a bit must therefore come after this one.
    composition = composition::kSplit.put(composition, split ? 1 : 0);
    composition = composition::kOutSlave.put(composition, outSlave ? 1 : 0);
    composition = composition::kBootDelay.put(composition, in.index("dev_delay"));
    record.set(kComposition, static_cast<std::uint16_t>(composition));

    // 4. USB identity
    record.set(kVendorId, parseHexWord(doc.text(textControl("dev_vid"))).value_or(kFallbackVendorId));
    // Text that does not parse as hexadecimal falls back to the default identity instead of
    // storing 0.
    record.set(kProductId, parseHexWord(doc.text(textControl("dev_pid"))).value_or(kFallbackProductId));

    // 5. device options
    record.set(kDeviceOptions,
        packBits({ { device_options::kSide, in.index("dev_side") },
            { device_options::kNoTwist, in.checked("dev_notwist") ? 1u : 0u },
            { device_options::kOutSlave, outSlave ? 1u : 0u } }));

    // 6. the axes' special functions are the axes conversion's

    // 7. session reset button, sleep and power
    record.set(kSessionResetButton, in.number("osi_rst_knp"));
    record.set(kSleepPower,
        packBits({ { sleep_power::kSleepTime, in.number("sleep_time") },
            { sleep_power::kVccControl, in.checked("dev_vcc_control") ? 1u : 0u },
            { sleep_power::kUsbSuspend, in.checked("dev_usb_suspend") ? 1u : 0u } }));

    // 8. matrix and direct pins
    for (std::size_t n = 1; n <= 8; ++n) {
        const int i = static_cast<int>(n);
        record.set(kDirectPin[n], static_cast<std::uint16_t>(in.index(numberedName("hw_bd_", i))));
        record.set(kRowPin[n], static_cast<std::uint16_t>(in.index(numberedName("hw_br_", i))));
        record.set(kColumnPin[n], static_cast<std::uint16_t>(in.index(numberedName("hw_bc_", i))));
    }

    // 9. chains and their status LEDs
    for (int n = 1; n <= kChains; ++n) {
        const auto c = static_cast<std::size_t>(n);
        record.set(kChain.at(c, chain::kDataLine), dataLineBits(in.number(numberedName("sr_", n, 2, "_dat"))));
        record.set(kChain.at(c, chain::kType), static_cast<std::uint16_t>(in.index(numberedName("sr_", n, 2, "_typ"))));
        // The byte count and the enabled flag share one field. A chain that is switched off keeps
        // its count and shows it again when read back.
        record.set(kChain.at(c, chain::kCount),
            packBits({ { chain::kByteCount, in.number(numberedName("sr_", n, 2, "_kol")) },
                { chain::kEnabled, in.checked(numberedName("sr_", n, 2, "_chk")) ? 1u : 0u } }));
        record.set(kGripLedColour[c], static_cast<std::uint16_t>(in.colour(numberedName("stk_led_rgb_", n))));
    }

    // 10, 11. mode buttons and their indication
    const auto &slots = modeSlots();
    for (std::size_t s = 1; s <= kModeSlots; ++s) {
        const ModeSlot &slot = slots[s - 1];
        // The button number, LED target and indication are separate fields tied together only by
        // the slot number.
        record.set(kModeButton[s], in.number(slot.button));
        record.set(kModeLedTarget[s], in.tag(slot.colour));
        record.set(kModeIndication[s],
            packBits({ { led::kColour, in.colour(slot.colour) }, { led::kType, in.index(slot.type) } }));
    }
    record.set(kMode0LedTarget, in.tag("rgb_mode_0"));
    record.set(kMode0Colour, static_cast<std::uint16_t>(in.colour("rgb_mode_0")));

    // 12. ALPS hats
    for (int n = 1; n <= 8; ++n) {
        const auto h = static_cast<std::size_t>(n);
        record.set(kAlpsHat.at(h, alps::kMode), static_cast<std::uint16_t>(in.index(numberedName("alps_mod_", n))));
        for (const AlpsSide &side : kAlpsSides)
            record.set(kAlpsHat.at(h, side.field), in.number(numberedName(side.prefix, n)));
    }

    // 13. timers
    record.set(
        kTimers, packBits({ { timers::kEncoder, in.index("enc_timer") }, { timers::kButton, in.index("btn_timer") } }));
    record.set(kLongTimer, static_cast<std::uint16_t>(in.index("long_timer")));

    // 14. encoders and toggles
    for (int n = 1; n <= 8; ++n) {
        const auto e = static_cast<std::size_t>(n);
        record.set(kEncoder.at(e, encoder::kMode), static_cast<std::uint16_t>(in.index(numberedName("enc_m_", n, 2))));
        record.set(kEncoder.at(e, encoder::kButtonA), in.number(numberedName("enc_a_", n, 2)));
        record.set(kEncoder.at(e, encoder::kButtonB), in.number(numberedName("enc_b_", n, 2)));
    }
    // The modes of all six toggles share one word, two bits to a toggle. It is collected here and
    // stored once after the loop.
    unsigned toggleModes = 0;
    for (int n = 1; n <= 6; ++n) {
        const auto t = static_cast<std::size_t>(n);
        record.set(kTogglePair.at(t, toggle::kButtonA), in.number(numberedName("tgl_a_", n, 2)));
        record.set(kTogglePair.at(t, toggle::kButtonB), in.number(numberedName("tgl_b_", n, 2)));
        // Only item 1 sets the bit. Item 0 and a missing selection leave it clear.
        if (in.index(numberedName("tgl_am_", n, 2)) == 1)
            toggleModes = toggle::modeA(static_cast<unsigned>(n)).put(toggleModes, 1);
        if (in.index(numberedName("tgl_bm_", n, 2)) == 1)
            toggleModes = toggle::modeB(static_cast<unsigned>(n)).put(toggleModes, 1);
    }
    record.set(kToggleModes, static_cast<std::uint16_t>(toggleModes));

    // 15. axis usages for the descriptor, from the names the axes conversion wrote
    unsigned povAxes = 0;
    for (std::size_t a = 1; a <= kAxis.count; ++a) {
        // Only the low nibble is the name; the rest of the field is ignored here. A nibble of 0,
        // or one above the known names, means the axis has no usage and gets code 0.
        const unsigned name = axis::kLowNibble.get(record.get(kAxis.at(a, axis::kName)));
        const bool usage = name >= 1 && name <= axis_usage::kNames;
        // One axis with a usage is enough to set the bit of its group: axes 1 to 8 share one bit
        // and 9 to 12 another.
        if (usage)
            record.set(kComposition, a <= 8 ? composition::kAxes1To8 : composition::kAxes9To12, 1);
        // Names count from 1 and usage codes run on from the first, so name 1 gets kFirstCode and
        // name 3 gets kFirstCode + 2.
        record.set(kAxisUsage[a], static_cast<std::uint16_t>(usage ? axis_usage::kFirstCode + (name - 1) : 0));
        // Axes with these two names are also counted for the POV word in step 17, on top of the
        // usage they have just received.
        if (name == 9 || name == 10)
            ++povAxes;
    }

    // 16. assigned buttons; a split descriptor grows one report per 32 of them
    unsigned assigned = 0;
    for (std::size_t r = 1; r <= buttons::kRows; ++r) {
        // A row counts only if its logic cell contains "Button" and its physical number is
        // positive. Other rows are still stored by step 19, but they neither raise the count nor
        // set report bits.
        if (doc.cell(TableId::Buttons, r, buttons::kLogic).find("Button") == std::string::npos
            || buttonCellNumber(doc.cell(TableId::Buttons, r, buttons::kPhysical)) <= 0)
            continue;
        ++assigned;
        // A single assigned button is enough to need the first report, with or without a split
        // descriptor.
        record.set(kComposition, composition::kAxes1To8, 1);
        if (!split)
            continue;
        // The bits accumulate as the count passes each limit. With a split and 70 assigned rows,
        // the 33rd sets kAxes9To12 and the 65th sets kMoreThan64, while kMoreThan96 stays clear.
        // The first two bits are shared with the axes, so either reason can set them.
        if (assigned >= 33 && assigned <= 64)
            record.set(kComposition, composition::kAxes9To12, 1);
        else if (assigned >= 65 && assigned <= 96)
            record.set(kComposition, composition::kMoreThan64, 1);
        else if (assigned >= 97 && assigned <= 128)
            record.set(kComposition, composition::kMoreThan96, 1);
    }
    // Counts the rows that passed the test above, split or not, and not the highest row in use.
    record.set(kAssignedButtons, static_cast<std::uint16_t>(assigned));

    // 17, 20. POV hats and the count of POV axes
    const std::uint16_t pov = packBits(
        { { pov::kPov1, in.index("pov_1") }, { pov::kPov2, in.index("pov_2") }, { pov::kPovAxes, povAxes } });
    // The word is stored and then read back, so the test below sees what the record holds. A hat
    // selector other than item 0 or a single POV axis makes it non-zero.
    record.set(kPovHatsCopy, pov);
    if (record.get(kPovHatsCopy) != 0)
        record.set(kComposition, composition::kAxes1To8, 1);

    // 18. a slave reports nothing over USB
    if (outSlave)
        record.set(kComposition, composition::kUsageBits, 0);

    // 19. the table
    for (std::size_t r = 1; r <= buttons::kRows; ++r) {
        // the field keeps the low byte
        record.set(kButtonPhysical[r],
            static_cast<std::uint16_t>(buttonCellNumber(doc.cell(TableId::Buttons, r, buttons::kPhysical))));
        // Item lookups succeed for reserved codes as well, so each index is compared with the
        // number of offered entries before use.
        const std::size_t offeredModes = vocab::kButtonModes.offered().size();
        const auto modeIndex = vocab::kButtonModes.find(doc.cell(TableId::Buttons, r, buttons::kMode));
        const auto shiftIndex = vocab::kButtonShifts.find(doc.cell(TableId::Buttons, r, buttons::kShift));
        // Text that matches no offered entry leaves its field at 0, so an unknown mode or shift is
        // stored as the first entry.
        unsigned behaviour = 0;
        // only the offered entries: the reserved codes have empty names that would match an empty cell
        if (modeIndex && *modeIndex < offeredModes)
            behaviour = behaviour::kMode.put(behaviour, static_cast<unsigned>(*modeIndex));
        if (shiftIndex && *shiftIndex < vocab::kButtonShifts.offered().size())
            behaviour = behaviour::kShift.put(behaviour, static_cast<unsigned>(*shiftIndex));
        // Only the exact text kTrue switches the delay on; an empty cell counts as off.
        if (doc.cell(TableId::Buttons, r, buttons::kDelay) == kTrue)
            behaviour = behaviour::kDelay.put(behaviour, 1);
        record.set(kButtonBehaviour[r], static_cast<std::uint16_t>(behaviour));
    }

    // 20, 21
    record.set(kPovHats, pov);
    // Must stay last: the copy has to match the composition word after the usage bits have been
    // added or cleared.
    record.set(kCompositionCopy, record.get(kComposition));
}

// Fills the document's controls and table cells from the record. Fields that buttonsToRecord()
// derives, such as axis usages, the assigned count and the two copies, are not read, since the
// next write works them out afresh. The logic cells of the table are left as they are.
void buttonsFromRecord(const ConfigRecord &record, ProfileDocument &doc)
{
    Writer out(doc);

    // 1. identity and options
    doc.setText(textControl("dev_name"), utf8Of(record.deviceName()));
    // Always written in the fixed form of hexWord(), so an identity typed in another way comes
    // back normalised.
    doc.setText(textControl("dev_vid"), hexWord(record.get(kVendorId)));
    doc.setText(textControl("dev_pid"), hexWord(record.get(kProductId)));
    out.index("dev_side", record.get(kDeviceOptions, device_options::kSide));
    out.checked("dev_notwist", record.get(kDeviceOptions, device_options::kNoTwist) != 0);
    out.checked("dev_split", record.get(kComposition, composition::kSplit) != 0);
    // The slave flag is stored in both the composition word and the device options; only the
    // composition's is read back.
    out.index("dev_mode", record.get(kComposition, composition::kOutSlave));
    out.index("dev_delay", record.get(kComposition, composition::kBootDelay));

    // 2. session reset, sleep and power
    out.number("osi_rst_knp", record.get(kSessionResetButton));
    out.number("sleep_time", record.get(kSleepPower, sleep_power::kSleepTime));
    out.checked("dev_vcc_control", record.get(kSleepPower, sleep_power::kVccControl) != 0);
    out.checked("dev_usb_suspend", record.get(kSleepPower, sleep_power::kUsbSuspend) != 0);

    // 3. pins
    for (std::size_t n = 1; n <= 8; ++n) {
        const int i = static_cast<int>(n);
        out.index(numberedName("hw_bd_", i), record.get(kDirectPin[n]));
        out.index(numberedName("hw_br_", i), record.get(kRowPin[n]));
        out.index(numberedName("hw_bc_", i), record.get(kColumnPin[n]));
    }

    // 4. chains
    for (int n = 1; n <= kChains; ++n) {
        const auto c = static_cast<std::size_t>(n);
        // A line that was stored as 0 comes back as 0, so an entry of 8 does not return.
        out.number(numberedName("sr_", n, 2, "_dat"), dataLineOfBits(record.get(kChain.at(c, chain::kDataLine))));
        out.index(numberedName("sr_", n, 2, "_typ"), record.get(kChain.at(c, chain::kType)));
        const unsigned count = record.get(kChain.at(c, chain::kCount));
        out.number(numberedName("sr_", n, 2, "_kol"), chain::kByteCount.get(count));
        // Tests the whole field instead of the enabled bit, so any value of 16 or more ticks the
        // box: 19 does, 15 does not.
        out.checked(numberedName("sr_", n, 2, "_chk"), count > 15);
        out.colour(numberedName("stk_led_rgb_", n), record.get(kGripLedColour[c]));
    }

    // 5. mode buttons; a shift button with a number lets the shift indicators light
    const auto &slots = modeSlots();
    // Only the first five slots count as shift buttons. The others, zoom and trim among them, do
    // not tick the box even when they have a number.
    bool shiftButtons = false;
    for (std::size_t s = 1; s <= kModeSlots; ++s) {
        const unsigned number = record.get(kModeButton[s]);
        out.number(slots[s - 1].button, number);
        if (s <= 5 && number > 0)
            shiftButtons = true;
    }
    // The record has no field for this box; it is worked out from the button numbers on every
    // read, replacing whatever the document held.
    out.checked("sft_act", shiftButtons);

    // 6. mode indication
    for (std::size_t s = 1; s <= kModeSlots; ++s) {
        // Undoes the packing of the write: one word yields both the indication type and the
        // colour, while the target comes from its own field.
        const unsigned indication = record.get(kModeIndication[s]);
        out.index(slots[s - 1].type, led::kType.get(indication));
        out.tag(slots[s - 1].colour, record.get(kModeLedTarget[s]));
        out.colour(slots[s - 1].colour, led::kColour.get(indication));
    }
    // Mode 0 has neither a button nor an indication type, so it stands outside the slot table and
    // brings only a target and a colour.
    out.tag("rgb_mode_0", record.get(kMode0LedTarget));
    out.colour("rgb_mode_0", record.get(kMode0Colour));

    // 7. ALPS hats
    for (int n = 1; n <= 8; ++n) {
        const auto h = static_cast<std::size_t>(n);
        out.index(numberedName("alps_mod_", n), record.get(kAlpsHat.at(h, alps::kMode)));
        // Uses the same side table as the write, so each number returns to the control it came
        // from.
        for (const AlpsSide &side : kAlpsSides)
            out.number(numberedName(side.prefix, n), record.get(kAlpsHat.at(h, side.field)));
    }

    // 8. timers, encoders, toggles
    out.index("enc_timer", record.get(kTimers, timers::kEncoder));
    out.index("btn_timer", record.get(kTimers, timers::kButton));
    out.index("long_timer", record.get(kLongTimer));
    for (int n = 1; n <= 8; ++n) {
        const auto e = static_cast<std::size_t>(n);
        out.index(numberedName("enc_m_", n, 2), record.get(kEncoder.at(e, encoder::kMode)));
        out.number(numberedName("enc_a_", n, 2), record.get(kEncoder.at(e, encoder::kButtonA)));
        out.number(numberedName("enc_b_", n, 2), record.get(kEncoder.at(e, encoder::kButtonB)));
    }
    // The shared word is fetched once, and each toggle then picks its own two bits out of it.
    const unsigned toggleModes = record.get(kToggleModes);
    for (int n = 1; n <= 6; ++n) {
        const auto t = static_cast<std::size_t>(n);
        out.number(numberedName("tgl_a_", n, 2), record.get(kTogglePair.at(t, toggle::kButtonA)));
        out.number(numberedName("tgl_b_", n, 2), record.get(kTogglePair.at(t, toggle::kButtonB)));
        out.index(numberedName("tgl_am_", n, 2), toggle::modeA(static_cast<unsigned>(n)).get(toggleModes));
        out.index(numberedName("tgl_bm_", n, 2), toggle::modeB(static_cast<unsigned>(n)).get(toggleModes));
    }

    // 9. the table
    for (std::size_t r = 1; r <= buttons::kRows; ++r) {
        const unsigned behaviour = record.get(kButtonBehaviour[r]);
        // The number goes through physicalCell() and the delay through boolCell(), which turn the
        // stored values into cell text; mode and shift get their texts from the vocabulary.
        doc.setCell(TableId::Buttons, r, buttons::kPhysical, physicalCell(record.get(kButtonPhysical[r])));
        doc.setCell(TableId::Buttons, r, buttons::kMode,
            std::string(vocab::kButtonModes.text(behaviour::kMode.get(behaviour))));
        doc.setCell(TableId::Buttons, r, buttons::kShift,
            std::string(vocab::kButtonShifts.text(behaviour::kShift.get(behaviour))));
        doc.setCell(TableId::Buttons, r, buttons::kDelay, std::string(boolCell(behaviour::kDelay.get(behaviour) != 0)));
    }

    // 10. POV hats
    out.index("pov_1", record.get(kPovHats, pov::kPov1));
    // The selections come from kPovHats, not from its copy. The POV axis count in the same word is
    // skipped, as it follows from the axis names.
    out.index("pov_2", record.get(kPovHats, pov::kPov2));

    // 11. the simplified view's labels follow the axes table; its page shows them

    // 12. LEDs
    for (std::size_t n = 1; n <= kMasterLed.count; ++n) {
        const int i = static_cast<int>(n);
        // A master LED word carries colour and type together. The slave and extension LEDs below
        // have no type, so their whole field is the colour.
        const unsigned led = record.get(kMasterLed[n]);
        out.colour(numberedName("cnt_led_rgb_", i), led::kColour.get(led));
        out.index(numberedName("cnt_led_typ_", i), led::kType.get(led));
    }
    for (std::size_t n = 1; n <= kSlaveLed.count; ++n)
        out.colour(numberedName("slv_led_rgb_", static_cast<int>(n)), record.get(kSlaveLed[n]));
    out.number("slv_port", record.get(kSlavePort));
    for (std::size_t n = 1; n <= kExtLed.count; ++n)
        out.colour(numberedName("ext_led_rgb_", static_cast<int>(n)), record.get(kExtLed[n]));
    out.number("ext_port", record.get(kExtPort));
}

} // namespace kxr
