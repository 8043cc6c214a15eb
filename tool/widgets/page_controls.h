#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QString>
#include <string_view>

#include "core/image/colour_code.h"
#include "core/profile/profile_schema.h"
#include "tool/widgets/theme.h"

// Small helpers every page builds its controls with.

// a control named after the system's numbered names ("sr_01_err", "joy_knp_7")
inline QString name(std::string_view prefix, int n, int width = 1, std::string_view suffix = {})
{
    return QString::fromStdString(kxr::numberedName(prefix, n, width, suffix));
}

template <class W> W *named(W *w, const QString &objectName)
{
    w->setObjectName(objectName);
    return w;
}

// a grey caption beside a control
inline QLabel *caption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    kxr::theme::setTextColour(l, kxr::theme::kCaption);
    return l;
}

// a colour button: the colour as its face, its text dark or light to stay readable
inline void paintSwatch(QAbstractButton *b, kxr::Rgb c, const QColor &border)
{
    kxr::theme::setButtonColours(
        b, QColor(c.red, c.green, c.blue), kxr::wantsDarkText(c) ? QColor(Qt::black) : QColor(Qt::white), border);
}
