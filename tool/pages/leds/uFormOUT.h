#pragma once

#include "tool/shell/page_window.h"

class TFormOUT : public PageWindow {
    Q_OBJECT
public:
    explicit TFormOUT(QWidget *parent);
};
