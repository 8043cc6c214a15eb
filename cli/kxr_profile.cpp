// kxr_profile: convert, show and check profile files without a window or a device.

#include "core/app/command_line.h"
#include "core/files/backup_history.h"
#include "core/files/eeprom_batch.h"
#include "core/files/file_io.h"
#include "core/files/intel_hex.h"
#include "core/files/profile_file_commands.h"
#include "core/files/profile_files.h"
#include "core/files/profile_presets.h"
#include "core/files/profile_wizard.h"
#include "core/files/profile_xml.h"
#include "core/image/config_image.h"
#include "core/image/hex_text.h"
#include "core/profile/profile_diff.h"
#include "core/profile/table_marks.h"
#include "core/profile/vocabulary.h"
#include "device/capture/capture_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace kxr {
namespace {

// Every command function returns one of these three numbers, and main hands it to the shell, so
// scripts depend on them. 0 also covers a help text that was asked for.
constexpr int kOk = 0;
// The command ran to its end and the answer is no: a bad CRC or line checksum, two profiles that
// differ, or a batch in which the wizard refused an entry. Keep it apart from kRefused, since the
// help texts promise scripts this distinction.
constexpr int kCheckFailed = 1;
// Wrong arguments, input that cannot be used, output that cannot be written, and an exception
// caught in main all end with this status.
constexpr int kRefused = 2;

// The raw strings begin right after the opening parenthesis and end with a line break, so they are
// printed without adding one. A closing parenthesis followed directly by a double quote inside a
// text would end the literal early.
constexpr std::string_view kUsage = R"(Usage: kxr_profile COMMAND [ARGS]

Commands:
  convert IN OUT        read a profile file and write it as another
  show FILE [--json]    print a profile as a summary, or the whole of it as JSON
  check FILE            check the CRCs of an image, or the line checksums of a .hexb
  diff A B [--json]     list what differs between two profiles, one line per difference
  history FOLDER [--json]
                        list a folder of profile backups, newest first, with what each changed
  make OUT --pcb PCB --base KEY --grip KEY [...]
                        build a profile with the profile wizard and write it
  make --list [--pcb PCB [--base KEY]]
                        what the wizard offers: PCBs, a PCB's bases, or a base's grips and panels
  batch DESCRIPTION.CXML OUTDIR
                        the EEPROM batch maker: a .hexe and a .bin per entry
  capture show FILE     list a device capture: reads, writes, their addresses and meaning
  help [COMMAND]        this text, or the text of one command
  --version             print the version

kxr_profile COMMAND --help shows the text of one command.
)";

// Each help text states the exit statuses of its command. A change to what convert returns, or to
// when OUT is touched, has to be made here as well; the same goes for the other texts and their
// functions.
constexpr std::string_view kConvertHelp = R"(Usage: kxr_profile convert IN OUT

Reads IN as the profile page's import would and writes OUT as its export would. The kind of
each file comes from its extension, in any letter case: .xml (exchange file), .bin (the 985-byte
record) or .hexe (the sealed 1024-byte image as Intel HEX; write only).

Reading runs what follows every import: the option bytes of a .bin, the encoder repair of old
.xml files, the axes and buttons table checks. Writing a .bin or .hexe converts the profile to
the record and builds the option bytes from the profile's choices; a .bin leaves the CRC fields
0, a .hexe carries them sealed.

Exit status: 0 when OUT was written; 2 when IN cannot be read or OUT cannot be written, with one
line on stderr naming the file and the reason. OUT is left untouched on any failure.
)";

constexpr std::string_view kShowHelp = R"(Usage: kxr_profile show FILE [--json]

Prints the profile in FILE: identity, wizard choices, the axes in use, the assigned buttons and
the lit LEDs; for a .bin also the option bytes it carries (base, grip, panel, PCB, flags) as
numbers, with the key each one names. With --json prints the whole profile instead: every group's controls with their
kind and value, and both tables as arrays of rows (row 0 holds the captions).

Exit status: 0 on success, 2 when FILE cannot be read.
)";

constexpr std::string_view kCheckHelp = R"(Usage: kxr_profile check FILE

For a .hexe file or a 1024-byte image: prints "CRC A ok|bad" and "CRC B ok|bad".
For a .hexb file: prints every line's checksum as
  LINE calc_crc[XX] check_crc[OK|BAD]

Exit status: 0 when everything checks out, 1 when a CRC or a line is bad, 2 when FILE cannot be
read or is none of these kinds.
)";

constexpr std::string_view kDiffHelp = R"(Usage: kxr_profile diff A B [--json]

Compares two profile files (.xml, .bin or .hexe, in any mix) as the controller would store them:
an .xml and the .bin converted from it are equal. Prints one line per difference, in the
editors' words:
  PAGE: ROW OR CONTROL: OLD -> NEW
The profile option bytes (PCB, base, grip, panel and the flags) follow under the page
"Option bytes" when both files carry them (.bin and .hexe); an .xml holds none.
With --json prints an array of objects with "page", "place", "before", "after" and "identity"
(true for the USB name, VID and PID, whose change makes the controller re-enumerate).

Exit status: 0 when the profiles are equal, 1 when they differ, 2 when a file cannot be read.
)";

constexpr std::string_view kHistoryHelp = R"(Usage: kxr_profile history FOLDER [--json]

Lists the exchange files (.xml) in FOLDER as the configuration tool's backup history does,
newest first; the tool keeps them in KELDAR/PROFILES/<controller>/. One line per backup:
  DATE TIME  ORIGIN  NAME VID:PID  FILE  SUMMARY
ORIGIN is what wrote it (SAVE, restore, firmware update, command line; "before first write" for
the profile a controller held before the tool first wrote it; "-" for backups that do not say).
SUMMARY names what changed since the next older readable backup, table cells by row and column
and the other values by their editor's caption, as
"3 changes: Axes P2 (Y) DZ LOW, Axes ZOOM: Action button, ...". A file that holds no readable profile is listed as damaged,
with the reason, and left out of the comparisons. With --json prints an array of objects with
"file", "when", "origin", "name", "vid", "pid", "damaged", "problem", "first", "summary" and
"changes" (as diff --json prints them).

Exit status: 0 when the folder was listed, 2 when FOLDER is missing or cannot be listed.
)";

// Shared by make and listChoices, so a wrong argument after --list prints the same text as one in
// the building form.
constexpr std::string_view kMakeHelp = R"(Usage: kxr_profile make OUT --pcb PCB --base KEY --grip KEY [--panel KEY]
                         [--side LEFT|RIGHT] [--no-twist] [--split]
       kxr_profile make --list [--pcb PCB [--base KEY]]

Builds the profile the PROFILE page's wizard ("CREATE PROFILE") builds for a controller board,
base, grip and slave panel, and writes it to OUT by its extension (.xml, .bin or .hexe). PCB is a
text of the PCB list ("KXR.CNT.V08"); the keys are the wizard's texts exactly, for example
"[FLIGHT BASE] KXR Sarvik-20". A combination the wizard refuses leaves OUT untouched, prints the
wizard's message and exits 2.

--list prints, one per line, the PCBs; with --pcb the bases it offers; with --base also the
grips and, after a line "panels:", the slave panels that base offers. A PCB that is not in
the list or offers no base, a base the PCB does not offer, and an option without its value
exit 2.
)";

constexpr std::string_view kBatchHelp = R"(Usage: kxr_profile batch DESCRIPTION.CXML OUTDIR

Runs the EEPROM batch maker: every child of the description's "EEPROM" element is one entry
(attributes PCB, Base, Grip, Panel, AUX, NOTWIST as list positions) and gives OUTDIR/NAME.hexe
and OUTDIR/NAME.bin. Prints one line per file written. The batch ends at the first entry without
a name or without a PCB, Base and Grip above 0; the files written before it stay. An entry the
profile wizard refuses gets no files and is named on stderr; the batch goes on and exits 1. A
missing description ("File not exists") or one without an "EEPROM" element ("EEPROM node not
exists") exits 2.
)";

constexpr std::string_view kCaptureHelp = R"(Usage: kxr_profile capture show FILE

Lists a device capture (written by KXR_JOY_SETUP or KXR_SHIFT with --capture FILE, or by the
options panel's "Record device traffic for a bug report"): one line per enumeration, open and
transfer, with its time in milliseconds since the capture started, whether it wrote or read,
which opened device it went to, and what it means: the command, the memory address and length
with the region of the configuration image it falls in, the data a memory read brought, the
status, shift and identity reports, bootloader pages. Failed transfers show their error, short
answers how many bytes came. The format is described in docs/capture-format.md.

Exit status: 0 on success, 2 when FILE cannot be read or is not a capture (the line that is not
is named).
)";

// Prints the one-line reason on stderr and returns the status, so that a caller can report and
// leave in a single return statement. Standard output stays free for results.
int refuse(const fs::path &file, std::string_view reason)
{
    std::cerr << "kxr_profile: " << file.string() << ": " << reason << "\n";
    return kRefused;
}

// Looks at every argument, not just the first. The command functions call it before they count or
// check anything, so "convert a.xml --help" prints the help and returns 0 instead of complaining
// about a missing OUT.
bool wantsHelp(const std::vector<std::string> &args)
{
    for (const std::string &a : args) {
        if (a == "--help" || a == "-h")
            return true;
    }
    return false;
}

// The complaint comes first and the whole help text follows, both on stderr, so a script reading
// standard output does not take the help for a result. The status is the same as for a file that
// cannot be used.
int usageError(std::string_view help, std::string_view what)
{
    std::cerr << "kxr_profile: " << what << "\n\n" << help;
    return kRefused;
}

// Reads a profile into the document and the record, as the profile page's import would, and
// reports on stderr what the import stepped around. Empty on success.
std::string readProfile(const fs::path &in, ProfileDocument &doc, ConfigRecord &record)
{
    // Fills both the document and the record. The callers keep the pair together, because convert
    // passes both on to the export, while show and diff take the option bytes from the record.
    Result<ProfileImportReport> report = importProfile(doc, record, in);
    if (!report)
        return report.error();
    // Warnings and errors in the report do not make the read fail: the function still returns an
    // empty string and the command goes on. They go to stderr so that the output of --json stays
    // valid JSON.
    for (const std::string &w : report->xml.warnings)
        std::cerr << "kxr_profile: " << in.string() << ": " << w << "\n";
    for (const std::string &e : report->xml.errors)
        std::cerr << "kxr_profile: " << in.string() << ": " << e << "\n";
    return {};
}

// Any profile file into a document and the record it came with (the option bytes live only
// there); a .hexe through its record, as a read from a controller.
std::string readAnyProfile(const fs::path &in, ProfileDocument &doc, ConfigRecord &record)
{
    // Every kind except .hexe takes the ordinary import, including an extension that is not known,
    // whose refusal is then left to importProfile.
    if (profileFileKind(in) != ProfileFileKind::Hexe)
        return readProfile(in, doc, record);
    // A .hexe passes through three forms: the text of the file, the image decoded from it, and the
    // record taken out of the image. Each of the first two steps can fail, and its error text goes
    // back unchanged for diff to print with the file name.
    Result<std::string> text = readWholeFile(in, kHexFileLimit);
    if (!text)
        return text.error();
    Result<ConfigImage> image = hexeImage(*text);
    if (!image)
        return image.error();
    // The record has to be filled before CNF_TO_GUI, which builds the document from it. It also
    // stays with the caller, as diff compares the option bytes of two records later.
    record = image->toRecord();
    (void)CNF_TO_GUI(record, doc);
    return {};
}

// the file arguments of a command, and whether --json was among them
struct FileArguments {
    // Callers unpack this struct by position with "const auto [files, json]", so swapping the two
    // members would break them.
    std::vector<std::string> files;
    bool json = false;
};

// The flag may stand anywhere: "a.xml --json b.bin" gives the files a.xml and b.bin with json set.
// Anything else counts as a file, a mistyped option too, and is then caught by the caller's count
// or by the failed read. A file really named --json can be given as ./--json.
FileArguments filesAndJsonFlag(const std::vector<std::string> &args)
{
    FileArguments out;
    for (const std::string &a : args) {
        if (a == "--json")
            out.json = true;
        else
            out.files.push_back(a);
    }
    return out;
}

int diff(const std::vector<std::string> &args)
{
    if (wantsHelp(args)) {
        std::cout << kDiffHelp;
        return kOk;
    }
    const auto [files, json] = filesAndJsonFlag(args);
    if (files.size() != 2)
        return usageError(kDiffHelp, "diff takes two files");
    ProfileDocument a;
    ProfileDocument b;
    ConfigRecord recordA;
    ConfigRecord recordB;
    // The files are read in the order given and the first failure ends the command, so a bad A is
    // reported without B being opened.
    if (std::string error = readAnyProfile(files[0], a, recordA); !error.empty())
        return refuse(files[0], error);
    if (std::string error = readAnyProfile(files[1], b, recordB); !error.empty())
        return refuse(files[1], error);
    // This first part compares the two documents, whatever kinds of file they came from. The
    // option bytes are appended after it, which keeps them last in both output forms.
    std::vector<ProfileDifference> diffs = storedDifferences(a, b);
    // an exchange file holds no option bytes, only the wizard's choices (compared above): the
    // record its import builds would differ from any .bin, so only two records are compared
    const auto carriesOptionBytes = [](const fs::path &file) {
        // The kind is taken from the file name again, because by now both files have become a
        // document and a record that look alike, whichever kind they were read from.
        const ProfileFileKind kind = profileFileKind(file);
        return kind == ProfileFileKind::Bin || kind == ProfileFileKind::Hexe;
    };
    if (carriesOptionBytes(files[0]) && carriesOptionBytes(files[1])) {
        for (ProfileDifference &d : optionDifferences(recordA.profileOptions(), recordB.profileOptions()))
            diffs.push_back(std::move(d));
    }
    if (json) {
        // Starting from an explicit array makes two equal profiles print as [], where a
        // default-constructed value would print as null.
        nlohmann::json out = nlohmann::json::array();
        for (const ProfileDifference &d : diffs)
            out.push_back({ { "page", d.page }, { "place", d.place }, { "before", d.before }, { "after", d.after },
                { "identity", d.identity } });
        // With the replace handler, bytes that are not valid UTF-8 come out as the replacement
        // character. The default handler of dump throws on them, and one odd name in a profile
        // would then cost the whole output.
        std::cout << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    } else {
        // plain arrows, so the lines survive any terminal and grep
        for (const ProfileDifference &d : diffs)
            std::cout << d.page << ": " << d.place << ": " << d.before << " -> " << d.after << "\n";
    }
    // Follows the custom of the diff tool: 0 for equal, 1 for different. The status is the same
    // with and without --json.
    return diffs.empty() ? kOk : kCheckFailed;
}

int history(const std::vector<std::string> &args)
{
    if (wantsHelp(args)) {
        std::cout << kHistoryHelp;
        return kOk;
    }
    const auto [files, json] = filesAndJsonFlag(args);
    if (files.size() != 1)
        return usageError(kHistoryHelp, "history takes one folder");
    const fs::path folder = files[0];
    // With an error code passed in, the filesystem calls report a failed look-up as false instead
    // of throwing. The second look-up just picks the wording: a path that exists but is a file
    // gives "not a folder", a missing one "no such folder".
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return refuse(folder, fs::exists(folder, ec) ? "not a folder" : "no such folder");
    const Result<std::vector<BackupEntry>> entries = listBackups(folder);
    if (!entries)
        return refuse(folder, entries.error());
    if (json) {
        nlohmann::json out = nlohmann::json::array();
        for (const BackupEntry &e : *entries) {
            // Built anew for each backup and added even when empty, so "changes" is an array in
            // every object and a reader need not test for a missing key.
            nlohmann::json changes = nlohmann::json::array();
            for (const ProfileDifference &d : e.changes)
                changes.push_back({ { "page", d.page }, { "place", d.place }, { "before", d.before },
                    { "after", d.after }, { "identity", d.identity } });
            // An empty text means the backup does not say what wrote it. JSON shows that as null,
            // the plain listing as "-", so the column never vanishes from a line.
            const std::string_view origin = backupOriginText(e.origin);
            out.push_back({ { "file", e.file.filename().string() }, { "when", e.when },
                { "origin", origin.empty() ? nlohmann::json() : nlohmann::json(origin) }, { "name", e.name },
                { "vid", e.vid }, { "pid", e.pid }, { "damaged", e.damaged }, { "problem", e.problem },
                { "first", e.first }, { "summary", backupSummary(e) }, { "changes", changes } });
        }
        std::cout << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        return kOk;
    }
    // For a damaged backup the word "damaged" stands in the column of name, VID and PID, so the
    // file name and summary keep their places. Names pass through printable, since a line break in
    // one would split the line.
    for (const BackupEntry &e : *entries) {
        const std::string_view origin = backupOriginText(e.origin);
        // one line per backup whatever the names hold
        std::cout << e.when << "  " << (origin.empty() ? "-" : origin) << "  "
                  << (e.damaged ? std::string("damaged") : printable(e.name + " " + e.vid + ":" + e.pid)) << "  "
                  << printable(e.file.filename().string()) << "  " << printable(backupSummary(e)) << "\n";
    }
    return kOk;
}

int convert(const std::vector<std::string> &args)
{
    if (wantsHelp(args)) {
        std::cout << kConvertHelp;
        return kOk;
    }
    if (args.size() != 2)
        return usageError(kConvertHelp, "convert takes IN and OUT");
    const fs::path in = args[0];
    const fs::path out = args[1];
    // checked before reading, so nothing is half done
    if (profileFileKind(out) == ProfileFileKind::Other)
        return refuse(out, "not a profile file: use .xml, .bin or .hexe");

    // The same document and record go from the read straight into the export. What the import put
    // in the record beyond the document is therefore still there when OUT is written.
    ProfileDocument doc;
    ConfigRecord record;
    if (std::string error = readProfile(in, doc, record); !error.empty())
        return refuse(in, error);
    // written through a temporary file: a failed write leaves OUT as it was
    if (Status written = exportProfile(doc, record, out); !written)
        return refuse(out, written.error());
    return kOk;
}

// The JSON type follows the kind of the control, not its content: text gives a string, a check box
// a boolean, and a colour an object with its code and tag.
nlohmann::json valueJson(const ProfileDocument &doc, std::size_t control)
{
    const ControlValue &v = doc.state(control).value;
    switch (doc.definition(control).kind) {
    case ControlKind::Text:
        return v.text;
    case ControlKind::Digit:
        // A number without a fraction is written as an integer: 5.0 becomes 5, while 2.5 stays
        // 2.5. Without the cast the library would print 5.0.
        if (v.number == std::trunc(v.number))
            return static_cast<long long>(v.number);
        return v.number;
    case ControlKind::Check:
        return v.checked;
    case ControlKind::Select: {
        // A negative index means nothing is selected and gives null, which a reader can tell from
        // a selected entry whose text is empty. The view is copied into a string before it goes
        // into the JSON value.
        const std::string_view text = doc.selectedText(SelectControl { control });
        return v.index < 0 ? nlohmann::json(nullptr) : nlohmann::json(std::string(text));
    }
    case ControlKind::Color:
        return nlohmann::json { { "code", colourCode(v.colour) }, { "tag", v.tag } };
    }
    // Reached when the kind matches none of the cases above. A new ControlKind without a case of
    // its own would show up as null in the output.
    return nullptr;
}

nlohmann::json documentJson(const ProfileDocument &doc)
{
    const ProfileSchema &schema = profileSchema();
    nlohmann::json groups = nlohmann::json::array();
    for (const GroupDefinition &g : schema.groups) {
        nlohmann::json controls = nlohmann::json::array();
        // Groups hold indexes, not controls. The same index finds the definition in the schema and
        // the state in the document, so both must be used with the schema they came from.
        for (std::size_t c : g.controls) {
            controls.push_back({ { "name", schema.controls[c].name }, { "kind", kindName(schema.controls[c].kind) },
                { "value", valueJson(doc, c) } });
        }
        groups.push_back({ { "section", sectionName(g.section) }, { "name", g.name }, { "controls", controls } });
    }
    // Tables are keyed by name, in contrast to the groups, which form an array in schema order.
    // The library's default object sorts its keys, so tables print alphabetically.
    nlohmann::json tables = nlohmann::json::object();
    for (const TableDefinition &definition : schema.tables) {
        const TextTable &t = doc.table(definition.id);
        nlohmann::json rows = nlohmann::json::array();
        // Row 0 is included because it holds the captions, which let a reader name the columns.
        // printSummary starts at row 1 for the same reason.
        for (std::size_t r = 0; r < t.rows; ++r) {
            nlohmann::json row = nlohmann::json::array();
            for (std::size_t c = 0; c < t.columns; ++c)
                row.push_back(t.at(r, c));
            rows.push_back(std::move(row));
        }
        tables[definition.name] = std::move(rows);
    }
    return { { "groups", groups }, { "tables", tables } };
}

// Finds the column by its caption, so the axes listing does not depend on the column order. A
// caption the table lacks gives an empty string, not an error.
std::string cellOf(const ProfileDocument &doc, TableId id, std::size_t row, std::string_view caption)
{
    const auto column = doc.columnIndexByCaption(id, caption);
    return column ? doc.cell(id, row, *column) : std::string();
}

void printSummary(const ProfileDocument &doc)
{
    // Looks a selector up by its control name and returns the chosen text, with "(none)" in place
    // of an empty one so that the summary line shows no gap.
    auto select = [&](const char *name) {
        const std::string_view text = doc.selectedText(selectControl(name));
        return text.empty() ? std::string("(none)") : std::string(text);
    };
    std::cout << "Identity\n";
    std::cout << "  name \"" << doc.text(textControl("dev_name")) << "\"  VID " << doc.text(textControl("dev_vid"))
              << "  PID " << doc.text(textControl("dev_pid")) << "  mode " << select("dev_mode") << "\n";
    std::cout << "Profile\n";
    std::cout << "  base " << select("pfl_base") << "  grip " << select("pfl_grip") << "  panel " << select("pfl_panel")
              << "\n";
    std::cout << "  side " << select("dev_side") << "  no twist "
              << (doc.checked(checkControl("dev_notwist")) ? "yes" : "no") << "  split by 32 "
              << (doc.checked(checkControl("dev_split")) ? "yes" : "no") << "\n";

    std::cout << "Axes\n";
    const TextTable &axes = doc.table(TableId::Axes);
    int shown = 0;
    for (std::size_t r = 1; r < axes.rows; ++r) {
        const std::string name = cellOf(doc, TableId::Axes, r, "Name");
        const std::string source = cellOf(doc, TableId::Axes, r, "Source");
        // A row is left out when name and source are both empty cells. An axis that has a source
        // but no name yet is still listed, and so is the reverse.
        if (name == kEmptyCell && source == kEmptyCell)
            continue;
        ++shown;
        std::cout << "  " << axes.at(r, 0) << "  " << name << "  source " << source << "  port "
                  << cellOf(doc, TableId::Axes, r, "Port") << "\n";
    }
    if (shown == 0)
        std::cout << "  (none)\n";

    std::cout << "Buttons\n";
    const TextTable &buttons = doc.table(TableId::Buttons);
    shown = 0;
    // The columns are taken by position here: 0 is the row's own label, 1 the physical button, and
    // 2 to 4 are printed after it. A change in the order of the table's columns has to be followed
    // in this loop.
    for (std::size_t r = 1; r < buttons.rows; ++r) {
        const std::string &physical = buttons.at(r, 1);
        if (physical == kEmptyCell || physical.empty())
            continue;
        ++shown;
        std::cout << "  " << buttons.at(r, 0) << "  physical " << physical << "  " << buttons.at(r, 2) << "  shift "
                  << buttons.at(r, 3) << "  delay " << buttons.at(r, 4) << "\n";
    }
    if (shown == 0)
        std::cout << "  (none)\n";

    std::cout << "LEDs\n";
    shown = 0;
    // The outer loop fixes the order of the output, master before slave, whatever order the schema
    // lists its groups in. A group name the schema does not have simply prints nothing.
    for (const char *group : { "GroupBox_LedsOnMaster", "GroupBox_LedsOnSlave" }) {
        for (const GroupDefinition &g : profileSchema().groups) {
            if (g.name != group)
                continue;
            for (std::size_t c : g.controls) {
                const ControlDefinition &definition = profileSchema().controls[c];
                // Three tests pick the LEDs: the control is a colour, its name contains
                // "_led_rgb_", and the name does not end in "_all". The last test drops a control
                // that passes the first two, such as one ending in "_led_rgb_all".
                if (definition.kind != ControlKind::Color || definition.name.find("_led_rgb_") == std::string::npos
                    || definition.name.ends_with("_all"))
                    continue;
                // Code 0 counts as not lit and is skipped, which is why the closing line says
                // "(none lit)" when every code is 0.
                const int code = colourCode(doc.colour(ColorControl { c }));
                if (code == 0)
                    continue;
                ++shown;
                std::cout << "  " << definition.name << "  colour code " << code << "\n";
            }
        }
    }
    if (shown == 0)
        std::cout << "  (none lit)\n";
}

void printOptionBytes(const ConfigRecord &record)
{
    // The bytes are read straight from the record and not from the document, so a number that
    // names no known key is still shown as it stands, with "(not in the list)" after it.
    const auto block = record.optionsBlock();
    // the number as the file holds it, and the key it names when it names one
    const auto key = [&](std::size_t byte, const Vocabulary &keys) {
        const std::string_view text = keys.text(block[byte]);
        return std::to_string(block[byte])
            + (text.empty() ? std::string("  (not in the list)") : "  " + std::string(text));
    };
    // The field constants count from the first option byte, not from the start of the block, so
    // each index below is this offset plus the field's own. Leaving the offset out would read
    // unrelated bytes.
    constexpr std::size_t first = ProfileOptions::kFirstOptionsBlockByte;
    // Widened to unsigned so that the stream prints a number; a byte-sized character type would be
    // printed as a character. The same value is then split into side, mode, twist and split by the
    // field definitions.
    const unsigned flags = block[first + ProfileOptions::kFlagsByte];
    std::cout << "Option bytes\n";
    std::cout << "  base " << key(first + ProfileOptions::kBaseByte, vocab::kBaseKeys) << "\n";
    std::cout << "  grip " << key(first + ProfileOptions::kGripByte, vocab::kGripKeys) << "\n";
    std::cout << "  panel " << key(first + ProfileOptions::kPanelByte, vocab::kPanelKeys) << "\n";
    std::cout << "  PCB " << key(first + ProfileOptions::kPcbByte, vocab::kPcbs) << "\n";
    std::cout << "  flags " << flags << "  side " << ProfileOptions::kSide.get(flags) << "  mode "
              << ProfileOptions::kDeviceMode.get(flags) << "  no twist " << ProfileOptions::kNoTwist.get(flags)
              << "  split by 32 " << ProfileOptions::kSplit.get(flags) << "\n";
}

int show(const std::vector<std::string> &args)
{
    if (wantsHelp(args)) {
        std::cout << kShowHelp;
        return kOk;
    }
    const auto [files, json] = filesAndJsonFlag(args);
    if (files.size() != 1)
        return usageError(kShowHelp, "show takes one FILE");
    ProfileDocument doc;
    ConfigRecord record;
    if (std::string error = readProfile(files[0], doc, record); !error.empty())
        return refuse(files[0], error);
    // JSON output ends here, before the option bytes, so it has the same shape for every kind of
    // file.
    if (json) {
        std::cout << documentJson(doc).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        return kOk;
    }
    printSummary(doc);
    // only a .bin carries them; an .xml has the selectors' texts, shown above
    if (profileFileKind(files[0]) == ProfileFileKind::Bin)
        printOptionBytes(record);
    return kOk;
}

int checkImage(const ConfigImage &image)
{
    // Both regions are printed even when the first is bad; the status is 0 only if both are right.
    const CrcCheck crc = image.check();
    std::cout << "CRC A " << (crc.regionA ? "ok" : "bad") << "\n";
    std::cout << "CRC B " << (crc.regionB ? "ok" : "bad") << "\n";
    return crc.ok() ? kOk : kCheckFailed;
}

int check(const std::vector<std::string> &args)
{
    if (wantsHelp(args)) {
        std::cout << kCheckHelp;
        return kOk;
    }
    if (args.size() != 1)
        return usageError(kCheckHelp, "check takes one FILE");
    const fs::path file = args[0];
    // the largest thing check takes is Intel HEX text
    Result<std::string> content = readWholeFile(file, std::max(kHexFileLimit, kXmlFileLimit));
    if (!content)
        return refuse(file, content.error());
    // The extension decides before the size does. A .hexb that happens to be exactly as long as an
    // image is still checked line by line, and a raw image is recognised by its length whatever
    // other extension it has.
    const std::string ext = upperExtension(file);

    if (ext == ".HEXB") {
        bool allGood = true;
        std::size_t start = 0;
        const std::string &text = *content;
        // Walks the text line by line, with or without a final line break. For "AB\r\nCD" the
        // first break is at 3, giving "AB\r", and start becomes 4; then no break is found, end
        // becomes 6, the line is "CD", and start becomes 7, past the end, which stops the loop.
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(start, end - start);
            start = end + 1;
            // Removes the carriage return of a Windows line ending and any trailing blanks before
            // the checksum is taken, as they are not part of the record. Lines with nothing left
            // are skipped.
            while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
                line.pop_back();
            if (line.empty())
                continue;
            const bool valid = hexLineValid(line);
            // Remembers a bad line without stopping, so every line gets its verdict and a single
            // run shows all the bad ones.
            allGood = allGood && valid;
            std::cout << line << " calc_crc[" << formatHex2(hexLineChecksum(line)) << "] check_crc["
                      << (valid ? "OK" : "BAD") << "]\n";
        }
        return allGood ? kOk : kCheckFailed;
    }
    if (ext == ".HEXE") {
        Result<ConfigImage> image = hexeImage(*content);
        if (!image)
            return refuse(file, image.error());
        return checkImage(*image);
    }
    // The copy below writes as many bytes as the file holds, so this exact comparison is what
    // keeps it within the image. Do not relax it to a minimum length.
    if (content->size() == device::kSize) {
        ConfigImage image;
        std::copy(content->begin(), content->end(), reinterpret_cast<char *>(image.bytes().data()));
        return checkImage(image);
    }
    return refuse(file,
        "not a .hexe, a .hexb or a " + std::to_string(device::kSize) + "-byte image (" + std::to_string(content->size())
            + " bytes)");
}

// the options of make that take a value: never missing, never another option
constexpr ValueOption kMakeValues[] = {
    { "--pcb", "PCB" },
    { "--base", "KEY" },
    { "--grip", "KEY" },
    { "--panel", "KEY" },
    { "--side", "LEFT or RIGHT" },
};

int listChoices(const std::vector<std::string> &args)
{
    std::string pcb;
    std::string base;
    bool havePcb = false;
    // Starts at 1 because args[0] is --list itself. The steps to the next argument below carry no
    // bounds check: make has run optionValueError over the same arguments first, so keep that
    // order if this is ever called from elsewhere.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--pcb") {
            pcb = args[++i];
            havePcb = true;
        } else if (args[i] == "--base") {
            base = args[++i];
        } else {
            return usageError(kMakeHelp, "make --list takes --pcb and --base, not \"" + args[i] + "\"");
        }
    }
    if (!havePcb) {
        if (!base.empty())
            return usageError(kMakeHelp, "--base needs --pcb: a base is offered by a PCB");
        for (std::string_view p : vocab::kPcbs.items())
            std::cout << p << "\n";
        return kOk;
    }
    // The list is empty both for a PCB that is not known and for one without bases. The look-up in
    // the vocabulary then chooses which of the two messages is printed.
    const std::vector<std::string_view> bases = presets::basesOffered(pcb);
    // nothing printed with status 0 would read as a PCB that offers nothing
    if (bases.empty())
        return usageError(kMakeHelp,
            vocab::kPcbs.find(pcb) ? "the PCB \"" + pcb + "\" offers no base"
                                   : "no PCB \"" + pcb + "\" in the list (make --list prints it)");
    if (base.empty()) {
        for (std::string_view b : bases)
            std::cout << b << "\n";
        return kOk;
    }
    // The base has to match one of the offered texts exactly, including case and brackets. It is
    // checked before anything is printed, so a wrong base gives no partial list.
    if (std::find(bases.begin(), bases.end(), base) == bases.end())
        return usageError(kMakeHelp, "the PCB \"" + pcb + "\" offers no base \"" + base + "\"");
    for (std::string_view g : presets::gripsOffered(base))
        std::cout << g << "\n";
    const std::vector<std::string_view> panels = presets::panelsOffered(base);
    // The heading appears only with at least one panel after it, so a script can take everything
    // before "panels:" as grips and need not handle an empty section.
    if (!panels.empty()) {
        std::cout << "panels:\n";
        for (std::string_view p : panels)
            std::cout << p << "\n";
    }
    return kOk;
}

int make(const std::vector<std::string> &args)
{
    if (wantsHelp(args)) {
        std::cout << kMakeHelp;
        return kOk;
    }
    // Runs before the choice between the two forms, because listChoices relies on it. It comes
    // after the help test, so asking for help works even where a value is missing.
    if (const std::string missing = optionValueError(args, kMakeValues); !missing.empty())
        return usageError(kMakeHelp, missing);
    if (!args.empty() && args[0] == "--list")
        return listChoices(args);
    // OUT is recognised by its position. An argument beginning with two dashes in that place is
    // taken for an option and refused, so a forgotten OUT does not create a file named after an
    // option.
    if (args.empty() || args[0].starts_with("--"))
        return usageError(kMakeHelp, "make takes OUT first");
    const fs::path out = args[0];
    WizardChoice choice;
    bool havePcb = false;
    bool haveBase = false;
    bool haveGrip = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string &a = args[i];
        // An option with a value appears in three places: the kMakeValues table, this test and a
        // branch below. A new one has to be added to all of them. When an option is given twice,
        // the last value counts.
        const bool valued = a == "--pcb" || a == "--base" || a == "--grip" || a == "--panel" || a == "--side";
        if (valued && i + 1 >= args.size())
            return usageError(kMakeHelp, a + " takes a value");
        if (a == "--pcb") {
            choice.pcb = args[++i];
            havePcb = true;
        } else if (a == "--base") {
            choice.base = args[++i];
            haveBase = true;
        } else if (a == "--grip") {
            choice.grip = args[++i];
            haveGrip = true;
        } else if (a == "--panel") {
            choice.panel = args[++i];
        } else if (a == "--side") {
            const std::string &side = args[++i];
            if (side == "LEFT")
                choice.side = identity::Side::Left;
            else if (side == "RIGHT")
                choice.side = identity::Side::Right;
            else
                return usageError(kMakeHelp, "--side is LEFT or RIGHT");
        } else if (a == "--no-twist") {
            choice.noTwist = true;
        } else if (a == "--split") {
            choice.split = true;
        } else {
            return usageError(kMakeHelp, "unknown option \"" + a + "\"");
        }
    }
    // These three have no default. Panel, side, twist and split may be left out and then keep the
    // values WizardChoice starts with.
    if (!havePcb || !haveBase || !haveGrip)
        return usageError(kMakeHelp, "make needs --pcb, --base and --grip");
    // checked before building, so nothing is half done
    if (profileFileKind(out) == ProfileFileKind::Other)
        return refuse(out, "not a profile file: use .xml, .bin or .hexe");

    ProfileDocument doc;
    const WizardResult built = buildPresetProfile(doc, choice);
    // A refusal by the wizard is about the combination and not about a file, so its message is
    // printed without a path. Nothing has been written at this point.
    if (!built.built) {
        std::cerr << "kxr_profile: " << built.message << "\n";
        return kRefused;
    }
    // The wizard filled just the document, so the export gets a newly made record beside it.
    ConfigRecord record;
    if (Status written = exportProfile(doc, record, out); !written)
        return refuse(out, written.error());
    return kOk;
}

int batch(const std::vector<std::string> &args)
{
    if (wantsHelp(args)) {
        std::cout << kBatchHelp;
        return kOk;
    }
    if (args.size() != 2)
        return usageError(kBatchHelp, "batch takes DESCRIPTION.CXML and OUTDIR");
    const fs::path description = args[0];
    const fs::path folder = args[1];
    const Result<std::vector<BatchEntry>> entries = readBatchDescription(description);
    if (!entries)
        return refuse(description, entries.error());
    // OUTDIR must exist already; it is not created. The description was read before this, so when
    // both are wrong the description is the one reported.
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return refuse(folder, "not a folder");
    // The batch reports through these callbacks while it runs. Paths of written files go to
    // standard output, one per line, and everything else to stderr, so the output can be piped as
    // a list of files. The flags are captured by reference and read after the run.
    BatchObserver observer;
    observer.wizardMessage = [](const std::string &message) { std::cerr << "kxr_profile: " << message << "\n"; };
    observer.written = [](const fs::path &file) { std::cout << file.string() << "\n"; };
    bool unreadableEntry = false;
    observer.stopped = [&](const std::string &reason, bool unreadable) {
        std::cerr << "kxr_profile: " << description.string() << ": " << reason << "\n";
        unreadableEntry = unreadable;
    };
    bool refusedEntry = false;
    observer.refused = [&](const std::string &name, const std::string &message) {
        std::cerr << "kxr_profile: entry " << name << " was not built"
                  << (message.empty() ? std::string() : ": " + message) << "\n";
        refusedEntry = true;
    };
    ProfileDocument doc;
    ConfigRecord record;
    // The worst outcome decides the status: a failed run or an unreadable entry gives 2, even if
    // the wizard also refused an entry earlier; a refusal alone gives 1. Files written before the
    // end are not removed.
    if (Status done = runEepromBatch(doc, record, *entries, folder, {}, observer); !done)
        return refuse(folder, done.error());
    // a 0 ends the list on purpose; text that is no number is a damaged description
    if (unreadableEntry)
        return kRefused;
    return refusedEntry ? kCheckFailed : kOk;
}

int captureCommand(const std::vector<std::string> &args)
{
    if (wantsHelp(args)) {
        std::cout << kCaptureHelp;
        return kOk;
    }
    if (args.size() != 2 || args[0] != "show")
        return usageError(kCaptureHelp, "capture takes show and one FILE");
    const fs::path file = args[1];
    const auto entries = capture::readCapture(file);
    if (!entries) {
        // Printed as it comes, without the file name that refuse would put in front.
        std::cerr << "kxr_profile: " << entries.error() << "\n";
        return kRefused;
    }
    for (const capture::Entry &e : *entries) {
        char time[32];
        // Right-aligns the time in nine places so the descriptions line up: 1500 gives five
        // blanks, then "1500 ms". Even the longest 64-bit number takes 20 characters, which with
        // the unit, blanks and end mark makes 26 of the 32.
        std::snprintf(time, sizeof time, "%9lld ms  ", static_cast<long long>(e.ms));
        std::cout << time << capture::describe(e) << "\n";
    }
    return kOk;
}

int run(int argc, char **argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return usageError(kUsage, "no command given");
    // A copy, not a reference: the erase that follows moves the remaining arguments down, and
    // afterwards each command finds its own first argument at index 0.
    const std::string command = args.front();
    args.erase(args.begin());
    if (command == "--help" || command == "-h") {
        std::cout << kUsage;
        return kOk;
    }
    // the one version of the three programs, set where the project is
    if (command == "--version") {
        std::cout << "kxr_profile " << KXR_VERSION << "\n";
        return kOk;
    }
    // Prints to standard output with status 0, like --help after a command. Arguments after the
    // first are not looked at. A new command needs a branch here, one in the dispatch below and a
    // line in kUsage.
    if (command == "help") {
        if (args.empty())
            std::cout << kUsage;
        else if (args[0] == "convert")
            std::cout << kConvertHelp;
        else if (args[0] == "show")
            std::cout << kShowHelp;
        else if (args[0] == "check")
            std::cout << kCheckHelp;
        else if (args[0] == "diff")
            std::cout << kDiffHelp;
        else if (args[0] == "history")
            std::cout << kHistoryHelp;
        else if (args[0] == "make")
            std::cout << kMakeHelp;
        else if (args[0] == "batch")
            std::cout << kBatchHelp;
        else if (args[0] == "capture")
            std::cout << kCaptureHelp;
        else
            return usageError(kUsage, "no command \"" + args[0] + "\"");
        return kOk;
    }
    if (command == "convert")
        return convert(args);
    if (command == "show")
        return show(args);
    if (command == "diff")
        return diff(args);
    if (command == "history")
        return history(args);
    if (command == "check")
        return check(args);
    if (command == "make")
        return make(args);
    if (command == "batch")
        return batch(args);
    if (command == "capture")
        return captureCommand(args);
    return usageError(kUsage, "no command \"" + command + "\"");
}

} // namespace
} // namespace kxr

int main(int argc, char **argv)
{
    // every file error is a message; whatever slips past one still ends as one line, not an abort
    try {
        return kxr::run(argc, argv);
    } catch (const std::exception &e) {
        std::cerr << "kxr_profile: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "kxr_profile: unexpected failure\n";
    }
    // Reached only after one of the handlers above, so an unexpected failure gives the same status
    // as a refused file, never the 1 that means "differs" or "bad CRC".
    return kxr::kRefused;
}
