#include "tool/pages/leds/uFormOUT.h"

TFormOUT::TFormOUT(QWidget *parent)
    : PageWindow("FormOUT", tr("LEDS"), parent)
{
    body()->addStretch();
}
