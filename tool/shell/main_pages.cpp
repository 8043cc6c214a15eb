/*
 * Keeps a table of eight page makers and a table of the pages made from them, both indexed by the
 * same slot. Requests by accessor, name or image end in make(), which runs the maker once, gives
 * the page the controller and whatever context, view and profile check were kept so far, and
 * announces it. Code that must not create a page goes through made(), madePage() or ifMade()
 * instead. Links between pages are lambdas that look up their target when the signal comes, so
 * wiring one page does not make another.
 */
#include "tool/shell/main_pages.h"

#include <QLayout>
#include <QTimer>
#include <QWidget>

#include "tool/pages/axes/uFormAXS.h"
#include "tool/pages/buttons/uFormBTN.h"
#include "tool/pages/calibration/uFormCLBR.h"
#include "tool/pages/curves/uFormCURV.h"
#include "tool/pages/firmware/uFormFMW.h"
#include "tool/pages/leds/uFormOUT.h"
#include "tool/pages/lite/uFormLITE.h"
#include "tool/pages/profile/uFormHELP.h"
#include "tool/session/tool_session.h"
#include "tool/shell/page_image.h"

MainPages::MainPages(QWidget *workspace, ToolSession &session, const kxr::Settings &settings,
    const std::function<void(const char *step, int progress)> &step)
    : QObject(workspace)
    , m_workspace(workspace)
    , m_session(session)
    , m_settings(settings)
{
    // The makers can run long after this constructor returns. They hold references to the
    // session's document and transfer, so the session has to outlive this object.
    kxr::ProfileDocument &doc = session.profile.document();
    ProfileTransfer &transfer = session.transfer;
    // make() picks an entry by number, so the order has to match Slot: entry 4 makes the LEDs page
    // because Leds is 4. An entry moved by one place would make need() cast to the wrong page
    // type.
    m_makers = {
        [this, &session, &transfer] {
            auto *help = new TFormHELP(m_workspace, session.profile, transfer);
            connect(help, &TFormHELP::writeToDeviceRequested, this, &MainPages::writeRequested);
            // the names go into the document through the buttons page, which is made for it
            connect(help, &TFormHELP::buttonNamesChanged, this, [this] { buttons()->BtnSetLogicBtnNamesClick(); });
            connect(&transfer, &ProfileTransfer::backupWritten, help, &TFormHELP::setBackupFolder);
            return help;
        },
        [this, &doc, &transfer] {
            auto *lite = new TFormLITE(m_workspace, doc);
            connect(lite, &TFormLITE::calibrateAxes, this, [this, lite, &transfer] {
                // The offsets are asked for when the signal comes, so calibration opens with the
                // current ones, not with those from when this page was made.
                calibration()->open(transfer.appliedOffsets());
                lite->hide();
            });
            return lite;
        },
        [this, &doc, &transfer] {
            auto *axes = new TFormAXS(m_workspace, doc);
            connect(axes, &TFormAXS::lockMainWindow, this, [this] { emit lockRequested(true); });
            connect(axes, &TFormAXS::unlockMainWindow, this, [this] { emit lockRequested(false); });
            connect(axes, &TFormAXS::calibrateAxes, this, [this, axes, &transfer] {
                // This lock is given back when the calibration page sends unlockMainWindow, which
                // its maker passes on as lockRequested(false).
                emit lockRequested(true);
                calibration()->open(transfer.appliedOffsets());
                axes->hide();
            });
            connect(axes, &TFormAXS::showCurvesPage, this, [this](int set) {
                curves()->BtnCurveSetClick(set);
                show(curves());
            });
            return axes;
        },
        [this, &doc] {
            auto *buttons = new TFormBTN(m_workspace, doc);
            connect(buttons, &TFormBTN::lockMainWindow, this, [this] { emit lockRequested(true); });
            connect(buttons, &TFormBTN::unlockMainWindow, this, [this] { emit lockRequested(false); });
            return buttons;
        },
        [this, &doc] { return new TFormOUT(m_workspace, doc); },
        [this, &session] { return new TFormFMW(m_workspace, session.firmware); },
        [this, &doc] {
            auto *calibration = new TFormCLBR(m_workspace, doc, m_settings);
            // liteGui is read through the settings reference when calibration closes, not when the
            // page is made. The cast gives both branches of the conditional one type.
            connect(calibration, &TFormCLBR::closed, this, [this] {
                // back to the page calibration was opened from
                show(m_settings.liteGui ? static_cast<PageWindow *>(lite()) : axes());
            });
            connect(calibration, &TFormCLBR::unlockMainWindow, this, [this] { emit lockRequested(false); });
            connect(calibration, &TFormCLBR::saveToDevice, this, &MainPages::writeRequested);
            return calibration;
        },
        [this, &doc] {
            auto *curves = new TFormCURV(m_workspace, doc);
            connect(curves, &TFormCURV::showAxesPage, this, [this] { show(axes()); });
            connect(curves, &TFormCURV::unlockMainWindow, this, [this] { emit lockRequested(false); });
            return curves;
        },
    };
    // the last replaced profile is given to a page made after it
    connect(&session.profile, &ProfileModel::profileReplaced, this,
        [this](ProfileModel::Origin, const kxr::ButtonsCheck &check) { m_lastCheck = check; });
    // the start-up's steps keep their names; only the profile and firmware pages, which the
    // runs and the journeys are wired to, are made in them
    const char *const steps[]
        = { "Forms02", "Forms03", "Forms04", "Forms05", "Forms06", "Forms07", "Forms08", "Forms09" };
    // The index is also the slot, so step 5, "Forms07", makes the firmware page and ends at
    // progress 10 + 5 * 5 = 35. Nothing can be connected to pageMade during construction, so for
    // these two pages it reaches no listener; they have to be fetched through made() or their
    // accessors.
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        step(steps[i], -1);
        if (i == Help || i == Firmware)
            make(i);
        step(nullptr, 10 + 5 * static_cast<int>(i));
    }
}

MainPages::~MainPages()
{
    // Each entry is cleared after its delete, so made() and madePage() skip the pages already gone
    // while the rest are destroyed.
    for (PageWindow *&p : m_pages) {
        delete p;
        p = nullptr;
    }
}

PageWindow *MainPages::make(std::size_t index)
{
    if (m_pages[index])
        return m_pages[index];
    PageWindow *p = m_makers[index]();
    // Stored as soon as the maker returns, so the calls below, and the receivers of pageMade, get
    // this page from the accessors instead of making a second one.
    m_pages[index] = p;
    p->hide();
    // Leaves 8 pixels on each side: a workspace 1000 wide gives a page 984 wide. The size is taken
    // once, here.
    p->setGeometry(8, 8, m_workspace->width() - 16, m_workspace->height() - 16);
    p->setDeviceController(&m_session.controller);
    // a profile that replaced the editors' reaches every made page, in the order they were made
    connect(&m_session.profile, &ProfileModel::profileReplaced, p,
        [p](ProfileModel::Origin, const kxr::ButtonsCheck &check) { p->profileReplaced(check); });
    // Empty until the first setContext(); the view and the check below are optional for the same
    // reason.
    if (m_context)
        p->setContext(*m_context);
    if (m_view)
        p->applyView(*m_view);
    if (m_lastCheck)
        p->profileReplaced(*m_lastCheck);
    // Sent last, so a receiver gets a page that already has its controller, context, view and
    // profile check.
    emit pageMade(p);
    return p;
}

// This ends the saving of making pages on demand; made() is enough to reach the pages that exist.
const std::array<PageWindow *, 8> &MainPages::all()
{
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        make(i);
    return m_pages;
}

std::vector<PageWindow *> MainPages::made() const
{
    std::vector<PageWindow *> out;
    for (PageWindow *p : m_pages)
        if (p)
            out.push_back(p);
    return out;
}

PageWindow *MainPages::page(const QString &name)
{
    // The position in kPageNames is used as the slot, so both must keep one order.
    for (std::size_t i = 0; i < std::size(kxr::kPageNames); ++i)
        if (name == QLatin1String(kxr::kPageNames[i].data(), static_cast<qsizetype>(kxr::kPageNames[i].size())))
            return make(i);
    return nullptr;
}

PageWindow *MainPages::madePage(const QString &name) const
{
    // Compares the widget's own object name, not kPageNames. make() does not set that name, so a
    // page without it is not found here.
    for (auto *p : m_pages)
        if (p && p->objectName() == name)
            return p;
    return nullptr;
}

template <typename Page> Page *MainPages::need(Slot slot)
{
    // The cast is unchecked: the type must be the one that the slot's maker creates.
    return static_cast<Page *>(make(slot));
}

template <typename Page> Page *MainPages::ifMade(Slot slot) const
{
    // A slot not made yet gives nullptr, which the cast keeps, so callers must test the result.
    return static_cast<Page *>(m_pages[slot]);
}

TFormHELP *MainPages::help()
{
    return need<TFormHELP>(Help);
}
TFormLITE *MainPages::lite()
{
    return need<TFormLITE>(Lite);
}
TFormAXS *MainPages::axes()
{
    return need<TFormAXS>(Axes);
}
TFormBTN *MainPages::buttons()
{
    return need<TFormBTN>(Buttons);
}
TFormOUT *MainPages::leds()
{
    return need<TFormOUT>(Leds);
}
TFormFMW *MainPages::firmware()
{
    return need<TFormFMW>(Firmware);
}
TFormCLBR *MainPages::calibration()
{
    return need<TFormCLBR>(Calibration);
}
TFormCURV *MainPages::curves()
{
    return need<TFormCURV>(Curves);
}

void MainPages::setContext(PageContext context)
{
    // Kept before it is handed out, so a page made while the others take it in gets the new
    // context from make(). applyView() relies on the same order.
    m_context = context;
    for (PageWindow *p : made())
        p->setContext(context);
}

void MainPages::applyView(const kxr::ViewState &view)
{
    m_view = view;
    for (PageWindow *p : made())
        p->applyView(view);
}

void MainPages::show(PageWindow *page)
{
    // Does not hide the other pages; it only puts this one above them. Callers that want a single
    // visible page hide the rest first.
    page->move(8, 8);
    page->show();
    page->raise();
}

void MainPages::warmUp(std::size_t step)
{
    // the connect that shows them then does not stall the window
    for (; step < 2 * m_pages.size(); ++step) {
        // Two steps belong to each slot, so step 5 is the layout half of slot 2, the axes page.
        // Slots without a page and visible pages are passed over in the same turn.
        PageWindow *p = m_pages[step / 2];
        if (!p || p->isVisible())
            continue;
        if (step % 2 == 0)
            p->ensurePolished();
        else if (QLayout *l = p->layout())
            l->activate();
        // The timer is bound to this object, so a pending step is dropped if the object is
        // destroyed first. The chain ends at step 16.
        QTimer::singleShot(0, this, [this, step] { warmUp(step + 1); });
        return;
    }
}

void MainPages::buildImages(QWidget *window, int top)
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
        auto *img = new PageImage(d.name, tr(d.caption), d.glyph, window);
        // Places are 98 pixels apart, so slot 4 stands at top + 392.
        img->move(8, top + d.slot * 98);
        const QString name = d.name;
        connect(img, &PageImage::clicked, this, [this, name] { emit imageClicked(name); });
        m_images.push_back(img);
    }
}

PageImage *MainPages::image(const QString &name) const
{
    for (auto *img : m_images)
        if (img->objectName() == name)
            return img;
    return nullptr;
}

QString MainPages::switchTo(const QString &imageName)
{
    QString name = QString::fromStdString(kxr::pageForImage(imageName.toStdString()));
    PageWindow *target = page(name);
    // Leaves before anything is hidden, so an unknown image keeps the current page on screen.
    if (!target)
        return {};
    for (auto *p : made())
        p->hide();
    for (auto *img : m_images)
        img->setPressedPicture(false);
    // The target was hidden with the others just above, so activate() runs before the page is
    // seen.
    target->activate();
    show(target);
    if (auto *img = image(imageName))
        img->setPressedPicture(true);
    return name;
}

void MainPages::hideAll()
{
    // madePage() keeps hiding from making a page. The images below are used without a null test,
    // so buildImages() must have run first.
    for (auto *name : { "FormAXS", "FormBTN", "FormFMW", "FormCLBR", "FormCURV", "FormLITE", "FormHELP" })
        if (PageWindow *p = madePage(name))
            p->hide();
    for (auto *name : { "img_axs", "img_btn", "img_fmw" })
        image(name)->setPressedPicture(false);
}

void MainPages::apply(const kxr::PageLayout &layout)
{
    image("img_lite")->setVisible(layout.imgLite);
    image("img_axs")->setVisible(layout.imgAxs);
    image("img_btn")->setVisible(layout.imgBtn);
    image("img_out")->setVisible(layout.imgOut);
    // Hiding goes first, so a page named in both lists ends up shown.
    for (const auto &name : layout.pagesHidden)
        if (PageWindow *p = madePage(QString::fromStdString(name)))
            p->hide();
    // page() makes what is needed, and show() does not test for null, so the layout may only name
    // known pages. With several names, the last one ends on top.
    for (const auto &name : layout.pagesShown)
        show(page(QString::fromStdString(name)));
}

void MainPages::cancelInnermost()
{
    // Looks only at made pages, so Esc creates nothing. The chain stops at the first match: an
    // open editor is cancelled before calibration or curves, and one call cancels one thing.
    auto *axes = ifMade<TFormAXS>(Axes);
    auto *buttons = ifMade<TFormBTN>(Buttons);
    auto *calibration = ifMade<TFormCLBR>(Calibration);
    auto *curves = ifMade<TFormCURV>(Curves);
    if (axes && axes->editorVisible())
        axes->cancel();
    else if (buttons && buttons->editorVisible())
        buttons->cancel();
    else if (calibration && calibration->isVisible())
        calibration->cancel();
    else if (curves && curves->isVisible())
        curves->cancel();
}

void MainPages::saveAndNext()
{
    auto *axes = ifMade<TFormAXS>(Axes);
    auto *buttons = ifMade<TFormBTN>(Buttons);
    // With no editor open the call does nothing.
    if (buttons && buttons->editorVisible())
        buttons->saveAndNext();
    else if (axes && axes->editorVisible())
        axes->saveAndNext();
}
