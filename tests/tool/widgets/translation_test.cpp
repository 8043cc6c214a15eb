#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTranslator>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <utility>

#include "core/app/settings.h"
#include "core/profile/profile_document.h"
#include "tests/tool/session/session_fixture.h"
#include "tests/tool/shell/main_window_fixture.h"
#include "tool/dialogs/uFormJoyTest.h"
#include "tool/dialogs/uFormMSG.h"
#include "tool/dialogs/uFormRGB.h"
#include "tool/pages/axes/uFormAXS.h"
#include "tool/pages/buttons/uFormBTN.h"
#include "tool/pages/calibration/uFormCLBR.h"
#include "tool/pages/curves/uFormCURV.h"
#include "tool/pages/firmware/grip_update_panel.h"
#include "tool/pages/firmware/uFormFMW.h"
#include "tool/pages/leds/uFormOUT.h"
#include "tool/pages/lite/uFormLITE.h"
#include "tool/pages/profile/uFormHELP.h"
#include "tool/widgets/ui_text.h"

namespace {

const QString kMark = QStringLiteral("\u00ab");

// Answers from a table of (context, source) pairs, or marks every text it is asked for; no .qm
// file needed. Installed while alive.
class TestTranslator : public QTranslator {
public:
    using Table = std::map<std::pair<QByteArray, QByteArray>, QString>;
    explicit TestTranslator(Table table, bool markAll = false)
        : m_table(std::move(table))
        , m_markAll(markAll)
    {
        QCoreApplication::installTranslator(this);
    }
    ~TestTranslator() override { QCoreApplication::removeTranslator(this); }

    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (const auto it = m_table.find({ context, source }); it != m_table.end())
            return it->second;
        if (m_markAll && source && *source)
            return kMark + QString::fromUtf8(source);
        return {};
    }
    bool isEmpty() const override { return false; }

private:
    Table m_table;
    bool m_markAll;
};

// every text the user can read on the widget and its children, but for the widgets named in
// dataWidgets, which show data rather than captions
QStringList shownTexts(const QWidget *root, const QStringList &dataWidgets = {})
{
    QStringList texts;
    QList<const QWidget *> widgets { root };
    for (const QWidget *w : root->findChildren<QWidget *>())
        widgets << w;
    for (const QWidget *w : widgets) {
        if (dataWidgets.contains(w->objectName()))
            continue;
        texts << w->toolTip() << w->windowTitle();
        if (auto *l = qobject_cast<const QLabel *>(w))
            texts << l->text();
        if (auto *b = qobject_cast<const QAbstractButton *>(w))
            texts << b->text();
        if (auto *g = qobject_cast<const QGroupBox *>(w))
            texts << g->title();
        if (auto *m = qobject_cast<const QPlainTextEdit *>(w))
            texts << m->toPlainText();
        if (auto *m = qobject_cast<const QMenu *>(w))
            for (const QAction *a : m->actions())
                texts << a->text();
        if (auto *c = qobject_cast<const QComboBox *>(w))
            for (int i = 0; i < c->count(); ++i)
                texts << c->itemText(i);
        // the caption row only: the cells are profile data
        if (auto *t = qobject_cast<const QTableWidget *>(w))
            for (int i = 0; i < t->columnCount(); ++i)
                if (const QTableWidgetItem *h = t->horizontalHeaderItem(i))
                    texts << h->text();
        if (auto *t = qobject_cast<const QTreeWidget *>(w))
            for (int i = 0; i < t->columnCount(); ++i)
                texts << t->headerItem()->text(i);
    }
    return texts;
}

// under a marking translator: every text with a letter in it came through the translator
void expectAllMarked(const char *what, const QWidget *root, const QStringList &dataWidgets = {})
{
    const QRegularExpression words("[A-Za-z]");
    int checked = 0;
    for (const QString &text : shownTexts(root, dataWidgets)) {
        if (!text.contains(words))
            continue; // numbers, "---", percentages
        ++checked;
        EXPECT_TRUE(text.startsWith(kMark)) << what << ": \"" << text.toStdString() << "\"";
    }
    EXPECT_GT(checked, 0) << what;
}

} // namespace

TEST(Translation, OneKnownTranslationReachesThePageCaptionAndATableCaption)
{
    kxr::ProfileDocument doc;
    {
        const TestTranslator german({ { { "TFormAXS", "AXES" }, "ACHSEN" }, { { "kxr", "Name" }, "Bezeichnung" } });
        TFormAXS page(nullptr, doc);
        EXPECT_EQ(page.findChild<QLabel *>("FormAXS_title")->text(), "ACHSEN");
        QStringList captions;
        for (int c = 0; c < page.TBL_AXS()->columnCount(); ++c)
            captions << page.TBL_AXS()->horizontalHeaderItem(c)->text();
        EXPECT_TRUE(captions.contains("Bezeichnung"));
        EXPECT_FALSE(captions.contains("Name"));
    }
    // without a translator the source text is the text
    TFormAXS page(nullptr, doc);
    EXPECT_EQ(page.findChild<QLabel *>("FormAXS_title")->text(), "AXES");
}

// a text added without tr() or uiText() shows up here unmarked
TEST(Translation, EveryTextOfThePagesAndDialogsGoesThroughTheTranslator)
{
    const TestTranslator marking({}, true);
    kxr::test::SessionFixture fixture;
    ToolSession &session = fixture.session();
    kxr::ProfileDocument doc;
    const kxr::Settings settings;
    using Make = std::function<std::unique_ptr<QWidget>()>;
    const std::pair<const char *, Make> windows[] = {
        { "axes", [&] { return std::make_unique<TFormAXS>(nullptr, doc); } },
        { "buttons", [&] { return std::make_unique<TFormBTN>(nullptr, doc); } },
        { "calibration", [&] { return std::make_unique<TFormCLBR>(nullptr, doc, settings); } },
        { "curves", [&] { return std::make_unique<TFormCURV>(nullptr, doc); } },
        { "firmware", [&] { return std::make_unique<TFormFMW>(nullptr, session.firmware); } },
        { "grip update", [] { return std::make_unique<GripUpdatePanel>(nullptr, nullptr, nullptr); } },
        { "leds", [&] { return std::make_unique<TFormOUT>(nullptr, doc); } },
        { "colour picker", [] { return std::make_unique<TFormRGB>(nullptr, kxr::vocab::ledTargets({})); } },
        { "lite", [&] { return std::make_unique<TFormLITE>(nullptr, doc); } },
        { "profile", [&] { return std::make_unique<TFormHELP>(nullptr, session.profile, session.transfer); } },
        { "message", [] { return std::make_unique<TFormMSG>(TFormMSG::Kind::Question, QString()); } },
        { "system joystick test, virtual", [] { return std::make_unique<TFormJoyTest>(0x3344, 0x0101, true); } },
        { "system joystick test, none", [] { return std::make_unique<TFormJoyTest>(0xFFFE, 0xFFFE, false); } },
    };
    for (const auto &[what, make] : windows) {
        const std::unique_ptr<QWidget> window = make();
        expectAllMarked(what, window.get());
    }
}

// the frame around the pages: device list, device buttons, page images, status row, debug strip,
// the batch-update panel and the options panel, hidden ones included
TEST(Translation, EveryTextOfTheMainWindowGoesThroughTheTranslator)
{
    const TestTranslator marking({}, true);
    kxr::test::MainWindowFixture fixture; // device work inline, no devices
    TFormMain &window = fixture.open();
    // the settings file's path, and the language list that names each language in itself
    const QStringList data { "ini_path", "gui_locale" };
    expectAllMarked("main window", &window, data);
    const auto *options = window.findChild<QWidget *>("pnl_options");
    ASSERT_NE(options, nullptr);
    expectAllMarked("options panel", options, data);
}

// progress texts carry their numbers: the pattern is translated and the numbers come back
TEST(Translation, ATextWithNumbersIsTranslatedByItsPattern)
{
    const TestTranslator russian({
        { { "kxr", "Reading setup EEPROM [%1/%2]" }, QString::fromUtf8("Чтение настроек EEPROM [%1/%2]") },
        { { "kxr", "%1 of %2" }, QString::fromUtf8("из %2 - %1") },
        { { "kxr", "Error CRC16 CFG" }, QString::fromUtf8("Ошибка CRC16 CFG") },
    });
    struct Case {
        const char *text;
        const char *shown;
    };
    const Case cases[] = {
        { "Reading setup EEPROM [32/896]", "Чтение настроек EEPROM [32/896]" },
        { "Reading setup EEPROM [896/896]", "Чтение настроек EEPROM [896/896]" },
        // a translation that puts the numbers in another order
        { "7 of 9", "из 9 - 7" },
        // a whole text with digits of its own is found as it is
        { "Error CRC16 CFG", "Ошибка CRC16 CFG" },
        // no translation of the pattern either: the text as it came
        { "Writing setup EEPROM / Verify EEPROM [64/960]", "Writing setup EEPROM / Verify EEPROM [64/960]" },
        // a "%" of the text's own is never taken for a placeholder
        { "Flash Step[50%] Address[0040]", "Flash Step[50%] Address[0040]" },
        { "", "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(uiText(c.text), QString::fromUtf8(c.shown)) << c.text;
}
