/*
 * Declares the FIRMWARE page, a PageWindow without hooks of its own.
 */
#pragma once

#include "tool/page_window.h"

class TFormFMW : public PageWindow {
    Q_OBJECT
public:
    explicit TFormFMW(QWidget *parent);
};
