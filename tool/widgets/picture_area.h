#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

// A drawing surface: paints whatever its drawing function makes for its size, in one copy, and
// hands the mouse on. The pictures themselves are plain functions, so tests need no screen.
class PictureArea : public QWidget {
    Q_OBJECT
public:
    explicit PictureArea(QWidget *parent);

    void setDrawing(std::function<QImage(QSize)> drawing);
    // the picture as it would be painted now
    QImage picture() const;

signals:
    void pressed(QPoint at);
    void moved(QPoint at);
    void released(QPoint at);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<QImage(QSize)> m_drawing;
};
