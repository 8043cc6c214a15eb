#pragma once

#include "core/image/colour_code.h"
#include "core/image/config_image.h"
#include "core/profile/profile_document.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace kxr {

// Port codes: the port a source shows in the table and the code the image stores for it.
// "Analog" and "KXR_Sens" (and "KXR_Sens2") wire their ports to fixed codes; any other source
// stores the port number itself. A port without a code stores 0, an unknown code shows 0.
std::uint8_t portCode(std::string_view source, long long shownPort);
int shownPort(std::string_view source, std::uint8_t code);

// The debug strip paints each axis box in this colour when a profile is read in.
inline constexpr Rgb kAxisStatusIdle { 85, 85, 85 };

// What the record-to-document direction hands to the main window's debug strip.
struct AxesReadReport {
    std::array<Rgb, 12> axisStatusColours {};
};

// Record to document: the twelve axis rows, the simplified view's rows 1..8, the curve sets, the
// axis buttons and the special-function fields. The caller runs the table check afterwards.
AxesReadReport axesRecordToDocument(const ConfigRecord &record, ProfileDocument &doc);

// Document to record: writes every byte the axes own (axis records, calibration block, curve
// sets, bytes 766..821) over whatever the record held. The live columns "Value" and
// "Raw Value" are reset to "---", as every conversion leaves them.
void axesDocumentToRecord(ProfileDocument &doc, ConfigRecord &record);

} // namespace kxr
