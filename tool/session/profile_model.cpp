#include "tool/session/profile_model.h"

#include <QTimer>

#include "core/files/preset_selection.h"
#include "core/files/profile_files.h"
#include "core/files/profile_wizard.h"
#include "platform/trace.h"

ProfileModel::ProfileModel(QObject *parent)
    : QObject(parent)
    , m_document(std::make_unique<kxr::ProfileDocument>())
{
}

ProfileModel::~ProfileModel()
{
    m_history.reset();
}

void ProfileModel::startHistory()
{
    m_history = std::make_unique<kxr::UndoHistory>(*m_document);
    m_history->setPendingHandler([this] {
        QTimer::singleShot(0, this, [this] {
            if (m_history)
                m_history->commit();
        });
    });
    m_history->setChangedHandler([this] { emit historyChanged(); });
}

void ProfileModel::markLoaded()
{
    m_restoredBackup = false;
    if (m_history)
        m_history->reset();
}

void ProfileModel::absorb(const std::function<void()> &change)
{
    if (m_history)
        m_history->absorb(change);
    else
        change();
}

void ProfileModel::markEmptied()
{
    markLoaded();
    m_emptied = true;
}

void ProfileModel::markSaved()
{
    if (m_history)
        m_history->markSaved();
}

void ProfileModel::setOptionFlags(bool withOptions, bool withPcb)
{
    m_withOptions = withOptions;
    m_withPcb = withPcb;
}

void ProfileModel::replace(Origin origin, const kxr::ButtonsCheck &check)
{
    m_emptied = false;
    switch (origin) {
    case Origin::Device:
        break;
    case Origin::File:
    case Origin::Backup:
        // the file's option bytes go out with the next write, its PCB byte does not
        setOptionFlags(true, false);
        break;
    case Origin::Wizard:
        setOptionFlags(false, false);
        break;
    }
    emit profileReplaced(origin, check);
}

void ProfileModel::applyOptionBytes(const kxr::ProfileOptions &options)
{
    kxr::ProfileDocument &doc = *m_document;
    kxr::BinImportSteps steps;
    steps.resetPresets = kxr::pflReset;
    steps.presetChanged = kxr::presetSelectorChanged;
    steps.sideChosen = [](kxr::ProfileDocument &d, int side) { kxr::chooseSide(d, kxr::identity::Side(side)); };
    // the side buttons add the side to the product id: take the present one off first
    kxr::chooseSide(doc, kxr::identity::Side::None);
    kxr::applyProfileOptions(doc, options, steps, false);
    kxr::pflReset(doc); // the codes were stored after the lists were reset
    emit optionsApplied();
}

void ProfileModel::resetPresets()
{
    kxr::pflReset(*m_document);
    emit optionsApplied();
}

namespace {

// what every import of a file does once the core has read it: the identity cut to what the
// fields take, and the presets shown as the PCB offers them
void afterImport(kxr::ProfileDocument &doc, const kxr::ProfileImportReport &report, const ProfileModel::Notice &notice)
{
    for (const std::string &problem : report.xml.errors)
        kxr::Trace::tool("btnRead_PCClick " + problem);
    for (const std::string &problem : report.xml.warnings)
        kxr::Trace::tool("btnRead_PCClick " + problem);
    // a name the controller would garble is said, not stored silently
    if (const std::string lost = kxr::deviceNameLoss(doc); !lost.empty() && notice)
        notice(lost);
    const auto cut = [&doc](const char *name, std::string (*rule)(std::string_view)) {
        const kxr::TextControl c = kxr::textControl(name);
        const std::string text = doc.text(c);
        if (const std::string shorter = rule(text); shorter != text)
            doc.setText(c, shorter);
    };
    kxr::pflReset(doc);
    cut("dev_vid", kxr::identity::cutId);
    cut("dev_pid", kxr::identity::cutId);
    cut("dev_name", kxr::identity::cutName);
}

kxr::ProfileImportHooks importHooks(bool deviceConnected, const ProfileModel::Notice &notice)
{
    kxr::ProfileImportHooks hooks;
    hooks.deviceConnected = deviceConnected;
    hooks.notice = notice;
    hooks.resetProfile = kxr::resetProfileKeepingPcb;
    return hooks;
}

} // namespace

kxr::Result<kxr::ProfileImportReport> ProfileModel::importFile(
    const std::filesystem::path &path, bool deviceConnected, const Notice &notice)
{
    // the core reads the whole file before it resets anything, and puts a bad one back
    auto imported = kxr::importProfile(*m_document, m_record, path, importHooks(deviceConnected, notice));
    if (!imported)
        return imported;
    afterImport(*m_document, *imported, notice);
    replace(Origin::File, imported->buttons);
    markLoaded(); // a fresh history; the file is the saved point
    return imported;
}

kxr::Status ProfileModel::exportFile(
    const std::filesystem::path &path, bool deviceConnected, bool hidDebugDump, const Notice &notice)
{
    kxr::ProfileExportContext context;
    context.deviceConnected = deviceConnected;
    context.hidDebugDump = hidDebugDump;
    context.notice = notice;
    kxr::Status written = kxr::exportProfile(*m_document, m_record, path, context);
    if (written)
        markSaved();
    return written;
}

kxr::Result<kxr::ProfileImportReport> ProfileModel::restoreBackup(
    const std::filesystem::path &path, const std::string &step, bool deviceConnected, const Notice &notice)
{
    kxr::Result<kxr::ProfileImportReport> imported = kxr::Result<kxr::ProfileImportReport>::failure("no history");
    if (!m_history)
        return imported;
    {
        kxr::EditStep edit(*m_history, step);
        imported = kxr::importProfile(*m_document, m_record, path, importHooks(deviceConnected, notice));
        if (imported) {
            afterImport(*m_document, *imported, notice);
            replace(Origin::Backup, imported->buttons);
        }
    }
    if (imported)
        m_restoredBackup = true; // SAVE writes it as a restore
    return imported;
}

kxr::Status ProfileModel::makeEepromFiles(const std::vector<kxr::BatchEntry> &entries,
    const std::filesystem::path &folder, const kxr::WizardContext &context, const kxr::BatchObserver &observer)
{
    kxr::Status done = kxr::runEepromBatch(*m_document, m_record, entries, folder, context, observer);
    replace(Origin::Wizard, kxr::checkButtonsTable(*m_document));
    return done;
}
