#include "tool/pages/calibration/uFormCLBR.h"

TFormCLBR::TFormCLBR(QWidget *parent)
    : PageWindow("FormCLBR", tr("AXES CALIBRATION"), parent)
{
    body()->addStretch();
}
