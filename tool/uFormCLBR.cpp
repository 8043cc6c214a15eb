/*
 * Builds the FormCLBR calibration page, its body holding just a stretch.
 */
#include "tool/uFormCLBR.h"

TFormCLBR::TFormCLBR(QWidget *parent)
    : PageWindow("FormCLBR", "AXES CALIBRATION", parent)
{
    body()->addStretch();
}
