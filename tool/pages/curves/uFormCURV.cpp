#include "tool/pages/curves/uFormCURV.h"

TFormCURV::TFormCURV(QWidget *parent)
    : PageWindow("FormCURV", tr("AXES SENSIVITY CURVES"), parent)
{
    body()->addStretch();
}
