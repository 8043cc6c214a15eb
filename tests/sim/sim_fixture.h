/*
 * Puts one virtual controller behind an opened device and a Transport that share a virtual clock,
 * so a test can send requests through the transport and then inspect the controller's memory, its
 * transfer count and the time slept.
 */
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "device/protocol/transport.h"
#include "platform/clock.h"
#include "sim/virtual_backend.h"

namespace kxr::sim::test {

// One virtual controller, opened, with a transport on a virtual clock.
struct Rig {
    explicit Rig(ControllerScenario scenario = {}, Pacing pacing = {})
        : backend(clock)
        , controller(backend.add(std::move(scenario)))
    {
        auto list = backend.enumerate();
        EXPECT_TRUE(list.ok());
        EXPECT_FALSE(list->empty());
        auto opened = backend.open(list->front());
        EXPECT_TRUE(opened.ok()) << opened.error();
        device = std::move(*opened);
        transport = std::make_unique<Transport>(*device, clock, pacing);
    }

    // The order counts: backend is built from clock, and controller refers to what backend.add()
    // returns.
    VirtualClock clock;
    VirtualBackend backend;
    VirtualController &controller;
    std::unique_ptr<HidDevice> device;
    std::unique_ptr<Transport> transport;
};

} // namespace kxr::sim::test
