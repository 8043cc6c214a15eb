#pragma once

#include <QPointer>
#include <QWidget>
#include <string>

#include "tool/session/auto_firmware.h"
#include "tool/session/profile_transfer.h"

// How the main window answers what the journeys ask: its message window, over the window. An
// unattended run's answerer takes these messages before any window would show.
class WindowQuestions : public QObject, public TransferQuestions, public RunQuestions {
    Q_OBJECT
public:
    explicit WindowQuestions(QWidget *window);

    void notice(const std::string &text, bool prefixed) override;
    bool confirmWrite(const WriteConfirmation &write) override;
    bool offerWriteBack(const std::string &error) override;
    bool confirmEmptyWrite() override;
    void backupFailed(const std::string &error) override;
    void notice(const std::string &text) override { notice(text, false); }
    bool confirm(const std::string &text) override;

private:
    QPointer<QWidget> m_window;
};
