/*
 * Builds the FormBTN page, headed BUTTONS, with an otherwise empty body.
 */
#include "tool/uFormBTN.h"

TFormBTN::TFormBTN(QWidget *parent) : PageWindow("FormBTN", "BUTTONS", parent)
{
    body()->addStretch();
}
