/*
 * Turns the state of three named mutexes into messages for the user; an empty list means the tool
 * may start.
 */
#include "core/app/startup_checks.h"

#include "core/app/app_identity.h"

namespace kxr {

std::vector<std::string> startupBlockers(
    const std::function<bool(const std::string &)> &exists, const std::function<bool(const std::string &)> &acquireOwn)
{
    std::vector<std::string> messages;
    if (exists(std::string(kShiftMutex)))
        messages.emplace_back("Please close program 'KXR Shift Tool'.");
    if (exists(std::string(kLinkMutex)))
        messages.emplace_back("Please close program 'KXR Link Tool'.");
    // Runs even when a sibling was found, so the caller may hold the tool's mutex although the
    // list is not empty.
    if (!acquireOwn(std::string(kToolMutex)))
        messages.emplace_back("The program already running.");
    return messages;
}

} // namespace kxr
