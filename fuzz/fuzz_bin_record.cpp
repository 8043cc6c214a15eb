// Any bytes as a .bin: the record check and the option-byte follow-ups of an import.
#include "core/files/profile_files.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto record = kxr::binRecord(std::string_view(reinterpret_cast<const char *>(data), size));
    if (!record)
        return 0;
    kxr::ProfileDocument doc;
    kxr::applyBinOptionBytes(doc, *record, {});
    return 0;
}
