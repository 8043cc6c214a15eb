/*
 * Opens the help and the logo's web site, starts the separate test programs, saves page pictures
 * and hint files, and maps Qt keys to virtual-key codes. Apart from virtualKey, the functions work
 * on the TFormMain passed in and take its pages, settings and program folder from there; they keep
 * no state between calls. Failures are mostly shown as a notice over that window, while a logo
 * without a usable address only leaves a trace line.
 */
#include "tool/shell/window_utilities.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPixmap>
#include <QProcess>
#include <QUrl>

#include "core/app/help_index.h"
#include "core/files/profile_xml.h"
#include "platform/paths.h"
#include "platform/trace.h"
#include "tool/dialogs/uFormJoyTest.h"
#include "tool/dialogs/uFormMSG.h"
#include "tool/shell/options_panel.h"
#include "tool/shell/uFormMain.h"
#include "tool/widgets/page_window.h"
#include "tool/widgets/ui_text.h"

namespace window_utilities {

namespace {

// Free functions have no tr of their own, so the context is fixed here; translations are found
// only under this same context name.
QString tr(const char *text)
{
    return QCoreApplication::translate("window_utilities", text);
}

QString programPath(TFormMain &main, const QString &relative)
{
    return QDir(QString::fromStdString(main.programFolder().string())).filePath(relative);
}

// an installed program, started directly (never through a shell)
void startTool(TFormMain &main, const QString &file, const QString &what)
{
    // beside the program, or in the data folder of an installed one
    const auto found = kxr::paths::findProgramData(main.programFolder(), ("tools/" + file).toStdString());
    // When nothing was found, the path beside the program is used, so the notice below can name a
    // concrete missing file.
    const QString path = found.empty() ? programPath(main, "tools/" + file) : QString::fromStdString(found.string());
    const QFileInfo info(path);
    // Folders usually carry the execute permission too, so isFile is needed to turn them away.
    if (!info.isFile() || !info.isExecutable()) {
        TFormMSG::notice(&main, tr("%1 is not installed: %2 is missing.").arg(what, QDir::toNativeSeparators(path)));
        return;
    }
    // The tool gets no arguments and its own folder as working directory. Being detached, it keeps
    // running after this program closes.
    if (!QProcess::startDetached(path, {}, info.absolutePath()))
        TFormMSG::notice(&main, tr("%1 could not be started: %2").arg(what, QDir::toNativeSeparators(path)));
}

} // namespace

void BtnOnlineHelpClick(TFormMain &main)
{
    // The callback tells helpAnchor which pages are on show; a name without a page counts as not
    // shown. The size is passed along because a string_view need not end in a null character.
    const std::string anchor = kxr::helpAnchor([&main](std::string_view name) {
        PageWindow *p = main.page(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
        return p && p->isVisible();
    });
    const auto help
        = kxr::helpAddress(kxr::helpIndexFile(main.programFolder()), main.optionsPanel()->localeIndex(), anchor);
    if (!help.message.empty()) {
        TFormMSG::notice(&main, uiText(help.message));
        return;
    }
    // No message and nothing to open ends quietly; a message was already handled above.
    if (!help.open)
        return;
    kxr::Trace::tool("BtnOnlineHelpClick : " + help.address);
    const QUrl url(QString::fromStdString(help.address));
    // the index is installation data, but it still only opens web or local pages
    const QString scheme = url.scheme().toLower();
    // The scheme is tested first, so openUrl is not called for a refused address. A refusal and a
    // failed opening give the same notice.
    if ((scheme != "http" && scheme != "https" && scheme != "file") || !QDesktopServices::openUrl(url))
        TFormMSG::notice(&main, tr("Can't open the help: %1").arg(QString::fromStdString(help.address)));
}

void Windows_JoysticksClick(TFormMain &main)
{
    const bool simulated = main.controller().simulated();
    const auto &info = main.joystickInfo();
    const bool connected = main.joystickConnected();
    // With a joystick connected the ids come from its own info, otherwise from the ones held in
    // the window's state.
    auto *window = new TFormJoyTest(connected ? info.vendorId : main.state().connect_vid,
        connected ? info.productId : main.state().connect_pid, simulated, &main);
    // Without this flag a widget with a parent is drawn inside it instead of as a separate window.
    window->setWindowFlag(Qt::Window);
    window->show();
}

void btn_KXR_JoyTesterClick(TFormMain &main)
{
    // The first text is the file name, looked up as tools/KXR_JOY_TEST; the second appears only in
    // notices.
    startTool(main, "KXR_JOY_TEST", tr("KXR JOY TESTER"));
}

void Direct_Input_ViewerClick(TFormMain &main)
{
    startTool(main, "DIView", tr("Direct Input Viewer"));
}

bool takePageShots(TFormMain &main, const QString &folder, QString *failedFile)
{
    // Each pair is a page's object name and its picture's file name; a page not listed here gets
    // no picture.
    static const char *const kPages[][2] = {
        { "FormAXS", "FormAXS.png" },
        { "FormBTN", "FormBTN.png" },
        { "FormOUT", "FormOUT.png" },
        { "FormHELP", "FormHELP.png" },
        { "FormFMW", "FormFMW.png" },
        { "FormCURV", "FormCURV.png" },
    };
    bool ok = true;
    // The pages start hidden, and are hidden again after each picture, so that one page does not
    // show up in the picture of the next.
    for (PageWindow *p : main.madePages())
        p->hide();
    for (const auto &[name, file] : kPages) {
        main.showPage(main.page(name));
        // the window's own rendering: the same on X11, Wayland and offscreen
        const QPixmap shot = main.grab();
        const QString path = QDir(folder).filePath(file);
        // Testing ok keeps the path of the first failure only. The loop still goes on, so one
        // unwritable file does not cost the remaining pictures.
        if (!shot.save(path, "PNG") && ok) {
            ok = false;
            if (failedFile)
                *failedFile = path;
        }
        for (PageWindow *q : main.madePages())
            q->hide();
    }
    // Reached after a failed save as well, since the loop leaves the pages hidden either way.
    main.BtnGUIClick();
    return ok;
}

void BTN_GUI_ShotClick(TFormMain &main)
{
    const QString folder = QFileDialog::getExistingDirectory(&main, tr("Select folder where to place files"));
    // A cancelled dialog returns an empty string, which QDir would take as the current folder.
    if (folder.isEmpty())
        return;
    QString failed;
    if (!takePageShots(main, folder, &failed))
        TFormMSG::notice(&main, tr("Can't write %1").arg(QDir::toNativeSeparators(failed)));
}

void IMG_LogoClick(TFormMain &main)
{
    const QUrl url(QString::fromStdString(main.settings().makerSite));
    const QString scheme = url.scheme().toLower();
    // Only web addresses pass: one without a scheme is ignored, and so is a file address, which
    // the help does accept.
    if (!url.isValid() || (scheme != "http" && scheme != "https")) {
        kxr::Trace::tool("IMG_LogoClick : no web site set (MAIN MakerSite)");
        return;
    }
    QDesktopServices::openUrl(url);
}

void saveHintFiles(TFormMain &main, const std::filesystem::path &folder)
{
    // one file per window, in this order
    const char *const windows[]
        = { "FormMain", "FormHELP", "FormLITE", "FormCLBR", "FormCURV", "FormAXS", "FormBTN", "FormOUT", "FormFMW" };
    for (const char *name : windows) {
        // The main window is not one of the pages, so it is picked by name; the cast gives both
        // branches a common type.
        QWidget *window = QString(name) == "FormMain" ? static_cast<QWidget *>(&main) : main.page(name);
        kxr::PageHints hints;
        for (QWidget *w : window->findChildren<QWidget *>()) {
            // the main window's own list leaves out what belongs to the pages
            if (window == &main && main.workspace()->isAncestorOf(w))
                continue;
            // The object name is the key of a hint, so a control without one is left out even if
            // it has a tooltip.
            if (!w->toolTip().isEmpty() && !w->objectName().isEmpty())
                hints.emplace_back(w->objectName().toStdString(), w->toolTip().toStdString());
        }
        const auto file = folder / (std::string(name) + ".xml");
        // The first failure ends the run and keeps the files already written: if FormLITE fails,
        // those of FormMain and FormHELP remain and the later ones are not attempted.
        if (auto st = kxr::saveHintsXml(file, name, hints); !st) {
            TFormMSG::notice(&main, tr("Error %1").arg(uiText(st.error())));
            return;
        }
    }
}

quint16 virtualKey(int key)
{
    // Function keys are consecutive in both numberings, so the offset from F1 is enough: F5 gives
    // 112 + 4 = 116, and F24 gives 135.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<quint16>(112 + key - Qt::Key_F1);
    // Qt numbers letters and digits by their upper-case ASCII codes, which are also their
    // virtual-key codes: A is 65 and 0 is 48.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<quint16>(key);
    // Most of these Qt codes lie far above the 16-bit range, so a plain cast would cut them down
    // to wrong numbers; each is mapped by hand.
    switch (key) {
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Alt:
        return 18;
    // Both Enter keys give 13, so a caller cannot tell them apart.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    default:
        return 0;
    }
}

} // namespace window_utilities
