#pragma once

#include "core/app/device_identity.h"
#include "core/image/colour_code.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kxr::presets {

// What the profile wizard knows about the hardware: which keys go together, the identity each
// combination gives, and the preset each key writes. The key tables themselves (the codes in the
// option bytes) are vocab::kBaseKeys, kGripKeys and kPanelKeys.

inline constexpr std::string_view kNoPcb = "---";
inline constexpr std::string_view kVendorId = "3344";

// Bases a PCB offers, in list order, without the "-SELECT BASE-" prompt.
std::vector<std::string_view> basesOffered(std::string_view pcb);
// Grips a base offers, in list order, without the prompt.
std::vector<std::string_view> gripsOffered(std::string_view base);
// Whether the slave panel list is enabled for a base; when it is it offers panel keys 1-4.
bool panelOffered(std::string_view base);
std::vector<std::string_view> panelsOffered(std::string_view base);

struct PortPair {
    int grip = 0;
    int slave = 0;
};
PortPair portPair(std::string_view pcb, std::string_view base);

// Product-id codes: the base's plus the grip's; 0 for a key without one.
int baseProductCode(std::string_view base);
int gripProductCode(std::string_view grip);
// dev_pid: four upper-case hexadecimal digits of base + grip code plus the side's offset.
std::string productId(std::string_view base, std::string_view grip, identity::Side side = identity::Side::None);
// The USB name a base or a panel / Dunmar-TX grip key sets; empty for keys without one.
std::string_view usbName(std::string_view key);
// Panel and Dunmar-TX keys carry their device mode: 0 USB Joystick, 1 OUT Slave, -1 none.
int deviceModeOfKey(std::string_view key);

// ---- the presets, as data

struct AxisPreset {
    int row; // 0-based: axes-table row + 1
    std::string_view text; // axis preset string
    bool twist = false; // left out for a no-twist grip
};

struct HatPreset {
    int hat; // alps_mod_<hat>
    int mode; // index in the ALPS modes
    int centre, up, right, down, left; // physical inputs of the key's own numbering; 0 none
};

struct EncoderPreset {
    int mode; // index in the encoder modes
    int a, b;
};

struct SwitchPreset {
    int slot; // btn_mode_<slot>
    int input;
    int type; // typ_mode_<slot>, index in the mode types
};

struct ChainPreset {
    int chain; // 1-3 for a grip or throttle, the slave panel always takes chain 4
    int type; // index of sr_0n_typ
    int count; // sr_0n_kol; replaced by the board's own for known boards
    int data = 0; // data line; 0 for the PCB's grip port
};

struct BasePreset {
    std::string_view key;
    std::vector<AxisPreset> axes;
    // hw_bd_1.. pins: for every PCB, or by PCB
    std::vector<std::pair<std::string_view, std::vector<int>>> directPins;
    std::vector<HatPreset> hats; // absolute numbers (throttle bases)
    std::string_view buttons; // applied before the grip's
    bool throttleLock = false; // sf_thr_* settings of a throttle
};

struct KeyPreset {
    std::string_view key;
    int pov1 = 0;
    std::vector<ChainPreset> chains;
    std::vector<HatPreset> hats;
    std::vector<EncoderPreset> encoders;
    std::vector<SwitchPreset> switches;
    std::string_view buttons;
    std::vector<AxisPreset> axes; // as a grip / USB device
    std::vector<AxisPreset> slaveAxes; // as a slave panel on chain 4 (rows 6-11), through the link
    bool curve = false; // curve set 1 on its "Curve set #1" axes
    Rgb gripLed {}; // stk_led_rgb_1 and the running LED colour, when set
    bool hasGripLed = false;
    int externalLeds = 0; // ext_led_rgb_01.. on the grip port
    Rgb externalColour {};
    int controllerLeds = 0; // cnt_led_rgb_01.. with type RGB
    Rgb controllerColour {};
    int slaveLeds = 0; // slv_led_rgb_01.. in the running colour, as a slave panel
    int slavePortLeds = 0; // slv_led_rgb_01.. lit through the PCB's slave port, where it has one
    Rgb slavePortColour {};
};

// A device in OUT Slave mode reaches the master as the SPI slave board on chain 4, which passes
// on up to four of its axes (sub-ports 1-4, the angle-sensor rule of calibration).
inline constexpr int kSlaveLinkBoard = 14;
inline constexpr int kSlaveLinkAxes = 4;

const std::vector<BasePreset> &basePresets();
// Grip, throttle, rudder and panel keys.
const std::vector<KeyPreset> &keyPresets();
const BasePreset *basePreset(std::string_view key);
const KeyPreset *keyPreset(std::string_view key);

inline constexpr Rgb kOlive { 128, 128, 0 };
inline constexpr Rgb kNavy { 0, 0, 128 };
inline constexpr Rgb kTeal { 0, 128, 128 };
inline constexpr Rgb kGreen { 0, 128, 0 };
inline constexpr Rgb kMaroon { 128, 0, 0 };
inline constexpr Rgb kPurple { 128, 0, 128 };

} // namespace kxr::presets
