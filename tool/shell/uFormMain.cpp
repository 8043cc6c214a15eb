/*
 * Builds the main window and carries out what its header, panels, hot keys and close button ask
 * for. FormCreate() makes the session, then the widgets, loads the settings and after that
 * schedules the first device enumeration. A change of view mode or connection, or the end of an
 * automatic run, leads to BtnGUIClick(), which applies one viewState() snapshot to pages, debug
 * strip, window size and header. Closing goes through closeEvent(), which a running transaction or
 * unsaved edits can put off, and ends in FinishApplication(), which does its work once and saves
 * the settings.
 */
#include "tool/shell/uFormMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>

#include "core/app/app_identity.h"
#include "core/app/interface_language.h"
#include "device/hid/hidapi_backend.h"
#include "platform/instance_channel.h"
#include "platform/named_mutex.h"
#include "platform/trace.h"
#include "tool/dialogs/uFormSplash.h"
#include "tool/pages/axes/uFormAXS.h"
#include "tool/pages/buttons/uFormBTN.h"
#include "tool/pages/firmware/uFormFMW.h"
#include "tool/pages/profile/uFormHELP.h"
#include "tool/shell/application.h"
#include "tool/shell/debug_strip.h"
#include "tool/shell/edit_commands.h"
#include "tool/shell/main_header.h"
#include "tool/shell/options_panel.h"
#include "tool/shell/page_image.h"
#include "tool/shell/run_panel.h"
#include "tool/shell/screen_fit.h"
#include "tool/shell/status_row.h"
#include "tool/shell/window_questions.h"
#include "tool/shell/window_utilities.h"
#include "tool/widgets/theme.h"
#include "tool/widgets/ui_text.h"

using kxr::Trace;

namespace {

// StatusRow places itself by its own copies of these numbers; change them together.
constexpr int kWidth = 1369;
constexpr int kWorkTop = 118;
constexpr int kWorkHeight = 594;

} // namespace

TFormMain::TFormMain(MainWindowOptions options)
    : QWidget(nullptr)
    , m_opts(std::move(options))
    , m_clock(m_opts.clock)
{
    setObjectName("FormMain");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint
        | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kxr::theme::kWindow);
    setPalette(pal);
    setWindowIcon(QIcon(kxr::theme::logo(QSize(64, 64))));
    // The fit object must exist before FormCreate(), which uses it when it loads the settings and
    // sets the content size. enclose() has to come after, because it moves just the controls that
    // exist at that moment.
    m_fit = new ScreenFit(*this, m_opts.availableArea);
    FormCreate();
    // a screen smaller than the window scrolls its content rather than cutting it off
    m_fit->enclose();
}

TFormMain::~TFormMain()
{
    // Does nothing if closeEvent() has already finished the application. Otherwise it must run
    // while the pages and the session still exist, since it uses both.
    FinishApplication();
    // the worker's thread ends (after the job it runs) before anything it reaches goes
    m_session->controller.shutdown();
    // pages listen to the document, so they go before it does
    delete m_pages;
    m_pages = nullptr;
}

// Writes a trace line and, for a progress of 0 or more with a splash up, moves its bar. The splash
// can repaint only if events are processed here; user input is held back so that no click reaches
// a half-built window, but timers and queued signals still run.
void TFormMain::step(const char *name, int progress)
{
    Trace::tool(std::string("FormCreate.") + name);
    if (progress >= 0 && m_splash) {
        m_splash->setStep(progress);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

// The order matters. The session comes first because the header, the options panel and the status
// row use its connection, controller and document. The debug strip must exist before wirePages(),
// since wirePage() connects to it, and the options panel and the timer before the settings are
// loaded, since BtnSetsLoadClick() updates both.
void TFormMain::FormCreate()
{
    if (m_opts.shownSplash) {
        // A splash handed in is taken over: it is hidden and deleted at the end like one made
        // here.
        m_splash = m_opts.shownSplash;
    } else if (m_opts.splash) {
        m_splash = new TFormSplash;
        m_splash->show();
    }
    step("START");
    // the controller and the journeys come first: the pages reach them from their start
    m_questions = new WindowQuestions(this);
    // Without a backend in the options the session uses hidapi. Inline mode is passed on for
    // callers that want device work done without the worker thread.
    m_session = std::make_unique<ToolSession>(
        m_opts.backend ? m_opts.backend : std::make_shared<kxr::HidapiBackend>(*m_clock), *m_clock,
        m_opts.inlineDeviceWork ? kxr::JobRunner::Mode::Inline : kxr::JobRunner::Mode::Threaded, m_store,
        ToolSession::Answers { *m_questions, *m_questions },
        [](const std::string &name) { return kxr::NamedMutex::exists(name); });
    m_session->controller.setReplayedCapture(m_opts.replayedCapture);
    m_baseCaption = uiText(kxr::kApplicationTitle) + " [" + state().connect_sft_str + "]";
    qApp->installEventFilter(this); // key preview: the window sees keys before its controls

    wireHeader();
    buildWorkspace();
    // A recording asked for at start begins here, ahead of the first enumeration, which is
    // scheduled further down.
    if (!m_opts.captureFile.isEmpty())
        m_options->startCapture(m_opts.captureFile, m_opts.captureAnonymous);
    wireStatusRow();
    m_strip = new DebugStrip(this);
    m_tmrAutoFRM = new QTimer(this);
    m_tmrAutoFRM->setObjectName("TmrAutoFRM");
    m_tmrAutoFRM->setInterval(100);
    connect(m_tmrAutoFRM, &QTimer::timeout, this, &TFormMain::TmrAutoFRMTimer);

    step("Object1", 5); // dbg_a_1..dbg_a_12 were collected in order by the debug strip

    step("Forms01");
    // Hidden and disabled go together: toggleOptionsPanel() takes the enabled flag as the sign
    // that the panel is open.
    m_options->hide();
    m_options->setEnabled(false);
    m_workspace->show();
    m_runPanel->hide();
    wirePages();

    step("INI");
    BtnSetsLoadClick();
    step("HINTS", 50);

    step("USB/VID/PID");
    // These loops only write names to the trace; they call nothing.
    for (const char *part : { "HID_NIL()", "HID_CREATE()", "OnDeviceCreateError()", "OnDeviceChange()" })
        Trace::tool(std::string("FormCreate.USB/VID/PID.") + part);
    watchController();
    for (const char *part : { "OnDeviceUnplug()", "OnEnumerate()" })
        Trace::tool(std::string("FormCreate.USB/VID/PID.") + part);
    step("USB/VID/PID", 55); // advances the bar once the controller exists

    step("Object2", 60);
    // what the pages may read of the window, once the settings are in
    m_pages->setContext({ &m_settings, &state(), &m_store });
    wireFirmware();
    step("ResetForms", 65);
    step("DebugString", 70);
    step("FormOff", 75);
    step("GUI");
    BtnGUIClick();
    step("GUI", 80);
    step("HotKey");
    registerHotKeys();
    step("HotKey", 85);
    step("Timer");
    m_session->connection.scheduleEnumeration();
    m_tmrAutoFRM->start();
    step("Timer", 90);
    step("Profile");
    // The reset comes before the history starts, so the window begins with a filled document and
    // no earlier edits.
    kxr::resetProfile(document());
    startHistory();
    step("Profile", 95);
    step("CommandLine");
    setWindowTitle(m_baseCaption);
    step("CommandLine", 100);

    if (m_splash) {
        m_splash->hide();
        // the splash goes a moment later, without holding the window up meanwhile
        QTimer::singleShot(50, m_splash, &QObject::deleteLater);
        // Cleared at once, because the progress callback given to the pages tests this pointer and
        // must not touch a splash that is about to be deleted.
        m_splash = nullptr;
    }
    m_pages->warmUp();
    Trace::tool("FormCreate.FINISHED");
}

void TFormMain::wirePages()
{
    // The callback takes two kinds of report: one with a name goes to step(), one with a null name
    // only moves the splash bar.
    m_pages = new MainPages(m_workspace, *m_session, m_settings, [this](const char *name, int progress) {
        if (name) {
            step(name);
        } else if (m_splash) {
            m_splash->setStep(progress);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    });
    m_pages->buildImages(this, kWorkTop);
    connect(m_pages, &MainPages::imageClicked, this, &TFormMain::switchPage);
    connect(m_pages, &MainPages::lockRequested, this, [this](bool locked) {
        if (locked)
            BtnGUIOFFClick();
        else
            BtnGUIONClick();
    });
    connect(m_pages, &MainPages::writeRequested, this, &TFormMain::btnWrite_MKClick);
    connect(m_pages, &MainPages::pageMade, this, &TFormMain::wirePage);
    TFormHELP *help = m_pages->help();
    connect(help, &TFormHELP::backupRestoreRequested, this, &TFormMain::restoreBackup);
    // The backup folder is asked for at every opening of the history rather than once here, so the
    // page gets the folder that holds at that time.
    connect(help, &TFormHELP::historyOpened, this,
        [this, help] { help->setBackupFolder(QString::fromStdString(transfer().backupFolder().string())); });
    help->setLeaveEditsCheck([this] { return mayLeaveEdits(); });
}

// Runs for a page when the pages report it as made. A page made before startHistory() finds
// m_edits null and gets no undo and redo actions from here.
void TFormMain::wirePage(PageWindow *page)
{
    if (auto *buttons = qobject_cast<TFormBTN *>(page)) {
        connect(buttons, &TFormBTN::chainAlarms, m_strip, &DebugStrip::showChainAlarms);
        if (m_edits)
            buttons->setEditActions(m_edits->undoAction(), m_edits->redoAction());
    } else if (auto *axes = qobject_cast<TFormAXS *>(page); axes && m_edits) {
        axes->setEditActions(m_edits->undoAction(), m_edits->redoAction());
    }
}

void TFormMain::wireHeader()
{
    m_header = new MainHeader(this);
    connect(m_header, &MainHeader::logoClicked, this, [this] { window_utilities::IMG_LogoClick(*this); });
    connect(m_header, &MainHeader::deviceListPressed, this, &TFormMain::DevListGUIMouseDown);
    connect(m_header->fixAccess(), &QPushButton::clicked, this, &TFormMain::btnFixAccessClick);
    connect(m_header->undo(), &QPushButton::clicked, this, &TFormMain::undoEdit);
    connect(m_header->redo(), &QPushButton::clicked, this, &TFormMain::redoEdit);
    // Reading first asks about unsaved edits and is dropped if they may not be left; writing goes
    // ahead without that question.
    connect(m_header->read(), &QPushButton::clicked, this, [this] {
        if (mayLeaveEdits())
            btnRead_MKClick();
    });
    connect(m_header->write(), &QPushButton::clicked, this, &TFormMain::btnWrite_MKClick);
    // Reading and writing start disabled, as no controller has been found yet.
    connection().setDeviceButtons(false, false);
    connect(m_header->shot(), &QPushButton::clicked, this, [this] { window_utilities::BTN_GUI_ShotClick(*this); });
    connect(m_header->lite(), &QPushButton::clicked, this, &TFormMain::Btn_GUI_LiteClick);
    connect(m_header->pro(), &QPushButton::clicked, this, &TFormMain::Btn_GUI_ProClick);
    connect(m_header->debug(), &QPushButton::clicked, this, &TFormMain::Btn_GUI_DebugClick);
    connect(m_header->hints(), &QPushButton::clicked, this, &TFormMain::BTN_GUI_HintsClick);
    connect(m_header->hintsOff(), &QPushButton::clicked, this, &TFormMain::BTN_GUI_Hints_OFFClick);
    connect(m_header->help(), &QPushButton::clicked, this, [this] { window_utilities::BtnOnlineHelpClick(*this); });
}

void TFormMain::buildWorkspace()
{
    auto *workspace = new QFrame(this);
    m_workspace = workspace;
    m_workspace->setObjectName("pnl_workspace");
    // The left 128 pixels stay free for the page images. The width is 1369 - 136 = 1233, so the
    // frame ends at 1361, 8 pixels before the window's right edge.
    m_workspace->setGeometry(128, kWorkTop, kWidth - 136, kWorkHeight);
    kxr::theme::setColours(workspace, QColor(0x2b, 0x2b, 0x2b), kxr::theme::kText);
    kxr::theme::setBorder(workspace, QColor(0x3d, 0x3d, 0x3d));
    auto *empty = new QLabel(
        tr("No controller connected.\nPlug in a KXR controller or pick one from the device list."), m_workspace);
    m_workspaceEmpty = empty;
    empty->setObjectName("lbl_workspace_empty");
    empty->setAlignment(Qt::AlignCenter);
    kxr::theme::setTextColour(empty, QColor(0x7d, 0x7d, 0x7d));
    kxr::theme::setFace(empty, 13);
    empty->setGeometry(0, 0, m_workspace->width(), m_workspace->height());

    m_options = new OptionsPanel(m_store, this);
    // whatever changed a setting, the panel shows it
    connect(&m_store, &SettingsStore::changed, m_options, &OptionsPanel::refresh);
    // The options and run panels take the workspace's exact place, so whoever shows one of them
    // hides the workspace.
    m_options->setGeometry(m_workspace->geometry());
    connect(m_options, &OptionsPanel::viewOptionChanged, this, &TFormMain::BtnGUIClick);
    connect(m_options, &OptionsPanel::enumerationRequested, this, [this] {
        Trace::tool("USB_Filter_List");
        connection().scheduleEnumeration();
    });
    connect(m_options, &OptionsPanel::loadRequested, this, &TFormMain::BtnSetsLoadClick);
    connect(m_options, &OptionsPanel::saveRequested, this, &TFormMain::BtnSetsSaveClick);
    connect(m_options, &OptionsPanel::openFolderRequested, this, &TFormMain::btn_inifldClick);
    connect(m_options, &OptionsPanel::memoryTestRequested, this, &TFormMain::ChkEEPROMClick);
    connect(m_options, &OptionsPanel::saveHintsRequested, this, &TFormMain::BtnSetsHintClick);
    connect(m_options, &OptionsPanel::localeChanged, this, &TFormMain::gui_localeChange);
    m_options->recordInto(controller(), m_opts.settingsLocation.userFolder / "CAPTURES");

    m_runPanel = new FirmwareRunPanel(this);
    m_runPanel->setGeometry(m_workspace->geometry());
}

void TFormMain::wireStatusRow()
{
    m_status = new StatusRow(this, document());
    // outside tools; the host's own game-controller view is a window of this tool
    using Tool = StatusRow::Tool;
    using Handler = void (*)(TFormMain &);
    const std::pair<Tool, Handler> tools[] = {
        { Tool::SystemJoystickTest, window_utilities::Windows_JoysticksClick },
        { Tool::JoyTester, window_utilities::btn_KXR_JoyTesterClick },
        { Tool::DirectInputViewer, window_utilities::Direct_Input_ViewerClick },
    };
    // A lambda in C++17 cannot capture a structured binding by name, so the handler is copied into
    // click.
    for (const auto &[tool, handler] : tools)
        connect(m_status->toolButton(tool), &QPushButton::clicked, this, [this, click = handler] { click(*this); });
}

void TFormMain::registerHotKeys()
{
    // The position in this list plus one is the id that WMHOTKEY() switches on: Ctrl+F1 is 1,
    // Ctrl+F2 is 2, Ctrl+F11 is 3 and Ctrl+F12 is 4.
    const QKeySequence keys[] = { QKeySequence(Qt::CTRL | Qt::Key_F1), QKeySequence(Qt::CTRL | Qt::Key_F2),
        QKeySequence(Qt::CTRL | Qt::Key_F11), QKeySequence(Qt::CTRL | Qt::Key_F12) };
    for (int id = 1; id <= 4; ++id) {
        auto *sc = new QShortcut(keys[id - 1], this);
        sc->setObjectName(QString("HotKey%1").arg(id));
        // The keys also work while another window of the program has the focus.
        sc->setContext(Qt::ApplicationShortcut);
        connect(sc, &QShortcut::activated, this, [this, id] { WMHOTKEY(id); });
        m_hotKeys.push_back(sc);
    }
}

void TFormMain::showPage(PageWindow *page)
{
    MainPages::show(page);
}

void TFormMain::setDefaultSet(bool on)
{
    connection().setDefaultSet(on);
}

// The flags are stored before the refresh, because viewState() reads them back.
void TFormMain::setConnection(bool joystick, bool bootloader)
{
    connection().setConnection(joystick, bootloader);
    BtnGUIClick();
}

void TFormMain::setAutomaticRun(bool on, const QString &title)
{
    // Set before anything else, since viewState() and UserFormsShow() read it. While it is true
    // UserFormsShow() leaves the pages alone; when it turns false the two calls at the end lay
    // them out again for whatever changed during the run.
    m_automaticRun = on;
    setWorkInterval(on);
    m_runPanel->setVisible(on);
    m_workspace->setVisible(!on);
    if (on) {
        m_runPanel->setTitle(title);
        m_runPanel->raise();
        return;
    }
    UserFormsShow();
    BtnGUIClick();
}

// Gathers settings, connection flags and the run flag into one plain value, so the layout rules
// can work without the window.
kxr::ViewState TFormMain::viewState() const
{
    kxr::ViewState s;
    s.lite = m_settings.liteGui;
    s.debug = m_settings.debug;
    s.developer = m_settings.showPcb;
    s.usbDebug = m_settings.usbDebug;
    s.factoryMode = state().factory_mode;
    s.autoSaveCalibration = m_settings.autoSaveCalibration;
    s.joystickConnected = joystickConnected();
    s.bootloaderConnected = bootloaderConnected();
    s.defaultSet = state().connect_default_set;
    s.automaticRun = m_automaticRun;
    s.page = m_settings.pageGui;
    return s;
}

void TFormMain::switchPage(const QString &image)
{
    // An empty name means that no page was switched to, and the stored page then stays as it was.
    if (const QString name = m_pages->switchTo(image); !name.isEmpty())
        m_store.set(kxr::setting::PageGui, name.toStdString());
}

void TFormMain::UserFormsHide()
{
    m_pages->hideAll();
}

void TFormMain::UserFormsShow()
{
    // The "no controller" text is updated even during an automatic run; the page layout below is
    // not.
    m_workspaceEmpty->setVisible(!joystickConnected() && !bootloaderConnected());
    if (m_automaticRun)
        return;
    const kxr::PageLayout layout = kxr::layoutFor(viewState());
    m_header->paintViewButtons(layout.liteButtonRed);
    m_pages->apply(layout);
}

// Brings the whole window in line with the current settings and connection. Call it after the
// change, not before, since it reads everything anew. It can be called again at any time once
// FormCreate() has made the header, strip and pages.
void TFormMain::BtnGUIClick()
{
    const kxr::ViewState state = viewState();
    m_pages->applyView(state);
    // the window's own rule: the strip's text shows in the debug view
    m_strip->text()->setVisible(kxr::holds(kxr::ViewCondition::Debug, state));
    // The local variable hides the method of the same name, hence the explicit this.
    if (this->state().factory_mode == 0)
        formHELP()->compactPcbPanel();

    const kxr::PageLayout layout = kxr::layoutFor(state);
    m_fit->setContentSize(QSize(kWidth, layout.windowHeight));
    // isVisibleTo() answers whether the text would show once the window does; isVisible() would be
    // false throughout FormCreate(). The strip's visibility must already be set above.
    if (m_strip->text()->isVisibleTo(this) && controller().statusSeen())
        m_strip->showStatus(liveStatus(), document());
    UserFormsShow();
    // With the default set connected, outside the debug view, four images go and the profile page
    // is shown. This must follow UserFormsShow(), whose layout would otherwise have the last word.
    if (!state.debug && state.defaultSet && !m_automaticRun) {
        for (auto *name : { "img_lite", "img_axs", "img_btn", "img_out" })
            pageImage(name)->hide();
        showPage(formHELP());
    }
    m_header->paintDebugButton(state.debug);
}

// Undoes BtnGUIOFFClick(): both must cover the same controls, or one would stay locked after the
// pages release the window.
void TFormMain::BtnGUIONClick()
{
    for (QWidget *w : std::initializer_list<QWidget *> { m_header->read(), m_header->write() })
        w->setEnabled(true);
    connection().setDeviceButtons(true, true);
    formHELP()->setFileButtonsEnabled(true);
    for (auto *img : m_pages->images())
        img->setEnabled(true);
}

// Locks reading, writing, the file buttons and the page images when the pages ask for it. The view
// buttons and the device list are not touched.
void TFormMain::BtnGUIOFFClick()
{
    for (QWidget *w : std::initializer_list<QWidget *> { m_header->read(), m_header->write() })
        w->setEnabled(false);
    connection().setDeviceButtons(false, false);
    formHELP()->setFileButtonsEnabled(false);
    for (auto *img : m_pages->images())
        img->setEnabled(false);
}

void TFormMain::Btn_GUI_LiteClick()
{
    // The setting is written first, because the refresh takes the view mode from the settings.
    m_store.set(kxr::setting::LiteGui, true);
    BtnGUIClick();
}

void TFormMain::Btn_GUI_ProClick()
{
    m_store.set(kxr::setting::LiteGui, false);
    BtnGUIClick();
}

void TFormMain::Btn_GUI_DebugClick()
{
    m_options->check("qui_dbg")->setChecked(!m_settings.debug); // runs BtnGUIClick through the option
}

void TFormMain::BTN_GUI_HintsClick()
{
    m_hints = true;
    m_header->showHintsOn(true);
}

void TFormMain::BTN_GUI_Hints_OFFClick()
{
    m_hints = false;
    m_header->showHintsOn(false);
}

// The panel and the workspace share one place, so opening one hides the other. The panel is also
// raised, as it may lie below a sibling.
void TFormMain::toggleOptionsPanel()
{
    if (m_options->isEnabled()) {
        m_options->hide();
        m_options->setEnabled(false);
        m_workspace->show();
    } else {
        m_options->setEnabled(true);
        m_options->show();
        m_options->raise();
        m_workspace->hide();
    }
}

void TFormMain::WMHOTKEY(int id)
{
    switch (id) {
    case 1:
        // Flips the mode that the Lite and Pro buttons each set to a fixed value.
        m_store.set(kxr::setting::LiteGui, !m_settings.liteGui);
        BtnGUIClick();
        break;
    case 2:
        Btn_GUI_DebugClick();
        break;
    case 3:
        formFMW()->toggleGripPanel();
        break;
    case 4:
        toggleOptionsPanel();
        break;
    default:
        break;
    }
}

// Also runs for the repeated presses of a key held down, so a held Enter calls saveAndNext() again
// and again. The key stays in m_keyboardKey until FormKeyUp() sets it to 0.
void TFormMain::FormKeyDown(int key)
{
    m_keyboardKey = window_utilities::virtualKey(key);
    if (key == Qt::Key_F1) {
        window_utilities::BtnOnlineHelpClick(*this);
    } else if (key == Qt::Key_Escape) {
        m_pages->cancelInnermost();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        m_pages->saveAndNext();
    }
}

void TFormMain::FormKeyUp()
{
    m_keyboardKey = 0;
}

// Installed on the application, so it sees the events of every object in this thread, not just the
// window's own. It passes them on to their receivers, and a key handled here still reaches the
// control with the focus.
bool TFormMain::eventFilter(QObject *watched, QEvent *event)
{
    groupMouseEdits(watched, event);
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto *w = qobject_cast<QWidget *>(watched);
        // only keys meant for this window, and each once (the event travels up the parents)
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : this;
        // Without a focus widget the window itself is the target. Keys typed in a dialog fail the
        // window() test and are left to the dialog.
        if (w && w == target && w->window() == this) {
            auto *ke = static_cast<QKeyEvent *>(event);
            // A held key sends pairs of release and press; without the auto-repeat test
            // m_keyboardKey would keep dropping to 0 while the key is still down.
            if (event->type() == QEvent::KeyPress)
                FormKeyDown(ke->key());
            else if (!ke->isAutoRepeat())
                FormKeyUp();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// A press arrives here only if no control below the pointer took it. The drag itself is handed to
// the window system, which also works where a program may not move its own windows.
void TFormMain::mousePressEvent(QMouseEvent *event)
{
    // drag the window by any bare area
    if (event->button() == Qt::LeftButton && windowHandle())
        windowHandle()->startSystemMove();
    QWidget::mousePressEvent(event);
}

void TFormMain::BtnSetsLoadClick()
{
    // The new settings must be in the store before the lines below, which read them through
    // m_settings. load() is given the screen's size for the stored place, and also fills
    // m_settingsFile, from which the caption suffix and the path shown in the panel come.
    m_store.replace(kxr::Settings::load(m_opts.settingsLocation, m_fit->screenSize(), &m_settingsFile));
    connection().settingsLoaded(m_opts.connectOverride);
    const std::string suffix = m_settingsFile.captionSuffix();
    // Built after settingsLoaded(), as the text contains part of the connection state. Only the
    // stored caption changes here; the title bar is set by other code.
    m_baseCaption = uiText(kxr::kApplicationTitle) + " [" + state().connect_sft_str + "]"
        + (suffix.empty() ? QString() : uiText(suffix));
    m_tmrAutoFRM->setInterval(m_settings.timerInterval);
    m_options->refresh();
    m_options->setIniPath(QString::fromStdString(m_settingsFile.path.string()));
    m_fit->place({ m_settings.posLeft, m_settings.posTop });
}

void TFormMain::BtnSetsSaveClick()
{
    // Where the place is unknown, as on Wayland, the stored one is kept rather than overwritten
    // with zeros.
    if (const auto place = m_fit->place()) {
        m_store.set(kxr::setting::PosLeft, place->x());
        m_store.set(kxr::setting::PosTop, place->y());
    }
    // With a connection override in force, the ids in use may come from it, so they are not saved
    // and the override lasts for this run only.
    if (m_opts.connectOverride.isEmpty()) {
        m_store.set(kxr::setting::Vid, state().connect_vid_str.toStdString());
        m_store.set(kxr::setting::Pid, state().connect_pid_str.toStdString());
    }
    if (auto st = m_settings.save(m_opts.settingsLocation); !st) {
        // at shutdown nobody reads a message window; the options of this run are lost, so say so
        Trace::tool("BtnSetsSaveClick : " + st.error());
        std::fprintf(stderr, "%s\n",
            tr("KXR_JOY_SETUP: settings: %1").arg(QString::fromStdString(st.error())).toLocal8Bit().constData());
    }
}

void TFormMain::btn_inifldClick()
{
    OptionsPanel::openSettingsFolder(m_opts.settingsLocation);
}

void TFormMain::BtnSetsHintClick()
{
    window_utilities::saveHintFiles(*this, m_opts.settingsLocation.programFolder);
}

void TFormMain::listenForCloseRequests(kxr::InstanceChannel *channel)
{
    // A channel without a valid descriptor cannot be watched, and close requests are then not
    // listened for.
    if (!channel || channel->fd() < 0)
        return;
    channel->setTitle(windowTitle().toStdString());
    m_closeNotifier = new QSocketNotifier(channel->fd(), QSocketNotifier::Read, this);
    // The lambda keeps the channel's pointer, so the channel must outlive the notifier. The title
    // is sent again on every activation because it may have changed since the last one.
    connect(m_closeNotifier, &QSocketNotifier::activated, this, [this, channel] {
        channel->setTitle(windowTitle().toStdString());
        if (channel->takeCloseRequest())
            close();
    });
}

// A close can end in three ways: put off until a transaction has stopped, refused because of
// unsaved edits, or carried out through FinishApplication().
void TFormMain::closeEvent(QCloseEvent *event)
{
    // a transaction runs to a point where stopping leaves the controller sound (a read or the
    // memory test between two pieces, a write to its end); the window closes then
    if (controller().busy()) {
        // Remembers the wish to close, since this event is refused and the user should not have to
        // ask again.
        m_closeWanted = true;
        controller().requestCancel();
        event->ignore();
        return;
    }
    // A false answer covers three cases. A write to the device has just begun: the close waits for
    // it. The edits are no longer unsaved: close() is called again from the event loop, after this
    // event has ended. Otherwise the user chose to stay and the window remains open.
    if (!m_finished && !mayLeaveEdits()) {
        // after "Save to the device" the window closes once the profile is on the controller
        if (controller().busy())
            m_closeWanted = true;
        else if (!unsavedChanges())
            QTimer::singleShot(0, this, &QWidget::close);
        event->ignore();
        return;
    }
    FinishApplication(); // FormCloseQuery always allows closing
    event->accept();
}

// Called both when the user picks a language and by FinishApplication(), which sets the list's tag
// to 1 beforehand. With that tag only the trace line is written; without it the program closes in
// order to restart.
void TFormMain::gui_localeChange()
{
    // the choice lives in the settings file (UserLocale), which the next start reads before
    // any window is built; FinishApplication has saved it by the time the program restarts
    Trace::tool("gui_localeChange : "
        + kxr::tool::languageCode(kxr::languageItem(m_settings.userLocale, kxr::desktopLanguages())).toStdString());
    if (m_options->localeList()->property("tag").toInt() != 0)
        return;
    // after the list has closed its popup: closing may first ask about unsaved edits
    QTimer::singleShot(0, this, [this] {
        // Set before close(), so that it already holds while the window shuts down. If the user
        // keeps the window open it is withdrawn; if the close merely waits for a transaction,
        // m_closeWanted is true and the restart stays wanted.
        m_restartWanted = true;
        // the window may stay open (edits kept, or a transaction finishing first)
        if (!close() && !m_closeWanted)
            m_restartWanted = false;
    });
}

void TFormMain::FinishApplication()
{
    // Both closeEvent() and the destructor come here, and the flag is set before the work starts,
    // so a second call returns at once.
    if (m_finished)
        return;
    m_finished = true;
    // From here on, keys and mouse events no longer run through this window while its parts are
    // being shut down.
    qApp->removeEventFilter(this);
    Trace::tool("FinishApplication.START");
    Trace::tool("FinishApplication.INI");
    // Saving comes before the connection is shut down, because it reads the device ids from the
    // connection state and the window's place from the screen.
    BtnSetsSaveClick();
    Trace::tool("FinishApplication.LOCALISATION");
    // The tag tells gui_localeChange() that the program is ending, which keeps it from asking for
    // another close.
    m_options->localeList()->setProperty("tag", 1);
    gui_localeChange();
    Trace::tool("FinishApplication.Timer");
    m_tmrAutoFRM->stop();
    Trace::tool("FinishApplication.Object");
    m_header->showRows({}, {});
    setWindowTitle(m_baseCaption);
    connection().shutdown();
    Trace::tool("FinishApplication.HotKey");
    // The shortcuts are only disabled; they belong to the window and go with it.
    for (QShortcut *sc : m_hotKeys)
        sc->setEnabled(false);
    m_edits->setEnabled(false);
    Trace::tool("FinishApplication.Forms");
    // The pages are closed but not deleted here; the destructor does that once the worker thread
    // has ended.
    for (auto *name : { "FormHELP", "FormLITE", "FormAXS", "FormBTN", "FormOUT", "FormFMW", "FormCLBR", "FormCURV" })
        page(name)->close();
    Trace::tool("FinishApplication.FINISHED");
}
