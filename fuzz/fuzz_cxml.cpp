// Any bytes as the manual's index (HELP.CXML) or the batch maker's description (EEPROM.CXML).
#include "core/app/help_index.h"
#include "core/files/eeprom_batch.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    for (int language = 0; language < 3; ++language)
        (void)kxr::helpAddressFromText(text, "/nonexistent/help", language, "AXES");
    (void)kxr::parseBatchDescription(text);
    return 0;
}
