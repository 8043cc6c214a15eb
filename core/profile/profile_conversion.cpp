/*
 * Runs a whole profile between the editors' document and the controller's record, leaving axes and
 * buttons to their own converters. A reset uses both directions in turn.
 */
#include "core/profile/profile_conversion.h"

#include "core/axes/axes_conversion.h"
#include "core/axes/axes_table.h"

#include "core/buttons/buttons_conversion.h"

namespace kxr {

AxesConversion axesConversion()
{
    return { axesDocumentToRecord,
        [](const ConfigRecord &record, ProfileDocument &doc) { axesRecordToDocument(record, doc); },
        [](ProfileDocument &doc) { checkAxesTable(doc); } };
}

void GUI_TO_CNF(ProfileDocument &doc, ConfigRecord &record, const AxesConversion &axes)
{
    // Has to come first, since clearing later would wipe what the two converters write. An empty
    // function in the AxesConversion skips that step.
    record.clearSetup();
    if (axes.toRecord)
        axes.toRecord(doc, record);
    buttonsToRecord(doc, record);
}

ButtonsCheck CNF_TO_GUI(const ConfigRecord &record, ProfileDocument &doc, const AxesConversion &axes)
{
    if (axes.fromRecord)
        axes.fromRecord(record, doc);
    buttonsFromRecord(record, doc);
    // the profile page's CHECK_GUI_HELP comes first once that page exists
    if (axes.checkTable)
        axes.checkTable(doc);
    // the LED names (BtnLedNames) refresh here once the LED page exists
    return checkButtonsTable(doc);
}

void resetProfile(ProfileDocument &doc)
{
    doc.reset();
    resetAxes(doc);
    resetButtonsPhysical(doc);
    resetButtonsLogic(doc);
    // A fresh record, so nothing of an earlier profile takes part in the round trip.
    ConfigRecord record;
    GUI_TO_CNF(doc, record);
    CNF_TO_GUI(record, doc);
}

void resetProfileKeepingPcb(ProfileDocument &doc)
{
    const SelectControl pcb = selectControl("dev_pcb");
    const SelectControl pcbNew = selectControl("dev_pcb_new");
    // Read before the reset overwrites them; select() turns a position outside the list into -1.
    const int main = doc.selected(pcb);
    const int chosen = doc.selected(pcbNew);
    resetProfile(doc);
    doc.select(pcb, main);
    doc.select(pcbNew, chosen);
}

} // namespace kxr
