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
    kxr::ProfileDocument &doc = session.profile.document();
    ProfileTransfer &transfer = session.transfer;
    m_makers = {
        [this, &session, &transfer] {
            m_help = new TFormHELP(m_workspace, session.profile, transfer);
            connect(m_help, &TFormHELP::writeToDeviceRequested, this, &MainPages::writeRequested);
            // the names go into the document through the buttons page, which is made for it
            connect(m_help, &TFormHELP::buttonNamesChanged, this, [this] { buttons()->BtnSetLogicBtnNamesClick(); });
            connect(&transfer, &ProfileTransfer::backupWritten, m_help, &TFormHELP::setBackupFolder);
            return m_help;
        },
        [this, &doc, &transfer] {
            m_lite = new TFormLITE(m_workspace, doc);
            connect(m_lite, &TFormLITE::calibrateAxes, this, [this, &transfer] {
                calibration()->open(transfer.appliedOffsets());
                m_lite->hide();
            });
            return m_lite;
        },
        [this, &doc, &transfer] {
            m_axes = new TFormAXS(m_workspace, doc);
            connect(m_axes, &TFormAXS::lockMainWindow, this, [this] { emit lockRequested(true); });
            connect(m_axes, &TFormAXS::unlockMainWindow, this, [this] { emit lockRequested(false); });
            connect(m_axes, &TFormAXS::calibrateAxes, this, [this, &transfer] {
                emit lockRequested(true);
                calibration()->open(transfer.appliedOffsets());
                m_axes->hide();
            });
            connect(m_axes, &TFormAXS::showCurvesPage, this, [this](int set) {
                curves()->BtnCurveSetClick(set);
                show(m_curves);
            });
            return m_axes;
        },
        [this, &doc] {
            m_buttons = new TFormBTN(m_workspace, doc);
            connect(m_buttons, &TFormBTN::lockMainWindow, this, [this] { emit lockRequested(true); });
            connect(m_buttons, &TFormBTN::unlockMainWindow, this, [this] { emit lockRequested(false); });
            return m_buttons;
        },
        [this, &doc] { return m_leds = new TFormOUT(m_workspace, doc); },
        [this, &session] { return m_firmware = new TFormFMW(m_workspace, session.firmware); },
        [this, &doc] {
            m_calibration = new TFormCLBR(m_workspace, doc, m_settings);
            connect(m_calibration, &TFormCLBR::closed, this, [this] {
                // back to the page calibration was opened from
                show(m_settings.liteGui ? static_cast<PageWindow *>(lite()) : axes());
            });
            connect(m_calibration, &TFormCLBR::unlockMainWindow, this, [this] { emit lockRequested(false); });
            connect(m_calibration, &TFormCLBR::saveToDevice, this, &MainPages::writeRequested);
            return m_calibration;
        },
        [this, &doc] {
            m_curves = new TFormCURV(m_workspace, doc);
            connect(m_curves, &TFormCURV::showAxesPage, this, [this] { show(axes()); });
            connect(m_curves, &TFormCURV::unlockMainWindow, this, [this] { emit lockRequested(false); });
            return m_curves;
        },
    };
    // the last replaced profile is given to a page made after it
    connect(&session.profile, &ProfileModel::profileReplaced, this,
        [this](ProfileModel::Origin, const kxr::ButtonsCheck &check) { m_lastCheck = check; });
    // the start-up's steps keep their names; only the profile and firmware pages, which the
    // runs and the journeys are wired to, are made in them
    const char *const steps[]
        = { "Forms02", "Forms03", "Forms04", "Forms05", "Forms06", "Forms07", "Forms08", "Forms09" };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        step(steps[i], -1);
        if (i == 0 || i == 5)
            make(i);
        step(nullptr, 10 + 5 * static_cast<int>(i));
    }
}

MainPages::~MainPages()
{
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
    m_pages[index] = p;
    p->hide();
    p->setGeometry(8, 8, m_workspace->width() - 16, m_workspace->height() - 16);
    p->setDeviceController(&m_session.controller);
    // a profile that replaced the editors' reaches every made page, in the order they were made
    connect(&m_session.profile, &ProfileModel::profileReplaced, p,
        [p](ProfileModel::Origin, const kxr::ButtonsCheck &check) { p->profileReplaced(check); });
    if (m_context)
        p->setContext(*m_context);
    if (m_view)
        p->applyView(*m_view);
    if (m_lastCheck)
        p->profileReplaced(*m_lastCheck);
    emit pageMade(p);
    return p;
}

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
    for (std::size_t i = 0; i < std::size(kxr::kPageNames); ++i)
        if (name == QLatin1String(kxr::kPageNames[i].data(), static_cast<qsizetype>(kxr::kPageNames[i].size())))
            return make(i);
    return nullptr;
}

PageWindow *MainPages::madePage(const QString &name) const
{
    for (auto *p : m_pages)
        if (p && p->objectName() == name)
            return p;
    return nullptr;
}

TFormHELP *MainPages::help()
{
    make(0);
    return m_help;
}

TFormLITE *MainPages::lite()
{
    make(1);
    return m_lite;
}

TFormAXS *MainPages::axes()
{
    make(2);
    return m_axes;
}

TFormBTN *MainPages::buttons()
{
    make(3);
    return m_buttons;
}

TFormOUT *MainPages::leds()
{
    make(4);
    return m_leds;
}

TFormFMW *MainPages::firmware()
{
    make(5);
    return m_firmware;
}

TFormCLBR *MainPages::calibration()
{
    make(6);
    return m_calibration;
}

TFormCURV *MainPages::curves()
{
    make(7);
    return m_curves;
}

void MainPages::setContext(PageContext context)
{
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
    page->move(8, 8);
    page->show();
    page->raise();
}

void MainPages::warmUp(std::size_t step)
{
    // the connect that shows them then does not stall the window
    for (; step < 2 * m_pages.size(); ++step) {
        PageWindow *p = m_pages[step / 2];
        if (!p || p->isVisible())
            continue;
        if (step % 2 == 0)
            p->ensurePolished();
        else if (QLayout *l = p->layout())
            l->activate();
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
    if (!target)
        return {};
    for (auto *p : made())
        p->hide();
    for (auto *img : m_images)
        img->setPressedPicture(false);
    target->activate();
    show(target);
    if (auto *img = image(imageName))
        img->setPressedPicture(true);
    return name;
}

void MainPages::hideAll()
{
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
    for (const auto &name : layout.pagesHidden)
        if (PageWindow *p = madePage(QString::fromStdString(name)))
            p->hide();
    for (const auto &name : layout.pagesShown)
        show(page(QString::fromStdString(name)));
}

void MainPages::cancelInnermost()
{
    if (m_axes && m_axes->editorVisible())
        m_axes->cancel();
    else if (m_buttons && m_buttons->editorVisible())
        m_buttons->cancel();
    else if (m_calibration && m_calibration->isVisible())
        m_calibration->cancel();
    else if (m_curves && m_curves->isVisible())
        m_curves->cancel();
}

void MainPages::saveAndNext()
{
    if (m_buttons && m_buttons->editorVisible())
        m_buttons->saveAndNext();
    else if (m_axes && m_axes->editorVisible())
        m_axes->saveAndNext();
}
