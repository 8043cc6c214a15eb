#include "tool/pages/profile/uFormHELP.h"

TFormHELP::TFormHELP(QWidget *parent)
    : PageWindow("FormHELP", "PROFILE", parent)
{
    body()->addStretch();
}
