/*
 * Builds the FormAXS page, headed AXES, with only a stretch inside.
 */
#include "tool/uFormAXS.h"

TFormAXS::TFormAXS(QWidget *parent) : PageWindow("FormAXS", "AXES", parent)
{
    body()->addStretch();
}
