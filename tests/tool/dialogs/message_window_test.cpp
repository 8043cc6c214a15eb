/*
 * Checks which buttons the message window offers, which answer each way of closing it gives, and
 * how a scripted answerer replaces the user; the progress window is checked at the end. Modal
 * dialogs are closed by input queued before exec(), and answer() is read after it returns. OK
 * gives 1, the other way 2 and cancelling -1.
 */
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

#include "tool/dialogs/uFormMSG.h"
#include "tool/dialogs/uFormSTS.h"

TEST(MessageWindow, NoticeHasOnlyOkAndQuestionBoth)
{
    TFormMSG notice(TFormMSG::Kind::Notice, "Error. USB device lost");
    notice.show();
    EXPECT_EQ(notice.findChild<QLabel *>("txt")->text(), "Error. USB device lost");
    EXPECT_TRUE(notice.findChild<QPushButton *>("OK")->isVisible());
    EXPECT_FALSE(notice.findChild<QPushButton *>("CANCEL")->isVisible());

    TFormMSG question(TFormMSG::Kind::Question, "Save?");
    question.show();
    EXPECT_TRUE(question.findChild<QPushButton *>("CANCEL")->isVisible());
}

TEST(MessageWindow, EnterMeansOkEscapeCancel)
{
    struct Case {
        int key;
        int answer;
    };
    for (auto c : { Case { Qt::Key_Return, 1 }, Case { Qt::Key_Enter, 1 }, Case { Qt::Key_Escape, -1 } }) {
        TFormMSG dlg(TFormMSG::Kind::Question, "?");
        // Has to be queued before exec(), which blocks: the zero timer fires inside its event loop
        // and the key press ends it. Queued afterwards, it would never run.
        QTimer::singleShot(0, &dlg, [&] { QTest::keyClick(&dlg, static_cast<Qt::Key>(c.key)); });
        dlg.exec();
        EXPECT_EQ(dlg.answer(), c.answer) << c.key;
    }
    TFormMSG dlg(TFormMSG::Kind::Question, "?");
    QTimer::singleShot(0, &dlg, [&] { QTest::mouseClick(dlg.findChild<QPushButton *>("CANCEL"), Qt::LeftButton); });
    dlg.exec();
    EXPECT_EQ(dlg.answer(), -1);
}

TEST(MessageWindow, AnswererStandsInForTheUser)
{
    ScopedMessageAnswer answer(-1);
    // A notice returns 1 even though the scripted answer is -1, while the question below follows
    // the script.
    EXPECT_EQ(TFormMSG::notice(nullptr, "one"), 1);
    EXPECT_FALSE(TFormMSG::question(nullptr, "two"));
    answer.setAnswer(1);
    EXPECT_TRUE(TFormMSG::question(nullptr, "three"));
    // Texts are collected in call order, across the change of answer.
    EXPECT_EQ(answer.texts(), (QStringList { "one", "two", "three" }));
}

// Mouse and keyboard must agree in a three-way choice: Enter gives 2 like OTHER, and Escape gives
// -1 like CANCEL. In a two-button question Enter gives 1 instead.
TEST(MessageWindow, ChoiceOffersTwoWaysAndCancel)
{
    struct Case {
        const char *what;
        std::function<void(TFormMSG &)> act;
        int answer;
    };
    const Case cases[] = {
        { "other way", [](TFormMSG &d) { QTest::mouseClick(d.findChild<QPushButton *>("OTHER"), Qt::LeftButton); }, 2 },
        { "go on", [](TFormMSG &d) { QTest::mouseClick(d.findChild<QPushButton *>("OK"), Qt::LeftButton); }, 1 },
        { "cancel", [](TFormMSG &d) { QTest::mouseClick(d.findChild<QPushButton *>("CANCEL"), Qt::LeftButton); }, -1 },
        // Enter takes the way that keeps the user's work
        { "enter", [](TFormMSG &d) { QTest::keyClick(&d, Qt::Key_Return); }, 2 },
        { "escape", [](TFormMSG &d) { QTest::keyClick(&d, Qt::Key_Escape); }, -1 },
    };
    for (const Case &c : cases) {
        TFormMSG dlg(TFormMSG::Kind::Choice, "Changes?");
        dlg.setChoices("Save to the device", "Discard");
        // The captions are checked inside the callback, while the dialog is open. Capturing dlg
        // and c by reference is sound because exec() returns before either goes out of scope.
        QTimer::singleShot(0, &dlg, [&] {
            EXPECT_EQ(dlg.findChild<QPushButton *>("OTHER")->text(), "Save to the device");
            EXPECT_EQ(dlg.findChild<QPushButton *>("OK")->text(), "Discard");
            EXPECT_TRUE(dlg.findChild<QPushButton *>("CANCEL")->isVisible());
            c.act(dlg);
        });
        dlg.exec();
        EXPECT_EQ(dlg.answer(), c.answer) << c.what;
    }
    // questions and notices keep their two buttons
    TFormMSG question(TFormMSG::Kind::Question, "?");
    question.show();
    EXPECT_FALSE(question.findChild<QPushButton *>("OTHER")->isVisible());

    ScopedMessageAnswer answer(2);
    EXPECT_EQ(TFormMSG::choice(nullptr, "four", "Save", "Discard"), 2);
    // The scripted answer is still 2, and question() counts it as yes. The details are recorded
    // behind the text, separated by a blank line.
    EXPECT_TRUE(TFormMSG::question(nullptr, "five", "details"));
    EXPECT_EQ(answer.texts(), (QStringList { "four", "five\n\ndetails" }));
}

TEST(ProgressWindow, ShowsTextAndProgressWithoutFrame)
{
    TFormSTS sts;
    sts.setText("Read configuration");
    // Step 12 of 41; progress() gives back the step itself, not a percentage.
    sts.setProgress(12, 41);
    // Accepts null, so the window can be shown with no other window to lie over.
    sts.showOver(nullptr);
    EXPECT_TRUE(sts.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(sts.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(sts.text(), "Read configuration");
    EXPECT_EQ(sts.progress(), 12);
}
