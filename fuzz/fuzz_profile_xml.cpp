// Any bytes as an exchange file: the import must neither crash nor read out of bounds, and a
// refused file must leave the document as it was.
#include "core/files/profile_xml.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const kxr::ProfileDocument empty;
    kxr::ProfileDocument doc;
    const auto report = kxr::importProfileXml(doc, std::string_view(reinterpret_cast<const char *>(data), size));
    if (!report && !(doc == empty))
        std::abort();
    // whatever was read must write out again
    (void)kxr::profileXml(doc);
    return 0;
}
