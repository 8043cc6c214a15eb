#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "core/app/settings.h"
#include "core/app/view_rules.h"
#include "core/buttons/buttons_table.h"
#include "tool/widgets/page_context.h"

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

// The eight pages of the work area in their fixed order, wired where one page leads to another
// (calibration from the axes, a curve set from the axes table and back). A page is made the
// first time something needs it: hundreds of controls a user may never open cost neither start
// time nor memory. A page made late is given what the made ones were given (the controller, the
// context, the view, the last replaced profile). What the window does for the pages comes as
// signals.
class MainPages : public QObject {
    Q_OBJECT
public:
    // `step` names each start-up step and its progress, for the trace and the splash
    MainPages(QWidget *workspace, ToolSession &session, const kxr::Settings &settings,
        const std::function<void(const char *step, int progress)> &step);
    // the pages listen to the document, so they go before the session does
    ~MainPages() override;

    // every page, each made now if it was not yet
    const std::array<PageWindow *, 8> &all();
    // the pages made so far, in their fixed order
    std::vector<PageWindow *> made() const;
    // by object name ("FormAXS", ...), made now if it was not yet; nullptr for an unknown name
    PageWindow *page(const QString &name);
    // the same without making it: nullptr while it was not needed
    PageWindow *madePage(const QString &name) const;
    // shows one page of the work area in front of the others
    static void show(PageWindow *page);
    // a page's first show polishes and lays out hundreds of controls: done for the hidden made
    // pages while the window waits for a controller, half a page an event-loop turn
    void warmUp(std::size_t step = 0);
    // what the pages may read of the window, and the view they follow: kept for those made later
    void setContext(PageContext context);
    void applyView(const kxr::ViewState &view);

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

    TFormHELP *help();
    TFormLITE *lite();
    TFormAXS *axes();
    TFormBTN *buttons();
    TFormOUT *leds();
    TFormFMW *firmware();
    TFormCLBR *calibration();
    TFormCURV *curves();

signals:
    void imageClicked(const QString &image);
    // an editor opened (the window's device buttons and page images wait) or closed
    void lockRequested(bool locked);
    // SAVE KXR DEVICE from a page (calibration with auto-save, an imported profile)
    void writeRequested();
    // a page was made: the window wires what it gives that page
    void pageMade(PageWindow *page);

private:
    // where each page stands in m_pages, in kPageNames' order
    enum Slot : std::size_t { Help, Lite, Axes, Buttons, Leds, Firmware, Calibration, Curves };
    PageWindow *make(std::size_t index);
    template <typename Page> Page *need(Slot slot);
    template <typename Page> Page *ifMade(Slot slot) const;

    QWidget *m_workspace;
    ToolSession &m_session;
    const kxr::Settings &m_settings;
    std::array<std::function<PageWindow *()>, 8> m_makers;
    std::optional<PageContext> m_context;
    std::optional<kxr::ViewState> m_view;
    std::optional<kxr::ButtonsCheck> m_lastCheck;
    std::array<PageWindow *, 8> m_pages {};
    std::vector<PageImage *> m_images;
};
