#include "tool/pages/leds/uFormOUT.h"

TFormOUT::TFormOUT(QWidget *parent)
    : PageWindow("FormOUT", "LEDS", parent)
{
    body()->addStretch();
}
