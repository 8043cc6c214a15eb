/*
 * Checks what the window's help, page pictures and outside tools produce: addresses handed to the
 * desktop, files written and messages shown. UrlCatcher registers itself with the desktop services
 * and collects addresses, while ScopedMessageAnswer collects messages, so both must exist before
 * the click they observe. Each test opens its own window and works in the fixture's folders. Both
 * lists grow from click to click, so the help test clears them between its steps.
 */
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <fstream>
#include <gtest/gtest.h>

#include "tests/tool/shell/main_window_fixture.h"
#include "tool/dialogs/uFormJoyTest.h"
#include "tool/dialogs/uFormMSG.h"
#include "tool/shell/window_utilities.h"
#include "tool/widgets/page_window.h"

namespace kxr::test {
namespace {

// takes the addresses the tool hands to the desktop instead of starting a browser
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher()
    {
        // The handler is found by the text "open", so the slot must keep that name and take a
        // QUrl; the compiler does not notice a mismatch.
        for (const char *scheme : { "file", "http", "https" })
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~UrlCatcher() override
    {
        // The registration holds for the whole application, so it is given back here and later
        // tests do not end up in this object.
        for (const char *scheme : { "file", "http", "https" })
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls << url; }
};

class WindowUtilitiesTest : public testing::Test, public MainWindowFixture {
protected:
    // Help follows the page on show, so all the others are hidden first. A null name leaves every
    // page hidden.
    void showOnly(TFormMain &w, const char *name)
    {
        for (PageWindow *p : w.pages())
            p->hide();
        if (name)
            w.page(name)->show();
    }
};

TEST_F(WindowUtilitiesTest, HelpOpensTheManualOfThePageOnShowInTheChosenLanguage)
{
    TFormMain &w = open();
    ScopedMessageAnswer messages;
    UrlCatcher catcher;
    // This click comes before HELP.CXML is written. The same window finds the file on the next
    // click, so the list is not fixed at start-up.
    window_utilities::BtnOnlineHelpClick(w);
    EXPECT_EQ(messages.texts(), QStringList { "Help file not exists" });

    std::ofstream(location().programFolder / "HELP.CXML")
        << R"(<?xml version="1.0"?><K><HELP><HELP_EN Path="help/en/index.html"/>)"
        << R"(<HELP_CN Path="https://help.example/zh/"/></HELP></K>)";
    // The relative path in the list is expected to resolve against the program folder. That path
    // begins with a slash, so the address starts with three.
    const std::string base = "file://" + (location().programFolder / "help/en/index.html").generic_string();
    const std::pair<const char *, std::string> pages[] = {
        { "FormAXS", "#axes" },
        { "FormCLBR", "#axes_calibration" },
        { "FormCURV", "#axes_curves" },
        { "FormBTN", "#buttons" },
        { "FormOUT", "#led" },
        { "FormHELP", "#profile" },
        { "FormFMW", "#firmware" },
        { "FormLITE", "" },
    };
    for (const auto &[page, anchor] : pages) {
        showOnly(w, page);
        catcher.urls.clear();
        window_utilities::BtnOnlineHelpClick(w);
        // An assertion, because the next line reads the first element and an empty list has none.
        ASSERT_EQ(catcher.urls.size(), 1) << page;
        EXPECT_EQ(catcher.urls[0].toString().toStdString(), base + anchor) << page;
    }

    auto *locale = w.findChild<QComboBox *>("gui_locale");
    // Index 2 selects the HELP_CN entry. It is a full web address, so it is expected unchanged,
    // with just the anchor added and no program folder in front.
    locale->setCurrentIndex(2);
    showOnly(w, "FormBTN");
    catcher.urls.clear();
    window_utilities::BtnOnlineHelpClick(w);
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0].toString(), "https://help.example/zh/#buttons");

    // Russian is not listed: the base is empty, and an anchor alone is nothing to open
    locale->setCurrentIndex(1);
    catcher.urls.clear();
    messages.clear();
    window_utilities::BtnOnlineHelpClick(w);
    EXPECT_TRUE(catcher.urls.isEmpty());
    EXPECT_EQ(messages.texts(), QStringList { "Can't open the help: #buttons" });
    locale->setCurrentIndex(0);
}

TEST_F(WindowUtilitiesTest, ShotWritesOnePictureOfTheWindowPerPageOverwritingOldOnes)
{
    TFormMain &w = open();
    const auto folder = m_dir / "shots";
    std::filesystem::create_directories(folder);
    // This text is no picture and would load as an image of size 0 by 0, so the size check below
    // also proves that the file was overwritten.
    std::ofstream(folder / "FormAXS.png") << "old";
    ASSERT_TRUE(window_utilities::takePageShots(w, QString::fromStdString(folder.string())));
    for (const char *name : { "FormAXS", "FormBTN", "FormOUT", "FormHELP", "FormFMW", "FormCURV" }) {
        const QImage image(QString::fromStdString((folder / (std::string(name) + ".png")).string()));
        EXPECT_EQ(image.size(), w.size()) << name;
    }
    QString failed;
    // The folder was never created, so the first page already fails, and failed names that page's
    // file.
    EXPECT_FALSE(window_utilities::takePageShots(w, QString::fromStdString((m_dir / "missing").string()), &failed));
    EXPECT_TRUE(failed.endsWith("FormAXS.png"));
}

TEST_F(WindowUtilitiesTest, OutsideToolsSayWhatIsMissingAndTheJoystickTestNamesAVirtualController)
{
    TFormMain &w = open();
    // an installed program looks in its data folder too; this one is there but may not run
    const auto data = w.programFolder() / ".." / "share" / "kxr" / "tools";
    std::filesystem::create_directories(data);
    // A file written this way has no execute permission, so it exists but is still expected to be
    // reported as missing.
    std::ofstream(data / "DIView") << "not a program";
    ScopedMessageAnswer messages;
    window_utilities::btn_KXR_JoyTesterClick(w);
    window_utilities::Direct_Input_ViewerClick(w);
    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_TRUE(messages.texts()[0].startsWith("KXR JOY TESTER is not installed:"));
    EXPECT_TRUE(messages.texts()[0].endsWith("program/tools/KXR_JOY_TEST is missing."))
        << messages.texts()[0].toStdString();
    EXPECT_TRUE(messages.texts()[1].endsWith("share/kxr/tools/DIView is missing."))
        << messages.texts()[1].toStdString();
    EXPECT_EQ(w.findChild<QPushButton *>("Windows_Joysticks")->text(), "System joystick test");

    TFormJoyTest virtualOne(0x3344, 0x0101, true);
    EXPECT_TRUE(virtualOne.statusText().startsWith("This is a virtual controller"));
    // The numbers stand for a device that is not there; the text must show them as four upper-case
    // hexadecimal digits.
    TFormJoyTest absent(0xFFFE, 0xFFFD, false);
    EXPECT_TRUE(absent.statusText().contains("VID FFFE PID FFFD")) << absent.statusText().toStdString();
}

} // namespace
} // namespace kxr::test

#include "window_utilities_test.moc"
