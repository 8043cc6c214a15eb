#pragma once

#include <filesystem>
#include <string_view>

#include "platform/result.h"
#include "sim/scenario.h"

namespace kxr::sim {

// Scenario files for --simulate: a JSON object with a "controllers" array. Each controller
// starts from the defaults of ControllerScenario and overrides what it names; unknown keys
// are refused so a typo does not silently fall back to a default.
Result<Scenario> parseScenario(std::string_view json);
Result<Scenario> loadScenario(const std::filesystem::path &file);

// the scenario used when --simulate names no file
Scenario defaultScenario();

// The shift tool's demo: a throttle whose mode switch walks through the shift states, and a
// stick and pedals that take them over. The first controller is the source, the others the
// destinations in order.
Scenario defaultShiftScenario();

} // namespace kxr::sim
