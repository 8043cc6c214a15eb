#pragma once

#include <QObject>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/buttons/buttons_table.h"
#include "core/files/eeprom_batch.h"
#include "core/files/profile_file_commands.h"
#include "core/image/config_image.h"
#include "core/profile/profile_document.h"
#include "core/profile/undo_history.h"

// The one profile the tool edits: the document every page shows, the configuration record the
// files and the controller go through, and its undo history. A profile that replaces what the
// editors held (a read, an import, the wizard, a restored backup) is announced once, and each
// page refreshes from that what it shows.
class ProfileModel : public QObject {
    Q_OBJECT
public:
    enum class Origin { Device, File, Wizard, Backup };

    explicit ProfileModel(QObject *parent = nullptr);
    ~ProfileModel() override;

    kxr::ProfileDocument &document() { return *m_document; }
    const kxr::ProfileDocument &document() const { return *m_document; }
    kxr::ConfigRecord &record() { return m_record; }
    const kxr::ConfigRecord &record() const { return m_record; }

    // The history starts once the pages have reset the editors; changes made outside a step
    // close at the end of the event-loop turn that made them, so one user action is one step.
    void startHistory();
    kxr::UndoHistory *history() const { return m_history.get(); }
    // the editors differ from what was last read from or written to the controller or a file
    bool unsavedChanges() const { return m_history && m_history->modified(); }
    // what the program itself puts in the editors (the controller's PCB, the reset of an
    // unplug): no edit, nothing to save
    void absorb(const std::function<void()> &change);
    // what the controller or a file holds now is what the editors hold: a fresh history, or
    // a saved point
    void markLoaded();
    void markSaved();
    // the program reset the editors (at its start, after a failed read, for a firmware update):
    // a fresh history over no profile of any controller's
    void markEmptied();
    // the editors hold a profile: read, imported, built, restored, or edited by the user
    bool holdsProfile() const { return !m_emptied || unsavedChanges(); }

    // The next device write carries the profile option bytes (bin_profile_with_options) and the
    // PCB byte (bin_profile_with_options_pcb): an imported or restored profile brings them along.
    bool withOptions() const { return m_withOptions; }
    bool withPcb() const { return m_withPcb; }
    void setOptionFlags(bool withOptions, bool withPcb);
    // the editors hold a restored backup that is not on the controller yet
    bool restoredBackup() const { return m_restoredBackup; }
    void setRestoredBackup(bool restored) { m_restoredBackup = restored; }

    // A profile now fills the editors; `check` is the buttons table's check that ends every load.
    void replace(Origin origin, const kxr::ButtonsCheck &check);
    // The option bytes a connect read, on the profile page's selection: the PCB, the presets that
    // exist for it, side, mode, no-twist and split.
    void applyOptionBytes(const kxr::ProfileOptions &options);
    // PflReset: the preset lists the PCB offers, with what the profile names selected
    void resetPresets();

    using Notice = std::function<void(std::string_view)>;
    // The profile page's import without its dialog: the file into the editors and the record's
    // options block, a fresh history. A file that cannot be read changes nothing.
    kxr::Result<kxr::ProfileImportReport> importFile(
        const std::filesystem::path &path, bool deviceConnected, const Notice &notice);
    // The export without its dialog; a written file is a saved point.
    kxr::Status exportFile(
        const std::filesystem::path &path, bool deviceConnected, bool hidDebugDump, const Notice &notice);
    // A backup read into the editors as an import does, as one edit step named `step`.
    kxr::Result<kxr::ProfileImportReport> restoreBackup(
        const std::filesystem::path &path, const std::string &step, bool deviceConnected, const Notice &notice);
    // MAKE EEPROM: the batch description's profiles built one by one and written to `folder`;
    // the editors hold the last one afterwards.
    kxr::Status makeEepromFiles(const std::vector<kxr::BatchEntry> &entries, const std::filesystem::path &folder,
        const kxr::WizardContext &context, const kxr::BatchObserver &observer);

signals:
    void profileReplaced(ProfileModel::Origin origin, const kxr::ButtonsCheck &check);
    // a commit, an undo or redo, a reset or a saved point
    void historyChanged();
    // the preset selection and the identity follow option bytes: the profile page refreshes them
    void optionsApplied();

private:
    std::unique_ptr<kxr::ProfileDocument> m_document;
    kxr::ConfigRecord m_record;
    // after the document, so it lets go of the document first
    std::unique_ptr<kxr::UndoHistory> m_history;
    bool m_withOptions = false;
    bool m_withPcb = false;
    bool m_restoredBackup = false;
    bool m_emptied = true; // nothing is in the editors before the first profile
};
