/*
 * Builds the PROFILE page and turns its buttons and edits into calls on the shared document, the
 * profile model and the transfer. The controls are tied to m_doc through m_binding, whose edit
 * callbacks lead into the handlers here; the handlers change the document and then refresh list
 * states, pictures and button colours from it. The three preset lists form a chain, base over grip
 * over panel, and m_listTags silences the lower handlers while an upper one refills them. File and
 * folder questions go through chooseFile(), and the History view swaps places with the editors in
 * one stack.
 */
#include "tool/pages/profile/uFormHELP.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QValidator>

#include "core/files/eeprom_batch.h"
#include "core/files/preset_selection.h"
#include "core/files/profile_file_commands.h"
#include "core/files/profile_presets.h"
#include "core/files/profile_wizard.h"
#include "core/profile/profile_conversion.h"
#include "core/profile/vocabulary.h"
#include "device/session/controller_session.h"
#include "platform/trace.h"
#include "tool/dialogs/uFormMSG.h"
#include "tool/dialogs/uFormSTS.h"
#include "tool/pages/profile/backup_history_panel.h"
#include "tool/pages/profile/preset_pictures.h"
#include "tool/session/device_controller.h"
#include "tool/session/profile_model.h"
#include "tool/session/profile_transfer.h"
#include "tool/widgets/document_binding.h"
#include "tool/widgets/page_controls.h"
#include "tool/widgets/theme.h"
#include "tool/widgets/ui_text.h"

using namespace kxr;
using kxr::identity::Side;

namespace {

// the side and mode buttons' colour (12152342) and the chosen one's, red
void paintChoice(QPushButton *b, bool chosen)
{
    kxr::theme::setButtonColours(b, chosen ? QColor(0xff, 0x00, 0x00) : kxr::theme::kBlue, Qt::white);
}

// Refuses a text with a character the field never took; a paste goes through the same door.
class KeyFilter : public QValidator {
public:
    KeyFilter(bool (*accepted)(char32_t), QObject *parent)
        : QValidator(parent)
        , m_accepted(accepted)
    {
    }
    // Tests the whole text, not just the new character, so one refused character turns down the
    // entire edit. toUcs4() joins surrogate pairs, so the rule sees full code points. An empty
    // text passes, which lets a field be cleared; length is not judged here.
    State validate(QString &input, int &) const override
    {
        for (const char32_t c : input.toUcs4())
            if (!m_accepted(c))
                return Invalid;
        return Acceptable;
    }

private:
    bool (*m_accepted)(char32_t);
};

} // namespace

// m_doc refers to the model's own document, so the model must outlive the page. The build
// functions need m_binding, and CHECK_GUI_HELP() needs the side and mode buttons they create, so
// it has to stay last.
TFormHELP::TFormHELP(QWidget *parent, ProfileModel &profile, ProfileTransfer &transfer)
    : PageWindow("FormHELP", tr("PROFILE"), parent)
    , m_profile(profile)
    , m_transfer(transfer)
    , m_doc(profile.document())
    , m_binding(new DocumentBinding(profile.document(), this))
{
    connect(&m_profile, &ProfileModel::optionsApplied, this, &TFormHELP::showPresets);
    // the editors and the History view share the page
    m_stack = new QStackedWidget(this);
    m_profileView = new QWidget(m_stack);
    auto *columns = new QHBoxLayout(m_profileView);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(8);
    auto *left = new QVBoxLayout;
    left->addWidget(buildFiles());
    left->addWidget(buildWizard());
    left->addStretch();
    columns->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(buildUsb());
    right->addWidget(buildSessionGroups());
    right->addWidget(buildPcb());
    right->addStretch();
    columns->addLayout(right, 1);
    m_historyPanel = new BackupHistoryPanel(m_doc, m_stack);
    // The folder dialog opens where the panel already is; only a panel without a folder falls back
    // to startFolder().
    m_historyPanel->setFolderChooser([this] {
        FileRequest request;
        request.title = tr("FOLDER OF PROFILE BACKUPS");
        request.folder = m_historyPanel->folder().isEmpty() ? startFolder() : m_historyPanel->folder();
        request.pickFolder = true;
        return chooseFile(request);
    });
    connect(m_historyPanel, &BackupHistoryPanel::closeRequested, this, [this] { showHistory(false); });
    connect(m_historyPanel, &BackupHistoryPanel::restoreRequested, this, &TFormHELP::backupRestoreRequested);
    m_stack->addWidget(m_profileView);
    m_stack->addWidget(m_historyPanel);
    body()->addWidget(m_stack, 1);
    CHECK_GUI_HELP();
}

TFormHELP::~TFormHELP() = default;

QWidget *TFormHELP::buildFiles()
{
    auto *box = new QWidget(this);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto *read = named(new QPushButton(tr("IMPORT PROFILE FROM FILE"), box), "btnRead_PC");
    auto *write = named(new QPushButton(tr("EXPORT PROFILE TO FILE"), box), "btnWrite_PC");
    auto *reset = named(new QPushButton(tr("RESET PROFILE"), box), "BtnResetProfile");
    auto *history = named(new QPushButton(tr("HISTORY"), box), "btnHistory");
    history->setToolTip(tr("The profiles this controller had: compare and restore"));
    // HISTORY is left out on purpose of this array: setFileButtonsEnabled() walks it, so the
    // history button stays usable while the other three are switched off.
    m_fileButtons = { read, write, reset };
    for (QPushButton *b : { read, write, reset, history }) {
        b->setMinimumHeight(34);
        row->addWidget(b);
    }
    connect(history, &QPushButton::clicked, this, [this] { showHistory(true); });
    connect(read, &QPushButton::clicked, this, &TFormHELP::btnRead_PCClick);
    connect(write, &QPushButton::clicked, this, &TFormHELP::btnWrite_PCClick);
    connect(reset, &QPushButton::clicked, this, &TFormHELP::BtnResetProfileClick);
    return box;
}

QWidget *TFormHELP::buildWizard()
{
    auto *group = named(new QGroupBox(tr("Profile wizard"), this), "GroupBox_ProfileWizard");
    auto *grid = new QGridLayout(group);
    const std::array<QString, 3> captions { tr("Base"), tr("Grip or modification"), tr("Slave panel") };
    // The position i ties everything together: row, caption, m_presets slot and selector.
    // showPresets() and the change handlers take slot 0 as base, 1 as grip and 2 as panel, so
    // kPresetSelectorsInOrder has to keep that order.
    for (std::size_t i = 0; i < m_presets.size(); ++i) {
        const QString name = QString::fromStdString(std::string(presetSelectorName(kPresetSelectorsInOrder[i])));
        grid->addWidget(new QLabel(captions[i], group), static_cast<int>(i), 0);
        m_presets[i] = m_binding->select(name, group);
        m_presets[i]->setMinimumWidth(320);
        const SelectControl selector = selectControl(name.toStdString());
        // The selector is captured by value because the loop's variables are gone by the time an
        // edit calls back.
        m_binding->onEdited(name, [this, selector] { presetChanged(selector); });
        grid->addWidget(m_presets[i], static_cast<int>(i), 1, 1, 3);
    }

    auto *pictures = new QHBoxLayout;
    std::size_t at = 0;
    for (const char *name : { "img_base", "img_grip", "img_panel" }) {
        auto *img = named(new QLabel(group), name);
        img->setFixedSize(160, 160);
        img->setAlignment(Qt::AlignCenter);
        img->setScaledContents(true);
        kxr::theme::setBorder(img, QColor(0x55, 0x55, 0x55));
        pictures->addWidget(img);
        // The slots follow the order of the names above, and showPictures() relies on it: 0 is the
        // base picture, 1 the grip, 2 the panel.
        m_pictures[at++] = img;
    }
    pictures->addStretch();
    // Row 3 is the first free one, since the three lists take rows 0 to 2. Another preset list
    // would move this and every row number below it.
    grid->addLayout(pictures, 3, 0, 1, 4);

    grid->addWidget(named(new QLabel(tr("Device side"), group), "Lbl_devside"), 4, 0);
    auto *side = m_binding->select("dev_side", group);
    side->setEnabled(false); // set by the two buttons only
    grid->addWidget(side, 4, 1);
    m_sideLeft = named(new QPushButton(tr("LEFT"), group), "btn_side_left");
    m_sideRight = named(new QPushButton(tr("RIGHT"), group), "btn_side_right");
    connect(m_sideLeft, &QPushButton::clicked, this, &TFormHELP::btn_side_leftClick);
    connect(m_sideRight, &QPushButton::clicked, this, &TFormHELP::btn_side_rightClick);
    grid->addWidget(m_sideLeft, 4, 2);
    grid->addWidget(m_sideRight, 4, 3);

    auto *split = m_binding->bind(named(new QCheckBox(tr("Split by 32 buttons"), group), "dev_split"));
    auto *notwist = m_binding->bind(named(new QCheckBox(tr("No twist grip (locked twist)"), group), "dev_notwist"));
    m_binding->onEdited("dev_split", [this] { dev_splitClick(); });
    grid->addWidget(split, 5, 0, 1, 2);
    grid->addWidget(notwist, 5, 2, 1, 2);

    auto *create = named(new QPushButton(tr("CREATE PROFILE"), group), "BtnProfileWizard");
    connect(create, &QPushButton::clicked, this, &TFormHELP::BtnProfileWizardClick);
    auto *set = named(new QPushButton(tr("SET"), group), "BtnProfileSet");
    set->hide();
    // Staging goes first, so that the write that follows works on the options as they now stand in
    // the document.
    connect(set, &QPushButton::clicked, this, [this] {
        BtnProfileMakeClick();
        BtnProfileSetClick();
    });
    grid->addWidget(create, 6, 0, 1, 3);
    grid->addWidget(set, 6, 3);
    return group;
}

QWidget *TFormHELP::buildUsb()
{
    auto *group = named(new QGroupBox(tr("USB device"), this), "GroupBox_ProfileUSB");
    auto *grid = new QGridLayout(group);
    int row = 0;
    // Captures row by reference, so each call puts its field on the next line and the code after
    // the three calls goes on at row 3. The filter is a child of its edit and is deleted with it.
    const auto field = [&](const QString &label, const char *name, std::size_t length, bool (*accepted)(char32_t)) {
        grid->addWidget(new QLabel(label, group), row, 0);
        auto *edit = m_binding->bind(named(new QLineEdit(group), name));
        edit->setMaxLength(static_cast<int>(length));
        edit->setValidator(new KeyFilter(accepted, edit));
        grid->addWidget(edit, row++, 1, 1, 2);
        return edit;
    };
    field(tr("USB Name"), "dev_name", identity::kNameLength, identity::nameKeyAccepted);
    field(tr("USB Vendor ID"), "dev_vid", identity::kIdLength, identity::hexKeyAccepted);
    field(tr("USB Product ID"), "dev_pid", identity::kIdLength, identity::hexKeyAccepted);
    // Each of the three fields calls the same handler, because dev_nameChange() goes over all
    // three texts whichever one was edited.
    m_binding->onEdited("dev_name", [this] { dev_nameChange(); });
    m_binding->onEdited("dev_vid", [this] { dev_nameChange(); });
    m_binding->onEdited("dev_pid", [this] { dev_nameChange(); });

    grid->addWidget(new QLabel(tr("Boot delay"), group), row, 0);
    grid->addWidget(m_binding->select("dev_delay", group), row++, 1, 1, 2);

    grid->addWidget(named(new QLabel(tr("Device mode"), group), "Lbl_devmode"), row, 0);
    auto *mode = m_binding->select("dev_mode", group);
    mode->setEnabled(false); // set by the two buttons only
    grid->addWidget(mode, row, 1);
    auto *modeButtons = new QHBoxLayout;
    m_modeUsb = named(new QPushButton(tr("USB"), group), "btn_mode_usb");
    m_modeOut = named(new QPushButton(tr("OUT"), group), "btn_mode_out");
    connect(m_modeUsb, &QPushButton::clicked, this, &TFormHELP::btn_mode_usbClick);
    connect(m_modeOut, &QPushButton::clicked, this, &TFormHELP::btn_mode_outClick);
    modeButtons->addWidget(m_modeUsb);
    modeButtons->addWidget(m_modeOut);
    // The label, the list and this button pair share one grid row, so only this last call advances
    // the counter.
    grid->addLayout(modeButtons, row++, 2);

    auto *vcc = m_binding->bind(named(new QCheckBox(tr("Low voltage control"), group), "dev_vcc_control"));
    auto *suspend
        = m_binding->bind(named(new QCheckBox(tr("USB Suspend (sleep when no USB)"), group), "dev_usb_suspend"));
    // These two boxes use the split handler because all it does is announce that the logical
    // button names changed.
    m_binding->onEdited("dev_vcc_control", [this] { dev_splitClick(); });
    m_binding->onEdited("dev_usb_suspend", [this] { dev_splitClick(); });
    grid->addWidget(vcc, row++, 0, 1, 3);
    grid->addWidget(suspend, row++, 0, 1, 3);

    // this host keeps no game-controller registry: there is nothing to repair
    auto *oem = named(new QPushButton(tr("Reset Windows Name/Calibration"), group), "btnOEMName");
    oem->setEnabled(false);
    oem->setToolTip(tr("This system keeps no game controller name or calibration for the device, so there is "
                       "nothing to reset. Unplug and plug in the device after its identity changed."));
    grid->addWidget(oem, row++, 0, 1, 3);
    return group;
}

QWidget *TFormHELP::buildSessionGroups()
{
    auto *box = new QWidget(this);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    const auto group = [&](const QString &title, const char *name, const QString &label, const char *control) {
        auto *g = named(new QGroupBox(title, box), name);
        auto *layout = new QHBoxLayout(g);
        layout->addWidget(new QLabel(label, g));
        layout->addWidget(m_binding->digit(control, g));
        row->addWidget(g);
    };
    group(tr("Stop USB reports"), "GroupBox_SleepUSB", tr("Sleep timer"), "sleep_time");
    group(tr("Zero USB reports (Session reset)"), "GroupBox_ResetSession", tr("Action button"), "osi_rst_knp");
    return box;
}

QWidget *TFormHELP::buildPcb()
{
    auto *panel = named(new QGroupBox(tr("Device PCB"), this), "PnlSetPCB");
    m_pcbPanel = panel;
    auto *row = new QHBoxLayout(panel);
    row->addWidget(m_binding->select("dev_pcb_new", panel));
    auto *set = named(new QPushButton(tr("Set PCB"), panel), "BtnSetPCB");
    connect(set, &QPushButton::clicked, this, &TFormHELP::BtnSetPCBClick);
    row->addWidget(set);
    auto *eeprom = named(new QPushButton(tr("MAKE EEPROM"), panel), "BtnMakeEEPROM");
    connect(eeprom, &QPushButton::clicked, this, &TFormHELP::BtnMakeEEPROMClick);
    row->addWidget(eeprom);
    // The trailing space belongs to the source text by which tr() looks up a translation. Trimming
    // it here without the translation files would lose the translated caption.
    m_batchOn = named(new QPushButton(tr("Start batch update "), panel), "BtnAutoFrmON");
    connect(m_batchOn, &QPushButton::clicked, this, &TFormHELP::batchStartRequested);
    row->addWidget(m_batchOn);
    m_batchOff = named(new QPushButton(tr("Stop batch update "), panel), "BtnAutoFrmOFF");
    m_batchOff->setEnabled(false);
    connect(m_batchOff, &QPushButton::clicked, this, &TFormHELP::batchStopRequested);
    row->addWidget(m_batchOff);
    row->addWidget(named(new QLabel(tr("AUX Test"), panel), "lbl_dev_pcb_aux"));
    row->addWidget(m_binding->digit("dev_pcb_aux", panel));
    return panel;
}

void TFormHELP::setBatchRunning(bool running)
{
    // both stay where the view rules put them; which one answers follows the run
    m_batchOn->setEnabled(!running);
    m_batchOff->setEnabled(running);
}

// ---- files

void TFormHELP::notice(const QString &text)
{
    TFormMSG::notice(this, text);
}

// Gives the folder of the remembered profile file, but only while that file still exists;
// otherwise the current directory. With /home/u/joy.xml remembered the answer is /home/u, and once
// the file is deleted it is the current directory. Without a context the settings are not touched.
QString TFormHELP::startFolder() const
{
    const QString file = hasContext() ? QString::fromStdString(settings().configFile) : QString();
    const QFileInfo info(file);
    return !file.isEmpty() && info.exists() ? info.absolutePath() : QDir::currentPath();
}

QString TFormHELP::chooseFile(FileRequest request)
{
    // A chooser that was set replaces the folder dialog as well as the file dialog, so callers
    // must treat its empty answer just as they treat a cancel.
    if (m_chooser)
        return m_chooser(request);
    if (request.pickFolder)
        return QFileDialog::getExistingDirectory(this, request.title, request.folder);
    QFileDialog dialog(this, request.title, request.folder, request.filters.join(";;"));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving has to accept a name that does not exist yet, while opening takes existing files
    // only.
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.suffix);
    // Guards the index: a request without filters, or with an index past the end of its list,
    // leaves the dialog on its own first choice.
    if (request.filter < request.filters.size())
        dialog.selectNameFilter(request.filters[request.filter]);
    if (!request.proposed.isEmpty())
        dialog.selectFile(request.proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

bool TFormHELP::joystickConnected() const
{
    // No device controller counts as not connected, so the import and export code can ask without
    // a check of its own.
    return deviceController() && deviceController()->joystickConnected();
}

void TFormHELP::setFileButtonsEnabled(bool on)
{
    for (QPushButton *b : m_fileButtons)
        b->setEnabled(on);
}

void TFormHELP::compactPcbPanel()
{
    // compact, but never lower than its title and its list need: a titled box of 46 pixels would
    // leave the list a few pixels high
    m_pcbPanel->setFixedHeight(std::max(46, m_pcbPanel->minimumSizeHint().height()));
}

void TFormHELP::btnWrite_PCClick()
{
    const QString remembered = hasContext() ? QString::fromStdString(settings().configFile) : QString();
    Trace::write("KXR_JOY_SETUP : btnWrite_PCClick() cfg_file[" + remembered.toStdString() + "]");
    FileRequest request;
    request.save = true;
    request.title = tr("EXPORT PROFILE TO FILE");
    request.folder = startFolder();
    request.filters = { tr("Universal XML exchange(*.xml)"), tr("KXR binary config(*.bin)") };
    if (hasContext() && windowState().factory_mode != 0)
        request.filters << tr("KXR EEPROM Structure(*.hexe)");
    // Only the part after the last dot counts, in either case: "joy.old.Bin" gives BIN. No
    // remembered file gives an empty suffix, which ends up as xml below.
    const QString ext = QFileInfo(remembered).suffix().toUpper();
    request.suffix = ext == "BIN" ? "bin" : ext == "HEXE" ? "hexe" : "xml";
    // The index must match the order of the filters above. Entry 2 exists only when factory mode
    // added it, so without it a remembered .hexe file starts on filter 0 instead of pointing past
    // the list.
    request.filter = ext == "BIN" ? 1 : (ext == "HEXE" && request.filters.size() > 2) ? 2 : 0;
    request.proposed = remembered;
    const QString path = chooseFile(request);
    if (path.isEmpty())
        return;
    // The path is remembered before the export runs, so a failed export still leaves it as the
    // starting point for the next dialog.
    changeSetting(kxr::setting::ConfigFile, path.toStdString());
    const Status written = m_profile.exportFile(path.toStdString(), joystickConnected(),
        hasContext() && settings().debug, [this](std::string_view text) { notice(uiText(text)); });
    if (!written)
        notice(tr("Error ") + uiText(written.error()));
}

void TFormHELP::btnRead_PCClick()
{
    // Asked before the dialog opens, so refusing costs the user nothing. Without a check installed
    // the import simply goes on.
    if (m_mayLeaveEdits && !m_mayLeaveEdits())
        return;
    const QString remembered = hasContext() ? QString::fromStdString(settings().configFile) : QString();
    // Import offers two formats, not three: a remembered .hexe file, like any other suffix but
    // bin, starts on the XML filter.
    const bool bin = QFileInfo(remembered).suffix().toUpper() == "BIN";
    FileRequest request;
    request.title = tr("IMPORT PROFILE FROM FILE");
    request.folder = startFolder();
    request.filters = { tr("Universal XML exchange(*.xml)"), tr("KXR binary config(*.bin)") };
    request.suffix = bin ? "bin" : "xml";
    request.filter = bin ? 1 : 0;
    request.proposed = remembered;
    const QString path = chooseFile(request);
    if (path.isEmpty())
        return;
    changeSetting(kxr::setting::ConfigFile, path.toStdString());
    // the core reads the whole file before it resets anything, and puts a bad one back
    const auto imported = m_profile.importFile(
        path.toStdString(), joystickConnected(), [this](std::string_view text) { notice(uiText(text)); });
    if (!imported) {
        notice(tr("Error ") + uiText(imported.error()));
        return;
    }
    // The page does not write to the device itself; it only emits the request. The question comes
    // after a successful import and only with a joystick connected, so a failed import never leads
    // to a write.
    if (joystickConnected() && TFormMSG::question(this, tr("Apply the profile to the device?")))
        emit writeToDeviceRequested();
}

void TFormHELP::showHistory(bool show)
{
    // This has to come before the stack switches. A directly connected receiver can call
    // setBackupFolder() before emit returns; the view does not count as shown at that point, so
    // the folder is only stored, and the listing happens once, below.
    if (show)
        emit historyOpened(); // the window names the connected controller's folder first
    m_stack->setCurrentWidget(show ? static_cast<QWidget *>(m_historyPanel) : m_profileView);
    // Without a controller folder so far, the panel's own folder is listed again, which keeps one
    // the user picked by hand.
    if (show)
        m_historyPanel->setFolder(m_backupFolder.isEmpty() ? m_historyPanel->folder() : m_backupFolder);
}

bool TFormHELP::historyShown() const
{
    return m_stack->currentWidget() == m_historyPanel;
}

void TFormHELP::setBackupFolder(const QString &folder)
{
    // no controller now: the last folder stays
    if (!folder.isEmpty())
        m_backupFolder = folder;
    // listed only while shown: a folder of many backups takes a moment
    if (historyShown() && !m_backupFolder.isEmpty())
        m_historyPanel->setFolder(m_backupFolder);
}

// ---- the wizard's selection

void TFormHELP::BtnResetProfileClick()
{
    // The EEPROM batch gets this same function as its context's resetProfile, so a change to it
    // affects both paths.
    resetProfileKeepingPcb(m_doc);
    PflReset();
    CHECK_GUI_HELP();
}

void TFormHELP::BtnProfileMakeClick()
{
    m_transfer.stageOptions();
}

void TFormHELP::BtnProfileSetClick()
{
    m_transfer.writeOptions();
}

void TFormHELP::PflReset()
{
    // With all three tags up, any preset handler that runs during the refill returns at once. The
    // lists would otherwise react to half-reset neighbours; showPresets() then brings everything
    // up to date in one go after the tags are down.
    m_listTags = { 1, 1, 1 };
    pflReset(m_doc);
    m_listTags = { 0, 0, 0 };
    showPresets();
}

// Derives the whole wizard display from the document, so it can be called after any change that
// went past the list handlers: a reset, a replaced profile or applied options. It changes no
// selection.
void TFormHELP::showPresets()
{
    m_presets[0]->setEnabled(baseListEnabled(m_doc));
    m_presets[1]->setEnabled(gripListEnabled(m_doc));
    m_presets[2]->setEnabled(panelListEnabled(m_doc));
    showPictures();
    CHECK_GUI_HELP();
}

void TFormHELP::profileReplaced(const ButtonsCheck &)
{
    showPresets();
}

// Anything that is neither base nor grip is taken for the panel list, so a fourth selector would
// need its own branch here.
void TFormHELP::presetChanged(SelectControl selector)
{
    if (selector.index == selectControl("pfl_base").index)
        pfl_baseChange();
    else if (selector.index == selectControl("pfl_grip").index)
        pfl_gripChange();
    else
        pfl_panelChange();
}

void TFormHELP::pfl_baseChange()
{
    if (m_listTags[0] == 1)
        return;
    // Choosing a base affects the two lists below it, so both of their handlers are silenced while
    // the document changes. The tags must drop again before the function ends, or later choices by
    // the user in those lists would be ignored.
    m_listTags[1] = m_listTags[2] = 1;
    pflBaseChange(m_doc);
    m_listTags[1] = m_listTags[2] = 0;
    m_presets[1]->setEnabled(gripListEnabled(m_doc));
    m_presets[2]->setEnabled(panelListEnabled(m_doc));
    showPictures();
}

void TFormHELP::pfl_gripChange()
{
    if (m_listTags[1] == 1)
        return;
    // The base sits above the grip and is not affected, so only the panel's handler is silenced.
    m_listTags[2] = 1;
    pflGripChange(m_doc);
    m_listTags[2] = 0;
    m_presets[2]->setEnabled(panelListEnabled(m_doc));
    showPictures();
}

void TFormHELP::pfl_panelChange()
{
    if (m_listTags[2] == 1)
        return;
    showPictures();
}

// Works out which picture each slot should show and redraws only the slots that differ. A picture
// is numbered by looking the selected text up in the key table, not by its place in the list: an
// entry at list position 2 whose key is at 7 gets picture 7. A grip or panel selection of 0 or
// below gives picture 0.
void TFormHELP::showPictures()
{
    const std::string base = m_doc.selected(selectControl("pfl_base")) > 0
        ? std::string(m_doc.selectedText(selectControl("pfl_base")))
        : std::string();
    const std::size_t baseIndex = vocab::kBaseKeys.indexOf(base);
    const std::size_t grip = m_doc.selected(selectControl("pfl_grip")) > 0
        ? vocab::kGripKeys.indexOf(m_doc.selectedText(selectControl("pfl_grip")))
        : 0;
    const std::size_t panel = m_doc.selected(selectControl("pfl_panel")) > 0
        ? vocab::kPanelKeys.indexOf(m_doc.selectedText(selectControl("pfl_panel")))
        : 0;
    // bases without a separate grip show the chosen modification in the base's place
    const bool gripOnBase = base.find("[RUDDER]") != std::string::npos || base.find("[PANEL]") != std::string::npos
        || base.find("[THROTTLE]") != std::string::npos;
    const auto show = [this](std::size_t at, PresetPictureList list, std::size_t index) {
        // The list is part of the key because slot 0 can show either a base or a grip: {0, 5} and
        // {1, 5} are different pictures. The starting value -1 matches no list, so the first call
        // always counts as a change.
        const std::pair<int, std::size_t> key { static_cast<int>(list), index };
        if (m_pictureShown[at] == key)
            return;
        // drawing one costs milliseconds: a profile read in while the page is hidden waits
        if (!isVisible()) {
            // m_pictureShown is left as it was, so the call from showEvent() still sees a
            // difference and draws. Recording the key here would leave the old picture in place.
            m_picturesDue = true;
            return;
        }
        m_pictureShown[at] = key;
        m_pictures[at]->setPixmap(presetPicture(list, index));
    };
    // With nothing chosen in the grip list, even these bases show their own picture.
    if (gripOnBase && grip > 0)
        show(0, PresetPictureList::Grip, grip);
    else
        show(0, PresetPictureList::Base, baseIndex);
    show(1, PresetPictureList::Grip, grip);
    // Only the label is hidden for other bases; its picture is still kept current. Visibility is
    // set even while the page is hidden, since only the drawing waits.
    m_pictures[1]->setVisible(
        base.find("[FLIGHT BASE]") != std::string::npos || base.find("[ROTOR BASE]") != std::string::npos);
    show(2, PresetPictureList::Panel, panel);
    m_pictures[2]->setVisible(panelListEnabled(m_doc));
}

void TFormHELP::showEvent(QShowEvent *event)
{
    PageWindow::showEvent(event);
    if (m_picturesDue) {
        // Cleared before the call, because showPictures() may raise the flag again. Qt already
        // reports the page as visible inside its show event, so the drawing goes ahead here.
        m_picturesDue = false;
        showPictures();
    }
}

void TFormHELP::keyPressEvent(QKeyEvent *event)
{
    // Holds the last key press that reached the page, and a release does not clear it.
    // BtnMakeEEPROMClick() reads it to decide whether to show details.
    m_lastKey = event->key();
    PageWindow::keyPressEvent(event);
}

void TFormHELP::BtnProfileWizardClick()
{
    // p_notwist is filled by setBatchNotwist() or by the EEPROM batch, which empties it again when
    // it ends.
    m_transfer.buildProfile(p_notwist.toStdString());
}

void TFormHELP::RestoreCurrentProfile()
{
    m_transfer.restoreFromController();
}

// Asks for the output folder, reads the batch description that lies beside the program, then has
// the model make the files for its entries while the observer reports back. A cancel or an
// unreadable description ends it before the progress window appears.
void TFormHELP::BtnMakeEEPROMClick()
{
    FileRequest request;
    request.pickFolder = true;
    request.title = tr("Select folder where to place files");
    request.folder = QDir::homePath(); // the user's home: the programmer's folder differs per system
    const QString chosen = chooseFile(request);
    if (chosen.isEmpty())
        return;
    const std::filesystem::path description
        = std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / kBatchDescriptionFile;
    const Result<std::vector<BatchEntry>> entries = readBatchDescription(description);
    if (!entries) {
        notice(uiText(entries.error()));
        return;
    }
    // Made once and only hidden after a run, so later batches reuse it; the main window owns it.
    if (!m_progress) {
        m_progress = new TFormSTS(window());
        m_progress->setWindowTitle(window()->windowTitle());
    }
    TFormSTS *progress = m_progress;
    if (progress) {
        progress->setText(tr("Create EEPROM Profiles"));
        // The maximum is the last index: 5 entries run from 0 to 4. One entry would give 0 and an
        // empty list -1, so both are raised to 1 to keep a valid range. The cast comes before the
        // subtraction, as an unsigned 0 minus 1 would wrap round.
        progress->setProgress(0, std::max<int>(1, static_cast<int>(entries->size()) - 1));
        progress->showOver(window());
    }
    BatchObserver observer;
    // Captures locals by reference, so the observer must not be used after this function returns.
    // The index refers to the same entries vector that is handed to makeEepromFiles() below.
    observer.entry = [&](std::size_t i, std::size_t, const std::string &name) {
        p_notwist = QString::fromStdString((*entries)[i].notwist);
        if (!progress)
            return;
        progress->setProgress(static_cast<int>(i), 0);
        progress->setText(tr("Create EEPROM Profiles [%1]").arg(QString::fromStdString(name)));
        // The batch runs inside this click handler, so the event loop gets no turn to paint.
        // repaint() draws at once, where update() would wait.
        progress->repaint();
    };
    observer.wizardMessage = [this](const std::string &message) { notice(uiText(message)); };
    // Names the entry in any case and adds the reason on a second line only when there is one.
    observer.refused = [this](const std::string &name, const std::string &message) {
        notice(tr("%1: no files were made for this entry.").arg(QString::fromStdString(name))
            + (message.empty() ? QString() : "\r\n" + uiText(message)));
    };
    // a 0 ends the list on purpose; an entry that is no number at all is a damaged description
    observer.stopped = [this](const std::string &reason, bool unreadable) {
        Trace::tool("BtnMakeEEPROMClick : " + reason);
        if (unreadable)
            notice(uiText(reason));
    };
    // The details callback is set only if Ctrl was the last key the page received; otherwise it
    // stays unset.
    if (m_lastKey == Qt::Key_Control)
        observer.inspect = [this](const std::string &details) { notice(QString::fromStdString(details)); };
    WizardContext context;
    context.resetProfile = resetProfileKeepingPcb;
    const Status done = m_profile.makeEepromFiles(*entries, chosen.toStdString(), context, observer);
    // Without this the last entry's value would slip into the next CREATE PROFILE, which passes
    // p_notwist on.
    p_notwist.clear();
    if (progress)
        progress->hide();
    if (!done)
        notice(tr("Error ") + uiText(done.error()));
}

void TFormHELP::BtnSetPCBClick()
{
    m_transfer.writePcb();
}

// ---- identity

void TFormHELP::chooseSide(Side side)
{
    // The qualifier is needed: inside the class the plain name finds this member and hides the
    // function in kxr that does the work.
    kxr::chooseSide(m_doc, side);
    CHECK_GUI_HELP();
}

void TFormHELP::btn_side_leftClick()
{
    // The handler passes both the current and the pressed side, so toggledSide() decides what a
    // press on the side already chosen means.
    chooseSide(identity::toggledSide(chosenSide(m_doc), Side::Left));
}

void TFormHELP::btn_side_rightClick()
{
    chooseSide(identity::toggledSide(chosenSide(m_doc), Side::Right));
}

void TFormHELP::btn_mode_usbClick()
{
    // The numbers are positions in the dev_mode list, 0 for USB and 1 for OUT, and
    // CHECK_GUI_HELP() compares with the same two.
    m_doc.select(selectControl("dev_mode"), 0);
    CHECK_GUI_HELP();
}

void TFormHELP::btn_mode_outClick()
{
    m_doc.select(selectControl("dev_mode"), 1);
    CHECK_GUI_HELP();
}

// Paints the four buttons from the document and writes nothing back, so it may be called at any
// time once they exist. A mode other than 0 or 1 leaves both mode buttons in the plain colour.
void TFormHELP::CHECK_GUI_HELP()
{
    const Side side = chosenSide(m_doc);
    const int mode = m_doc.selected(selectControl("dev_mode"));
    paintChoice(m_sideLeft, side == Side::Left);
    paintChoice(m_sideRight, side == Side::Right);
    paintChoice(m_modeUsb, mode == 0);
    paintChoice(m_modeOut, mode == 1);
}

void TFormHELP::dev_nameChange()
{
    const auto cut = [this](const char *name, std::string (*rule)(std::string_view)) {
        const TextControl c = textControl(name);
        const std::string text = m_doc.text(c);
        // Writes only when the rule changed the text. If the write raises another edit and leads
        // back here, the text that was already cut comes out equal and the round ends; an
        // unconditional write could go on without end. The rules must therefore return a text that
        // fits unchanged.
        if (const std::string shorter = rule(text); shorter != text)
            m_doc.setText(c, shorter);
    };
    cut("dev_vid", identity::cutId);
    cut("dev_pid", identity::cutId);
    cut("dev_name", identity::cutName);
}

// Serves the split, low voltage and USB suspend boxes alike. The page renames nothing itself;
// whoever shows logical button names has to listen to the signal.
void TFormHELP::dev_splitClick()
{
    emit buttonNamesChanged();
}
