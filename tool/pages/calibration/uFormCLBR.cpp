#include "tool/pages/calibration/uFormCLBR.h"

TFormCLBR::TFormCLBR(QWidget *parent)
    : PageWindow("FormCLBR", "AXES CALIBRATION", parent)
{
    body()->addStretch();
}
