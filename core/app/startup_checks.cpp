/*
 * Gathers every reason not to start, first the held sibling mutexes and then the tool's own; an
 * empty list means it may start.
 */
#include "core/app/startup_checks.h"

#include "core/app/app_identity.h"

namespace kxr {

std::vector<std::string> startupBlockers(const std::function<bool(const std::string &)> &exists,
    const std::function<bool(const std::string &)> &acquireOwn,
    const std::function<std::string(const std::string &)> &obstacle)
{
    std::vector<std::string> messages;
    if (exists(std::string(kShiftMutex)))
        messages.emplace_back("Please close program 'KXR Shift Tool'.");
    if (exists(std::string(kLinkMutex)))
        messages.emplace_back("Please close program 'KXR Link Tool'.");
    const std::string own(kToolMutex);
    if (!acquireOwn(own)) {
        // A held mutex means another copy, so the obstacle is looked up just when the mutex is
        // free.
        const std::string why = exists(own) || !obstacle ? std::string() : obstacle(own);
        messages.push_back(why.empty() ? "The program already running." : "The program cannot start: " + why + ".");
    }
    return messages;
}

} // namespace kxr
