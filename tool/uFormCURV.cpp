/*
 * Builds the FormCURV sensitivity curves page with only a stretch inside.
 */
#include "tool/uFormCURV.h"

TFormCURV::TFormCURV(QWidget *parent)
    : PageWindow("FormCURV", "AXES SENSIVITY CURVES", parent)
{
    body()->addStretch();
}
