#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kxr {

// Captions of the two tables as files carry them, in column order.
extern const std::array<std::string_view, 49> kAxesCaptions;
extern const std::array<std::string_view, 5> kButtonsCaptions;

// Pairs each canonical caption with the one currently shown. In the standard language both are
// equal; a translation only changes what is shown, never what a file holds.
class CaptionTranslation {
public:
    explicit CaptionTranslation(std::span<const std::string_view> canonical);

    // First entry whose shown caption equals the text; unknown text comes back unchanged.
    std::string toCanonical(std::string_view shown) const;
    // First entry whose canonical caption equals the text; unknown text comes back unchanged.
    std::string toShown(std::string_view canonical) const;

    void setShown(std::string_view canonical, std::string shown);
    std::size_t size() const { return m_entries.size(); }
    const std::string &shown(std::size_t column) const { return m_entries[column].shown; }

private:
    struct Entry {
        std::string canonical;
        std::string shown;
    };
    std::vector<Entry> m_entries;
};

} // namespace kxr
