/*
 * Checks that translation files are complete, agree with the texts in the source code and take
 * effect at run time. A small XML reader turns a .ts file into a list of messages; one test checks
 * these for completeness and format, another compares them, by context and source text, with a
 * fresh lupdate run. The last two tests use the compiled translations: one looks texts up in the
 * embedded files, the other switches the language and reads a text back.
 */
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <map>
#include <set>

#include "tool/shell/application.h"
#include "tool/widgets/ui_text.h"

namespace {

// Filled by position in several places, so the order of the members matters. finished is false
// when the translation element has a type attribute, such as unfinished.
struct Message {
    QString context;
    QString source;
    QString translation;
    bool finished = false;
};

// a .ts file as lupdate writes it; <byte value="xd"/> stands for "\r"
std::vector<Message> readTs(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    std::vector<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    // Points into current while a source or translation element is open and is null otherwise, so
    // text of other elements is ignored. current is one fixed object, so the pointer stays valid
    // when a new message is assigned to it.
    QString *text = nullptr;
    Message current;
    // atEnd is also true after a parse error, so bad XML ends the loop and is reported after it.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == u"name") {
                context = xml.readElementText();
            } else if (name == u"message") {
                current = { context, {}, {}, true };
            } else if (name == u"source") {
                text = &current.source;
            } else if (name == u"translation") {
                const auto type = xml.attributes().value("type");
                current.finished = type.isEmpty();
                text = &current.translation;
            } else if (name == u"byte" && text) {
                *text += QChar(xml.attributes().value("value").toString().toUInt(nullptr, 16));
            }
        } else if (xml.isCharacters() && text) {
            *text += xml.text();
        } else if (xml.isEndElement()) {
            // The end of a nested byte element must not stop the collecting, as more text can
            // follow it in the same source or translation.
            if (xml.name() == u"source" || xml.name() == u"translation")
                text = nullptr;
            else if (xml.name() == u"message")
                messages.push_back(current);
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return messages;
}

QString shown(const Message &m)
{
    return "[" + m.context + "] \"" + QString(m.source).replace("\r", "\\r").replace("\n", "\\n") + "\"";
}

// what a translation has to carry over from its source
QStringList placeholders(const QString &text)
{
    QStringList found;
    static const QRegularExpression marker(R"(%\d)");
    for (auto it = marker.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    // Sorting lets a translation change the order of the markers, while a dropped or doubled one
    // still shows: "%2 of %1" and "%1 of %2" give the same list.
    found.sort();
    return found;
}

struct Program {
    const char *base; // file name stem in i18n/
    const char *folder; // what lupdate reads
};
const Program kPrograms[] = { { "kxr_joy_setup", "tool" }, { "kxr_shift", "shift" } };
const char *const kLanguages[] = { "ru", "zh_CN" };

QString tsPath(const Program &p, const char *language)
{
    return QString(KXR_I18N_DIR) + "/" + p.base + "_" + language + ".ts";
}

} // namespace

// After new texts: scripts/update-translations, then translate what this test names.
TEST(Translations, EveryTextOfEachProgramIsTranslated)
{
    for (const Program &p : kPrograms)
        for (const char *language : kLanguages) {
            const QString path = tsPath(p, language);
            const auto messages = readTs(path);
            EXPECT_FALSE(messages.empty()) << path.toStdString();
            for (const Message &m : messages) {
                const std::string where = path.toStdString() + ": " + shown(m).toStdString();
                if (!m.finished || m.translation.isEmpty()) {
                    ADD_FAILURE() << "not translated " << where;
                    // Goes on with the next message, so one run names every untranslated text.
                    continue;
                }
                EXPECT_EQ(placeholders(m.translation), placeholders(m.source)) << where;
                EXPECT_EQ(m.translation.count("\r\n"), m.source.count("\r\n")) << where;
                EXPECT_EQ(m.translation.count('\n'), m.source.count('\n')) << where;
                EXPECT_EQ(m.translation.startsWith(' '), m.source.startsWith(' ')) << where;
            }
        }
}

// A text added to the code without a refresh of the .ts files would stay in English.
TEST(Translations, CommittedSourcesMatchTheCode)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    for (const Program &p : kPrograms) {
        const QString fresh = scratch.filePath(QString(p.base) + ".ts");
        QProcess lupdate;
        // p.folder and the include path are relative, so lupdate has to start in the source tree.
        // The result goes to the scratch directory and leaves the committed files alone.
        lupdate.setWorkingDirectory(KXR_SOURCE_DIR);
        lupdate.start(
            KXR_LUPDATE, { "-silent", "-I", ".", "-no-obsolete", "-locations", "none", p.folder, "-ts", fresh });
        // False after a timeout of one minute and also when the program could not be started;
        // errorString tells which.
        ASSERT_TRUE(lupdate.waitForFinished(60000)) << lupdate.errorString().toStdString();
        ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
        // A set folds equal pairs, so neither repeated texts nor the order in the files affect the
        // comparison.
        std::set<std::pair<QString, QString>> inCode;
        for (const Message &m : readTs(fresh))
            inCode.insert({ m.context, m.source });
        for (const char *language : kLanguages) {
            std::set<std::pair<QString, QString>> committed;
            for (const Message &m : readTs(tsPath(p, language)))
                committed.insert({ m.context, m.source });
            for (const auto &[context, source] : inCode)
                EXPECT_TRUE(committed.count({ context, source }))
                    << "missing from " << p.base << "_" << language
                    << ".ts (run scripts/update-translations): " << shown({ context, source, {}, false }).toStdString();
            for (const auto &[context, source] : committed)
                EXPECT_TRUE(inCode.count({ context, source }))
                    << "gone from the code, still in " << p.base << "_" << language
                    << ".ts: " << shown({ context, source, {}, false }).toStdString();
        }
    }
}

// The built .qm files travel inside the programs; the layers below the windows are covered too.
TEST(Translations, EmbeddedTranslationsCarryTheCoreTexts)
{
    for (const char *base : { "kxr_joy_setup", "kxr_shift" })
        for (const char *language : kLanguages) {
            QTranslator translator;
            ASSERT_TRUE(translator.load(QString(base) + "_" + language, ":/i18n")) << base << " " << language;
        }
    // Only kxr_joy_setup is checked for the core texts, under the context kxr. translate returns
    // an empty string for a text it does not know, which is the failure looked for.
    for (const char *language : kLanguages) {
        QTranslator translator;
        ASSERT_TRUE(translator.load(QString("kxr_joy_setup_") + language, ":/i18n"));
        for (const char *text : coreTexts())
            EXPECT_FALSE(translator.translate("kxr", text).isEmpty()) << language << ": " << text;
    }
}

TEST(Translations, LanguageCodesPickTheTranslationUntilReleased)
{
    EXPECT_EQ(kxr::tool::languageCode(0), "EN");
    EXPECT_EQ(kxr::tool::languageCode(1), "RUS");
    EXPECT_EQ(kxr::tool::languageCode(2), "CHS");
    // An index beyond the three languages falls back to English.
    EXPECT_EQ(kxr::tool::languageCode(7), "EN");

    EXPECT_TRUE(kxr::tool::installLanguage("EN", "kxr_joy_setup").empty());
    EXPECT_EQ(uiText("Cancelled"), "Cancelled");
    {
        // The returned object keeps the language active, so it has to be named: an unnamed one
        // would be gone at the end of the statement, and the text below would be English again.
        const auto russian = kxr::tool::installLanguage("RUS", "kxr_joy_setup");
        EXPECT_FALSE(russian.empty());
        EXPECT_EQ(uiText("Cancelled"), QString::fromUtf8("Отменено"));
    }
    EXPECT_EQ(uiText("Cancelled"), "Cancelled");
    {
        const auto chinese = kxr::tool::installLanguage("CHS", "kxr_joy_setup");
        EXPECT_EQ(uiText("Cancelled"), QString::fromUtf8("已取消"));
    }
}

int main(int argc, char **argv)
{
    // Qt installs translators in the application object, so it has to exist before the tests run;
    // hence a main of our own.
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
