/*
 * Answers what the preset lists may offer and which identity a choice gives, from fixed tables
 * keyed by the texts the selectors show. The choice narrows from PCB to bases, and from the base
 * to grips and panels; the chosen base and grip then give product id, USB name and device mode.
 * The key text is the only link between the tables, so a spelling changed in one place must change
 * in the others and in the vocabulary. Unknown keys are not errors: lookups answer with an empty
 * list, 0, -1 or a null pointer, which callers have to expect.
 */
#include "core/files/profile_presets.h"

#include "core/profile/vocabulary.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace kxr::presets {

namespace {

using namespace std::string_view_literals;

// One PCB and the bases it can drive, in the order they are offered. The views point at string
// literals, so copies of a row's list stay valid.
struct PcbBases {
    std::string_view pcb;
    std::vector<std::string_view> bases;
};

// Built on the first call and kept for the rest of the run, so handing out a reference is fine. A
// new PCB needs a row here and a branch in portPair, or it offers no bases and gets the ports 0,
// 0.
const std::vector<PcbBases> &pcbBases()
{
    static const std::vector<PcbBases> table {
        { "KXR.CNT.V03", { "[FLIGHT BASE] KXR Sarvik-20" } },
        { "KXR.CNT.V04", { "[FLIGHT BASE] KXR Sarvik-20" } },
        { "KXR.CNT.V05", { "[FLIGHT BASE] KXR Sarvik-20" } },
        { "KXR.CNT.V06", { "[FLIGHT BASE] KXR Sarvik-20", "[THROTTLE] KXR Sarvik-20" } },
        { "KXR.CNT.V07",
            { "[FLIGHT BASE] KXR Sarvik-20", "[THROTTLE] KXR Sarvik-20", "[THROTTLE] KXR Sarvik-20R",
                "[RUDDER] KXR Rudder Pedals Base" } },
        { "KXR.CNT.LITE",
            { "[FLIGHT BASE] KXR Brannok", "[FLIGHT BASE] KXR Sarvik-20R2", "[FLIGHT BASE] KXR Sarvik-20R3" } },
        { "KXR.CNT.V08",
            { "[FLIGHT BASE] KXR Sarvik-20", "[THROTTLE] KXR Sarvik-20", "[THROTTLE] KXR Sarvik-20R",
                "[THROTTLE] KXR Sarvik-20R2", "[THROTTLE] KXR Sarvik-20R3", "[RUDDER] KXR Rudder Pedals Base",
                "[PANEL] KXR Panel Base" } },
        { "KXR.CNT.LITE5/6",
            { "[FLIGHT BASE] KXR Brannok", "[FLIGHT BASE] KXR Sarvik-20R2", "[FLIGHT BASE] KXR Sarvik-20R3",
                "[FLIGHT BASE] KXR Brannok-D", "[ROTOR BASE] KXR Rotor HLD Base",
                "[ROTOR BASE] KXR Rotor Plus HLD Base" } },
        { "FNL-KXR.RDR", { "[RUDDER] KXR-FNL Rudder Pedals" } },
    };
    return table;
}

// Offered as it stands on the flight bases and, less the keys of kNotOnRotor, on the rotor bases.
// Each key also needs an entry in kGripCodes; without one its product id would equal that of the
// bare base.
const std::vector<std::string_view> kFlightGrips {
    "[FLIGHT GRIP] KXR Meridian ORIN Vantor L",
    "[FLIGHT GRIP] KXR Meridian ORIN Vantor R",
    "[FLIGHT GRIP] KXR Meridian ORIN",
    "[FLIGHT GRIP] KXR Meridian VESK",
    "[FLIGHT GRIP] KXR Sarvik-20 (Standard, LH, BE, R)",
    "[FLIGHT GRIP] KXR Sarvik-20 (LH ALPS)",
    "[FLIGHT GRIP] KXR Sarvik-20R2",
    "[FLIGHT GRIP] KXR Brannok Grip",
    "[FLIGHT GRIP] KXR K.R.Z Q9",
    "[FLIGHT GRIP] TM Cougar",
    "[FLIGHT GRIP] TM Warthog/FA-18",
    "[COLLECTIVE GRIP] KXR Toska-30",
    "[COLLECTIVE GRIP] KXR Vireo-40",
    "[COLLECTIVE GRIP] KXR Corvus-70 (No Mode Modifier)",
    "[COLLECTIVE GRIP] KXR Corvus-70 (Hold Modifiers)",
};

// the rotor bases take no Sarvik-20R2, K.R.Z or TM grips
const std::vector<std::string_view> kNotOnRotor {
    "[FLIGHT GRIP] KXR Sarvik-20R2",
    "[FLIGHT GRIP] KXR K.R.Z Q9",
    "[FLIGHT GRIP] TM Cougar",
    "[FLIGHT GRIP] TM Warthog/FA-18",
};

// A key's share of the USB product id. It is not the stored preset code, which is an index into
// the vocabulary and fits one byte; these values reach 1000 and may repeat.
struct Code {
    std::string_view key;
    int code;
};

// Bases lie at least 100 apart, which leaves room for the grip codes 1 to 13 without two bases
// overlapping. The throttle bases are absent on purpose of the sum: they count 0, and their grip
// codes 401 to 408 fill the free 400 range alone. The two rudder bases share 500 and are told
// apart by their grip codes, 1 and 2 against 3 to 6.
const std::array kBaseCodes {
    Code { "[FLIGHT BASE] KXR Sarvik-20", 100 },
    Code { "[FLIGHT BASE] KXR Brannok", 200 },
    Code { "[FLIGHT BASE] KXR Sarvik-20R2", 300 },
    Code { "[RUDDER] KXR-FNL Rudder Pedals", 500 },
    Code { "[RUDDER] KXR Rudder Pedals Base", 500 },
    Code { "[PANEL] KXR Panel Base", 600 },
    Code { "[ROTOR BASE] KXR Rotor HLD Base", 700 },
    Code { "[ROTOR BASE] KXR Rotor Plus HLD Base", 800 },
    Code { "[FLIGHT BASE] KXR Sarvik-20R3", 900 },
    Code { "[FLIGHT BASE] KXR Brannok-D", 1000 },
};

// Small codes repeat between families, so a code means something only together with its base: 1 is
// 501 on a rudder, 601 on a panel and 101 on a Sarvik-20 base. Within the flight grips, the two
// Sarvik-20 variants share 1 and the two Corvus-70 variants share 13, so their product ids cannot
// tell them apart.
const std::array kGripCodes {
    Code { "[THROTTLE] KXR Sarvik-20 (5-Way Mode Modifier)", 401 },
    Code { "[THROTTLE] KXR Sarvik-20 (No Mode Modifier)", 402 },
    Code { "[THROTTLE] KXR Sarvik-20R (5-Way Mode Modifier)", 403 },
    Code { "[THROTTLE] KXR Sarvik-20R (No Mode Modifier)", 404 },
    Code { "[THROTTLE] KXR Sarvik-20R2 (5-Way Mode Modifier)", 405 },
    Code { "[THROTTLE] KXR Sarvik-20R2 (No Mode Modifier)", 406 },
    Code { "[THROTTLE] KXR Sarvik-20R3 (5-Way Mode Modifier)", 407 },
    Code { "[THROTTLE] KXR Sarvik-20R3 (No Mode Modifier)", 408 },
    Code { "[RUDDER] KXR-FNL Rudder Pedals (1 axis)", 1 },
    Code { "[RUDDER] KXR-FNL Rudder Pedals (3 axes)", 2 },
    Code { "[RUDDER] KXR Rudder Pedals Brannok (1 axis)", 3 },
    Code { "[RUDDER] KXR Rudder Pedals Dunmar (3 axes)", 4 },
    Code { "[RUDDER] KXR Dunmar-TX Rudder Pedals (USB Joystick mode)", 5 },
    Code { "[RUDDER] KXR Dunmar-TX Rudder Pedals (OUT Slave mode)", 6 },
    Code { "[PANEL] KXR Control Panel 1 (USB Joystick mode)", 1 },
    Code { "[PANEL] KXR Control Panel 1 (OUT Slave mode)", 2 },
    Code { "[PANEL] KXR Control Panel 2 (USB Joystick mode)", 3 },
    Code { "[PANEL] KXR Control Panel 2 (OUT Slave mode)", 4 },
    Code { "[PANEL] KXR Toska-30 Panel (USB Joystick mode)", 5 },
    Code { "[PANEL] KXR Toska-30 Panel (OUT Slave mode)", 6 },
    Code { "[FLIGHT GRIP] KXR Sarvik-20 (Standard, LH, BE, R)", 1 },
    Code { "[FLIGHT GRIP] KXR Sarvik-20 (LH ALPS)", 1 },
    Code { "[FLIGHT GRIP] KXR Sarvik-20R2", 2 },
    Code { "[FLIGHT GRIP] KXR Meridian ORIN", 3 },
    Code { "[FLIGHT GRIP] KXR Meridian VESK", 4 },
    Code { "[FLIGHT GRIP] KXR Brannok Grip", 5 },
    Code { "[FLIGHT GRIP] KXR K.R.Z Q9", 6 },
    Code { "[COLLECTIVE GRIP] KXR Toska-30", 7 },
    Code { "[COLLECTIVE GRIP] KXR Vireo-40", 8 },
    Code { "[FLIGHT GRIP] TM Warthog/FA-18", 9 },
    Code { "[FLIGHT GRIP] TM Cougar", 10 },
    Code { "[FLIGHT GRIP] KXR Meridian ORIN Vantor L", 11 },
    Code { "[FLIGHT GRIP] KXR Meridian ORIN Vantor R", 12 },
    Code { "[COLLECTIVE GRIP] KXR Corvus-70 (No Mode Modifier)", 13 },
    Code { "[COLLECTIVE GRIP] KXR Corvus-70 (Hold Modifiers)", 13 },
};

// The USB name that belongs to a base key or, for panels and the Dunmar-TX pedals, to a grip key.
struct Name {
    std::string_view key;
    std::string_view name;
};

// Panels are named by their grip key in both modes, and "[PANEL] KXR Panel Base" has no entry. The
// Dunmar-TX keys give a name of their own beside that of their rudder base. Names should stay
// within the 25 characters the controller keeps.
const std::array kUsbNames {
    Name { "[FLIGHT BASE] KXR Sarvik-20", "KXR Stick SV-20" },
    Name { "[FLIGHT BASE] KXR Brannok", "KXR Stick Brannok" },
    Name { "[FLIGHT BASE] KXR Brannok-D", "KXR Stick Brannok-D" },
    Name { "[FLIGHT BASE] KXR Sarvik-20R2", "KXR Stick SV-20R2" },
    Name { "[FLIGHT BASE] KXR Sarvik-20R3", "KXR Stick SV-20R3" },
    Name { "[ROTOR BASE] KXR Rotor HLD Base", "KXR Rotor HLD" },
    Name { "[ROTOR BASE] KXR Rotor Plus HLD Base", "KXR Rotor HLD PLUS" },
    Name { "[RUDDER] KXR-FNL Rudder Pedals", "FNL Rudder V3" },
    Name { "[RUDDER] KXR Rudder Pedals Base", "KXR Rudder Pedals" },
    Name { "[THROTTLE] KXR Sarvik-20", "KXR Throttle SV-20" },
    Name { "[THROTTLE] KXR Sarvik-20R", "KXR Throttle SV-20R" },
    Name { "[THROTTLE] KXR Sarvik-20R2", "KXR Throttle SV-20R2" },
    Name { "[THROTTLE] KXR Sarvik-20R3", "KXR Throttle SV-20R3" },
    Name { "[PANEL] KXR Control Panel 1 (USB Joystick mode)", "KXR Panel #1" },
    Name { "[PANEL] KXR Control Panel 1 (OUT Slave mode)", "KXR Panel #1" },
    Name { "[PANEL] KXR Control Panel 2 (USB Joystick mode)", "KXR Panel #2" },
    Name { "[PANEL] KXR Control Panel 2 (OUT Slave mode)", "KXR Panel #2" },
    Name { "[PANEL] KXR Toska-30 Panel (USB Joystick mode)", "KXR Toska-30 Panel" },
    Name { "[PANEL] KXR Toska-30 Panel (OUT Slave mode)", "KXR Toska-30 Panel" },
    Name { "[RUDDER] KXR Dunmar-TX Rudder Pedals (USB Joystick mode)", "KXR Dunmar-TX Rudder" },
    Name { "[RUDDER] KXR Dunmar-TX Rudder Pedals (OUT Slave mode)", "KXR Dunmar-TX Rudder" },
};

// Exact, case-sensitive match. 0 for an unknown key looks the same as "adds nothing", which is
// what lets throttle bases go without an entry. A template because the two tables are arrays of
// different length.
template <typename Table> int codeOf(const Table &table, std::string_view key)
{
    for (const Code &c : table)
        if (c.key == key)
            return c.code;
    return 0;
}

bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

} // namespace

// Returns a copy, so a caller may sort or extend its list without changing the table. A text such
// as "---" matches no row and gives an empty list.
std::vector<std::string_view> basesOffered(std::string_view pcb)
{
    for (const PcbBases &entry : pcbBases())
        if (entry.pcb == pcb)
            return entry.bases;
    return {};
}

// Flight, rotor and throttle bases are recognised by their bracketed tag, so a new one of these
// needs no branch here. Rudder and panel bases are matched by their full key and need their own.
std::vector<std::string_view> gripsOffered(std::string_view base)
{
    if (contains(base, "[FLIGHT BASE]"))
        return kFlightGrips;
    if (contains(base, "[ROTOR BASE]")) {
        std::vector<std::string_view> grips;
        // Filters the common list and keeps its order: 15 grips less the 4 excluded leave 11. An
        // excluded key that is spelled differently from the common list would simply stay on
        // offer.
        for (std::string_view g : kFlightGrips)
            if (std::find(kNotOnRotor.begin(), kNotOnRotor.end(), g) == kNotOnRotor.end())
                grips.push_back(g);
        return grips;
    }
    if (contains(base, "[THROTTLE] ")) {
        // "[THROTTLE] KXR Sarvik-20R" must not pick up the R2 and R3 keys
        const std::string prefix = std::string(base) + " (";
        std::vector<std::string_view> grips;
        // The throttle grips come from the vocabulary, in its order, not from kGripCodes. A new
        // throttle key therefore needs both: the vocabulary to be offered here and kGripCodes to
        // get a product id other than 0.
        for (std::string_view g : vocab::kGripKeys.items())
            if (g.starts_with(prefix))
                grips.push_back(g);
        return grips;
    }
    if (base == "[RUDDER] KXR-FNL Rudder Pedals")
        return { "[RUDDER] KXR-FNL Rudder Pedals (1 axis)", "[RUDDER] KXR-FNL Rudder Pedals (3 axes)" };
    if (base == "[RUDDER] KXR Rudder Pedals Base")
        return { "[RUDDER] KXR Rudder Pedals Brannok (1 axis)", "[RUDDER] KXR Rudder Pedals Dunmar (3 axes)",
            "[RUDDER] KXR Dunmar-TX Rudder Pedals (USB Joystick mode)",
            "[RUDDER] KXR Dunmar-TX Rudder Pedals (OUT Slave mode)" };
    if (base == "[PANEL] KXR Panel Base")
        return { "[PANEL] KXR Control Panel 1 (USB Joystick mode)", "[PANEL] KXR Control Panel 1 (OUT Slave mode)",
            "[PANEL] KXR Control Panel 2 (USB Joystick mode)", "[PANEL] KXR Control Panel 2 (OUT Slave mode)",
            "[PANEL] KXR Toska-30 Panel (USB Joystick mode)", "[PANEL] KXR Toska-30 Panel (OUT Slave mode)" };
    return {};
}

// The base must match in full, so "[THROTTLE] KXR Sarvik-20R" gets no panel although R2 and R3 do.
bool panelOffered(std::string_view base)
{
    static constexpr std::array kWithPanel { "[FLIGHT BASE] KXR Sarvik-20R2"sv, "[FLIGHT BASE] KXR Sarvik-20R3"sv,
        "[FLIGHT BASE] KXR Brannok-D"sv, "[THROTTLE] KXR Sarvik-20R2"sv, "[THROTTLE] KXR Sarvik-20R3"sv,
        "[ROTOR BASE] KXR Rotor HLD Base"sv, "[ROTOR BASE] KXR Rotor Plus HLD Base"sv };
    return std::find(kWithPanel.begin(), kWithPanel.end(), base) != kWithPanel.end();
}

std::vector<std::string_view> panelsOffered(std::string_view base)
{
    if (!panelOffered(base))
        return {};
    // Entry 0 of the key table is left out, so the first panel offered is the one with stored code
    // 1. The table must hold at least that one entry for the range to be valid.
    const auto keys = vocab::kPanelKeys.items();
    return { keys.begin() + 1, keys.end() };
}

// The base matters for KXR.CNT.V08 alone; there an empty or unknown base counts like the others
// and gives 5 and 7. An unknown PCB gives 0 and 0.
PortPair portPair(std::string_view pcb, std::string_view base)
{
    if (pcb == "KXR.CNT.V03")
        return { 6, 0 };
    if (pcb == "KXR.CNT.V04")
        return { 4, 0 };
    if (pcb == "FNL-KXR.RDR" || pcb == "KXR.CNT.V05" || pcb == "KXR.CNT.V06" || pcb == "KXR.CNT.V07")
        return { 5, 0 };
    if (pcb == "KXR.CNT.LITE" || pcb == "KXR.CNT.LITE5/6")
        return { 5, 6 };
    if (pcb == "KXR.CNT.V08")
        return { 5, base == "[THROTTLE] KXR Sarvik-20R" ? 5 : 7 };
    return { 0, 0 };
}

int baseProductCode(std::string_view base)
{
    return codeOf(kBaseCodes, base);
}

int gripProductCode(std::string_view grip)
{
    return codeOf(kGripCodes, grip);
}

// Adds base, grip and side offset. Sarvik-20R2 with the VESK grip is 300 + 4 = 304, so "0130"
// before the side offset; a Sarvik-20R2 throttle with the 5-way modifier is 0 + 405, so "0195".
// Two unknown keys leave just the side offset.
std::string productId(std::string_view base, std::string_view grip, identity::Side side)
{
    const unsigned id = static_cast<unsigned>(baseProductCode(base) + gripProductCode(grip));
    char text[8];
    // The mask keeps the sum to four hex digits, so the text and its closing zero fit the buffer.
    std::snprintf(text, sizeof text, "%04X", (id + identity::sideOffset(side)) & 0xFFFFU);
    return text;
}

// Empty for keys without a name, for example "[RUDDER] KXR Rudder Pedals Brannok (1 axis)", whose
// name is found under its base key instead.
std::string_view usbName(std::string_view key)
{
    for (const Name &n : kUsbNames)
        if (n.key == key)
            return n.name;
    return {};
}

// The mode is read from the words in the key's closing brackets. -1 means that the key does not
// say, so it must be tested before the result is used as a list index.
int deviceModeOfKey(std::string_view key)
{
    if (contains(key, "USB Joystick mode"))
        return 0;
    if (contains(key, "OUT Slave mode"))
        return 1;
    return -1;
}

// The pointer leads into the container that basePresets() returns, so that container must outlive
// the call and stay unchanged while the pointer is in use. Null when no preset has exactly this
// key.
const BasePreset *basePreset(std::string_view key)
{
    for (const BasePreset &p : basePresets())
        if (p.key == key)
            return &p;
    return nullptr;
}

// Same lookup and same lifetime rule as basePreset, over the keyPresets() container.
const KeyPreset *keyPreset(std::string_view key)
{
    for (const KeyPreset &p : keyPresets())
        if (p.key == key)
            return &p;
    return nullptr;
}

} // namespace kxr::presets
