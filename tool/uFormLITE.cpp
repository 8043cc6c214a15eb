/*
 * Builds the FormLITE simplified axes page around a single stretch.
 */
#include "tool/uFormLITE.h"

TFormLITE::TFormLITE(QWidget *parent)
    : PageWindow("FormLITE", "AXES (SIMPLIFIED VIEW)", parent)
{
    body()->addStretch();
}
