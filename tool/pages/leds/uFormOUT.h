#pragma once

#include <QHash>
#include <QLabel>
#include <array>
#include <functional>
#include <optional>

#include "core/leds/led_outputs.h"
#include "core/profile/profile_document.h"
#include "device/protocol/led_commands.h"
#include "tool/widgets/page_window.h"

class DocumentBinding;
class QComboBox;
class QPushButton;

// The LED page: the stored LED groups and simple indications, the LED target list every mode
// colour names, and the live test colours sent straight to the controller. The rules live in
// core/leds and the commands in device/protocol/led_commands.
class TFormOUT : public PageWindow {
    Q_OBJECT
public:
    TFormOUT(QWidget *parent, kxr::ProfileDocument &doc);
    ~TFormOUT() override;

    // how a colour is picked: the colour picker window unless a test puts something else here
    using ColourPicker = std::function<std::optional<kxr::leds::ColourPick>(int target, bool targetEnabled)>;
    void setColourPicker(ColourPicker picker) { m_picker = std::move(picker); }

    const kxr::leds::LedNames &ledNames() const { return m_names; }
    const kxr::leds::TestColours &testColours() const { return m_test; }

public slots:
    // the labels and the LED target list; called after every change of boards, indications or
    // a loaded profile
    void BtnLedNamesClick();
    // the LED names follow what the new profile's buttons and boards are called
    void profileReplaced(const kxr::ButtonsCheck &) override { BtnLedNamesClick(); }
    void CallRGBForm(const QString &control);
    void CallRGBFormCustom(const QString &control);
    void CallRGBFormSetLed(int target);
    void cnt_led_rgb_allClick();
    void slv_led_rgb_allClick();
    void ext_led_rgb_allClick();
    void BtnSetLEDClick();
    void BtnSetLED_DefaultClick();

private:
    QWidget *buildOnBoard();
    QWidget *buildAddOns();
    QWidget *buildIndications();
    QWidget *buildTest();
    QPushButton *testButton(const QString &name, int target, QWidget *parent);
    std::optional<kxr::leds::ColourPick> pickColour(int target, bool targetEnabled);
    void showTestColour(int target);

    kxr::ProfileDocument &m_doc;
    DocumentBinding *m_binding;
    kxr::ProfileDocument::ListenerId m_listener = 0;
    std::vector<std::size_t> m_namesDependOn; // controls whose change renames the LEDs
    QHash<QString, int> m_storedTargets; // stored colour button -> its LED target
    ColourPicker m_picker;
    kxr::leds::LedNames m_names;
    kxr::leds::TestColours m_test;
    kxr::LedReportBuffer m_ledBuffer {};

    std::array<QLabel *, 4> m_gripLabels {};
    QLabel *lbl_sr_sl_color = nullptr;
    QComboBox *sr_ledname = nullptr;
    std::array<QPushButton *, kxr::vocab::kLedTargets> m_testButtons {};
};
