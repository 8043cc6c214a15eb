#pragma once

#include <QObject>
#include <QPointer>
#include <string>

#include "tool/dialogs/uFormSTS.h"

class DeviceController;
class QWidget;

// The progress window of a transfer (TFormSTS over the main window): opened, stepped and closed
// as the controller says, and its CANCEL asks the controller to stop at the next safe point.
class ProgressView : public QObject {
    Q_OBJECT
public:
    ProgressView(DeviceController &controller, QWidget *window);

    TFormSTS *window() const { return m_progress; }

private:
    void open(const std::string &text, int maximum, bool writing, bool cancellable);

    DeviceController &m_controller;
    QWidget *m_window;
    QPointer<TFormSTS> m_progress;
};
