#include "core/files/backup_history.h"

#include "core/profile/control_captions.h"

#include "core/files/file_io.h"
#include "core/files/profile_file_commands.h"
#include "core/files/profile_xml.h"
#include "core/image/config_image.h"
#include "platform/paths.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <ctime>
#include <sys/stat.h>
#include <utility>

namespace fs = std::filesystem;

namespace kxr {

namespace {

struct OriginName {
    BackupOrigin origin;
    std::string_view tag; // in the file name
    std::string_view text; // shown
};

// a held profile and the write after it share their stamp: its tag sorts before the others, so
// where the disk's times are equal too it still lists as the older one
constexpr std::array<OriginName, 5> kOrigins { {
    { BackupOrigin::Save, "save", "SAVE" },
    { BackupOrigin::Restore, "restore", "restore" },
    { BackupOrigin::FirmwareUpdate, "firmware-update", "firmware update" },
    { BackupOrigin::CommandLine, "command-line", "command line" },
    { BackupOrigin::HeldBeforeFirstWrite, "before-first-write", "before first write" },
} };

int digitsAt(std::string_view s, std::size_t at, std::size_t count)
{
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i)
        value = value * 10 + (s[i] - '0');
    return value;
}

// "yyyyMMdd-HHmmss" of a time that exists: "20261399-996199" is a name, not a stamp
bool isStamp(std::string_view s)
{
    if (s.size() != 15 || s[8] != '-')
        return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (i != 8 && !std::isdigit(static_cast<unsigned char>(s[i])))
            return false;
    }
    const int year = digitsAt(s, 0, 4);
    const int month = digitsAt(s, 4, 2);
    const int day = digitsAt(s, 6, 2);
    if (month < 1 || month > 12 || day < 1)
        return false;
    const std::chrono::year_month_day date { std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
        std::chrono::day(static_cast<unsigned>(day)) };
    // a leap second is written as :60
    return date.ok() && digitsAt(s, 9, 2) <= 23 && digitsAt(s, 11, 2) <= 59 && digitsAt(s, 13, 2) <= 60;
}

// Cuts at fixed places, so the text must have the 15-character layout: 20261214-091500 gives
// 2026-12-14 09:15:00.
std::string shownStamp(std::string_view s)
{
    return std::string(s.substr(0, 4)) + "-" + std::string(s.substr(4, 2)) + "-" + std::string(s.substr(6, 2)) + " "
        + std::string(s.substr(9, 2)) + ":" + std::string(s.substr(11, 2)) + ":" + std::string(s.substr(13, 2));
}

// The time on disk, from the seconds the file system keeps: the file clock's nanoseconds end
// in 2262, so a file stamped 2300 would come back as 1881. A link that leads nowhere (or in
// a loop) gives its own time.
struct DiskTime {
    std::int64_t seconds = 0;
    long nanoseconds = 0;

    auto operator<=>(const DiskTime &) const = default;
};

DiskTime diskTime(const fs::path &file)
{
    struct stat st { };
    if (::stat(file.c_str(), &st) != 0 && ::lstat(file.c_str(), &st) != 0)
        return {};
    return { static_cast<std::int64_t>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec };
}

// a file copied in by hand may have no stamp: its time on disk stands in
std::string stampOfTime(DiskTime time)
{
    const auto t = static_cast<std::time_t>(time.seconds);
    std::tm local {};
    std::array<char, 32> out {};
    if (!localtime_r(&t, &local) || local.tm_year + 1900 > 9999 || local.tm_year + 1900 < 0
        || std::strftime(out.data(), out.size(), "%Y%m%d-%H%M%S", &local) != 15)
        return {};
    return out.data();
}

// A folder is no backup; anything else named .xml is listed, and what cannot be read (a FIFO,
// a link in a loop) is listed as damaged with the reason rather than left out without a word.
bool isExchangeFile(const fs::directory_entry &e)
{
    std::error_code ec;
    return upperExtension(e.path()) == ".XML" && !e.is_directory(ec);
}

struct Found {
    fs::path file;
    std::string stamp; // empty when neither the name nor the time on disk gives one
    DiskTime time;
    BackupOrigin origin = BackupOrigin::Unknown;
    bool regular = true; // only a regular file is pruned
};

// newest first: the stamp, then the time on disk (two saves within one second), then the name
Result<std::vector<Found>> findBackups(const fs::path &folder)
{
    using R = Result<std::vector<Found>>;
    std::vector<Found> found;
    std::error_code ec;
    if (!fs::exists(folder, ec))
        return found;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return R::failure(ec.message());
    for (const fs::directory_entry &e : it) {
        if (!isExchangeFile(e))
            continue;
        Found f;
        f.file = e.path();
        const BackupName name = parseBackupFileName(e.path().filename().string());
        f.time = diskTime(f.file);
        f.stamp = name.stamp.empty() ? stampOfTime(f.time) : name.stamp;
        f.origin = name.origin;
        f.regular = e.is_regular_file(ec);
        found.push_back(std::move(f));
    }
    std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        if (a.stamp != b.stamp)
            return a.stamp > b.stamp;
        if (a.time != b.time)
            return a.time > b.time;
        return a.file.filename() > b.file.filename();
    });
    return found;
}

} // namespace

std::string_view backupOriginText(BackupOrigin origin)
{
    for (const OriginName &o : kOrigins) {
        if (o.origin == origin)
            return o.text;
    }
    return {};
}

std::string printable(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7F) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

std::string fileNamePart(std::string_view name)
{
    std::string out;
    // Without the cast, bytes above 0x7F could be negative and so below 0x20, which would replace
    // UTF-8 letters outside ASCII.
    for (const char c : name)
        out += (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == ':') ? '_' : c;
    // An empty name becomes _ and .. becomes _.., so the part is neither blank nor a folder
    // reference.
    if (out.empty() || out == "." || out == "..")
        out = "_" + out;
    return out;
}

// 20261214-091500, Stick and Save give 20261214-091500-Stick.save.XML; with Unknown the tag and
// its dot are left out.
std::string backupFileName(std::string_view stamp, std::string_view device, BackupOrigin origin)
{
    std::string name = std::string(stamp) + "-" + fileNamePart(device);
    for (const OriginName &o : kOrigins) {
        if (o.origin == origin)
            name += "." + std::string(o.tag);
    }
    return name + ".XML";
}

BackupName parseBackupFileName(std::string_view fileName)
{
    BackupName out;
    if (fileName.size() >= 16 && isStamp(fileName.substr(0, 15)) && fileName[15] == '-')
        out.stamp = std::string(fileName.substr(0, 15));
    const std::size_t ext = fileName.rfind('.');
    if (ext == std::string_view::npos)
        return out;
    const std::string_view stem = fileName.substr(0, ext);
    for (const OriginName &o : kOrigins) {
        const std::string suffix = "." + std::string(o.tag);
        // Only the last tag before the extension counts, so a device called a.restore that was
        // saved still reads as Save. The size test wants something in front of the tag: .save.XML
        // alone stays Unknown.
        if (stem.size() > suffix.size() && stem.ends_with(suffix))
            out.origin = o.origin;
    }
    return out;
}

Result<LoadedBackup> loadBackup(const fs::path &file)
{
    LoadedBackup out;
    // A scratch record for the import to fill; only the options are taken from it.
    ConfigRecord record;
    const Result<ProfileImportReport> read = importProfile(out.doc, record, file);
    if (!read)
        return Result<LoadedBackup>::failure(read.error());
    out.options = record.profileOptions();
    return out;
}

std::vector<ProfileDifference> restoreDifferences(const ProfileDocument &editors, const LoadedBackup &backup)
{
    // the option bytes are left out: the editors' wizard lists are filled, a file read alone has none
    return storedDifferences(editors, backup.doc);
}

Result<std::vector<BackupEntry>> listBackups(const fs::path &folder)
{
    using R = Result<std::vector<BackupEntry>>;
    Result<std::vector<Found>> found = findBackups(folder);
    if (!found)
        return R::failure(found.error());
    std::vector<BackupEntry> entries(found->size());
    // oldest first, so each is compared with the one before it and only one profile is kept
    // the option bytes are left out: an exchange file has them only as the wizard's choice, shown already
    std::optional<ProfileDocument> older;
    for (std::size_t i = found->size(); i-- > 0;) {
        const Found &f = (*found)[i];
        BackupEntry &e = entries[i];
        e.file = f.file;
        e.when = f.stamp.empty() ? std::string("unknown time") : shownStamp(f.stamp);
        e.origin = f.origin;
        Result<LoadedBackup> backup = loadBackup(f.file);
        if (!backup) {
            e.damaged = true;
            e.problem = backup.error();
            continue;
        }
        e.name = backup->doc.text(textControl("dev_name"));
        e.vid = backup->doc.text(textControl("dev_vid"));
        e.pid = backup->doc.text(textControl("dev_pid"));
        ProfileDocument stored = storedProfile(backup->doc);
        if (older)
            e.changes = documentDifferences(*older, stored);
        else
            e.first = true;
        older = std::move(stored);
    }
    return entries;
}

std::string compactPlace(std::string_view place)
{
    std::string out(place);
    // Drops the comma and keeps the space, so "P2, (Y), DZ LOW" becomes "P2 (Y) DZ LOW".
    for (std::size_t at = out.find(", "); at != std::string::npos; at = out.find(", ", at))
        out.erase(at, 1);
    return out;
}

std::string shortPlace(const ProfileDifference &difference)
{
    // a control by its editor's caption, which names its group already
    if (controlCaption(difference.place))
        return controlCaptionText(difference.place);
    return difference.page + " " + compactPlace(difference.place);
}

std::string backupSummary(const BackupEntry &entry, std::size_t places)
{
    // Tested first: a damaged entry has no changes and is not marked first, so further down it
    // would read as "no changes".
    if (entry.damaged)
        return "damaged: " + entry.problem;
    if (entry.first)
        return "first backup";
    if (entry.changes.empty())
        return "no changes";
    const std::size_t n = entry.changes.size();
    std::string out = std::to_string(n) + (n == 1 ? " change: " : " changes: ");
    for (std::size_t i = 0; i < std::min(n, places); ++i)
        out += (i ? ", " : "") + shortPlace(entry.changes[i]);
    // Five changes with three places give "5 changes: a, b, c, …"; the number in front is the full
    // count.
    if (n > places)
        out += ", \u2026";
    return out;
}

Result<std::optional<fs::path>> writeHeldBackup(const ProfileDocument &held, BackupRequest request)
{
    using R = Result<std::optional<fs::path>>;
    Result<std::vector<Found>> found = findBackups(request.folder);
    if (!found)
        return R::failure(found.error());
    if (!found->empty())
        return std::optional<fs::path>();
    request.origin = BackupOrigin::HeldBeforeFirstWrite;
    // nothing to prune in an empty folder
    request.keep = 0;
    Result<BackupWritten> written = writeBackup(held, request);
    if (!written)
        return R::failure(written.error());
    return written->file;
}

Result<BackupWritten> writeBackup(const ProfileDocument &doc, const BackupRequest &request)
{
    using R = Result<BackupWritten>;
    BackupWritten out;
    std::error_code ec;
    fs::create_directories(request.folder, ec);
    if (ec)
        return R::failure(ec.message());
    Result<std::vector<Found>> found = findBackups(request.folder);
    if (!found)
        return R::failure(found.error());

    const std::string text = profileXml(doc);
    const bool same = !found->empty() && [&] {
        const Result<std::string> newest = readWholeFile(found->front().file, kXmlFileLimit);
        return newest && *newest == text;
    }();
    if (!same) {
        // two saves within one second keep both
        const std::string &device = doc.text(textControl("dev_name"));
        fs::path file = request.folder / backupFileName(request.stamp, device, request.origin);
        for (int n = 2; fs::exists(file, ec); ++n)
            file = request.folder / backupFileName(request.stamp, device + "-" + std::to_string(n), request.origin);
        if (Status written = paths::writeFileAtomically(file, text); !written)
            return R::failure(written.error());
        out.file = file;
        found->insert(found->begin(), Found { file, request.stamp, {}, request.origin, true });
    }

    if (request.keep == 0)
        return out;
    // only what a save named: a file put there by hand is not ours to remove
    std::size_t kept = 0;
    for (const Found &f : *found) {
        if (!f.regular || parseBackupFileName(f.file.filename().string()).stamp.empty())
            continue;
        if (++kept <= request.keep)
            continue;
        if (fs::remove(f.file, ec))
            out.pruned.push_back(f.file);
    }
    return out;
}

} // namespace kxr
