/*
 * Shows the application options and writes the user's changes straight into the settings store.
 * refresh() goes the other way and fills the controls with their signals blocked, so that loading
 * values is not taken for an edit. Work that belongs elsewhere, such as loading and saving, the
 * memory test or a new device enumeration, leaves as signals. Recording device traffic also starts
 * as a signal, but once recordInto() has supplied a controller and a folder the panel answers it
 * itself.
 */
#include "tool/shell/options_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QUrl>

#include "core/app/interface_language.h"
#include "core/files/backup_history.h"
#include "tool/dialogs/uFormMSG.h"
#include "tool/session/device_controller.h"
#include "tool/widgets/theme.h"
#include "tool/widgets/ui_text.h"

// Builds the controls without their stored values. refresh() brings those in, so it has to run
// before the panel tells the user anything true about the settings.
OptionsPanel::OptionsPanel(SettingsStore &store, QWidget *parent)
    : QGroupBox(tr("Application options (Show/Hide CTRL+F12)"), parent)
    , m_store(store)
    , m_settings(store.values())
{
    setObjectName("pnl_options");
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(16, 22, 16, 16);
    grid->setHorizontalSpacing(28);
    grid->setVerticalSpacing(7);

    auto *gui = new QGroupBox(tr("Interface"), this);
    auto *guiLayout = new QVBoxLayout(gui);
    auto *usb = new QGroupBox(tr("USB"), this);
    auto *usbLayout = new QVBoxLayout(usb);
    auto *profile = new QGroupBox(tr("Profile"), this);
    auto *profileLayout = new QVBoxLayout(profile);

    // QT_TR_NOOP only marks the text for the translation tools; addCheck() translates it. The
    // returned box still has to be put into a layout by the caller.
    guiLayout->addWidget(addCheck("qui_dbg", QT_TR_NOOP("Show GUI DEBUG information"), &kxr::setting::Debug));
    guiLayout->addWidget(
        addCheck("qui_pcb", QT_TR_NOOP("Show Developer information (SetPCB)"), &kxr::setting::ShowPcb));
    guiLayout->addWidget(addCheck("qui_alps", QT_TR_NOOP("Calculate ALPS decoding online"), &kxr::setting::DecodeAlps));
    guiLayout->addWidget(
        addCheck("auto_bind_buttons", QT_TR_NOOP("Auto-bind pressed button"), &kxr::setting::AutoBindButtons));
    guiLayout->addStretch();
    usbLayout->addWidget(addCheck("usb_dbg", QT_TR_NOOP("Show USB DEBUG information"), &kxr::setting::UsbDebug));
    usbLayout->addWidget(
        addCheck("usb_list_filter", QT_TR_NOOP("USB List Filter (show only VID3344)"), &kxr::setting::DevListFilter));
    usbLayout->addWidget(addCheck("usb_detect_hid", QT_TR_NOOP("USB HID Device detection "), &kxr::setting::DetectHid));
    usbLayout->addWidget(addCheck("usb_detect_dbt", QT_TR_NOOP("USB DBT Device detection "), &kxr::setting::DetectDbt));
    usbLayout->addStretch();
    profileLayout->addWidget(addCheck("auto_read_config",
        QT_TR_NOOP("Reload profile from device on connect or restart "), &kxr::setting::AutoReadConfig));
    profileLayout->addWidget(
        addCheck("backup_profile", QT_TR_NOOP("Backup profile changes"), &kxr::setting::BackupConfigChanges));
    m_keepBackups = new QComboBox(profile);
    m_keepBackups->setObjectName("backup_keep");
    m_keepBackups->setToolTip(tr("How many backups each controller keeps; the oldest go on each save"));
    // The count travels as item data because the position in the list says nothing about it;
    // storing and refreshing both go by that data.
    for (const std::size_t keep : kxr::kKeepBackupsChoices)
        m_keepBackups->addItem(keepText(static_cast<int>(keep)), static_cast<int>(keep));
    profileLayout->addWidget(m_keepBackups);
    profileLayout->addWidget(addCheck("auto_save_calibration", QT_TR_NOOP("Save profile after calibration complete"),
        &kxr::setting::AutoSaveCalibration));
    profileLayout->addWidget(addCheck(
        "clear_profile", QT_TR_NOOP("Clear profile on firmware update"), &kxr::setting::ResetConfigOnFirmwareUpdate));
    profileLayout->addWidget(addCheck(
        "clear_osreg", QT_TR_NOOP("Reset Windows ID and Calibration "), &kxr::setting::ResetWindowsCalibration));
    profileLayout->addWidget(
        addCheck("confirm_device_writes", QT_TR_NOOP("Confirm device writes"), &kxr::setting::ConfirmDeviceWrites));
    profileLayout->addStretch();
    grid->addWidget(gui, 0, 0);
    grid->addWidget(usb, 0, 1);
    grid->addWidget(profile, 0, 2);

    auto *files = new QGroupBox(tr("Files"), this);
    auto *filesLayout = new QGridLayout(files);
    filesLayout->addWidget(new QLabel(tr("Firmware file"), files), 0, 0);
    m_firmware = new QLineEdit(files);
    m_firmware->setObjectName("CntrFileFirm");
    filesLayout->addWidget(m_firmware, 0, 1, 1, 3);
    filesLayout->addWidget(new QLabel(tr("Grip port"), files), 1, 0);
    m_port = new QSpinBox(files);
    m_port->setObjectName("sr_port");
    // A stored number outside this range is shown as the nearest end of it; see refresh().
    m_port->setRange(0, 8);
    filesLayout->addWidget(m_port, 1, 1);
    filesLayout->addWidget(new QLabel(tr("Language"), files), 1, 2);
    m_locale = new QComboBox(files);
    m_locale->setObjectName("gui_locale");
    // not translated: each language names itself, so the way back is readable in any of them
    m_locale->addItems({ "English / Английский / 英语", "Русский / Russian / 俄语", "汉语 / Chinese / Китайский" });
    filesLayout->addWidget(m_locale, 1, 3);
    filesLayout->addWidget(new QLabel(tr("Settings file"), files), 2, 0);
    m_iniPath = new QLabel(files);
    m_iniPath->setObjectName("ini_path");
    m_iniPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    kxr::theme::setTextColour(m_iniPath, kxr::theme::kHeading);
    filesLayout->addWidget(m_iniPath, 2, 1, 1, 3);
    auto *openFolder = new QPushButton(tr("Open INI files location folder"), files);
    openFolder->setObjectName("btn_inifld");
    filesLayout->addWidget(openFolder, 3, 1);
    filesLayout->setColumnStretch(3, 1);
    grid->addWidget(files, 1, 0, 1, 3);

    auto *memory = new QGroupBox(tr("Controller memory"), this);
    auto *memoryLayout = new QHBoxLayout(memory);
    auto *warning = new QLabel(tr("The test clears the whole memory of the controller. Restore the PCB version and the "
                                  "profile afterwards. Hold Ctrl while pressing the button."),
        memory);
    warning->setWordWrap(true);
    kxr::theme::setTextColour(warning, QColor(0xff, 0x5a, 0x5a));
    kxr::theme::setFace(warning, 0, true);
    auto *check = new QPushButton(tr("CHECK EEPROM"), memory);
    check->setObjectName("ChkEEPROM");
    memoryLayout->addWidget(warning, 1);
    memoryLayout->addWidget(check);
    grid->addWidget(memory, 2, 0, 1, 3);
    connect(check, &QPushButton::clicked, this, &OptionsPanel::memoryTestRequested);

    auto *report = new QGroupBox(tr("Bug report"), this);
    auto *reportLayout = new QGridLayout(report);
    m_capture = new QPushButton(report);
    m_capture->setObjectName("btn_capture");
    m_captureAnonymous = new QCheckBox(tr("Mask serial numbers and the identity block"), report);
    m_captureAnonymous->setObjectName("capture_anonymous");
    m_captureFile = new QLabel(report);
    m_captureFile->setObjectName("capture_file");
    m_captureFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    kxr::theme::setTextColour(m_captureFile, kxr::theme::kHeading);
    reportLayout->addWidget(m_capture, 0, 0);
    reportLayout->addWidget(m_captureAnonymous, 0, 1);
    reportLayout->addWidget(m_captureFile, 1, 0, 1, 2);
    reportLayout->setColumnStretch(1, 1);
    grid->addWidget(report, 3, 0, 1, 3);
    // Gives the record button its first text, so it has to come after the button, the mask box and
    // the file label are made.
    setCapturing(false, {});
    // One button serves both ways: the state at the moment of the click decides between start and
    // stop. The click only asks; setCapturing() changes the state.
    connect(m_capture, &QPushButton::clicked, this,
        [this] { emit captureRequested(!m_capturing, m_captureAnonymous->isChecked()); });

    // kept for the keyboard and for scripts; the file is read at start and written at exit
    auto hidden = [this](const char *name, const char *text) {
        auto *b = new QPushButton(tr(text), this);
        b->setObjectName(name);
        // A child hidden explicitly stays hidden when the panel is shown. Such a button can still
        // be found by its object name and clicked from code.
        b->hide();
        return b;
    };
    auto *load = hidden("BtnSetsLoad", QT_TR_NOOP("Load options"));
    auto *save = hidden("BtnSetsSave", QT_TR_NOOP("Save options"));
    auto *hints = hidden("BtnSetsHint", QT_TR_NOOP("Save hints"));
    hidden("BtnLoadHint", QT_TR_NOOP("Load hints"));
    grid->setRowStretch(4, 1);

    connect(load, &QPushButton::clicked, this, &OptionsPanel::loadRequested);
    connect(save, &QPushButton::clicked, this, &OptionsPanel::saveRequested);
    connect(openFolder, &QPushButton::clicked, this, &OptionsPanel::openFolderRequested);
    connect(hints, &QPushButton::clicked, this, &OptionsPanel::saveHintsRequested);
    // textEdited comes from typing only, so a setText() from code does not write to the store.
    connect(m_firmware, &QLineEdit::textEdited, this,
        [this](const QString &t) { m_store.set(kxr::setting::FirmwareFile, t.toStdString()); });
    // valueChanged also comes when code sets the value, which is why refresh() blocks this
    // control.
    connect(m_port, &QSpinBox::valueChanged, this, [this](int v) { m_store.set(kxr::setting::GripFirmwarePort, v); });
    // Connected after the list is filled: the first item added to an empty combo box becomes the
    // current one, and with the connection in place that would store a choice nobody made. The
    // language list is connected late for the same reason.
    connect(m_keepBackups, &QComboBox::currentIndexChanged, this,
        [this](int i) { m_store.set(kxr::setting::KeepBackups, m_keepBackups->itemData(i).toInt()); });
    // the tag tells a change by the user (0) from the store made while the program closes (1)
    m_locale->setProperty("tag", 0);
    connect(m_locale, &QComboBox::currentIndexChanged, this, [this](int i) {
        // A negative index means no current item, and an unchanged language needs neither storing
        // nor a signal.
        if (i < 0 || i == m_settings.userLocale)
            return;
        // The position in the list is the stored value, so the three entries must keep their
        // order. It is stored before the signal, so receivers already read the new language.
        m_store.set(kxr::setting::UserLocale, i);
        emit localeChanged();
    });
}

// Sets the record button, the mask box and the file label together, so they cannot disagree. An
// empty `file` clears the label.
void OptionsPanel::setCapturing(bool on, const QString &file)
{
    m_capturing = on;
    m_capture->setText(on ? tr("Stop recording") : tr("Record device traffic for a bug report"));
    // The masking choice is handed over when recording starts, so it is locked until the recording
    // ends.
    m_captureAnonymous->setEnabled(!on);
    m_captureFile->setText(file);
}

QString OptionsPanel::keepText(int keep)
{
    // Zero stands for no limit; 5 reads "Keep the last 5 backups".
    return keep == 0 ? tr("Keep all backups") : tr("Keep the last %1 backups").arg(keep);
}

// Makes a check box and ties it to its setting: the stored pair serves refresh() and check(), the
// connection serves clicks. Only the key's address is kept, so the key must live as long as the
// panel.
QCheckBox *OptionsPanel::addCheck(const char *name, const char *text, const kxr::SettingKey<bool> *key)
{
    auto *box = new QCheckBox(tr(text), this);
    box->setObjectName(name);
    m_bindings.push_back({ box, key });
    const std::string n = name;
    // These options change what the window displays, so a change to one of them is also announced
    // with viewOptionChanged.
    const bool affectsView = n == "qui_dbg" || n == "usb_dbg" || n == "qui_pcb" || n == "usb_detect_hid"
        || n == "usb_detect_dbt" || n == "auto_save_calibration";
    connect(box, &QCheckBox::toggled, this, [this, key, affectsView, n](bool on) {
        // A box that only catches up with the stored value has nothing to store or announce.
        if (m_settings.get(*key) == on)
            return;
        // Stored before the signals below, so their receivers see the new value.
        m_store.set(*key, on);
        if (affectsView)
            emit viewOptionChanged();
        // The filter decides which devices are listed, so the list has to be built again.
        if (n == "usb_list_filter")
            emit enumerationRequested();
    });
    return box;
}

QCheckBox *OptionsPanel::check(const char *name) const
{
    for (const auto &b : m_bindings)
        if (b.box->objectName() == name)
            return b.box;
    // A name that addCheck() was not given yields nullptr; callers have to test for it.
    return nullptr;
}

void OptionsPanel::refresh()
{
    for (const auto &b : m_bindings) {
        // Lasts for one turn of the loop, so each box is silent only while it is being filled.
        QSignalBlocker block(b.box);
        b.box->setChecked(m_settings.get(*b.key));
    }
    // These last to the end of the function. Without them the port and language lines below could
    // write back a limited number or the desktop's language as if the user had chosen it.
    QSignalBlocker b1(m_firmware), b2(m_port), b3(m_locale), b4(m_keepBackups);
    // a number of the file's own stays offered as it is
    if (m_keepBackups->findData(m_settings.keepBackups) < 0)
        m_keepBackups->addItem(keepText(m_settings.keepBackups), m_settings.keepBackups);
    // The lookup always succeeds here, because a count missing from the list was added just above.
    // It stays in the list, so later calls do not add it twice.
    m_keepBackups->setCurrentIndex(m_keepBackups->findData(m_settings.keepBackups));
    m_firmware->setText(QString::fromStdString(m_settings.firmwareFile));
    // The box limits the number: a stored 12 shows as 8, while the store keeps 12 until the user
    // changes the box.
    m_port->setValue(m_settings.gripFirmwarePort);
    // until the user chooses, the list shows the desktop's language, which the tool speaks
    m_locale->setCurrentIndex(
        std::clamp(kxr::languageItem(m_settings.userLocale, kxr::desktopLanguages()), 0, m_locale->count() - 1));
}

void OptionsPanel::setIniPath(const QString &path)
{
    m_iniPath->setText(path);
}

int OptionsPanel::localeIndex() const
{
    // Gives the entry on display, which may be the desktop's language while the user has not
    // chosen one.
    return m_locale->currentIndex();
}

// Must run before a recording is started or stopped. The controller is kept as a plain pointer and
// has to outlive its use here. Call it once: a second call would add a second connection, and each
// click would be handled twice.
void OptionsPanel::recordInto(DeviceController &controller, const std::filesystem::path &folder)
{
    m_controller = &controller;
    m_captureFolder = folder;
    connect(this, &OptionsPanel::captureRequested, this, &OptionsPanel::captureClicked);
}

void OptionsPanel::captureClicked(bool start, bool anonymous)
{
    if (!start) {
        // the folder opens once the last lines are in the file
        m_controller->stopCapture([this](const QString &file, const std::string &error) {
            setCapturing(false, file);
            // The label already names the file, but after an error the folder is not opened.
            if (!error.empty()) {
                // what reached the disk is not the whole run: the user must not send it as one
                TFormMSG::notice(window(), tr("Can't record the device traffic: %1").arg(uiText(error)));
                return;
            }
            // absolutePath() is the folder without the file name, so the file manager opens the
            // folder and not the recording.
            QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absolutePath()));
        });
        // Turns the button back without waiting for the callback, so a slow end of the recording
        // does not leave it reading "Stop recording".
        setCapturing(false, {});
        return;
    }
    std::error_code ec;
    // The error_code form keeps a failure from throwing out of the click handler. The code is not
    // read; the result of startCapture() decides what the user is told.
    std::filesystem::create_directories(m_captureFolder, ec);
    // MM is the month and mm the minutes, so 14:07:09 ends the name with -140709. Names sort by
    // time, and two starts within one second would get the same name.
    const QString file = QString::fromStdString(m_captureFolder.string()) + "/KXR_JOY_SETUP-"
        + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss") + ".capture";
    startCapture(file, anonymous);
}

void OptionsPanel::startCapture(const QString &file, bool anonymous)
{
    // An empty string means success. On failure the button and the label stay as they were,
    // because setCapturing() is reached only after a good start.
    const std::string error = m_controller->startCapture(file, anonymous);
    if (!error.empty()) {
        TFormMSG::notice(window(), tr("Can't record the device traffic: %1").arg(uiText(error)));
        return;
    }
    setCapturing(true, file);
}

void OptionsPanel::openSettingsFolder(const kxr::SettingsLocation &where)
{
    std::error_code ec;
    // The user folder may not exist yet, and then there would be nothing to open. It is made even
    // when the program's folder turns out to be the one in use.
    std::filesystem::create_directories(where.userFolder, ec);
    const auto info = kxr::Settings::locate(where);
    // Opens the folder of the settings in use: beside the program when locate() reports them as
    // local, otherwise the user's folder.
    const auto folder = info.local ? where.programFolder : where.userFolder;
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
}
