// Any bytes as a settings file of either program: the INI reader, the configuration tool's keys
// and the shift tool's keys; what was read must write out again.
#include "core/app/settings.h"
#include "device/shift/shift_settings.h"
#include "platform/ini_file.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    (void)kxr::IniFile::parse(text).toText();
    (void)kxr::Settings::fromText(text).toText(text);
    (void)kxr::ShiftSettings::fromText(text).toText(text);
    return 0;
}
