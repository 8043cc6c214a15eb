/*
 * Turns a choice of PCB, base, grip and optional slave panel into a filled-in profile document.
 * The pfl functions keep the three key lists in step: the base decides which grips and panels can
 * be picked, and the lists in the document are where the choice is held. runProfileWizard reads
 * that choice, resets the profile, puts the lists back, then writes the base, grip and panel
 * presets in that order through Build, because each later key is numbered behind the inputs
 * already in use. buildPresetProfile and restorePresetSelection prepare the same lists from a
 * named choice or from device bytes, so that one wizard run serves both.
 */
#include "core/files/profile_wizard.h"

#include "core/app/app_identity.h"
#include "core/axes/axes_table.h"
#include "core/buttons/buttons_table.h"
#include "core/files/preset_selection.h"
#include "core/files/profile_presets.h"
#include "core/profile/profile_conversion.h"
#include "core/profile/vocabulary.h"

#include <algorithm>
#include <array>

namespace kxr {

namespace {

using identity::Side;

// The names ProfileChkAxis accepts as axes, in the order it hands out spares. The size matters as
// well: applyKey derives from it how many axes a slave panel may still add.
constexpr std::array kAxisOrder { "rX", "rY", "rZ", "Slider", "Dial", "X", "Y", "Z" };
// Written in this order to crv_eq_a_01 and up for keys whose preset asks for the curve, so the
// position in the array is the point number less one.
constexpr std::array kCurvePoints { 50, 60, 70, 80, 90, 100, 100, 100, 100, 100, 100 };
// Last axes-table row that namedAxes and ProfileChkAxis look at. Rows count from 1 there, while
// the preset rows count from 0.
constexpr int kLongestAxisRow = 12;

SelectControl sel(std::string_view name)
{
    return selectControl(name);
}

// Keeps empty fields, so positions stay fixed: "a==b" gives "a", "" and "b", and empty text gives
// one empty part. The loop runs one step past the end to push the last part. The parts are views
// into the text and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// Items end with ";": whatever follows the last one is not an item.
std::vector<std::string_view> items(std::string_view text)
{
    // Without a closing ";" an item is lost: "a;b" yields only "a". Preset strings therefore have
    // to end with the separator. The results are views into the text passed in.
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t end = text.find(';'); end != std::string_view::npos; end = text.find(';', start)) {
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Puts the prompt at position 0, so the key at index i of the texts becomes list entry i + 1.
// selectedKey and the searches for a key rely on that shift.
std::vector<std::string> toStrings(std::span<const std::string_view> texts, std::string_view prompt)
{
    std::vector<std::string> out { std::string(prompt) };
    for (std::string_view t : texts)
        out.emplace_back(t);
    return out;
}

std::string selectedKey(const ProfileDocument &doc, std::string_view list)
{
    // the prompts are at position 0; only a key is a choice
    return doc.selected(sel(list)) > 0 ? std::string(doc.selectedText(sel(list))) : std::string();
}

// Rebuilds the panel list for the selected base and drops any panel chosen before, so a panel has
// to be selected after the last call to this.
void fillPanelList(ProfileDocument &doc)
{
    const std::string base = selectedKey(doc, "pfl_base");
    doc.setItems(sel("pfl_panel"), toStrings(presets::panelsOffered(base), vocab::kPanelChoiceFirst.text(0)));
    doc.select(sel("pfl_panel"), 0);
}

// Selects a key where the list offers it.
bool selectKey(ProfileDocument &doc, PresetSelector which, const std::string &text)
{
    if (text.empty())
        return false;
    // The search starts behind the prompt, so the list must hold at least one entry. A text that
    // is not offered leaves the current selection alone and returns false; the caller then knows
    // not to fill the lists that depend on it.
    const SelectControl list = sel(presetSelectorName(which));
    const auto &offered = doc.items(list);
    const auto found = std::find(offered.begin() + 1, offered.end(), text);
    if (found == offered.end())
        return false;
    doc.select(list, static_cast<int>(found - offered.begin()));
    return true;
}

void setDigit(ProfileDocument &doc, const std::string &name, double value)
{
    doc.setDigit(digitControl(name), value);
}

// Counts the rows that already use up an axis name; empty names and "---" do not count. Without a
// "Name" column the loop does not run and the result is 0.
std::size_t namedAxes(const ProfileDocument &doc)
{
    const auto nameColumn = doc.columnIndexByCaption(TableId::Axes, "Name");
    std::size_t named = 0;
    for (std::size_t row = 1; nameColumn && row <= static_cast<std::size_t>(kLongestAxisRow); ++row) {
        const std::string &name = doc.cell(TableId::Axes, row, *nameColumn);
        named += name.empty() || name == "---" ? 0 : 1;
    }
    return named;
}

// Working state of one wizard run. The methods write straight into doc, which has to outlive this
// object. Base, grip and panel must be applied in that order, since encoderRow, ledColour and the
// button counts carry over from one key to the next. The object is filled by position, so
// reordering the fields changes which value lands where.
struct Build {
    ProfileDocument &doc;
    std::string pcb;
    std::string base;
    std::string grip;
    std::string panel;
    presets::PortPair ports;
    bool noTwist = false;
    std::string pNotwist;
    // Next free encoder row, shared by grip and panel: if the grip fills three rows, the panel's
    // encoders start at row 4.
    int encoderRow = 1;
    // Colour a slave panel's LEDs take: that of the grip if its preset sets one, otherwise this
    // default.
    Rgb ledColour = presets::kOlive;

    void applyBase(const presets::BasePreset &preset)
    {
        // An entry with an empty PCB name applies to every PCB, the others only to their own.
        // Matching entries are written in list order, so a later one overrides an earlier one for
        // the same pins. pins[0] goes to hw_bd_1.
        for (const auto &[forPcb, pins] : preset.directPins) {
            if (!forPcb.empty() && forPcb != pcb)
                continue;
            for (std::size_t i = 0; i < pins.size(); ++i)
                doc.select(sel(numberedName("hw_bd_", static_cast<int>(i + 1))), pins[i]);
        }
        for (const presets::HatPreset &hat : preset.hats)
            setHat(hat, 0);
        if (preset.throttleLock) {
            doc.select(sel("sf_thr_bmod"), 1);
            setDigit(doc, "sf_thr_asrc", 1);
            setDigit(doc, "sf_thr_adsc", 2);
            setDigit(doc, "sf_thr_dz", 2);
            setDigit(doc, "sf_thr_bnom", 0);
        }
        for (const presets::AxisPreset &axis : preset.axes)
            ProfileSetAxis(doc, axis.text, axis.row);
        // Written without offsets, as the base comes first. These rows then count as taken when
        // applyKey works out where the grip's buttons begin.
        if (!preset.buttons.empty())
            ProfileSetButtons(doc, preset.buttons, 0, 0);
    }

    // hw is the number of physical inputs already in use ahead of this key. A 0 means no input and
    // has to stay 0: with hw at 20, input 3 becomes 23 but an absent centre stays 0 and does not
    // turn into input 20.
    void setHat(const presets::HatPreset &hat, int hw)
    {
        const auto shifted = [hw](int n) { return n > 0 ? n + hw : 0; };
        doc.select(sel(numberedName("alps_mod_", hat.hat)), hat.mode);
        setDigit(doc, numberedName("alps_cnt_", hat.hat), shifted(hat.centre));
        setDigit(doc, numberedName("alps_upp_", hat.hat), shifted(hat.up));
        setDigit(doc, numberedName("alps_rgt_", hat.hat), shifted(hat.right));
        setDigit(doc, numberedName("alps_dwn_", hat.hat), shifted(hat.down));
        setDigit(doc, numberedName("alps_lft_", hat.hat), shifted(hat.left));
    }

    // The count written here is provisional for types above 1: runProfileWizard replaces it at the
    // end with the length listed for that board.
    void setChain(int chain, int type, int data, int count)
    {
        doc.select(sel(numberedName("sr_", chain, 2, "_typ")), type);
        setDigit(doc, numberedName("sr_", chain, 2, "_dat"), data);
        setDigit(doc, numberedName("sr_", chain, 2, "_kol"), count);
    }

    // A grip, throttle, rudder or panel key; a slave panel hangs on chain 4.
    void applyKey(const presets::KeyPreset &preset, bool asSlave)
    {
        const bool throttle = preset.key.starts_with("[THROTTLE]");
        if (preset.pov1 > 0) {
            doc.select(sel("pov_1"), preset.pov1);
            (void)setLogicButtonNames(doc);
            // rows renamed under the base's buttons: put them back where their names now are
            if (const presets::BasePreset *b = presets::basePreset(base); b && !b->buttons.empty())
                ProfileSetButtons(doc, b->buttons, 0, 0);
        }
        // Counted after the renaming above and before this key writes anything, so the offsets
        // cover just what earlier keys have taken. sw shifts logical button numbers and hw
        // physical inputs: with 4 and 20, the preset's "Button 3" on input 5 becomes "Button 7" on
        // input 25. Throttle presets carry absolute numbers and get no shift.
        const ButtonsCheck check = checkButtonsTable(doc);
        const int sw = throttle ? 0 : check.assignedButtons;
        const int hw = throttle ? 0 : check.map.count;

        // As a slave, the panel's own chains are not written; the master sees one link board on
        // chain 4 at the slave port instead.
        if (asSlave) {
            setChain(4, presets::kSlaveLinkBoard, ports.slave,
                vocab::kAddOnBoards[static_cast<std::size_t>(presets::kSlaveLinkBoard)].length);
        } else {
            // A data line of 0 in the preset stands for the grip port of this PCB and base.
            for (const presets::ChainPreset &c : preset.chains)
                setChain(c.chain, c.type, c.data > 0 ? c.data : ports.grip, c.count);
        }
        for (const presets::HatPreset &hat : preset.hats)
            setHat(hat, hw);
        for (const presets::EncoderPreset &e : preset.encoders) {
            // There are eight encoder rows for grip and panel together; whatever the preset lists
            // beyond them is left out.
            if (encoderRow > 8)
                break;
            doc.select(sel(numberedName("enc_m_", encoderRow, 2)), e.mode);
            setDigit(doc, numberedName("enc_a_", encoderRow, 2), e.a + hw);
            setDigit(doc, numberedName("enc_b_", encoderRow, 2), e.b + hw);
            ++encoderRow;
        }
        // Slots differ in what they have: the type list is written up to slot 4, and the colour
        // from slot 2 on. A slot 1 switch therefore gets a type but no colour, a slot 5 switch a
        // colour but no type.
        for (const presets::SwitchPreset &s : preset.switches) {
            setDigit(doc, numberedName("btn_mode_", s.slot), s.input + hw);
            if (s.slot <= 4)
                doc.select(sel(numberedName("typ_mode_", s.slot)), s.type);
            if (s.slot >= 2)
                doc.setColour(colorControl(numberedName("rgb_mode_", s.slot)), modeColour(s.slot));
        }
        // Has to use the offsets taken above, not fresh ones, so that the button rows point at the
        // same inputs as the hats, encoders and switches just written.
        ProfileSetButtons(doc, preset.buttons, sw, hw);

        if (asSlave) {
            // DirectInput names eight axes: the panel brings as many as there are names left
            std::size_t free = kAxisOrder.size() - std::min(kAxisOrder.size(), namedAxes(doc));
            for (const presets::AxisPreset &axis : preset.slaveAxes) {
                // The test comes before the decrement: with two names free, two axes are written
                // and the third ends the loop. The min above keeps the subtraction from wrapping
                // when more than eight rows are named.
                if (free-- == 0)
                    break;
                ProfileSetAxis(doc, axis.text, axis.row);
            }
            setDigit(doc, "slv_port", ports.slave);
            for (int i = 1; i <= preset.slaveLeds; ++i)
                doc.setColour(colorControl(numberedName("slv_led_rgb_", i)), ledColour);
            // The rest concerns a key that is wired directly: its own axes, curve and LEDs. None
            // of it applies to a panel reached through the link.
            return;
        }
        for (const presets::AxisPreset &axis : preset.axes) {
            // With no-twist chosen the row is not touched at all, so it keeps what the base put
            // there.
            if (axis.twist && noTwist)
                continue;
            ProfileSetAxis(doc, axis.text, axis.row);
            // Unlike the skip above, this empties the row after writing it, so nothing from the
            // base remains in it either.
            if (axis.twist && pNotwist == "1" && preset.key == "[FLIGHT GRIP] KXR Brannok Grip")
                ProfileClrAxis(doc, axis.row);
        }
        if (preset.curve) {
            for (std::size_t i = 0; i < kCurvePoints.size(); ++i)
                setDigit(doc, numberedName("crv_eq_a_", static_cast<int>(i + 1), 2), kCurvePoints[i]);
        }
        if (preset.hasGripLed) {
            doc.setColour(colorControl("stk_led_rgb_1"), preset.gripLed);
            // Remembered for the slave panel, which is applied after the grip and lights its LEDs
            // in the same colour.
            ledColour = preset.gripLed;
        }
        if (preset.externalLeds > 0) {
            setDigit(doc, "ext_port", ports.grip);
            for (int i = 1; i <= preset.externalLeds; ++i)
                doc.setColour(colorControl(numberedName("ext_led_rgb_", i)), preset.externalColour);
        }
        // Needs a slave port on this PCB and base; 0 means there is none. A panel applied later
        // writes the same slv_led_rgb controls and wins for the LEDs both of them set.
        if (preset.slavePortLeds > 0 && ports.slave > 0) {
            setDigit(doc, "slv_port", ports.slave);
            for (int i = 1; i <= preset.slavePortLeds; ++i)
                doc.setColour(colorControl(numberedName("slv_led_rgb_", i)), preset.slavePortColour);
        }
        for (int i = 1; i <= preset.controllerLeds; ++i) {
            doc.setColour(colorControl(numberedName("cnt_led_rgb_", i)), preset.controllerColour);
            doc.select(sel(numberedName("cnt_led_typ_", i)), 1);
        }
    }

    // Picks by slot number modulo six, so slot 2 gets teal, slot 5 purple and slot 6 starts over
    // with olive.
    static Rgb modeColour(int slot)
    {
        static constexpr std::array kColours { presets::kOlive, presets::kNavy, presets::kTeal, presets::kGreen,
            presets::kMaroon, presets::kPurple };
        return kColours[static_cast<std::size_t>(slot) % kColours.size()];
    }
};

// What a reset must not take: the controller's PCB and the selection being built.
struct KeptLists {
    // Entries and selected index of each key list, in the order of kPresetSelectorsInOrder.
    // putBack walks the same order, so the two loops have to stay alike.
    std::array<std::pair<std::vector<std::string>, int>, 3> lists;
    // Selection of dev_pcb, then of dev_pcb_new.
    std::array<int, 2> pcb {};
};

KeptLists keepLists(const ProfileDocument &doc)
{
    KeptLists kept;
    for (std::size_t i = 0; i < 3; ++i) {
        const SelectControl c = sel(presetSelectorName(kPresetSelectorsInOrder[i]));
        kept.lists[i] = { doc.items(c), doc.selected(c) };
    }
    kept.pcb = { doc.selected(sel("dev_pcb")), doc.selected(sel("dev_pcb_new")) };
    return kept;
}

void putBack(ProfileDocument &doc, const KeptLists &kept)
{
    doc.select(sel("dev_pcb"), kept.pcb[0]);
    doc.select(sel("dev_pcb_new"), kept.pcb[1]);
    for (std::size_t i = 0; i < 3; ++i) {
        const SelectControl c = sel(presetSelectorName(kPresetSelectorsInOrder[i]));
        // Entries go in before the selection, because the saved index only makes sense against the
        // saved entries.
        doc.setItems(c, kept.lists[i].first);
        doc.select(c, kept.lists[i].second);
    }
}

std::string pcbText(const ProfileDocument &doc)
{
    return std::string(doc.selectedText(sel("dev_pcb")));
}

} // namespace

std::string outdatedFirmwareMessage(std::string_view current, std::string_view required)
{
    return "WARNING, Outdated firmware. Please update firmware before continuing.\nCurrent:" + std::string(current)
        + "\nRequired:" + std::string(required);
}

// ind counts axes from 0 and the table has one row ahead of them, so ind 0 clears row 1. Column 0
// is kept. An index outside the table is ignored.
void ProfileClrAxis(ProfileDocument &doc, int ind)
{
    const std::size_t row = static_cast<std::size_t>(ind) + 1;
    const TextTable &axes = doc.table(TableId::Axes);
    if (ind < 0 || row >= axes.rows)
        return;
    for (std::size_t column = 1; column < axes.columns; ++column)
        doc.setCell(TableId::Axes, row, column, "");
}

void ProfileSetAxis(ProfileDocument &doc, std::string_view txt, int ind)
{
    const std::size_t row = static_cast<std::size_t>(ind) + 1;
    if (ind < 0 || row >= doc.table(TableId::Axes).rows)
        return;
    // Cleared first so that a column the preset does not mention cannot keep the value of an
    // earlier preset.
    ProfileClrAxis(doc, ind);
    const auto put = [&](std::string_view caption, std::string_view value) {
        // a key that names no column is left out
        if (const auto column = doc.columnIndexByCaption(TableId::Axes, caption))
            doc.setCell(TableId::Axes, row, *column, std::string(value));
    };
    // Defaults go in before the items, which lets a preset string override them by naming the same
    // column.
    put("Log.BEG", "0");
    put("Log.LOW", "50");
    put("Log.HGH", "50");
    put("Log.END", "100");
    for (std::string_view item : items(txt)) {
        const std::size_t eq = item.find('=');
        // Text without "=" is skipped. The split is at the first "=", so a value may itself
        // contain the character.
        if (eq == std::string_view::npos)
            continue;
        put(item.substr(0, eq), item.substr(eq + 1));
    }
}

// Makes axis names unique in one pass from the top: the first row with a name keeps it, a repeat
// gets the first unused name of kAxisOrder. For X, Y, X, rX the third row becomes rX, and the
// fourth, now a repeat itself, becomes rY. Names outside kAxisOrder are passed over.
void ProfileChkAxis(ProfileDocument &doc)
{
    const auto nameColumn = doc.columnIndexByCaption(TableId::Axes, "Name");
    if (!nameColumn)
        return;
    const auto isAxis
        = [](std::string_view n) { return std::find(kAxisOrder.begin(), kAxisOrder.end(), n) != kAxisOrder.end(); };
    std::array<bool, kAxisOrder.size()> owned {};
    const auto own = [&](std::string_view n) {
        for (std::size_t i = 0; i < kAxisOrder.size(); ++i)
            if (kAxisOrder[i] == n)
                owned[i] = true;
    };
    const auto isOwned = [&](std::string_view n) {
        for (std::size_t i = 0; i < kAxisOrder.size(); ++i)
            if (kAxisOrder[i] == n)
                return owned[i];
        return false;
    };
    for (std::size_t row = 1; row <= static_cast<std::size_t>(kLongestAxisRow); ++row) {
        const std::string name = doc.cell(TableId::Axes, row, *nameColumn);
        if (!isAxis(name))
            continue;
        if (!isOwned(name)) {
            own(name);
            continue;
        }
        std::string next;
        for (std::size_t i = 0; i < kAxisOrder.size(); ++i) {
            if (!owned[i]) {
                next = kAxisOrder[i];
                owned[i] = true;
                break;
            }
        }
        // Reached when all eight names are in use. The repeat then keeps its name if some row has
        // an empty name; if no row does, its name is blanked.
        if (next.empty()) {
            bool someEmpty = false;
            for (std::size_t r = 1; r <= static_cast<std::size_t>(kLongestAxisRow); ++r)
                someEmpty = someEmpty || doc.cell(TableId::Axes, r, *nameColumn).empty();
            if (someEmpty)
                continue;
        }
        doc.setCell(TableId::Axes, row, *nameColumn, next);
    }
}

// Each item reads logic=physical=mode=shift=delay, and one with fewer than five fields is skipped.
// sw is added to button numbers, hw to physical inputs. Rows are found by their logic name, so the
// table must already carry the current names; an item whose name is not in the table writes
// nothing.
void ProfileSetButtons(ProfileDocument &doc, std::string_view txt, int sw, int hw)
{
    for (std::string_view item : items(txt)) {
        const std::vector<std::string_view> f = split(item, '=');
        if (f.size() < 5)
            continue;
        std::string logic(f[0]);
        std::string physical(f[1]);
        const bool isButton = logic.find("Button") != std::string::npos;
        // Only buttons are renumbered. A POV direction keeps its logic name and has just its
        // physical input moved below.
        if (sw > 0 && isButton) {
            const std::size_t at = logic.find("Button ");
            if (const auto n = parseDecimal(std::string_view(logic).substr(at + 7)))
                logic = logic.substr(0, at + 7) + std::to_string(*n + sw);
        }
        // written as the table writes it ("025"), whichever way the preset spells it
        if (const auto number = parseDecimal(physical)) {
            // Other logic names, neither button nor POV, keep the input number from the preset
            // even when hw is set.
            const bool shifts = hw > 0 && (isButton || logic.find("POV") != std::string::npos);
            physical = physicalCell(*number + (shifts ? hw : 0));
        }
        // The preset's digit becomes the table's wording: "0" gives "OFF" and "3" gives "S3".
        // Anything else is written unchanged.
        std::string shift(f[3]);
        if (shift == "0")
            shift = "OFF";
        else if (shift.size() == 1 && shift[0] >= '1' && shift[0] <= '5')
            shift.insert(0, 1, 'S');
        for (std::size_t row = 1; row <= buttons::kRows; ++row) {
            if (doc.cell(TableId::Buttons, row, buttons::kLogic) != logic)
                continue;
            doc.setCell(TableId::Buttons, row, buttons::kPhysical, physical);
            doc.setCell(TableId::Buttons, row, buttons::kMode, std::string(f[2]));
            doc.setCell(TableId::Buttons, row, buttons::kShift, shift);
            doc.setCell(TableId::Buttons, row, buttons::kDelay, std::string(f[4]));
        }
    }
}

// Takes the product id from the base and grip selected in the document, not from its arguments, so
// the key lists must hold the choice when this is called. The id is the one for no side;
// runProfileWizard applies the side at the end.
void ProfileSetUSB(ProfileDocument &doc, std::string_view txt, int dly)
{
    doc.setText(textControl("dev_name"), identity::cutName(txt));
    doc.setText(textControl("dev_vid"), std::string(presets::kVendorId));
    doc.setText(textControl("dev_pid"), presets::productId(selectedKey(doc, "pfl_base"), selectedKey(doc, "pfl_grip")));
    doc.select(sel("dev_delay"), dly);
}

// Refills the key lists for the selected PCB and reselects the stored keys as far as they are
// offered. The work runs from base to grip to panel, because each choice refills the lists behind
// it.
void pflReset(ProfileDocument &doc)
{
    // the stored keys, read before the lists they would be looked up in change
    std::array<std::string, 3> stored;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (presetCode(doc, kPresetSelectorsInOrder[i]) > 0)
            stored[i] = presetText(doc, kPresetSelectorsInOrder[i]);
    }
    const std::vector<std::string_view> bases = presets::basesOffered(pcbText(doc));
    if (bases.empty()) {
        // no PCB to offer anything for yet: the lists show what a file or the controller named
        showStoredPresets(doc);
        return;
    }
    doc.setItems(sel("pfl_base"), toStrings(bases, vocab::kBaseChoiceFirst.text(0)));
    doc.select(sel("pfl_base"), 0);
    doc.setItems(sel("pfl_grip"), { std::string(vocab::kGripChoiceFirst.text(0)) });
    doc.select(sel("pfl_grip"), 0);
    doc.setItems(sel("pfl_panel"), { std::string(vocab::kPanelChoiceFirst.text(0)) });
    doc.select(sel("pfl_panel"), 0);
    // a profile from a file or the controller names its keys: show them where this PCB has them
    if (selectKey(doc, PresetSelector::Base, stored[0])) {
        pflBaseChange(doc);
        // The panel is selected after this, since a grip change refills the panel list and puts it
        // back on its prompt. A grip that is not offered does not stop the panel from being tried,
        // as panels depend on the base alone.
        if (selectKey(doc, PresetSelector::Grip, stored[1]))
            pflGripChange(doc);
        (void)selectKey(doc, PresetSelector::Panel, stored[2]);
    }
}

// Both dependent lists return to their prompts, so a grip or panel chosen for the previous base is
// dropped.
void pflBaseChange(ProfileDocument &doc)
{
    const std::string base = selectedKey(doc, "pfl_base");
    doc.setItems(sel("pfl_grip"), toStrings(presets::gripsOffered(base), vocab::kGripChoiceFirst.text(0)));
    doc.select(sel("pfl_grip"), 0);
    fillPanelList(doc);
}

void pflGripChange(ProfileDocument &doc)
{
    fillPanelList(doc);
}

bool baseListEnabled(const ProfileDocument &doc)
{
    return !presets::basesOffered(pcbText(doc)).empty();
}

bool gripListEnabled(const ProfileDocument &doc)
{
    return baseListEnabled(doc) && !presets::gripsOffered(selectedKey(doc, "pfl_base")).empty();
}

bool panelListEnabled(const ProfileDocument &doc)
{
    return baseListEnabled(doc) && presets::panelOffered(selectedKey(doc, "pfl_base"));
}

// Every refusal happens before the reset, so a failed run leaves the document as it was. After
// that point the order is fixed: base, grip, panel, auxiliary chain, board lengths, then the side.
WizardResult runProfileWizard(ProfileDocument &doc, const WizardContext &context)
{
    // Applies only to a connected device that reported its firmware. The required text may stand
    // anywhere in the reported one. With developerInfo set, a default result is returned in place
    // of the warning.
    if (context.deviceConnected && !context.firmware.empty()
        && context.firmware.find(kRequiredFirmware) == std::string::npos) {
        if (context.developerInfo)
            return {};
        return { false, outdatedFirmwareMessage(context.firmware, kRequiredFirmware) };
    }
    const std::string pcb = pcbText(doc);
    if (pcb.empty() || pcb == presets::kNoPcb)
        return { false, std::string(kWizardNoPcb) };
    Build build { doc, pcb, selectedKey(doc, "pfl_base"), selectedKey(doc, "pfl_grip"), selectedKey(doc, "pfl_panel"),
        {}, false, context.pNotwist };
    if (build.base.empty())
        return { false, std::string(kWizardNoBase) };
    if (build.grip.empty())
        return { false, std::string(kWizardNoGrip) };

    // Read now because the reset below may clear these controls; they are written back at the end.
    // The max turns a list without a selection into index 0.
    const int sideIndex = std::max(0, doc.selected(sel("dev_side")));
    const Side side = static_cast<Side>(sideIndex);
    const bool split = doc.checked(checkControl("dev_split"));
    build.noTwist = doc.checked(checkControl("dev_notwist"));
    const double aux = doc.digit(digitControl("dev_pcb_aux"));
    build.ports = presets::portPair(pcb, build.base);

    // The lists must be back before any preset is applied: ProfileSetUSB looks up the base and
    // grip in them to form the product id.
    const KeptLists kept = keepLists(doc);
    if (context.resetProfile)
        context.resetProfile(doc);
    else
        resetProfile(doc);
    putBack(doc, kept);

    if (const presets::BasePreset *base = presets::basePreset(build.base)) {
        if (const std::string_view name = presets::usbName(build.base); !name.empty())
            ProfileSetUSB(doc, name, 1);
        build.applyBase(*base);
    }
    if (const presets::KeyPreset *grip = presets::keyPreset(build.grip)) {
        const int mode = presets::deviceModeOfKey(build.grip);
        // A key with its own device mode replaces the USB name the base has set. With -1 the
        // base's name and delay stay.
        if (mode >= 0) {
            doc.select(sel("dev_mode"), mode);
            ProfileSetUSB(doc, presets::usbName(build.grip), mode == 0 ? 1 : 0);
        }
        build.applyKey(*grip, false);
    }
    if (!build.panel.empty()) {
        if (const presets::KeyPreset *panel = presets::keyPreset(build.panel)) {
            build.applyKey(*panel, true);
            // A panel can bring axis names the base or grip already uses, so repeats are sorted
            // out once its axes are in.
            ProfileChkAxis(doc);
        }
    }
    // Runs after the panel and uses the same chain, so an auxiliary line above 0 replaces the link
    // that a slave panel has put on chain 4.
    if (aux > 0) {
        doc.select(sel("sr_04_typ"), 4);
        setDigit(doc, "sr_04_dat", aux);
        setDigit(doc, "sr_04_kol", 9);
        doc.setChecked(checkControl("sr_04_chk"), false);
        doc.setColour(colorControl("stk_led_rgb_4"), presets::kTeal);
        doc.select(sel("dev_delay"), 0);
    }
    // Overrides the counts from the presets, and the 9 above, with the board table's own length.
    // Types 0 and 1 keep the count they were given.
    for (int chain = 1; chain <= 4; ++chain) {
        const int type = doc.selected(sel(numberedName("sr_", chain, 2, "_typ")));
        if (type > 1 && static_cast<std::size_t>(type) < vocab::kAddOnBoards.size())
            setDigit(
                doc, numberedName("sr_", chain, 2, "_kol"), vocab::kAddOnBoards[static_cast<std::size_t>(type)].length);
    }

    // The presets wrote the id for no side, so the side's offset is applied here once, after the
    // last call that could rewrite dev_pid.
    const TextControl pid = textControl("dev_pid");
    doc.setText(pid, identity::pidForSide(doc.text(pid), Side::None, side));
    doc.select(sel("dev_side"), sideIndex);
    doc.setChecked(checkControl("dev_split"), split);
    doc.setChecked(checkControl("dev_notwist"), build.noTwist);
    (void)checkAxesTable(doc);
    (void)checkButtonsTable(doc);
    return { true, {} };
}

WizardResult buildPresetProfile(ProfileDocument &doc, const WizardChoice &choice, const WizardContext &context)
{
    // Unlike selectKey, falls back to the prompt when the text is not offered, so a wrong base or
    // grip is then reported by runProfileWizard as not chosen.
    const auto pick = [&doc](std::string_view list, std::string_view text) {
        const SelectControl c = sel(list);
        const auto &offered = doc.items(c);
        const auto found = std::find(offered.begin() + 1, offered.end(), text);
        doc.select(c, found == offered.end() ? 0 : static_cast<int>(found - offered.begin()));
        return found != offered.end();
    };
    const int pcb = static_cast<int>(vocab::kPcbs.indexOf(choice.pcb));
    doc.select(sel("dev_pcb"), pcb);
    doc.select(sel("dev_pcb_new"), pcb);
    // pflReset looks for stored keys to reselect; with the codes at 0, the keys named in the
    // choice decide and not those of an earlier profile.
    for (std::string_view code : { "hwd_report_profile_base", "hwd_report_profile_grip", "hwd_report_profile_panel" })
        doc.setDigit(digitControl(code), 0);
    pflReset(doc);
    (void)pick("pfl_base", choice.base);
    pflBaseChange(doc);
    (void)pick("pfl_grip", choice.grip);
    pflGripChange(doc);
    // The panel needs its own message because the wizard accepts a profile without one. It is
    // checked only when base and grip are selected, so their messages come first.
    if (!choice.panel.empty() && selectedKey(doc, "pfl_base").size() > 0 && selectedKey(doc, "pfl_grip").size() > 0
        && !pick("pfl_panel", choice.panel))
        return { false, "The slave panel \"" + choice.panel + "\" is not offered for this base." };
    doc.select(sel("dev_side"), static_cast<int>(choice.side));
    doc.setChecked(checkControl("dev_notwist"), choice.noTwist);
    doc.setChecked(checkControl("dev_split"), choice.split);
    doc.setDigit(digitControl("dev_pcb_aux"), choice.aux);
    return runProfileWizard(doc, context);
}

WizardResult restoreCurrentProfile(ProfileDocument &doc, std::span<const std::uint8_t, 7> bytes,
    const WizardContext &context, const SideChooser &chooseSide)
{
    restorePresetSelection(doc, bytes, chooseSide);
    return runProfileWizard(doc, context);
}

void restorePresetSelection(ProfileDocument &doc, std::span<const std::uint8_t, 7> bytes, const SideChooser &chooseSide)
{
    // Placeholder identity for when no preset follows; a wizard run overwrites it once the base or
    // grip sets a USB name.
    doc.setText(textControl("dev_name"), "KXR NO PROFILE");
    doc.setText(textControl("dev_vid"), std::string(presets::kVendorId));
    doc.setText(textControl("dev_pid"), "0000");
    doc.select(sel("dev_mode"), 0);
    const ProfileOptions o = ProfileOptions::fromDeviceBytes(bytes);
    // A PCB number beyond the known list leaves the current PCB selection as it is.
    if (o.pcb < vocab::kPcbs.size()) {
        doc.select(sel("dev_pcb"), o.pcb);
        doc.select(sel("dev_pcb_new"), o.pcb);
    }
    doc.setDigit(digitControl("hwd_report_profile_base"), o.base);
    doc.setDigit(digitControl("hwd_report_profile_grip"), o.grip);
    doc.setDigit(digitControl("hwd_report_profile_panel"), o.panel);
    doc.select(sel("dev_side"), 0);
    const auto side = static_cast<Side>(ProfileOptions::kSide.get(o.flags));
    if (side == Side::Left || side == Side::Right) {
        // With a chooser, dev_side stays at 0 unless the chooser sets it through the document it
        // is given; without one, the stored side is taken directly.
        if (chooseSide)
            chooseSide(doc, side);
        else
            doc.select(sel("dev_side"), static_cast<int>(side));
    }
    doc.select(sel("dev_mode"), ProfileOptions::kDeviceMode.get(o.flags) == 1 ? 1 : 0);
    doc.setChecked(checkControl("dev_notwist"), ProfileOptions::kNoTwist.get(o.flags) != 0);
    doc.setChecked(checkControl("dev_split"), ProfileOptions::kSplit.get(o.flags) != 0);
    // the old lists would hide the stored codes behind their prompts: pflReset then selects the
    // stored keys where the PCB's lists offer them
    for (PresetSelector which : kPresetSelectorsInOrder) {
        const SelectControl list = sel(presetSelectorName(which));
        doc.setItems(list, { doc.items(list).empty() ? std::string() : doc.items(list).front() });
    }
    pflReset(doc);
}

} // namespace kxr
