// The tell-a-friend dialog from the shipped cfg/dtellfriend.cfg: its items,
// the address check with its message, its confirmation section, and the
// menu dialog built from a section alone.

#include "framework/dialogs/DialogTestSupport.h"

#include "dialogs/ConfigFileLoginDialog.h"
#include "dialogs/ConfigFileTellAFriendDialog.h"
#include "dialogs/MenuDialog.h"
#include "dialogs/TellAFriendDialog.h"
#include "foundation/ConfigFile.h"
#include "framework/media/CanvasTestSupport.h"

using namespace dialogtest;

namespace {

// Each object here holds a plain pointer to the one made before it: the reader gets the skin, the
// dialogs get the reader. That fixes the order: skin first when building, dialogs first when
// taking down.
class TellAFriend : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        _skin.reset(new ConfigFile("cfg/skin.cfg"));
        _reader.reset(new ConfigFileTellAFriendDialog("cfg/dtellfriend.cfg", _skin.get(), false));
    }
    void TearDown() override
    {
        // The dialogs go while the reader they were built from is still alive, and the reader goes
        // before its skin.
        DeleteDialogs();
        _reader.reset();
        _skin.reset();
        DialogTest::TearDown();
    }
    TellAFriendDialog* Make()
    {
        // The 10 given here comes back as the id of the first input; the second input is expected
        // to have 11.
        TellAFriendDialog* dialog = Keep(new TellAFriendDialog(_reader.get(), Scene(), 10, nullptr));
        dialog->Init(_reader.get(), "dialog");
        EXPECT_TRUE(dialog->Show(0, 0, -1, -1, false, 200));
        return dialog;
    }
    std::unique_ptr<ConfigFile> _skin;
    std::unique_ptr<ConfigFileTellAFriendDialog> _reader;
};

TEST_F(TellAFriend, TheFriendsAddressIsCheckedAndARejectionShowsOnItsLabel)
{
    TellAFriendDialog* dialog = Make();
    ASSERT_TRUE(dialog->GetFromInput() && dialog->GetToInput());
    EXPECT_EQ(dialog->GetFromInput()->GetID(), 10);
    EXPECT_EQ(dialog->GetToInput()->GetID(), 11);
    EXPECT_EQ(dialog->GetFocusedInput(), dialog->GetFromInput());
    EXPECT_FALSE(dialog->GetToInput()->AlphaNumericOnly()) << "any printable character";
    EXPECT_EQ(dialog->GetTitleItem()->GetText(), "Tell a Friend");
    struct Case {
        const char* address;
        bool accepted;
    };
    for (const Case& c :
         {Case{"a@b.c", true}, Case{"a.b@c", true}, Case{" x@y.z ", true}, Case{"@a.b", false},
          Case{"ab", false}, Case{"a@b", false}, Case{"   ", false}, Case{"", false}}) {
        // The label is put back for each case because a rejection overwrites it. Otherwise "ab"
        // would find the message left by "@a.b" and pass even if its own check wrote nothing.
        dialog->GetToLabel()->SetText("Your friend's e-mail:");
        dialog->GetToInput()->SetText(c.address);
        EXPECT_EQ(dialog->CheckEMail(), c.accepted) << c.address;
        EXPECT_EQ(dialog->GetToLabel()->GetText(),
                  c.accepted ? "Your friend's e-mail:" : "Please check your friend's address.")
            << c.address;
    }
    // The input still holds the empty text of the last case, which the check has just rejected, so
    // the dialog closes in spite of a bad address.
    EXPECT_TRUE(dialog->ValidateCloseDialog(1)) << "OK always closes";
}

TEST_F(TellAFriend, TheDialogAndItsConfirmationAreDrawnFromTheShippedFile)
{
    TellAFriendDialog* dialog = Make();
    Image backdrop(std::string("images/background.png"));
    Scene()->SetBackground(&backdrop);
    // The keys are sent to the dialog, not to an input; they end up in the sender's field because
    // that one has the focus after Show.
    for (const char* c = "me@home.org"; *c; ++c)
        dialog->KeyDown(static_cast<SDLKey>(*c), KMOD_NONE, static_cast<unsigned short>(*c), false);
    EXPECT_EQ(dialog->GetFrom(), "me@home.org");
    RunFor(700, 10); // past the fade-in, which counts time, not frames
    canvastest::SavePng(_manager->GetSurface(), testsupport::OutputDir() + "/dialog_tellfriend.png");
    // The first dialog is removed before the second is built, so that the second picture holds the
    // confirmation alone.
    DeleteDialogs();

    MenuDialog* confirmation = Keep(new MenuDialog(_reader.get(), Scene(), 11, nullptr, 0));
    confirmation->Init(_reader.get(), "confirmation");
    ASSERT_TRUE(confirmation->Show(0, 0, -1, -1, false, 200));
    EXPECT_EQ(confirmation->GetButtons().size(), 1u) << "only what its section names";
    EXPECT_GT(confirmation->GetTextItemCount(), 0);
    RunFor(700, 10); // past the fade-in, which counts time, not frames
    canvastest::SavePng(_manager->GetSurface(),
                        testsupport::OutputDir() + "/dialog_tellfriend_confirmation.png");
    // The backdrop is a local image and the scene was given its address, so the scene has to let
    // go of it before the test returns.
    Scene()->SetBackground(nullptr);
}

TEST_F(TellAFriend, TheLoginReaderReadsTheThirdLabelAndItsTexts)
{
    const std::string path = _dir.File("dlogin.cfg");
    // The [text] section leaves out one text on purpose; the last check reads it.
    testsupport::WriteFile(path, "[info3]\npos=5,6\nwidth=70\nfont=fonts/DejaVuSans.ttf\n"
                                 "[text]\ntitle=Log in\nusername=Name:\npassword=Password:\n");
    ConfigFileLoginDialog reader(path, _skin.get(), false);
    EXPECT_EQ(reader.info3.pos.x, 5);
    EXPECT_EQ(reader.info3.width, 70);
    EXPECT_NE(reader.info3.font, nullptr);
    EXPECT_EQ(reader.userName, "Name:");
    EXPECT_EQ(reader.password, "Password:");
    EXPECT_EQ(reader.notValid, "0") << "a missing text reads as 0";
}

} // namespace
