/*
 * Declares the controls and both tables of a profile as data and lets the rest of the program find
 * a control by name. profileSchema() runs buildSchema() on first use; a Builder appends groups and
 * controls in the order of its calls, and that order fixes the index by which a document holds
 * each control's state. Stored controls have to come before unstored ones, because storedCount is
 * a plain prefix length. At the end a sorted name list is made, which find() searches and
 * controlIndex() uses to turn a name and a kind into an index.
 */
#include "core/profile/profile_schema.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace kxr {

namespace {

// The cache is keyed by the address of the list, not its contents, so the argument has to be a
// long-lived object such as the vocab lists used below; a temporary could share an address with a
// later list.
ItemList itemsOf(const Vocabulary &list)
{
    // one shared copy per list, so controls on the same list compare by pointer
    static std::map<const Vocabulary *, ItemList> cache;
    auto it = cache.find(&list);
    if (it == cache.end()) {
        auto items = std::make_shared<std::vector<std::string>>();
        for (std::string_view s : list.offered())
            items->emplace_back(s);
        it = cache.emplace(&list, std::move(items)).first;
    }
    return it->second;
}

// Both ends are included: names("rgb_mode_", 0, 5) gives six names. A first above last gives none.
std::vector<std::string> names(
    std::string_view prefix, int first, int last, int width = 1, std::string_view suffix = {})
{
    std::vector<std::string> out;
    for (int n = first; n <= last; ++n)
        out.push_back(numberedName(prefix, n, width, suffix));
    return out;
}

class Builder {
public:
    explicit Builder(ProfileSchema &schema)
        : m_schema(schema)
    {
    }

    // Stored controls join the group opened last, so one has to be open before the first of them
    // is added: add() calls groups.back(), which is undefined on an empty list.
    void group(Section section, std::string name)
    {
        m_schema.groups.push_back(GroupDefinition { section, std::move(name), {} });
    }
    // There is no way back: controls added after this belong to no group and do not count in
    // storedCount, so a stored control can't follow an unstored one.
    void unstored() { m_stored = false; }

    void text(const std::vector<std::string> &ns, std::string reset = {})
    {
        ControlValue v;
        v.text = std::move(reset);
        add(ns, ControlKind::Text, nullptr, 0, 0, v);
    }
    void digit(const std::vector<std::string> &ns, double minimum, double maximum, double reset = 0)
    {
        ControlValue v;
        v.number = reset;
        add(ns, ControlKind::Digit, nullptr, minimum, maximum, v);
    }
    void check(const std::vector<std::string> &ns, bool reset = false)
    {
        ControlValue v;
        v.checked = reset;
        add(ns, ControlKind::Check, nullptr, 0, 0, v);
    }
    void select(const std::vector<std::string> &ns, const Vocabulary &list, int reset = 0)
    {
        ControlValue v;
        v.index = reset;
        add(ns, ControlKind::Select, itemsOf(list), 0, 0, v);
    }
    // colour buttons and the push buttons stored like them; an empty profile has them black, tag 0
    void color(const std::vector<std::string> &ns) { add(ns, ControlKind::Color, nullptr, 0, 0, ControlValue {}); }

private:
    void add(const std::vector<std::string> &ns, ControlKind kind, const ItemList &items, double minimum,
        double maximum, const ControlValue &reset)
    {
        for (const std::string &n : ns) {
            // The size before the push is the index the control is about to get, so the group
            // entry has to be written first; afterwards it would point one too far.
            if (m_stored)
                m_schema.groups.back().controls.push_back(m_schema.controls.size());
            m_schema.controls.push_back(ControlDefinition { n, kind, m_stored, items, minimum, maximum, reset });
        }
        // Follows the size while stored controls arrive and then stays put, so indices 0 to
        // storedCount - 1 are the stored controls.
        if (m_stored)
            m_schema.storedCount = m_schema.controls.size();
    }

    ProfileSchema &m_schema;
    bool m_stored = true;
};

std::vector<std::string> one(std::string name)
{
    return { std::move(name) };
}

// The calls need not follow the order of Section: the Buttons groups come before Curves here,
// though Section has Curves first. A group's position in the list therefore says nothing about its
// section's place.
ProfileSchema buildSchema()
{
    using namespace vocab;
    ProfileSchema s;
    Builder b(s);
    constexpr double kButton = 128; // button numbers 0..128, 0 = none

    b.group(Section::Axes, "GroupBox_AxisToButton");
    b.select(names("ab_typ_", 1, 8), kAxisButtonTypes);
    // "Logic (%)" range; a "Hardware" slot widens it to 0..65535
    b.digit(names("ab_end_", 1, 8), 0, 100);
    b.digit(names("ab_beg_", 1, 8), 0, 100);
    b.digit(names("ab_axs_", 1, 8), 0, 8);

    b.group(Section::Axes, "GroupBox_DoubleAxisLock");
    b.color(one("sf_zon_prm_rgb"));
    b.select(one("sf_thr_bmod"), kThrottleLockModes);
    b.select({ "sf_zon_prm_mod", "sf_zon_sec_mod" }, kDetentModes);
    b.select(one("sf_zon_prm_typ"), kModeTypes);
    b.digit(one("sf_thr_bnom"), 0, kButton);
    b.digit({ "sf_thr_asrc", "sf_thr_adsc" }, 0, 8);
    b.digit(one("sf_thr_dz"), 0, 15);
    b.digit(one("sf_zon_prm_btn"), 0, kButton);
    b.digit({ "sf_zon_prm_sw_low", "sf_zon_prm_sw_hgh", "sf_zon_sec_sw_low", "sf_zon_sec_sw_hgh" }, 0, 60000);

    b.group(Section::Axes, "GroupBox_AxesZoom");
    b.color(one("sf_zoom_rgb"));
    b.digit(one("osi_zm_del"), 0, 10);
    b.digit(one("sf_zoom_btn"), 0, kButton);
    b.select(one("sf_zoom_typ"), kModeTypes);

    b.group(Section::Axes, "GroupBox_AxesDetentTrim");
    b.color(one("sf_trim_rgb"));
    b.select(one("sf_trim_typ"), kModeTypes);
    b.digit(one("sf_trim_btn"), 0, kButton);

    b.group(Section::Buttons, "GroupBox_ButtonsHardware");
    b.color(one("PnlGripWiz_Open"));
    b.select(names("sr_", 1, 4, 2, "_typ"), kAddOnBoardTypes);
    b.check(names("sr_", 1, 4, 2, "_chk"), true); // the physical reset ticks them
    b.select(names("hw_bd_", 1, 8), kPins);
    b.select(names("hw_br_", 1, 8), kPins);
    b.select(names("hw_bc_", 1, 8), kPins);
    b.digit(names("sr_", 1, 4, 2, "_dat"), 0, 8);
    b.digit(names("sr_", 1, 4, 2, "_kol"), 0, 13);
    b.digit(names("sr_", 1, 4, 2, "_err"), 0, 1000);

    b.group(Section::Buttons, "GroupBox_ButtonsModification");
    b.select({ "enc_timer", "btn_timer" }, kDelayTimers, 5);
    b.select(one("long_timer"), kClickTimers, 6);
    b.digit(names("tgl_a_", 1, 6, 2), 0, kButton);
    b.digit(names("tgl_b_", 1, 6, 2), 0, kButton);
    b.select(names("tgl_am_", 1, 6, 2), kToggleModes);
    b.select(names("tgl_bm_", 1, 6, 2), kToggleModes);
    b.select(names("enc_m_", 1, 8, 2), kEncoderModes);
    b.digit(names("enc_a_", 1, 8, 2), 0, kButton);
    b.digit(names("enc_b_", 1, 8, 2), 0, kButton);
    b.select(names("alps_mod_", 1, 8), kAlpsModes);
    for (const char *side : { "alps_cnt_", "alps_upp_", "alps_rgt_", "alps_dwn_", "alps_lft_" })
        b.digit(names(side, 1, 8), 0, kButton);
    // Six colours but five buttons and types: number 0 has only a colour. Numbers 9 to 16 of the
    // same prefixes are added further down, in another group.
    b.color(names("rgb_mode_", 0, 5));
    b.digit(names("btn_mode_", 1, 5), 0, kButton);
    b.select(names("typ_mode_", 1, 5), kModeTypes);
    b.select({ "pov_1", "pov_2" }, kPovModes);

    const char *curveLetters = "abcd";
    // Set 1 is grp_crv_1 with letter a, up to set 4 with letter d. Each holds one type and eleven
    // digit controls, crv_eq_a_01 to crv_eq_a_11 for the first, in the range 0 to 200 and starting
    // at 100.
    for (int set = 1; set <= 4; ++set) {
        b.group(Section::Curves, numberedName("grp_crv_", set));
        const std::string letter(1, curveLetters[set - 1]);
        b.select(one("crv_typ_" + letter), kCurveSetTypes);
        b.digit(names("crv_eq_" + letter + "_", 1, 11, 2), 0, 200, 100);
    }

    b.group(Section::Output, "GroupBox_LedsOnMaster");
    b.color(names("cnt_led_rgb_", 1, 20));
    b.color(one("cnt_led_rgb_all"));
    b.select(names("cnt_led_typ_", 1, 20), kLedTypes);

    b.group(Section::Output, "GroupBox_LedsOnSlave");
    b.color(names("stk_led_rgb_", 1, 4));
    b.color(names("slv_led_rgb_", 1, 20));
    b.color(one("slv_led_rgb_all"));
    b.color(names("ext_led_rgb_", 1, 10));
    b.color(one("JvTransparentButton1"));
    b.digit({ "slv_port", "ext_port" }, 0, 8);

    b.group(Section::Output, "GroupBox_SimpleIndication");
    // Width 2 pads only the single digit: rgb_mode_09, then rgb_mode_10 to rgb_mode_16. Asking
    // controlIndex() for rgb_mode_9 would abort.
    b.color(names("rgb_mode_", 9, 16, 2));
    b.digit(names("btn_mode_", 9, 16, 2), 0, kButton);
    b.select(names("typ_mode_", 9, 16, 2), kIndicationTypes);

    b.group(Section::Profile, "GroupBox_ProfileWizard");
    b.color({ "btn_side_right", "btn_side_left", "BtnProfileSet" });
    // the wizard narrows these to what the PCB, base and grip allow; empty they hold the prompt only
    b.select(one("pfl_base"), kBaseChoiceFirst);
    b.select(one("pfl_grip"), kGripChoiceFirst);
    b.select(one("pfl_panel"), kPanelChoiceFirst);
    b.select(one("dev_side"), kDeviceSides);
    b.check({ "dev_notwist", "dev_split" });

    b.group(Section::Profile, "GroupBox_ProfileUSB");
    b.color({ "btn_mode_out", "btn_mode_usb" });
    b.select(one("dev_delay"), kBootDelays);
    b.text(one("dev_name"), "KXR NO PROFILE");
    b.text(one("dev_vid"), "3344");
    b.text(one("dev_pid"), "0000");
    b.check(one("dev_vcc_control"));
    b.check(one("dev_usb_suspend"), true);
    b.select(one("dev_mode"), kDeviceModes);

    b.group(Section::Profile, "GroupBox_ResetSession");
    b.digit(one("osi_rst_knp"), 0, kButton);

    b.group(Section::Profile, "GroupBox_SleepUSB");
    b.digit(one("sleep_time"), 0, 14400);

    // Not in a file: state the image conversions and the profile page read or write.
    b.unstored();
    b.check(one("sft_act")); // a shift button had a number when the profile was loaded
    b.select({ "dev_pcb", "dev_pcb_new" }, kPcbs);
    b.digit(one("dev_pcb_aux"), 0, 8);
    // preset codes as the device reported them in its option bytes
    b.digit({ "hwd_report_profile_base", "hwd_report_profile_grip", "hwd_report_profile_panel" }, 0, 255);
    // the simplified view's rows for axes 1..8; the axes conversion and the axis editor fill them
    b.select(names("osi_lite_inv_", 1, 8, 2), kLiteInversion);
    b.select(names("osi_lite_dzb_", 1, 8, 2), kDeadZones);
    b.select(names("osi_lite_dzl_", 1, 8, 2), kDeadZones);
    b.select(names("osi_lite_dze_", 1, 8, 2), kDeadZones);
    // as far as "DZ DYN" goes (0..200 hundredths), so the view can show every value the table holds
    b.digit(names("osi_lite_ddz_", 1, 8, 2), 0, 2.0);

    // ProfileSchema::table() uses the TableId as an array index, so Axes has to stay first. The
    // numbers are columns, then rows with the caption row: 13 rows leave 12 below the captions,
    // and 129 leave rows 1 to 128, matching the highest button number.
    s.tables = { TableDefinition { TableId::Axes, Section::AxesTable, "TBL_AXS", 49, 13 },
        TableDefinition { TableId::Buttons, Section::ButtonsTable, "TBL_BTN", 5, 129 } };

    // Done only after the last control is in, since a name missing here can't be found. Each name
    // carries its index in controls, because sorting loses the declaration order.
    for (std::size_t i = 0; i < s.controls.size(); ++i)
        s.sortedNames.emplace_back(s.controls[i].name, i);
    std::sort(s.sortedNames.begin(), s.sortedNames.end());
    return s;
}

} // namespace

std::string_view kindName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Text:
        return "Text";
    case ControlKind::Digit:
        return "Digit";
    case ControlKind::Check:
        return "Check";
    case ControlKind::Select:
        return "Select";
    case ControlKind::Color:
        return "Color";
    }
    return {};
}

std::optional<std::size_t> ProfileSchema::find(std::string_view name) const
{
    auto it = std::lower_bound(sortedNames.begin(), sortedNames.end(), name,
        [](const auto &entry, std::string_view n) { return entry.first < n; });
    // lower_bound stops at the first name not less than the one asked for, which may be another
    // name: ab_typ_9 would stop at alps_cnt_1. Hence the equality test, after the test for the
    // end.
    if (it == sortedNames.end() || it->first != name)
        return std::nullopt;
    return it->second;
}

const ProfileSchema &profileSchema()
{
    // A function-local static is built once, even when threads race for the first call. The cache
    // in itemsOf() is reached only through buildSchema(), so it needs no lock of its own.
    static const ProfileSchema schema = buildSchema();
    return schema;
}

std::size_t controlIndex(std::string_view name, ControlKind kind)
{
    const ProfileSchema &schema = profileSchema();
    const auto index = schema.find(name);
    if (!index) {
        std::fprintf(stderr, "kxr: no control named \"%.*s\"\n", static_cast<int>(name.size()), name.data());
        std::abort();
    }
    const ControlKind actual = schema.controls[*index].kind;
    if (actual != kind) {
        std::fprintf(stderr, "kxr: control \"%.*s\" is a %s, not a %s\n", static_cast<int>(name.size()), name.data(),
            kindName(actual).data(), kindName(kind).data());
        std::abort();
    }
    return *index;
}

std::string numberedName(std::string_view prefix, int n, int width, std::string_view suffix)
{
    char digits[16];
    // The width is a minimum: with width 2, 3 gives 03 and 128 stays 128.
    std::snprintf(digits, sizeof digits, "%0*d", width, n);
    std::string name(prefix);
    name += digits;
    name += suffix;
    return name;
}

} // namespace kxr
