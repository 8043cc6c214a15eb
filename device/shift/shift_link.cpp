/*
 * Mirrors the shift report of one source HID device to up to four destinations. enumerate() turns
 * the backend's devices into list texts, adds these to the slots and binds a device where its ids
 * match the slot's configured ones. linkCycle() then reads the source into m_buffer and writes
 * that buffer to the bound destinations. A changed id takes effect only at the next enumeration,
 * which is why selectEntry() ends in deviceChange().
 */
#include "device/shift/shift_link.h"

#include <algorithm>
#include <cstdio>

#include "core/image/hex_text.h"
#include "device/protocol/transport.h"
#include "platform/trace.h"

namespace kxr {

namespace {

constexpr std::uint16_t kBootloaderVendor = 0x03EB;
constexpr std::uint16_t kFamilyVendor = 0x3344;

// Copy(text, first, count) with 1-based positions; short text gives what there is
std::string_view copyChars(std::string_view text, std::size_t first, std::size_t count)
{
    // first - 1 would wrap for 0, and substr throws for a start beyond the end.
    if (first == 0 || first > text.size())
        return {};
    return text.substr(first - 1, count);
}

std::string spacesAsZero(std::string_view text)
{
    std::string out(text);
    std::ranges::replace(out, ' ', '0');
    return out;
}

// trace texts are only built when somebody listens, so a quiet cycle allocates nothing
void log(std::string_view text)
{
    if (Trace::enabled())
        Trace::shift(text);
}

template <typename... Parts> void logParts(const Parts &...parts)
{
    if (!Trace::enabled())
        return;
    std::string text;
    (text.append(parts), ...);
    Trace::shift(text);
}

} // namespace

std::uint32_t parseHexId(std::string_view text)
{
    return parseHexDigits(text).value_or(0);
}

ShiftSlotId ShiftSlotId::fromTexts(std::string vid, std::string pid)
{
    ShiftSlotId id;
    // The numbers are parsed before the texts are moved away below.
    id.vid = parseHexId(vid);
    id.pid = parseHexId(pid);
    id.vidText = std::move(vid);
    id.pidText = std::move(pid);
    return id;
}

ShiftSlotId ShiftSlotId::fromEntry(std::string_view entry)
{
    // In "VID:3344 PID:0101 ..." this picks "3344" and "0101". The no-connection entry yields
    // "CONN" and "N0(S", which are not hexadecimal, so selecting it sets both ids to 0.
    return fromTexts(spacesAsZero(copyChars(entry, 5, 4)), spacesAsZero(copyChars(entry, 14, 4)));
}

std::string shiftSerialText(const HidDeviceInfo &info)
{
    if (info.serialNumber.find(kShiftSerialMark) != std::string::npos)
        return info.serialNumber;
    const std::string &vendor = info.vendorName;
    // The built text carries the mark that enumerate() asks for, so such a device can be bound
    // without a marked serial. "KELDAR" alone gives "KXR-JOY-KELDAR".
    if (vendor.find(kShiftVendorMark) != std::string::npos)
        return std::string(kShiftSerialMark) + "-"
            + vendor.substr(vendor.size() - std::min<std::size_t>(6, vendor.size()));
    return {};
}

std::string shiftEntryText(const HidDeviceInfo &info, std::string_view serial)
{
    char ids[24];
    // The fixed width puts the ids where ShiftSlotId::fromEntry() reads them back. Four digits
    // each make 18 characters and the terminator, which fits in 24.
    std::snprintf(ids, sizeof ids, "VID:%04X PID:%04X ", static_cast<unsigned>(info.vendorId),
        static_cast<unsigned>(info.productId));
    std::string entry = ids;
    entry += info.productName;
    entry += " (";
    entry += serial;
    entry += ")";
    return entry;
}

bool passesShiftFilter(std::uint16_t vendorId, bool filterOn)
{
    return !filterOn || vendorId == kBootloaderVendor || vendorId == kFamilyVendor;
}

char destinationLetter(ShiftSlot slot)
{
    // Counts from A, so B is 'A' + 1. Valid for destinations only: Source would give '@'.
    return static_cast<char>('A' + (static_cast<int>(slot) - static_cast<int>(ShiftSlot::A)));
}

ShiftLink::ShiftLink(HidBackend &backend)
    : m_backend(backend)
{
}

ShiftLink::~ShiftLink() = default;

const HidDeviceInfo *ShiftLink::boundInfo(ShiftSlot slot) const
{
    const auto &device = m_slots[index(slot)].device;
    // The pointer belongs to the bound device; do not keep it across clearDevices() or
    // enumerate().
    return device ? &device->info() : nullptr;
}

void ShiftLink::clearDevices()
{
    for (auto &slot : m_slots)
        slot.device.reset();
}

void ShiftLink::enumerate()
{
    auto found = m_backend.enumerate();
    if (!found) {
        logParts("HID ENUM ERROR[", found.error(), "]");
        return;
    }
    for (std::size_t i = 0; i < found->size(); ++i) {
        const HidDeviceInfo &info = (*found)[i];
        if (!passesShiftFilter(info.vendorId, m_listFilter))
            continue;
        logParts("HID ENUM[", std::to_string(i), "] ", info.path);
        const std::string serial = shiftSerialText(info);
        const std::string entry = shiftEntryText(info, serial);
        logParts("HID.Enumerate [", entry, "]");
        // Such a device is traced but neither listed nor bound.
        if (info.featureReportLength == 0 || serial.find(kShiftSerialMark) == std::string::npos)
            continue;

        // one handle per device, shared by every slot it is bound to
        std::shared_ptr<HidDevice> opened;
        bool openFailed = false;
        for (auto &slot : m_slots) {
            auto last = std::find(slot.entries.rbegin(), slot.entries.rend(), entry);
            std::size_t at = 0;
            if (last == slot.entries.rend()) {
                slot.entries.push_back(entry);
                at = slot.entries.size() - 1;
            } else {
                // base() of a reverse iterator points one past the element found: for a match at
                // index 1 it stands at 2, hence the - 1.
                at = static_cast<std::size_t>(std::distance(slot.entries.begin(), last.base()) - 1);
            }
            // The entry is already in the list by now, so a device that matches no slot or fails
            // to open can still be selected.
            if (!slot.id.matches(info) || openFailed)
                continue;
            if (!opened) {
                // a node this user may not open would only fail again on every tick
                auto handle = info.permissionDenied ? Result<std::unique_ptr<HidDevice>>::failure("permission denied")
                                                    : m_backend.open(info);
                if (!handle) {
                    logParts("HID.CheckOut ERROR[", info.path, " ", handle.error(), "]");
                    openFailed = true;
                    continue;
                }
                opened = std::move(*handle);
            }
            slot.device = opened;
            slot.selected = at;
        }
    }
}

void ShiftLink::deviceChange()
{
    log("HID.HIDDeviceChange");
    // enumerate() only ever sets bindings, so without this a slot would keep the handle of a
    // controller that has gone.
    clearDevices();
    enumerate();
}

void ShiftLink::hotPlug()
{
    // Emptied before the walk, so that a change arriving during it is not thrown away with the old
    // events.
    m_backend.drainEvents();
    deviceChange();
}

void ShiftLink::selectEntry(ShiftSlot slot, std::size_t entry)
{
    Slot &s = m_slots[index(slot)];
    if (entry >= s.entries.size())
        return;
    s.selected = entry;
    // The id must be in place before deviceChange(), because enumerate() binds by it and moves the
    // selection to the entry of the device it binds.
    s.id = ShiftSlotId::fromEntry(s.entries[entry]);
    deviceChange();
}

ShiftLinkView ShiftLink::view() const
{
    ShiftLinkView v;
    for (std::size_t i = 0; i < kShiftSlotCount; ++i) {
        const Slot &from = m_slots[i];
        v.slotStates[i] = { from.id, from.entries, from.selected, from.device != nullptr };
    }
    v.listFilter = m_listFilter;
    return v;
}

ShiftCycle ShiftLink::linkCycle()
{
    ShiftCycle cycle;
    auto bytes = m_buffer.bytes();
    // Set before the copy below is taken, since that copy is what getFeature() receives. Byte 2 is
    // left alone and still holds the last good read.
    bytes[0] = report::kShiftId;
    bytes[1] = 0;

    HidDevice *source = m_slots[index(ShiftSlot::Source)].device.get();
    cycle.sourceBound = source != nullptr;
    if (source) {
        // read into a copy: a failed read must not leave half an answer in the kept byte 2
        ShiftReport answer = m_buffer;
        const auto got = source->getFeature(answer.bytes());
        // A read that returns without error must also pass wholeAnswer() before its bytes reach
        // m_buffer.
        cycle.read = got ? wholeAnswer(answer.bytes(), *got, report::kShiftId) : got.status();
        if (cycle.read) {
            m_buffer = answer;
            log("SRC_GET OK");
        } else {
            logParts("SRC_GET ERROR[", cycle.read.error(), "]");
        }
    }
    // Taken from the kept buffer, so after a failed read or without a source the indicators still
    // show the last good state.
    cycle.flags = m_buffer.flags();
    if (!source || !cycle.read)
        return cycle;

    for (ShiftSlot d : kShiftDestinations) {
        HidDevice *destination = m_slots[index(d)].device.get();
        if (!destination)
            continue;
        const Status wrote = destination->setFeature(m_buffer.bytes());
        // Spells "DST_SET_B" for slot B in a local array, so nothing is allocated for it.
        const char name[] = { 'D', 'S', 'T', '_', 'S', 'E', 'T', '_', destinationLetter(d), '\0' };
        if (!wrote) {
            logParts(name, " ERROR[", wrote.error(), "]");
            cycle.failed = d;
            break;
        }
        logParts(name, " OK");
        ++cycle.written;
    }
    return cycle;
}

void ShiftLink::setPending(bool autoStart, bool autoHide)
{
    m_pendingStart = autoStart;
    m_pendingHide = autoHide;
}

ShiftLink::DevTick ShiftLink::devTimerTick()
{
    DevTick tick;
    // Comes before the pending start, so devices are looked for before polling begins. enumerate()
    // is called without clearing, so a binding of B to D survives if the backend's enumeration
    // fails.
    if (!bound(ShiftSlot::Source) && !bound(ShiftSlot::A)) {
        enumerate();
        tick.enumerated = true;
    }
    if (m_pendingStart) {
        m_pendingStart = false;
        start();
        tick.start = true;
    }
    // Hiding is only reported to the caller, whereas the start above has already taken effect
    // here.
    if (m_pendingHide) {
        m_pendingHide = false;
        tick.hide = true;
    }
    return tick;
}

std::optional<ShiftCycle> ShiftLink::pollTick()
{
    // An empty result means stopped; a running cycle without a source returns a ShiftCycle with
    // sourceBound false.
    if (!m_running)
        return std::nullopt;
    return linkCycle();
}

} // namespace kxr
