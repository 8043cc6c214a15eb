// Any bytes as the configuration tool's command line: NUL-separated arguments through the shape
// check, the reader and the checks against a machine with no files and no controller.
#include "core/app/command_line.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size && arguments.size() < 16; ++i) {
        if (data[i] == 0)
            arguments.emplace_back();
        else
            arguments.back() += static_cast<char>(data[i]);
    }
    (void)kxr::commandLineShapeError(arguments);
    const kxr::CommandLineArgs args = kxr::readCommandLine(arguments);
    // no file is touched: what exists and what may be written follows from the name
    kxr::CommandLineFacts facts;
    facts.joystickConnected = size % 2 == 0;
    facts.exists = [](const std::filesystem::path &p) { return p.string().size() % 3 == 0; };
    facts.writable = [](const std::filesystem::path &p) { return p.string().size() % 5 != 0; };
    const std::string error = kxr::checkCommandLine(args, facts);
    (void)kxr::commandLineMessage(args, error);
    return 0;
}
