#include "tool/widgets/ui_text.h"

#include <cctype>

QString uiText(std::string_view text)
{
    const std::string source(text);
    QString whole = QCoreApplication::translate("kxr", source.c_str());
    if (whole != QString::fromStdString(source) || source.find_first_of("0123456789") == std::string::npos)
        return whole;
    // a placeholder per run of digits; a text that holds a "%" of its own is left alone
    if (source.find('%') != std::string::npos)
        return whole;
    std::string pattern;
    QStringList numbers;
    for (std::size_t i = 0; i < source.size();) {
        if (std::isdigit(static_cast<unsigned char>(source[i]))) {
            std::size_t end = i;
            while (end < source.size() && std::isdigit(static_cast<unsigned char>(source[end])))
                ++end;
            numbers << QString::fromStdString(source.substr(i, end - i));
            pattern += "%" + std::to_string(numbers.size());
            i = end;
        } else {
            pattern += source[i++];
        }
    }
    // QString::arg takes at most %99; no text of ours comes near
    if (numbers.size() > 9)
        return whole;
    const QString translated = QCoreApplication::translate("kxr", pattern.c_str());
    if (translated == QString::fromStdString(pattern))
        return whole;
    QString out = translated;
    for (const QString &n : numbers)
        out = out.arg(n);
    return out;
}
