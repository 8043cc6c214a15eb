/*
 * Turns the LED settings of a profile into captions, a target list and command bytes. ledNames()
 * reads the chains' board choices and ports from the document, and ledNameSources() lists the
 * schema indices of those same controls, so the two have to change together. The SET ALL functions
 * and applyPick() write through the document's setters. Test colours stay apart from the document:
 * atTarget() finds one LED by its target number and testBytes() encodes the four groups.
 */
#include "core/leds/led_outputs.h"

#include "core/profile/vocabulary.h"

namespace kxr::leds {

namespace {

std::size_t boardType(const ProfileDocument &doc, int chain)
{
    // No selection reads as -1 and becomes 0, which ledNames() shows as not used; cast directly,
    // -1 would become a huge board number.
    return static_cast<std::size_t>(std::max(0, doc.selected(selectControl(numberedName("sr_", chain, 2, "_typ")))));
}

std::string chainText(const ProfileDocument &doc, int chain)
{
    return std::string(doc.selectedText(selectControl(numberedName("sr_", chain, 2, "_typ"))));
}

void colourAll(ProfileDocument &doc, std::string_view prefix, int count, Rgb colour)
{
    for (int n = 1; n <= count; ++n)
        doc.setColour(colorControl(numberedName(prefix, n)), colour);
}

} // namespace

std::string LedNames::targetText(int tag) const
{
    return tag >= 0 && static_cast<std::size_t>(tag) < targets.size() ? targets[static_cast<std::size_t>(tag)]
                                                                      : std::string();
}

LedNames ledNames(const ProfileDocument &doc)
{
    LedNames names;
    std::array<std::size_t, kGrips> boards {};
    for (int n = 1; n <= kGrips; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        boards[i] = boardType(doc, n);
        names.gripLabels[i]
            = "[G" + std::to_string(n) + "] " + (boards[i] > 0 ? chainText(doc, n) : std::string(kNotUsed));
    }

    names.slaveLabel = std::string(kSlaveCaption) + " (" + std::string(kNotUsed) + ")";
    const double slavePort = doc.digit(digitControl("slv_port"));
    // Port 0 counts as no port and keeps the label set above; without this test a chain whose port
    // is 0 would match.
    if (slavePort > 0) {
        // every chain on the slave's port names it in turn, so the last one stays
        for (int n = 1; n <= kGrips; ++n) {
            if (doc.digit(digitControl(numberedName("sr_", n, 2, "_dat"))) == slavePort)
                names.slaveLabel
                    = std::string(kSlaveCaption) + " ( [G" + std::to_string(n) + "] " + chainText(doc, n) + " )";
        }
    }
    names.targets = vocab::ledTargets(boards);
    return names;
}

std::vector<std::string> modeColourControls()
{
    std::vector<std::string> out { "sf_zon_prm_rgb", "sf_zoom_rgb", "sf_trim_rgb" };
    for (int s = 0; s <= 5; ++s)
        out.push_back(numberedName("rgb_mode_", s));
    // These eight names are built with a width of 2 and the six above without one; both have to
    // match the schema's control names.
    for (int n = 9; n <= 16; ++n)
        out.push_back(numberedName("rgb_mode_", n, 2));
    return out;
}

std::vector<std::size_t> ledNameSources()
{
    std::vector<std::size_t> out;
    for (int n = 1; n <= kGrips; ++n) {
        out.push_back(selectControl(numberedName("sr_", n, 2, "_typ")).index);
        out.push_back(digitControl(numberedName("sr_", n, 2, "_dat")).index);
    }
    out.push_back(digitControl("slv_port").index);
    // Adds the 17 mode colours to the 9 indices above: two for each of the 4 chains and the
    // slave's port.
    for (const std::string &c : modeColourControls())
        out.push_back(colorControl(c).index);
    return out;
}

void setAllOnBoard(ProfileDocument &doc, Rgb colour)
{
    for (int n = 1; n <= kOnBoard; ++n) {
        if (doc.selectedText(selectControl(numberedName("cnt_led_typ_", n))) != kLedTypeNotFitted)
            doc.setColour(colorControl(numberedName("cnt_led_rgb_", n)), colour);
    }
}

void setAllSlave(ProfileDocument &doc, Rgb colour)
{
    colourAll(doc, "slv_led_rgb_", kSlave, colour);
}

void setAllExtra(ProfileDocument &doc, Rgb colour)
{
    colourAll(doc, "ext_led_rgb_", kExtra, colour);
}

bool applyPick(ProfileDocument &doc, ColorControl control, const std::optional<ColourPick> &pick, bool takeTarget)
{
    if (!pick)
        return false;
    doc.setColour(control, pick->colour);
    if (takeTarget)
        doc.setTag(control, pick->target);
    // Also true when the pick equals what is stored, although the setters then change nothing.
    return true;
}

// Each range ends where the next group starts, so the first-target constants must stay in step
// with the group sizes. Target 27 fails the first two tests and gives slave[27 - 25], the third
// slave LED; 0 and 55 give nullptr. The pointer leads into this object and must not outlive it.
Rgb *TestColours::atTarget(int target)
{
    if (target >= kFirstGripTarget && target < kFirstOnBoardTarget)
        return &grips[static_cast<std::size_t>(target - kFirstGripTarget)];
    if (target >= kFirstOnBoardTarget && target < kFirstSlaveTarget)
        return &onBoard[static_cast<std::size_t>(target - kFirstOnBoardTarget)];
    if (target >= kFirstSlaveTarget && target < kFirstExtraTarget)
        return &slave[static_cast<std::size_t>(target - kFirstSlaveTarget)];
    if (target >= kFirstExtraTarget && target < kFirstExtraTarget + kExtra)
        return &extra[static_cast<std::size_t>(target - kFirstExtraTarget)];
    return nullptr;
}

TestBytes testBytes(const TestColours &colours)
{
    TestBytes bytes;
    // The loop runs over the input's size and writes out[i] unchecked, so both arrays of a group
    // need the same length; they share one size constant.
    auto fill = [](auto &out, const auto &in) {
        for (std::size_t i = 0; i < in.size(); ++i)
            out[i] = ledDataByte(in[i]);
    };
    fill(bytes.grips, colours.grips);
    fill(bytes.onBoard, colours.onBoard);
    fill(bytes.slave, colours.slave);
    fill(bytes.extra, colours.extra);
    return bytes;
}

} // namespace kxr::leds
