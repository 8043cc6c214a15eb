#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/named_mutex.h"

namespace kxr {

// The sibling and single-instance checks of the configuration tool, in their order. Every
// check runs, so the user hears of every blocking program at once.
// `exists` tells whether a sibling's named mutex is held; `acquireOwn` takes the tool's own
// mutex and is false when another copy holds it or it cannot be taken at all. `obstacle` says
// why in the second case (empty when nothing stands in the way): a read-only runtime folder is
// not another copy of the program.
std::vector<std::string> startupBlockers(const std::function<bool(const std::string &)> &exists,
    const std::function<bool(const std::string &)> &acquireOwn,
    const std::function<std::string(const std::string &)> &obstacle = &NamedMutex::obstacle);

} // namespace kxr
