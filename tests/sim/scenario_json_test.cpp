/*
 * Checks how scenario text and files become the settings of virtual controllers. Parsed keys are
 * laid over built-in defaults, and some of them, such as the product id and the name, end up
 * inside the controller's memory image, so the tests read them back from there. Loading from a
 * file also resolves and checks image files, which is why those tests build a temporary folder.
 * Input that does not fit is refused as a whole with a text naming the controller and the key, and
 * the tests look for the telling part of that text.
 */
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "sim/image_seal.h"
#include "sim/scenario_json.h"
#include "tests/fixtures/temp_dir.h"

namespace kxr::sim {
namespace {

TEST(ScenarioJson, ShippedDefaultFileMatchesTheBuiltInDefault)
{
    const auto loaded = loadScenario(KXR_SOURCE_DIR "/sim/scenarios/default.json");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    const Scenario builtIn = defaultScenario();
    // Stops here if the count is wrong, since both lists are indexed just below.
    ASSERT_EQ(loaded->controllers.size(), 1u);
    const ControllerScenario &a = loaded->controllers[0];
    const ControllerScenario &b = builtIn.controllers[0];
    // Compares the whole memory image, so everything stored there is covered; the axes and lists
    // below are settings kept outside it.
    EXPECT_EQ(a.image, b.image);
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(a.axes[i].centre, b.axes[i].centre) << i;
        EXPECT_EQ(a.axes[i].amplitude, b.axes[i].amplitude) << i;
        EXPECT_EQ(a.axes[i].span, b.axes[i].span) << i;
    }
    EXPECT_EQ(a.buttons.size(), b.buttons.size());
    EXPECT_EQ(a.shifts.size(), b.shifts.size());
    ASSERT_EQ(a.grips.size(), 1u);
    EXPECT_EQ(a.grips[0].status, b.grips[0].status);
}

TEST(ScenarioJson, ImageFileNamedRelativeToTheScenarioLivesBesideIt)
{
    kxr::test::TempDir dir;
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // it is loaded. The second controller has a port of its own because two on the same port are
    // refused.
    std::ofstream(dir / "s.json")
        << R"({"controllers": [{"imageFile": "mem.bin"}, {"port": 5, "imageFile": "/abs/m.bin"}]})";
    const auto loaded = loadScenario(dir / "s.json");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    // A relative name is taken from the scenario's folder, not from the directory the tests run
    // in; an absolute one stays as it is.
    EXPECT_EQ(loaded->controllers[0].imageFile, (dir / "mem.bin").string());
    EXPECT_EQ(loaded->controllers[1].imageFile, "/abs/m.bin");
}

TEST(ScenarioJson, FieldsOverrideTheDefaults)
{
    const auto s = parseScenario(R"({"controllers": [
        {"productId": "0BEE", "name": "KXR Pedals", "firmwareDate": "20230615", "secondInterface": true,
         "faults": {"rejectLength": 37, "wrongCrc": "B", "unplugAfter": 9},
         "bootloader": {"start": true, "productId": "2067"}},
        {"port": 6}]})");
    ASSERT_TRUE(s.ok()) << s.error();
    ASSERT_EQ(s->controllers.size(), 2u);
    const ControllerScenario &c = s->controllers[0];
    // The id is read as hexadecimal and patched into the image. That changes bytes under the
    // image's checksum, so the checksum has to be computed again, as the next check shows.
    EXPECT_EQ(imageWord(c.image, kProductIdAt), 0x0BEE);
    EXPECT_EQ(imageWord(c.image, kCrcBAt), imageCrcB(c.image)) << "patched identity is sealed again";
    EXPECT_EQ(c.firmwareDate, "20230615");
    EXPECT_TRUE(c.secondInterface);
    EXPECT_EQ(c.faults.rejectLength, 37u);
    EXPECT_EQ(c.faults.wrongCrc, Faults::Crc::B);
    EXPECT_EQ(c.faults.unplugAfter, 9);
    EXPECT_TRUE(c.startInBootloader);
    EXPECT_EQ(c.bootloaderProductId, 0x2067);
    // A controller that sets nothing but its port keeps the default image, so the first one's
    // overrides do not spill over.
    EXPECT_EQ(s->controllers[1].image, ControllerScenario::defaultImage());
}

TEST(ScenarioJson, MistakesAreRefusedWithTheirReason)
{
    struct Case {
        const char *json;
        const char *mentions;
    };
    // The messages count controllers from 1. Out-of-range numbers must be refused and not cut down
    // to the field: in eight bits 260 would become 4, and in sixteen bits 70000 would become 4464
    // and -1 would become 65535. The last case is cut off in the middle of a list, so the JSON
    // parser itself has to report it.
    const Case cases[] = {
        { R"({"controllers": [{"prot": 4}]})", "unknown key \"prot\"" },
        { R"({"controllers": [{"faults": {"wrongCrc": "C"}}]})", "wrongCrc" },
        { R"({"controllers": [{"vendorId": "33G4"}]})", "hexadecimal" },
        { R"({"controllers": [{"axes": [{"axis": 13}]}]})", "1..12" },
        { R"({"controllers": [{"port": 4}, {"port": 4}]})", "controllers 1 and 2 are both on port 4" },
        // the controller, the key and the allowed range; nothing wraps
        { R"({"controllers": [{}, {"port": 260}]})", "controller 2: \"port\" must be a whole number 0..255, not 260" },
        { R"({"controllers": [{"lifetime": -1}]})",
            "controller 1: \"lifetime\" must be a whole number 0..65535, not -1" },
        { R"({"controllers": [{"lifetime": 70000}]})", "\"lifetime\" must be a whole number 0..65535, not 70000" },
        { R"({"controllers": [{"voltage": "high"}]})", "\"voltage\" must be a whole number 0..255, not \"high\"" },
        { R"({"controllers": [{"secondInterface": 1}]})", "\"secondInterface\" must be true or false" },
        { R"({"controllers": [{"vendorId": ""}]})", "\"vendorId\" must be 4 hexadecimal digits" },
        { R"({"controllers": [{"chainWords": [1, 2, 3]}]})", "\"chainWords\" must be a list of 4 numbers" },
        { R"({"controllers": [{"travel": [{"axis": 1, "points": [[0, 1, 2]]}]}]})", "a point is [atMs, raw]" },
        { R"({"controllers": [{"travel": [{"points": []}]}]})", "without \"axis\"" },
        { R"({"controllers": [{"grips": [{"port": -3}]}]})", "controller 1: \"port\" must be a whole number 0..255" },
        { R"({"controllers": 5})", "\"controllers\" must be a list" },
        { R"({"controllers": [{"name": "a name far longer than the twenty-five bytes"}]})", "25" },
        { R"({"controllers": [)", "parse" },
    };
    for (const auto &c : cases) {
        const auto s = parseScenario(c.json);
        // Has to be fatal, because error() below makes sense just for a failed parse.
        ASSERT_FALSE(s.ok()) << c.json;
        EXPECT_NE(s.error().find(c.mentions), std::string::npos) << s.error();
    }
}

// Each range takes its ends; one past them is refused (the cases above).
TEST(ScenarioJson, EveryRangeTakesItsEnds)
{
    // An id may be a hexadecimal string or a plain number: "FFFF" and 65535 give the same word.
    // The name has 25 letters, a to y, which fills its field completely.
    const auto s = parseScenario(R"({"controllers": [
        {"port": 0, "lifetime": 65535, "vendorId": "FFFF", "productId": 65535, "axes": [{"axis": 1}, {"axis": 12}],
         "name": "abcdefghijklmnopqrstuvwxy"},
        {"port": 255, "lifetime": 0, "vendorId": "0000"}]})");
    ASSERT_TRUE(s.ok()) << s.error();
    const ControllerScenario &a = s->controllers[0];
    EXPECT_EQ(a.port, 0);
    EXPECT_EQ(a.lifetime, 65535);
    EXPECT_EQ(imageWord(a.image, kVendorIdAt), 0xFFFF);
    EXPECT_EQ(imageWord(a.image, kProductIdAt), 0xFFFF);
    // Takes exactly 25 bytes, since a name of full length leaves no room for a terminating zero.
    EXPECT_EQ(std::string(a.image.begin() + kNameAt, a.image.begin() + kNameAt + 25), "abcdefghijklmnopqrstuvwxy");
    EXPECT_EQ(s->controllers[1].port, 255);

    // Each value lies one step outside its range: 256, 65536 and hexadecimal 10000 above it, axis
    // 0 below it, and a name of 26 letters.
    const char *const past[] = {
        R"({"controllers": [{"port": 256}]})",
        R"({"controllers": [{"lifetime": 65536}]})",
        R"({"controllers": [{"vendorId": "10000"}]})",
        R"({"controllers": [{"productId": 65536}]})",
        R"({"controllers": [{"axes": [{"axis": 0}]}]})",
        R"({"controllers": [{"name": "abcdefghijklmnopqrstuvwxyz"}]})",
    };
    for (const char *json : past)
        EXPECT_FALSE(parseScenario(json).ok()) << json;
}

// A scenario's image file that cannot be a memory image is refused at load, naming the
// controller and the key: a folder, a device, a file of the wrong size.
TEST(ScenarioJson, ImageFilesThatCannotBeAMemoryAreRefused)
{
    kxr::test::TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    std::ofstream(dir / "short.bin") << "0123456789";
    std::ofstream(dir / "scenario.json") << "{}";
    struct Case {
        const char *imageFile;
        const char *mentions; // null: accepted
    };
    // /dev/zero never reaches an end, so it has to be recognised as a device before its content is
    // read. A file that does not exist yet is accepted.
    const Case cases[] = {
        { "folder", "controller 2: \"imageFile\": Can't read file " }, { "/dev/zero", "it is a device" },
        { "short.bin", "holds 10 bytes; a controller's memory is 1024" },
        { "not-yet.bin", nullptr }, // made by the first apply
    };
    for (const Case &c : cases) {
        const auto file = dir / "scenario.json";
        // Rewrites the same scenario file for each case, with the image name spliced in between
        // two raw strings. The bad entry is the second controller, so the message has to say
        // controller 2.
        std::ofstream(file) << R"({"controllers": [{"port": 3}, {"imageFile": ")" << c.imageFile << R"("}]})";
        const auto s = loadScenario(file);
        if (!c.mentions) {
            EXPECT_TRUE(s.ok()) << s.error();
            continue;
        }
        ASSERT_FALSE(s.ok()) << c.imageFile;
        EXPECT_NE(s.error().find(c.mentions), std::string::npos) << s.error();
    }
    // The refused file still has its 10 bytes; loading must not pad or rewrite it.
    EXPECT_EQ(std::filesystem::file_size(dir / "short.bin"), 10u);
    // Here the scenario path itself is a folder, which must be named as such and not surface as a
    // parse error.
    const auto folder = loadScenario(dir / "folder");
    ASSERT_FALSE(folder.ok());
    EXPECT_NE(folder.error().find("it is a folder"), std::string::npos) << folder.error();
}

// the shift tool's example file: the source first, then destinations told apart by PID
TEST(ScenarioJson, ShiftExampleLoadsWithASourceScriptAndDistinctDestinations)
{
    // The shipped file and the built-in version have to meet the same conditions, so one loop
    // checks both.
    const Result<Scenario> scenarios[]
        = { loadScenario(KXR_SOURCE_DIR "/sim/scenarios/shift.json"), defaultShiftScenario() };
    for (const auto &scenario : scenarios) {
        ASSERT_TRUE(scenario.ok()) << scenario.error();
        ASSERT_EQ(scenario->controllers.size(), 3u);
        EXPECT_FALSE(scenario->controllers[0].shifts.empty());
        // A set drops duplicates, so a size of 3 proves that the three product ids differ.
        std::set<std::uint16_t> ids;
        for (const auto &c : scenario->controllers)
            ids.insert(imageWord(c.image, kProductIdAt));
        EXPECT_EQ(ids.size(), 3u);
    }
}

TEST(ScenarioJson, GripBootloaderFaultsAreRead)
{
    // The numbers all differ, so a value stored in the wrong field shows up. 2944 also needs more
    // than one byte.
    const auto s = parseScenario(R"({"controllers": [{"grips": [
        {"port": 3, "inBootloader": true, "bootloaderType": 65, "bootloaderVersion": 1,
         "pageCrcOffAt": 2944, "unplugAfterPages": 4}]}]})");
    ASSERT_TRUE(s.ok()) << s.error();
    ASSERT_EQ(s->controllers[0].grips.size(), 1u);
    const GripScenario &g = s->controllers[0].grips[0];
    EXPECT_EQ(g.port, 3);
    EXPECT_TRUE(g.inBootloader);
    EXPECT_EQ(g.bootloaderType, 65);
    EXPECT_EQ(g.bootloaderVersion, 1);
    EXPECT_EQ(g.pageCrcOffAt, 2944);
    EXPECT_EQ(g.unplugAfterPages, 4);
}

} // namespace
} // namespace kxr::sim
