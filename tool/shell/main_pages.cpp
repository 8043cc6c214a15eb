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
{
    kxr::ProfileDocument &doc = session.profile.document();
    ProfileTransfer &transfer = session.transfer;
    struct PageStep {
        const char *step;
        int progress;
        std::function<PageWindow *()> make;
    };
    const PageStep pageSteps[] = {
        { "Forms02", 10, [&] { return m_help = new TFormHELP(workspace, session.profile, transfer); } },
        { "Forms03", 15,
            [&] {
                m_lite = new TFormLITE(workspace, doc);
                connect(m_lite, &TFormLITE::calibrateAxes, this, [this, &transfer] {
                    m_calibration->open(transfer.appliedOffsets());
                    m_lite->hide();
                });
                return m_lite;
            } },
        { "Forms04", 20,
            [&] {
                m_axes = new TFormAXS(workspace, doc);
                connect(m_axes, &TFormAXS::lockMainWindow, this, [this] { emit lockRequested(true); });
                connect(m_axes, &TFormAXS::unlockMainWindow, this, [this] { emit lockRequested(false); });
                connect(m_axes, &TFormAXS::calibrateAxes, this, [this, &transfer] {
                    emit lockRequested(true);
                    m_calibration->open(transfer.appliedOffsets());
                    m_axes->hide();
                });
                return m_axes;
            } },
        { "Forms05", 25,
            [&] {
                m_buttons = new TFormBTN(workspace, doc);
                connect(m_buttons, &TFormBTN::lockMainWindow, this, [this] { emit lockRequested(true); });
                connect(m_buttons, &TFormBTN::unlockMainWindow, this, [this] { emit lockRequested(false); });
                return m_buttons;
            } },
        { "Forms06", 30, [&] { return m_leds = new TFormOUT(workspace, doc); } },
        { "Forms07", 35, [&] { return m_firmware = new TFormFMW(workspace, session.firmware); } },
        { "Forms08", 40,
            [&] {
                m_calibration = new TFormCLBR(workspace, doc, settings);
                connect(m_calibration, &TFormCLBR::closed, this, [this, &settings] {
                    // back to the page calibration was opened from
                    show(settings.liteGui ? static_cast<PageWindow *>(m_lite) : m_axes);
                });
                connect(m_calibration, &TFormCLBR::unlockMainWindow, this, [this] { emit lockRequested(false); });
                connect(m_calibration, &TFormCLBR::saveToDevice, this, &MainPages::writeRequested);
                return m_calibration;
            } },
        { "Forms09", 45,
            [&] {
                m_curves = new TFormCURV(workspace, doc);
                connect(m_axes, &TFormAXS::showCurvesPage, this, [this](int set) {
                    m_curves->BtnCurveSetClick(set);
                    show(m_curves);
                });
                connect(m_curves, &TFormCURV::showAxesPage, this, [this] { show(m_axes); });
                connect(m_curves, &TFormCURV::unlockMainWindow, this, [this] { emit lockRequested(false); });
                return m_curves;
            } },
    };
    for (size_t i = 0; i < std::size(pageSteps); ++i) {
        step(pageSteps[i].step, -1);
        PageWindow *p = pageSteps[i].make();
        p->setGeometry(8, 8, workspace->width() - 16, workspace->height() - 16);
        p->setDeviceController(&session.controller);
        // a profile that replaced the editors' reaches every page, in the order they were made
        connect(&session.profile, &ProfileModel::profileReplaced, p,
            [p](ProfileModel::Origin, const kxr::ButtonsCheck &check) { p->profileReplaced(check); });
        m_pages[i] = p;
        step(nullptr, pageSteps[i].progress);
    }
    connect(m_help, &TFormHELP::writeToDeviceRequested, this, &MainPages::writeRequested);
    connect(m_help, &TFormHELP::buttonNamesChanged, m_buttons, &TFormBTN::BtnSetLogicBtnNamesClick);
    connect(&transfer, &ProfileTransfer::backupWritten, m_help, &TFormHELP::setBackupFolder);
}

MainPages::~MainPages()
{
    for (PageWindow *&p : m_pages) {
        delete p;
        p = nullptr;
    }
}

PageWindow *MainPages::page(const QString &name) const
{
    for (auto *p : m_pages)
        if (p && p->objectName() == name)
            return p;
    return nullptr;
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
    for (auto *p : m_pages)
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
        page(name)->hide();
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
        page(QString::fromStdString(name))->hide();
    for (const auto &name : layout.pagesShown)
        show(page(QString::fromStdString(name)));
}

void MainPages::cancelInnermost()
{
    if (m_axes->editorVisible())
        m_axes->cancel();
    else if (m_buttons->editorVisible())
        m_buttons->cancel();
    else if (m_calibration->isVisible())
        m_calibration->cancel();
    else if (m_curves->isVisible())
        m_curves->cancel();
}

void MainPages::saveAndNext()
{
    if (m_buttons->editorVisible())
        m_buttons->saveAndNext();
    else if (m_axes->editorVisible())
        m_axes->saveAndNext();
}
