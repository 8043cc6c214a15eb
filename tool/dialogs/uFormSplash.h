#pragma once

#include <QWidget>

class QProgressBar;

// Start-up splash: the picture and a bar that FormCreate moves step by step.
class TFormSplash : public QWidget {
    Q_OBJECT
public:
    TFormSplash();
    void setStep(int percent);
    int step() const;

private:
    QProgressBar *m_bar;
};
