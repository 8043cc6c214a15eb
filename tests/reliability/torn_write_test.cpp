// Every file the programs write is replaced whole: a process killed at any moment of a write
// leaves the old content or the new one, never a mix.

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "core/app/settings.h"
#include "core/files/file_io.h"
#include "core/files/profile_files.h"
#include "core/files/profile_xml.h"
#include "core/image/config_image.h"
#include "core/profile/profile_document.h"
#include "device/protocol/reports.h"
#include "platform/clock.h"
#include "platform/ini_file.h"
#include "sim/virtual_controller.h"
#include "tests/fixtures/temp_dir.h"

namespace kxr {
namespace {

std::string contentOf(const std::filesystem::path &file)
{
    auto bytes = readWholeFile(file, 1 << 20);
    return bytes ? *bytes : std::string("<unreadable: ") + bytes.error() + ">";
}

// A writer of one kind of file: `write(v)` puts version v (0 or 1) of its content into the file.
struct Writer {
    const char *name;
    std::filesystem::path file;
    std::function<void(int version)> write;
};

// A profile that differs in size between the two versions, so a mix cannot pass for either.
ProfileDocument profileVersion(int v)
{
    ProfileDocument doc;
    doc.setText(textControl("dev_name"), v ? "KXR Torn Test Stick With A Longer Name" : "KXR Short");
    for (std::size_t r = 1; r <= 40; ++r)
        doc.setCell(TableId::Buttons, r, 0, v ? "Button " + std::to_string(r) + " renamed" : "B" + std::to_string(r));
    return doc;
}

ConfigRecord recordVersion(int v)
{
    ConfigRecord record;
    std::ranges::fill(record.bytes(), static_cast<std::uint8_t>(v ? 0xA5 : 0x5A));
    return record;
}

std::vector<Writer> writers(const std::filesystem::path &dir)
{
    const SettingsLocation where { dir / "program", dir / "KELDAR" };
    std::filesystem::create_directories(where.programFolder);
    std::filesystem::create_directories(where.userFolder);
    return {
        { "settings", where.userFolder / "KXR_JOY_SETUP.ini",
            [where](int v) {
                Settings s;
                s.timerInterval = v ? 250 : 100;
                s.configFile = v ? std::string(300, 'x') : "short.xml";
                (void)s.save(where);
            } },
        { "profile file and backup (.xml)", dir / "profile.xml",
            [dir](int v) { (void)saveProfileXml(profileVersion(v), dir / "profile.xml"); } },
        { "profile file (.bin)", dir / "profile.bin",
            [dir](int v) { (void)saveBinRecord(recordVersion(v), dir / "profile.bin"); } },
        { "batch maker's image (.hexe)", dir / "entry.hexe",
            [dir](int v) {
                ConfigRecord record = recordVersion(v);
                (void)saveHexe(record, dir / "entry.hexe");
            } },
        { "virtual controller's memory", dir / "memory.bin",
            [dir](int v) {
                VirtualClock clock;
                sim::ControllerScenario scenario;
                scenario.imageFile = (dir / "memory.bin").string();
                sim::VirtualController controller(scenario, clock);
                std::ranges::fill(controller.memory(), static_cast<std::uint8_t>(v ? 0x11 : 0x22));
                (void)controller.setFeature(0, request::apply().bytes());
            } },
    };
}

TEST(TornWrites, AKilledWriterLeavesTheOldOrTheNewFileWhole)
{
    test::TempDir dir;
    std::mt19937 random(20241214);
    for (const Writer &w : writers(dir.path())) {
        SCOPED_TRACE(w.name);
        // the two contents, as a finished write leaves them
        w.write(1);
        const std::string second = contentOf(w.file);
        w.write(0);
        const std::string first = contentOf(w.file);
        ASSERT_NE(first, second);

        int kills = 0, mixes = 0;
        for (int round = 0; round < 40; ++round) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                for (int v = 1;; v ^= 1)
                    w.write(v);
            }
            // kill it somewhere in its writes: after none, one or many of them
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
            ::kill(child, SIGKILL);
            int status = 0;
            ::waitpid(child, &status, 0);
            kills += WIFSIGNALED(status) ? 1 : 0;
            const std::string now = contentOf(w.file);
            if (now != first && now != second)
                ++mixes;
        }
        EXPECT_EQ(kills, 40);
        EXPECT_EQ(mixes, 0);
    }
}

} // namespace
} // namespace kxr
