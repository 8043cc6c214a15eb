// Any bytes as a device capture (--simulate=FILE.capture, kxr_profile capture show): every line
// parsed, shown, anonymised and written out again.
#include "device/capture/capture_file.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    std::size_t start = 0;
    int number = 1;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (auto entry = kxr::capture::parseEntry(text.substr(start, end - start), number++)) {
            (void)kxr::capture::describe(*entry);
            kxr::capture::anonymise(*entry);
            (void)kxr::capture::formatEntry(*entry);
        }
        start = end + 1;
    }
    return 0;
}
