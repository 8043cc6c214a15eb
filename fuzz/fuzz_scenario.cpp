// Any bytes as a simulation scenario (--simulate=FILE).
#include "sim/scenario_json.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    (void)kxr::sim::parseScenario(std::string_view(reinterpret_cast<const char *>(data), size));
    return 0;
}
