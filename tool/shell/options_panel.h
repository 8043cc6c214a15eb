#pragma once

#include <QGroupBox>
#include <filesystem>
#include <functional>

#include "core/app/settings.h"
#include "tool/session/settings_store.h"

class DeviceController;

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The options panel `pnl_options`: the settings that the user may change, bound to the
// settings model, which is what the main window saves at exit.
class OptionsPanel : public QGroupBox {
    Q_OBJECT
public:
    OptionsPanel(SettingsStore &store, QWidget *parent);

    // shows the model's values (after a load)
    void refresh();
    void setIniPath(const QString &path);

    QCheckBox *check(const char *name) const;
    QComboBox *keepBackupsList() const { return m_keepBackups; }
    QComboBox *localeList() const { return m_locale; }
    // the recording of device traffic runs (the button then stops it) into `file`
    void setCapturing(bool on, const QString &file);
    // "Record device traffic for a bug report" records through `controller` into a new file of
    // `folder`; a stopped recording opens its folder
    void recordInto(DeviceController &controller, const std::filesystem::path &folder);
    // records into `file`, or says why it cannot
    void startCapture(const QString &file, bool anonymous);
    // the folder the settings file is read from, in the desktop's file manager
    static void openSettingsFolder(const kxr::SettingsLocation &where);
    // the item of the language list gui_locale (0 English, 1 Russian, 2 Chinese)
    int localeIndex() const;

signals:
    // an option that BtnGUIClick depends on changed
    void viewOptionChanged();
    // usb_list_filter changed: the device list must be rebuilt
    void enumerationRequested();
    void loadRequested();
    void saveRequested();
    void openFolderRequested();
    void memoryTestRequested();
    void saveHintsRequested();
    // "Record device traffic for a bug report": start (with the masking choice) or stop
    void captureRequested(bool start, bool anonymous);
    // the user picked another language on gui_locale
    void localeChanged();

private:
    QCheckBox *addCheck(const char *name, const char *text, const kxr::SettingKey<bool> *key);
    void captureClicked(bool start, bool anonymous);
    static QString keepText(int keep);

    SettingsStore &m_store;
    const kxr::Settings &m_settings;
    struct Binding {
        QCheckBox *box;
        const kxr::SettingKey<bool> *key;
    };
    std::vector<Binding> m_bindings;
    QLineEdit *m_firmware = nullptr;
    QSpinBox *m_port = nullptr;
    QComboBox *m_locale = nullptr;
    QComboBox *m_keepBackups = nullptr; // backup_keep: Settings::keepBackups
    QLabel *m_iniPath = nullptr;
    QPushButton *m_capture = nullptr;
    QCheckBox *m_captureAnonymous = nullptr;
    QLabel *m_captureFile = nullptr;
    bool m_capturing = false;
    DeviceController *m_controller = nullptr;
    std::filesystem::path m_captureFolder;
};
