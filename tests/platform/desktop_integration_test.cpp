/*
 * Checks the parts that tie the program to a Linux desktop: finding its data files, starting at
 * login and getting access to the controllers through udev. Folders are passed in or set through
 * environment variables, so files are written in temporary folders and the user's own
 * configuration stays untouched. The udev commands are compared as argument lists and not run, and
 * the shipped rule file is read from the source tree.
 */
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

#include "platform/autostart.h"
#include "platform/paths.h"
#include "platform/udev_access.h"
#include "tests/fixtures/temp_dir.h"

namespace fs = std::filesystem;
using kxr::test::ScopedEnv;
using kxr::test::TempDir;

// The installed layout is found relative to the program's folder: usr/bin leads to usr/share/kxr.
// A name may stand for a file or a folder, and an empty path means it was found in neither place.
TEST(ProgramData, BesideTheProgramWinsOverTheInstalledLayoutAndNeitherGivesNothing)
{
    TempDir dir;
    const fs::path bin = dir / "usr/bin";
    const fs::path share = dir / "usr/share/kxr";
    fs::create_directories(bin);
    fs::create_directories(share / "translations");
    std::ofstream(share / "HELP.CXML") << "<K/>";

    EXPECT_EQ(kxr::paths::installedDataFolder(bin), share);
    EXPECT_EQ(kxr::paths::findProgramData(bin, "HELP.CXML"), share / "HELP.CXML");
    EXPECT_EQ(kxr::paths::findProgramData(bin, "translations"), share / "translations");
    EXPECT_TRUE(kxr::paths::findProgramData(bin, "udev/70-kxr-controllers.rules").empty());

    // a build tree or a copy of its own keeps the data beside the program
    std::ofstream(bin / "HELP.CXML") << "<K/>";
    EXPECT_EQ(kxr::paths::findProgramData(bin, "HELP.CXML"), bin / "HELP.CXML");
}

TEST(Autostart, TheFolderFollowsXdgConfigHomeUnlessItIsRelative)
{
    // A fixed home folder makes the fallback path predictable on whatever machine runs the test.
    ScopedEnv home("HOME", "/home/pilot");
    {
        ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
        EXPECT_EQ(kxr::autostart::folder(), "/cfg/autostart");
    }
    {
        // The XDG base directory rules call for absolute paths, so a relative value is treated as
        // if none were set.
        ScopedEnv config("XDG_CONFIG_HOME", "relative/cfg");
        EXPECT_EQ(kxr::autostart::folder(), "/home/pilot/.config/autostart");
    }
    ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(kxr::autostart::folder(), "/home/pilot/.config/autostart");
}

TEST(Autostart, ExecQuotesWhatTheEntryFormatWouldReadOtherwise)
{
    // A space only calls for quotes. A percent sign is doubled, since it would otherwise start a
    // field code, and needs no quotes. One backslash in the path becomes two by quoting and four
    // by the string rule; a dollar sign ends up with two backslashes before it.
    const struct {
        const char *program;
        const char *exec;
    } cases[] = {
        { "/usr/bin/KXR_SHIFT", "/usr/bin/KXR_SHIFT" },
        { "/opt/my tools/KXR_SHIFT", R"("/opt/my tools/KXR_SHIFT")" },
        { "/opt/100%/KXR_SHIFT", "/opt/100%%/KXR_SHIFT" },
        // inside quotes " ` $ \ take a backslash, and the string value doubles every backslash
        { "/opt/a$b/KXR_SHIFT", R"("/opt/a\\$b/KXR_SHIFT")" },
        { R"(/opt/"x"/K)", R"("/opt/\\"x\\"/K")" },
        { R"(/opt/back\slash/K)", R"("/opt/back\\\\slash/K")" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(kxr::autostart::execArgument(c.program), c.exec) << c.program;
}

TEST(Autostart, InstallWritesTheEntryAndRemoveTakesItAway)
{
    TempDir dir;
    // Neither folder level exists yet, so install has to create both.
    const fs::path folder = dir / "config/autostart";
    const std::string entry = kxr::autostart::desktopEntry("/opt/kxr/bin/KXR_SHIFT", "KXR Shift Tool", "Mirror");
    // The line breaks on both sides make sure that Exec is a line of its own with nothing after
    // the path.
    EXPECT_NE(entry.find("\nExec=/opt/kxr/bin/KXR_SHIFT\n"), std::string::npos) << entry;
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // entry begins with its group header.
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);

    EXPECT_FALSE(kxr::autostart::installed(folder, "kxr.desktop"));
    ASSERT_TRUE(kxr::autostart::install(folder, "kxr.desktop", entry).ok());
    EXPECT_TRUE(kxr::autostart::installed(folder, "kxr.desktop"));
    std::ifstream in(folder / "kxr.desktop");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), entry);

    EXPECT_TRUE(kxr::autostart::remove(folder, "kxr.desktop").ok());
    EXPECT_FALSE(kxr::autostart::installed(folder, "kxr.desktop"));
    EXPECT_TRUE(kxr::autostart::remove(folder, "kxr.desktop").ok()) << "gone already is no error";
}

// Arguments stay separate list elements, so the space in the path needs no quoting until shellLine
// turns a command into text for a shell.
TEST(UdevAccess, TheCommandsInstallOurRuleAndReloadWithEveryArgumentApart)
{
    const auto commands = kxr::udev::fixAccessCommands("/opt/my kxr/share/kxr/udev/70-kxr-controllers.rules");
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0],
        (std::vector<std::string> { "install", "-m", "0644", "/opt/my kxr/share/kxr/udev/70-kxr-controllers.rules",
            "/etc/udev/rules.d/70-kxr-controllers.rules" }));
    EXPECT_EQ(commands[1], (std::vector<std::string> { "udevadm", "control", "--reload-rules" }));

    EXPECT_EQ(kxr::udev::shellLine(commands[0]),
        "install -m 0644 '/opt/my kxr/share/kxr/udev/70-kxr-controllers.rules' "
        "/etc/udev/rules.d/70-kxr-controllers.rules");
    // Inside single quotes a shell expands nothing, so $(x) stays literal. A single quote closes
    // the quoting, is added with a backslash, and opens it again; an empty argument needs '' or it
    // would vanish.
    EXPECT_EQ(kxr::udev::shellLine({ "sudo", "it's", "$(x)", "" }), R"(sudo 'it'\''s' '$(x)' '')");
}

TEST(UdevAccess, TheRuleIsFoundInTheFirstFolderThatHoldsItAndNowhereElse)
{
    const kxr::test::TempDir dir;
    const auto etc = dir / "etc", usrLib = dir / "usr/lib", lib = dir / "lib";
    for (const auto &f : { etc, usrLib, lib })
        std::filesystem::create_directories(f);
    // The order is the precedence: once usr/lib also holds the rule, it wins over lib.
    const std::vector<std::filesystem::path> folders { etc, usrLib, lib };
    EXPECT_TRUE(kxr::udev::installedRule(folders).empty());
    // a folder of that name is no rule
    std::filesystem::create_directories(etc / "70-kxr-controllers.rules");
    std::ofstream(lib / "70-kxr-controllers.rules") << "#\n";
    EXPECT_EQ(kxr::udev::installedRule(folders), lib / "70-kxr-controllers.rules");
    std::ofstream(usrLib / "70-kxr-controllers.rules") << "#\n";
    EXPECT_EQ(kxr::udev::installedRule(folders), usrLib / "70-kxr-controllers.rules");
    // the standard folders, the package's among them
    const auto standard = kxr::udev::ruleFolders();
    EXPECT_NE(std::find(standard.begin(), standard.end(), "/usr/lib/udev/rules.d"), standard.end());
    EXPECT_NE(std::find(standard.begin(), standard.end(), "/etc/udev/rules.d"), standard.end());
}

// 03eb is shared by many devices: the rule opens only the controllers' bootloader
TEST(UdevAccess, TheShippedRuleOpensOnlyTheControllersAndTheirBootloader)
{
    std::ifstream in(std::string(KXR_SOURCE_DIR) + "/packaging/udev/70-kxr-controllers.rules");
    ASSERT_TRUE(in);
    std::vector<std::string> rules;
    // Blank lines and comments are dropped, so what remains are the rules themselves.
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            rules.push_back(line);
    // An exact count, so a further rule in the file fails here until its match is checked as well.
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_NE(rules[0].find(R"(ATTRS{idVendor}=="3344")"), std::string::npos);
    EXPECT_NE(rules[1].find(R"(ATTRS{idVendor}=="03eb")"), std::string::npos);
    EXPECT_NE(rules[1].find(R"(ATTRS{serial}=="*KXR-BOOT*")"), std::string::npos);
    // The uaccess tag lets systemd-logind grant the device to the user at the active seat, without
    // opening it to everyone.
    for (const auto &r : rules)
        EXPECT_NE(r.find(R"(TAG+="uaccess")"), std::string::npos) << r;
}
