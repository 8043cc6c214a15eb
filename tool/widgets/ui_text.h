#pragma once

#include <QCoreApplication>
#include <QString>
#include <span>
#include <string>
#include <string_view>

// Texts made below the windows (errors, warnings, captions built in core/ and device/) are
// translated where they are shown, under one context, so a translation covers them wherever
// they appear.
inline QString uiText(std::string_view text)
{
    const std::string source(text);
    return QCoreApplication::translate("kxr", source.c_str());
}

// The fixed texts of the layers below the windows that are translated, for the tests.
std::span<const char *const> coreTexts();
