/*
 * Shows an image made on demand for the widget's current size and passes left clicks and mouse
 * moves on as signals in widget coordinates.
 */
#include "tool/widgets/picture_area.h"

#include <QMouseEvent>
#include <QPainter>

PictureArea::PictureArea(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    // Qt no longer clears the background before a paint, so paintEvent has to cover the area
    // itself: the image should fill the size it was asked for, and a null one becomes plain grey.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureArea::setDrawing(std::function<QImage(QSize)> drawing)
{
    m_drawing = std::move(drawing);
    update();
}

QImage PictureArea::picture() const
{
    return m_drawing ? m_drawing(size()) : QImage();
}

void PictureArea::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QImage image = picture();
    if (image.isNull())
        p.fillRect(rect(), QColor(85, 85, 85));
    else
        p.drawImage(0, 0, image);
}

void PictureArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit pressed(event->position().toPoint());
}

void PictureArea::mouseMoveEvent(QMouseEvent *event)
{
    emit moved(event->position().toPoint());
}

void PictureArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit released(event->position().toPoint());
}
