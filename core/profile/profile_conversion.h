#pragma once

#include "core/buttons/buttons_table.h"
#include "core/image/config_image.h"
#include "core/profile/profile_document.h"

#include <functional>

namespace kxr {

// The axes' part of the two conversions. It lives apart; whoever runs a conversion hands it in.
struct AxesConversion {
    std::function<void(ProfileDocument &, ConfigRecord &)> toRecord; // axis records, curves, bytes 766..821
    std::function<void(const ConfigRecord &, ProfileDocument &)> fromRecord;
    std::function<void(ProfileDocument &)> checkTable; // BtnChkTblAxs
};

// The axes conversion the tool runs.
AxesConversion axesConversion();

// Document to record: zero the setup region, write the axes, then everything else. The CRCs are
// left to whoever writes the record out.
void GUI_TO_CNF(ProfileDocument &doc, ConfigRecord &record, const AxesConversion &axes = axesConversion());

// Record to document: the axes, then everything else, then the refreshes in their order: the
// axes table check, then the buttons table check (which recomputes the map and the statistics
// the page shows). The page resets its button statistics when it sees the load.
ButtonsCheck CNF_TO_GUI(
    const ConfigRecord &record, ProfileDocument &doc, const AxesConversion &axes = axesConversion());

// BtnResetProfileClick: every editor back to the empty profile, the axes and button tables
// reset, then once through the image and back so the document is what a load would leave.
void resetProfile(ProfileDocument &doc);
// The same from the window: the PCB lists describe the controller, not the profile, so they stay.
void resetProfileKeepingPcb(ProfileDocument &doc);

} // namespace kxr
