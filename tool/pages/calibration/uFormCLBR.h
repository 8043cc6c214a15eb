#pragma once

#include "tool/shell/page_window.h"

class TFormCLBR : public PageWindow {
    Q_OBJECT
public:
    explicit TFormCLBR(QWidget *parent);
};
