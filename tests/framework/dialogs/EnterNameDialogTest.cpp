// The name-entry dialog from the shipped cfg/dentername.cfg: its limit, the
// checks of a new name with their messages and timing, the location kind,
// and a picture of the dialog.

#include "framework/dialogs/DialogTestSupport.h"

#include "dialogs/ConfigFileEnterNameDialog.h"
#include "dialogs/EnterNameDialog.h"
#include "foundation/ConfigFile.h"
#include "framework/media/CanvasTestSupport.h"

using namespace dialogtest;

namespace {

// Drives the name-entry dialog through its public calls and checks what it shows and reports. The
// fixture reads the skin first and then the dialog's reader, which takes the skin, and Make builds
// a dialog from that reader with a list of used names and the fixture's listener. The tests then
// put text in directly or type it as key events, ask for the close check, and read the info line
// that carries the messages. The tests of timing and typing let the dialog settle before they act.
// Dialogs are deleted before the reader and the skin.
class EnterName : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        _skin.reset(new ConfigFile("cfg/skin.cfg"));
        _reader.reset(new ConfigFileEnterNameDialog("cfg/dentername.cfg", _skin.get(), false));
    }
    void TearDown() override
    {
        // Dialogs go while the reader and the skin they were built from still exist. The base
        // TearDown calls this again, which then finds an empty list.
        DeleteDialogs();
        _reader.reset();
        _skin.reset();
        DialogTest::TearDown();
    }
    EnterNameDialog* Make(const std::vector<std::string>& used, bool location = false)
    {
        EnterNameDialog* dialog =
            location ? new EnterNameDialog(_reader.get(), Scene(), 2, "", used, "", &_listener)
                     : new EnterNameDialog(_reader.get(), Scene(), 2, "", used, &_listener);
        // Registered before Init and Show, so that DeleteDialogs takes it out of the scene and
        // frees it however the test ends. Callers must not delete it.
        Keep(dialog);
        dialog->Init(_reader.get(), "dialog");
        EXPECT_TRUE(dialog->Show(0, 0, -1, -1, false, 200));
        return dialog;
    }
    std::unique_ptr<ConfigFile> _skin;
    std::unique_ptr<ConfigFileEnterNameDialog> _reader;
    RecordingListener _listener;
};

TEST_F(EnterName, TheNameLimitIsForcedBetweenOneAndTwelve)
{
    const std::string shipped = testsupport::ReadFile("cfg/dentername.cfg");
    struct Case {
        const char* line;
        int limit;
    };
    int n = 0;
    // Below the range gives 1 and above it 12: 0 becomes 1, 40 becomes 12, and 7 stays. With the
    // line taken out altogether the limit is 1, not 12.
    for (const Case& c : {Case{"limit=0", 1}, Case{"limit=40", 12}, Case{"limit=7", 7}, Case{"", 1}}) {
        std::string text = shipped;
        // "limit=12" is eight characters long. If the shipped file no longer had it, find would
        // give npos and replace would throw, so a case cannot run on an unchanged copy.
        text.replace(text.find("limit=12"), 8, c.line);
        const std::string path = _dir.File("dn" + std::to_string(++n) + ".cfg");
        testsupport::WriteFile(path, text);
        ConfigFileEnterNameDialog reader(path, _skin.get(), false);
        EXPECT_EQ(reader.textInput.limit, c.limit) << c.line;
    }
    EXPECT_EQ(_reader->textInput.limit, 12);
}

TEST_F(EnterName, ANameMustBeFilledNewAndValid)
{
    EnterNameDialog* dialog = Make({"bob", " anna"});
    EXPECT_EQ(dialog->GetNameInput()->GetID(), 6);
    EXPECT_EQ(dialog->GetHint(), "Up to 12 letters, digits and blanks.");
    EXPECT_EQ(dialog->GetInfoText()->GetText(), "") << "nothing until the first message";
    struct Case {
        const char* name;
        bool accepted;
        const char* message;
    };
    const Case cases[] = {
        {"   ", false, "Please type a name."},
        {"BOB", false, "That name is already taken."},
        {"bob ", false, "That name is already taken."},
        {"anna", false, "That name is already taken."}, // a listed " anna" is the same player
        {" Cleo ", true, ""},                           // blanks at the ends are no part of the name
        {"a-b", false, "Please type a name."},
        // The program's own files in the user folder bear these names.
        {"players", false, "That name is already taken."},
        {"game", false, "That name is already taken."},
        {"sweeps", false, "That name is already taken."},
        {"scores", false, "That name is already taken."},
        {" Scores ", false, "That name is already taken."},
        {"Cleo", true, ""},
    };
    for (const Case& c : cases) {
        dialog->SetTextInputString(c.name);
        // Emptied before each check, so that a message left by the row before cannot pass for this
        // row's, and an accepted name shows that it wrote none.
        dialog->GetInfoText()->SetText("");
        EXPECT_EQ(dialog->ValidateCloseDialog(1), c.accepted) << c.name;
        EXPECT_EQ(dialog->GetInfoText()->GetText(), c.message) << c.name;
    }
    EXPECT_EQ(dialog->GetTextInputString(), "Cleo") << "the name is taken without its blanks";
}

TEST_F(EnterName, ASecondMessageRestartsTheTwoSecondsAndThenTheHintReturns)
{
    EnterNameDialog* dialog = Make({});
    Settle();
    // Times count from here, after the attach block. The first message comes at 0 and the second
    // at 1000, each good for 2000 ms. At 2500 the first would have run out, so text still there
    // belongs to the second, which ends at 3000; by 3100 the hint is back.
    const Uint32 first = Now();
    dialog->ValidateCloseDialog(1);
    StepTo(first + 1000, 10);
    dialog->ValidateCloseDialog(1);
    StepTo(first + 2500, 10);
    EXPECT_EQ(dialog->GetInfoText()->GetText(), "Please type a name.") << "still the second message";
    StepTo(first + 3100, 10);
    EXPECT_EQ(dialog->GetInfoText()->GetText(), dialog->GetHint());
    EXPECT_EQ(dialog->GetInfoText()->GetShadowDepth(), 1);
}

TEST_F(EnterName, TheLocationKindChecksTheNameFirstThenTheLocation)
{
    // The game ships the name-only kind; this copy adds the location's sections.
    const std::string path = _dir.File("dnloc.cfg");
    testsupport::WriteFile(path,
                           testsupport::ReadFile("cfg/dentername.cfg") +
                               "[bodytextlocation]\nstr=Where do you live?\npos=20,150\ndim=320,20\n"
                               "font=fonts/DejaVuSans.ttf\n"
                               "[textinputlocation]\npos=40,176\ndim=280,30\nfont=fonts/DejaVuSans.ttf\n");
    // Make builds from whatever _reader holds, so the reader is exchanged before the dialog is
    // made. The old one can go here because no dialog has been built from it yet.
    _reader.reset(new ConfigFileEnterNameDialog(path, _skin.get(), false));
    EnterNameDialog* dialog = Make({}, true);
    ASSERT_NE(dialog->GetLocationInput(), nullptr);
    // Both checks would have something to say in turn: with the name empty and the location filled
    // the name's message comes, and only a good name lets the empty location be noticed.
    dialog->SetTextInputString("");
    dialog->GetLocationInput()->SetText("Kestrov");
    EXPECT_FALSE(dialog->ValidateCloseDialog(1));
    EXPECT_EQ(dialog->GetInfoText()->GetText(), "Please type a name.");
    dialog->SetTextInputString("Dara");
    dialog->GetLocationInput()->SetText("");
    EXPECT_FALSE(dialog->ValidateCloseDialog(1));
    EXPECT_EQ(dialog->GetInfoText()->GetText(), "Please type a location.");
    dialog->GetLocationInput()->SetText("  ");
    EXPECT_TRUE(dialog->ValidateCloseDialog(1)) << "blanks pass the location check";
}

TEST_F(EnterName, TheShippedDialogTakesANameAndClosesOnOk)
{
    EnterNameDialog* dialog = Make({"bob"});
    Image backdrop(std::string("images/background.png"));
    Scene()->SetBackground(&backdrop);
    Settle();
    // Each character goes in both as key and as character code with no modifier, so the capital K
    // comes from the values passed and not from a shift state.
    for (char c : std::string("Kai"))
        dialog->KeyDown(static_cast<SDLKey>(c), KMOD_NONE, static_cast<unsigned short>(c), true);
    RunFor(500, 10);
    canvastest::SavePng(_manager->GetSurface(), testsupport::OutputDir() + "/dialog_entername.png");
    EXPECT_EQ(dialog->GetTextInputString(), "Kai");
    ASSERT_NE(dialog->GetEnterKeyItem(), nullptr);
    EXPECT_TRUE(dialog->EnterKeyPressed());
    // The first line in the log already has the whole name, so typing reported nothing letter by
    // letter. It reads dialog 2, item 6, state 0.
    EXPECT_EQ(_listener.log.front(), "text 2 6 0 Kai");
    // The backdrop is a local, and TearDown still runs animation cycles on the scene, so the scene
    // must let go of it before the test returns.
    Scene()->SetBackground(nullptr);
}

} // namespace
