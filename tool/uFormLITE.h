/*
 * Declares the simplified axes page, which inherits PageWindow's hooks unchanged.
 */
#pragma once

#include "tool/page_window.h"

class TFormLITE : public PageWindow {
    Q_OBJECT
public:
    explicit TFormLITE(QWidget *parent);
};
