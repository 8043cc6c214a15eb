#pragma once

#include "tool/shell/page_window.h"

class TFormCURV : public PageWindow {
    Q_OBJECT
public:
    explicit TFormCURV(QWidget *parent);
};
