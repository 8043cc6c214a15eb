/*
 * Turns the name of a stored control into the words its page uses for it, by searching one
 * constant table of name patterns. controlCaption cuts an entry's prefix and suffix off the name
 * and lets the entry's row style decide whether the middle part is acceptable and how it is
 * written as a row. A middle that does not fit sends the search on to the next entry, so the first
 * entry that fits completely wins. controlCaptionText builds on that result and joins group, row
 * and caption into one line, or hands the name back when no entry fits. Nothing is kept between
 * calls.
 */
#include "core/profile/control_captions.h"

#include <cctype>

namespace kxr {

namespace {

// How the middle of a name is read and shown. None demands an empty middle, so the whole name has
// to match; Hash, Shift and Grip demand digits; CurveSet demands a letter a..d, optionally
// followed by an underscore and digits.
enum class Row { None, Hash, Shift, Grip, CurveSet };

// A control or a numbered series of them: prefix + digits + suffix (digits only with a row
// style), under the caption its page gives it.
struct Entry {
    // With Row::None this is the full control name, since nothing may remain after it: "pov_12"
    // starts with "pov_1" but is refused for its leftover "2".
    std::string_view prefix;
    // Tells apart series that share a prefix and carry the number in the middle, such as
    // "sr_01_typ" and "sr_01_dat". An empty suffix matches every name.
    std::string_view suffix;
    Row row;
    // The translation context of the group and caption texts. It has to be the one under which the
    // page's texts are translated, or a lookup with it finds nothing.
    std::string_view context;
    std::string_view group;
    // Empty where the group, with the row if there is one, already names the control. Several
    // controls may share a caption, as a button and its type selector do.
    std::string_view caption;
};

// The pages' own texts (their tr() sources), kept character for character so the translations
// of the pages serve here too.
constexpr Entry kEntries[] = {
    // axes page
    { "ab_axs_", "", Row::Hash, "TFormAXS", "Axis to button (customizable ranges)", "Axis" },
    { "ab_typ_", "", Row::Hash, "TFormAXS", "Axis to button (customizable ranges)", "Type" },
    { "ab_beg_", "", Row::Hash, "TFormAXS", "Axis to button (customizable ranges)", "Range from" },
    { "ab_end_", "", Row::Hash, "TFormAXS", "Axis to button (customizable ranges)", "Range to" },
    { "sf_thr_asrc", "", Row::None, "TFormAXS", "Throttle double axes functions", "Primary axis" },
    { "sf_thr_adsc", "", Row::None, "TFormAXS", "Throttle double axes functions", "Secondary axis" },
    { "sf_thr_bnom", "", Row::None, "TFormAXS", "Axes lock", "Action button / mode" },
    { "sf_thr_bmod", "", Row::None, "TFormAXS", "Axes lock", "Action button / mode" },
    { "sf_thr_dz", "", Row::None, "TFormAXS", "Axes lock", "Sticky dead zone(%)" },
    { "sf_zon_prm_btn", "", Row::None, "TFormAXS", "Virtual detents: primary axis", "Action button / mode" },
    { "sf_zon_prm_typ", "", Row::None, "TFormAXS", "Virtual detents: primary axis", "Action button / mode" },
    { "sf_zon_prm_rgb", "", Row::None, "TFormAXS", "Virtual detents: primary axis", "LED" },
    { "sf_zon_prm_mod", "", Row::None, "TFormAXS", "Virtual detents: primary axis", "Mode" },
    { "sf_zon_prm_sw_low", "", Row::None, "TFormAXS", "Virtual detents: primary axis", "Low / High" },
    { "sf_zon_prm_sw_hgh", "", Row::None, "TFormAXS", "Virtual detents: primary axis", "Low / High" },
    { "sf_zon_sec_mod", "", Row::None, "TFormAXS", "Virtual detents: secondary axis", "Mode" },
    { "sf_zon_sec_sw_low", "", Row::None, "TFormAXS", "Virtual detents: secondary axis", "Low / High" },
    { "sf_zon_sec_sw_hgh", "", Row::None, "TFormAXS", "Virtual detents: secondary axis", "Low / High" },
    { "sf_zoom_btn", "", Row::None, "TFormAXS", "Axes ZOOM", "Action button" },
    { "sf_zoom_typ", "", Row::None, "TFormAXS", "Axes ZOOM", "Action button" },
    { "sf_zoom_rgb", "", Row::None, "TFormAXS", "Axes ZOOM", "LED" },
    { "osi_zm_del", "", Row::None, "TFormAXS", "Axes ZOOM", "Coefficient of division" },
    { "sf_trim_btn", "", Row::None, "TFormAXS", "Axes TRIM", "Action button" },
    { "sf_trim_typ", "", Row::None, "TFormAXS", "Axes TRIM", "Action button" },
    { "sf_trim_rgb", "", Row::None, "TFormAXS", "Axes TRIM", "LED" },
    // buttons page
    { "hw_br_", "", Row::Hash, "TFormBTN", "Hardware input setup", "Buttons matrix, pins rows:" },
    { "hw_bc_", "", Row::Hash, "TFormBTN", "Hardware input setup", "Buttons matrix, pins columns:" },
    { "hw_bd_", "", Row::Hash, "TFormBTN", "Hardware input setup", "Buttons direct pins input:" },
    { "sr_", "_typ", Row::Hash, "TFormBTN", "Hardware input setup", "Sticks (Shift registers):" },
    { "sr_", "_dat", Row::Hash, "TFormBTN", "Hardware input setup", "Port" },
    { "sr_", "_kol", Row::Hash, "TFormBTN", "Hardware input setup", "Bytes" },
    { "sr_", "_chk", Row::Hash, "TFormBTN", "Hardware input setup", "Check errors" },
    { "sr_", "_err", Row::Hash, "TFormBTN", "Hardware input setup", "Check errors" },
    { "PnlGripWiz_Open", "", Row::None, "TFormBTN", "Hardware input setup", "Add-on boards wizard" },
    { "enc_timer", "", Row::None, "TFormBTN", "Delay timers", "Encoders delay timer:" },
    { "btn_timer", "", Row::None, "TFormBTN", "Delay timers", "Buttons/Turbo delay timer:" },
    { "long_timer", "", Row::None, "TFormBTN", "Delay timers", "Click delay timer:" },
    { "tgl_a_", "", Row::Hash, "TFormBTN", "TOGGLES Decoding", "Detect toggle middle position (virtual button)" },
    { "tgl_am_", "", Row::Hash, "TFormBTN", "TOGGLES Decoding", "Detect toggle middle position (virtual button)" },
    { "tgl_b_", "", Row::Hash, "TFormBTN", "TOGGLES Decoding", "Detect toggle middle position (virtual button)" },
    { "tgl_bm_", "", Row::Hash, "TFormBTN", "TOGGLES Decoding", "Detect toggle middle position (virtual button)" },
    { "enc_m_", "", Row::Hash, "TFormBTN", "ENCODERS Decoding", "" },
    { "enc_a_", "", Row::Hash, "TFormBTN", "ENCODERS Decoding", "" },
    { "enc_b_", "", Row::Hash, "TFormBTN", "ENCODERS Decoding", "" },
    { "alps_mod_", "", Row::Hash, "TFormBTN", "ALPS Decoding", "Mode" },
    { "alps_cnt_", "", Row::Hash, "TFormBTN", "ALPS Decoding", "C" },
    { "alps_upp_", "", Row::Hash, "TFormBTN", "ALPS Decoding", "U" },
    { "alps_rgt_", "", Row::Hash, "TFormBTN", "ALPS Decoding", "R" },
    { "alps_dwn_", "", Row::Hash, "TFormBTN", "ALPS Decoding", "D" },
    { "alps_lft_", "", Row::Hash, "TFormBTN", "ALPS Decoding", "L" },
    { "pov_1", "", Row::None, "TFormBTN", "POV Setup", "POV 1:" },
    { "pov_2", "", Row::None, "TFormBTN", "POV Setup", "POV 2:" },
    // the shift buttons share their names with the LED page's simple indication: S0..S5 there
    { "btn_mode_", "", Row::Shift, "TFormBTN", "SHIFT Setup", "Buttons as SHIFT mode:" },
    { "typ_mode_", "", Row::Shift, "TFormBTN", "SHIFT Setup", "Buttons as SHIFT mode:" },
    { "rgb_mode_", "", Row::Shift, "TFormBTN", "SHIFT Setup", "Buttons as SHIFT mode:" },
    // curves page
    { "crv_typ_", "", Row::CurveSet, "TFormCURV", "Curve Set", "" },
    { "crv_eq_", "", Row::CurveSet, "TFormCURV", "Curve Set", "" },
    // LED page
    { "cnt_led_rgb_all", "", Row::None, "TFormOUT", "On-board RGB LED", "SET ALL (on board)" },
    { "cnt_led_rgb_", "", Row::Hash, "TFormOUT", "On-board RGB LED", "" },
    { "cnt_led_typ_", "", Row::Hash, "TFormOUT", "On-board RGB LED", "" },
    { "stk_led_rgb_", "", Row::Grip, "TFormOUT", "Add-boards(Stick/Panel) RGB LED:", "" },
    { "slv_led_rgb_all", "", Row::None, "TFormOUT", "Add-boards(Stick/Panel) RGB LED:", "SET ALL (slave)" },
    { "slv_led_rgb_", "", Row::Hash, "kxr", "Slave device Port and Colors", "" },
    { "slv_port", "", Row::None, "kxr", "Slave device Port and Colors", "Port" },
    { "ext_led_rgb_", "", Row::Hash, "TFormOUT", "Extra grip port and colors", "" },
    { "ext_port", "", Row::None, "TFormOUT", "Extra grip port and colors", "" },
    { "JvTransparentButton1", "", Row::None, "TFormOUT", "Add-boards(Stick/Panel) RGB LED:", "SET ALL (extra)" },
    // profile page
    { "btn_side_right", "", Row::None, "TFormHELP", "Profile wizard", "RIGHT" },
    { "btn_side_left", "", Row::None, "TFormHELP", "Profile wizard", "LEFT" },
    { "BtnProfileSet", "", Row::None, "TFormHELP", "Profile wizard", "SET" },
    { "pfl_base", "", Row::None, "TFormHELP", "Profile wizard", "Base" },
    { "pfl_grip", "", Row::None, "TFormHELP", "Profile wizard", "Grip or modification" },
    { "pfl_panel", "", Row::None, "TFormHELP", "Profile wizard", "Slave panel" },
    { "dev_side", "", Row::None, "TFormHELP", "Profile wizard", "Device side" },
    { "dev_notwist", "", Row::None, "TFormHELP", "Profile wizard", "No twist grip (locked twist)" },
    { "dev_split", "", Row::None, "TFormHELP", "Profile wizard", "Split by 32 buttons" },
    { "btn_mode_out", "", Row::None, "TFormHELP", "USB device", "OUT" },
    { "btn_mode_usb", "", Row::None, "TFormHELP", "USB device", "USB" },
    { "dev_delay", "", Row::None, "TFormHELP", "USB device", "Boot delay" },
    { "dev_name", "", Row::None, "TFormHELP", "USB device", "USB Name" },
    { "dev_vid", "", Row::None, "TFormHELP", "USB device", "USB Vendor ID" },
    { "dev_pid", "", Row::None, "TFormHELP", "USB device", "USB Product ID" },
    { "dev_vcc_control", "", Row::None, "TFormHELP", "USB device", "Low voltage control" },
    { "dev_usb_suspend", "", Row::None, "TFormHELP", "USB device", "USB Suspend (sleep when no USB)" },
    { "dev_mode", "", Row::None, "TFormHELP", "USB device", "Device mode" },
    { "osi_rst_knp", "", Row::None, "TFormHELP", "Zero USB reports (Session reset)", "Action button" },
    { "sleep_time", "", Row::None, "TFormHELP", "Stop USB reports", "Sleep timer" },
};

// Decides whether a name belongs to a numbered series. The empty string counts as no number, so a
// bare prefix such as "hw_br_" matches no series, and std::stoi is not handed empty text.
bool allDigits(std::string_view s)
{
    if (s.empty())
        return false;
    // std::isdigit is undefined for negative values other than EOF, and a plain char may be
    // negative, hence the cast.
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// the number as the page writes it: "03" stays "03" where the page counts that way
std::string rowText(Row row, std::string_view digits)
{
    // Expects non-empty digits whose value fits an int, because std::stoi throws otherwise. Hash
    // keeps the digits as spelled, while Shift and Grip go through a number and so drop leading
    // zeros: "01" gives "#01", "S1" or "[G1]".
    switch (row) {
    case Row::Hash:
        return "#" + std::string(digits);
    case Row::Shift:
        return "S" + std::to_string(std::stoi(std::string(digits)));
    case Row::Grip:
        return "[G" + std::to_string(std::stoi(std::string(digits))) + "]";
    // controlCaption deals with these two styles itself before it would call here; the cases keep
    // the switch complete.
    case Row::CurveSet:
    case Row::None:
        break;
    }
    return std::string(digits);
}

} // namespace

// The views in the result point at string literals, not into the name, so the result may outlive
// the argument. Only the row is a string of its own.
std::optional<ControlCaption> controlCaption(std::string_view name)
{
    for (const Entry &e : kEntries) {
        // The length test rejects names in which prefix and suffix overlap. "sr_typ" starts with
        // "sr_" and ends with "_typ" but has 6 characters against the 7 needed; without the test
        // the unsigned subtraction below would wrap around.
        if (!name.starts_with(e.prefix) || !name.ends_with(e.suffix) || name.size() < e.prefix.size() + e.suffix.size())
            continue;
        const std::string_view middle = name.substr(e.prefix.size(), name.size() - e.prefix.size() - e.suffix.size());
        // Handled ahead of the digit test, which would refuse the empty middle that a control of
        // its own must have.
        if (e.row == Row::None) {
            if (middle.empty())
                return ControlCaption { e.context, e.group, e.caption, {} };
            continue;
        }
        if (e.row == Row::CurveSet) {
            // crv_typ_a: set 1; crv_eq_b_05: set 2, point 5
            if (middle.empty() || middle[0] < 'a' || middle[0] > 'd')
                continue;
            // The letter becomes a set number counted from 1: 'b' - 'a' + 1 gives "# 2".
            std::string row = "# " + std::to_string(middle[0] - 'a' + 1);
            if (middle.size() > 1) {
                // A letter alone names the set; anything after it must be an underscore and at
                // least one digit, so "b_" and "b5" are both refused.
                if (middle[1] != '_' || !allDigits(middle.substr(2)))
                    continue;
                // The point keeps its spelling, so "crv_eq_b_05" yields the row "# 2, 05".
                row += ", " + std::string(middle.substr(2));
            }
            return ControlCaption { e.context, e.group, e.caption, row };
        }
        // Lets names that merely share a prefix with a series reach their own entry:
        // "btn_mode_out" fails here under "btn_mode_" and is found among the profile page's
        // entries.
        if (!allDigits(middle))
            continue;
        // rgb_mode_ 9..16 are the LED page's simple indication, 0..5 the buttons page's shift
        if (e.row == Row::Shift && std::stoi(std::string(middle)) > 5)
            return ControlCaption { "TFormOUT", "Simple LED's indication:", "", "#" + std::string(middle) };
        // A Shift number is 0..5 by now, which gives S0..S5.
        return ControlCaption { e.context, e.group, e.caption, rowText(e.row, middle) };
    }
    return std::nullopt;
}

// The text is the untranslated English of the table; the context is not used here.
std::string controlCaptionText(std::string_view name)
{
    const auto c = controlCaption(name);
    if (!c)
        return std::string(name);
    std::string caption(c->caption);
    // a caption that ends the line before its control loses its colon in a sentence
    if (caption.ends_with(':'))
        caption.pop_back();
    // The group loses its colon as well, because a row or a new colon may follow:
    // "Add-boards(Stick/Panel) RGB LED:" with "SET ALL (slave)" would otherwise show two colons in
    // a row.
    std::string group(c->group);
    if (group.ends_with(':'))
        group.pop_back();
    // Row and caption each bring their own separator, so a missing one leaves no stray space or
    // colon. "sr_01_typ" becomes "Hardware input setup #01: Sticks (Shift registers)", and
    // "ext_port", which has neither, is just its group title.
    std::string out = group;
    if (!c->row.empty())
        out += " " + c->row;
    if (!caption.empty())
        out += ": " + caption;
    return out;
}

} // namespace kxr
