#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "core/app/settings.h"
#include "core/app/view_rules.h"

class PageImage;
class PageWindow;
class QWidget;
class TFormAXS;
class TFormBTN;
class TFormCLBR;
class TFormCURV;
class TFormFMW;
class TFormHELP;
class TFormLITE;
class TFormOUT;
class ToolSession;

// The eight pages of the work area, made once in their fixed order and wired where one page leads
// to another (calibration from the axes, a curve set from the axes table and back). A profile that
// replaced the editors' reaches every page. What the window does for the pages comes as signals.
class MainPages : public QObject {
    Q_OBJECT
public:
    // `step` names each page's start-up step and its progress, for the trace and the splash
    MainPages(QWidget *workspace, ToolSession &session, const kxr::Settings &settings,
        const std::function<void(const char *step, int progress)> &step);
    // the pages listen to the document, so they go before the session does
    ~MainPages() override;

    const std::array<PageWindow *, 8> &all() const { return m_pages; }
    // by object name ("FormAXS", ...)
    PageWindow *page(const QString &name) const;
    // shows one page of the work area in front of the others
    static void show(PageWindow *page);
    // a page's first show polishes and lays out hundreds of controls: done for the hidden pages
    // while the window waits for a controller, half a page an event-loop turn
    void warmUp(std::size_t step = 0);

    // The six page images of the left column, in the window from `top` down.
    void buildImages(QWidget *window, int top);
    const std::vector<PageImage *> &images() const { return m_images; }
    PageImage *image(const QString &name) const;
    // A click on `image`: its page in front, the image pressed; the page's name, empty for an
    // image without one.
    QString switchTo(const QString &image);
    // UserFormsHide: the pages hidden, their images released
    void hideAll();
    // the pages and images that `layout` shows, the others hidden
    void apply(const kxr::PageLayout &layout);
    // Esc: the innermost open editor or page is cancelled; Enter: an open editor's SAVE AND NEXT
    void cancelInnermost();
    void saveAndNext();

    TFormHELP *help() const { return m_help; }
    TFormLITE *lite() const { return m_lite; }
    TFormAXS *axes() const { return m_axes; }
    TFormBTN *buttons() const { return m_buttons; }
    TFormOUT *leds() const { return m_leds; }
    TFormFMW *firmware() const { return m_firmware; }
    TFormCLBR *calibration() const { return m_calibration; }
    TFormCURV *curves() const { return m_curves; }

signals:
    void imageClicked(const QString &image);
    // an editor opened (the window's device buttons and page images wait) or closed
    void lockRequested(bool locked);
    // SAVE KXR DEVICE from a page (calibration with auto-save, an imported profile)
    void writeRequested();

private:
    std::array<PageWindow *, 8> m_pages {};
    std::vector<PageImage *> m_images;
    TFormHELP *m_help = nullptr;
    TFormLITE *m_lite = nullptr;
    TFormAXS *m_axes = nullptr;
    TFormBTN *m_buttons = nullptr;
    TFormOUT *m_leds = nullptr;
    TFormFMW *m_firmware = nullptr;
    TFormCLBR *m_calibration = nullptr;
    TFormCURV *m_curves = nullptr;
};
