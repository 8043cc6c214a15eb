#pragma once

#include "core/profile/profile_diff.h"
#include "core/profile/profile_document.h"
#include "platform/result.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kxr {

// The backups a save leaves in KELDAR/PROFILES/<controller>/: exchange files named
// "<yyyyMMdd-HHmmss>-<device>.<origin>.XML". The origin sits in the name so the file stays a
// plain exchange file; backups from before it was recorded read as Unknown.

// HeldBeforeFirstWrite: what the controller held, as read in the run that first wrote it
enum class BackupOrigin { Unknown, Save, Restore, FirmwareUpdate, CommandLine, HeldBeforeFirstWrite };

// "SAVE", "restore", "firmware update", "command line", "before first write"; "" for Unknown
std::string_view backupOriginText(BackupOrigin origin);

// `stamp` is "yyyyMMdd-HHmmss"; the device name is the user's text, kept inside the folder.
std::string backupFileName(std::string_view stamp, std::string_view device, BackupOrigin origin);
// What the name says; a name without a stamp has an empty one.
struct BackupName {
    std::string stamp; // "yyyyMMdd-HHmmss"
    BackupOrigin origin = BackupOrigin::Unknown;
};
BackupName parseBackupFileName(std::string_view fileName);

// The user's text as one file-name part: no separators or control characters, never "." or "..".
std::string fileNamePart(std::string_view name);
// A file or device name for one line of a list: control characters as \n, \r, \t or \xHH (and
// a backslash doubled), so a name with a line break cannot pass for two entries.
std::string printable(std::string_view text);

struct BackupEntry {
    std::filesystem::path file;
    // "2026-12-14 09:15:00", from the name or else the file's time; "unknown time" when neither
    // gives one (a file time past 9999, a link in a loop)
    std::string when;
    BackupOrigin origin = BackupOrigin::Unknown;
    // a file that is no readable profile: listed, never compared or restored
    bool damaged = false;
    std::string problem;
    std::string name; // dev_name
    std::string vid;
    std::string pid;
    // against the next older readable backup; empty with `first`
    std::vector<ProfileDifference> changes;
    bool first = false; // no older readable backup to compare with
};

// The exchange files of `folder`, newest first. A missing folder is an empty history; a folder
// that cannot be listed is the error.
Result<std::vector<BackupEntry>> listBackups(const std::filesystem::path &folder);

// "3 changes: Axes P2 (Y) DZ LOW, Buttons Button 12 Mode, Profile dev_name"; at most `places`
// are named, the rest as "…".
std::string backupSummary(const BackupEntry &entry, std::size_t places = 3);
// "Axes P2 (Y) DZ LOW": page and place in one, for a line that names several
std::string shortPlace(const ProfileDifference &difference);
// "P2 (Y) DZ LOW", the place alone
std::string compactPlace(std::string_view place);

// A backup as the profile page's import reads it, with the option bytes staged in its record.
struct LoadedBackup {
    ProfileDocument doc;
    ProfileOptions options;
};
Result<LoadedBackup> loadBackup(const std::filesystem::path &file);

// What restoring `backup` would change in the editors, as the controller would store both.
std::vector<ProfileDifference> restoreDifferences(const ProfileDocument &editors, const LoadedBackup &backup);

// The choices of the "Keep backups" option: 0 keeps all.
inline constexpr std::size_t kKeepBackupsChoices[] = { 0, 50, 10 };

struct BackupRequest {
    std::filesystem::path folder;
    std::string stamp; // "yyyyMMdd-HHmmss"
    BackupOrigin origin = BackupOrigin::Save;
    std::size_t keep = 0; // the newest backups kept after this one; 0 keeps all
};

struct BackupWritten {
    std::optional<std::filesystem::path> file; // none: the newest backup holds this profile already
    std::vector<std::filesystem::path> pruned;
};

// Writes the document as the newest backup unless the newest one holds the same file already,
// then removes the oldest backups beyond `keep`. A backup that cannot be removed stays.
Result<BackupWritten> writeBackup(const ProfileDocument &doc, const BackupRequest &request);

// Before the first write of a controller whose folder holds no backup yet: `held`, the profile
// it held when it was read, as a backup of its own origin, so that write can be undone from the
// history. Nothing (and no file) once the folder holds a backup.
Result<std::optional<std::filesystem::path>> writeHeldBackup(const ProfileDocument &held, BackupRequest request);

} // namespace kxr
