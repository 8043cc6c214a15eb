#pragma once

#include "core/profile/profile_diff.h"
#include "core/profile/profile_document.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kxr {

// Undo and redo over one document. A step is what changed between two quiet moments: either
// between begin() and end() (an EditStep around one user action), or, for changes that arrive
// outside any step, until the owner calls commit() (the window does so once per event-loop turn).
// Steps hold only the cells and controls that differ, so a long history stays small.
class UndoHistory {
public:
    // What a step changes, for the undo and redo buttons: its label when the action named it,
    // else its first difference in the editors' words and how many there are.
    struct StepDescription {
        std::string label;
        std::optional<ProfileDifference> first;
        std::size_t changes = 0;
    };

    explicit UndoHistory(ProfileDocument &doc, std::size_t limit = 1000);
    ~UndoHistory();
    UndoHistory(const UndoHistory &) = delete;
    UndoHistory &operator=(const UndoHistory &) = delete;

    // Called once when a change arrives outside a step, so the owner can schedule commit().
    void setPendingHandler(std::function<void()> handler) { m_onPending = std::move(handler); }
    // Called after every commit, undo, redo or reset, so the owner can refresh its buttons and title.
    void setChangedHandler(std::function<void()> handler) { m_onChanged = std::move(handler); }

    // Steps nest; the outermost end() closes the step. An empty step leaves no trace. The
    // outermost label names the step.
    void begin(std::string label = {});
    void end();
    // Closes the changes made outside any step into one step.
    void commit();

    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();
    std::size_t undoCount() const { return m_cursor; }
    std::size_t redoCount() const { return m_steps.size() - m_cursor; }
    // the step undo() or redo() would take back or bring back
    std::optional<StepDescription> nextUndo() const;
    std::optional<StepDescription> nextRedo() const;

    // A fresh history whose start is the document as it is now (a load from a device or a file);
    // also the saved point.
    void reset();
    // The document as it is now is what the controller or a file holds (after a read or a write).
    void markSaved();
    // A change the program makes itself (what the controller reports, the reset of an unplug),
    // not an edit: it becomes no step and leaves nothing unsaved; the user's edits around it stay
    // what they were.
    void absorb(const std::function<void()> &change);
    // The document differs from the saved point.
    bool modified() const;
    // what a save would change from the saved point, as the controller stores both (the pages
    // that hold unsaved edits); a value written otherwise but stored alike is no change here
    std::vector<ProfileDifference> unsavedDifferences() const;

private:
    struct Step {
        std::vector<ControlChange> controls;
        std::vector<CellChange> cells;
        StepDescription description;
    };
    void onChange();
    void changed();
    static Step difference(const ProfileDocument::State &from, const ProfileDocument::State &to);
    static StepDescription describe(const ProfileDocument::State &from, const ProfileDocument::State &to);
    void apply(const Step &step, bool forward);
    static void patch(ProfileDocument::State &state, const Step &step);

    ProfileDocument &m_doc;
    ProfileDocument::ListenerId m_listener;
    std::size_t m_limit;
    std::vector<Step> m_steps;
    std::size_t m_cursor = 0; // steps before it are done, from it on undone
    ProfileDocument::State m_committed; // the document as of the last step boundary
    ProfileDocument::State m_saved;
    int m_depth = 0;
    std::string m_label; // of the step begun
    bool m_pending = false;
    bool m_applying = false;
    std::function<void()> m_onPending;
    std::function<void()> m_onChanged;
};

// One user action as one step.
class EditStep {
public:
    explicit EditStep(UndoHistory &history, std::string label = {})
        : m_history(history)
    {
        m_history.begin(std::move(label));
    }
    ~EditStep() { m_history.end(); }
    EditStep(const EditStep &) = delete;
    EditStep &operator=(const EditStep &) = delete;

private:
    UndoHistory &m_history;
};

} // namespace kxr
