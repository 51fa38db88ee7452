// The result dialog: its fixed centre, its buttons by type, and what each
// answer asks of the owner screen by type and current screen.

#include "game/dialogs/GameDialogTestSupport.h"

#include "dialogs/EndMatchDialog.h"
#include "dialogs/GHKDialog.h"

using namespace gamedialogtest;

namespace {

// The fake owner writes down what a dialog asks of it, and the tests compare that log instead of
// running a real screen.
class ResultDialog : public GameDialogTest {
protected:
    // Built and laid out as the owners do; shown unless asked not to.
    EndMatchDialog* Make(int type, const std::string& layout, int x = 0, int y = 0, bool show = true)
    {
        ConfigFile* cfg = Layout(layout);
        // Keep hands the dialog to the fixture, whose DeleteDialogs ends it. The 4 is the dialog's
        // id, which the button calls further down must match.
        EndMatchDialog* dialog =
            Keep(new EndMatchDialog(type, &_owner, cfg, Scene(), 4, nullptr, nullptr, 34));
        // The layout is applied before Show, because the centred position depends on the size it
        // gives.
        dialog->Init(cfg, "dialog");
        if (show) {
            EXPECT_TRUE(dialog->Show(0, 0, x, y, false));
        }
        return dialog;
    }
    FakeOwner _owner;
};

TEST_F(ResultDialog, StandsCentredOnItsFixedPointWhateverItIsGiven)
{
    // x and y are what the caller passes to Show; the dialog has to ignore them.
    struct Case {
        const char* layout;
        int x, y;
    } cases[] = {{"cfg/dsscomp.cfg", 0, 0},
                 {"cfg/dmini2fail.cfg", 10, 500},
                 {"cfg/dallsscomp.cfg", -1, -1},
                 {"cfg/dmini2comp.cfg", 600, 20},
                 {"cfg/dGHKEJBok.cfg", 0, 0}};
    for (const Case& c : cases) {
        EndMatchDialog* dialog = Make(1, c.layout, c.x, c.y);
        EXPECT_GT(dialog->GetW(), 0);
        // The centre is 475,300 and the half size is a whole-number division, so a dialog 401 wide
        // stands at 475 - 200 = 275.
        EXPECT_EQ(dialog->GetX(), 475 - dialog->GetW() / 2) << c.layout;
        EXPECT_EQ(dialog->GetY(), 300 - dialog->GetH() / 2) << c.layout;
        DeleteDialogs();
    }
}

TEST_F(ResultDialog, OnlyALossDialogHasCancel)
{
    // Not shown, as the buttons and their keys already exist once the layout is applied.
    EndMatchDialog* lost = Make(EndMatchDialog::kLost, "cfg/dmini2fail.cfg", 0, 0, false);
    ASSERT_NE(lost->GetItemByID(1), nullptr);
    ASSERT_NE(lost->GetItemByID(2), nullptr);
    EXPECT_EQ(lost->GetItemByID(2)->GetExit(), 1);
    EXPECT_EQ(lost->GetEscKeyItem(), lost->GetItemByID(2));
    EXPECT_EQ(lost->GetEnterKeyItem(), lost->GetItemByID(1));
    // The same layout as the lost dialog above, so only the type can account for the missing
    // Cancel.
    EndMatchDialog* won = Make(EndMatchDialog::kSearchWon, "cfg/dmini2fail.cfg", 0, 0, false);
    EXPECT_NE(won->GetItemByID(1), nullptr);
    EXPECT_EQ(won->GetItemByID(2), nullptr) << "a won search has no Cancel, even in a layout with one";
    // The other way round: the type allows Cancel but the layout has none. Both are needed for the
    // button to exist.
    EndMatchDialog* noCancel = Make(EndMatchDialog::kLost, "cfg/dsscomp.cfg", 0, 0, false);
    EXPECT_EQ(noCancel->GetItemByID(2), nullptr);
    // Init is not called on this one, so its button has to come from the constructor.
    GHKDialog start(EndMatchDialog::kBoardStart, &_owner, Layout("cfg/dGHKEJBok.cfg"), Scene(), 5, nullptr,
                    nullptr, 0);
    EXPECT_EQ(start.GetName(), "GHKDialog");
    EXPECT_NE(start.GetItemByID(1), nullptr);
}

TEST_F(ResultDialog, AnswersAskTheOwnerByTypeAndScreen)
{
    // An empty log means that nothing is asked. Type 1 with OK on screen 3 asks for state 12, but
    // not when the owner is already in state 12. Type 2 answers on screens 3, 7 and 8, with state
    // 11 for button 1 and state 15 for button 2. Type 3 sends its button request on screens 7 and
    // 8, for button 1 alone.
    struct Case {
        int type, screen, state, button;
        Log expected;
    } cases[] = {
        {1, 3, 6, 1, {"state 12 1"}},
        {1, 3, 12, 1, {}},
        {1, 7, 6, 1, {}},
        {1, 8, 6, 1, {}},
        {1, 3, 6, 2, {}},
        {2, 3, 6, 1, {"state 11 500"}},
        {2, 7, 6, 1, {"state 11 500"}},
        {2, 8, 6, 1, {"state 11 500"}},
        {2, 3, 6, 2, {"state 15 500"}},
        {2, 7, 6, 2, {"state 15 500"}},
        {2, 8, 6, 2, {"state 15 500"}},
        {2, 1, 6, 1, {}},
        {2, 2, 6, 2, {}},
        {2, 8, 6, 3, {}},
        {3, 7, 6, 1, {"button 927547 0"}},
        {3, 8, 6, 1, {"button 927547 0"}},
        {3, 3, 6, 1, {}},
        {3, 8, 6, 2, {}},
        {7, 7, 6, 1, {}},
        {7, 8, 6, 2, {}},
    };
    for (const Case& c : cases) {
        FakeOwner owner;
        owner.screen = c.screen;
        owner.state = c.state;
        EndMatchDialog dialog(c.type, &owner, Layout("cfg/dmini2fail.cfg"), Scene(), 4, nullptr, nullptr, 0);
        // Cleared after construction, so the log holds just the sound of the click.
        _played.clear();
        dialog.DialogButtonClicked(4, c.button, 0);
        EXPECT_EQ(owner.log, c.expected)
            << "type " << c.type << " screen " << c.screen << " button " << c.button;
        EXPECT_EQ(_played, Log{"AU_DIALOG_SELECT"});
        owner.log.clear();
        // The dialog was built with id 4, so a click reported for id 5 must leave the owner alone.
        dialog.DialogButtonClicked(5, c.button, 0);
        EXPECT_TRUE(owner.log.empty()) << "another dialog's id";
    }
    // With an owner on screen 3 this answer would ask for state 11.
    EndMatchDialog orphan(2, nullptr, Layout("cfg/dmini2fail.cfg"), Scene(), 4, nullptr, nullptr, 0);
    _played.clear();
    orphan.DialogButtonClicked(4, 1, 0);
    EXPECT_EQ(_played, Log{"AU_DIALOG_SELECT"}) << "no owner: only the sound";
}

TEST_F(ResultDialog, AClickClosesTheDialogThenTheOwnerHearsTheAnswerOnce)
{
    _owner.screen = 8;
    EndMatchDialog* dialog = Make(EndMatchDialog::kBoardSolved, "cfg/dmini2comp.cfg");
    // With no fade-out, the short run after the click is enough for the dialog to close.
    dialog->SetFadeOutTime(0);
    RunFor(700); // past the fade-in: a fading dialog takes no input
    DialogItem* ok = dialog->GetItemByID(1);
    ASSERT_NE(ok, nullptr);
    _played.clear();
    // The click goes through the scene, unlike the direct calls in the test above, so closing and
    // answering are checked together.
    Click(CentreX(ok), CentreY(ok));
    RunFor(50);
    // Comparing the whole log also proves that the request came once and that nothing else was
    // asked.
    EXPECT_EQ(_owner.log, Log{"button 927547 0"});
    // Counted rather than compared, since other sounds may be in the log.
    EXPECT_EQ(std::count(_played.begin(), _played.end(), "AU_DIALOG_SELECT"), 1);
    EXPECT_NE(Scene()->GetDialog(), dialog);
}

} // namespace
