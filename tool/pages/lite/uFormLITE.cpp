#include "tool/pages/lite/uFormLITE.h"

TFormLITE::TFormLITE(QWidget *parent)
    : PageWindow("FormLITE", "AXES (SIMPLIFIED VIEW)", parent)
{
    body()->addStretch();
}
