#pragma once

#include "tool/shell/page_window.h"

class TFormHELP : public PageWindow {
    Q_OBJECT
public:
    explicit TFormHELP(QWidget *parent);
};
