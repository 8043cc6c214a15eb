/*
 * Shows a transfer's progress in a TFormSTS window that exists only between the controller's
 * opened and closed signals, and passes its cancel request back to the controller.
 */
#include "tool/shell/progress_view.h"

#include <QWidget>

#include "tool/dialogs/uFormSTS.h"
#include "tool/session/device_controller.h"
#include "tool/widgets/ui_text.h"

ProgressView::ProgressView(DeviceController &controller, QWidget *window)
    : QObject(window)
    , m_controller(controller)
    , m_window(window)
{
    connect(&controller, &DeviceController::progressOpened, this, &ProgressView::open);
    connect(&controller, &DeviceController::progressStep, this, [this](int position, const std::string &text) {
        // A step may arrive with no window up; the QPointer is null then and the step is dropped.
        if (!m_progress)
            return;
        m_progress->setText(uiText(text));
        // Steps pass 0 for the maximum, which open() has already given.
        m_progress->setProgress(position, 0);
    });
    // Deleting a null pointer does nothing, so a close without an open is harmless.
    connect(&controller, &DeviceController::progressClosed, this, [this] { delete m_progress; });
}

void ProgressView::open(const std::string &text, int maximum, bool writing, bool cancellable)
{
    // A second open replaces the window still up, so there is never more than one.
    delete m_progress;
    m_progress = new TFormSTS(m_window);
    m_progress->setWindowTitle(m_window->windowTitle());
    m_progress->setBarColor(writing ? QColor(47, 145, 50) : QColor(22, 110, 185));
    m_progress->setText(uiText(text));
    m_progress->setProgress(1, maximum);
    m_progress->setCancellable(cancellable);
    connect(m_progress, &TFormSTS::cancelRequested, &m_controller, &DeviceController::requestCancel);
    m_progress->showOver(m_window);
}
