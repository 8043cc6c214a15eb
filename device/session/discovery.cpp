/*
 * Turns the enumerated HID interfaces into the device list and decides which entry to connect.
 * Each interface gets an identity text from its serial or vendor string; that text decides whether
 * it becomes a row and whether it is marked as not supported. The finished rows feed the duplicate
 * warning and the connection choice, and each row's index leads back to its place in the
 * enumeration. A tick-driven debounce tells the caller when to enumerate again.
 */
#include "device/session/discovery.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "core/image/hex_text.h"
#include "platform/trace.h"

namespace kxr {

namespace {

bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

// the list compares names without regard to case, as the original list view sorts
bool lessByName(const DeviceRow &a, const DeviceRow &b)
{
    // The casts matter because std::tolower is undefined for negative char values, which bytes
    // above 127 can be.
    return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

bool isNoProfileName(std::string_view name)
{
    // Whole names are compared and case counts, unlike in the sorting above.
    return name == "KXR-reset" || name == "KXR-DEVICE(NO PROFILE)" || name == "KXR NO PROFILE";
}

std::string identityText(const HidDeviceInfo &device, std::string_view required)
{
    const std::string &serial = device.serialNumber;
    const std::string &vendor = device.vendorName;
    std::string identity;
    if (!contains(serial, kRunModeMark) && !contains(serial, kBootloaderMark)) {
        if (contains(vendor, kMakerMark)) {
            // The length decides how much of the tail is used: 19 characters give the last 6,
            // while 21 or 24 give the last 8. Any other length leaves the identity empty, and
            // buildDeviceRows() then drops the interface.
            if (vendor.size() == 19)
                identity = std::string(kRunModeMark) + "-" + vendor.substr(vendor.size() - 6);
            else if (vendor.size() == 21 || vendor.size() == 24)
                identity = std::string(kRunModeMark) + "-" + vendor.substr(vendor.size() - 8);
        }
    } else {
        identity = serial;
    }
    // A bootloader serial with neither the run-mode nor the maker mark is never called outdated.
    // If "KXR-JOY-000002" is required, "KXR-JOY-000001" becomes "NOT SUPPORTED KXR-JOY-000001";
    // the run-mode mark survives inside it, so the row filter still accepts it.
    const bool outdated
        = (contains(identity, kRunModeMark) || contains(identity, kMakerMark)) && !contains(identity, required);
    if (outdated)
        identity = std::string(kNotSupportedMark) + identity;
    return identity;
}

std::string hex4(std::uint16_t value)
{
    return formatHex4(value);
}

std::optional<std::uint16_t> parseHex4(std::string_view text)
{
    // One leading dollar sign is allowed, so "$3344" and "3344" give the same value.
    if (!text.empty() && text.front() == '$')
        text.remove_prefix(1);
    const auto value = parseHexDigits(text);
    // "12345" yields nothing, because it does not fit in 16 bits.
    if (!value || *value > 0xFFFF)
        return std::nullopt;
    return static_cast<std::uint16_t>(*value);
}

std::vector<DeviceRow> buildDeviceRows(
    const std::vector<HidDeviceInfo> &devices, const TListUSB &usb, std::string_view required, bool usbFilter)
{
    std::vector<DeviceRow> rows;
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const HidDeviceInfo &d = devices[i];
        if (usbFilter && !isFamilyVendor(d.vendorId))
            continue;
        Trace::tool("EnumerateDevListGUI : [" + std::to_string(i) + "] " + d.path);
        // The index is the position in `devices`, not in the rows; filtering and sorting make the
        // two differ.
        DeviceRow row { d.productName, hex4(d.vendorId), hex4(d.productId), identityText(d, required),
            connectionNameFor(usb, d.driverKey), static_cast<int>(i) };
        // Compares with accepted rows only, so an interface rejected below does not block a later
        // usable one of the same device. The port is part of the key, which keeps two identical
        // controllers apart for duplicateWarning().
        const bool listed = std::any_of(rows.begin(), rows.end(),
            [&](const DeviceRow &r) { return r.vid == row.vid && r.pid == row.pid && r.connection == row.connection; });
        if (listed)
            continue;
        // A bootloader is accepted without feature reports; a run-mode interface needs a non-zero
        // feature report length.
        if (contains(row.firmware, kBootloaderMark)
            || (contains(row.firmware, kRunModeMark) && d.featureReportLength != 0))
            rows.push_back(std::move(row));
    }
    // A stable sort keeps names that differ only in case in enumeration order.
    std::stable_sort(rows.begin(), rows.end(), lessByName);
    return rows;
}

std::optional<std::string> duplicateWarning(const std::vector<DeviceRow> &rows)
{
    for (std::size_t p = 0; p < rows.size(); ++p) {
        for (std::size_t q = 0; q < rows.size(); ++q) {
            // The port is ignored here, as it is what tells the two devices apart. With rows 0 and
            // 2 alike, the warning names row 0 first and then row 2.
            if (p == q || rows[p].vid != rows[q].vid || rows[p].pid != rows[q].pid)
                continue;
            auto line = [](const DeviceRow &r) {
                return r.name + "(VID" + r.vid + " PID" + r.pid + ") Connected to " + r.connection + "\r\n";
            };
            return "WARNING - Several identical/unconfigured KXR devices are connected:\r\n" + line(rows[p])
                + line(rows[q]) + "Please ensure only one KXR device is connected.";
        }
    }
    return std::nullopt;
}

ConnectChoice chooseConnection(const std::vector<DeviceRow> &rows, std::string_view vid, std::string_view pid)
{
    using Kind = ConnectChoice::Kind;
    // Separate passes make the priority independent of the sorting: a bootloader in row 3 wins
    // over the requested device in row 0. Rows with a negative index have no enumerated device and
    // are passed over each time.
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (rows[r].bootloader() && rows[r].index >= 0)
            return { Kind::Bootloader, r };
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (isNoProfileName(rows[r].name) && rows[r].index >= 0)
            return { Kind::NoProfile, r };
    // Both texts must be "ANY". A single one is compared literally and matches no row, since rows
    // hold hexadecimal digits.
    const bool any = vid == kAnyDevice && pid == kAnyDevice;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].index < 0)
            continue;
        if (any || (rows[r].vid == vid && rows[r].pid == pid))
            return { Kind::Requested, r };
    }
    // The row is 0 here too, so callers must look at the kind first.
    return {};
}

std::string connectedCaption(std::string_view base, const DeviceRow &row)
{
    return std::string(base) + " Connected to device [" + row.name + "/" + row.vid + "/" + row.pid + "]";
}

std::string outdatedFirmwareWarning(std::string_view current, std::string_view required)
{
    return "WARNING, Outdated firmware. Please update firmware before continuing.\r\nCurrent:" + std::string(current)
        + "\r\nRequired:" + std::string(required);
}

std::string outdatedFirmwareWriteWarning(std::string_view current, std::string_view required)
{
    return "WARNING, Outdated firmware. Please update firmware before continuing.\r\n" + std::string(current) + " <> "
        + std::string(required);
}

void EnumerationDebounce::request()
{
    m_state = 1;
    // Restarts the countdown instead of adding to it, so each new change event postpones the
    // enumeration.
    m_delay = kTicks;
}

bool EnumerationDebounce::tick()
{
    // After a request, 50 ticks count the delay from 50 down to 0 and return false; the next tick
    // returns true.
    if (m_delay > 0) {
        Trace::tool("TmrEnumUSBTimer :: TmrEnumUSB_Delay[" + std::to_string(m_delay) + "]");
        --m_delay;
        return false;
    }
    if (m_state != 1)
        return false;
    Trace::tool("TmrEnumUSBTimer :: TmrEnumUSB_Delay[0] TmrEnumUSB_State[" + std::to_string(m_state) + "]");
    // Cleared before reporting, so one request yields one enumeration and later ticks stay quiet
    // until request() is called again.
    m_state = 0;
    return true;
}

} // namespace kxr
