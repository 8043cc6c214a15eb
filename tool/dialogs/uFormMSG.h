#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The one message window of the tool: a notice (OK only) for every error and warning, a
// question (OK / CANCEL), or a choice (another way, go on, CANCEL). Enter means OK, or a choice's
// other way, Escape CANCEL; the result is 1 after OK or go on, -1 after CANCEL, 2 after the other
// way. Go on answers 1 so that answerers made for questions keep meaning "carry on".
class TFormMSG : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Notice, Question, Choice };
    // Answers in place of the user (tests, unattended runs): gets the kind and the text and
    // returns 1 or -1. Without one the window is shown modally; of several, the newest answers.
    using Answerer = std::function<int(Kind, const QString &)>;

    static int notice(QWidget *parent, const QString &text);
    // with a details section to read or copy; an answerer gets the text, a blank line, the details
    static int notice(QWidget *parent, const QString &text, const QString &details);
    // yes unless CANCEL was chosen
    static bool question(QWidget *parent, const QString &text);
    // with a details section below the text; an answerer gets the text, a blank line, the details
    static bool question(QWidget *parent, const QString &text, const QString &details);
    // an answerer from now until it is removed again by the id this returns; answerers may go in
    // any order (a test's and an unattended run's outlive each other either way)
    static int addAnswerer(Answerer answerer);
    static void removeAnswerer(int id);
    // 2 for `other` (shown first, the default), 1 for `goOn`, -1 for CANCEL
    static int choice(QWidget *parent, const QString &text, const QString &other, const QString &goOn);

    TFormMSG(Kind kind, const QString &text, QWidget *parent = nullptr);
    // the buttons' texts for a choice
    void setChoices(const QString &other, const QString &goOn);
    void setDetails(const QString &details);
    int answer() const { return m_answer; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    static int run(Kind kind, QWidget *parent, const QString &text, const QString &other = {}, const QString &goOn = {},
        const QString &details = {});
    void finishWith(int answer);

    QLabel *txt = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_other = nullptr;
    QPlainTextEdit *m_details = nullptr;
    Kind m_kind;
    int m_answer = -1;
};

// Answers every message with `answer` while alive and keeps what was asked.
class ScopedMessageAnswer {
public:
    explicit ScopedMessageAnswer(int answer = 1);
    ~ScopedMessageAnswer();
    ScopedMessageAnswer(const ScopedMessageAnswer &) = delete;
    ScopedMessageAnswer &operator=(const ScopedMessageAnswer &) = delete;

    const QStringList &texts() const { return m_texts; }
    void setAnswer(int answer) { m_answer = answer; }
    // runs while a message is up, before it is answered: what a user might do meanwhile
    void setWhileShown(std::function<void()> action) { m_whileShown = std::move(action); }
    void clear() { m_texts.clear(); }

private:
    int m_id = 0;
    QStringList m_texts;
    int m_answer;
    std::function<void()> m_whileShown;
};
