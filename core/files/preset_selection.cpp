#include "core/files/preset_selection.h"

#include "core/files/profile_wizard.h"
#include "core/profile/vocabulary.h"

#include <algorithm>

namespace kxr {

namespace {

const Vocabulary &keysOf(PresetSelector which)
{
    switch (which) {
    case PresetSelector::Base:
        return vocab::kBaseKeys;
    case PresetSelector::Grip:
        return vocab::kGripKeys;
    case PresetSelector::Panel:
        return vocab::kPanelKeys;
    }
    return vocab::kBaseKeys;
}

DigitControl storedCode(PresetSelector which)
{
    switch (which) {
    case PresetSelector::Base:
        return digitControl("hwd_report_profile_base");
    case PresetSelector::Grip:
        return digitControl("hwd_report_profile_grip");
    case PresetSelector::Panel:
        return digitControl("hwd_report_profile_panel");
    }
    return digitControl("hwd_report_profile_base");
}

// A key other than "------", by its exact text.
std::optional<std::size_t> keyCode(const Vocabulary &keys, std::string_view text)
{
    const std::optional<std::size_t> found = keys.find(text);
    if (!found || *found == 0)
        return std::nullopt;
    return found;
}

} // namespace

std::string_view presetSelectorName(PresetSelector which)
{
    switch (which) {
    case PresetSelector::Base:
        return "pfl_base";
    case PresetSelector::Grip:
        return "pfl_grip";
    case PresetSelector::Panel:
        return "pfl_panel";
    }
    return "pfl_base";
}

// An unknown name also yields Base, so the result alone does not tell it from "pfl_base".
PresetSelector presetSelectorOf(std::string_view name)
{
    for (PresetSelector which : kPresetSelectorsInOrder) {
        if (presetSelectorName(which) == name)
            return which;
    }
    return PresetSelector::Base;
}

std::uint8_t presetCode(const ProfileDocument &doc, PresetSelector which)
{
    const Vocabulary &keys = keysOf(which);
    const SelectControl selector = selectControl(presetSelectorName(which));
    if (const auto shown = keyCode(keys, doc.selectedText(selector)))
        return static_cast<std::uint8_t>(*shown);
    const double stored = doc.digit(storedCode(which));
    // Index 0 is the placeholder, so with 5 keys only 1 to 4 can pass; a stored 5 would index past
    // the vocabulary in keys.text below.
    if (stored < 1 || stored >= static_cast<double>(keys.size()))
        return 0;
    const auto code = static_cast<std::size_t>(stored);
    const std::vector<std::string> &items = doc.items(selector);
    const bool listed = std::find(items.begin(), items.end(), keys.text(code)) != items.end();
    // a list that offers the key and shows something else is the user's choice
    return listed ? 0 : static_cast<std::uint8_t>(code);
}

std::string presetText(const ProfileDocument &doc, PresetSelector which)
{
    const std::uint8_t code = presetCode(doc, which);
    // Code 0 has no key text of its own, so whatever the list shows is returned unchanged.
    if (code == 0)
        return std::string(doc.selectedText(selectControl(presetSelectorName(which))));
    return std::string(keysOf(which).text(code));
}

void choosePresetText(ProfileDocument &doc, PresetSelector which, std::string_view text)
{
    // Text that is no key stores 0, which keeps an earlier preset's code from resurfacing in
    // presetCode.
    doc.setDigit(storedCode(which), static_cast<double>(keyCode(keysOf(which), text).value_or(0)));
    doc.selectText(selectControl(presetSelectorName(which)), text);
}

} // namespace kxr

namespace kxr {

void showStoredPresets(ProfileDocument &doc)
{
    for (PresetSelector which : kPresetSelectorsInOrder) {
        // Resolve the code before setItems, since presetCode reads the current list and its shown
        // text.
        const std::uint8_t code = presetCode(doc, which);
        const SelectControl selector = selectControl(presetSelectorName(which));
        // Only the first entry is kept, or an empty one if the list had none, so a key added next
        // sits at index 1: code 3 gives the first entry plus key 3, with index 1 selected.
        std::vector<std::string> items { doc.items(selector).empty() ? std::string() : doc.items(selector).front() };
        if (code > 0)
            items.emplace_back(keysOf(which).text(code));
        doc.setItems(selector, items);
        doc.select(selector, code > 0 ? 1 : 0);
    }
}

} // namespace kxr

namespace kxr {

identity::Side chosenSide(const ProfileDocument &doc)
{
    const int side = doc.selected(selectControl("dev_side"));
    return side == 1 ? identity::Side::Left : side == 2 ? identity::Side::Right : identity::Side::None;
}

void chooseSide(ProfileDocument &doc, identity::Side side)
{
    const TextControl pid = textControl("dev_pid");
    doc.setText(pid, identity::pidForSide(doc.text(pid), chosenSide(doc), side));
    doc.select(selectControl("dev_side"), static_cast<int>(side));
}

void presetSelectorChanged(ProfileDocument &doc, SelectControl selector)
{
    if (selector.index == selectControl("pfl_base").index)
        pflBaseChange(doc);
    else if (selector.index == selectControl("pfl_grip").index)
        pflGripChange(doc);
}

} // namespace kxr
