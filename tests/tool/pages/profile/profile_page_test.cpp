/*
 * Drives the profile page through its click handlers and widgets, then checks what reaches the
 * profile document, files on disk and a simulated controller. Fixtures differ in what stands
 * behind the page: a connected window, an offline window, or a bare session without a main window.
 * Data runs from document to file or controller and back, so tests compare document snapshots,
 * file text, recorded requests and controller memory. Message boxes and file dialogs are replaced
 * by scripted answers, which must be in place before the click that raises them. Loops that reuse
 * a fixture drop the old window before building the next.
 */
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>

#include "core/files/file_io.h"
#include "core/files/preset_selection.h"
#include "core/profile/profile_document.h"
#include "core/profile/vocabulary.h"
#include "sim/scenario_json.h"
#include "tests/tool/session/session_fixture.h"
#include "tests/tool/shell/connected_window_fixture.h"
#include "tool/pages/lite/uFormLITE.h"
#include "tool/pages/profile/preset_pictures.h"
#include "tool/pages/profile/uFormHELP.h"
#include "tool/shell/uFormMain.h"

using namespace kxr;

namespace {

// Shared by the two tests that follow the option bytes to the controller. chooseProfile() fills
// the document without touching the device, and optionBytes() reads the result from controller
// memory, so a test can compare the bytes before and after a write.
class ProfileOptionsWrite : public test::ConnectedWindowTest {
protected:
    // what an import leaves: a side, no-twist, a base and grip the unfilled lists cannot show
    void chooseProfile(TFormMain &w)
    {
        ProfileDocument &doc = w.document();
        doc.select(selectControl("dev_pcb_new"), 9);
        doc.select(selectControl("dev_side"), 2);
        doc.setChecked(checkControl("dev_notwist"), true);
        choosePresetText(doc, PresetSelector::Base, vocab::kBaseKeys.text(13));
        choosePresetText(doc, PresetSelector::Grip, vocab::kGripKeys.text(19));
        choosePresetText(doc, PresetSelector::Panel, vocab::kPanelKeys.text(3));
    }
    // Copies addresses 1016 to 1022 in order, so index i stands for address 1016 + i: out[0] is
    // the panel byte, out[4] is 1020 (base) and out[6] is 1022 (PCB).
    std::array<std::uint8_t, 7> optionBytes() const
    {
        std::array<std::uint8_t, 7> out {};
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = m_backend->controller(0).memory()[1016 + i];
        return out;
    }
};

// Runs the same write under three flag settings. The option bytes must come first, from the
// highest address down, and the image must follow directly after them.
TEST_F(ProfileOptionsWrite, GoBeforeTheImageOnlyWhenAnImportAskedForThem)
{
    struct Case {
        const char *name;
        bool withOptions;
        bool withPcb;
        std::vector<std::uint16_t> optionWrites; // single-byte writes before the joystick stop, in order
    };
    const Case cases[] {
        { "no flag", false, false, {} },
        { "options", true, false, { 1020, 1018, 1017, 1016 } },
        { "options and PCB", true, true, { 1022, 1020, 1018, 1017, 1016 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own window and connection; otherwise the choices and flags set by
        // the previous case would still be in the document.
        m_window.reset();
        TFormMain &w = connectTo();
        // Taken after connecting but before the write, as the reference for the bytes that must
        // stay untouched: all seven without the flag, 1019 and 1021 with it.
        const auto before = optionBytes();
        chooseProfile(w);
        w.profile().setOptionFlags(c.withOptions, c.withPcb);
        // Switched on after the connection is up, because the checks index the list from zero and
        // the first write in it has to be one this click caused.
        controller().setRecording(true);
        w.btnWrite_MKClick();
        ASSERT_TRUE(m_messages.texts().isEmpty()) << m_messages.texts().join("|").toStdString();
        EXPECT_TRUE(m_outcomes.done(ProfileTransfer::Kind::Write));

        // Reads and other report kinds are dropped while the sending order is kept, so written[i]
        // is the i-th command sent to the controller.
        std::vector<sim::VirtualController::Request> written;
        for (const auto &r : controller().requests())
            if (!r.get && r.report == report::kCommandId)
                written.push_back(r);
        const std::size_t n = c.optionWrites.size();
        // Strictly greater, since written[n] is read after the loop. An assertion is needed here:
        // carrying on with a shorter list would index past its end.
        ASSERT_GT(written.size(), n);
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_EQ(written[i].command, 2) << i;
            EXPECT_EQ(written[i].address, c.optionWrites[i]) << i;
            EXPECT_EQ(written[i].length, 1) << i;
        }
        // With no flag n is 0, so the very first command must already be 13. With options and PCB
        // n is 5, and the image command is the sixth.
        EXPECT_EQ(written[n].command, 13) << "then the image, as ever";

        const auto after = optionBytes();
        if (!c.withOptions) {
            EXPECT_EQ(after, before);
            continue;
        }
        EXPECT_EQ(after[0], 3); // panel
        // The side sits in the low bits and no-twist in bit 4, so RIGHT with no-twist gives 2 + 16
        // = 18.
        EXPECT_EQ(after[1], 2 | (1 << 4)); // RIGHT, USB, no twist
        EXPECT_EQ(after[2], 19); // grip
        EXPECT_EQ(after[3], before[3]) << "1019 is not written";
        EXPECT_EQ(after[4], 13); // base
        EXPECT_EQ(after[5], before[5]) << "1021 is not written";
        // The document has PCB 9 selected in every case, so this shows that the flag decides
        // whether 1022 is written, not the selection.
        EXPECT_EQ(after[6], c.withPcb ? 9 : before[6]);
    }
}

TEST_F(ProfileOptionsWrite, SetWritesTheStagedBytesThroughTheLink)
{
    TFormMain &w = connectTo();
    chooseProfile(w);
    // Keeps the options flag as it stands and clears only the PCB flag, which is why 1022 is
    // absent from the expected writes although a PCB is selected.
    w.profile().setOptionFlags(w.profile().withOptions(), false);
    // Make has to come before Set, which sends the bytes Make staged. Recording starts between the
    // two, so the list holds the requests of Set alone.
    w.formHELP()->BtnProfileMakeClick();
    controller().setRecording(true);
    w.formHELP()->BtnProfileSetClick();
    ASSERT_TRUE(m_messages.texts().isEmpty()) << m_messages.texts().join("|").toStdString();
    std::vector<std::pair<std::uint16_t, std::uint8_t>> writes; // address, length
    for (const auto &r : controller().requests())
        if (!r.get && r.report == report::kCommandId)
            writes.emplace_back(r.address, r.length);
    // Compares the whole list, so an extra command, a merged multi-byte write or another order
    // fails, not just a missing address.
    EXPECT_EQ(writes,
        (std::vector<std::pair<std::uint16_t, std::uint8_t>> { { 1020, 1 }, { 1018, 1 }, { 1017, 1 }, { 1016, 1 } }))
        << "one byte at a time, the PCB byte only when asked for";
    const auto after = optionBytes();
    EXPECT_EQ(after[0], 3);
    EXPECT_EQ(after[1], 2 | (1 << 4));
    EXPECT_EQ(after[2], 19);
    EXPECT_EQ(after[4], 13);
    EXPECT_TRUE(w.joystickConnected()) << "option bytes alone need no restart";
}

// ---- profile files from the window

class ProfileFiles : public testing::Test, public test::MainWindowFixture {
protected:
    TFormHELP &page(TFormMain &w) { return *w.formHELP(); }
    // the dialog answers with `file` (empty: cancel) and remembers what it was asked
    void answerWith(TFormMain &w, const std::filesystem::path &file)
    {
        // The path is captured by value because the chooser is called later, when the parameter is
        // gone. Requests are stored even for a cancelled dialog, so tests can inspect what was
        // asked either way.
        page(w).setFileChooser([this, file](const TFormHELP::FileRequest &r) {
            m_requests.push_back(r);
            return file.empty() ? QString() : QString::fromStdString(file.string());
        });
    }
    // Sets values that a round trip could easily lose: an id that already carries its side (8065
    // is 0065 with LEFT added), a ticked box, a table row, and preset texts for base and grip.
    void fillSomeProfile(ProfileDocument &doc)
    {
        doc.setText(textControl("dev_name"), "KXR TEST STICK");
        doc.setText(textControl("dev_pid"), "0065");
        doc.select(selectControl("dev_side"), 1);
        doc.setText(textControl("dev_pid"), "8065");
        doc.setChecked(checkControl("dev_split"), true);
        doc.setCell(TableId::Buttons, 1, 1, "005");
        doc.setCell(TableId::Buttons, 1, 2, "Normal");
        doc.setCell(TableId::Buttons, 1, 3, "S2");
        doc.setCell(TableId::Buttons, 1, 4, "False");
        choosePresetText(doc, PresetSelector::Base, vocab::kBaseKeys.text(13));
        choosePresetText(doc, PresetSelector::Grip, vocab::kGripKeys.text(19));
    }

    std::vector<TFormHELP::FileRequest> m_requests;
    ScopedMessageAnswer m_messages;
};

TEST_F(ProfileFiles, ExportThenImportReproducesTheDocument)
{
    // Both file kinds must carry the same document, so every expectation in the loop applies to
    // the XML and the binary form alike.
    for (const char *name : { "p.xml", "p.bin" }) {
        SCOPED_TRACE(name);
        m_window.reset();
        TFormMain &w = open();
        fillSomeProfile(w.document());
        const auto file = m_dir / name;
        answerWith(w, file);
        page(w).btnWrite_PCClick();
        ASSERT_TRUE(m_messages.texts().isEmpty()) << m_messages.texts().join("|").toStdString();
        EXPECT_EQ(w.settings().configFile, file.string());

        // what the document says after one round is a fixed point: a second round changes nothing
        w.document().reset(); // an edit after the export: the import asks first (Discard)
        page(w).btnRead_PCClick();
        ASSERT_EQ(m_messages.texts(), QStringList { "The profile has changes that are not saved." });
        // Must be emptied before the next pass, which requires that its export raised no message.
        // For the same reason the second round below may not raise one either.
        m_messages.clear();
        // Taken after the import, not before the export, because the claim is that an imported
        // document survives another round unchanged, not that the first export keeps every detail.
        const ProfileDocument::State first = w.document().snapshot();
        EXPECT_EQ(w.document().text(textControl("dev_name")), "KXR TEST STICK");
        EXPECT_EQ(w.document().text(textControl("dev_pid")), "8065") << "the side is not added twice";
        EXPECT_EQ(w.document().selected(selectControl("dev_side")), 1);
        EXPECT_TRUE(w.document().checked(checkControl("dev_split")));
        EXPECT_EQ(w.document().cell(TableId::Buttons, 1, 1), "005");
        EXPECT_EQ(presetCode(w.document(), PresetSelector::Base), 13);
        EXPECT_EQ(presetCode(w.document(), PresetSelector::Grip), 19);
        EXPECT_EQ(w.document().selectedText(selectControl("pfl_base")), vocab::kBaseKeys.text(13))
            << "the list shows what the file says";
        EXPECT_TRUE(w.profile().withOptions());
        EXPECT_FALSE(w.profile().withPcb());

        // Export, import, export again: the file text is compared between the two exports, and the
        // document with the state after the first import. Either one alone could hide a value lost
        // on the other side.
        page(w).btnWrite_PCClick();
        const std::string written = readWholeFile(file, kxr::kXmlFileLimit).value();
        page(w).btnRead_PCClick();
        page(w).btnWrite_PCClick();
        EXPECT_EQ(readWholeFile(file, kxr::kXmlFileLimit).value(), written);
        EXPECT_TRUE(w.document().snapshot() == first);
    }
}

TEST_F(ProfileFiles, RefusedOrCancelledImportsLeaveTheDocumentAsItWas)
{
    TFormMain &w = open();
    fillSomeProfile(w.document());
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before any import opens it.
    std::ofstream(m_dir / "short.bin", std::ios::binary) << std::string(100, '\x01');
    std::ofstream(m_dir / "broken.xml") << "<KELDAR><GroupBox_ProfileUSB>";
    w.settings().configFile = (m_dir / "kept.xml").string();
    const ProfileDocument::State before = w.document().snapshot();

    // Four ways to fail: a binary file of just 100 bytes, XML whose elements are not closed, and
    // two names that this test does not create, one of them with an extension the dialogs do not
    // offer.
    for (const char *name : { "short.bin", "broken.xml", "missing.xml", "notes.txt" }) {
        SCOPED_TRACE(name);
        m_messages.clear();
        answerWith(w, m_dir / name);
        page(w).btnRead_PCClick();
        // the edits made offline are asked about first (Discard), then the file is refused
        ASSERT_EQ(m_messages.texts().size(), 2);
        EXPECT_EQ(m_messages.texts().front(), "The profile has changes that are not saved.");
        EXPECT_TRUE(m_messages.texts().back().startsWith("Error ")) << m_messages.texts().back().toStdString();
        // Comparing whole snapshots catches a partial import, where some fields were already
        // replaced before the error was found.
        EXPECT_TRUE(w.document().snapshot() == before);
        EXPECT_FALSE(w.profile().withOptions());
    }

    // a cancelled dialog changes nothing, the remembered file included
    w.settings().configFile = (m_dir / "kept.xml").string();
    m_messages.clear();
    answerWith(w, {});
    page(w).btnRead_PCClick();
    page(w).btnWrite_PCClick();
    // Two clicks but one message: the import asks about the edits before the dialog, while the
    // export raises no question.
    EXPECT_EQ(m_messages.texts(), QStringList { "The profile has changes that are not saved." });
    EXPECT_TRUE(w.document().snapshot() == before);
    EXPECT_EQ(w.settings().configFile, (m_dir / "kept.xml").string());
    // The remembered path was never created here, so its absence shows that the cancelled export
    // did not fall back to writing there.
    EXPECT_FALSE(std::filesystem::exists(m_dir / "kept.xml"));
}

TEST_F(ProfileFiles, DialogsOfferTheKindsOfTheRememberedFile)
{
    TFormMain &w = open();
    answerWith(w, {});
    // The upper-case extension is deliberate: the requests below must still report the suffix as
    // "bin" and preselect the binary filter.
    w.settings().configFile = (m_dir / "old.BIN").string();
    page(w).btnWrite_PCClick();
    page(w).btnRead_PCClick();
    // factory_mode comes from the settings file as it is loaded, and is never written to it
    w.BtnSetsSaveClick();
    {
        std::ifstream in(w.settingsFile().path);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto main = text.find("[MAIN]");
        ASSERT_NE(main, std::string::npos);
        // "[MAIN]" is six characters long, so the insertion point is directly behind the header
        // and the new key belongs to that section.
        text.insert(main + 6, "\nFactory=1");
        std::ofstream(w.settingsFile().path) << text;
    }
    w.BtnSetsLoadClick();
    ASSERT_EQ(w.state().factory_mode, 1);
    // Assigned after the load, so that a path read from the settings file cannot replace it before
    // the third dialog opens.
    w.settings().configFile = (m_dir / "old.hexe").string();
    page(w).btnWrite_PCClick();
    // Requests arrive in click order: export, import, then the export in factory mode. The size is
    // asserted first because the lines below index the list.
    ASSERT_EQ(m_requests.size(), 3u);
    EXPECT_TRUE(m_requests[0].save);
    EXPECT_EQ(m_requests[0].filters, QStringList({ "Universal XML exchange(*.xml)", "KXR binary config(*.bin)" }));
    EXPECT_EQ(m_requests[0].suffix, "bin");
    // Filter numbers count from zero: 1 is the binary entry of the two normal filters, and 2
    // further down is the EEPROM entry that appears as a third one in factory mode.
    EXPECT_EQ(m_requests[0].filter, 1);
    EXPECT_EQ(m_requests[0].title, "EXPORT PROFILE TO FILE");
    EXPECT_FALSE(m_requests[1].save);
    EXPECT_EQ(m_requests[1].title, "IMPORT PROFILE FROM FILE");
    EXPECT_EQ(m_requests[1].suffix, "bin");
    EXPECT_EQ(m_requests[2].filters.size(), 3);
    EXPECT_EQ(m_requests[2].filters.value(2), "KXR EEPROM Structure(*.hexe)");
    EXPECT_EQ(m_requests[2].suffix, "hexe");
    EXPECT_EQ(m_requests[2].filter, 2);
}

class ProfileApply : public test::ConnectedWindowTest { };

TEST_F(ProfileApply, TheQuestionWritesThroughTheWorkerOnYesOnly)
{
    // 1 stands for yes and -1 for a declined question. Both passes import the same way, so the
    // difference in the counts comes from the answer alone.
    for (int answer : { 1, -1 }) {
        SCOPED_TRACE(answer);
        m_window.reset();
        TFormMain &w = connectTo();
        const auto file = m_dir / "apply.xml";
        // Holds `file` by reference, so this chooser may be used only within the current pass of
        // the loop.
        w.formHELP()->setFileChooser(
            [&](const TFormHELP::FileRequest &) { return QString::fromStdString(file.string()); });
        w.document().select(selectControl("dev_pcb_new"), 9);
        w.formHELP()->btnWrite_PCClick();
        // Makes the document differ from the exported file, so the import that follows has
        // something to bring back.
        w.document().setText(textControl("dev_name"), "SOMETHING ELSE");
        // taken as saved, so only the apply question is asked (the unsaved-edits question has
        // its own tests)
        w.history().commit();
        w.profile().markSaved();

        m_messages.clear();
        m_messages.setAnswer(answer);
        // The counter is compared as a difference, so anything applied before the question does
        // not matter: yes must add exactly one, the other answer nothing.
        const int applied = controller().applyCount();
        w.formHELP()->btnRead_PCClick();
        ASSERT_FALSE(m_messages.texts().isEmpty());
        EXPECT_EQ(m_messages.texts().back(), "Apply the profile to the device?");
        EXPECT_EQ(controller().applyCount(), applied + (answer == 1 ? 1 : 0));
        EXPECT_EQ(m_outcomes.count(ProfileTransfer::Kind::Write), answer == 1 ? 1u : 0u);
        EXPECT_EQ(m_outcomes.done(ProfileTransfer::Kind::Write), answer == 1);
    }
}

// ---- identity fields

TEST_F(ProfileFiles, SideAndModeButtonsMoveTheIdAndMarkTheChoice)
{
    TFormMain &w = open();
    ProfileDocument &doc = w.document();
    doc.setText(textControl("dev_pid"), "0065");
    auto *left = page(w).findChild<QPushButton *>("btn_side_left");
    auto *right = page(w).findChild<QPushButton *>("btn_side_right");
    ASSERT_TRUE(left && right);
    // The side lives in the top digit of the hexadecimal id: LEFT adds 8000, so 0065 becomes 8065.
    left->click();
    EXPECT_EQ(doc.text(textControl("dev_pid")), "8065");
    EXPECT_TRUE(left->palette().color(QPalette::Button) == QColor("#ff0000"));
    // Changing sides must take the old mark off before adding the new one: 8065 becomes 4065,
    // whereas adding RIGHT on top would give C065.
    right->click();
    EXPECT_EQ(doc.text(textControl("dev_pid")), "4065");
    EXPECT_EQ(doc.selectedText(selectControl("dev_side")), "RIGHT");
    EXPECT_FALSE(left->palette().color(QPalette::Button) == QColor("#ff0000"));
    EXPECT_TRUE(right->palette().color(QPalette::Button) == QColor("#ff0000"));
    // A second click on the chosen side clears it, which returns the id to 0065 and the list to
    // its entry 0.
    right->click();
    EXPECT_EQ(doc.text(textControl("dev_pid")), "0065");
    EXPECT_EQ(doc.selected(selectControl("dev_side")), 0);

    page(w).btn_mode_outClick();
    EXPECT_EQ(doc.selectedText(selectControl("dev_mode")), "OUT Slave");
    EXPECT_TRUE(
        page(w).findChild<QPushButton *>("btn_mode_out")->palette().color(QPalette::Button) == QColor("#ff0000"));
    page(w).btn_mode_usbClick();
    EXPECT_EQ(doc.selectedText(selectControl("dev_mode")), "USB Joystick");
}

TEST_F(ProfileFiles, TypedKeysAreFilteredAndCut)
{
    TFormMain &w = open();
    w.formHELP()->show();
    w.formHELP()->raise();
    struct Case {
        const char *field;
        const char *start;
        const char *typed;
        const char *result;
    };
    // Each row shows one rule: ids stop at four characters, non-hexadecimal letters are dropped,
    // the name refuses a dot but keeps dash and brackets, and 28 typed characters are cut to 25.
    const Case cases[] {
        { "dev_vid", "", "33445", "3344" },
        { "dev_pid", "", "0g1", "01" },
        { "dev_name", "", "A.b-(c)", "Ab-(c)" },
        { "dev_name", "", "1234567890123456789012345678", "1234567890123456789012345" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        auto *edit = w.formHELP()->findChild<QLineEdit *>(c.field);
        ASSERT_TRUE(edit);
        // The start value goes in through the document, so the test also relies on the edit field
        // following it; text left over from an earlier row would spoil the result.
        w.document().setText(textControl(c.field), c.start);
        edit->setFocus();
        // Sends one key event per character, so the input filters run as they do for a user.
        // Setting the text directly would bypass a validator.
        QTest::keyClicks(edit, c.typed);
        EXPECT_EQ(edit->text().toStdString(), c.result);
        EXPECT_EQ(w.document().text(textControl(c.field)), c.result);
    }
}

// ---- the page alone on the session: no main window, the profile and its transfer behind it

TEST(ProfilePageAlone, AnImportAskedToGoToTheControllerIsWrittenThroughTheTransfer)
{
    test::TempDir dir;
    // Points the application data folder into the temporary directory. It stands before the
    // session fixture so that it is in force when that is built, and is undone after the fixture
    // is gone.
    test::ScopedEnv appData("LOCALAPPDATA", (dir.path() / "localappdata").string());
    auto scenario = sim::defaultScenario();
    scenario.controllers[0].buttons.clear();
    test::SessionFixture f(scenario);
    ToolSession &s = f.session();
    f.watchOutcomes();
    TFormHELP page(nullptr, s.profile, s.transfer);
    page.setDeviceController(&s.controller);
    page.setContext({ &f.settings, &s.connection.state(), &f.store });
    int asked = 0;
    // The page only asks for a write through this signal. With no main window present, the test
    // takes that part and starts the transfer, counting how often it was asked.
    QObject::connect(&page, &TFormHELP::writeToDeviceRequested, [&] {
        ++asked;
        s.transfer.write();
    });
    f.discover();
    f.poll(3); // the automatic read
    ASSERT_TRUE(f.outcomes.size() == 1 && f.outcomes[0].ok());

    // the controller's profile into a file, then that file, changed, back in
    const auto file = dir / "profile.xml";
    page.setFileChooser([&](const TFormHELP::FileRequest &) { return QString::fromStdString(file.string()); });
    page.btnWrite_PCClick();
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(s.profile.unsavedChanges()) << "the file is a saved point";
    std::string xml;
    {
        std::ifstream in(file);
        xml.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto at = xml.find("KXR Virtual Joystick");
    ASSERT_NE(at, std::string::npos);
    // Both names are exactly 20 characters long, so the replacement takes out the old name
    // completely and leaves the rest of the XML as it was.
    xml.replace(at, 20, "KXR Through The Page");
    std::ofstream(file) << xml;

    ScopedMessageAnswer yes;
    page.btnRead_PCClick();
    EXPECT_EQ(yes.texts(), QStringList { "Apply the profile to the device?" });
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(s.profile.withOptions()) << "an imported profile brings its option bytes along";
    // The first outcome is the automatic read after discovery and the second is the write caused
    // by the import, so a repeated or missing transfer shows in the count.
    ASSERT_EQ(f.outcomes.size(), 2u);
    EXPECT_EQ(f.outcomes[1].kind, ProfileTransfer::Kind::Write);
    EXPECT_TRUE(f.outcomes[1].ok()) << f.outcomes[1].message;
    const auto &memory = f.controller().memory();
    // Memory is searched as raw text, which proves the new name reached the controller itself and
    // not just the document.
    EXPECT_NE(std::string(memory.begin(), memory.end()).find("KXR Through The Page"), std::string::npos);
}

TEST(ProfilePageAlone, SetPcbWithoutAChoiceIsRefusedAndSaysWhy)
{
    test::SessionFixture f(sim::defaultScenario());
    ToolSession &s = f.session();
    f.watchOutcomes();
    TFormHELP page(nullptr, s.profile, s.transfer);
    page.setDeviceController(&s.controller);
    page.setContext({ &f.settings, &s.connection.state(), &f.store });
    f.discover();
    f.poll(3);
    // Removes the outcome of the automatic read, so that the single entry expected below can only
    // come from the PCB click.
    f.outcomes.clear();
    // Entry 0 means no choice was made. The transfer must still report an outcome, of kind Pcb and
    // refused, instead of returning silently.
    s.profile.document().select(selectControl("dev_pcb_new"), 0);
    page.BtnSetPCBClick();
    ASSERT_EQ(f.outcomes.size(), 1u);
    EXPECT_EQ(f.outcomes[0].kind, ProfileTransfer::Kind::Pcb);
    EXPECT_EQ(f.outcomes[0].result, ProfileTransfer::Result::Refused);
    EXPECT_EQ(f.notices, QStringList { "ERROR. Device PCB[f06]." });
    EXPECT_TRUE(s.connection.joystickConnected()) << "nothing restarted the controller";
}

} // namespace

TEST_F(ProfileApply, UnsavedEditsAreAskedAboutBeforeAFileReplacesThem)
{
    TFormMain &w = connectTo();
    const auto file = m_dir / "kept.xml";
    w.formHELP()->setFileChooser([&](const TFormHELP::FileRequest &) { return QString::fromStdString(file.string()); });
    // Exporting first gives the import a real file to read and makes the profile saved, so the
    // edit that follows is the only unsaved change.
    w.formHELP()->btnWrite_PCClick();
    w.document().setText(textControl("dev_name"), "EDITED");
    w.history().commit();
    ASSERT_TRUE(w.unsavedChanges());
    m_messages.clear();
    m_messages.setAnswer(-1); // Cancel: the file is not read
    w.formHELP()->btnRead_PCClick();
    ASSERT_EQ(m_messages.texts().size(), 1);
    EXPECT_EQ(w.document().text(textControl("dev_name")), "EDITED");
    EXPECT_TRUE(w.unsavedChanges());
}

// ---- the wizard on the page

class ProfileWizardPage : public test::ConnectedWindowTest {
protected:
    // Picks a list entry by its text. findText gives -1 for an unknown key and 0 is the first
    // entry, so requiring at least 1 rules out both. The assertions leave only this helper, so a
    // calling test carries on after a failure here.
    static void choose(TFormMain &w, const char *list, std::string_view key)
    {
        auto *box = w.formHELP()->findChild<QComboBox *>(list);
        ASSERT_NE(box, nullptr);
        const int at = box->findText(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
        ASSERT_GE(at, 1) << key;
        ASSERT_TRUE(box->isEnabled()) << list;
        // Moving the index from code does not emit activated, so the signal is sent by hand; page
        // code that listens for a user's pick would otherwise not run.
        box->setCurrentIndex(at);
        box->activated(at); // what a user's pick sends
    }
};

TEST_F(ProfileWizardPage, RefusesWithItsMessageAndBuildsWhatTheListsSay)
{
    TFormMain &w = connectTo();
    w.settings().autoSaveCalibration = false;
    // A precondition for the slave port checked at the end, which depends on the board the
    // controller reports.
    ASSERT_EQ(w.document().selectedText(selectControl("dev_pcb")), "KXR.CNT.V08");
    auto *create = w.formHELP()->findChild<QPushButton *>("BtnProfileWizard");
    ASSERT_TRUE(create && create->isEnabled());
    create->click();
    ASSERT_FALSE(m_messages.texts().isEmpty());
    EXPECT_EQ(m_messages.texts().back(), "ERROR. Select Base.");

    choose(w, "pfl_base", "[THROTTLE] KXR Sarvik-20R2");
    // Choosing a throttle base must rearrange the page at once: the grip picture goes and the
    // panel picture stays. isVisibleTo asks about the label relative to the page, so it works even
    // if the page itself is not on screen.
    EXPECT_FALSE(w.formHELP()->findChild<QLabel *>("img_grip")->isVisibleTo(w.formHELP()));
    EXPECT_TRUE(w.formHELP()->findChild<QLabel *>("img_panel")->isVisibleTo(w.formHELP()));
    choose(w, "pfl_grip", "[THROTTLE] KXR Sarvik-20R2 (5-Way Mode Modifier)");
    choose(w, "pfl_panel", "[PANEL] KXR Toska-30 Panel (OUT Slave mode)");
    w.formHELP()->btn_side_rightClick();
    m_messages.clear();
    create->click();
    EXPECT_TRUE(m_messages.texts().isEmpty()) << m_messages.texts().join("|").toStdString();
    const ProfileDocument &doc = w.document();
    EXPECT_EQ(doc.text(textControl("dev_name")), "KXR Throttle SV-20R2");
    // The id is written in hexadecimal: 405 is 0195, and RIGHT adds 4000, giving 4195.
    EXPECT_EQ(doc.text(textControl("dev_pid")), "4195"); // 405 + RIGHT
    EXPECT_EQ(doc.selectedText(selectControl("pfl_panel")), "[PANEL] KXR Toska-30 Panel (OUT Slave mode)");
    EXPECT_EQ(doc.digit(digitControl("sr_04_dat")), 7); // the V08's slave port
    EXPECT_FALSE(w.profile().withOptions());
}

TEST_F(ProfileWizardPage, LiteEditsAfterCreateProfileChangeTheirOwnRowOnly)
{
    TFormMain &w = connectTo();
    w.settings().autoSaveCalibration = false;
    auto *lite = w.formLITE();
    ASSERT_NE(lite, nullptr);
    choose(w, "pfl_base", "[FLIGHT BASE] KXR Sarvik-20");
    choose(w, "pfl_grip", "[FLIGHT GRIP] KXR Sarvik-20 (Standard, LH, BE, R)");
    w.formHELP()->findChild<QPushButton *>("BtnProfileWizard")->click();
    ASSERT_TRUE(m_messages.texts().isEmpty()) << m_messages.texts().join("|").toStdString();

    // the wizard wrote cells only; the view shows them
    ProfileDocument &doc = w.document();
    // Columns are looked up by caption, so the test does not depend on their position in the
    // table.
    const std::size_t dzLow = *doc.columnIndexByCaption(TableId::Axes, "DZ LOW");
    const std::size_t dzDyn = *doc.columnIndexByCaption(TableId::Axes, "DZ DYN");
    EXPECT_EQ(lite->osi_lite_dzb[1]->currentText(), "2%");
    EXPECT_EQ(lite->osi_lite_dzl[1]->currentText(), "2%");
    EXPECT_EQ(lite->osi_lite_dze[3]->currentText(), "5%");
    // The cell holds hundredths of a percent as text: "50" shows as 0.5, "200" as 2.0, and typing
    // 0.7 stores "70".
    EXPECT_DOUBLE_EQ(lite->osi_lite_ddz[3]->value(), 0.5);
    // an edit anywhere else shows too, beyond the 1.5 % the view once stopped at
    doc.setCell(TableId::Axes, 1, dzDyn, "200");
    EXPECT_DOUBLE_EQ(lite->osi_lite_ddz[1]->value(), 2.0);

    // Y's centre zone to 3 %, then Y's band: X keeps everything
    lite->osi_lite_dzl[2]->setCurrentIndex(3);
    lite->osi_lite_ddz[2]->setValue(0.7);
    EXPECT_EQ(doc.cell(TableId::Axes, 2, dzLow), "3%");
    EXPECT_EQ(doc.cell(TableId::Axes, 2, dzDyn), "70");
    for (const char *caption : { "DZ BEG", "DZ LOW", "DZ END" })
        EXPECT_EQ(doc.cell(TableId::Axes, 1, *doc.columnIndexByCaption(TableId::Axes, caption)), "2%") << caption;
    // Row 1 must keep the value set by hand above and row 3 the one from the wizard, which shows
    // that the edits to row 2 did not write the view's other rows back.
    EXPECT_EQ(doc.cell(TableId::Axes, 1, dzDyn), "200");
    EXPECT_EQ(doc.cell(TableId::Axes, 3, dzDyn), "50");
}

TEST_F(ProfileWizardPage, AutoSaveWritesTheSelectionAndRestoreBuildsItAgain)
{
    TFormMain &w = connectTo();
    // With this on, the wizard click alone must carry the choice into controller memory; no
    // separate write is clicked in this test.
    w.settings().autoSaveCalibration = true;
    choose(w, "pfl_base", "[FLIGHT BASE] KXR Sarvik-20");
    choose(w, "pfl_grip", "[FLIGHT GRIP] KXR Meridian VESK");
    w.formHELP()->btn_side_leftClick();
    m_messages.setAnswer(1); // the identity question of the write
    w.formHELP()->BtnProfileWizardClick();
    const auto memory = controller().memory();
    // No panel was chosen, so its byte is 0. The other bytes hold the list codes of the picks made
    // above.
    EXPECT_EQ(memory[1016], 0);
    EXPECT_EQ(memory[1017], 1); // LEFT
    EXPECT_EQ(memory[1018], 1); // VESK
    EXPECT_EQ(memory[1020], 1); // Sarvik-20
    const std::string pid = w.document().text(textControl("dev_pid"));
    EXPECT_EQ(pid, "8068");
}

TEST_F(ProfileWizardPage, RestoreReadsTheOptionBytesAndBuildsTheirProfile)
{
    TFormMain &w = connectTo();
    w.settings().autoSaveCalibration = false;
    const std::string pid = "8068"; // Sarvik-20 with the VESK, LEFT
    // Listed in address order from 1016: panel 0, side 1, grip 1, then 1019, base 1, 1021 and PCB
    // 9. They are placed in memory after connecting, so the restore has to read them afresh
    // instead of using what the connection fetched.
    const std::array<std::uint8_t, 7> stored { 0, 1, 1, 255, 1, 255, 9 };
    std::copy(stored.begin(), stored.end(), controller().memory().begin() + 1016);
    w.formHELP()->RestoreCurrentProfile();
    EXPECT_EQ(w.document().text(textControl("dev_pid")), pid);
    EXPECT_EQ(w.document().selectedText(selectControl("pfl_grip")), "[FLIGHT GRIP] KXR Meridian VESK");
    EXPECT_EQ(w.state().hwd_report_profile_grip, 1);
}

TEST_F(ProfileWizardPage, BatchWithoutDescriptionSaysSo)
{
    TFormMain &w = connectTo();
    w.formHELP()->setFileChooser([&](const TFormHELP::FileRequest &r) {
        // Folder selection goes through the same chooser as the file dialogs, and pickFolder tells
        // the two apart. The folder handed back holds no description file made by this test.
        EXPECT_TRUE(r.pickFolder);
        EXPECT_EQ(r.title, "Select folder where to place files");
        return QString::fromStdString(m_dir.path().string());
    });
    w.formHELP()->BtnMakeEEPROMClick();
    ASSERT_FALSE(m_messages.texts().isEmpty());
    EXPECT_EQ(m_messages.texts().back(), "File not exists");
}

// The preset pictures are drawn when the page shows: a base chosen while it was hidden is the
// one shown, and choosing another while it shows redraws at once.
TEST_F(ProfileFiles, PresetPicturesFollowTheBaseWhetherThePageShowsOrNot)
{
    TFormMain &w = open();
    ProfileDocument &doc = w.document();
    // Compared as images because QPixmap offers no comparison by content.
    const auto picture = [&] { return page(w).findChild<QLabel *>("img_base")->pixmap().toImage(); };
    const auto expected = [&] {
        const auto index = vocab::kBaseKeys.indexOf(doc.selectedText(selectControl("pfl_base")));
        return presetPicture(PresetPictureList::Base, index).toImage();
    };
    // The document is changed first and the handler called after it, since the handler works from
    // the selection the document then holds.
    const auto choose = [&](std::size_t item) {
        doc.select(selectControl("pfl_base"), item);
        page(w).pfl_baseChange();
    };
    // Leaves the profile page so that the first choice happens while it is hidden. Processing
    // events lets the page change take effect before the next step.
    w.img_axsClick();
    QApplication::processEvents();
    choose(1);
    w.img_hlpClick();
    QApplication::processEvents();
    EXPECT_TRUE(picture() == expected());
    choose(2);
    EXPECT_TRUE(picture() == expected());
}
