#pragma once

#include <QDialog>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/leds/colour_picker.h"
#include "core/leds/led_outputs.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QStackedWidget;

// The colour picker: one small modal window per pick, offering only the colours the controller
// can show. The caller reads result() after it closes: nothing after cancel or Escape.
class TFormRGB : public QDialog {
    Q_OBJECT
public:
    // `targets`: the LED target list both selectors show
    TFormRGB(QWidget *mainWindow, const std::vector<std::string> &targets);

    // both selectors show `target`; enabled only where the caller takes the target back
    void setTarget(int target, bool enabled);
    std::optional<kxr::leds::ColourPick> result() const;

    // the whole caller protocol in one call: create, show modally, read, free
    static std::optional<kxr::leds::ColourPick> pick(
        QWidget *mainWindow, const std::vector<std::string> &targets, int target, bool targetEnabled);
    // a mode indication's colour button on any page: colour and LED target picked together;
    // true when something was applied
    static bool pickModeColour(QWidget *mainWindow, kxr::ProfileDocument &doc, const QString &control);

public slots:
    void clr_customClick();
    void btn_normalClick();
    void btn_customClick();
    void btn_okClick();
    void JvTransparentButton2Click();
    void sr_ledname_normalChange();
    void sr_ledname_customChange();
    // r0Click..b3Click
    void levelClick(kxr::leds::LevelMixer::Channel channel, int level);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildNormal();
    QWidget *buildCustom();
    void choose(kxr::Rgb colour);
    void showLevels();

    QWidget *m_mainWindow;
    kxr::leds::LevelMixer m_mixer;
    kxr::Rgb clr_value {};
    QString clr_label; // empty: nothing chosen
    QStackedWidget *m_panels = nullptr;
    QWidget *pnl_normal = nullptr;
    QWidget *pnl_custom = nullptr;
    QComboBox *sr_ledname_normal = nullptr;
    QComboBox *sr_ledname_custom = nullptr;
    QPushButton *clr_custom = nullptr;
    std::array<std::array<QCheckBox *, 4>, 3> m_levels {};
};
