#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

class QApplication;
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

void apply(QApplication &app);
QFont baseFont();
// the KXR mark used by the header, the splash and the window icon
QPixmap logo(QSize size);
// a style sheet repolishes its widget even when it is the same text: set it only on a change
void setStyleSheetIfChanged(QWidget *w, const QString &style);

} // namespace kxr::theme
