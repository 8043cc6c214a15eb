#pragma once

#include "core/app/settings.h"
#include "tool/session/link_state.h"

// What a page may read of the tool: the settings and the link state. A page changes neither;
// what it wants done it asks for with a signal or through the session's objects.
struct PageContext {
    const kxr::Settings *settings = nullptr;
    const LinkState *state = nullptr;
};
