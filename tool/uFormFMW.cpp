/*
 * Builds the FormFMW page, headed FIRMWARE, with only a stretch inside.
 */
#include "tool/uFormFMW.h"

TFormFMW::TFormFMW(QWidget *parent)
    : PageWindow("FormFMW", "FIRMWARE", parent)
{
    body()->addStretch();
}
