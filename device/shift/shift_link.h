#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/hid/hid_backend.h"
#include "device/protocol/reports.h"
#include "platform/result.h"

namespace kxr {

// The shift tool's five device slots: where the shift state comes from and where it goes.
enum class ShiftSlot : std::size_t { Source, A, B, C, D };
inline constexpr std::size_t kShiftSlotCount = 5;
inline constexpr std::array<ShiftSlot, kShiftSlotCount> kShiftSlots { ShiftSlot::Source, ShiftSlot::A, ShiftSlot::B,
    ShiftSlot::C, ShiftSlot::D };
inline constexpr std::array<ShiftSlot, 4> kShiftDestinations { ShiftSlot::A, ShiftSlot::B, ShiftSlot::C, ShiftSlot::D };

// the indicators of the flags byte, bit 0 first
inline constexpr std::array<std::string_view, 8> kShiftFlagNames { "01", "02", "03", "04", "05", "DTNT", "ZOOM",
    "TRM" };
inline bool shiftFlagLit(std::uint8_t flags, std::size_t bit)
{
    return (flags >> bit) & 1u;
}

inline constexpr std::string_view kNoConnectionEntry = "-NO CONNECTION (Select device from the list)-";
inline constexpr std::string_view kShiftSerialMark = "KXR-JOY";
inline constexpr std::string_view kShiftVendorMark = "KELDAR";

// The configured VID and PID of a slot, as text (what the settings file keeps) and as numbers.
struct ShiftSlotId {
    std::string vidText = "8888";
    std::string pidText = "8888";
    std::uint32_t vid = 0x8888;
    std::uint32_t pid = 0x8888;

    static ShiftSlotId fromTexts(std::string vid, std::string pid);
    // characters 5-8 and 14-17 of a list entry, spaces read as "0"
    static ShiftSlotId fromEntry(std::string_view entry);
    bool matches(const HidDeviceInfo &info) const { return vid == info.vendorId && pid == info.productId; }
};

// Hexadecimal text to a number; text that is not hexadecimal gives 0.
std::uint32_t parseHexId(std::string_view text);
// The serial string when it carries "KXR-JOY"; else "KXR-JOY-" + the vendor string's last six
// characters when that carries "KELDAR"; else empty.
std::string shiftSerialText(const HidDeviceInfo &info);
// "VID:3344 PID:0101 KXR Virtual Joystick (KXR-JOY-20240124)"
std::string shiftEntryText(const HidDeviceInfo &info, std::string_view serial);
// with the filter on only the family's vendor ids are looked at
bool passesShiftFilter(std::uint16_t vendorId, bool filterOn);
// "A" .. "D" for the log texts
char destinationLetter(ShiftSlot slot);

// What one link cycle did.
struct ShiftCycle {
    bool sourceBound = false;
    Status read; // the source read; success when no source is bound
    std::uint8_t flags = 0; // what the indicators show
    int written = 0; // destinations written successfully
    std::optional<ShiftSlot> failed; // the destination whose write stopped the cycle
};

// What a window shows of the link: copied where the link runs, read where the window runs.
struct ShiftLinkView {
    struct Slot {
        ShiftSlotId id;
        std::vector<std::string> entries { std::string(kNoConnectionEntry) };
        std::size_t selected = 0;
        bool bound = false;
    };
    std::array<Slot, kShiftSlotCount> slotStates; // not "slots": Qt takes that word
    bool listFilter = false;

    const Slot &slot(ShiftSlot s) const { return slotStates[static_cast<std::size_t>(s)]; }
    bool bound(ShiftSlot s) const { return slot(s).bound; }
};

// The mirroring of the shift tool without any window: the slots with their configuration and
// bound devices, the device lists, enumeration and binding, the link cycle and the running
// state with the start-up actions.
class ShiftLink {
public:
    explicit ShiftLink(HidBackend &backend);
    ~ShiftLink();
    ShiftLink(const ShiftLink &) = delete;
    ShiftLink &operator=(const ShiftLink &) = delete;

    void configure(ShiftSlot slot, ShiftSlotId id) { m_slots[index(slot)].id = std::move(id); }
    const ShiftSlotId &slotId(ShiftSlot slot) const { return m_slots[index(slot)].id; }
    void setListFilter(bool on) { m_listFilter = on; }
    bool listFilter() const { return m_listFilter; }

    // Starts with the no-connection entry and only grows: controllers that went away stay
    // selectable.
    const std::vector<std::string> &entries(ShiftSlot slot) const { return m_slots[index(slot)].entries; }
    std::size_t selectedEntry(ShiftSlot slot) const { return m_slots[index(slot)].selected; }
    bool bound(ShiftSlot slot) const { return m_slots[index(slot)].device != nullptr; }
    const HidDeviceInfo *boundInfo(ShiftSlot slot) const;

    // drops every bound device
    void clearDevices();
    // walks the backend's devices, fills the lists and binds the matching ones; the last
    // matching device of a slot stays bound
    void enumerate();
    // a device came or went: drop everything and enumerate again
    void deviceChange();
    // the backend's change notifier fired: empty it, then as a device change
    void hotPlug();
    // the user picked an entry: it becomes the slot's configuration, then as a device change
    void selectEntry(ShiftSlot slot, std::size_t entry);

    // the slots, lists and bindings as they are now
    ShiftLinkView view() const;

    // Reads report 4 from the source and writes the same bytes to the bound destinations in
    // order, stopping at the first failed write. Without a source nothing is written: a cleared
    // or stale state must not reach the destinations.
    ShiftCycle linkCycle();
    // one 3-byte block for the whole run; byte 2 keeps the last successful read
    const ShiftReport &buffer() const { return m_buffer; }

    bool running() const { return m_running; }
    void start() { m_running = true; }
    void stop() { m_running = false; }

    // AutoStart and AutoHide wait for the first DevTimer tick
    void setPending(bool autoStart, bool autoHide);
    struct DevTick {
        bool start = false;
        bool hide = false;
        bool enumerated = false;
    };
    // DevTimer: enumerate while neither the source nor destination A is bound, then hand out
    // the pending start-up actions once
    DevTick devTimerTick();
    // PollTimer: one link cycle while running
    std::optional<ShiftCycle> pollTick();

private:
    struct Slot {
        ShiftSlotId id;
        std::vector<std::string> entries { std::string(kNoConnectionEntry) };
        std::size_t selected = 0;
        std::shared_ptr<HidDevice> device;
    };
    static std::size_t index(ShiftSlot slot) { return static_cast<std::size_t>(slot); }

    HidBackend &m_backend;
    std::array<Slot, kShiftSlotCount> m_slots;
    bool m_listFilter = false;
    ShiftReport m_buffer;
    bool m_running = false;
    bool m_pendingStart = false;
    bool m_pendingHide = false;
};

} // namespace kxr
