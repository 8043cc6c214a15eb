// Any bytes as Intel HEX: the reader, both line checks and the .hexe reader.
#include "core/files/intel_hex.h"
#include "core/files/profile_files.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    (void)kxr::loadHexImage(text, *kxr::chipProfile(1));
    (void)kxr::hexeImage(text);
    std::size_t start = 0;
    // With <= the text after the last newline is checked too, even when empty: "a\n" gives "a" and
    // "", and empty input gives one empty line. There end + 1 exceeds the size and ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        (void)kxr::hexLineChecksum(line);
        (void)kxr::hexLineValid(line);
        start = end + 1;
    }
    return 0;
}
