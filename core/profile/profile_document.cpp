/*
 * Holds the state of a profile: one entry per schema control plus the axes and buttons tables, all
 * starting from one shared empty state. Control setters copy the entry, alter the copy and hand it
 * to changeControl(), while cells go through setCell(). Both ignore a value that is already there
 * and tell listeners only once the new one is stored. Caption lookups use a map built on demand,
 * so code that replaces row 0 has to call captionsChanged().
 */
#include "core/profile/profile_document.h"

#include "core/profile/table_marks.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace kxr {

namespace {

// Folds only A to Z; other bytes, such as accented letters in UTF-8, must match exactly. The sizes
// are compared first because this form of std::equal reads as many characters from b as a has.
bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

TextTable emptyAxesTable(const TableDefinition &table)
{
    TextTable t { table.columns, table.rows,
        std::vector<std::string>(table.columns * table.rows, std::string(kEmptyCell)) };
    for (std::size_t c = 0; c < table.columns; ++c)
        t.at(0, c) = kAxesCaptions[c];
    // Rows 1 to 8 become P1 to P8 and numbering then starts again, so row 11 is S3.
    for (std::size_t r = 1; r < table.rows; ++r)
        t.at(r, 0) = r <= 8 ? numberedName("P", static_cast<int>(r)) : numberedName("S", static_cast<int>(r - 8));
    return t;
}

TextTable emptyButtonsTable(const TableDefinition &table)
{
    TextTable t { table.columns, table.rows,
        std::vector<std::string>(table.columns * table.rows, std::string(kEmptyCell)) };
    for (std::size_t c = 0; c < table.columns; ++c)
        t.at(0, c) = kButtonsCaptions[c];
    for (std::size_t r = 1; r < table.rows; ++r)
        t.at(r, 0) = numberedName("Button ", static_cast<int>(r));
    return t;
}

// Ends the program instead of throwing or asserting, so a wrong cell index also stops builds that
// have asserts switched off.
[[noreturn]] void cellOutOfRange(const TableDefinition &table, std::size_t row, std::size_t column)
{
    std::fprintf(stderr, "kxr: no cell %zu,%zu in %s\n", row, column, table.name.c_str());
    std::abort();
}

} // namespace

const ProfileDocument::State &ProfileDocument::emptyState()
{
    // Built once, on first use, and then shared as the source for new documents and for reset().
    static const State empty = [] {
        const ProfileSchema &schema = profileSchema();
        State s;
        s.controls.reserve(schema.controls.size());
        for (const ControlDefinition &definition : schema.controls)
            s.controls.push_back(
                ControlState { definition.reset, definition.items, definition.minimum, definition.maximum });
        s.axes = emptyAxesTable(schema.table(TableId::Axes));
        s.buttons = emptyButtonsTable(schema.table(TableId::Buttons));
        return s;
    }();
    return empty;
}

// The whole text has to be a number once outer spaces and tabs are gone: " +42 " gives 42, while
// "12.5", "12a", an empty text and a value too large for long long give nullopt.
std::optional<long long> parseDecimal(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // std::from_chars accepts a minus sign but no plus, so the plus is taken off here.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

ProfileDocument::ProfileDocument()
    : m_state(emptyState())
{
}

ProfileDocument &ProfileDocument::operator=(const ProfileDocument &other)
{
    // Only the state is copied: this document keeps its own listeners and does not tell them. The
    // caption row came along with the state, so the cached column lookup has to go.
    if (this != &other) {
        m_state = other.m_state;
        captionsChanged();
    }
    return *this;
}

ProfileDocument::ListenerId ProfileDocument::addListener(Listener listener)
{
    // Ids only count up, so the id of a removed listener is not handed out again.
    const ListenerId id = m_nextListener++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void ProfileDocument::removeListener(ListenerId id)
{
    std::erase_if(m_listeners, [id](const auto &entry) { return entry.first == id; });
}

void ProfileDocument::notify(const DocumentChange &change)
{
    for (std::size_t i = 0; i < m_listeners.size(); ++i)
        m_listeners[i].second(change);
}

void ProfileDocument::restore(const State &state)
{
    assert(state.controls.size() == m_state.controls.size());
    // With nobody listening the state is copied in one go; otherwise each difference is applied
    // and reported by itself, controls first. A listener called midway therefore still sees old
    // values in the entries that follow.
    if (m_listeners.empty()) {
        m_state = state;
        captionsChanged();
        return;
    }
    for (std::size_t i = 0; i < state.controls.size(); ++i) {
        // Passes the whole entry, so value, item list and bounds return together; setDigit() would
        // clamp the value to the bounds being replaced.
        if (!(m_state.controls[i] == state.controls[i]))
            changeControl(i, state.controls[i]);
    }
    for (TableId id : { TableId::Axes, TableId::Buttons }) {
        const TextTable &from = id == TableId::Axes ? state.axes : state.buttons;
        const TextTable &to = table(id);
        for (std::size_t r = 0; r < from.rows; ++r) {
            for (std::size_t c = 0; c < from.columns; ++c) {
                if (to.at(r, c) != from.at(r, c))
                    setCell(id, r, c, from.at(r, c));
            }
        }
    }
}

void ProfileDocument::reset()
{
    restore(emptyState());
}

void ProfileDocument::changeControl(std::size_t index, ControlState next)
{
    ControlState &current = m_state.controls[index];
    if (current == next)
        return;
    if (m_listeners.empty()) {
        current = std::move(next);
        return;
    }
    // Built before the assignment, while current still holds the old state.
    ControlChange change { index, current, next };
    current = std::move(next);
    notify(change);
}

void ProfileDocument::setText(TextControl c, std::string text)
{
    ControlState next = m_state.controls[c.index];
    next.value.text = std::move(text);
    changeControl(c.index, std::move(next));
}

void ProfileDocument::setDigit(DigitControl c, double value)
{
    ControlState next = m_state.controls[c.index];
    // Bounds apply only when the maximum is above the minimum, so 0 and 0 mean no limit. With 0 to
    // 100, a value of 150 is stored as 100.
    if (next.maximum > next.minimum)
        value = std::clamp(value, next.minimum, next.maximum);
    next.value.number = value;
    changeControl(c.index, std::move(next));
}

void ProfileDocument::setRange(DigitControl c, double minimum, double maximum)
{
    ControlState next = m_state.controls[c.index];
    next.minimum = minimum;
    next.maximum = maximum;
    // The value is fitted to the new bounds within the same change, so listeners get one report:
    // 80 under a new range of 0 to 50 becomes 50.
    if (maximum > minimum)
        next.value.number = std::clamp(next.value.number, minimum, maximum);
    changeControl(c.index, std::move(next));
}

void ProfileDocument::setChecked(CheckControl c, bool checked)
{
    ControlState next = m_state.controls[c.index];
    next.value.checked = checked;
    changeControl(c.index, std::move(next));
}

// The view points into the control's item list, so copy it before setItems() can replace that
// list. No selection gives an empty view.
std::string_view ProfileDocument::selectedText(SelectControl c) const
{
    const ControlState &s = m_state.controls[c.index];
    return s.value.index >= 0 ? std::string_view((*s.items)[static_cast<std::size_t>(s.value.index)])
                              : std::string_view();
}

void ProfileDocument::select(SelectControl c, int index)
{
    ControlState next = m_state.controls[c.index];
    // An index outside the list becomes -1, which selectedText() relies on when it indexes without
    // a check.
    next.value.index = index >= 0 && static_cast<std::size_t>(index) < next.items->size() ? index : -1;
    changeControl(c.index, std::move(next));
}

bool ProfileDocument::selectText(SelectControl c, std::string_view text)
{
    const std::vector<std::string> &list = items(c);
    const auto it = std::find_if(
        list.begin(), list.end(), [&](const std::string &item) { return equalIgnoringCase(item, text); });
    // The first match wins; unknown text clears the selection instead of keeping the old one, and
    // the caller learns of it from the result.
    select(c, it == list.end() ? -1 : static_cast<int>(it - list.begin()));
    return it != list.end();
}

void ProfileDocument::setItems(SelectControl c, std::vector<std::string> items)
{
    ControlState next = m_state.controls[c.index];
    next.items = std::make_shared<const std::vector<std::string>>(std::move(items));
    // The old position has no meaning in the new list, so the caller has to select again
    // afterwards.
    next.value.index = -1;
    changeControl(c.index, std::move(next));
}

void ProfileDocument::setColour(ColorControl c, Rgb colour)
{
    ControlState next = m_state.controls[c.index];
    next.value.colour = colour;
    changeControl(c.index, std::move(next));
}

void ProfileDocument::setTag(ColorControl c, int tag)
{
    ControlState next = m_state.controls[c.index];
    next.value.tag = tag;
    changeControl(c.index, std::move(next));
}

std::string ProfileDocument::data(std::size_t control) const
{
    const ControlValue &v = m_state.controls[control].value;
    switch (definition(control).kind) {
    case ControlKind::Text:
        return v.text;
    case ControlKind::Digit:
        // Cuts toward zero: 2.9 gives 2 and -2.7 gives -2.
        return std::to_string(static_cast<long long>(std::trunc(v.number)));
    case ControlKind::Check:
        return v.checked ? "true" : "false";
    case ControlKind::Select:
        return std::string(selectedText(SelectControl { control }));
    case ControlKind::Color:
        return std::to_string(colourCode(v.colour));
    }
    return {};
}

// Empty for every kind but colours; documentDifferences() uses that to tell whether to add a tag.
std::string ProfileDocument::tagData(std::size_t control) const
{
    return definition(control).kind == ControlKind::Color ? std::to_string(m_state.controls[control].value.tag)
                                                          : std::string();
}

void ProfileDocument::setData(std::size_t control, std::string_view data, std::string_view tag)
{
    switch (definition(control).kind) {
    case ControlKind::Text:
        setText(TextControl { control }, std::string(data));
        break;
    case ControlKind::Digit:
        // Unreadable text counts as 0, which setDigit() then fits to the control's bounds, so a
        // range of 5 to 10 stores 5.
        setDigit(DigitControl { control }, static_cast<double>(parseDecimal(data).value_or(0)));
        break;
    case ControlKind::Check:
        // Only the exact text data() writes for a ticked box sets it; "True" or "1" clears it.
        setChecked(CheckControl { control }, data == "true");
        break;
    case ControlKind::Select:
        selectText(SelectControl { control }, data);
        break;
    case ControlKind::Color: {
        // tag first, then colour, as the buttons take them
        const long long t = parseDecimal(tag).value_or(0);
        // Clamped before the narrowing cast, so 5000000000 is stored as 2147483647 and not as some
        // wrapped value.
        setTag(ColorControl { control }, static_cast<int>(std::clamp<long long>(t, INT32_MIN, INT32_MAX)));
        const long long code = parseDecimal(data).value_or(0);
        setColour(ColorControl { control }, colourOfCode(static_cast<std::uint8_t>(code & kColourCodeMask)));
        break;
    }
    }
}

const std::string &ProfileDocument::cell(TableId id, std::size_t row, std::size_t column) const
{
    const TextTable &t = table(id);
    if (row >= t.rows || column >= t.columns)
        cellOutOfRange(profileSchema().table(id), row, column);
    return t.at(row, column);
}

void ProfileDocument::setCell(TableId id, std::size_t row, std::size_t column, std::string text)
{
    TextTable &t = id == TableId::Axes ? m_state.axes : m_state.buttons;
    if (row >= t.rows || column >= t.columns)
        cellOutOfRange(profileSchema().table(id), row, column);
    std::string &current = t.at(row, column);
    if (current == text)
        return;
    // Comes before the listeners run, so one that looks up a column by caption gets the new text.
    if (row == 0)
        captionsChanged();
    if (m_listeners.empty()) {
        current = std::move(text);
        return;
    }
    CellChange change { id, row, column, current, text };
    current = std::move(text);
    notify(change);
}

// Swaps the columns first to last, both included. Each half is a setCell() of its own, so a
// listener called between the two sees the lower row's value in both rows.
void ProfileDocument::swapRowCells(TableId id, std::size_t a, std::size_t b, std::size_t first, std::size_t last)
{
    for (std::size_t c = first; c <= last; ++c) {
        // Has to be a copy: cell() returns a reference to the very cell the next line overwrites.
        std::string upper = cell(id, a, c);
        setCell(id, a, c, cell(id, b, c));
        setCell(id, b, c, std::move(upper));
    }
}

std::optional<std::size_t> ProfileDocument::columnIndexByCaption(TableId id, std::string_view caption) const
{
    // the grids never had more than 101 columns; captions beyond are not searched
    constexpr std::size_t kMaxColumns = 101;
    auto &columns = m_captionColumns[id == TableId::Axes ? 0 : 1];
    // Built at the first lookup after the captions changed and then reused. It holds the captions
    // as row 0 shows them, so after a translation the canonical text may no longer be found.
    if (!columns) {
        const TextTable &t = table(id);
        columns.emplace();
        for (std::size_t c = 0; c < std::min(t.columns, kMaxColumns); ++c)
            columns->emplace(t.at(0, c), c); // a caption met again keeps its first column
    }
    const auto it = columns->find(caption);
    if (it == columns->end())
        return std::nullopt;
    return it->second;
}

void ProfileDocument::applyCaptions(TableId id, const CaptionTranslation &translation)
{
    // Stops at the shorter of the two, so columns without a translation entry keep their caption.
    // Going through setCell() also drops the cached lookup and reports each caption that changed.
    const std::size_t columns = std::min(table(id).columns, translation.size());
    for (std::size_t c = 0; c < columns; ++c)
        setCell(id, 0, c, translation.shown(c));
}

} // namespace kxr
