#include "tool/widgets/page_window.h"

#include <QLabel>
#include <QVBoxLayout>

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
    heading->setStyleSheet("font-size: 13px; font-weight: bold; color: #9fc9ee; padding: 4px 2px;"
                           "border-bottom: 2px solid #166eb9;");
    layout->addWidget(heading);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_body, 1);
    hide();
}
