#pragma once

#include "core/image/colour_code.h"
#include "core/profile/vocabulary.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kxr {

enum class ControlKind { Text, Digit, Check, Select, Color };
// The `Type` a file gives each kind: "Text", "Digit", "Check", "Select", "Color".
std::string_view kindName(ControlKind kind);

// The sections of an exchange file, in the order a file holds them.
enum class Section { Axes, AxesTable, Curves, Buttons, ButtonsTable, Output, Profile };
inline constexpr std::array<std::string_view, 7> kSectionNames { "AXES", "AXES_TABLE", "CURVES", "BUTTONS",
    "BUTTONS_TABLE", "OUTPUT", "PROFILE" };
inline std::string_view sectionName(Section s)
{
    return kSectionNames[static_cast<std::size_t>(s)];
}

using ItemList = std::shared_ptr<const std::vector<std::string>>;

// The value of one control; only the members of its kind mean anything.
struct ControlValue {
    std::string text; // Text
    double number = 0; // Digit
    int index = -1; // Select: -1 is no selection
    bool checked = false; // Check
    Rgb colour {}; // Color
    int tag = 0; // Color: an LED target for mode colours

    friend bool operator==(const ControlValue &, const ControlValue &) = default;
};

struct ControlDefinition {
    std::string name;
    ControlKind kind;
    bool stored; // held in an exchange file; the others are read and written by the image conversions only
    ItemList items; // Select
    double minimum = 0; // Digit
    double maximum = 0;
    ControlValue reset; // what an empty profile holds
};

struct GroupDefinition {
    Section section;
    std::string name;
    std::vector<std::size_t> controls; // indices into ProfileSchema::controls, declaration order
};

enum class TableId { Axes, Buttons };

struct TableDefinition {
    TableId id;
    Section section;
    std::string name;
    std::size_t columns;
    std::size_t rows; // caption row included
};

struct ProfileSchema {
    std::vector<ControlDefinition> controls; // stored ones first
    std::size_t storedCount = 0;
    std::vector<GroupDefinition> groups;
    std::array<TableDefinition, 2> tables;

    std::optional<std::size_t> find(std::string_view name) const;
    const TableDefinition &table(TableId id) const { return tables[static_cast<std::size_t>(id)]; }

    std::vector<std::pair<std::string, std::size_t>> sortedNames; // for find()
};

const ProfileSchema &profileSchema();

// A control found by name with its kind checked. A typo or a kind mismatch aborts with the
// name: writing nothing silently is the fault this guards against.
template <ControlKind K> struct ControlHandle {
    std::size_t index;
};
using TextControl = ControlHandle<ControlKind::Text>;
using DigitControl = ControlHandle<ControlKind::Digit>;
using CheckControl = ControlHandle<ControlKind::Check>;
using SelectControl = ControlHandle<ControlKind::Select>;
using ColorControl = ControlHandle<ControlKind::Color>;

std::size_t controlIndex(std::string_view name, ControlKind kind);

template <ControlKind K> ControlHandle<K> control(std::string_view name)
{
    return ControlHandle<K> { controlIndex(name, K) };
}
inline TextControl textControl(std::string_view name)
{
    return control<ControlKind::Text>(name);
}
inline DigitControl digitControl(std::string_view name)
{
    return control<ControlKind::Digit>(name);
}
inline CheckControl checkControl(std::string_view name)
{
    return control<ControlKind::Check>(name);
}
inline SelectControl selectControl(std::string_view name)
{
    return control<ControlKind::Select>(name);
}
inline ColorControl colorControl(std::string_view name)
{
    return control<ControlKind::Color>(name);
}

// Numbered control names as the pages spell them: ("ab_typ_", 3) -> "ab_typ_3",
// ("tgl_a_", 3, 2) -> "tgl_a_03", ("sr_", 1, 2, "_typ") -> "sr_01_typ".
std::string numberedName(std::string_view prefix, int n, int width = 1, std::string_view suffix = {});

} // namespace kxr
