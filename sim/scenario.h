#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/image_seal.h"

namespace kxr::sim {

// An axis moving along a triangle wave between centre - amplitude and centre + amplitude.
struct AxisMotion {
    std::uint16_t centre = 30000;
    std::uint16_t amplitude = 0;
    std::uint32_t periodMs = 4000;
    std::uint32_t phaseMs = 0;
    // raw distance from the centre that makes a full output swing (0..60000)
    std::uint16_t span = 30000;
    std::uint8_t linkErrors = 0;
};

// A raw value at `atMs` of uptime.
struct TravelPoint {
    std::uint32_t atMs = 0;
    std::int32_t raw = 0;
};

// Raw travel scripted point by point, for calibration runs. When it has points it replaces the
// axis's triangle wave: the raw value runs straight from point to point and rests on the last.
// With a full turn set the value wraps through the sensor's zero (61000 reads 1000 on a 60000
// turn). A spike shows its value in exactly one status report, the first at or after its time.
struct AxisTravel {
    std::vector<TravelPoint> points;
    std::uint32_t turn = 0;
    bool repeat = false; // start over after the last point
    std::vector<TravelPoint> spikes;
};

// At `atMs` of uptime, a button goes down or up.
struct ButtonStep {
    std::uint32_t atMs = 0;
    std::uint8_t button = 1; // 1..128
    bool pressed = true;
    std::uint8_t lines = 0; // bits 0-6 of the status byte
};

// At `atMs` of uptime, the shift/mode flags (report 4 byte 1) change.
struct ShiftStep {
    std::uint32_t atMs = 0;
    std::uint8_t flags = 0;
};

// A grip board behind one of the controller's ports, with its own bootloader.
struct GripScenario {
    std::uint8_t port = 5;
    std::array<std::uint8_t, 9> status {}; // what command 21 answers
    std::uint8_t bootloaderType = 66; // 'B'
    std::uint8_t bootloaderVersion = 2;
    std::size_t flashSize = 8192;
    bool inBootloader = false;
    // faults of the bootloader
    int pageCrcOffAt = -1; // the page at this address reports a loaded CRC one off
    int unplugAfterPages = 0; // the board goes silent after writing this many pages; 0: never
};

// Ways the controller can misbehave, all off by default.
struct Faults {
    enum class Crc { None, A, B };

    int failTransfer = 0; // 1-based number of the transfer that fails; 0: none
    int failCount = 1; // transfers in a row failing from there (the retry is a transfer too)
    std::size_t rejectLength = 0; // feature reports of exactly this length are refused
    int corruptAddress = -1; // reads answer this memory byte with its bits flipped
    int unplugAfter = 0; // gone after this many transfers; 0: never
    Crc wrongCrc = Crc::None; // sealing stores a wrong value for this CRC
    // bootloader: gone once this many pages arrived (1-based; 0: never)
    int unplugAfterPage = 0;
    int refusePage = 0; // this page (1-based, counted per flash) is refused; 0: none
    bool staysInBootloader = false; // leave is accepted but the bootloader stays on the bus
    // the host lists it but refuses to open it, as a hidraw node without our udev rule
    bool noAccess = false;
};

// One controller as it looks from USB. Tests start from the default and change one field.
struct ControllerScenario {
    Image image = defaultImage();
    std::string firmwareDate = "20240124";
    std::string serialOverride; // replaces "KXR-JOY-<date>" when set
    std::string vendorName = "KELDAR";
    bool secondInterface = false; // an extra interface without feature reports
    std::uint8_t port = 4; // port of the virtual root hub

    // identity while the image holds no VID/PID (erased or factory reset)
    std::uint16_t noProfileVendorId = 0x3344;
    std::uint16_t noProfileProductId = 0x0001;
    std::string noProfileName = "KXR-DEVICE(NO PROFILE)";

    std::array<AxisMotion, 12> axes {};
    std::array<AxisTravel, 12> travels {};
    std::vector<ButtonStep> buttons;
    std::vector<ShiftStep> shifts;
    std::array<std::uint16_t, 4> chainWords {};
    std::array<std::uint8_t, 4> chainErrors {};
    std::uint8_t voltageTenths = 50;
    bool voltageAlarm = false;
    std::uint16_t lifetime = 0;

    // identity store, blocks 0-4; erased memory reads 0xFFFF
    std::array<std::array<std::uint16_t, 64>, 5> identity = erasedIdentity();

    std::vector<GripScenario> grips;

    bool startInBootloader = false;
    std::uint16_t bootloaderVendorId = 0x03EB;
    std::uint16_t bootloaderProductId = 0x2FF4;
    std::string bootloaderName = "KXR-BOOTLOADER";
    std::string bootloaderSerial = "KXR-BOOT-V2";
    // the firmware date after pages were flashed and the bootloader left, unless the pages
    // carry a "KXR-JOY-<date>" text of their own
    std::string flashedFirmwareDate = "20240124";

    std::uint32_t restartDelayMs = 0; // how long a restart keeps it off the bus
    // A 1024-byte memory image kept on disk: loaded at start when it exists, written back after
    // every apply, so what one run saved is there in the next. Empty: memory lives in the run.
    std::string imageFile;
    Faults faults;

    // a sealed profile: VID 3344, PID 0101, "KXR Virtual Joystick", PCB "KXR.CNT.V08"
    static Image defaultImage();
    static std::array<std::array<std::uint16_t, 64>, 5> erasedIdentity();
};

struct Scenario {
    std::vector<ControllerScenario> controllers { ControllerScenario {} };
};

} // namespace kxr::sim
