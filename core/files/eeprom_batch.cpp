/*
 * Turns an XML list of boards into a pair of files per entry. Parsing keeps the attributes as
 * text, so the run can later tell a 0 that ends the list from text that is no number.
 * runEepromBatch sends one shared document through the same steps for each entry: check,
 * selections, wizard, export. Since the document carries over between entries, a step left out
 * would leave the previous entry's values in place. The observers only report, and the returned
 * status speaks of export failures alone: a list that ends early or a refused entry still counts
 * as success.
 */
#include "core/files/eeprom_batch.h"

#include "core/files/profile_file_commands.h"
#include "core/profile/profile_schema.h"

#include "platform/paths.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <utility>

namespace kxr {

namespace {

bool positive(std::string_view text)
{
    const auto n = parseDecimal(text);
    return n && *n > 0;
}

// Gives -1 for anything outside 0 to 999, which also keeps the cast to int in range: "7" gives 7,
// "1000" gives -1.
int number(std::string_view text)
{
    const auto n = parseDecimal(text);
    return n && *n >= 0 && *n < 1000 ? static_cast<int>(*n) : -1;
}

// text that is no number at all, as opposed to a 0 that ends the list on purpose
bool unreadable(const BatchEntry &e)
{
    // Pointers spare copying the three strings. Panel and AUX are not looked at, since they cannot
    // end the batch.
    return std::ranges::any_of(
        std::array { &e.pcb, &e.base, &e.grip }, [](const std::string *text) { return !parseDecimal(*text); });
}

std::string stopReason(std::size_t index, const BatchEntry &e)
{
    std::string why;
    // Names the first bad value only: with PCB "0" and Base "x", the reason speaks of PCB.
    for (const auto &[key, text] : { std::pair { "PCB", &e.pcb }, { "Base", &e.base }, { "Grip", &e.grip } }) {
        if (!positive(*text)) {
            why = std::string(key) + " \"" + *text + "\" is not a number above 0";
            break;
        }
    }
    return "the batch ends at entry " + std::to_string(index + 1) + " (" + e.name + "): " + why;
}

} // namespace

Result<std::vector<BatchEntry>> readBatchDescription(const std::filesystem::path &file)
{
    using R = Result<std::vector<BatchEntry>>;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return R::failure(std::string(kBatchFileMissing));
    // a folder or a device says what it is; a description is a few kilobytes
    const Result<std::string> text = paths::readRegularFile(file, kBatchDescriptionLimit);
    if (!text)
        return R::failure(text.error());
    return parseBatchDescription(*text);
}

Result<std::vector<BatchEntry>> parseBatchDescription(std::string_view text)
{
    using R = Result<std::vector<BatchEntry>>;
    pugi::xml_document xml;
    const pugi::xml_parse_result parsed = xml.load_buffer(text.data(), text.size());
    if (!parsed)
        return R::failure("the description is not well-formed XML: " + std::string(parsed.description()) + " at offset "
            + std::to_string(parsed.offset));
    // Looked for directly below the root element, whose own name does not matter.
    const pugi::xml_node eeprom = xml.document_element().child("EEPROM");
    if (!eeprom)
        return R::failure(std::string(kBatchNodeMissing));
    std::vector<BatchEntry> entries;
    for (const pugi::xml_node node : eeprom.children()) {
        // Text between the elements is a node too and must not become an entry.
        if (node.type() != pugi::node_element)
            continue;
        // the second would overwrite the first one's files
        const auto same
            = std::find_if(entries.begin(), entries.end(), [&](const BatchEntry &e) { return e.name == node.name(); });
        // Positions are counted from 1, and the repeated entry is not in the list yet, hence
        // size() + 1: a third entry named like the first reports entries 1 and 3.
        if (same != entries.end())
            return R::failure("entry " + std::string(node.name()) + " appears twice (entries "
                + std::to_string(same - entries.begin() + 1) + " and " + std::to_string(entries.size() + 1)
                + "); its files would be overwritten");
        entries.push_back({ node.name(), node.attribute("PCB").value(), node.attribute("Base").value(),
            node.attribute("Grip").value(), node.attribute("Panel").value(), node.attribute("AUX").value(),
            node.attribute("NOTWIST").value() });
    }
    return entries;
}

std::string batchProgressText(std::string_view name)
{
    return std::string(kBatchProgress) + " [" + std::string(name) + "]";
}

Status runEepromBatch(ProfileDocument &doc, ConfigRecord &record, const std::vector<BatchEntry> &entries,
    const std::filesystem::path &folder, const WizardContext &context, const BatchObserver &observer)
{
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const BatchEntry &e = entries[i];
        if (observer.entry)
            observer.entry(i, entries.size(), e.name);
        // Tested before the document is touched, so the entry that ends the batch leaves no trace
        // in it.
        if (e.name.empty() || !positive(e.pcb) || !positive(e.base) || !positive(e.grip)) {
            if (observer.stopped)
                observer.stopped(stopReason(i, e), unreadable(e));
            break;
        }
        if (observer.inspect)
            observer.inspect("name[" + e.name + "] pcb[" + e.pcb + "] base[" + e.base + "] grip[" + e.grip + "] panel["
                + e.panel + "] aux[" + e.aux + "]");

        const int pcb = number(e.pcb);
        doc.select(selectControl("dev_pcb"), pcb);
        doc.select(selectControl("dev_pcb_new"), pcb);
        for (std::string_view code :
            { "hwd_report_profile_base", "hwd_report_profile_grip", "hwd_report_profile_panel" })
            doc.setDigit(digitControl(code), 0);
        // Keep the order from here: reset, then base, grip and panel, with each change call
        // between its own selection and the next one. A reset placed later could undo selections
        // already made.
        pflReset(doc);
        // a position the list does not have selects nothing
        doc.select(selectControl("pfl_base"), number(e.base));
        pflBaseChange(doc);
        doc.select(selectControl("pfl_grip"), number(e.grip));
        pflGripChange(doc);
        doc.select(selectControl("pfl_panel"), number(e.panel));
        // A digit needs a value, so an AUX that number() turns down is written as 0 instead of -1.
        doc.setDigit(digitControl("dev_pcb_aux"), std::max(0, number(e.aux)));

        // A fresh copy for each entry, so one entry's NOTWIST does not reach the next and the
        // caller's context stays as it was.
        WizardContext entryContext = context;
        entryContext.pNotwist = e.notwist;
        const WizardResult built = runProfileWizard(doc, entryContext);
        // Without a refused observer the message still goes out through wizardMessage, so a
        // refusal with a text is not lost.
        if (!built.built) {
            if (observer.refused)
                observer.refused(e.name, built.message);
            else if (!built.message.empty() && observer.wizardMessage)
                observer.wizardMessage(built.message);
            continue;
        }
        if (!built.message.empty() && observer.wizardMessage)
            observer.wizardMessage(built.message);

        // An entry named Stick gives Stick.hexe and Stick.bin, both from the same built document.
        // If the second export fails, the first file stays.
        for (const char *extension : { ".hexe", ".bin" }) {
            const std::filesystem::path out = folder / (e.name + extension);
            ProfileExportContext exportContext;
            if (Status written = exportProfile(doc, record, out, exportContext); !written)
                return written;
            if (observer.written)
                observer.written(out);
        }
    }
    return {};
}

} // namespace kxr
