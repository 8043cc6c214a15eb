#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/app/settings.h"
#include "device/hid/hid_backend.h"
#include "jobs/job_runner.h"
#include "platform/clock.h"
#include "tool/session/auto_firmware.h"
#include "tool/session/controller_connection.h"
#include "tool/session/controller_firmware.h"
#include "tool/session/device_controller.h"
#include "tool/session/profile_model.h"
#include "tool/session/profile_transfer.h"
#include "tool/session/settings_store.h"

// The configuration tool below its windows: the one owner of the controllers, the profile, and
// the journeys' objects, made in the order they lean on each other. The window, its pages and
// the unattended run all work through these.
class ToolSession {
public:
    struct Answers {
        TransferQuestions &transfer;
        RunQuestions &runs;
    };

    ToolSession(std::shared_ptr<kxr::HidBackend> backend, kxr::Clock &clock, kxr::JobRunner::Mode mode,
        SettingsStore &settings, Answers answers, std::function<bool(const std::string &)> mutexExists)
        : controller(std::move(backend), clock, mode)
        , connection(controller, profile, settings.values())
        , firmware(controller, settings.values(), connection.state())
        , transfer(controller, connection, profile, firmware, settings.values(), answers.transfer)
        , autoFirmware(
              controller, connection, firmware, transfer, profile, settings, answers.runs, std::move(mutexExists))
    {
        // every connect: the firmware identity block, stamped when empty or damaged
        QObject::connect(
            &connection, &ControllerConnection::joystickConnectedNow, &firmware, [this] { firmware.stampIdentity(); });
        QObject::connect(
            &firmware, &ControllerFirmware::devicesForgotten, &connection, &ControllerConnection::devicesForgotten);
        QObject::connect(&connection, &ControllerConnection::autoReadDue, &transfer, [this] { transfer.read(); });
    }
    ToolSession(const ToolSession &) = delete;
    ToolSession &operator=(const ToolSession &) = delete;

    DeviceController controller;
    ProfileModel profile;
    ControllerConnection connection;
    ControllerFirmware firmware;
    ProfileTransfer transfer;
    AutoFirmware autoFirmware;
};
