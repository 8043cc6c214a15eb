/*
 * Holds the standard captions of the axes and buttons tables and maps between them and the
 * captions on screen. Lookups walk the entries in column order and return copies, so a result
 * stays valid after a later setShown().
 */
#include "core/profile/caption_translation.h"

namespace kxr {

// The position is the column number: DZ LOW is column 22. An entry too few would still compile and
// leave the last view empty.
const std::array<std::string_view, 49> kAxesCaptions {
    "Num",
    "Name",
    "Value",
    "Value(%)",
    "Source",
    "Port",
    "Sub.Port",
    "Inversion",
    "Offset",
    "Smooth",
    "Raw Value",
    "Link error",
    "Calibration",
    "Cal.BEG",
    "Cal.LOW",
    "Cal.HGH",
    "Cal.END",
    "Log.BEG",
    "Log.LOW",
    "Log.HGH",
    "Log.END",
    "DZ BEG",
    "DZ LOW",
    "DZ HGH",
    "DZ END",
    "DZ DYN",
    "Curve type",
    "Zoom",
    "Trim",
    "Vrt.Inc.",
    "Vrt.Mid.",
    "Vrt.Dec.",
    "Vrt.Step",
    "Vrt.Reset",
    "Mix.Axis",
    "Mix.Mode",
    "Mix.Prop",
    "Mix.Begin",
    "Axis to Button",
    "AB1",
    "AB2",
    "AB3",
    "AB4",
    "AB5",
    "AB6",
    "AB7",
    "AB8",
    "Shift",
    "Relative",
};

const std::array<std::string_view, 5> kButtonsCaptions { "Logic", "Physical", "Mode", "Shift", "Delay" };

CaptionTranslation::CaptionTranslation(std::span<const std::string_view> canonical)
{
    m_entries.reserve(canonical.size());
    for (std::string_view c : canonical)
        m_entries.push_back(Entry { std::string(c), std::string(c) });
}

std::string CaptionTranslation::toCanonical(std::string_view shown) const
{
    for (const Entry &e : m_entries) {
        if (e.shown == shown)
            return e.canonical;
    }
    return std::string(shown);
}

std::string CaptionTranslation::toShown(std::string_view canonical) const
{
    for (const Entry &e : m_entries) {
        if (e.canonical == canonical)
            return e.shown;
    }
    return std::string(canonical);
}

void CaptionTranslation::setShown(std::string_view canonical, std::string shown)
{
    // Matches the canonical text, so a caption can be translated again whatever it shows now; an
    // unknown one changes nothing.
    for (Entry &e : m_entries) {
        if (e.canonical == canonical) {
            e.shown = std::move(shown);
            return;
        }
    }
}

} // namespace kxr
