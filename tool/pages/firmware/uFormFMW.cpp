#include "tool/pages/firmware/uFormFMW.h"

TFormFMW::TFormFMW(QWidget *parent)
    : PageWindow("FormFMW", "FIRMWARE", parent)
{
    body()->addStretch();
}
