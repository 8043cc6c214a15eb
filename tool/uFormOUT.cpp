/*
 * Builds the FormOUT page, headed LEDS, with only a stretch inside.
 */
#include "tool/uFormOUT.h"

TFormOUT::TFormOUT(QWidget *parent)
    : PageWindow("FormOUT", "LEDS", parent)
{
    body()->addStretch();
}
