#pragma once

#include <QCoreApplication>
#include <QString>
#include <span>
#include <string>
#include <string_view>

// Texts made below the windows (errors, warnings, captions built in core/ and device/) are
// translated where they are shown, under one context, so a translation covers them wherever
// they appear. A text with numbers put in at run time ("Reading setup EEPROM [32/896]") that
// has no translation of its own is translated by its pattern, each run of digits a
// placeholder ("Reading setup EEPROM [%1/%2]"), and gets its numbers back.
QString uiText(std::string_view text);

// The fixed texts of the layers below the windows that are translated, for the tests.
std::span<const char *const> coreTexts();
