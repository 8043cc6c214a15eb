#include "tool/pages/profile/uFormHELP.h"

TFormHELP::TFormHELP(QWidget *parent)
    : PageWindow("FormHELP", tr("PROFILE"), parent)
{
    body()->addStretch();
}
