/*
 * Declares the curves page, adding just a constructor to PageWindow.
 */
#pragma once

#include "tool/page_window.h"

class TFormCURV : public PageWindow {
    Q_OBJECT
public:
    explicit TFormCURV(QWidget *parent);
};
