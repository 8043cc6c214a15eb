#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kxr {

// The sibling and single-instance checks of the configuration tool, in their order. Every
// check runs, so the user hears of every blocking program at once.
// `exists` tells whether a sibling's named mutex is held; `acquireOwn` takes the tool's own
// mutex and is false when another copy holds it.
std::vector<std::string> startupBlockers(
    const std::function<bool(const std::string &)> &exists, const std::function<bool(const std::string &)> &acquireOwn);

} // namespace kxr
