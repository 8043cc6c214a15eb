#include "tool/pages/lite/uFormLITE.h"

TFormLITE::TFormLITE(QWidget *parent)
    : PageWindow("FormLITE", tr("AXES (SIMPLIFIED VIEW)"), parent)
{
    body()->addStretch();
}
