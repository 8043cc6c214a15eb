#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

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
    EXPECT_EQ(TFormMSG::notice(nullptr, "one"), 1);
    EXPECT_FALSE(TFormMSG::question(nullptr, "two"));
    answer.setAnswer(1);
    EXPECT_TRUE(TFormMSG::question(nullptr, "three"));
    EXPECT_EQ(answer.texts(), (QStringList { "one", "two", "three" }));
}

TEST(ProgressWindow, ShowsTextAndProgressWithoutFrame)
{
    TFormSTS sts;
    sts.setText("Read configuration");
    sts.setProgress(12, 41);
    sts.showOver(nullptr);
    EXPECT_TRUE(sts.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(sts.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(sts.text(), "Read configuration");
    EXPECT_EQ(sts.progress(), 12);
}
