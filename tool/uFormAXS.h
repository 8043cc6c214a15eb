/*
 * Declares the AXES page, a PageWindow that overrides no hooks.
 */
#pragma once

#include "tool/page_window.h"

class TFormAXS : public PageWindow {
    Q_OBJECT
public:
    explicit TFormAXS(QWidget *parent);
};
