/*
 * Builds the shift tool's window and tray icons and turns clicks, timeouts and hot-plug events
 * into jobs for the worker that runs the link. An answer comes back as a view, which showLink
 * stores in m_view and draws, or as a cycle whose flags light the lamps. The constructor draws the
 * stopped state, posts the first enumeration and only then starts the timers, which wait for each
 * tick's answer before they run again. Closing sets m_closed, after which late answers are
 * dropped, then stops the worker, saves the settings and emits closed.
 */
#include "shift/kxr_shift_umain.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSocketNotifier>
#include <QSystemTrayIcon>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "core/app/interface_language.h"
#include "device/hid/hid_backend.h"
#include "platform/autostart.h"
#include "platform/trace.h"
#include "shift/shift_look.h"

namespace kxr {

namespace {

// Milliseconds, counted from the answer to one tick until the next, as the timer is off in
// between.
constexpr int kDevTimerInterval = 500;

// This array and the two below are indexed by a slot's numeric value, so their order must follow
// ShiftSlot. The macro only marks the texts for extraction; tr() in buildWindow looks them up, so
// the context here has to stay the class name.
const char *const kSlotLabels[kShiftSlotCount] = { QT_TRANSLATE_NOOP("kxr::TMainForm", "Source:"),
    QT_TRANSLATE_NOOP("kxr::TMainForm", "Destination1:"), QT_TRANSLATE_NOOP("kxr::TMainForm", "Destination2:"),
    QT_TRANSLATE_NOOP("kxr::TMainForm", "Destination3:"), QT_TRANSLATE_NOOP("kxr::TMainForm", "Destination4:") };
const char *const kListNames[kShiftSlotCount] = { "SrcList", "DstListA", "DstListB", "DstListC", "DstListD" };
const char *const kPresenceNames[kShiftSlotCount]
    = { "src_state", "a_dst_state", "b_dst_state", "c_dst_state", "d_dst_state" };

// A lit lamp has white text and a border 30 percent brighter than its fill, an unlit one grey text
// and a grey border. setLamp compares the result as a string, so equal arguments must give equal
// text.
QString lampStyle(int colour, bool lit)
{
    const QColor c = shift::fromTColor(colour);
    return QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid %3; border-radius: 2px; }")
        .arg(c.name(), lit ? QStringLiteral("#ffffff") : QStringLiteral("#6e6e6e"),
            lit ? c.lighter(130).name() : QStringLiteral("#444444"));
}

// The label has no colours until showFlags or showPresence first passes it to setLamp. Its size is
// fixed so that a change of text cannot shift the grid; a text wider than `width` would be cut
// off. The parent owns the label.
QLabel *lamp(const QString &name, const QString &text, int width, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setFixedSize(width, 18);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// restyling on every poll would re-polish the widget five times a second for nothing
void setLamp(QLabel *l, int colour, bool lit, const QString &text = {})
{
    const QString style = lampStyle(colour, lit);
    if (l->styleSheet() != style)
        l->setStyleSheet(style);
    // An empty text means keep the present one; showFlags relies on this to leave the flag names
    // alone.
    if (!text.isEmpty() && l->text() != text)
        l->setText(text);
}

// the fixed texts of device/ that the window shows, listed so that lupdate extracts them
[[maybe_unused]] constexpr const char *kBelowTexts[] = {
    QT_TRANSLATE_NOOP("kxr", "-NO CONNECTION (Select device from the list)-"),
};

// a client there neither sets nor learns where its window is: x() and y() say 0
bool waylandSession()
{
    // Qt has more than one Wayland platform name, such as wayland and wayland-egl, so only the
    // start is compared.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// texts made in device/ are translated under one context wherever they are shown
QString belowText(std::string_view text)
{
    // translate() needs a terminated string, which a string_view does not promise, hence the copy.
    const std::string source(text);
    return QCoreApplication::translate("kxr", source.c_str());
}

} // namespace

// The backend is dereferenced in the initialisers, so it must not be null; the window does not own
// it, and the caller has to keep it alive longer than the window. The initialisers read m_options,
// which must therefore stay declared ahead of the members built from it.
TMainForm::TMainForm(ShiftWindowOptions options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_settings(ShiftSettings::load(m_options.settingsLocation, &m_settingsFile))
    , m_worker(*m_options.backend, m_options.worker)
{
    setObjectName("MainForm");
    // Asked once: showing, hiding and closing go by this answer for the life of the window.
    m_trayAvailable = m_options.trayAvailable.value_or(QSystemTrayIcon::isSystemTrayAvailable());

    // Presets replace the loaded ids before m_view is filled, so both the first drawing and the
    // first job on the link use the preset controllers.
    if (m_options.slotPresets)
        m_settings.deviceIds = *m_options.slotPresets;
    for (ShiftSlot slot : kShiftSlots) {
        const ShiftSlotTexts &t = m_settings.deviceIds[static_cast<std::size_t>(slot)];
        m_view.slotStates[static_cast<std::size_t>(slot)].id = ShiftSlotId::fromTexts(t.vid, t.pid);
    }
    m_view.listFilter = m_settings.devListFilter;

    setWindowTitle(tr(kShiftCaption) + QString::fromStdString(m_settingsFile.captionSuffix()));
    buildWindow();
    buildTray();
    // a Wayland compositor places windows itself: the stored place is kept for an X11 session
    if (!waylandSession())
        move(m_settings.positionX, m_settings.positionY);

    // Called for what it does to the display: START shown, the off icon, dark flags. It touches
    // buttons, lamps and tray icons, so it must come after buildWindow and buildTray.
    BtnStopClick();
    refreshLists();
    showPresence();
    // the first enumeration already runs on the worker; the lists fill when it answers
    const bool autoStart = m_settings.autoStart || m_options.startMirroring;
    const bool autoHide = m_settings.autoHide;
    // The job holds its own copy of m_view, because it may run on another thread while the window
    // changes the original. Ids, filter and pending flags are set first so that they are in place
    // when enumerate() runs.
    m_worker.post(
        ShiftWorker::Kind::Change,
        [first = m_view, autoStart, autoHide](ShiftLink &link) {
            for (ShiftSlot slot : kShiftSlots)
                link.configure(slot, first.slot(slot).id);
            link.setListFilter(first.listFilter);
            // Nothing starts or hides at this point: DevTimerTimer does it when a later tick comes
            // back with start or hide set.
            link.setPending(autoStart, autoHide);
            link.clearDevices();
            link.enumerate();
            return link.view();
        },
        [this](ShiftLinkView view) { showLink(std::move(view)); });

    m_pollTimer = new QTimer(this);
    m_pollTimer->setObjectName("PollTimer");
    m_pollTimer->setInterval(m_settings.pollInterval);
    connect(m_pollTimer, &QTimer::timeout, this, &TMainForm::PollTimerTimer);
    m_pollTimer->start();

    // A negative descriptor means the backend offers no change notice. m_notifier then stays null,
    // which closeEvent has to check; hotPlug need not, as only the notifier calls it.
    if (const int fd = m_options.backend->changeNotifier(); fd >= 0) {
        m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &TMainForm::hotPlug);
    }

    m_devTimer = new QTimer(this);
    m_devTimer->setObjectName("DevTimer");
    m_devTimer->setInterval(kDevTimerInterval);
    connect(m_devTimer, &QTimer::timeout, this, &TMainForm::DevTimerTimer);
    m_devTimer->start();
}

// After a normal close shutDownLink returns at once, because the worker is already stopping.
// Without one the devices are let go here, but no settings are saved and closed is not emitted:
// that is closeEvent's work.
TMainForm::~TMainForm()
{
    // a window that was never closed still lets its devices go before it is gone
    shutDownLink();
    // the tray icons belong to the desktop until they are hidden
    if (m_trIconOn)
        m_trIconOn->hide();
    if (m_trIconOff)
        m_trIconOff->hide();
}

// Rows 0 to 4 hold one slot each and row 5 the flag strip. Column 3 is a separate stack: START and
// STOP in rows 0 and 1, then AutoStart, HIDE, EXIT and the language list in rows 2 to 5. A new
// control has to fit the fixed window size as well.
void TMainForm::buildWindow()
{
    setFixedSize(622, 172);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(10, 8, 10, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);

    // as wide as the longer word in the language shown, in the lamps' bold face
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics lampText(bold);
    // Each word gets 8 spare pixels and the lamp is never narrower than 58: with words 50 and 60
    // pixels wide the candidates are 58, 58 and 68, so the lamp is 68 wide.
    const int presenceWidth
        = std::max({ 58, lampText.horizontalAdvance(tr("online")) + 8, lampText.horizontalAdvance(tr("offline")) + 8 });
    for (ShiftSlot slot : kShiftSlots) {
        const auto i = static_cast<std::size_t>(slot);
        const int row = static_cast<int>(i);
        auto *label = new QLabel(tr(kSlotLabels[i]), this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (slot == ShiftSlot::Source) {
            QFont f = label->font();
            f.setBold(true);
            label->setFont(f);
        }
        grid->addWidget(label, row, 0);

        auto *list = new QComboBox(this);
        list->setObjectName(kListNames[i]);
        // The width follows the 30 characters set below and not the longest entry, so a long
        // device name cannot push the buttons out of the fixed window.
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->setMinimumContentsLength(30);
        list->setFocusPolicy(Qt::StrongFocus);
        // activated: only the user's choice, not our own refreshes
        connect(list, &QComboBox::activated, this, [this, slot](int index) { listChange(slot, index); });
        m_lists[i] = list;
        grid->addWidget(list, row, 1);

        m_presence[i] = lamp(kPresenceNames[i], tr("offline"), presenceWidth, this);
        grid->addWidget(m_presence[i], row, 2);
    }

    m_btnStart = new QPushButton(tr("START"), this);
    m_btnStart->setObjectName("BtnStart");
    m_btnStop = new QPushButton(tr("STOP"), this);
    m_btnStop->setObjectName("BtnStop");
    for (QPushButton *b : { m_btnStart, m_btnStop }) {
        b->setMinimumHeight(44);
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        // Both buttons lie in the same cell, two rows high; BtnStartClick and BtnStopClick always
        // show one and hide the other.
        grid->addWidget(b, 0, 3, 2, 1);
    }
    m_btnHide = new QPushButton(tr("HIDE"), this);
    m_btnHide->setObjectName("btnHide");
    grid->addWidget(m_btnHide, 3, 3);
    m_btnClose = new QPushButton(tr("EXIT"), this);
    m_btnClose->setObjectName("btnClose");
    grid->addWidget(m_btnClose, 4, 3);
    m_btnLink = new QPushButton(tr("LINK"), this);
    m_btnLink->setObjectName("btnLink");
    m_btnLink->hide();
    m_listFilter = new QCheckBox(tr("Enable USB Devices list filter (Show only KXR devices)"), this);
    m_listFilter->setObjectName("usb_list_filter");
    m_listFilter->setChecked(m_settings.devListFilter);
    m_listFilter->hide();
    m_autoStart = new QCheckBox(tr("AutoStart"), this);
    m_autoStart->setObjectName("AutoStart");
    m_autoStart->setToolTip(tr("Start with the desktop session and start mirroring"));
    // Set before toggled is connected below; the other way round, opening the window with a stored
    // tick would run AutoStartClick and write the desktop entry again.
    m_autoStart->setChecked(m_settings.autoStart);
    // a run that must leave the settings alone (--simulate) cannot change it
    m_autoStart->setEnabled(m_options.saveOnClose);
    grid->addWidget(m_autoStart, 2, 3);
    connect(m_autoStart, &QCheckBox::toggled, this, &TMainForm::AutoStartClick);
    grid->setColumnMinimumWidth(3, 84);
    grid->setColumnStretch(1, 1);

    connect(m_btnStart, &QPushButton::clicked, this, &TMainForm::BtnStartClick);
    connect(m_btnStop, &QPushButton::clicked, this, &TMainForm::BtnStopClick);
    connect(m_btnHide, &QPushButton::clicked, this, &TMainForm::btnHideClick);
    connect(m_btnClose, &QPushButton::clicked, this, &TMainForm::btnCloseClick);
    connect(m_btnLink, &QPushButton::clicked, this, &TMainForm::btnLinkClick);
    connect(m_listFilter, &QCheckBox::toggled, this, [this](bool on) {
        // The job sends no view back, so the window's own copy is changed here.
        m_view.listFilter = on;
        m_worker.post(ShiftWorker::Kind::Change, [on](ShiftLink &link) { link.setListFilter(on); });
    });

    auto *strip = new QHBoxLayout;
    strip->setSpacing(3);
    const auto caption = [this, strip](const char *text, int gap) {
        if (gap)
            strip->addSpacing(gap);
        auto *l = new QLabel(tr(text), this);
        l->setContentsMargins(0, 0, 2, 0);
        strip->addWidget(l);
    };
    caption(QT_TR_NOOP("Shift:"), 0);
    for (std::size_t bit = 0; bit < m_flags.size(); ++bit) {
        if (bit == 5)
            caption(QT_TR_NOOP("Virtual detents:"), 8);
        else if (bit == 6)
            caption(QT_TR_NOOP("Zoom:"), 6);
        else if (bit == 7)
            caption(QT_TR_NOOP("Trimmer:"), 6);
        // The names count from one, in two digits: bit 0 is joy_mode_01 and bit 7 is joy_mode_08.
        const QString name = QStringLiteral("joy_mode_%1").arg(bit + 1, 2, 10, QLatin1Char('0'));
        m_flags[bit] = lamp(name, belowText(kShiftFlagNames[bit]), bit < 5 ? 26 : 42, this);
        strip->addWidget(m_flags[bit]);
    }
    strip->addStretch(1);
    grid->addLayout(strip, 5, 0, 1, 3);
    // where a user looks for it: the window itself, not only the settings file; each language
    // by its own name, short enough for the column of buttons
    m_language = new QComboBox(this);
    m_language->setObjectName("Language");
    // The position in the list is the numeric value of InterfaceLanguage, cast one way below and
    // the other way in LanguageChange, so the order of these items must match the enum.
    m_language->addItems({ QStringLiteral("English"), QStringLiteral("Русский"), QStringLiteral("中文") });
    m_language->setCurrentIndex(static_cast<int>(
        m_settings.language.empty() ? desktopLanguage(desktopLanguages()) : languageFromCode(m_settings.language)));
    m_language->setToolTip(tr("Language: the tool starts again in the one chosen"));
    m_language->setEnabled(m_options.saveOnClose);
    connect(m_language, &QComboBox::activated, this, &TMainForm::LanguageChange);
    grid->addWidget(m_language, 5, 3);
    grid->setRowMinimumHeight(5, 24);
}

// Two icons with one shared menu stand for running and stopped. A new QSystemTrayIcon is not
// visible, so neither appears until BtnStopClick shows the off icon at the end of construction,
// and then only if there is a tray.
void TMainForm::buildTray()
{
    m_trPopup = new QMenu(this);
    m_trPopup->setObjectName("TrPopup");
    m_trPopup->addAction(tr("Show/Hide tool"), this, &TMainForm::TrMainFormClick);
    m_trPopup->addAction(tr("Switch tool"), this, &TMainForm::TrSwitchClick);
    m_trPopup->addSeparator();
    m_trPopup->addAction(tr("Exit"), this, &TMainForm::btnCloseClick);

    const auto make = [this](const char *name, bool on) {
        auto *icon = new QSystemTrayIcon(shift::trayIcon(on), this);
        icon->setObjectName(name);
        icon->setToolTip(tr(kShiftTitle));
        icon->setContextMenu(m_trPopup);
        connect(icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
            if (why == QSystemTrayIcon::DoubleClick)
                TrMainFormClick();
        });
        return icon;
    };
    m_trIconOn = make("TrIconON", true);
    m_trIconOff = make("TrIconOFF", false);
}

// The window counts as running at once, without waiting for the worker to have started the link.
// The cycles themselves begin with the next timeout of the PollTimer, which sees m_running and
// calls linkTick.
void TMainForm::BtnStartClick()
{
    m_running = true;
    m_worker.post(ShiftWorker::Kind::Change, [](ShiftLink &link) { link.start(); });
    if (m_trayAvailable) {
        m_trIconOn->show();
        m_trIconOff->hide();
    }
    setWindowIcon(shift::trayIcon(true));
    m_btnStart->hide();
    m_btnStop->show();
}

// Besides the button, the constructor uses this to draw the first state and closeEvent uses it as
// its first step, so it has to work when nothing is running.
void TMainForm::BtnStopClick()
{
    m_running = false;
    m_worker.post(ShiftWorker::Kind::Change, [](ShiftLink &link) { link.stop(); });
    if (m_trayAvailable) {
        m_trIconOff->show();
        m_trIconOn->hide();
    }
    setWindowIcon(shift::trayIcon(false));
    m_btnStop->hide();
    m_btnStart->show();
    showFlags(0);
}

void TMainForm::AutoStartClick(bool on)
{
    const std::filesystem::path folder
        = m_options.autostartFolder.empty() ? autostart::folder() : m_options.autostartFolder;
    const std::filesystem::path program = m_options.programFile.empty()
        ? std::filesystem::path(QCoreApplication::applicationFilePath().toStdString())
        : m_options.programFile;
    // The desktop entry comes first and the setting is written only if that worked, so a failed
    // install leaves the settings file as it was.
    Status done = on ? autostart::install(folder, kShiftAutostartFile,
                      autostart::desktopEntry(program, kShiftTitle, "Mirrors the shift state of one controller"))
                     : autostart::remove(folder, kShiftAutostartFile);
    if (done) {
        done = ShiftSettings::saveAutoStart(m_settingsFile.path, on);
        // the entry and the file say the same, or neither changes
        if (!done && on)
            (void)autostart::remove(folder, kShiftAutostartFile);
    }
    if (!done) {
        Trace::shift("AUTOSTART ERROR[" + done.error() + "]");
        std::fprintf(stderr, "%s\n",
            qPrintable(tr("KXR_SHIFT: AutoStart was not changed: %1").arg(QString::fromStdString(done.error()))));
        // Putting the tick back would emit toggled and run this slot again with the opposite
        // value; the blocker prevents that.
        const QSignalBlocker quiet(m_autoStart);
        m_autoStart->setChecked(!on);
        return;
    }
    Trace::shift(on ? "AUTOSTART ON" : "AUTOSTART OFF");
    // closeEvent later saves m_settings, so the member must agree with what was just written to
    // the file.
    m_settings.autoStart = on;
}

void TMainForm::LanguageChange(int item)
{
    // The clamp keeps the cast inside the three languages: -1 becomes 0 and 7 becomes 2.
    const auto chosen = static_cast<InterfaceLanguage>(std::clamp(item, 0, 2));
    const std::string code(languageCode(chosen));
    // True when the chosen language is the one already in effect. Nothing stored, a Russian
    // desktop and Russian chosen: the code is stored but nothing restarts. Chinese stored and
    // Chinese chosen: return without writing. Chinese stored and English chosen: store, then
    // restart.
    const bool same = m_settings.language.empty() ? chosen == desktopLanguage(desktopLanguages())
                                                  : languageFromCode(m_settings.language) == chosen;
    if (same && !m_settings.language.empty())
        return;
    // the desktop's language chosen as such is stored too: it no longer follows the desktop
    if (const Status done = ShiftSettings::saveLanguage(m_settingsFile.path, code); !done) {
        Trace::shift("LANGUAGE ERROR[" + done.error() + "]");
        std::fprintf(stderr, "%s\n",
            qPrintable(tr("KXR_SHIFT: the language was not changed: %1").arg(QString::fromStdString(done.error()))));
        return;
    }
    Trace::shift("LANGUAGE " + code);
    m_settings.language = code;
    if (same)
        return;
    // Must be set before close(), because closeEvent emits closed inside that call and a listener
    // may ask restartWanted() right there.
    m_restartWanted = true;
    close();
}

void TMainForm::TrSwitchClick()
{
    if (m_running)
        BtnStopClick();
    else
        BtnStartClick();
}

void TMainForm::TrMainFormClick()
{
    // Without a tray a visible window is raised instead of hidden.
    if (isVisible() && m_trayAvailable) {
        hide();
        return;
    }
    // the user asked for it from the tray, so here the window may come to the front
    show();
    raise();
    activateWindow();
}

// DevTimerTimer calls this too when a tick asks for hiding, so the test for a tray covers the
// automatic hide as well as the button.
void TMainForm::btnHideClick()
{
    // without a tray there would be no way back to a hidden window
    if (!m_trayAvailable) {
        Trace::shift("HIDE: no system tray, the window stays");
        return;
    }
    hide();
}

void TMainForm::btnCloseClick()
{
    // Qt delivers closeEvent to a hidden window too, so Exit in the tray menu stops the worker and
    // saves the settings just as the button does.
    close();
}

void TMainForm::btnLinkClick()
{
    linkTick(false);
}

// one link cycle on the worker; the timer's cycle only while running, and the timer stays off
// until the answer is back, so cycles never pile up behind a slow device
void TMainForm::linkTick(bool fromTimer)
{
    if (m_closed)
        return;
    // Only one cycle is out at a time. Say a LINK click is with the worker when the PollTimer
    // fires: PollTimerTimer has already stopped the timer, so m_pollWaits becomes true and the
    // click's answer starts it again. Without that note polling would end there for good.
    if (m_cycleBusy) {
        // a LINK click is still out: the timer comes back with its answer
        m_pollWaits = m_pollWaits || fromTimer;
        return;
    }
    // Set before post(), since an Inline worker runs the link on this thread and its answer may
    // clear the flag before post() returns.
    m_cycleBusy = true;
    // pollTick may come back empty, and then the flags stay as they are. The LINK cycle's result
    // is wrapped in an optional so that both branches have the same type.
    m_worker.post(
        ShiftWorker::Kind::Tick,
        [fromTimer](ShiftLink &link) { return fromTimer ? link.pollTick() : std::optional(link.linkCycle()); },
        [this, fromTimer](std::optional<ShiftCycle> cycle) {
            m_cycleBusy = false;
            if (m_closed)
                return;
            // an answer that comes after STOP must not light the flags again
            if (cycle && (m_running || !fromTimer))
                showFlags(cycle->flags);
            // The timer goes on even if STOP came in the meantime: PollTimerTimer then only
            // refreshes the presence lamps and starts it again itself.
            if (fromTimer || m_pollWaits)
                m_pollTimer->start();
            m_pollWaits = false;
        });
}

void TMainForm::DevTimerTimer()
{
    // Off until the answer is back, so a slow enumeration cannot let ticks pile up. The answer
    // starts it again unless the window has closed.
    m_devTimer->stop();
    if (m_devBusy || m_closed)
        return;
    m_devBusy = true;
    m_worker.post(
        ShiftWorker::Kind::Tick,
        [](ShiftLink &link) {
            const auto tick = link.devTimerTick();
            // A view is sent back only after an enumeration; other ticks leave m_view and the
            // lists alone.
            return std::pair(tick, tick.enumerated ? std::optional(link.view()) : std::nullopt);
        },
        [this](const std::pair<ShiftLink::DevTick, std::optional<ShiftLinkView>> &answer) {
            m_devBusy = false;
            if (m_closed)
                return;
            const auto &[tick, view] = answer;
            if (view)
                showLink(*view);
            // Runs on the window side because buttons, icons and m_running change with it.
            // BtnStartClick posts a job of its own, so the link is started after this tick and not
            // within it.
            if (tick.start)
                BtnStartClick();
            if (tick.hide)
                btnHideClick();
            m_devTimer->start();
        });
}

void TMainForm::PollTimerTimer()
{
    // While running, linkTick takes over the duty of starting the timer again. While stopped it is
    // started here, so the presence lamps stay current; once closed it stays off.
    m_pollTimer->stop();
    showPresence();
    if (m_running)
        linkTick(true);
    else if (!m_closed)
        m_pollTimer->start();
}

void TMainForm::HIDDeviceChange()
{
    if (m_closed)
        return;
    // The view is taken in the same job as the change, so no other job can come between them and
    // the answer shows the state this event led to.
    m_worker.post(
        ShiftWorker::Kind::Change,
        [](ShiftLink &link) {
            link.deviceChange();
            return link.view();
        },
        [this](ShiftLinkView view) { showLink(std::move(view)); });
}

// A socket notifier fires for as long as there is something to read. Left enabled, it would post
// another job on each turn of the event loop until the worker reached the first, so it is switched
// on again only with the answer, and not at all after closing.
void TMainForm::hotPlug()
{
    // the descriptor stays readable until the worker has drained it
    m_notifier->setEnabled(false);
    m_worker.post(
        ShiftWorker::Kind::Tick,
        [](ShiftLink &link) {
            link.hotPlug();
            return link.view();
        },
        [this](ShiftLinkView view) {
            if (m_closed)
                return;
            showLink(std::move(view));
            m_notifier->setEnabled(true);
        });
}

void TMainForm::listChange(ShiftSlot slot, int index)
{
    // Qt uses -1 for no item; it must be dropped before the cast to std::size_t turns it into a
    // huge index.
    if (index < 0 || m_closed)
        return;
    m_worker.post(
        ShiftWorker::Kind::Change,
        [slot, index](ShiftLink &link) {
            link.selectEntry(slot, static_cast<std::size_t>(index));
            // The link decides what is selected: refreshLists sets the list from this view, even
            // where that differs from the item clicked.
            return link.view();
        },
        [this](ShiftLinkView view) { showLink(std::move(view)); });
}

// Views answered by the worker all come through here. The test comes first because shutDownLink
// leaves the final state in m_view, and a late answer must not replace it.
void TMainForm::showLink(ShiftLinkView view)
{
    if (m_closed)
        return;
    m_view = std::move(view);
    refreshLists();
    showPresence();
}

void TMainForm::refreshLists()
{
    for (ShiftSlot slot : kShiftSlots) {
        QComboBox *list = m_lists[static_cast<std::size_t>(slot)];
        const QSignalBlocker quiet(list);
        // With 3 items in the list and 5 entries in the view, entries 3 and 4 are appended and
        // items 0 to 2 are not touched. List and view share their indexes, and listChange hands
        // them to selectEntry, so entries must not be reordered.
        const auto &shown = m_view.slot(slot);
        // the lists only grow; the first entry is the tool's own text, the others name devices
        for (auto i = static_cast<std::size_t>(list->count()); i < shown.entries.size(); ++i)
            list->addItem(i == 0 ? belowText(shown.entries[i]) : QString::fromStdString(shown.entries[i]));
        list->setCurrentIndex(static_cast<int>(shown.selected));
        // an entry longer than the list is wide stays readable on hover
        list->setToolTip(list->currentText());
    }
}

void TMainForm::showFlags(std::uint8_t flags)
{
    for (std::size_t bit = 0; bit < m_flags.size(); ++bit) {
        const bool lit = shiftFlagLit(flags, bit);
        setLamp(m_flags[bit], lit ? shift::kIndicatorOn : shift::kFlagOff, lit);
    }
}

void TMainForm::showPresence()
{
    for (ShiftSlot slot : kShiftSlots) {
        const bool online = m_view.bound(slot);
        // Drawn as lit in both states, so the text is white either way; colour and word tell them
        // apart.
        setLamp(m_presence[static_cast<std::size_t>(slot)], online ? shift::kIndicatorOn : shift::kOffline, true,
            online ? tr("online") : tr("offline"));
    }
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // A later close is accepted without saving or emitting closed a second time.
    if (m_closed) {
        event->accept();
        return;
    }
    // Has to come while the worker still takes jobs, so before shutDownLink.
    BtnStopClick();
    m_closed = true;
    m_pollTimer->stop();
    m_devTimer->stop();
    if (m_notifier)
        m_notifier->setEnabled(false);
    // Must run before the ids and the filter are copied below: it replaces m_view with the link's
    // final view, and that is the one to be saved.
    shutDownLink();

    if (!waylandSession()) {
        m_settings.positionX = x();
        m_settings.positionY = y();
    }
    // Read back from the timer, which pollTimer() hands out, so an interval changed there is the
    // one stored.
    m_settings.pollInterval = m_pollTimer->interval();
    for (ShiftSlot slot : kShiftSlots) {
        const ShiftSlotId &id = m_view.slot(slot).id;
        m_settings.deviceIds[static_cast<std::size_t>(slot)] = { id.vidText, id.pidText };
    }
    m_settings.devListFilter = m_view.listFilter;
    if (m_options.saveOnClose) {
        // A failed save is reported and the window closes all the same, as its devices have
        // already been let go.
        if (const Status saved = m_settings.save(m_settingsFile.path); !saved) {
            Trace::shift("INI SAVE ERROR[" + saved.error() + "]");
            std::fprintf(stderr, "%s\n",
                qPrintable(
                    tr("KXR_SHIFT: the settings were not saved: %1").arg(QString::fromStdString(saved.error()))));
        }
    }
    if (m_trayAvailable) {
        m_trIconOn->hide();
        m_trIconOff->hide();
    }
    event->accept();
    // main switches off quitting on the last closed window and ends its event loop on this signal,
    // so without it the program would run on with no window.
    emit closed();
}

// Waits for the tick in the worker's hands, takes the last state of the slots for the settings
// file and lets every device go; after this no device is touched.
void TMainForm::shutDownLink()
{
    // Makes a second call harmless: the destructor comes here after closeEvent, and m_view must
    // keep the final state it already has.
    if (m_worker.stopping())
        return;
    ShiftLinkView last;
    // `last` is a local taken by reference, which relies on stop() returning only after this job
    // has run.
    m_worker.stop([&last](ShiftLink &link) { last = link.view(); });
    // closeEvent has set this already; on the destructor's path it is set here.
    m_closed = true;
    // The devices are released, so linkView() must not report a slot as bound any more. The ids
    // stay, because closeEvent writes them to the settings.
    for (auto &slot : last.slotStates)
        slot.bound = false;
    m_view = std::move(last);
}

} // namespace kxr
