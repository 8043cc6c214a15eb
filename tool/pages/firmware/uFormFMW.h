#pragma once

#include "tool/shell/page_window.h"

class TFormFMW : public PageWindow {
    Q_OBJECT
public:
    explicit TFormFMW(QWidget *parent);
};
