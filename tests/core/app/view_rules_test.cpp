/*
 * Checks the rules that turn the state of the program into what the window shows, and the checks
 * that can stop a start. A ViewState holding view, connections, mode flags and wanted page goes
 * into layoutFor, which returns the pages to show and hide, the visible page images and the window
 * height. The startup tests pass lambdas to startupBlockers in place of real locks, so a set of
 * held names or a fixed answer plays the other programs.
 */
#include "core/app/view_rules.h"
#include <algorithm>

#include <gtest/gtest.h>
#include <set>

#include "core/app/startup_checks.h"

using kxr::layoutFor;
using kxr::ViewState;

// Each row is a state and the exact list of pages expected, in order. An empty page name gives the
// first page of the view: FormAXS in the full one, FormLITE in the simplified one.
TEST(ViewRules, PageShownPerViewAndConnection)
{
    struct Case {
        bool lite;
        bool joy;
        bool boot;
        const char *page;
        std::vector<std::string> shown;
    };
    // With no joystick the wanted page is not shown, and a connected bootloader adds FormFMW on
    // its own. FormHELP with LITE on and the bootloader alone therefore gives just FormFMW.
    const Case cases[] = {
        { false, true, false, "FormAXS", { "FormAXS" } },
        { false, true, false, "FormLITE", { "FormAXS" } },
        { false, true, false, "FormBTN", { "FormBTN" } },
        { true, true, false, "FormAXS", { "FormLITE" } },
        // no Lite form for buttons or LEDs, whose page buttons LITE hides: the simplified axes
        { true, true, false, "FormBTN", { "FormLITE" } },
        { true, true, false, "FormOUT", { "FormLITE" } },
        { true, true, false, "FormHELP", { "FormHELP" } },
        { false, false, false, "FormAXS", {} },
        { false, true, false, "", { "FormAXS" } },
        { true, true, false, "", { "FormLITE" } },
        { false, true, true, "FormAXS", { "FormAXS", "FormFMW" } }, // bootloader page comes last
        { true, false, true, "FormHELP", { "FormFMW" } },
    };
    for (const auto &c : cases) {
        ViewState s;
        s.lite = c.lite;
        s.joystickConnected = c.joy;
        s.bootloaderConnected = c.boot;
        s.page = c.page;
        EXPECT_EQ(layoutFor(s).pagesShown, c.shown) << c.lite << " " << c.page;
        const auto &hidden = layoutFor(s).pagesHidden;
        // True when the wanted page is listed as hidden, so that it does not stay visible under
        // the one that replaces it.
        const bool leftBehind = std::find(hidden.begin(), hidden.end(), c.page) != hidden.end();
        // That is expected for the buttons and LEDs pages in LITE with a joystick. The name is
        // wrapped in std::string because == on two char pointers would compare addresses.
        EXPECT_EQ(leftBehind, c.lite && c.joy && (std::string(c.page) == "FormBTN" || std::string(c.page) == "FormOUT"))
            << c.lite << " " << c.page;
    }
}

TEST(ViewRules, ImagesColoursAndHeight)
{
    ViewState s;
    s.lite = true;
    auto lite = layoutFor(s);
    EXPECT_TRUE(lite.imgLite);
    EXPECT_FALSE(lite.imgAxs || lite.imgBtn || lite.imgOut);
    EXPECT_TRUE(lite.liteButtonRed);
    EXPECT_FALSE(lite.profileResetVisible);
    EXPECT_EQ(lite.windowHeight, 760);

    // The same state is reused, so the differences come from leaving LITE and turning debug on.
    s.lite = false;
    s.debug = true;
    auto pro = layoutFor(s);
    EXPECT_FALSE(pro.imgLite);
    EXPECT_TRUE(pro.imgAxs && pro.imgBtn && pro.imgOut && pro.imgHlp && pro.imgFmw);
    EXPECT_EQ(pro.windowHeight, 880);
}

TEST(ViewRules, DeviceWithoutProfileOnlyGetsProfileAndFirmware)
{
    ViewState s;
    s.joystickConnected = true;
    s.defaultSet = true;
    s.page = "FormBTN";
    auto l = layoutFor(s);
    EXPECT_FALSE(l.imgLite || l.imgAxs || l.imgBtn || l.imgOut);
    EXPECT_TRUE(l.imgHlp && l.imgFmw);
    // The wanted page was FormBTN; without a profile the profile page takes its place.
    EXPECT_EQ(l.pagesShown.back(), "FormHELP");

    s.debug = true; // debug keeps everything reachable
    EXPECT_TRUE(layoutFor(s).imgAxs);
}

TEST(ViewRules, RuleTableNamesKnownPagesAndConditionsHold)
{
    // FormMain is added by hand because rules may name the main window, which is not in the page
    // list.
    std::set<std::string> pages(std::begin(kxr::kPageNames), std::end(kxr::kPageNames));
    pages.insert("FormMain");
    std::set<std::pair<std::string, std::string>> seen;
    for (const auto &r : kxr::viewRules()) {
        EXPECT_TRUE(pages.count(r.page)) << r.page;
        // insert reports false for a repeated pair. A control may have several rules on a page as
        // long as their effects differ.
        EXPECT_TRUE(seen.insert({ std::string(r.page) + ":" + r.control, std::to_string(int(r.effect)) }).second)
            << r.control;
    }
    ViewState s;
    s.factoryMode = 2;
    EXPECT_TRUE(kxr::holds(kxr::ViewCondition::Factory, s));
    // Debug and automatic saving keep the values of a new ViewState; only factoryMode was set.
    EXPECT_TRUE(kxr::holds(kxr::ViewCondition::NotDebug, s));
    EXPECT_FALSE(kxr::holds(kxr::ViewCondition::NotAutoSaveCalibration, s));
    EXPECT_EQ(kxr::pageForImage("img_hlp"), "FormHELP");
    // An image that belongs to no page gives an empty name.
    EXPECT_EQ(kxr::pageForImage("img_x"), "");
}

TEST(StartupChecks, EveryBlockerIsReportedInOrder)
{
    std::set<std::string> held = { "KXR_SHIFT", "KXR_LINK" };
    auto exists = [&](const std::string &n) { return held.count(n) > 0; };
    // Behaves like a lock: the first call for a name adds it and succeeds, a second call for it
    // fails.
    auto acquire = [&](const std::string &n) { return held.insert(n).second; };
    EXPECT_EQ(kxr::startupBlockers(exists, acquire),
        (std::vector<std::string> {
            "Please close program 'KXR Shift Tool'.", "Please close program 'KXR Link Tool'." }));
    // the first copy now holds the tool's mutex
    const auto ownOnly = [&](const std::string &n) { return n == "KXR-JOY-20240124" && held.count(n) > 0; };
    // The first call has left the tool's own name in the set, so acquiring it fails now. ownOnly
    // hides the two other programs, which leaves one message.
    EXPECT_EQ(kxr::startupBlockers(ownOnly, acquire), (std::vector<std::string> { "The program already running." }));
}

// A lock that cannot be taken while no other copy holds it is not "already running": the
// message says what stands in the way.
TEST(StartupChecks, ALockThatCannotBeTakenIsNotAnotherCopy)
{
    // Refuses each lock, so the message depends on whether another copy is seen and on the
    // obstacle text.
    const auto never = [](const std::string &) { return false; };
    struct Case {
        bool anotherCopy;
        std::string obstacle;
        std::string message;
    };
    // Another copy outranks an obstacle: with both present the obstacle is not mentioned. It is
    // told when no copy is seen, with a full stop added at its end.
    const Case cases[] = {
        { true, "", "The program already running." },
        { true, "can't make the lock file /run/user/1000/kxr/KXR-JOY-20240124.lock: Permission denied",
            "The program already running." },
        { false, "can't make the lock file /run/user/1000/kxr/KXR-JOY-20240124.lock: Permission denied",
            "The program cannot start: can't make the lock file /run/user/1000/kxr/KXR-JOY-20240124.lock: "
            "Permission denied." },
        // the other copy let go in between: nothing to tell but the old text
        { false, "", "The program already running." },
    };
    for (const Case &c : cases) {
        // Answers for the tool's own lock name alone, so no message about another program joins
        // the one expected.
        const auto exists = [&](const std::string &n) { return c.anotherCopy && n == "KXR-JOY-20240124"; };
        const auto obstacle = [&](const std::string &) { return c.obstacle; };
        EXPECT_EQ(kxr::startupBlockers(exists, never, obstacle), std::vector<std::string> { c.message }) << c.obstacle;
    }
}
