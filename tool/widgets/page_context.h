#pragma once

#include "core/app/settings.h"
#include "tool/session/link_state.h"
#include "tool/session/settings_store.h"

// What a page may read of the tool, the settings and the link state, and the store a page's
// change of a setting goes through. What else a page wants done it asks for with a signal or
// through the session's objects.
struct PageContext {
    const kxr::Settings *settings = nullptr;
    const LinkState *state = nullptr;
    SettingsStore *store = nullptr;
};
