#pragma once

#include "tool/shell/page_window.h"

class TFormLITE : public PageWindow {
    Q_OBJECT
public:
    explicit TFormLITE(QWidget *parent);
};
