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
    ASSERT_EQ(loaded->controllers.size(), 1u);
    const ControllerScenario &a = loaded->controllers[0];
    const ControllerScenario &b = builtIn.controllers[0];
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
    std::ofstream(dir / "s.json")
        << R"({"controllers": [{"imageFile": "mem.bin"}, {"port": 5, "imageFile": "/abs/m.bin"}]})";
    const auto loaded = loadScenario(dir / "s.json");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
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
    EXPECT_EQ(imageWord(c.image, kProductIdAt), 0x0BEE);
    EXPECT_EQ(imageWord(c.image, kCrcBAt), imageCrcB(c.image)) << "patched identity is sealed again";
    EXPECT_EQ(c.firmwareDate, "20230615");
    EXPECT_TRUE(c.secondInterface);
    EXPECT_EQ(c.faults.rejectLength, 37u);
    EXPECT_EQ(c.faults.wrongCrc, Faults::Crc::B);
    EXPECT_EQ(c.faults.unplugAfter, 9);
    EXPECT_TRUE(c.startInBootloader);
    EXPECT_EQ(c.bootloaderProductId, 0x2067);
    EXPECT_EQ(s->controllers[1].image, ControllerScenario::defaultImage());
}

TEST(ScenarioJson, MistakesAreRefusedWithTheirReason)
{
    struct Case {
        const char *json;
        const char *mentions;
    };
    const Case cases[] = {
        { R"({"controllers": [{"prot": 4}]})", "unknown key \"prot\"" },
        { R"({"controllers": [{"faults": {"wrongCrc": "C"}}]})", "wrongCrc" },
        { R"({"controllers": [{"vendorId": "33G4"}]})", "hexadecimal" },
        { R"({"controllers": [{"axes": [{"axis": 13}]}]})", "1..12" },
        { R"({"controllers": [{"port": 4}, {"port": 4}]})", "two controllers on port 4" },
        { R"({"controllers": [{"name": "a name far longer than the twenty-five bytes"}]})", "25" },
        { R"({"controllers": [)", "parse" },
    };
    for (const auto &c : cases) {
        const auto s = parseScenario(c.json);
        ASSERT_FALSE(s.ok()) << c.json;
        EXPECT_NE(s.error().find(c.mentions), std::string::npos) << s.error();
    }
}

// the shift tool's example file: the source first, then destinations told apart by PID
TEST(ScenarioJson, ShiftExampleLoadsWithASourceScriptAndDistinctDestinations)
{
    const Result<Scenario> scenarios[]
        = { loadScenario(KXR_SOURCE_DIR "/sim/scenarios/shift.json"), defaultShiftScenario() };
    for (const auto &scenario : scenarios) {
        ASSERT_TRUE(scenario.ok()) << scenario.error();
        ASSERT_EQ(scenario->controllers.size(), 3u);
        EXPECT_FALSE(scenario->controllers[0].shifts.empty());
        std::set<std::uint16_t> ids;
        for (const auto &c : scenario->controllers)
            ids.insert(imageWord(c.image, kProductIdAt));
        EXPECT_EQ(ids.size(), 3u);
    }
}

TEST(ScenarioJson, GripBootloaderFaultsAreRead)
{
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
