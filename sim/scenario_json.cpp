/*
 * Turns a JSON text into the scenario the simulator runs, and builds two ready-made scenarios in
 * code. loadScenario reads the file and hands its text to parseScenario, which calls
 * readController for each controller; that starts from the defaults and overwrites the fields the
 * JSON names, through take and checked. Helpers report a bad value by throwing ScenarioError,
 * which gains the controller's number on the way up and leaves parseScenario as a failed Result.
 * Image file paths are settled afterwards, in loadScenario alone.
 */
#include "sim/scenario_json.h"

#include "sim/demo_profile.h"

#include "platform/paths.h"
#include "sim/virtual_controller.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <map>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace kxr::sim {

namespace {

using nlohmann::json;

// thrown inside the loader only; parseScenario turns it into an error text
struct ScenarioError {
    // The type does not derive from std::exception, so it needs a catch clause of its own wherever
    // it is handled.
    std::string text;
};

// Rejecting unknown keys turns a misspelt name into an error; otherwise the field would quietly
// keep its default. It also establishes that the value is an object before the readers look up
// keys in it.
void allowOnly(const json &object, std::string_view where, std::initializer_list<std::string_view> keys)
{
    if (!object.is_object())
        throw ScenarioError { std::string(where) + ": expected an object" };
    for (const auto &[key, value] : object.items())
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            throw ScenarioError { std::string(where) + ": unknown key \"" + key + "\"" };
}

std::string quoted(std::string_view key)
{
    return "\"" + std::string(key) + "\"";
}

// A value of the type the field has, with its range checked: -1 or 70000 in a 16-bit field
// would otherwise wrap silently.
template <typename T> T checked(const json &v, std::string_view key)
{
    if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean())
            throw ScenarioError { quoted(key) + " must be true or false, not " + v.dump() };
        return v.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        using Limits = std::numeric_limits<T>;
        const std::string range
            = std::to_string(static_cast<long long>(Limits::min())) + ".." + std::to_string(Limits::max());
        // The parser stores whole numbers from zero up as unsigned and negative ones as signed, so
        // each is compared in its own type. For a 16-bit field, 70000 fails the first test and -1
        // the second. A number with a fraction part, even 3.0, is not an integer here and fails
        // both.
        const bool inRange = v.is_number_unsigned()
            ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(Limits::max())
            : v.is_number_integer() && v.get<std::int64_t>() >= static_cast<std::int64_t>(Limits::min())
                && (v.get<std::int64_t>() < 0 || v.get<std::uint64_t>() <= static_cast<std::uint64_t>(Limits::max()));
        if (!inRange)
            throw ScenarioError { quoted(key) + " must be a whole number " + range + ", not " + v.dump() };
        return v.is_number_unsigned() ? static_cast<T>(v.get<std::uint64_t>()) : static_cast<T>(v.get<std::int64_t>());
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!v.is_string())
            throw ScenarioError { quoted(key) + " must be a text, not " + v.dump() };
        return v.get<std::string>();
    } else {
        // arrays of numbers: each element as above
        if (!v.is_array() || v.size() != std::tuple_size_v<T>)
            throw ScenarioError { quoted(key) + " must be a list of " + std::to_string(std::tuple_size_v<T>)
                + " numbers" };
        T out {};
        // The index goes into the name, so an error points at the element, as in "chainWords[2]".
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = checked<typename T::value_type>(v[i], std::string(key) + "[" + std::to_string(i) + "]");
        return out;
    }
}

// A missing key leaves the target at its default. A key that is present must hold a valid value:
// null is refused, not taken as missing.
template <typename T> void take(const json &object, const char *key, T &target)
{
    if (object.contains(key))
        target = checked<T>(object.at(key), key);
}

// a list under `key`, or nothing
const json &listAt(const json &object, const char *key)
{
    // A missing key makes at() throw, so callers test contains first. The result refers into the
    // parsed document and is valid as long as that is.
    const json &v = object.at(key);
    if (!v.is_array())
        throw ScenarioError { quoted(key) + " must be a list" };
    return v;
}

// "3344" or 13124
std::uint16_t hexId(const json &v, std::string_view key)
{
    // A bare number is taken as decimal: 13124 is 0x3344, but 3344 without quotes is 0x0D10.
    if (!v.is_string())
        return checked<std::uint16_t>(v, key);
    const std::string text = v.get<std::string>();
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // The whole text must be used up, so "0x3344" fails at the x and "33 44" at the space. Shorter
    // texts pass: "101" reads as 0x0101.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > 0xFFFF)
        throw ScenarioError { quoted(key) + " must be 4 hexadecimal digits (0000..FFFF), not \"" + text + "\"" };
    return static_cast<std::uint16_t>(value);
}

int axisNumber(const json &entry, std::string_view list)
{
    if (!entry.contains("axis"))
        throw ScenarioError { quoted(list) + ": an entry without \"axis\" (1..12)" };
    // Read as an int and not as a byte, so that 0 or 300 gets the message that names 1..12.
    const int axis = checked<int>(entry.at("axis"), std::string(list) + ": \"axis");
    if (axis < 1 || axis > 12)
        throw ScenarioError { quoted(list) + ": \"axis\" must be 1..12, not " + std::to_string(axis) };
    return axis;
}

void readAxis(const json &a, ControllerScenario &c)
{
    allowOnly(a, "axis", { "axis", "centre", "amplitude", "periodMs", "phaseMs", "span", "linkErrors" });
    const int axis = axisNumber(a, "axes");
    // Axes count from 1 in the JSON and from 0 in the array. A second entry for the same axis
    // changes just the fields it names and keeps the rest from the first.
    AxisMotion &m = c.axes[static_cast<std::size_t>(axis - 1)];
    take(a, "centre", m.centre);
    take(a, "amplitude", m.amplitude);
    take(a, "periodMs", m.periodMs);
    take(a, "phaseMs", m.phaseMs);
    take(a, "span", m.span);
    take(a, "linkErrors", m.linkErrors);
}

std::vector<TravelPoint> travelPoints(const json &a, const char *key)
{
    std::vector<TravelPoint> out;
    for (const auto &p : listAt(a, key)) {
        if (!p.is_array() || p.size() != 2)
            throw ScenarioError { std::string("\"travel\": ") + quoted(key) + ": a point is [atMs, raw]" };
        out.push_back({ checked<std::uint32_t>(p[0], "travel atMs"), checked<std::int32_t>(p[1], "travel raw") });
    }
    // Points may be written in any order. The sort is stable, so two points at the same time keep
    // their written order: times 2000, 0, 2000 become 0 and then the two 2000s as written.
    std::ranges::stable_sort(out, {}, &TravelPoint::atMs);
    return out;
}

void readTravel(const json &a, ControllerScenario &c)
{
    allowOnly(a, "travel", { "axis", "points", "turn", "repeat", "spikes" });
    const int axis = axisNumber(a, "travel");
    AxisTravel &t = c.travels[static_cast<std::size_t>(axis - 1)];
    // A list given here replaces the points of an earlier entry for this axis; it does not add to
    // them.
    if (a.contains("points"))
        t.points = travelPoints(a, "points");
    if (a.contains("spikes"))
        t.spikes = travelPoints(a, "spikes");
    take(a, "turn", t.turn);
    take(a, "repeat", t.repeat);
}

void readGrip(const json &g, ControllerScenario &c)
{
    allowOnly(g, "grip",
        { "port", "status", "bootloaderType", "bootloaderVersion", "flashSize", "inBootloader", "pageCrcOffAt",
            "unplugAfterPages" });
    GripScenario grip;
    take(g, "port", grip.port);
    // The status list must have exactly nine numbers, since checked takes the length from the
    // array type.
    take(g, "status", grip.status);
    take(g, "bootloaderType", grip.bootloaderType);
    take(g, "bootloaderVersion", grip.bootloaderVersion);
    take(g, "flashSize", grip.flashSize);
    take(g, "inBootloader", grip.inBootloader);
    take(g, "pageCrcOffAt", grip.pageCrcOffAt);
    take(g, "unplugAfterPages", grip.unplugAfterPages);
    c.grips.push_back(grip);
}

void readFaults(const json &f, Faults &faults)
{
    allowOnly(f, "faults",
        { "failTransfer", "failCount", "rejectLength", "corruptAddress", "unplugAfter", "wrongCrc", "unplugAfterPage",
            "refusePage", "staysInBootloader", "noAccess" });
    take(f, "failTransfer", faults.failTransfer);
    take(f, "failCount", faults.failCount);
    take(f, "rejectLength", faults.rejectLength);
    take(f, "corruptAddress", faults.corruptAddress);
    take(f, "unplugAfter", faults.unplugAfter);
    take(f, "unplugAfterPage", faults.unplugAfterPage);
    take(f, "refusePage", faults.refusePage);
    take(f, "staysInBootloader", faults.staysInBootloader);
    take(f, "noAccess", faults.noAccess);
    // The one fault written as a word: the text is checked first and then mapped to the enum, and
    // another spelling such as "a" is an error.
    if (f.contains("wrongCrc")) {
        const std::string which = checked<std::string>(f.at("wrongCrc"), "wrongCrc");
        if (which == "none")
            faults.wrongCrc = Faults::Crc::None;
        else if (which == "A")
            faults.wrongCrc = Faults::Crc::A;
        else if (which == "B")
            faults.wrongCrc = Faults::Crc::B;
        else
            throw ScenarioError { "faults: wrongCrc must be \"none\", \"A\" or \"B\"" };
    }
}

// an hour of pilot activity: the grip's buttons in turn, now and then a shift
void addDemoActivity(ControllerScenario &c)
{
    // A press every 1500 ms, released after 600 ms: button 1 goes down at 1000 and up at 1600,
    // button 2 goes down at 2500, and after sixteen presses button 1 is due again at 25000. As the
    // release comes before the next press, the steps are already in time order and need no sort.
    for (std::uint32_t t = 1000, n = 0; t < 3'600'000; t += 1500, ++n) {
        const auto button = static_cast<std::uint8_t>(1 + n % 16);
        c.buttons.push_back({ t, button, true, 0 });
        c.buttons.push_back({ t + 600, button, false, 0 });
    }
    // The flags alternate between 0x01 and 0x00: set at 2500, cleared at 7500, set again at 12500.
    for (std::uint32_t t = 2500, n = 0; t < 3'600'000; t += 5000, ++n)
        c.shifts.push_back({ t, static_cast<std::uint8_t>(n % 2 ? 0x00 : 0x01) });
}

ControllerScenario readController(const json &j)
{
    allowOnly(j, "controller",
        { "firmwareDate", "serial", "vendor", "port", "secondInterface", "vendorId", "productId", "name", "pcb", "axes",
            "travel", "buttons", "shifts", "chainWords", "chainErrors", "voltage", "voltageAlarm", "lifetime", "grips",
            "bootloader", "restartDelayMs", "faults", "profile", "activity", "imageFile" });
    ControllerScenario c;
    // The profile is chosen before the identity fields are read, because they patch the image it
    // leaves; in the other order the demo image would wipe them out. "blank" keeps the default
    // image with its own name and IDs.
    if (j.contains("profile")) {
        const std::string profile = checked<std::string>(j.at("profile"), "profile");
        if (profile == "demo")
            c.image = demoProfileImage();
        else if (profile != "blank")
            throw ScenarioError { "controller: profile must be \"demo\" or \"blank\"" };
    }
    if (j.contains("activity")) {
        if (checked<std::string>(j.at("activity"), "activity") != "demo")
            throw ScenarioError { "controller: activity must be \"demo\"" };
        addDemoActivity(c);
    }
    take(j, "imageFile", c.imageFile);
    take(j, "firmwareDate", c.firmwareDate);
    take(j, "serial", c.serialOverride);
    take(j, "vendor", c.vendorName);
    take(j, "port", c.port);
    take(j, "secondInterface", c.secondInterface);

    // identity fields patch the default profile, which is sealed again afterwards
    bool patched = false;
    if (j.contains("vendorId")) {
        setImageWord(c.image, kVendorIdAt, hexId(j.at("vendorId"), "vendorId"));
        patched = true;
    }
    if (j.contains("productId")) {
        setImageWord(c.image, kProductIdAt, hexId(j.at("productId"), "productId"));
        patched = true;
    }
    if (j.contains("name")) {
        const std::string name = checked<std::string>(j.at("name"), "name");
        if (name.size() > kNameLength)
            throw ScenarioError { "controller: name longer than 25 characters" };
        // The full width is cleared first, or the tail of a longer name would stay: "Foo" over
        // "KXR Virtual Joystick" would read "Foo Virtual Joystick". A name that fills the whole
        // width has no zero after it.
        std::fill_n(c.image.begin() + kNameAt, kNameLength, 0);
        std::ranges::copy(name, c.image.begin() + kNameAt);
        patched = true;
    }
    if (j.contains("pcb"))
        c.image[kPcbAt] = checked<std::uint8_t>(j.at("pcb"), "pcb");
    // Done once after the last identity patch, since a CRC taken earlier would not match the bytes
    // changed after it.
    if (patched)
        sealImage(c.image);

    if (j.contains("axes"))
        for (const auto &a : listAt(j, "axes"))
            readAxis(a, c);
    if (j.contains("travel"))
        for (const auto &a : listAt(j, "travel"))
            readTravel(a, c);
    if (j.contains("buttons")) {
        for (const auto &b : listAt(j, "buttons")) {
            allowOnly(b, "button", { "atMs", "button", "pressed", "lines" });
            ButtonStep s;
            take(b, "atMs", s.atMs);
            take(b, "button", s.button);
            take(b, "pressed", s.pressed);
            take(b, "lines", s.lines);
            c.buttons.push_back(s);
        }
        // The demo activity may already have filled the list, so both sets are merged by time
        // here. At equal times the demo steps stay ahead of the listed ones.
        std::ranges::stable_sort(c.buttons, {}, &ButtonStep::atMs);
    }
    if (j.contains("shifts")) {
        for (const auto &s : listAt(j, "shifts")) {
            allowOnly(s, "shift", { "atMs", "flags" });
            ShiftStep step;
            take(s, "atMs", step.atMs);
            take(s, "flags", step.flags);
            c.shifts.push_back(step);
        }
        // Merged with the demo shifts in the same way as the buttons above.
        std::ranges::stable_sort(c.shifts, {}, &ShiftStep::atMs);
    }
    take(j, "chainWords", c.chainWords);
    take(j, "chainErrors", c.chainErrors);
    take(j, "voltage", c.voltageTenths);
    take(j, "voltageAlarm", c.voltageAlarm);
    take(j, "lifetime", c.lifetime);
    if (j.contains("grips"))
        for (const auto &g : listAt(j, "grips"))
            readGrip(g, c);
    if (j.contains("bootloader")) {
        const json &b = j.at("bootloader");
        allowOnly(b, "bootloader", { "start", "vendorId", "productId", "name", "serial", "flashedFirmwareDate" });
        take(b, "start", c.startInBootloader);
        // These IDs take the same two forms as the controller's own, hexadecimal text or a plain
        // number.
        if (b.contains("vendorId"))
            c.bootloaderVendorId = hexId(b.at("vendorId"), "bootloader vendorId");
        if (b.contains("productId"))
            c.bootloaderProductId = hexId(b.at("productId"), "bootloader productId");
        take(b, "name", c.bootloaderName);
        take(b, "serial", c.bootloaderSerial);
        take(b, "flashedFirmwareDate", c.flashedFirmwareDate);
    }
    take(j, "restartDelayMs", c.restartDelayMs);
    if (j.contains("faults"))
        readFaults(j.at("faults"), c.faults);
    return c;
}

} // namespace

Result<Scenario> parseScenario(std::string_view text)
{
    try {
        const json root = json::parse(text);
        allowOnly(root, "scenario", { "controllers" });
        Scenario scenario;
        // A new Scenario already holds one default controller, which would otherwise stand in
        // front of those from the text. An empty list therefore gives a scenario without
        // controllers.
        scenario.controllers.clear();
        if (!root.contains("controllers"))
            throw ScenarioError { "no \"controllers\" list" };
        std::size_t n = 0;
        for (const auto &c : listAt(root, "controllers")) {
            ++n;
            // The inner try adds which controller failed, counted from 1, to errors from the
            // readers and from the JSON library alike. The new ScenarioError is then caught by the
            // outer handler.
            try {
                scenario.controllers.push_back(readController(c));
            } catch (const ScenarioError &e) {
                throw ScenarioError { "controller " + std::to_string(n) + ": " + e.text };
            } catch (const json::exception &e) {
                throw ScenarioError { "controller " + std::to_string(n) + ": " + e.what() };
            }
        }
        std::map<int, std::size_t> ports;
        for (std::size_t i = 0; i < scenario.controllers.size(); ++i) {
            const int port = scenario.controllers[i].port;
            // emplace leaves an existing entry alone and returns it, so at->second is the
            // controller that took the port first. The default port is 4, so two controllers that
            // both leave out "port" are reported as 1 and 2 on port 4.
            if (const auto [at, fresh] = ports.emplace(port, i); !fresh)
                return Result<Scenario>::failure("scenario: controllers " + std::to_string(at->second + 1) + " and "
                    + std::to_string(i + 1) + " are both on port " + std::to_string(port));
        }
        return scenario;
    } catch (const ScenarioError &e) {
        // Texts that are not valid JSON do not come here but to the std::exception handler below,
        // as the parser's errors derive from it.
        return Result<Scenario>::failure("scenario: " + e.text);
    } catch (const std::exception &e) {
        return Result<Scenario>::failure(std::string("scenario: ") + e.what());
    }
}

// A scenario read from a file gets its image paths resolved against that file: "mem.bin" named in
// "demo/run.json" becomes "demo/mem.bin". parseScenario has no file to go by and leaves the path
// as written.
Result<Scenario> loadScenario(const std::filesystem::path &file)
{
    // a scenario is a few kilobytes; the demo's longest is under 100
    Result<std::string> text = paths::readRegularFile(file, 1u << 20);
    if (!text)
        return Result<Scenario>::failure("scenario: " + text.error());
    auto scenario = parseScenario(*text);
    if (!scenario)
        return scenario;
    for (std::size_t i = 0; i < scenario->controllers.size(); ++i) {
        auto &c = scenario->controllers[i];
        if (c.imageFile.empty())
            continue;
        // an image file named relative to the scenario lives beside it
        if (std::filesystem::path(c.imageFile).is_relative())
            c.imageFile = (file.parent_path() / c.imageFile).string();
        // Checked while loading, so that an unusable image file is reported with its controller's
        // number and no scenario is returned.
        if (const Status usable = imageFileUsable(c.imageFile); !usable)
            return Result<Scenario>::failure(
                "scenario: controller " + std::to_string(i + 1) + ": \"imageFile\": " + usable.error());
    }
    return scenario;
}

Scenario defaultScenario()
{
    // a stick that moves and presses a few buttons, so a new user sees something happen
    ControllerScenario c;
    c.image = demoProfileImage();
    // The values follow the member order of AxisMotion: centre, amplitude, period, phase, span,
    // link errors. This axis swings between 10000 and 50000 every 4 seconds; a change of the
    // struct's order would silently shift the values.
    c.axes[0] = { 30000, 20000, 4000, 0, 30000, 0 };
    c.axes[1] = { 30000, 15000, 6000, 1500, 30000, 0 };
    c.axes[2] = { 8000, 6000, 10000, 0, 8000, 0 };
    c.axes[3] = { 8000, 7000, 20000, 5000, 8000, 0 };
    addDemoActivity(c);
    c.lifetime = 42;
    // An empty initialiser keeps the GripScenario defaults, which put the grip on port 5 with its
    // firmware running.
    c.grips.push_back({});
    c.grips.back().status = { 1, 2, 0, 0, 0, 0, 0, 0, 0 };
    Scenario s;
    s.controllers = { c };
    return s;
}

// Three controllers, of which only the throttle plays shift steps. They are built without
// parseScenario and its port check, so the ports given here have to differ.
Scenario defaultShiftScenario()
{
    const auto controller = [](std::uint16_t productId, std::string_view name, std::uint8_t port) {
        ControllerScenario c;
        setImageWord(c.image, kProductIdAt, productId);
        std::fill_n(c.image.begin() + kNameAt, kNameLength, 0);
        std::ranges::copy(name, c.image.begin() + kNameAt);
        // Product ID and name have changed since defaultImage sealed the image, so its CRCs are
        // computed anew.
        sealImage(c.image);
        c.port = port;
        return c;
    };
    ControllerScenario throttle = controller(0x0102, "KXR Virtual Throttle", 3);
    // levels 1-5 with detents, zoom and trimmer now and then; a script for a long demo
    constexpr std::uint8_t kCycle[] = { 0x01, 0x21, 0x02, 0x42, 0x04, 0x84, 0x08, 0x28, 0x10, 0xF0, 0x00 };
    constexpr std::uint32_t kStepMs = 1200;
    constexpr std::uint32_t kDemoMs = 4 * 3600 * 1000;
    // Each step is placed one interval late, so the first comes at 1200 ms and not at 0. The
    // eleven values repeat every 13.2 seconds, and four hours take 12000 steps, already in time
    // order.
    for (std::uint32_t at = 0, i = 0; at < kDemoMs; at += kStepMs, ++i)
        throttle.shifts.push_back({ at + kStepMs, kCycle[i % std::size(kCycle)] });

    Scenario s;
    s.controllers
        = { throttle, controller(0x0101, "KXR Virtual Joystick", 4), controller(0x0103, "KXR Virtual Pedals", 5) };
    return s;
}

} // namespace kxr::sim
