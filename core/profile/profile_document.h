#pragma once

#include "core/profile/caption_translation.h"
#include "core/profile/profile_schema.h"

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kxr {

// One control's state: its value, and the parts of its look that editing changes at run time
// (the wizard's selector items, the axis-button ranges), so that a snapshot brings them back too.
struct ControlState {
    ControlValue value;
    ItemList items;
    double minimum = 0;
    double maximum = 0;

    friend bool operator==(const ControlState &a, const ControlState &b)
    {
        return a.value == b.value && a.minimum == b.minimum && a.maximum == b.maximum
            && (a.items == b.items || (a.items && b.items && *a.items == *b.items));
    }
};

// A grid of text cells; row 0 holds the captions.
struct TextTable {
    std::size_t columns = 0;
    std::size_t rows = 0;
    std::vector<std::string> cells; // row-major

    const std::string &at(std::size_t row, std::size_t column) const { return cells[row * columns + column]; }
    std::string &at(std::size_t row, std::size_t column) { return cells[row * columns + column]; }
    friend bool operator==(const TextTable &, const TextTable &) = default;
};

struct ControlChange {
    std::size_t control; // index into profileSchema().controls
    ControlState before;
    ControlState after;
};

struct CellChange {
    TableId table;
    std::size_t row;
    std::size_t column;
    std::string before;
    std::string after;
};

using DocumentChange = std::variant<ControlChange, CellChange>;

// A whole decimal number as cells and files hold it (blanks around, an optional "+"), or nothing.
std::optional<long long> parseDecimal(std::string_view text);

// The profile as the user edits it: every control by name and the two tables. The image
// conversions, the exchange file, the presets and the windows all work on this one model; the
// windows listen to it and refresh from the changes it reports.
class ProfileDocument {
public:
    // Everything that makes up a profile; a value, so a copy is a snapshot.
    struct State {
        std::vector<ControlState> controls;
        TextTable axes;
        TextTable buttons;
        friend bool operator==(const State &, const State &) = default;
    };

    using Listener = std::function<void(const DocumentChange &)>;
    using ListenerId = std::size_t;

    ProfileDocument(); // the empty profile
    // Copies hold the profile, not the listeners.
    ProfileDocument(const ProfileDocument &other)
        : m_state(other.m_state)
    {
    }
    ProfileDocument &operator=(const ProfileDocument &other);

    friend bool operator==(const ProfileDocument &a, const ProfileDocument &b) { return a.m_state == b.m_state; }

    ListenerId addListener(Listener listener);
    void removeListener(ListenerId id);

    // Both report every control and cell that differs, so undo and the windows see one kind of change.
    State snapshot() const { return m_state; }
    void restore(const State &state);
    void reset();
    static const State &emptyState();

    const ControlDefinition &definition(std::size_t control) const { return profileSchema().controls[control]; }
    const ControlState &state(std::size_t control) const { return m_state.controls[control]; }

    const std::string &text(TextControl c) const { return m_state.controls[c.index].value.text; }
    void setText(TextControl c, std::string text);

    double digit(DigitControl c) const { return m_state.controls[c.index].value.number; }
    // Kept within the control's range, as the spin edits do.
    void setDigit(DigitControl c, double value);
    void setRange(DigitControl c, double minimum, double maximum);

    bool checked(CheckControl c) const { return m_state.controls[c.index].value.checked; }
    void setChecked(CheckControl c, bool checked);

    // -1 when nothing is selected.
    int selected(SelectControl c) const { return m_state.controls[c.index].value.index; }
    // Empty when nothing is selected.
    std::string_view selectedText(SelectControl c) const;
    const std::vector<std::string> &items(SelectControl c) const { return *m_state.controls[c.index].items; }
    // An index outside the items leaves nothing selected.
    void select(SelectControl c, int index);
    // The item equal to the text, letter case ignored; nothing selected when none matches.
    bool selectText(SelectControl c, std::string_view text);
    // New items clear the selection.
    void setItems(SelectControl c, std::vector<std::string> items);

    Rgb colour(ColorControl c) const { return m_state.controls[c.index].value.colour; }
    int tag(ColorControl c) const { return m_state.controls[c.index].value.tag; }
    void setColour(ColorControl c, Rgb colour);
    void setTag(ColorControl c, int tag);

    // The value as a file holds it (`Data`, and `Tag` for colour buttons), by the control's kind.
    std::string data(std::size_t control) const;
    std::string tagData(std::size_t control) const;
    // Reads `Data` (and `Tag`) back by the control's kind.
    void setData(std::size_t control, std::string_view data, std::string_view tag = {});

    const TextTable &table(TableId id) const { return id == TableId::Axes ? m_state.axes : m_state.buttons; }
    const std::string &cell(TableId id, std::size_t row, std::size_t column) const;
    void setCell(TableId id, std::size_t row, std::size_t column, std::string text);
    // Exchanges the cells of columns first..last of two rows (the row operations' up and down).
    void swapRowCells(TableId id, std::size_t a, std::size_t b, std::size_t first, std::size_t last);
    // The column whose caption (row 0) equals the text, searching in creation order; nothing when
    // no caption matches.
    std::optional<std::size_t> columnIndexByCaption(TableId id, std::string_view caption) const;
    // Show the captions of a translation in row 0.
    void applyCaptions(TableId id, const CaptionTranslation &translation);

private:
    void changeControl(std::size_t index, ControlState next);
    void notify(const DocumentChange &change);
    void captionsChanged() { m_captionColumns = {}; }

    State m_state;
    // Caption to column per table, made when first asked and dropped when a caption changes: the
    // tables' rules look up some thirty captions at a time, for every cell a load writes. Like
    // the rest of the document it belongs to one thread.
    using CaptionColumns = std::map<std::string, std::size_t, std::less<>>;
    mutable std::array<std::optional<CaptionColumns>, 2> m_captionColumns;
    std::vector<std::pair<ListenerId, Listener>> m_listeners;
    ListenerId m_nextListener = 1;
};

} // namespace kxr
