/*
 * Follows a request for help from the visible page to the address that is opened. helpAnchor turns
 * the page into an anchor, helpIndexFile finds the index, and helpAddress reads it and joins the
 * base of the chosen language to the anchor. helpAddressFromText does the joining on a text, so
 * those rules are tested without a disk. A base that is a relative path is resolved against the
 * folder of the index.
 */
#include "core/app/help_index.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>

#include "tests/fixtures/temp_dir.h"

namespace kxr {
namespace {

// Languages 0, 1 and 2 select the EN, RU and CN entries. The last one is a relative path, which
// exercises the local case.
constexpr std::string_view kIndex = R"(<?xml version="1.0" encoding="UTF-8"?>
<KXR>
  <HELP>
    <HELP_EN Path="https://help.example/en/"/>
    <HELP_RU Path="https://help.example/ru/"/>
    <HELP_CN Path="help/zh/index.html"/>
  </HELP>
</KXR>)";

// The order of precedence lies in helpAnchor, as a std::set sorts its names: FormBTN comes before
// FormCURV in the set, yet the curves win. A page without an anchor gives an empty text, which
// opens the manual at its top.
TEST(HelpIndexTest, AnchorOfTheFirstVisiblePage)
{
    const std::pair<std::set<std::string_view>, std::string> cases[] = {
        { { "FormAXS", "FormCLBR" }, "#axes" },
        { { "FormCLBR" }, "#axes_calibration" },
        { { "FormCURV", "FormBTN" }, "#axes_curves" },
        { { "FormBTN" }, "#buttons" },
        { { "FormOUT" }, "#led" },
        { { "FormHELP", "FormFMW" }, "#profile" },
        { { "FormFMW" }, "#firmware" },
        { { "FormLITE" }, "" },
        { {}, "" },
    };
    for (const auto &[shown, anchor] : cases)
        EXPECT_EQ(helpAnchor([&](std::string_view page) { return shown.contains(page); }), anchor) << anchor;
}

TEST(HelpIndexTest, BaseFollowsTheLanguageAndALocalBaseBecomesAFileAddress)
{
    EXPECT_EQ(helpAddressFromText(kIndex, "/opt/kxr", 0, "#axes").address, "https://help.example/en/#axes");
    EXPECT_EQ(helpAddressFromText(kIndex, "/opt/kxr", 1, "#led").address, "https://help.example/ru/#led");
    const HelpAddress cn = helpAddressFromText(kIndex, "/opt/kxr", 2, "");
    EXPECT_TRUE(cn.open);
    EXPECT_EQ(cn.address, "file:///opt/kxr/help/zh/index.html");
}

TEST(HelpIndexTest, MissingOrIncompleteEntries)
{
    // only English listed and Russian chosen: the anchor alone
    const auto onlyEnglish = R"(<KXR><HELP><HELP_EN Path="https://e/"/></HELP></KXR>)";
    const HelpAddress empty = helpAddressFromText(onlyEnglish, "/", 1, "#buttons");
    EXPECT_TRUE(empty.open);
    EXPECT_EQ(empty.address, "#buttons");
    // a later entry of the same language wins
    EXPECT_EQ(helpAddressFromText(
                  R"(<K><HELP><HELP_EN Path="https://a/"/><HELP_EN Path="https://b/"/></HELP></K>)", "/", 0, "")
                  .address,
        "https://b/");
    // an entry without Path stops everything
    const HelpAddress stopped
        = helpAddressFromText(R"(<K><HELP><HELP_EN Path="https://a/"/><HELP_RU/></HELP></K>)", "/", 0, "#axes");
    // English was asked for and had been found, but the bare HELP_RU entry still stops the result.
    // The message stays empty, so a caller has to test open and cannot rely on the message.
    EXPECT_FALSE(stopped.open);
    EXPECT_TRUE(stopped.message.empty());
    EXPECT_EQ(helpAddressFromText("<K><OTHER/></K>", "/", 0, "").message, "HELP node not exists");
    EXPECT_EQ(helpAddressFromText("not xml", "/", 0, "").message, "HELP node not exists");

    test::TempDir dir;
    // The file does not exist yet at this point; it is written under the same name just below.
    EXPECT_EQ(helpAddress(dir / "HELP.CXML", 0, "").message, "Help file not exists");
    std::ofstream(dir / "HELP.CXML") << kIndex;
    EXPECT_EQ(helpAddress(dir / "HELP.CXML", 2, "#firmware").address,
        "file://" + (dir.path() / "help/zh/index.html").generic_string() + "#firmware");
}

// The index is read like every other file: a FIFO does not block, a huge file is not read,
// and the message says why instead of claiming the file is missing.
TEST(HelpIndexTest, AnIndexThatIsNoRegularFileOfItsSizeIsRefusedWithTheReason)
{
    test::TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo.CXML").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder.CXML");
    {
        // The inner block closes the stream, so the full file is on disk before it is copied.
        std::ofstream limit(dir / "limit.CXML", std::ios::binary);
        const std::string index(kIndex);
        // Spaces after the root element are allowed in XML, so the index still parses while its
        // size is exactly kHelpIndexLimit.
        limit << index << std::string(kHelpIndexLimit - index.size(), ' ');
    }
    std::filesystem::copy_file(dir / "limit.CXML", dir / "past.CXML");
    // Growing the copy by one byte puts the two files on either side of the limit: the first must
    // open and the second must be refused.
    std::filesystem::resize_file(dir / "past.CXML", kHelpIndexLimit + 1);
    struct Case {
        std::filesystem::path file;
        const char *message; // empty: opened
    };
    const Case cases[] = {
        { dir / "fifo.CXML", "it is a FIFO" },
        { dir / "folder.CXML", "it is a folder" },
        { "/dev/zero", "it is a device" },
        { dir / "past.CXML", "too large" },
        { dir / "limit.CXML", "" },
    };
    for (const Case &c : cases) {
        const HelpAddress help = helpAddress(c.file, 0, "#axes");
        if (*c.message == 0) {
            EXPECT_TRUE(help.open) << help.message;
            EXPECT_EQ(help.address, "https://help.example/en/#axes");
            continue;
        }
        EXPECT_FALSE(help.open) << c.file;
        // The message has to name the file as well as the reason.
        EXPECT_NE(help.message.find(c.file.string()), std::string::npos) << help.message;
        EXPECT_NE(help.message.find(c.message), std::string::npos) << help.message;
    }
}

// The index is looked for beside the program and in share/kxr next to its bin folder. If neither
// has it, the path beside the program comes back, although no file is there.
TEST(HelpIndexTest, AnInstalledProgramFindsTheManualInShareAndTheAddressPointsThere)
{
    test::TempDir prefix;
    const std::filesystem::path bin = prefix / "bin";
    const std::filesystem::path share = prefix / "share/kxr";
    std::filesystem::create_directories(bin);
    EXPECT_EQ(helpIndexFile(bin), bin / "HELP.CXML") << "nowhere: the message names the file beside the program";
    std::filesystem::create_directories(share);
    std::ofstream(share / "HELP.CXML") << kIndex;
    // Paths are compared by their text, so the result must be free of a "bin/.." detour.
    ASSERT_EQ(helpIndexFile(bin), share / "HELP.CXML");
    // The manual is resolved from the folder of the index that was found, not from the program's
    // folder.
    EXPECT_EQ(helpAddress(helpIndexFile(bin), 2, "#axes").address,
        "file://" + (share / "help/zh/index.html").generic_string() + "#axes");
}

TEST(HelpIndexTest, ShippedIndexPointsAtManualsWithEveryAnchor)
{
    // installed as the build installs it: the index beside the program, the manuals below
    test::TempDir program;
    std::filesystem::copy_file(KXR_SOURCE_DIR "/help/HELP.CXML", program / "HELP.CXML");
    // The index names its manuals relative to itself, so the folder has to appear beside the
    // copied file; a link avoids copying the manuals.
    std::filesystem::create_directory_symlink(KXR_SOURCE_DIR "/help", program / "help");
    const std::filesystem::path shipped = program / "HELP.CXML";
    for (int language = 0; language < 3; ++language) {
        const HelpAddress a = helpAddress(shipped, language, "");
        ASSERT_TRUE(a.open) << language << a.message;
        ASSERT_TRUE(a.address.starts_with("file://")) << a.address;
        std::ifstream page(a.address.substr(7));
        ASSERT_TRUE(page) << a.address;
        const std::string text { std::istreambuf_iterator<char>(page), std::istreambuf_iterator<char>() };
        // These are the anchors helpAnchor can give in the test above, without their "#". A new
        // anchor there needs an entry here and an id in the manual of each language.
        for (const char *id : { "axes", "axes_calibration", "axes_curves", "buttons", "led", "profile", "firmware" })
            EXPECT_NE(text.find(std::string("id=\"") + id + "\""), std::string::npos) << a.address << " " << id;
    }
}

} // namespace
} // namespace kxr
