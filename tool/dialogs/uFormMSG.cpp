/*
 * Shows the tool's modal messages, or lets a registered answerer reply in the user's place. The
 * static calls all go through run(), which traces the text, asks the newest answerer if there is
 * one, and otherwise builds a dialog on the stack and blocks in exec(). Buttons and keys both end
 * in finishWith(), which stores the answer that run() then reads. ScopedMessageAnswer registers an
 * answerer for its own lifetime, so code under it gets replies without a window.
 */
#include "tool/dialogs/uFormMSG.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <utility>
#include <vector>

#include "platform/trace.h"
#include "tool/widgets/theme.h"

namespace {

// Ids only count up and are not reused after a removal, so an old id can't remove a later
// answerer.
struct Answerers {
    int next = 1;
    std::vector<std::pair<int, TFormMSG::Answerer>> list; // the newest last
};

Answerers &answerers()
{
    // Built on first use, so an answerer may be added even while other globals are still being
    // constructed.
    static Answerers a;
    return a;
}

// the newest answerer, or none
const TFormMSG::Answerer *answerer()
{
    // The pointer is good only until the list changes, as adding or removing entries can move or
    // destroy the element.
    const auto &list = answerers().list;
    return list.empty() ? nullptr : &list.back().second;
}

} // namespace

int TFormMSG::addAnswerer(Answerer a)
{
    Answerers &all = answerers();
    // With ids 1 and 2 registered, 2 answers; once 2 is removed, 1 answers again.
    all.list.emplace_back(all.next, std::move(a));
    return all.next++;
}

void TFormMSG::removeAnswerer(int id)
{
    // An id that is not in the list changes nothing.
    std::erase_if(answerers().list, [id](const auto &entry) { return entry.first == id; });
}

int TFormMSG::run(
    Kind kind, QWidget *parent, const QString &text, const QString &other, const QString &goOn, const QString &details)
{
    // Traced before the paths part, so answered and shown messages both leave a line; the details
    // are not in it.
    kxr::Trace::tool(("TFormMSG : " + text).toStdString());
    if (const Answerer *a = answerer()) {
        // a copy: the answerer may go while it answers
        const Answerer answer = *a;
        return answer(kind, details.isEmpty() ? text : text + "\n\n" + details);
    }
    TFormMSG dlg(kind, text, parent);
    if (kind == Kind::Choice)
        dlg.setChoices(other, goOn);
    if (!details.isEmpty())
        dlg.setDetails(details);
    dlg.exec();
    return dlg.answer();
}

int TFormMSG::notice(QWidget *parent, const QString &text)
{
    run(Kind::Notice, parent, text);
    return 1;
}

int TFormMSG::notice(QWidget *parent, const QString &text, const QString &details)
{
    run(Kind::Notice, parent, text, {}, {}, details);
    return 1;
}

bool TFormMSG::question(QWidget *parent, const QString &text)
{
    // Anything but -1 is a yes, so an answerer returning 2 also agrees.
    return run(Kind::Question, parent, text) != -1;
}

bool TFormMSG::question(QWidget *parent, const QString &text, const QString &details)
{
    return run(Kind::Question, parent, text, {}, {}, details) != -1;
}

int TFormMSG::choice(QWidget *parent, const QString &text, const QString &other, const QString &goOn)
{
    const int answer = run(Kind::Choice, parent, text, other, goOn);
    // An answerer may return any number: 0 or 3 becomes -1, so an unexpected reply cancels.
    return answer == 1 || answer == 2 ? answer : -1;
}

TFormMSG::TFormMSG(Kind kind, const QString &text, QWidget *parent)
    : QDialog(parent)
    , m_kind(kind)
{
    setObjectName("FormMSG");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(170, 25, 25));
    setPalette(pal);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 14);
    txt = new QLabel(text, this);
    txt->setObjectName("txt");
    txt->setWordWrap(true);
    txt->setAlignment(Qt::AlignCenter);
    txt->setMinimumWidth(360);
    kxr::theme::setTextColour(txt, Qt::white);
    kxr::theme::setFace(txt, 0, true);
    layout->addWidget(txt, 1);
    m_details = new QPlainTextEdit(this);
    m_details->setObjectName("details");
    m_details->setReadOnly(true);
    m_details->setMinimumSize(480, 160);
    m_details->setVisible(false);
    layout->addWidget(m_details, 2);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setObjectName("OK");
    m_other = new QPushButton(this);
    m_other->setObjectName("OTHER");
    m_cancel = new QPushButton(tr("CANCEL"), this);
    m_cancel->setObjectName("CANCEL");
    // This order is also the order on screen, from left to right.
    for (auto *b : { m_other, m_ok, m_cancel }) {
        b->setMinimumWidth(90);
        kxr::theme::setButtonColours(b, QColor(0x2a, 0x2a, 0x2a), Qt::white, QColor(0xee, 0xee, 0xee));
        buttons->addWidget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    // a notice has OK where CANCEL would be
    m_cancel->setVisible(kind != Kind::Notice);
    m_other->setVisible(kind == Kind::Choice);
    connect(m_ok, &QPushButton::clicked, this, [this] { finishWith(1); });
    connect(m_other, &QPushButton::clicked, this, [this] { finishWith(2); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { finishWith(-1); });
    // a choice's default is the way that keeps the user's work
    (kind == Kind::Choice ? m_other : m_ok)->setDefault(true);
}

void TFormMSG::setChoices(const QString &other, const QString &goOn)
{
    m_other->setText(other);
    m_ok->setText(goOn);
}

void TFormMSG::setDetails(const QString &details)
{
    m_details->setPlainText(details);
    m_details->setVisible(!details.isEmpty());
}

void TFormMSG::finishWith(int answer)
{
    m_answer = answer;
    // Answer 2 closes as Rejected just like -1, so callers must read answer() and not the result
    // of exec().
    done(answer == 1 ? QDialog::Accepted : QDialog::Rejected);
}

void TFormMSG::keyPressEvent(QKeyEvent *event)
{
    // Enter gives the same answer as the default button set in the constructor: 2 for a choice,
    // otherwise 1.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        finishWith(m_kind == Kind::Choice ? 2 : 1);
    else if (event->key() == Qt::Key_Escape)
        finishWith(-1);
    else
        QDialog::keyPressEvent(event);
}

void TFormMSG::showEvent(QShowEvent *event)
{
    // The size must be settled first, because the centring below uses rect(): a 400x200 dialog
    // over a 1000x600 area at 0,0 moves to 300,200.
    adjustSize();
    QRect area;
    // A missing or hidden parent gives no useful place, so the primary screen is used instead.
    if (QWidget *w = parentWidget(); w && w->isVisible())
        area = w->window()->frameGeometry();
    else if (QScreen *s = QApplication::primaryScreen())
        area = s->availableGeometry();
    if (area.isValid())
        move(area.center() - rect().center());
    QDialog::showEvent(event);
}

ScopedMessageAnswer::ScopedMessageAnswer(int answer)
    : m_answer(answer)
{
    // The lambda holds this object's address, which is why the destructor has to unregister it.
    m_id = TFormMSG::addAnswerer([this](TFormMSG::Kind, const QString &text) {
        // The text is stored before the action runs, and m_answer is read after it, so the action
        // can see the message in texts() and still change the reply with setAnswer().
        m_texts << text;
        if (m_whileShown)
            m_whileShown();
        return m_answer;
    });
}

ScopedMessageAnswer::~ScopedMessageAnswer()
{
    // Removal goes by id and not by position, so overlapping scopes may end in any order.
    TFormMSG::removeAnswerer(m_id);
}
