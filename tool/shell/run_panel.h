#pragma once

#include <QGroupBox>
#include <string>

class AutoFirmware;
class ControllerFirmware;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// pnl_fmwstate, in place of the pages while an automatic run goes: the step of the run and its
// bars, CANCEL, the batch log with UPDATE NEXT DEVICE, and the firmware log of the user update.
// It shows what the runs say; the buttons are theirs.
class FirmwareRunPanel : public QGroupBox {
    Q_OBJECT
public:
    enum class Log { None, Firmware, Batch };

    explicit FirmwareRunPanel(QWidget *parent);

    QLabel *stepText() const { return m_step; } // lbl_fmwstate
    QProgressBar *stepBar() const { return m_bar; } // bar_fmwstate
    QProgressBar *pageBar() const { return m_sub; } // bar_fmwstate_sub
    QPushButton *cancelButton() const { return m_cancel; } // BtnCancelAFMR
    QPlainTextEdit *batchLog() const { return m_log; } // LogAutoFMW
    QPushButton *nextButton() const { return m_next; } // BtnAutoFrmNext
    // the firmware page's log, shown while the user update hides the pages
    QPlainTextEdit *firmwareLog() const { return m_firmwareLog; }

    // which log the panel shows under its title; the firmware log starts empty
    void showLog(Log log);
    void showStep(const QString &text, int step, int steps);
    void appendBatchLine(const QString &line);
    // red while a batch runs, blue once it finished
    void paintBatch(bool finished);
    void mirrorFirmwareLog(const QString &text);

    // Shows what the automatic runs say, and the pages of a flash on the second bar; its
    // buttons are the runs'.
    void follow(AutoFirmware &runs, ControllerFirmware &firmware);

signals:
    void batchLogDoubleClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_step;
    QProgressBar *m_bar;
    QProgressBar *m_sub;
    QPushButton *m_cancel;
    QPlainTextEdit *m_log;
    QPushButton *m_next;
    QPlainTextEdit *m_firmwareLog;
};
