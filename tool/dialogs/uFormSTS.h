#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// Borderless progress window shown during device transfers: one text line and a bar.
class TFormSTS : public QWidget {
    Q_OBJECT
public:
    explicit TFormSTS(QWidget *parent = nullptr);

    void setText(const QString &text);
    void setTextColor(const QColor &color);
    void setBarColor(const QColor &color);
    // a maximum of 0 keeps the bar's range
    void setProgress(int value, int maximum);
    QString text() const;
    int progress() const;

    // centres on `over` (or the screen) and shows without taking focus
    void showOver(QWidget *over);
    // a Cancel button, for transfers that may stop between two pieces
    void setCancellable(bool on);

signals:
    void cancelRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_text;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
};
