/*
 * Turns changes to one document into steps that can be taken back and brought forward, by
 * comparing snapshots instead of recording each edit. A report from the document only raises
 * m_pending; commit(), called by the owner or by the outermost end(), compares the document with
 * m_committed and stores what differs. m_cursor splits m_steps into done and undone, and undo and
 * redo write a step under m_applying, so their own reports are not taken for edits. m_saved is a
 * second reference point, against which unsaved changes are measured.
 */
#include "core/profile/undo_history.h"

#include <cassert>
#include <utility>

namespace kxr {

UndoHistory::UndoHistory(ProfileDocument &doc, std::size_t limit)
    : m_doc(doc)
    , m_limit(limit)
    , m_committed(doc.snapshot())
    , m_saved(m_committed)
{
    m_listener = m_doc.addListener([this](const DocumentChange &) { onChange(); });
}

UndoHistory::~UndoHistory()
{
    // The listener captured this, so it must not outlive the object.
    m_doc.removeListener(m_listener);
}

void UndoHistory::onChange()
{
    // Only the first loose change of a batch calls the handler; the rest find m_pending set until
    // commit() clears it. Inside a step nothing is flagged, as the outermost end() commits anyway.
    if (m_applying || m_depth > 0 || m_pending)
        return;
    m_pending = true;
    if (m_onPending)
        m_onPending();
}

void UndoHistory::changed()
{
    if (m_onChanged)
        m_onChanged();
}

// Both states must have the same shape, since indices taken from the first are used on the second.
// With 5 columns, cell 12 is stored as row 2, column 2.
UndoHistory::Step UndoHistory::difference(const ProfileDocument::State &from, const ProfileDocument::State &to)
{
    Step step;
    for (std::size_t i = 0; i < from.controls.size(); ++i) {
        if (!(from.controls[i] == to.controls[i]))
            step.controls.push_back({ i, from.controls[i], to.controls[i] });
    }
    for (TableId id : { TableId::Axes, TableId::Buttons }) {
        const TextTable &a = id == TableId::Axes ? from.axes : from.buttons;
        const TextTable &b = id == TableId::Axes ? to.axes : to.buttons;
        // row 0 holds the captions, which follow the language and are no edit
        for (std::size_t i = a.columns; i < a.cells.size(); ++i) {
            if (a.cells[i] != b.cells[i])
                step.cells.push_back({ id, i / a.columns, i % a.columns, a.cells[i], b.cells[i] });
        }
    }
    return step;
}

UndoHistory::StepDescription UndoHistory::describe(const ProfileDocument::State &from, const ProfileDocument::State &to)
{
    ProfileDocument before;
    ProfileDocument after;
    before.restore(from);
    after.restore(to);
    const std::vector<ProfileDifference> differences = documentDifferences(before, after);
    StepDescription out;
    out.changes = differences.size();
    if (!differences.empty())
        out.first = differences.front();
    return out;
}

void UndoHistory::begin(std::string label)
{
    // Loose edits get their own step first. This has to come before m_label is set, since commit()
    // takes the label and would give it to them.
    if (m_depth == 0 && m_pending)
        commit();
    if (m_depth == 0)
        m_label = std::move(label);
    ++m_depth;
}

void UndoHistory::end()
{
    assert(m_depth > 0);
    if (--m_depth == 0)
        commit();
}

void UndoHistory::commit()
{
    m_pending = false;
    if (m_depth > 0)
        return;
    // compared whole rather than gathered from the reports, so a copy-assigned document is caught too
    std::string label = std::exchange(m_label, {});
    ProfileDocument::State now = m_doc.snapshot();
    Step step = difference(m_committed, now);
    // Leaving here keeps the undone steps, so an action that changed nothing does not cost the
    // user the redo.
    if (step.controls.empty() && step.cells.empty())
        return;
    step.description = describe(m_committed, now);
    step.description.label = std::move(label);
    // Undone steps are dropped: with 5 steps and the cursor at 3, the new one becomes the fourth
    // and the cursor ends at 4. Past the limit the oldest step goes, which is why the cursor is
    // set from the size.
    m_steps.resize(m_cursor);
    m_steps.push_back(std::move(step));
    if (m_steps.size() > m_limit)
        m_steps.erase(m_steps.begin());
    m_cursor = m_steps.size();
    m_committed = std::move(now);
    changed();
}

bool UndoHistory::canUndo() const
{
    return m_cursor > 0 || m_pending;
}

bool UndoHistory::canRedo() const
{
    return m_cursor < m_steps.size() && !m_pending;
}

void UndoHistory::patch(ProfileDocument::State &state, const Step &step)
{
    for (const ControlChange &c : step.controls)
        state.controls[c.control] = c.after;
    for (const CellChange &c : step.cells) {
        TextTable &t = c.table == TableId::Axes ? state.axes : state.buttons;
        t.at(c.row, c.column) = c.after;
    }
}

void UndoHistory::absorb(const std::function<void()> &change)
{
    commit(); // an edit waiting for its step gets it first
    const ProfileDocument::State before = m_doc.snapshot();
    const bool applying = std::exchange(m_applying, true);
    change();
    m_applying = applying;
    const Step step = difference(before, m_doc.snapshot());
    if (step.controls.empty() && step.cells.empty())
        return;
    // Only the cells and controls this change touched move in both reference states, so the next
    // commit() sees no difference there, while unsaved edits elsewhere still differ from m_saved.
    patch(m_committed, step);
    patch(m_saved, step);
    changed();
}

void UndoHistory::apply(const Step &step, bool forward)
{
    // on the document as it is, so the captions of a language switched since stay
    ProfileDocument::State target = m_doc.snapshot();
    for (const ControlChange &c : step.controls)
        target.controls[c.control] = forward ? c.after : c.before;
    for (const CellChange &c : step.cells) {
        TextTable &t = c.table == TableId::Axes ? target.axes : target.buttons;
        t.at(c.row, c.column) = forward ? c.after : c.before;
    }
    m_applying = true;
    m_doc.restore(target);
    m_applying = false;
    // The next commit() must compare with the restored state, or it would record the undo itself
    // as a new step.
    m_committed = std::move(target);
}

void UndoHistory::undo()
{
    if (m_depth > 0)
        return;
    commit();
    if (m_cursor == 0)
        return;
    --m_cursor;
    apply(m_steps[m_cursor], false);
    changed();
}

void UndoHistory::redo()
{
    if (m_depth > 0)
        return;
    commit();
    if (m_cursor == m_steps.size())
        return;
    apply(m_steps[m_cursor], true);
    ++m_cursor;
    changed();
}

std::optional<UndoHistory::StepDescription> UndoHistory::nextUndo() const
{
    if (m_pending && m_depth == 0) {
        // undo() would close these first and take them back
        StepDescription pending = describe(m_committed, m_doc.snapshot());
        if (pending.changes > 0)
            return pending;
    }
    if (m_cursor == 0)
        return std::nullopt;
    return m_steps[m_cursor - 1].description;
}

std::optional<UndoHistory::StepDescription> UndoHistory::nextRedo() const
{
    if (!canRedo())
        return std::nullopt;
    return m_steps[m_cursor].description;
}

std::vector<ProfileDifference> UndoHistory::unsavedDifferences() const
{
    ProfileDocument saved;
    saved.restore(m_saved);
    return storedDifferences(saved, m_doc);
}

void UndoHistory::reset()
{
    m_pending = false;
    m_steps.clear();
    m_cursor = 0;
    m_committed = m_doc.snapshot();
    m_saved = m_committed;
    changed();
}

void UndoHistory::markSaved()
{
    commit();
    m_saved = m_committed;
    changed();
}

bool UndoHistory::modified() const
{
    // Compared by content and not by cursor, so undoing or retyping back to the saved values
    // counts as unmodified, and edits not yet committed count too.
    const ProfileDocument::State now = m_doc.snapshot();
    const Step step = difference(m_saved, now);
    return !step.controls.empty() || !step.cells.empty();
}

} // namespace kxr
