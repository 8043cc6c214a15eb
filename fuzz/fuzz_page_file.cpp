// Any bytes as a controller firmware file: every line as a page record, then the whole-file
// check that runs before anything is sent.
#include "device/firmware/page_file.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        (void)kxr::pageRecord(lines.back());
        start = end + 1;
    }
    (void)kxr::checkPageFile(lines);
    return 0;
}
