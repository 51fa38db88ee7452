// The board with its real sprites in a scene, headless: a fresh board drops
// in and settles, jewels hover, freeze under effects and sound one landing
// per fill, effects end and ting, score texts rise in two legs, tiles pass
// drags on, the check box flips the switch. The board is written as a
// picture into the build's output folder.
#include <algorithm>
#include <memory>

#include "framework/sprites/SpriteKindTestSupport.h"
#include "media/Font.h"
#include "screens/match3/CMButton.h"
#include "screens/match3/MCheckBoxClass.h"
#include "screens/match3/Match3Board.h"
#include "screens/match3/Match3BoardSprites.h"
#include "screens/match3/Match3Fill.h"
#include "screens/match3/Match3Level.h"
#include "screens/match3/Match3Match.h"
#include "screens/match3/Match3States.h"
#include "screens/match3/MyTile.h"
#include "screens/match3/SFXGoldTile.h"
#include "screens/match3/SFXCastMemberImage.h"
#include "screens/match3/SFXCastMemberText.h"
#include "scene/CastHost.h"
#include "app/Framework.h"

namespace {

using kindtest::InputTicks;

// A screen stand-in: the real sprite half, with the controller and the
// state machine kept as plain fields. Asked-for states run when the test
// pumps them.
class SceneScreen : public Match3BoardSprites {
public:
    explicit SceneScreen(Cast* scene) : _scene(scene) {}
    // The board is torn down in this destructor's own body because DeleteBoard gets the screen as
    // its host. The overrides and the fields they write still exist at this point; in the base
    // class's destructor they would already be gone.
    ~SceneScreen() override { DeleteBoard(board, *this); }

    Match3Board& Board() override { return board; }
    bool IsRebuilding() override { return board.isRebuilding; }
    void PlaySound(const std::string& name) override { sounds.push_back(name); }
    int GetPendingScore() override { return pending; }
    void AddPendingScore(int points) override { pending += points; }
    // Moves one slice from the waiting points to the score, so pending plus score stays the same.
    // A slice of 30 taken from pending 100 and score 0 leaves 70 and 30.
    int RollPendingScore(const ScoreRollTable& steps) override
    {
        const int slice = ScoreRollSlice(pending, steps);
        pending -= slice;
        score += slice;
        return slice;
    }
    void AddScore(int points) override { score += points; }
    int GetCoinFlyerSlot() override { return slot; }
    void SetCoinFlyerSlot(int s) override { slot = s; }
    int GetNumCoins() override { return 0; }
    int GetNumSpecials() override { return 0; }
    int GetIntuitionLevel() override { return 3; }
    void LaunchCoinParticle(int, int, const Match3CoinFlight&) override { ++particles; }
    int GetClockRemainingMs() override { return 600000; }
    void RaiseClockBaseMs(int) override {}
    int GetLevelsCount() override { return 20; }
    bool GetLastJournalRecordId(std::string& id) override
    {
        id = "2_story";
        return true;
    }
    // Holds one request at a time: a second call before the first has run replaces both its state
    // and its due time. Nothing runs here. Frame starts the state once now has reached stateDue,
    // so a delay of 75 asked for at 50000 runs in the first frame at or after 50075.
    void ChangeBoardState(int s, int delay) override
    {
        nextState = s;
        stateDue = now + static_cast<unsigned int>(delay);
    }
    int GetBoardState() override { return state; }
    void ClearSelection() override {}
    void ResetScreenForLevel(bool) override {}
    void StartBoardWon() override { ++won; }
    void StartEndGameSequence() override {}
    void ShowSquaresLeft(int) override {}
    Cast* BoardCast() override { return _scene; }
    Cast* GameCast() override { return _scene; }
    // The board's own scene runs on a clock of its own, which may stand
    // ahead of the game's scene (it stops and starts with the board).
    unsigned int BoardTime() override { return now + boardAhead; }
    unsigned int boardAhead = 0;
    bool noToolTipsActive() override { return !balloonUp; }
    void ToggleToolTips() override { toolTipsOn = !toolTipsOn; }
    void zovorButtonDragged(int row, int column, int, int) override { drags.emplace_back(row, column); }
    void zovorButtonPicked(int row, int column, bool buried) override
    {
        picks.push_back(std::to_string(row) + "," + std::to_string(column) + (buried ? " buried" : ""));
    }
    // With recordMoveEnds set, a test sees which hand-off a finished move reaches without the
    // match rules acting on it. Otherwise the real sprite half handles the call.
    // MoveEndedEmptySpace below works the same way.
    void CheckForUserMatchesPartTwo(int row, int column) override
    {
        if (!recordMoveEnds)
            return Match3BoardSprites::CheckForUserMatchesPartTwo(row, column);
        moveEnds.push_back("landing");
    }
    void MoveEndedEmptySpace() override
    {
        if (!recordMoveEnds)
            return Match3BoardSprites::MoveEndedEmptySpace();
        moveEnds.push_back("empty space");
    }
    // Gives out a single catch: after the first hit, later calls fail until a test clears caught.
    // The test has to place scarabAt first.
    bool CatchCoinAt(int x, int y) override
    {
        if (!scarabAt.Contains(x, y) || caught)
            return false;
        caught = true;
        return true;
    }
    Font* ScoreTextFont() override { return font; }
    // The journal pages are the journal's pictures, not the board's.
    void PlaceJournalPage(const std::string& key, int, int) override { journalKey = key; }

    // One frame: due states, then every sprite, then the deferred removals.
    void Frame(unsigned int ms)
    {
        now += ms;
        // The input clock gets the same time as the scene's, so code that reads either one sees a
        // single moment during the frame.
        InputTicks() = now;
        // A nextState of -1 means that no request is waiting. This is an if and not a loop, so a
        // state that asks for a follow-up with delay 0 gets it in the next frame.
        if (nextState >= 0 && now >= stateDue) {
            state = nextState;
            // Cleared before the handler runs, since the handler itself may call ChangeBoardState.
            // Clearing it afterwards would wipe out that new request, and the drop-in would stop
            // after one row.
            nextState = -1;
            if (state == kStateDropIn)
                DoDropInState(board, *this);
            else if (state == kStateResolve)
                DoResolveState(board, *this);
        }
        _scene->Animate(now, false, 0);
        _scene->EndAnimationCycle();
    }
    int Count(const std::string& name) const
    {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
    }

    Match3Board board;
    std::vector<std::string> sounds;
    std::vector<std::pair<int, int>> drags;
    int pending = 0, score = 0, slot = 0, particles = 0, won = 0;
    int state = 3, nextState = -1;
    unsigned int now = 50000, stateDue = 0;
    bool balloonUp = false, toolTipsOn = true;
    Font* font = nullptr; // not owned
    std::string journalKey;
    std::vector<std::string> picks;
    std::vector<std::string> moveEnds;
    bool recordMoveEnds = false;
    Rectangle scarabAt{0, 0, 0, 0};
    bool caught = false;

    // The game's scene, as its manager would, reports the frame's time to
    // the sprites that join it.
    struct SceneClock : CastHost {
        explicit SceneClock(const unsigned int& ticks) : CastHost(nullptr), now(ticks) {}
        unsigned int CastFrameTime() override { return now; }
        // A reference and not a copy: the scene reads the screen's now as Frame advances it, with
        // no call to pass the time along. The clock must therefore not outlive the screen.
        const unsigned int& now;
    };
    SceneClock clock{now};

private:
    Cast* _scene; // not owned; the test's scene outlives the screen
};

// BuildLevel sets up the squares and their tiles. A test then either fills the whole board with
// InitialFillGrid and calls Settle, or makes single jewels with GetNewZovor. In the second case
// the test itself stores the jewel in its square and sets hasZovor.
class Match3SpritesTest : public kindtest::KindTest {
protected:
    void SetUp() override
    {
        kindtest::KindTest::SetUp();
        // A fixed seed makes the jewel draws, and with them the cascades, the same in each run.
        Framework::SetSeed(77);
        ConfigFile::DeleteGlobalConfigs();
        ConfigFile::TurnEncryption(false);
        screen.reset(new SceneScreen(&_scene));
        // Replaces the screen's own start value of 50000 with the fixture's input time, so the
        // first Frame moves on from there instead of making the input clock jump.
        screen->now = InputTicks();
        _scene.SetHost(&screen->clock);
    }
    void TearDown() override
    {
        // The order matters. The host goes first because the clock is a member of the screen. Then
        // the screen goes and deletes its board, and EndAnimationCycle carries out the removals
        // from the scene that were put off until then.
        _scene.SetHost(nullptr);
        screen.reset();
        _scene.EndAnimationCycle();
        kindtest::KindTest::TearDown();
    }
    void BuildLevel(const std::string& level)
    {
        ConfigFile config("cfg/zelmora.cfg", false, true, false, true);
        SetUpGrid(screen->board, *screen, config, level, 0, true);
    }
    // Frames of 10 ms until the board rests in the player's turn.
    void Settle(int maxFrames = 2000)
    {
        // 2000 frames of 10 ms give the board 20 seconds of game time.
        for (int i = 0; i < maxFrames; ++i) {
            screen->Frame(10);
            // Being in the play state is not enough: a queued state, a living effect, a running
            // cascade or a moving jewel could still change the board after Settle had returned.
            if (screen->state == kStatePlay && screen->nextState < 0 && screen->board.effectSprites.empty() &&
                !screen->board.isCascading && JewelsNotMoving(screen->board, *screen))
                return;
        }
        // ADD_FAILURE marks the test as failed but does not leave it, so the checks after Settle
        // still run, on a board that is not at rest.
        ADD_FAILURE() << "the board never settled";
    }
    Match3Square* At(int r, int c) { return SquareAt(screen->board.squareGrid, r, c); }
    // The board's sprites far to near, as the scene would paint them.
    void PaintBoard(Canvas* canvas)
    {
        // The order of the list is the order of painting. Jewels get a pass of their own after all
        // the tiles; in a single pass the next square's tile would cover any part of a jewel that
        // reaches beyond its own square.
        Rectangle all(0, 0, 800, 600);
        std::vector<CastMember*> sprites;
        if (screen->boardBacking)
            sprites.push_back(screen->boardBacking);
        for (Match3SquareRow* row : screen->board.squareGrid->rows)
            for (Match3Square* s : row->squares) {
                sprites.push_back(s->woodenTile);
                sprites.push_back(s->goldTile);
            }
        for (Match3SquareRow* row : screen->board.squareGrid->rows)
            for (Match3Square* s : row->squares)
                if (s->zovor) {
                    sprites.push_back(s->zovor->buriedSprite);
                    sprites.push_back(s->zovor->extraBuriedSprite);
                    sprites.push_back(s->zovor->sprite);
                }
        // Null and hidden sprites are both skipped here, so the loops above can push what a square
        // holds without checking it.
        for (CastMember* sprite : sprites)
            if (sprite && sprite->IsVisible())
                sprite->Paint(canvas, &all);
    }

    std::unique_ptr<SceneScreen> screen;
};

TEST_F(Match3SpritesTest, FreshBoardDropsInSettlesWithoutLinesAndIsDrawn)
{
    BuildLevel("Zelmora3");
    FillBuriedJewels(screen->board, *screen);
    InitialFillGrid(screen->board, *screen);
    // So far InitialFillGrid has only asked for the drop-in state. The frames in Settle run it and
    // carry the jewels down.
    EXPECT_EQ(screen->nextState, kStateDropIn);
    Settle();
    Match3Board& b = screen->board;
    EXPECT_TRUE(b.allJewelsLanded);
    // The level is 8 rows by 10 columns, and each square must hold a jewel. These 8 x 10 squares
    // are the 80 that squaresLeft is checked for below.
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 10; ++j) {
            const Match3Square* s = At(i, j);
            ASSERT_TRUE(s->hasZovor);
            EXPECT_EQ(s->zovor->sprite->GetX(), s->x);
            EXPECT_EQ(s->zovor->sprite->GetY(), s->y);
            EXPECT_TRUE(s->zovor->isAssigned && s->zovor->isWaiting);
            // On a buried square the overlay stands in for the jewel, so exactly one of the two
            // sprites is visible.
            EXPECT_EQ(s->zovor->sprite->IsVisible(), !s->isBuried);
            EXPECT_EQ(s->zovor->buriedSprite->IsVisible(), s->isBuried);
        }
    // One sound is expected for the whole board, not one for each buried square.
    EXPECT_EQ(screen->Count("AU_BURIED_APPEARED"), 1);
    EXPECT_EQ(b.squaresLeft, 80);

    std::unique_ptr<Canvas> canvas(kindtest::MakeTarget(800, 600, Color(30, 40, 50, 255)));
    PaintBoard(canvas.get());
    kindtest::Save(canvas.get(), "match3_board.png");
    // The wooden tile shows its own piece of the board picture.
    EXPECT_NE(kindtest::PixelAt(canvas.get(), At(0, 0)->x + 1, At(0, 0)->y + 37).R(), 30);

    // The effects of a resolution over the settled board, a few frames in,
    // for a person to look at: a gold flash, a jewel fade, a buried burst,
    // a coin fade and dust.
    const struct {
        const char* key;
        // The offset is taken off both coordinates, so an effect starts to the left of and above
        // its square's corner. The buried burst, with offset 40, is placed 40 pixels out each way.
        int row, column, offset;
    } shown[] = {{"img_goldTileEarned", 7, 1, 20},
                 {"img_redFade", 7, 4, 10},
                 {"img_buriedFade", 3, 4, 40},
                 {"img_goldCoinFade", 5, 8, 40},
                 {"img_dustAnim", 0, 6, 10}};
    std::vector<SFXCastMemberImage*> effects;
    for (const auto& e : shown) {
        auto* sprite = static_cast<SFXCastMemberImage*>(screen->MakeEffect(
            e.key, At(e.row, e.column)->x - e.offset, At(e.row, e.column)->y - e.offset, 889, false));
        // The frame is set by hand because these effects are never started and no time passes
        // before the picture is saved.
        sprite->SetFrame(2, 0);
        effects.push_back(sprite);
    }
    PaintBoard(canvas.get());
    Rectangle all(0, 0, 800, 600);
    // PaintBoard does not know these effects, so they are painted here, on top of the board.
    // Taking each one off its cast then gives it up for deletion, and the pointers in the list
    // must not be used after this loop.
    for (SFXCastMemberImage* e : effects) {
        e->Paint(canvas.get(), &all);
        e->DeleteOnRemovedFromCast(true)->SetCast(nullptr);
    }
    kindtest::Save(canvas.get(), "match3_effects.png");
}

TEST_F(Match3SpritesTest, RefillSoundsOneLandingAndCascadesResolveToRest)
{
    BuildLevel("Zelmora1");
    InitialFillGrid(screen->board, *screen);
    Settle();
    // The landings of the first drop-in must not count towards the one checked below.
    screen->sounds.clear();
    // Clear the top three rows and let gravity refill them.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 6; ++j)
            RetireZovor(screen->board, *screen, At(i, j));
    FillGrid(screen->board, *screen);
    Settle();
    int landings = 0;
    // The landing sound has six numbered variants. Their counts are added up, so it does not
    // matter which one was played.
    for (int n = 1; n <= 6; ++n)
        landings += screen->Count("AU_GEMLAND" + std::to_string(n));
    EXPECT_EQ(landings, 1);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 6; ++j) {
            ASSERT_TRUE(At(i, j)->hasZovor);
            // Fails only for a jewel that is still part of a line on a square that is not gold; on
            // a gold square a line is let through.
            EXPECT_FALSE(InitialCheckForDuplicates(screen->board, i, j) && !At(i, j)->isGold);
        }
}

TEST_F(Match3SpritesTest, HoverHoldsItsFrameAndRewinds)
{
    BuildLevel("Zelmora1");
    Match3Board& b = screen->board;
    // The two jewel types differ on purpose: type 0 stops its hover on frame 2, type 2 on frame 3.
    At(0, 0)->zovor = GetNewZovor(b, *screen, At(0, 0), 0, 0, 0);
    At(0, 1)->zovor = GetNewZovor(b, *screen, At(0, 1), 0, 1, 2);
    for (int j : {0, 1}) {
        At(0, j)->hasZovor = true;
        CMButton* jewel = At(0, j)->zovor->sprite;
        jewel->MouseMove(jewel->GetX() + 5, jewel->GetY() + 5, true);
        for (int k = 0; k < 30; ++k)
            screen->Frame(10);
        EXPECT_EQ(jewel->GetFrame(), j == 0 ? 2 : 3) << "red holds 2, the others 3";
        EXPECT_FALSE(jewel->isHoverPlaying);
        jewel->MouseMove(0, 0, false);
        const int held = jewel->GetFrame();
        screen->Frame(10); // the hover ended long ago: the first step is due
        EXPECT_EQ(jewel->GetFrame(), held - 1);
        // The rewind is timed from its first step: 70 ms later is too early, and 5 ms more make
        // the 75 at which the second step falls due. The type 2 jewel reads 3, 2, 2, 1 through
        // these checks.
        screen->Frame(70);
        EXPECT_EQ(jewel->GetFrame(), held - 1);
        screen->Frame(5);
        EXPECT_EQ(jewel->GetFrame(), held - 2) << "one step back every 75 ms";
    }
    EXPECT_EQ(screen->Count("AU_ZOVOR_MOUSEOVER"), 2);

    // A board that takes no input shows frame 0 and plays nothing.
    b.acceptsMoves = false;
    // Red has already rewound to frame 0 by now, so it is the unchanged sound count that shows no
    // hover began.
    CMButton* red = At(0, 0)->zovor->sprite;
    red->MouseMove(red->GetX() + 5, red->GetY() + 5, true);
    EXPECT_EQ(red->GetFrame(), 0);
    EXPECT_EQ(screen->Count("AU_ZOVOR_MOUSEOVER"), 2);
}

TEST_F(Match3SpritesTest, AHoverStandsOnItsFrameWhileTheBoardIsRebuilt)
{
    BuildLevel("Zelmora1");
    Match3Board& b = screen->board;
    At(0, 1)->zovor = GetNewZovor(b, *screen, At(0, 1), 0, 1, 2);
    At(0, 1)->hasZovor = true;
    CMButton* jewel = At(0, 1)->zovor->sprite;
    jewel->MouseMove(jewel->GetX() + 5, jewel->GetY() + 5, true);
    // After 60 ms the hover is under way but short of its last frame. The ASSERT below stops the
    // test if it was not caught there, since the later checks would then prove nothing.
    for (int k = 0; k < 6; ++k)
        screen->Frame(10);
    ASSERT_EQ(jewel->GetFrame(), 1);
    b.isRebuilding = true;
    // These 300 ms would be enough to finish the hover, as the same loop shows once the rebuild is
    // over.
    for (int k = 0; k < 30; ++k)
        screen->Frame(10);
    EXPECT_EQ(jewel->GetFrame(), 1);
    EXPECT_TRUE(jewel->isHoverPlaying) << "the hover waits, it does not end";
    b.isRebuilding = false;
    for (int k = 0; k < 30; ++k)
        screen->Frame(10);
    EXPECT_EQ(jewel->GetFrame(), 3);
    EXPECT_FALSE(jewel->isHoverPlaying);
}

TEST_F(Match3SpritesTest, JewelsHaltWhileAnEffectLivesAndResumeWhereTheyStood)
{
    BuildLevel("Zelmora1");
    Match3Board& b = screen->board;
    At(0, 0)->zovor = GetNewZovor(b, *screen, At(0, 0), 0, 0, 1);
    At(0, 0)->hasZovor = true;
    CMButton* jewel = At(0, 0)->zovor->sprite;
    const int startY = jewel->GetY();
    // The move covers 200 pixels in 400 ms, and the loop below lets 100 ms of it run.
    jewel->MoveTo(jewel->GetX(), startY + 200, 400, false, 10.0f, false);
    for (int k = 0; k < 10; ++k)
        screen->Frame(10);
    const int midY = jewel->GetY();
    EXPECT_GT(midY, startY);
    EXPECT_LT(midY, startY + 200);
    // The flash is never started: being in effectSprites is enough to halt the jewels.
    Match3Effect* flash = screen->MakeEffect("img_goldTileEarned", 0, 0, 999, false);
    b.effectSprites.push_back(flash);
    // 500 ms is more than the 300 ms the move has left. If the halted time counted, the jewel
    // would stand at its end in the first frame after the effect is gone.
    for (int k = 0; k < 50; ++k)
        screen->Frame(10);
    EXPECT_EQ(jewel->GetY(), midY);
    // The list holds plain pointers, so the effect is taken off it before it is given up for
    // deletion.
    b.effectSprites.clear();
    static_cast<SFXCastMemberImage*>(flash)->DeleteOnRemovedFromCast(true)->SetCast(nullptr);
    screen->Frame(10);
    EXPECT_GT(jewel->GetY(), midY);
    EXPECT_LT(jewel->GetY(), startY + 200) << "the move went on, it did not jump to its end";
}

TEST_F(Match3SpritesTest, CoinFadeTingsOnceAndEffectsLeaveTheirList)
{
    BuildLevel("Zelmora1");
    Match3Board& b = screen->board;
    b.isBoardLocked = true; // no refill of the empty board when the last effect ends
    Match3Effect* fade = screen->MakeEffect("img_goldCoinFade", 300, 300, 890, true);
    Match3Effect* flash = screen->MakeEffect("img_goldTileEarned", 300, 300, 999, false);
    b.effectSprites = {fade, flash};
    StartEffects(b);
    // One second is enough for both effects to play out and leave the list without help from the
    // test. A count of one ting also shows that the flash adds none of its own.
    for (int k = 0; k < 100; ++k)
        screen->Frame(10);
    EXPECT_EQ(screen->Count("AU_FREEGOLDTING"), 1);
    EXPECT_TRUE(b.effectSprites.empty());
}

// The text rises in the game's scene and times its legs by that scene's
// clock, however far the board's own clock stands from it.
TEST_F(Match3SpritesTest, ScoreTextRisesInTwoLegsAndFades)
{
    // The screen only borrows this font, which is destroyed at the end of the test body, before
    // TearDown. The last check of each round makes sure that no score text is left by then.
    Font font("fonts/DejaVuSans-Bold.ttf", 16);
    screen->font = &font;
    for (unsigned int boardAhead : {0u, 5000u}) {
        SCOPED_TRACE(boardAhead);
        screen->boardAhead = boardAhead;
        screen->ShowScoreText(25, 300, 200);
        ASSERT_EQ(screen->scoreTexts.size(), 1u);
        SFXCastMemberText* text = screen->scoreTexts[0];
        EXPECT_EQ(text->GetText(), "+25");
        // The text is centred on the given x and then shifted 20 to the right: one that is 50 wide
        // starts at 300 - 25 + 20 = 295.
        EXPECT_EQ(text->GetX(), 300 - text->GetActualWidth() / 2 + 20);
        int elapsed = 0;
        // The limit of 1000 ms ends the loop even if the first leg never does. Time is counted in
        // frames of 10 ms, which is why the checks below allow 600 to 620.
        while (text->isFirstLeg && elapsed < 1000) {
            screen->Frame(10);
            elapsed += 10;
        }
        EXPECT_GE(elapsed, 600);
        EXPECT_LE(elapsed, 620);
        EXPECT_EQ(text->GetY(), 186) << "14 pixels up in the first leg";
        for (int k = 0; k < 30; ++k)
            screen->Frame(10);
        EXPECT_LT(text->GetAlpha(), 255);
        // The second leg has had 300 ms already and gets up to 600 more, after which the text must
        // have left scoreTexts by itself.
        for (int k = 0; k < 60 && !screen->scoreTexts.empty(); ++k)
            screen->Frame(10);
        EXPECT_TRUE(screen->scoreTexts.empty());
    }
}

TEST_F(Match3SpritesTest, TilesPassDragsOnToTheEmptySpaceStrictlyUnderThePointer)
{
    BuildLevel("Zelmora1");
    Match3Board& b = screen->board;
    b.emptySpaces.push_back(new EmptySpace{At(1, 1)->x, At(1, 1)->y, 38, 38, 1, 1});
    // The tile at (0, 0) takes the drag while the pointer is over (1, 1): the pointer's place
    // decides which empty space is told, not the tile's.
    MyTile* tile = At(0, 0)->woodenTile;
    EXPECT_TRUE(tile->MouseDrag(At(1, 1)->x + 1, At(1, 1)->y + 1));
    EXPECT_TRUE(tile->MouseDrag(At(1, 1)->x, At(1, 1)->y + 5)); // on the edge
    EXPECT_TRUE(tile->MouseDrag(At(1, 1)->x + 38, At(1, 1)->y + 5));
    // All three drags return true, but just the first is passed on. The space runs from x to x +
    // 38, and a pointer on either of these edges counts as outside.
    ASSERT_EQ(screen->drags.size(), 1u);
    EXPECT_EQ(screen->drags[0], std::make_pair(1, 1));
}

TEST_F(Match3SpritesTest, MoveEndsGoToTheHandOffTheirMoveWasStartedWith)
{
    BuildLevel("Zelmora1");
    screen->recordMoveEnds = true;
    Match3Board& b = screen->board;
    At(0, 0)->zovor = GetNewZovor(b, *screen, At(0, 0), 0, 0, 3);
    At(0, 0)->hasZovor = true;
    CMButton* jewel = At(0, 0)->zovor->sprite;
    // The last argument, true, sends the end of this move to MoveEndedEmptySpace. The second
    // MoveTo leaves that argument out and ends as a landing. Each move takes 100 ms and gets 150
    // to finish.
    jewel->MoveTo(jewel->GetX() + 40, jewel->GetY(), 100, false, 10.0f, true);
    for (int k = 0; k < 15; ++k)
        screen->Frame(10);
    jewel->MoveTo(jewel->GetX() - 40, jewel->GetY(), 100, kTimeTransformLogThenLinear, 1.0f);
    for (int k = 0; k < 15; ++k)
        screen->Frame(10);
    EXPECT_EQ(screen->moveEnds, (std::vector<std::string>{"empty space", "landing"}));
}

TEST_F(Match3SpritesTest, PressOnABuriedOverlayPicksButNeverDrags)
{
    BuildLevel("Zelmora1");
    Match3Board& b = screen->board;
    At(1, 2)->zovor = GetNewZovor(b, *screen, At(1, 2), 1, 2, 1);
    At(1, 2)->hasZovor = true;
    CMButton* overlay = At(1, 2)->zovor->buriedSprite;
    overlay->Show();
    EXPECT_TRUE(overlay->MouseDown(overlay->GetX() + 20, overlay->GetY() + 20, 1));
    // The overlay's press is handled and reported as a buried pick, yet the scene gets no drag
    // object from it. The same press on the jewel's own sprite below does make it the drag object.
    EXPECT_EQ(_scene.GetDragObj(), nullptr);
    CMButton* jewel = At(1, 2)->zovor->sprite;
    EXPECT_TRUE(jewel->MouseDown(jewel->GetX() + 5, jewel->GetY() + 5, 1));
    EXPECT_EQ(_scene.GetDragObj(), jewel);
    EXPECT_EQ(screen->picks, (std::vector<std::string>{"1,2 buried", "1,2"}));
    const int x = jewel->GetX();
    jewel->MouseDrag(x + 60, jewel->GetY());
    EXPECT_EQ(jewel->GetX(), x) << "the jewel never follows the pointer";
    jewel->MouseUp(x + 60, jewel->GetY(), 1);
    EXPECT_EQ(jewel->GetX(), x);
}

TEST_F(Match3SpritesTest, BalloonFreezesAJewelMidMove)
{
    BuildLevel("Zelmora1");
    Match3Board& b = screen->board;
    At(0, 0)->zovor = GetNewZovor(b, *screen, At(0, 0), 0, 0, 4);
    At(0, 0)->hasZovor = true;
    CMButton* jewel = At(0, 0)->zovor->sprite;
    jewel->MoveTo(jewel->GetX() + 80, jewel->GetY(), 200, false, 10.0f, false);
    screen->Frame(10);
    screen->Frame(50);
    // The balloon goes up 60 ms into a move of 200 ms. The 400 ms that follow are longer than the
    // whole move, so a jewel that was not frozen would have arrived. Afterwards 300 ms cover the
    // remaining 140, and the jewel ends exactly 80 pixels along.
    screen->balloonUp = true;
    const int x = jewel->GetX();
    for (int k = 0; k < 40; ++k)
        screen->Frame(10);
    EXPECT_EQ(jewel->GetX(), x);
    screen->balloonUp = false;
    for (int k = 0; k < 30; ++k)
        screen->Frame(10);
    EXPECT_EQ(jewel->GetX(), At(0, 0)->x + 80);
}

TEST_F(Match3SpritesTest, ScarabCatchesAFallingCoinOnce)
{
    BuildLevel("Zelmora1");
    Match3Board& b = screen->board;
    b.isBoardLocked = true;
    Match3Effect* fall = screen->MakeEffect("img_goldCoinFall", 400, 300, 890, true);
    Match3Effect* other = screen->MakeEffect("img_goldCoinFall", 500, 300, 890, true);
    b.effectSprites = {fall, other};
    fall->FallTo(610, 500);
    other->FallTo(610, 500);
    screen->scarabAt = Rectangle(380, 300, 160, 60); // over both coins' centres
    // Both coins are inside the rectangle during this one frame. The first to ask is caught and
    // leaves the list; CatchCoinAt then refuses the other.
    screen->Frame(10);
    EXPECT_TRUE(screen->caught);
    EXPECT_EQ(b.effectSprites.size(), 1u) << "one coin per flight";
}

TEST_F(Match3SpritesTest, CheckBoxFlipsTheSwitchAndItsFrame)
{
    MCheckBoxClass box(screen.get(), "img_demo_frames", 10, 10, 19);
    // The switch starts on, so the first click turns it off and shows frame 1, and the second
    // brings back on and frame 0.
    EXPECT_TRUE(box.MouseUp(12, 12, 1));
    EXPECT_FALSE(screen->toolTipsOn);
    EXPECT_EQ(box.GetFrame(), 1);
    box.MouseUp(12, 12, 1);
    EXPECT_TRUE(screen->toolTipsOn);
    EXPECT_EQ(box.GetFrame(), 0);
    // The box is a local object, so it leaves its cast before its destructor runs.
    box.SetCast(nullptr);
}

} // namespace
