// The quit question (OK quits with 0, Enter and Cancel only close) and the
// play-mode dialog (48 normal, 49 relaxed, 50 close; without a player the
// variant waits for the player-profile dialog).

#include "game/dialogs/GameDialogTestSupport.h"

#include "app/Application.h"
#include "dialogs/PlayDialog.h"
#include "dialogs/QuitDialog.h"

using namespace gamedialogtest;

namespace {

class QuitQuestion : public GameDialogTest {
protected:
    // Builds the question with the id 4 and shows it. The check on Show is an EXPECT because an
    // ASSERT cannot be used in a function that returns a value.
    QuitDialog* Make()
    {
        ConfigFile* cfg = Layout("cfg/dquit.cfg");
        QuitDialog* dialog = Keep(new QuitDialog(nullptr, nullptr, cfg, Scene(), 4, nullptr, &_listener));
        dialog->Init(cfg, "dialog");
        EXPECT_TRUE(dialog->Show(0, 0, -1, -1, false, 200));
        // Without a fade-out a closed dialog leaves the scene within the 50 ms the tests wait.
        dialog->SetFadeOutTime(0);
        return dialog;
    }
    dialogtest::RecordingListener _listener;
};

// Each test runs in a process of its own: a quit cannot be taken back.
TEST_F(QuitQuestion, OkWithItsOwnIdQuitsWithZero)
{
    QuitDialog* dialog = Make();
    ASSERT_NE(dialog->GetItemByID(1), nullptr);
    EXPECT_EQ(dialog->GetItemByID(1)->GetExit(), 1);
    EXPECT_EQ(dialog->GetItemByID(2)->GetExit(), 2);
    EXPECT_EQ(dialog->GetEscKeyItem(), dialog->GetItemByID(2));
    ASSERT_FALSE(Application::IsQuitting());
    // Both numbers matter: 4 is the dialog's own id and 1 is the OK button.
    dialog->DialogButtonClicked(4, 1, 0);
    EXPECT_TRUE(Application::IsQuitting());
    EXPECT_EQ(Application::GetQuitCode(), 0);
    EXPECT_EQ(_played, Log{"AU_DIALOG_SELECT"});
}

TEST_F(QuitQuestion, EnterCancelAndOtherIdsOnlyClose)
{
    QuitDialog* dialog = Make();
    RunFor(700); // past the fade-in: a fading dialog takes no input
    // OK under a foreign id and Cancel under the right one. Each plays the select sound, but
    // neither may quit.
    dialog->DialogButtonClicked(5, 1, 0);
    dialog->DialogButtonClicked(4, 2, 0);
    EXPECT_EQ(_played.size(), 2u);
    // Cleared so that the sound of the Enter key is counted alone.
    _played.clear();
    EXPECT_TRUE(dialog->EnterKeyPressed());
    RunFor(50);
    EXPECT_FALSE(Application::IsQuitting());
    EXPECT_NE(Scene()->GetDialog(), dialog);
    EXPECT_EQ(_played, Log{"AU_DIALOG_SELECT"});
    // Enter is reported as the dialog running out, not as a press of OK, which is why it closes
    // without quitting.
    EXPECT_NE(std::find(_listener.log.begin(), _listener.log.end(), "timesup 4"), _listener.log.end());
}

class PlayMode : public GameDialogTest {
protected:
    // The play-mode dialog gets the id 6 and the fake script, which records what the buttons ask
    // of the game.
    PlayDialog* Make()
    {
        ConfigFile* cfg = Layout("cfg/dplay.cfg");
        PlayDialog* dialog = Keep(
            new PlayDialog(nullptr, &_script, nullptr, cfg, nullptr, nullptr, Scene(), 6, nullptr, nullptr));
        dialog->Init(cfg, "dialog");
        EXPECT_TRUE(dialog->Show(0, 0, -1, -1, false, 200));
        return dialog;
    }
    // Must stay declared before the script, which is given its address: members are built in this
    // order and destroyed in reverse.
    GameTime _clock;
    FakeScript _script{&_clock};
};

TEST_F(PlayMode, ThreeButtonsInTheirPlaces)
{
    PlayDialog* dialog = Make();
    DialogItem* normal = dialog->GetItemByID(48);
    DialogItem* relaxed = dialog->GetItemByID(49);
    DialogItem* close = dialog->GetItemByID(50);
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(relaxed, nullptr);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(normal->GetX(), 64);
    EXPECT_EQ(normal->GetY(), 60);
    EXPECT_EQ(relaxed->GetX(), 338);
    EXPECT_EQ(relaxed->GetY(), 80);
    // The close button is compared with the position in the layout file, so moving it there does
    // not break the test. The two mode buttons are held to fixed numbers.
    const FrPoint closePos = Layout("cfg/dplay.cfg")->ValueAsPoint("okbutton", "pos", FrPoint(0, 0));
    EXPECT_EQ(close->GetX(), closePos.x);
    EXPECT_EQ(close->GetY(), closePos.y);
    EXPECT_EQ(dialog->GetEnterKeyItem(), normal);
    EXPECT_EQ(dialog->GetEscKeyItem(), close);
    for (DialogItem* item : {normal, relaxed, close})
        EXPECT_EQ(item->GetExit(), 1);
}

TEST_F(PlayMode, AModeStartsTheGameOrWaitsForAPlayer)
{
    // Button 48 gives variant 1 and 49 gives variant 2. With a player, the names are set first and
    // the game goes to state 13. Without one, only the variant is stored and button 16 is pressed,
    // passing on the 3 from the click. Button 50 and clicks under the foreign id 7 ask nothing of
    // the script.
    struct Case {
        bool playerSelected;
        int dialogId, button;
        Log expected;
    } cases[] = {
        {true, 6, 48, {"names", "variant 1", "state 13"}},
        {true, 6, 49, {"names", "variant 2", "state 13"}},
        {true, 6, 50, {}},
        {true, 7, 48, {}},
        {false, 6, 48, {"variant 1", "button 16 3"}},
        {false, 6, 49, {"variant 2", "button 16 3"}},
        {false, 6, 50, {}},
    };
    PlayDialog* dialog = Make();
    for (const Case& c : cases) {
        _script.log.clear();
        _script.playerSelected = c.playerSelected;
        _played.clear();
        dialog->DialogButtonClicked(c.dialogId, c.button, 3);
        EXPECT_EQ(_script.log, c.expected) << c.playerSelected << " " << c.dialogId << " " << c.button;
        // The sound comes with ignored clicks too, exactly once each.
        EXPECT_EQ(_played, Log{"AU_DIALOG_SELECT"});
    }
}

TEST_F(PlayMode, EnterChoosesTheNormalGameAndEscStartsNothing)
{
    PlayDialog* dialog = Make();
    dialog->SetFadeOutTime(0);
    RunFor(700); // past the fade-in: a fading dialog takes no input
    EXPECT_TRUE(dialog->EscKeyPressed());
    RunFor(50);
    EXPECT_TRUE(_script.log.empty());
    EXPECT_NE(Scene()->GetDialog(), dialog);
    // The closed dialog is still held by the fixture and is removed before a second one is made.
    DeleteDialogs();

    dialog = Make();
    dialog->SetFadeOutTime(0);
    RunFor(700); // past the fade-in: a fading dialog takes no input
    EXPECT_TRUE(dialog->EnterKeyPressed());
    RunFor(50);
    EXPECT_EQ(_script.log, (Log{"names", "variant 1", "state 13"}));
}

} // namespace
