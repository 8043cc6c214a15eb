#pragma once

#include <QAbstractButton>

// One of the six page images of the left column, with its normal, hover and pressed picture.
class PageImage : public QAbstractButton {
    Q_OBJECT
public:
    enum class Glyph { Lite, Axes, Buttons, Leds, Profile, Firmware };
    PageImage(const QString &name, const QString &caption, Glyph glyph, QWidget *parent);

    void setPressedPicture(bool pressed);
    bool pressedPicture() const { return m_pressed; }
    // the page holds edits not yet on the controller or in a file: a "*" after the caption
    void setUnsaved(bool unsaved);
    bool unsaved() const { return m_unsaved; }
    QSize sizeHint() const override { return { 112, 92 }; }

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;

private:
    Glyph m_glyph;
    bool m_pressed = false;
    bool m_hover = false;
    bool m_unsaved = false;
};
