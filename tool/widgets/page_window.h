#pragma once

#include <QFrame>
#include <QVBoxLayout>

#include "core/app/view_rules.h"
#include "core/buttons/buttons_table.h"
#include "tool/widgets/page_context.h"

class QLabel;
class DeviceController;

// A page of the work area. Pages are created once and docked; the main window shows one at a
// time. The hooks below let the main window route Esc and Enter to a page's open editor.
class PageWindow : public QFrame {
    Q_OBJECT
public:
    PageWindow(const QString &name, const QString &title, QWidget *parent);

    // the page's own activation handler, run when its image is clicked
    virtual void activate() { }
    // an editor panel of the page is open
    virtual bool editorVisible() const { return false; }
    // Esc: cancel the open editor (or the page itself for calibration and curves)
    virtual void cancel() { }
    // Enter: the editor's "SAVE AND NEXT"
    virtual void saveAndNext() { }
    // A profile replaced what the editors held (a read, an import, the wizard, a restored
    // backup); `check` is the buttons table's check that ended it. The page refreshes what it
    // shows beyond the controls bound to the document.
    virtual void profileReplaced(const kxr::ButtonsCheck &check) { (void)check; }
    // What is shown follows the view: the page's own rules of the view-rule table. A page with
    // more to follow adds it after calling this.
    virtual void applyView(const kxr::ViewState &view);

    // the connected controller, for pages that talk to it; set once by the main window
    void setDeviceController(DeviceController *link)
    {
        m_link = link;
        deviceControllerSet();
    }
    DeviceController *deviceController() const { return m_link; }
    // what the page may read of the window; set once by the main window
    void setContext(PageContext context)
    {
        m_context = context;
        if (m_context.store)
            connect(m_context.store, &SettingsStore::changed, this, [this](const char *key) { settingChanged(key); });
        contextSet();
    }

protected:
    QVBoxLayout *body() const { return m_body; }
    bool hasContext() const { return m_context.settings && m_context.state; }
    const kxr::Settings &settings() const { return *m_context.settings; }
    const LinkState &windowState() const { return *m_context.state; }
    // where a page changes a setting; nothing is stored without it (a page shown on its own)
    template <typename T, typename V> void changeSetting(const kxr::SettingKey<T> &key, V &&value)
    {
        if (m_context.store)
            m_context.store->set(key, std::forward<V>(value));
    }
    // the context has arrived: a page fills what it shows from it
    virtual void contextSet() { }
    // a setting changed (`key` its name, nullptr when all were read again): a page that shows
    // one follows it
    virtual void settingChanged(const char *key) { (void)key; }
    // the controller is there: a page that shows what is connected follows it from now on
    virtual void deviceControllerSet() { }

private:
    QVBoxLayout *m_body;
    DeviceController *m_link = nullptr;
    PageContext m_context;
};
