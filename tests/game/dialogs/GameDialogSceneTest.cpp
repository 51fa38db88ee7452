// Each game dialog drawn over the game's backdrop, written as a picture into
// the test output folder, so that a person can look at them.

#include "game/dialogs/GameDialogTestSupport.h"

#include "TestSupport.h"
#include "dialogs/CRMConfigFile.h"
#include "dialogs/CYNM3ConfigFile.h"
#include "dialogs/EndMatchDialog.h"
#include "dialogs/GHKDialog.h"
#include "dialogs/PlayDialog.h"
#include "dialogs/QuitDialog.h"
#include "dialogs/YesNoDialog.h"
#include "framework/media/CanvasTestSupport.h"

using namespace gamedialogtest;

namespace {

class GameDialogScene : public GameDialogTest {
protected:
    void SetUp() override
    {
        // The base class goes first because Scene() is used just below.
        GameDialogTest::SetUp();
        _backdrop.reset(new Image(std::string("images/background.png")));
        Scene()->SetBackground(_backdrop.get());
    }
    void TearDown() override
    {
        // The order matters: dialogs go while the scene still stands, the scene lets go of the
        // backdrop before the image is freed, and the base class closes last.
        DeleteDialogs();
        Scene()->SetBackground(nullptr);
        _backdrop.reset();
        GameDialogTest::TearDown();
    }
    // Past the fade-in, then the screen into the output folder.
    void Save(CastMemberDialog* dialog, const std::string& name)
    {
        RunFor(700);
        // Makes sure that the picture shows the dialog it is named after. A failure here does not
        // stop the picture from being written.
        EXPECT_EQ(Scene()->GetDialog(), dialog) << name;
        canvastest::SavePng(_manager->GetSurface(), testsupport::OutputDir() + "/" + name + ".png");
    }
    // Owned here; the scene is given a bare pointer and has to be told before the image goes.
    std::unique_ptr<Image> _backdrop;
    FakeOwner _owner;
};

// The result dialogs, one case each: the dialog's type, its layout, the
// centre piece's drop and the picture's name.
struct ResultCase {
    // Type 7 is built as a GHKDialog, the other types as an EndMatchDialog.
    int type;
    const char* layout;
    int centrePieceY;
    const char* picture;
};

class ResultDialogScene : public GameDialogScene, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ResultDialogScene, ResultDialogs)
{
    const ResultCase& c = GetParam();
    ConfigFile* cfg = Layout(c.layout);
    // The two kinds also differ in their dialog id, 5 against 4.
    EndMatchDialog* dialog =
        c.type == 7
            ? Keep(new GHKDialog(c.type, &_owner, cfg, Scene(), 5, nullptr, nullptr, c.centrePieceY))
            : Keep(new EndMatchDialog(c.type, &_owner, cfg, Scene(), 4, nullptr, nullptr, c.centrePieceY));
    dialog->Init(cfg, "dialog");
    ASSERT_TRUE(dialog->Show(0, 0, 0, 0, false));
    Save(dialog, c.picture);
    // The title, the message, the picture and the buttons lie inside the
    // frame (clear of its 30-pixel rim) and none of them cuts into the
    // ornament.
    const DialogItem* ornament = dialog->GetCentrePiece().GetItem();
    // The ornament is dereferenced for every item below, so the test stops here if the layout has
    // none.
    ASSERT_NE(ornament, nullptr);
    // Two boxes overlap when each starts before the other ends, both across and down. The
    // comparisons are strict, so touching is allowed: a box from 10 with width 20 ends at 30 and
    // does not overlap one that starts at 30.
    auto overlaps = [](const DialogItem* a, const DialogItem* b) {
        return a->GetX() < b->GetX() + b->GetFrameWidth() && b->GetX() < a->GetX() + a->GetFrameWidth() &&
               a->GetY() < b->GetY() + b->GetFrameHeight() && b->GetY() < a->GetY() + a->GetFrameHeight();
    };
    int shown = 0;
    for (const DialogItem* item : dialog->GetItems()) {
        // The ornament would overlap itself, and items without a size draw no box to compare.
        if (item == ornament || item->GetFrameWidth() <= 0 || item->GetFrameHeight() <= 0)
            continue;
        ++shown;
        SCOPED_TRACE(item->GetText());
        // Item positions count from the dialog's own corner, so they are held against 20 and the
        // dialog's size less 20, not against the screen.
        EXPECT_GE(item->GetX(), 20);
        EXPECT_GE(item->GetY(), 20);
        EXPECT_LE(item->GetX() + item->GetFrameWidth(), dialog->GetW() - 20);
        EXPECT_LE(item->GetY() + item->GetFrameHeight(), dialog->GetH() - 20);
        EXPECT_FALSE(overlaps(item, ornament)) << "over the ornament at y " << ornament->GetY();
    }
    // Without this count the loop would pass even if it had skipped every item.
    EXPECT_GE(shown, 3) << "a title or picture, the message and a button";
    DeleteDialogs();
}

// The picture name is also the file name, so each case needs its own or it would overwrite
// another's picture.
INSTANTIATE_TEST_SUITE_P(EveryResult, ResultDialogScene,
                         ::testing::Values(ResultCase{1, "cfg/dsscomp.cfg", 18, "gamedialog_search_won"},
                                           ResultCase{1, "cfg/dallsscomp.cfg", 34,
                                                      "gamedialog_level_searches_done"},
                                           ResultCase{2, "cfg/dmini2fail.cfg", 68, "gamedialog_lost"},
                                           ResultCase{3, "cfg/dmini2comp.cfg", 0, "gamedialog_board_solved"},
                                           ResultCase{7, "cfg/dGHKEJBok.cfg", 0, "gamedialog_board_start"}));

TEST_F(GameDialogScene, SkipQuestionAndRelaxedLayout)
{
    // The layout is a local and its skin is lent to the dialog, so the dialog has to be deleted
    // before this function returns.
    CYNM3ConfigFile layout;
    YesNoDialog* dialog =
        Keep(new YesNoDialog(&_owner, &layout, Scene(), 15, layout.skin, nullptr, 11, false));
    ASSERT_TRUE(dialog->Show(3, 0, 294, 190, false, 600));
    dialog->RepaintAll(nullptr);
    Save(dialog, "gamedialog_skip_question");
    // Left to TearDown, the dialog would outlive the layout and the skin it was given.
    DeleteDialogs();
}

TEST_F(GameDialogScene, QuitAndPlayMode)
{
    // Both dialogs are given the script, and the script is given the clock. Being locals, these
    // two have to outlive the dialogs.
    GameTime clock;
    FakeScript script(&clock);
    ConfigFile* quitLayout = Layout("cfg/dquit.cfg");
    // The null arguments do no harm here because the dialog is only drawn and no button is
    // pressed.
    QuitDialog* quit = Keep(new QuitDialog(nullptr, &script, quitLayout, Scene(), 4, nullptr, nullptr));
    quit->Init(quitLayout, "dialog");
    ASSERT_TRUE(quit->Show(0, 0, -1, -1, false, 200));
    Save(quit, "gamedialog_quit");
    // The first dialog goes before the second is shown, so that each picture holds one dialog.
    DeleteDialogs();

    ConfigFile* playLayout = Layout("cfg/dplay.cfg");
    PlayDialog* play = Keep(new PlayDialog(nullptr, &script, nullptr, playLayout, nullptr, nullptr, Scene(),
                                           6, nullptr, nullptr));
    play->Init(playLayout, "dialog");
    ASSERT_TRUE(play->Show(0, 0, -1, -1, false, 200));
    Save(play, "gamedialog_play_mode");
    // Deleted here and not in TearDown, which runs after the script and the clock are gone.
    DeleteDialogs();
}

} // namespace
