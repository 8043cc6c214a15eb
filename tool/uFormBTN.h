/*
 * Declares the BUTTONS page, which keeps PageWindow's default hook behaviour.
 */
#pragma once

#include "tool/page_window.h"

class TFormBTN : public PageWindow {
    Q_OBJECT
public:
    explicit TFormBTN(QWidget *parent);
};
