#include "tool/pages/firmware/uFormFMW.h"

TFormFMW::TFormFMW(QWidget *parent)
    : PageWindow("FormFMW", tr("FIRMWARE"), parent)
{
    body()->addStretch();
}
