#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

class QAbstractButton;
class QApplication;
class QFrame;
class QStyle;
class QWidget;

namespace kxr::theme {

inline const QColor kWindow(37, 37, 37);
inline const QColor kPanel(48, 48, 48);
inline const QColor kPanelLight(64, 64, 64);
inline const QColor kText(225, 225, 225);
inline const QColor kMuted(150, 150, 150);
inline const QColor kBlue(22, 110, 185);
inline const QColor kRed(200, 40, 40);
inline const QColor kGreen(40, 170, 80);
inline const QColor kHeading(159, 201, 238);
inline const QColor kCaption(184, 184, 184);

void apply(QApplication &app);
// the look drawn in code: a style sheet costs every widget under it a rule cache and a slower paint
QStyle *makeStyle();
QFont baseFont();
// the KXR mark used by the header, the splash and the window icon
QPixmap logo(QSize size);

// Colours go through the palette. Each setter leaves the widget alone when nothing changes,
// because the poll calls them on every status.
void setTextColour(QWidget *w, const QColor &text);
// a label or frame on a background of its own
void setColours(QWidget *w, const QColor &background, const QColor &text);
// an entry field's (spin box, combo box) colours; an invalid background gives it back the usual ones
void setFieldColours(QWidget *w, const QColor &background, const QColor &text = Qt::white);
// a push button's face; an invalid border keeps the usual one
void setButtonColours(
    QAbstractButton *b, const QColor &face, const QColor &text = Qt::white, const QColor &border = QColor());
// the face runs from lighter at the top to darker at the bottom
void setGradient(QAbstractButton *b);
// back to the colours and font the widget inherits
void clearLook(QWidget *w);
// a table's cells and the lines between them
void setTableColours(QWidget *table, const QColor &background, const QColor &grid);
// a one-pixel border drawn by the style around a label or frame
void setBorder(QFrame *f, const QColor &colour);
// size in pixels (0 keeps the size), weight and family in one step
void setFace(QWidget *w, int pixelSize, bool bold = false, bool monospace = false);

} // namespace kxr::theme
