/*
 * Builds a page's frame, a heading over an empty body layout, and shows, hides, enables or
 * disables its controls by the view-rule table, matching page and control by object name.
 */
#include "tool/widgets/page_window.h"

#include <QLabel>
#include <QVBoxLayout>

#include "tool/widgets/theme.h"

void PageWindow::applyView(const kxr::ViewState &view)
{
    // the rules name the page's controls; a control a page does not have is skipped
    for (const auto &rule : kxr::viewRules()) {
        if (objectName() != QLatin1String(rule.page))
            continue;
        QWidget *control = findChild<QWidget *>(rule.control);
        if (!control)
            continue;
        // Applied both ways, so a control returns once its condition holds again; of two rules
        // with the same control and effect, the later decides.
        const bool on = kxr::holds(rule.condition, view);
        if (rule.effect == kxr::ViewEffect::Visible)
            control->setVisible(on);
        else
            control->setEnabled(on);
    }
}

PageWindow::PageWindow(const QString &name, const QString &title, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(name);
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *heading = new QLabel(title, this);
    heading->setObjectName(name + "_title");
    kxr::theme::setFace(heading, 13, true);
    kxr::theme::setTextColour(heading, kxr::theme::kHeading);
    heading->setContentsMargins(6, 4, 2, 6);
    layout->addWidget(heading);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    // The layout takes ownership of the body here; stretch 1 gives it the spare height.
    layout->addLayout(m_body, 1);
    // Hidden explicitly, so showing the parent does not show the page.
    hide();
}
