#include "tool/shell/uFormMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSocketNotifier>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <cstdio>
#include <tuple>

#include "core/app/app_identity.h"
#include "core/files/profile_xml.h"
#include "core/profile/profile_document.h"
#include "core/profile/vocabulary.h"
#include "device/hid/hidapi_backend.h"
#include "platform/instance_channel.h"
#include "platform/named_mutex.h"
#include "platform/paths.h"
#include "platform/trace.h"
#include "tool/dialogs/uFormMSG.h"
#include "tool/dialogs/uFormSTS.h"
#include "tool/dialogs/uFormSplash.h"
#include "tool/pages/axes/uFormAXS.h"
#include "tool/pages/buttons/uFormBTN.h"
#include "tool/pages/calibration/uFormCLBR.h"
#include "tool/pages/curves/uFormCURV.h"
#include "tool/pages/firmware/uFormFMW.h"
#include "tool/pages/leds/uFormOUT.h"
#include "tool/pages/lite/uFormLITE.h"
#include "tool/pages/profile/uFormHELP.h"
#include "tool/shell/application.h"
#include "tool/shell/debug_strip.h"
#include "tool/shell/options_panel.h"
#include "tool/shell/page_image.h"
#include "tool/shell/run_panel.h"
#include "tool/shell/window_utilities.h"
#include "tool/widgets/plain_cell_delegate.h"
#include "tool/widgets/theme.h"
#include "tool/widgets/ui_text.h"

using kxr::Trace;

namespace {

constexpr int kWidth = 1369;
constexpr int kWorkTop = 118;
constexpr int kWorkHeight = 594;
constexpr int kDeviceRowHeight = 18;

// virtual-key codes as the rest of the system knows them (17 is Ctrl)
quint16 virtualKey(int key)
{
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<quint16>(112 + key - Qt::Key_F1);
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<quint16>(key);
    switch (key) {
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Alt:
        return 18;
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

QPushButton *smallButton(const char *name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QIcon arrowIcon(bool down)
{
    QPixmap pm(40, 40);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (down) {
        p.drawLine(20, 4, 20, 26);
        p.drawPolyline(QPolygonF({ { 10, 17 }, { 20, 27 }, { 30, 17 } }));
    } else {
        p.drawLine(20, 10, 20, 32);
        p.drawPolyline(QPolygonF({ { 10, 19 }, { 20, 9 }, { 30, 19 } }));
    }
    p.drawLine(6, 36, 34, 36);
    return QIcon(pm);
}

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
    FormCreate();
}

TFormMain::~TFormMain()
{
    FinishApplication();
    // the worker's thread ends (after the job it runs) before anything it reaches goes
    m_session->controller.shutdown();
    // pages listen to the document, so they go before it does
    for (PageWindow *&p : m_pages) {
        delete p;
        p = nullptr;
    }
    FormHELP = nullptr;
    FormLITE = nullptr;
    FormAXS = nullptr;
    FormBTN = nullptr;
    FormOUT = nullptr;
    FormFMW = nullptr;
    FormCLBR = nullptr;
    FormCURV = nullptr;
}

void TFormMain::step(const char *name, int progress)
{
    Trace::tool(std::string("FormCreate.") + name);
    if (progress >= 0 && m_splash) {
        m_splash->setStep(progress);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void TFormMain::FormCreate()
{
    if (m_opts.splash) {
        m_splash = new TFormSplash;
        m_splash->show();
    }
    step("START");
    // the controller and the journeys come first: the pages reach them from their start
    m_session = std::make_unique<ToolSession>(
        m_opts.backend ? m_opts.backend : std::make_shared<kxr::HidapiBackend>(*m_clock), *m_clock,
        m_opts.inlineDeviceWork ? kxr::JobRunner::Mode::Inline : kxr::JobRunner::Mode::Threaded, m_settings,
        ToolSession::Answers { *this, *this }, [](const std::string &name) { return kxr::NamedMutex::exists(name); });
    m_baseCaption = uiText(kxr::kApplicationTitle) + " [" + state().connect_sft_str + "]";
    qApp->installEventFilter(this); // key preview: the window sees keys before its controls

    buildHeader();
    buildLeftColumn();
    buildWorkspace();
    if (!m_opts.captureFile.isEmpty())
        startCapture(m_opts.captureFile, m_opts.captureAnonymous);
    buildStatusRow();
    m_strip = new DebugStrip(this);
    connect(m_strip, &DebugStrip::guiClicked, this, &TFormMain::BtnGUIClick);
    connect(m_strip, &DebugStrip::restartClicked, this, &TFormMain::btnRestartClick);
    connect(m_strip, &DebugStrip::rawClicked, this, &TFormMain::btnGetJoyRAWClick);
    m_tmrAutoFRM = new QTimer(this);
    m_tmrAutoFRM->setObjectName("TmrAutoFRM");
    m_tmrAutoFRM->setInterval(100);
    connect(m_tmrAutoFRM, &QTimer::timeout, this, &TFormMain::TmrAutoFRMTimer);

    step("Object1", 5); // dbg_a_1..dbg_a_12 were collected in order by the debug strip

    step("Forms01");
    m_options->hide();
    m_options->setEnabled(false);
    m_workspace->show();
    m_runPanel->hide();
    createPages();

    step("INI");
    BtnSetsLoadClick();
    step("HINTS", 50);

    step("USB/VID/PID");
    Trace::tool("FormCreate.USB/VID/PID.HID_NIL()");
    Trace::tool("FormCreate.USB/VID/PID.HID_CREATE()");
    Trace::tool("FormCreate.USB/VID/PID.OnDeviceCreateError()");
    Trace::tool("FormCreate.USB/VID/PID.OnDeviceChange()");
    watchController();
    Trace::tool("FormCreate.USB/VID/PID.OnDeviceUnplug()");
    Trace::tool("FormCreate.USB/VID/PID.OnEnumerate()");
    step("USB/VID/PID", 55); // advances the bar once the controller exists

    step("Object2", 60);
    // what the pages may read of the window, once the settings are in
    for (PageWindow *p : m_pages)
        p->setContext({ &m_settings, &state() });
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
        m_splash = nullptr;
    }
    warmUpPages(0);
    Trace::tool("FormCreate.FINISHED");
}

void TFormMain::createPages()
{
    ToolSession &s = *m_session;
    kxr::ProfileDocument &doc = s.profile.document();
    struct PageStep {
        const char *step;
        int progress;
        std::function<PageWindow *()> make;
    };
    const PageStep pageSteps[] = {
        { "Forms02", 10, [&] { return FormHELP = new TFormHELP(m_workspace, s.profile, s.transfer); } },
        { "Forms03", 15,
            [&] {
                FormLITE = new TFormLITE(m_workspace, doc);
                connect(FormLITE, &TFormLITE::calibrateAxes, this, [this] {
                    FormCLBR->open(transfer().appliedOffsets());
                    FormLITE->hide();
                });
                return FormLITE;
            } },
        { "Forms04", 20,
            [&] {
                FormAXS = new TFormAXS(m_workspace, doc);
                connect(FormAXS, &TFormAXS::lockMainWindow, this, &TFormMain::BtnGUIOFFClick);
                connect(FormAXS, &TFormAXS::unlockMainWindow, this, &TFormMain::BtnGUIONClick);
                connect(FormAXS, &TFormAXS::calibrateAxes, this, [this] {
                    BtnGUIOFFClick();
                    FormCLBR->open(transfer().appliedOffsets());
                    FormAXS->hide();
                });
                return FormAXS;
            } },
        { "Forms05", 25,
            [&] {
                FormBTN = new TFormBTN(m_workspace, doc);
                connect(FormBTN, &TFormBTN::lockMainWindow, this, &TFormMain::BtnGUIOFFClick);
                connect(FormBTN, &TFormBTN::unlockMainWindow, this, &TFormMain::BtnGUIONClick);
                return FormBTN;
            } },
        { "Forms06", 30, [&] { return FormOUT = new TFormOUT(m_workspace, doc); } },
        { "Forms07", 35, [&] { return FormFMW = new TFormFMW(m_workspace, s.firmware); } },
        { "Forms08", 40,
            [&] {
                FormCLBR = new TFormCLBR(m_workspace, doc, m_settings);
                connect(FormCLBR, &TFormCLBR::closed, this, [this] {
                    // back to the page calibration was opened from
                    showPage(m_settings.liteGui ? static_cast<PageWindow *>(FormLITE) : FormAXS);
                });
                connect(FormCLBR, &TFormCLBR::unlockMainWindow, this, &TFormMain::BtnGUIONClick);
                connect(FormCLBR, &TFormCLBR::saveToDevice, this, &TFormMain::btnWrite_MKClick);
                return FormCLBR;
            } },
        { "Forms09", 45,
            [&] {
                FormCURV = new TFormCURV(m_workspace, doc);
                connect(FormAXS, &TFormAXS::showCurvesPage, this, [this](int set) {
                    FormCURV->BtnCurveSetClick(set);
                    showPage(FormCURV);
                });
                connect(FormCURV, &TFormCURV::showAxesPage, this, [this] { showPage(FormAXS); });
                connect(FormCURV, &TFormCURV::unlockMainWindow, this, &TFormMain::BtnGUIONClick);
                return FormCURV;
            } },
    };
    for (size_t i = 0; i < std::size(pageSteps); ++i) {
        step(pageSteps[i].step);
        PageWindow *p = pageSteps[i].make();
        p->setGeometry(8, 8, m_workspace->width() - 16, m_workspace->height() - 16);
        p->setDeviceController(&s.controller);
        // a profile that replaced the editors' reaches every page, in the order they were made
        connect(&s.profile, &ProfileModel::profileReplaced, p,
            [p](ProfileModel::Origin, const kxr::ButtonsCheck &check) { p->profileReplaced(check); });
        m_pages[i] = p;
        if (m_splash) {
            m_splash->setStep(pageSteps[i].progress);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
    connect(FormBTN, &TFormBTN::chainAlarms, m_strip, &DebugStrip::showChainAlarms);
    connect(FormHELP, &TFormHELP::backupRestoreRequested, this, &TFormMain::restoreBackup);
    connect(FormHELP, &TFormHELP::historyOpened, this,
        [this] { FormHELP->setBackupFolder(QString::fromStdString(transfer().backupFolder().string())); });
    connect(FormHELP, &TFormHELP::configFileChosen, this,
        [this](const QString &file) { m_settings.configFile = file.toStdString(); });
    connect(FormHELP, &TFormHELP::writeToDeviceRequested, this, &TFormMain::btnWrite_MKClick);
    connect(FormHELP, &TFormHELP::buttonNamesChanged, FormBTN, &TFormBTN::BtnSetLogicBtnNamesClick);
    FormHELP->setLeaveEditsCheck([this] { return mayLeaveEdits(); });
    connect(&s.transfer, &ProfileTransfer::backupWritten, FormHELP, &TFormHELP::setBackupFolder);
}

void TFormMain::warmUpPages(std::size_t step)
{
    // a page's first show polishes and lays out hundreds of controls: do that for the hidden
    // pages while the window waits for a controller, half a page an event-loop turn, so the
    // connect that shows them does not stall the window
    for (; step < 2 * m_pages.size(); ++step) {
        PageWindow *p = m_pages[step / 2];
        if (!p || p->isVisible())
            continue;
        if (step % 2 == 0)
            p->ensurePolished();
        else if (QLayout *l = p->layout())
            l->activate();
        QTimer::singleShot(0, this, [this, step] { warmUpPages(step + 1); });
        return;
    }
}

void TFormMain::buildHeader()
{
    auto *logo = new QLabel(this);
    logo->setObjectName("IMG_Logo");
    logo->setGeometry(8, 8, 112, 96);
    logo->setPixmap(kxr::theme::logo(QSize(96, 96)));
    logo->setAlignment(Qt::AlignCenter);
    logo->setCursor(Qt::PointingHandCursor);
    logo->installEventFilter(this); // a click opens the maker's web site

    // a table, not a tree: a tree view asks the X server where the pointer is on every paint,
    // and a new window's first paint waited for that answer
    m_devList = new QTableWidget(0, 6, this);
    m_devList->setObjectName("DevListGUI");
    m_devList->setGeometry(128, 8, 556, 96);
    m_devList->setHorizontalHeaderLabels(
        { tr("Device name"), tr("VID"), tr("PID"), tr("Firmware version"), tr("USB Connection"), QString() });
    const int widths[] = { 200, 48, 48, 130, 100 };
    for (int i = 0; i < 5; ++i)
        m_devList->setColumnWidth(i, widths[i]);
    m_devList->setColumnHidden(5, true); // the row's index into DevListHID
    m_devList->verticalHeader()->hide();
    m_devList->verticalHeader()->setDefaultSectionSize(kDeviceRowHeight);
    m_devList->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_devList->horizontalHeader()->setHighlightSections(false);
    m_devList->horizontalHeader()->setSectionsClickable(false);
    m_devList->horizontalHeader()->setStretchLastSection(true);
    m_devList->setShowGrid(false);
    m_devList->setWordWrap(false);
    m_devList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_devList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_devList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_devList->setSortingEnabled(false); // rows arrive sorted by name
    m_devList->viewport()->installEventFilter(this);
    m_devList->setItemDelegate(new PlainCellDelegate(QColor(0x0c, 0x8d, 0xce), Qt::white, m_devList));
    // over the list's lower right corner, only while a listed controller may not be opened
    m_btnFixAccess = new QPushButton(tr("Fix access"), this);
    m_btnFixAccess->setObjectName("btnFixAccess");
    m_btnFixAccess->setGeometry(128 + 556 - 124, 8 + 96 - 30, 116, 24);
    m_btnFixAccess->setToolTip(tr("Install the udev rule that lets you open the controllers"));
    m_btnFixAccess->hide();
    connect(m_btnFixAccess, &QPushButton::clicked, this, &TFormMain::btnFixAccessClick);

    // between the list and LOAD: the history is of the editors, whatever is connected
    m_btnUndo = smallButton("btnUndo", tr("UNDO"), this);
    m_btnUndo->setGeometry(692, 8, 76, 46);
    m_btnRedo = smallButton("btnRedo", tr("REDO"), this);
    m_btnRedo->setGeometry(692, 58, 76, 46);
    m_btnUndo->setEnabled(false);
    m_btnRedo->setEnabled(false);
    connect(m_btnUndo, &QPushButton::clicked, this, &TFormMain::undoEdit);
    connect(m_btnRedo, &QPushButton::clicked, this, &TFormMain::redoEdit);

    auto bigButton = [this](const char *name, const QString &text, bool down, int x) {
        auto *b = new QPushButton(arrowIcon(down), text, this);
        b->setObjectName(name);
        b->setGeometry(x, 8, 220, 96);
        b->setIconSize(QSize(34, 34));
        b->setFocusPolicy(Qt::NoFocus);
        kxr::theme::setFace(b, 14, true);
        kxr::theme::setButtonColours(b, QColor(0x25, 0x4d, 0x72), kxr::theme::kText, kxr::theme::kBlue);
        kxr::theme::setGradient(b);
        b->setEnabled(false); // nothing to load or save until a controller is connected
        return b;
    };
    m_btnRead = bigButton("btnRead_MK", tr("LOAD KXR DEVICE"), true, 776);
    m_btnWrite = bigButton("btnWrite_MK", tr("SAVE KXR DEVICE"), false, 1004);
    connect(m_btnRead, &QPushButton::clicked, this, [this] {
        if (mayLeaveEdits())
            btnRead_MKClick();
    });
    connection().setDeviceButtons(false, false);
    connect(m_btnWrite, &QPushButton::clicked, this, &TFormMain::btnWrite_MKClick);

    const int x = 1232;
    const int w = 129;
    m_btnLite = smallButton("Btn_GUI_Lite", tr("LITE"), this);
    m_btnLite->setGeometry(x, 8, w / 2 - 2, 22);
    m_btnPro = smallButton("Btn_GUI_Pro", tr("PRO"), this);
    m_btnPro->setGeometry(x + w / 2 + 1, 8, w / 2 - 1, 22);
    auto *help = smallButton("BtnOnlineHelp", tr("HELP"), this);
    help->setGeometry(x, 33, w / 2 - 2, 22);
    m_btnHints = smallButton("BTN_GUI_Hints", tr("HINTS"), this);
    m_btnHints->setGeometry(x + w / 2 + 1, 33, w / 2 - 1, 22);
    m_btnHintsOff = smallButton("BTN_GUI_Hints_OFF", tr("HINTS OFF"), this);
    m_btnHintsOff->setGeometry(m_btnHints->geometry());
    m_btnHintsOff->hide();
    m_btnDebug = smallButton("Btn_GUI_Debug", tr("DEBUG"), this);
    m_btnDebug->setGeometry(x, 58, w, 22);
    auto *shot = smallButton("BTN_GUI_Shot", tr("SHOT"), this);
    shot->setGeometry(x, 83, w, 21);
    connect(shot, &QPushButton::clicked, this, [this] { window_utilities::BTN_GUI_ShotClick(*this); });

    connect(m_btnLite, &QPushButton::clicked, this, &TFormMain::Btn_GUI_LiteClick);
    connect(m_btnPro, &QPushButton::clicked, this, &TFormMain::Btn_GUI_ProClick);
    connect(m_btnDebug, &QPushButton::clicked, this, &TFormMain::Btn_GUI_DebugClick);
    connect(m_btnHints, &QPushButton::clicked, this, &TFormMain::BTN_GUI_HintsClick);
    connect(m_btnHintsOff, &QPushButton::clicked, this, &TFormMain::BTN_GUI_Hints_OFFClick);
    connect(help, &QPushButton::clicked, this, [this] { window_utilities::BtnOnlineHelpClick(*this); });
}

void TFormMain::buildLeftColumn()
{
    struct Def {
        const char *name;
        const char *caption;
        PageImage::Glyph glyph;
        int slot;
    };
    // img_lite and img_axs share a place: only one of them is ever shown
    const Def defs[] = {
        { "img_lite", QT_TR_NOOP("AXIS TAB:"), PageImage::Glyph::Lite, 0 },
        { "img_axs", QT_TR_NOOP("AXIS TAB:"), PageImage::Glyph::Axes, 0 },
        { "img_btn", QT_TR_NOOP("BUTTONS"), PageImage::Glyph::Buttons, 1 },
        { "img_out", QT_TR_NOOP("LEDS"), PageImage::Glyph::Leds, 2 },
        { "img_hlp", QT_TR_NOOP("PROFILE"), PageImage::Glyph::Profile, 3 },
        { "img_fmw", QT_TR_NOOP("FIRMWARE"), PageImage::Glyph::Firmware, 4 },
    };
    for (const auto &d : defs) {
        auto *img = new PageImage(d.name, tr(d.caption), d.glyph, this);
        img->move(8, kWorkTop + d.slot * 98);
        const QString name = d.name;
        connect(img, &PageImage::clicked, this, [this, name] { switchPage(name); });
        m_images.push_back(img);
    }
}

void TFormMain::buildWorkspace()
{
    auto *workspace = new QFrame(this);
    m_workspace = workspace;
    m_workspace->setObjectName("pnl_workspace");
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

    m_options = new OptionsPanel(m_settings, this);
    m_options->setGeometry(m_workspace->geometry());
    connect(m_options, &OptionsPanel::viewOptionChanged, this, &TFormMain::BtnGUIClick);
    connect(m_options, &OptionsPanel::enumerationRequested, this, &TFormMain::requestEnumeration);
    connect(m_options, &OptionsPanel::loadRequested, this, &TFormMain::BtnSetsLoadClick);
    connect(m_options, &OptionsPanel::saveRequested, this, &TFormMain::BtnSetsSaveClick);
    connect(m_options, &OptionsPanel::openFolderRequested, this, &TFormMain::btn_inifldClick);
    connect(m_options, &OptionsPanel::memoryTestRequested, this, &TFormMain::ChkEEPROMClick);
    connect(m_options, &OptionsPanel::saveHintsRequested, this, &TFormMain::BtnSetsHintClick);
    connect(m_options, &OptionsPanel::localeChanged, this, &TFormMain::gui_localeChange);
    connect(m_options, &OptionsPanel::captureRequested, this, [this](bool start, bool anonymous) {
        if (!start) {
            // the folder opens once the last lines are in the file
            controller().stopCapture([this](const QString &file) {
                m_options->setCapturing(false, file);
                QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absolutePath()));
            });
            m_options->setCapturing(false, {});
            return;
        }
        const auto folder = m_opts.settingsLocation.userFolder / "CAPTURES";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        const QString file = QString::fromStdString(folder.string()) + "/KXR_JOY_SETUP-"
            + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss") + ".capture";
        startCapture(file, anonymous);
    });

    m_runPanel = new FirmwareRunPanel(this);
    m_runPanel->setGeometry(m_workspace->geometry());
}

void TFormMain::buildStatusRow()
{
    auto *row = new QFrame(this);
    row->setObjectName("pnl_status");
    row->setGeometry(8, kWorkTop + kWorkHeight + 6, kWidth - 16, 28);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(8);
    auto field = [&](const QString &caption, QWidget *w) {
        auto *l = new QLabel(caption, row);
        kxr::theme::setTextColour(l, QColor(0x9a, 0x9a, 0x9a));
        layout->addWidget(l);
        layout->addWidget(w);
    };
    auto *pcb = new QComboBox(row);
    pcb->setObjectName("dev_pcb");
    for (const std::string_view item : kxr::vocab::kPcbs.items())
        pcb->addItem(uiText(item));
    pcb->setEnabled(false); // shows what the controller reports; not an editor
    document().addListener([pcb](const kxr::DocumentChange &change) {
        if (auto *c = std::get_if<kxr::ControlChange>(&change); c && c->control == kxr::selectControl("dev_pcb").index)
            pcb->setCurrentIndex(std::max(0, c->after.value.index));
    });
    pcb->setMinimumWidth(130);
    field(tr("PCB"), pcb);
    auto value = [&](const char *name, const QString &text) {
        auto *l = new QLabel(text, row);
        l->setObjectName(name);
        l->setMinimumWidth(90);
        kxr::theme::setColours(l, QColor(0x1e, 0x1e, 0x1e), kxr::theme::kText);
        kxr::theme::setBorder(l, QColor(0x3d, 0x3d, 0x3d));
        l->setContentsMargins(6, 2, 6, 2);
        return l;
    };
    m_vcc = value("joy_vcc", tr("-.-- V"));
    m_uptime = value("joy_uptime", "--:--:--");
    m_lifetime = value("joy_lifetime", "-");
    field(tr("Power"), m_vcc);
    field(tr("Uptime"), m_uptime);
    field(tr("Lifetime"), m_lifetime);
    layout->addStretch();
    // outside tools; the host's own game-controller view is a window of this tool
    using Handler = void (*)(TFormMain &);
    const std::tuple<const char *, const char *, Handler> tools[] = {
        { "Windows_Joysticks", QT_TR_NOOP("System joystick test"), window_utilities::Windows_JoysticksClick },
        { "btn_KXR_JoyTester", QT_TR_NOOP("KXR JOY TESTER"), window_utilities::btn_KXR_JoyTesterClick },
        { "Direct_Input_Viewer", QT_TR_NOOP("Direct Input Viewer"), window_utilities::Direct_Input_ViewerClick },
    };
    for (const auto &[name, text, handler] : tools) {
        auto *b = smallButton(name, tr(text), row);
        b->setMinimumWidth(130);
        connect(b, &QPushButton::clicked, this, [this, click = handler] { click(*this); });
        layout->addWidget(b);
    }
}

void TFormMain::registerHotKeys()
{
    const QKeySequence keys[] = { QKeySequence(Qt::CTRL | Qt::Key_F1), QKeySequence(Qt::CTRL | Qt::Key_F2),
        QKeySequence(Qt::CTRL | Qt::Key_F11), QKeySequence(Qt::CTRL | Qt::Key_F12) };
    for (int id = 1; id <= 4; ++id) {
        auto *sc = new QShortcut(keys[id - 1], this);
        sc->setObjectName(QString("HotKey%1").arg(id));
        sc->setContext(Qt::ApplicationShortcut);
        connect(sc, &QShortcut::activated, this, [this, id] { WMHOTKEY(id); });
    }
}

PageWindow *TFormMain::page(const QString &name) const
{
    for (auto *p : m_pages)
        if (p && p->objectName() == name)
            return p;
    return nullptr;
}

PageImage *TFormMain::pageImage(const QString &name) const
{
    for (auto *img : m_images)
        if (img->objectName() == name)
            return img;
    return nullptr;
}

void TFormMain::showPage(PageWindow *page)
{
    page->move(8, 8);
    page->show();
    page->raise();
}

void TFormMain::setDefaultSet(bool on)
{
    connection().setDefaultSet(on);
}

void TFormMain::setConnection(bool joystick, bool bootloader)
{
    connection().setConnection(joystick, bootloader);
    BtnGUIClick();
}

void TFormMain::setAutomaticRun(bool on, const QString &title)
{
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
    const QString name = QString::fromStdString(kxr::pageForImage(image.toStdString()));
    PageWindow *target = page(name);
    if (!target)
        return;
    for (auto *p : m_pages)
        p->hide();
    for (auto *img : m_images)
        img->setPressedPicture(false);
    m_settings.pageGui = name.toStdString();
    target->activate();
    showPage(target);
    if (auto *img = pageImage(image))
        img->setPressedPicture(true);
}

void TFormMain::UserFormsHide()
{
    for (auto *name : { "FormAXS", "FormBTN", "FormFMW", "FormCLBR", "FormCURV", "FormLITE", "FormHELP" })
        page(name)->hide();
    for (auto *name : { "img_axs", "img_btn", "img_fmw" })
        pageImage(name)->setPressedPicture(false);
}

void TFormMain::UserFormsShow()
{
    m_workspaceEmpty->setVisible(!joystickConnected() && !bootloaderConnected());
    if (m_automaticRun)
        return;
    const kxr::PageLayout layout = kxr::layoutFor(viewState());
    paintViewButtons(layout.liteButtonRed);
    pageImage("img_lite")->setVisible(layout.imgLite);
    pageImage("img_axs")->setVisible(layout.imgAxs);
    pageImage("img_btn")->setVisible(layout.imgBtn);
    pageImage("img_out")->setVisible(layout.imgOut);
    for (const auto &name : layout.pagesHidden)
        page(QString::fromStdString(name))->hide();
    for (const auto &name : layout.pagesShown)
        showPage(page(QString::fromStdString(name)));
}

void TFormMain::paintViewButtons(bool liteRed)
{
    const auto paint = [](QPushButton *b, bool red) {
        if (red)
            kxr::theme::setButtonColours(b, QColor(0xc8, 0x28, 0x28), kxr::theme::kText, QColor(0xe0, 0x50, 0x50));
        else
            kxr::theme::setButtonColours(b, kxr::theme::kBlue, kxr::theme::kText, QColor(0x3a, 0x8a, 0xd0));
    };
    paint(m_btnLite, liteRed);
    paint(m_btnPro, !liteRed);
}

void TFormMain::BtnGUIClick()
{
    const kxr::ViewState state = viewState();
    for (PageWindow *p : m_pages)
        if (p)
            p->applyView(state);
    // the window's own rule: the strip's text shows in the debug view
    m_strip->text()->setVisible(kxr::holds(kxr::ViewCondition::Debug, state));
    if (FormHELP && this->state().factory_mode == 0)
        FormHELP->compactPcbPanel();

    const kxr::PageLayout layout = kxr::layoutFor(state);
    setFixedSize(kWidth, layout.windowHeight);
    if (m_strip->text()->isVisibleTo(this) && controller().statusSeen())
        m_strip->showStatus(liveStatus(), document());
    UserFormsShow();
    if (!state.debug && state.defaultSet && !m_automaticRun) {
        for (auto *name : { "img_lite", "img_axs", "img_btn", "img_out" })
            pageImage(name)->hide();
        showPage(FormHELP);
    }
    kxr::theme::setButtonColours(
        m_btnDebug, state.debug ? QColor(0xc8, 0x28, 0x28) : kxr::theme::kBlue, kxr::theme::kText);
}

void TFormMain::BtnGUIONClick()
{
    for (QWidget *w : std::initializer_list<QWidget *> { m_btnRead, m_btnWrite })
        w->setEnabled(true);
    connection().setDeviceButtons(true, true);
    FormHELP->setFileButtonsEnabled(true);
    for (auto *img : m_images)
        img->setEnabled(true);
}

void TFormMain::BtnGUIOFFClick()
{
    for (QWidget *w : std::initializer_list<QWidget *> { m_btnRead, m_btnWrite })
        w->setEnabled(false);
    connection().setDeviceButtons(false, false);
    FormHELP->setFileButtonsEnabled(false);
    for (auto *img : m_images)
        img->setEnabled(false);
}

void TFormMain::Btn_GUI_LiteClick()
{
    m_settings.liteGui = true;
    BtnGUIClick();
}

void TFormMain::Btn_GUI_ProClick()
{
    m_settings.liteGui = false;
    BtnGUIClick();
}

void TFormMain::Btn_GUI_DebugClick()
{
    m_options->check("qui_dbg")->setChecked(!m_settings.debug); // runs BtnGUIClick through the option
}

void TFormMain::BTN_GUI_HintsClick()
{
    m_hints = true;
    m_btnHints->hide();
    m_btnHintsOff->show();
}

void TFormMain::BTN_GUI_Hints_OFFClick()
{
    m_hints = false;
    m_btnHintsOff->hide();
    m_btnHints->show();
}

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
        m_settings.liteGui = !m_settings.liteGui;
        BtnGUIClick();
        break;
    case 2:
        Btn_GUI_DebugClick();
        break;
    case 3:
        FormFMW->toggleGripPanel();
        break;
    case 4:
        toggleOptionsPanel();
        break;
    default:
        break;
    }
}

void TFormMain::FormKeyDown(int key)
{
    m_keyboardKey = virtualKey(key);
    if (key == Qt::Key_F1) {
        window_utilities::BtnOnlineHelpClick(*this);
    } else if (key == Qt::Key_Escape) {
        // the innermost open thing first
        if (FormAXS->editorVisible())
            FormAXS->cancel();
        else if (FormBTN->editorVisible())
            FormBTN->cancel();
        else if (FormCLBR->isVisible())
            FormCLBR->cancel();
        else if (FormCURV->isVisible())
            FormCURV->cancel();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (FormBTN->editorVisible())
            FormBTN->saveAndNext();
        else if (FormAXS->editorVisible())
            FormAXS->saveAndNext();
    }
}

void TFormMain::FormKeyUp()
{
    m_keyboardKey = 0;
}

bool TFormMain::eventFilter(QObject *watched, QEvent *event)
{
    groupMouseEdits(watched, event);
    if (m_devList && watched == m_devList->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(event);
        DevListGUIMouseDown(me->button(), me->pos());
        return me->button() == Qt::RightButton; // the right button only deselects
    }
    if (event->type() == QEvent::MouseButtonRelease && watched->objectName() == "IMG_Logo") {
        window_utilities::IMG_LogoClick(*this);
        return true;
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto *w = qobject_cast<QWidget *>(watched);
        // only keys meant for this window, and each once (the event travels up the parents)
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : this;
        if (w && w == target && w->window() == this) {
            auto *ke = static_cast<QKeyEvent *>(event);
            if (event->type() == QEvent::KeyPress)
                FormKeyDown(ke->key());
            else if (!ke->isAutoRepeat())
                FormKeyUp();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFormMain::mousePressEvent(QMouseEvent *event)
{
    // drag the window by any bare area
    if (event->button() == Qt::LeftButton && windowHandle())
        windowHandle()->startSystemMove();
    QWidget::mousePressEvent(event);
}

void TFormMain::requestEnumeration()
{
    Trace::tool("USB_Filter_List");
    connection().scheduleEnumeration();
}

void TFormMain::TmrAutoFRMTimer()
{
    emit autoTick(); // the step of an automatic run comes first
    btnGetJoyRAWClick();
}

void TFormMain::BtnSetsLoadClick()
{
    kxr::ScreenSize screen;
    if (QScreen *s = QApplication::primaryScreen())
        screen = { s->geometry().width(), s->geometry().height() };
    m_settings = kxr::Settings::load(m_opts.settingsLocation, screen, &m_settingsFile);
    connection().settingsLoaded(m_opts.connectOverride);
    const std::string suffix = m_settingsFile.captionSuffix();
    m_baseCaption = uiText(kxr::kApplicationTitle) + " [" + state().connect_sft_str + "]"
        + (suffix.empty() ? QString() : uiText(suffix));
    m_tmrAutoFRM->setInterval(m_settings.timerInterval);
    m_options->refresh();
    m_options->setIniPath(QString::fromStdString(m_settingsFile.path.string()));
    move(m_settings.posLeft, m_settings.posTop);
}

void TFormMain::BtnSetsSaveClick()
{
    m_settings.posLeft = x();
    m_settings.posTop = y();
    if (m_opts.connectOverride.isEmpty()) {
        m_settings.vid = state().connect_vid_str.toStdString();
        m_settings.pid = state().connect_pid_str.toStdString();
    }
    if (auto st = m_settings.save(m_opts.settingsLocation); !st) {
        // at shutdown nobody reads a message window; the options of this run are lost, so say so
        Trace::tool("BtnSetsSaveClick : " + st.error());
        std::fprintf(stderr, "%s\n",
            tr("KXR_JOY_SETUP: the settings were not saved: %1")
                .arg(QString::fromStdString(st.error()))
                .toLocal8Bit()
                .constData());
    }
}

void TFormMain::startCapture(const QString &file, bool anonymous)
{
    const std::string error = controller().startCapture(file, anonymous);
    if (!error.empty()) {
        TFormMSG::notice(this, tr("Can't record the device traffic: %1").arg(uiText(error)));
        return;
    }
    m_options->setCapturing(true, file);
}

void TFormMain::btn_inifldClick()
{
    const auto &where = m_opts.settingsLocation;
    std::error_code ec;
    std::filesystem::create_directories(where.userFolder, ec);
    const auto info = kxr::Settings::locate(where);
    const auto folder = info.local ? where.programFolder : where.userFolder;
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
}

void TFormMain::BtnSetsHintClick()
{
    // one file per window, in this order, with the hint of every control that has one
    const char *const windows[]
        = { "FormMain", "FormHELP", "FormLITE", "FormCLBR", "FormCURV", "FormAXS", "FormBTN", "FormOUT", "FormFMW" };
    for (const char *name : windows) {
        QWidget *window = QString(name) == "FormMain" ? static_cast<QWidget *>(this) : page(name);
        kxr::PageHints hints;
        for (QWidget *w : window->findChildren<QWidget *>()) {
            // the main window's own list leaves out what belongs to the pages
            if (window == this && m_workspace->isAncestorOf(w))
                continue;
            if (!w->toolTip().isEmpty() && !w->objectName().isEmpty())
                hints.emplace_back(w->objectName().toStdString(), w->toolTip().toStdString());
        }
        const auto file = m_opts.settingsLocation.programFolder / (std::string(name) + ".xml");
        if (auto st = kxr::saveHintsXml(file, name, hints); !st) {
            TFormMSG::notice(this, tr("Error %1").arg(uiText(st.error())));
            return;
        }
    }
}

void TFormMain::listenForCloseRequests(kxr::InstanceChannel *channel)
{
    if (!channel || channel->fd() < 0)
        return;
    channel->setTitle(windowTitle().toStdString());
    m_closeNotifier = new QSocketNotifier(channel->fd(), QSocketNotifier::Read, this);
    connect(m_closeNotifier, &QSocketNotifier::activated, this, [this, channel] {
        channel->setTitle(windowTitle().toStdString());
        if (channel->takeCloseRequest())
            close();
    });
}

void TFormMain::closeEvent(QCloseEvent *event)
{
    // a transaction runs to a point where stopping leaves the controller sound (a read or the
    // memory test between two pieces, a write to its end); the window closes then
    if (controller().busy()) {
        m_closeWanted = true;
        controller().requestCancel();
        event->ignore();
        return;
    }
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

void TFormMain::gui_localeChange()
{
    // the choice lives in the settings file (UserLocale), which the next start reads before
    // any window is built; FinishApplication has saved it by the time the program restarts
    Trace::tool("gui_localeChange : " + kxr::tool::languageCode(m_settings.userLocale).toStdString());
    if (m_options->localeList()->property("tag").toInt() != 0)
        return;
    // after the list has closed its popup: closing may first ask about unsaved edits
    QTimer::singleShot(0, this, [this] {
        m_restartWanted = true;
        // the window may stay open (edits kept, or a transaction finishing first)
        if (!close() && !m_closeWanted)
            m_restartWanted = false;
    });
}

void TFormMain::FinishApplication()
{
    if (m_finished)
        return;
    m_finished = true;
    qApp->removeEventFilter(this);
    Trace::tool("FinishApplication.START");
    Trace::tool("FinishApplication.INI");
    BtnSetsSaveClick();
    Trace::tool("FinishApplication.LOCALISATION");
    m_options->localeList()->setProperty("tag", 1);
    gui_localeChange();
    Trace::tool("FinishApplication.Timer");
    m_tmrAutoFRM->stop();
    Trace::tool("FinishApplication.Object");
    m_devList->setRowCount(0);
    setWindowTitle(m_baseCaption);
    connection().shutdown();
    Trace::tool("FinishApplication.HotKey");
    for (auto *sc : findChildren<QShortcut *>())
        sc->setEnabled(false);
    Trace::tool("FinishApplication.Forms");
    for (auto *name : { "FormHELP", "FormLITE", "FormAXS", "FormBTN", "FormOUT", "FormFMW", "FormCLBR", "FormCURV" })
        page(name)->close();
    Trace::tool("FinishApplication.FINISHED");
}
